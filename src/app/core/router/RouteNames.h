#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// Builders of the detail locations screens navigate to; ids in decimal.
class RouteNames
{
public:
    static QString qsetDetail(int id);
    static QString questionDetail(int id, std::optional<int> qsetId = std::nullopt);
    static QString newsDetail(int id);
    static QString noticeDetail(int id);
    static QString storeProductDetail(int id);
    static QString storeOrderDetail(int id);
    static QString aiChat(const QString &id);
};

// The same builders for QML, as the singleton `RouteNames`.
class RouteNamesQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RouteNames)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString qsetDetail(int id) const { return RouteNames::qsetDetail(id); }
    // qsetId: a number, or undefined / null for a question outside a set.
    Q_INVOKABLE QString questionDetail(int id, const QVariant &qsetId = {}) const;
    Q_INVOKABLE QString newsDetail(int id) const { return RouteNames::newsDetail(id); }
    Q_INVOKABLE QString noticeDetail(int id) const { return RouteNames::noticeDetail(id); }
    Q_INVOKABLE QString storeProductDetail(int id) const
    {
        return RouteNames::storeProductDetail(id);
    }
    Q_INVOKABLE QString storeOrderDetail(int id) const { return RouteNames::storeOrderDetail(id); }
    Q_INVOKABLE QString aiChat(const QString &id) const { return RouteNames::aiChat(id); }
};

} // namespace morvane
