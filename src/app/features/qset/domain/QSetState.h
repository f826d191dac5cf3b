#pragma once

#include "features/qset/data/models/QSet.h"
#include "features/qset/data/models/QSetQuestion.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

namespace morvane {

// The list filter. Held behind a shared pointer and compared by identity:
// every new filter, even an equal one, reloads the list.
struct QSetFilter
{
    std::optional<QString> query = std::nullopt;
    std::optional<int> difficulty = std::nullopt;
    bool joinedOnly = false;
};

struct QSetDetailInitial
{
};
struct QSetDetailLoading
{
};
struct QSetDetailLoaded
{
    QSet qset;
    QList<QSetQuestion> questions;
};
struct QSetDetailError
{
    QString message;
};
using QSetDetailState = std::variant<QSetDetailInitial, QSetDetailLoading, QSetDetailLoaded, QSetDetailError>;

// One shared object per data-less variant, so that setting it twice
// notifies once.
template<typename Family, typename Variant>
const std::shared_ptr<const Family> &sharedState()
{
    static const std::shared_ptr<const Family> state = std::make_shared<const Family>(Variant{});
    return state;
}

// The outcome of one join attempt: success, an invite code is needed, or a
// failure with the text to show.
class JoinResult
{
    Q_GADGET
    QML_VALUE_TYPE(joinResult)
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QString msg READ msg CONSTANT)
    // For QML, which cannot reach the enum of a value type.
    Q_PROPERTY(bool succeeded READ succeeded CONSTANT)
    Q_PROPERTY(bool needsInviteCode READ needsInviteCode CONSTANT)
    Q_PROPERTY(bool failed READ isFailed CONSTANT)
public:
    enum Kind { JoinSuccess, JoinNeedInviteCode, JoinFailed };
    Q_ENUM(Kind)

    JoinResult() = default;
    static JoinResult success() { return JoinResult(JoinSuccess, {}); }
    static JoinResult needInviteCode() { return JoinResult(JoinNeedInviteCode, {}); }
    static JoinResult failed(QString msg) { return JoinResult(JoinFailed, std::move(msg)); }

    Kind kind() const { return m_kind; }
    const QString &msg() const { return m_msg; }
    bool succeeded() const { return m_kind == JoinSuccess; }
    bool needsInviteCode() const { return m_kind == JoinNeedInviteCode; }
    bool isFailed() const { return m_kind == JoinFailed; }
    bool operator==(const JoinResult &other) const = default;

private:
    JoinResult(Kind kind, QString msg)
        : m_kind(kind)
        , m_msg(std::move(msg))
    {
    }
    Kind m_kind = JoinFailed;
    QString m_msg;
};

} // namespace morvane

Q_DECLARE_METATYPE(morvane::JoinResult)
