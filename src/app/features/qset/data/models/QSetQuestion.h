#pragma once

#include "core/json/Json.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <initializer_list>
#include <optional>

namespace morvane {

// One question of a set, as the detail page's dots and the question page's
// header show it. Read leniently: a value that does not convert counts as
// absent, so the next key or the default applies. Only `title` is strict.
class QSetQuestion
{
    Q_GADGET
    QML_VALUE_TYPE(qsetQuestion)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool completed READ completed CONSTANT)
    Q_PROPERTY(bool locked READ locked CONSTANT)
    // A number, or null when the service gave no order.
    Q_PROPERTY(QVariant order READ orderValue CONSTANT)
    Q_PROPERTY(bool isCurrent READ isCurrent CONSTANT)
public:
    QSetQuestion() = default;
    QSetQuestion(qint64 id, QString title, bool completed, bool locked, std::optional<qint64> order, bool isCurrent);

    // Throws json::JsonTypeError when the value is not an object or `title`
    // is not text.
    static QSetQuestion fromJson(const json::value &value);

    // The lenient conversions, shared with the other readers of this feature.
    static std::optional<qint64> toInt(const json::value *value);
    static std::optional<bool> toBool(const json::value *value);
    static std::optional<bool> firstBoolValue(const json::object &o, std::initializer_list<std::string_view> keys);

    qint64 id() const { return m_id; }
    const QString &title() const { return m_title; }
    bool completed() const { return m_completed; }
    bool locked() const { return m_locked; }
    const std::optional<qint64> &order() const { return m_order; }
    bool isCurrent() const { return m_isCurrent; }
    QVariant orderValue() const;

    bool operator==(const QSetQuestion &other) const = default;

private:
    qint64 m_id = 0;
    QString m_title;
    bool m_completed = false;
    bool m_locked = false;
    std::optional<qint64> m_order;
    bool m_isCurrent = false;
};

} // namespace morvane

Q_DECLARE_METATYPE(morvane::QSetQuestion)
