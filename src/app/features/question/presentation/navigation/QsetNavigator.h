#pragma once

#include "core/state/LatestCall.h"
#include "core/utils/Ids.h"
#include "features/question/presentation/navigation/QsetNavigation.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

class AppRouter;
class QSetDetailNotifier;

// Moving through a question set from one open question page: the set's
// header data, the neighbours of the question, resuming the set and the
// moves to the previous and next question. One per page, living exactly as
// long as the page, so work that ends after the page closed finds it gone.
// Without a set id it shows nothing and does nothing.
//
// Every move replaces the whole stack with the new question's location, so
// each move builds a new page. The Q_INVOKABLE operations start their work
// and return; the ...Async forms let a caller wait for the end.
class QsetNavigator : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double questionId READ questionIdValue WRITE setQuestionIdValue NOTIFY questionIdChanged)
    // A set id, or null / undefined outside a set.
    Q_PROPERTY(QVariant qsetId READ qsetIdValue WRITE setQsetId NOTIFY qsetIdChanged)
    Q_PROPERTY(bool hasQset READ hasQset NOTIFY qsetIdChanged)
    // The app's router unless one is given (tests, demos).
    Q_PROPERTY(morvane::AppRouter *router READ router WRITE setRouter NOTIFY routerChanged)

    Q_PROPERTY(bool hasHeader READ hasHeader NOTIFY headerChanged)
    // Valid only while hasHeader.
    Q_PROPERTY(morvane::QsetHeaderData header READ headerValue NOTIFY headerChanged)
    Q_PROPERTY(QString progressTooltip READ progressTooltip NOTIFY headerChanged)

    // Numbers, or null when unknown.
    Q_PROPERTY(QVariant previousQuestionId READ previousQuestionIdValue NOTIFY adjacentChanged)
    Q_PROPERTY(QVariant nextQuestionId READ nextQuestionIdValue NOTIFY adjacentChanged)
    Q_PROPERTY(QVariant currentOrder READ currentOrderValue NOTIFY adjacentChanged)
    Q_PROPERTY(bool hasPreviousQuestion READ hasPreviousQuestion NOTIFY adjacentChanged)
    Q_PROPERTY(bool hasNextQuestion READ hasNextQuestion NOTIFY adjacentChanged)

    Q_PROPERTY(bool isLoadingAdjacent READ isLoadingAdjacent NOTIFY busyChanged)
    Q_PROPERTY(bool isGoingToNextQuestion READ isGoingToNextQuestion NOTIFY busyChanged)
    Q_PROPERTY(bool isResumingQset READ isResumingQset NOTIFY busyChanged)

public:
    explicit QsetNavigator(QObject *parent = nullptr);
    ~QsetNavigator() override;

    void classBegin() override {}
    void componentComplete() override;

    qint64 questionId() const { return m_questionId; }
    void setQuestionId(qint64 id);
    double questionIdValue() const { return double(m_questionId); }
    void setQuestionIdValue(double id) { setQuestionId(idFromQml(id)); }
    std::optional<qint64> qsetId() const { return m_qsetId; }
    QVariant qsetIdValue() const;
    void setQsetId(const QVariant &qsetId);
    bool hasQset() const { return m_qsetId.has_value(); }
    AppRouter *router() const { return m_router; }
    void setRouter(AppRouter *router);

    const std::optional<QsetHeaderData> &header() const { return m_header; }
    bool hasHeader() const { return m_header.has_value(); }
    QsetHeaderData headerValue() const { return m_header.value_or(QsetHeaderData()); }
    QString progressTooltip() const;
    // The title block's first line for the page's trimmed question title;
    // empty without header data.
    Q_INVOKABLE QString appBarTitle(const QString &questionTitle) const;

    std::optional<qint64> previousQuestionId() const { return m_previousQuestionId; }
    std::optional<qint64> nextQuestionId() const { return m_nextQuestionId; }
    std::optional<int> currentOrder() const { return m_currentOrder; }
    QVariant previousQuestionIdValue() const;
    QVariant nextQuestionIdValue() const;
    QVariant currentOrderValue() const;
    bool hasPreviousQuestion() const { return m_previousQuestionId.has_value(); }
    bool hasNextQuestion() const { return m_nextQuestionId.has_value(); }
    LatestCall::Id adjacentRequestSerial() const { return m_adjacentRequest.latest(); }

    bool isLoadingAdjacent() const { return m_isLoadingAdjacent; }
    bool isGoingToNextQuestion() const { return m_isGoingToNextQuestion; }
    bool isResumingQset() const { return m_isResumingQset; }

    // Asks the service where the learner stopped in `qsetId` and goes there.
    Q_INVOKABLE void jumpToQsetResumeQuestion(double qsetId);
    QCoro::Task<void> jumpToQsetResumeQuestionAsync(qint64 qsetId);
    // Refreshes the previous and next question ids; only the latest lookup
    // lands. Runs by itself when the page opens and on a new id or set id.
    Q_INVOKABLE void loadAdjacentQuestionIds();
    QCoro::Task<void> loadAdjacentQuestionIdsAsync();
    // The page's retry: a set that failed to load is asked for again, and
    // so are the neighbours.
    Q_INVOKABLE void retry();
    // Goes to `id` in `qsetId` (a number), else in the page's set; nothing
    // for the page's own question or without a set.
    Q_INVOKABLE void jumpToQuestionById(double id, const QVariant &qsetId = {});
    void jumpToQuestionById(qint64 id, std::optional<qint64> qsetId);
    // Previous or next (Alt+Left / Alt+Right and the answer box's buttons):
    // the known neighbour, else the service is asked now.
    Q_INVOKABLE void jumpToAdjacentQuestion(bool next);
    QCoro::Task<void> jumpToAdjacentQuestionAsync(bool next);
    // After a correct answer: always asks the service for the next question,
    // since the answer may have changed it.
    Q_INVOKABLE void goToNextQuestion();
    QCoro::Task<void> goToNextQuestionAsync();

signals:
    void questionIdChanged();
    void qsetIdChanged();
    void routerChanged();
    void headerChanged();
    void adjacentChanged();
    void busyChanged();
    // A snack bar in the default look (never red).

private:
    AppRouter &activeRouter() const;
    void moveTo(qint64 id, qint64 qsetId);
    void watchQset();
    void updateHeader();
    void setAdjacent(std::optional<qint64> previous, std::optional<qint64> next, std::optional<int> order);
    // Sets one of the three guards of the operations above.
    void setBusy(bool &flag, bool value);
    void showMessage(const QString &text);

    qint64 m_questionId = 0;
    std::optional<qint64> m_qsetId;
    QPointer<AppRouter> m_router;
    bool m_complete = false;

    QPointer<QSetDetailNotifier> m_qsetDetail;
    QMetaObject::Connection m_qsetDetailConnection;
    std::optional<QsetHeaderData> m_header;

    std::optional<qint64> m_previousQuestionId;
    std::optional<qint64> m_nextQuestionId;
    std::optional<int> m_currentOrder;
    LatestCall m_adjacentRequest;

    bool m_isLoadingAdjacent = false;
    bool m_isGoingToNextQuestion = false;
    bool m_isResumingQset = false;
};

} // namespace morvane
