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
    static QString qsetDetail(qint64 id);
    static QString questionDetail(qint64 id, std::optional<qint64> qsetId = std::nullopt);
    static QString newsDetail(qint64 id);
    static QString noticeDetail(qint64 id);
    static QString storeProductDetail(qint64 id);
    static QString storeOrderDetail(qint64 id);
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

    // Ids arrive as JS numbers, read exactly (see idFromQml).
    Q_INVOKABLE QString qsetDetail(double id) const;
    // qsetId: a number, or undefined / null for a question outside a set.
    Q_INVOKABLE QString questionDetail(double id, const QVariant &qsetId = {}) const;
    Q_INVOKABLE QString newsDetail(double id) const;
    Q_INVOKABLE QString noticeDetail(double id) const;
    Q_INVOKABLE QString storeProductDetail(double id) const;
    Q_INVOKABLE QString storeOrderDetail(double id) const;
    Q_INVOKABLE QString aiChat(const QString &id) const { return RouteNames::aiChat(id); }
};

} // namespace morvane
