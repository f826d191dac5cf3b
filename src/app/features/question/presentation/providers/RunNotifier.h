#pragma once

#include "core/state/Holder.h"
#include "core/state/LatestCall.h"
#include "features/question/domain/QuestionState.h"

#include <QCoro/QCoroTask>
#include <QTimer>

#include <functional>
#include <memory>

namespace morvane {

class RunRepository;

// The periodic timer of a status poll, behind an interface so tests can
// tick it by hand.
class PollTicker
{
public:
    virtual ~PollTicker() = default;
    virtual void start(int intervalMs, std::function<void()> onTick) = 0;
    virtual void stop() = 0;
};

class TimerPollTicker : public PollTicker
{
public:
    void start(int intervalMs, std::function<void()> onTick) override;
    void stop() override;

private:
    QTimer m_timer;
};

// The one writer of the app's run state: runs code and polls its status,
// submits answers for judging. Every operation, reset, invalidation and
// disposal starts a new generation; a reply of an older one is dropped.
class RunNotifier : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read runStateProvider")
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(bool isJudge READ isJudge NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY stateChanged)
    Q_PROPERTY(morvane::RunStatus status READ status NOTIFY stateChanged)
    Q_PROPERTY(morvane::JudgeResult judgeResult READ judgeResult NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)

public:
    enum Kind { Idle, Submitting, Polling, Complete, JudgeComplete, Error };
    Q_ENUM(Kind)

    static constexpr int pollIntervalMs = 1500;
    static constexpr qint64 pollLimitUs = 60'000'000;

    // Microseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit RunNotifier(RunRepository &repository, Clock clock = {}, std::unique_ptr<PollTicker> ticker = {});
    ~RunNotifier() override;

    const RunState &state() const { return *m_state; }
    const StateCell<RunState>::Ptr &statePtr() const { return m_state.ptr(); }

    Kind kind() const;
    bool isJudge() const;
    bool isBusy() const;
    RunStatus status() const;
    JudgeResult judgeResult() const;
    QString message() const;

    Q_INVOKABLE void runCode(const QString &code, const QString &input, const QString &language);
    // The caller passes the answer trimmed and not empty.
    Q_INVOKABLE void submitCode(const QString &answer, qint64 questionId);
    Q_INVOKABLE void reset();
    // Ends the notifier: nothing that arrives afterwards changes anything.
    void dispose();
    bool isDisposed() const { return m_disposed; }

protected:
    void build() override;

private:
    LatestCall::Id beginOperation();
    void startPolling(const QString &taskId);
    void endPoll();
    void onTick();
    QCoro::Task<void> submitRun(LatestCall::Id generation, QString code, QString input, QString language);
    QCoro::Task<void> submitJudge(LatestCall::Id generation, QString answer, qint64 questionId);
    QCoro::Task<void> pollStatus(LatestCall::Id generation, QString taskId);
    bool isCurrent(const Ticket &ticket, LatestCall::Id operation) const;

    RunRepository &m_repository;
    Clock m_clock;
    std::unique_ptr<PollTicker> m_ticker;
    StateCell<RunState> m_state;
    LatestCall m_operation;
    bool m_polling = false;
    QString m_taskId;
    qint64 m_pollStartUs = 0;
    bool m_disposed = false;
};

} // namespace morvane
