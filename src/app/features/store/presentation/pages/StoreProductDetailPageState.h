#pragma once

#include "core/state/LatestCall.h"
#include "core/state/LoadState.h"
#include "core/utils/Ids.h"
#include "features/store/presentation/providers/StoreProductListModel.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

class StoreRepository;

// One product for "/store/products/:id": asked for once its id is set, and
// put into the cart one piece at a time.
class StoreProductDetailPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double productId READ productIdValue WRITE setProductIdValue NOTIFY productIdChanged)
    Q_PROPERTY(morvane::loadkind::Kind kind READ kind NOTIFY changed)
    // Loaded: the product; Error: the message.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText NOTIFY changed)
    Q_PROPERTY(bool discounted READ discounted NOTIFY changed)
    Q_PROPERTY(QString originalPriceText READ originalPriceText NOTIFY changed)
    Q_PROPERTY(QString savingText READ savingText NOTIFY changed)
    Q_PROPERTY(int percentOff READ percentOff NOTIFY changed)
    Q_PROPERTY(QStringList categories READ categories NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    // Addresses resolved, pictures as plain img elements; empty when blank.
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(morvane::StoreProductListModel *relevant READ relevant CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit StoreProductDetailPageState(QObject *parent = nullptr);

    qint64 productId() const { return m_id; }
    void setProductId(qint64 id);
    double productIdValue() const { return double(m_id); }
    void setProductIdValue(double id) { setProductId(idFromQml(id)); }
    LoadKind kind() const { return m_kind; }
    const QString &errorText() const { return m_errorText; }
    const QString &title() const { return m_detail.title; }
    QString imageUrl() const;
    QString priceText() const;
    bool discounted() const;
    QString originalPriceText() const;
    QString savingText() const;
    int percentOff() const;
    QStringList categories() const;
    QString summary() const { return m_detail.summary.value_or(QString()); }
    const QString &description() const { return m_description; }
    StoreProductListModel *relevant() { return &m_relevant; }
    bool busy() const { return m_busy; }

    // One piece into the cart; with openCart, the cart opens after it.
    Q_INVOKABLE void addToCart(bool openCart = false);
    // Web links only, in the system browser.
    Q_INVOKABLE bool openLink(const QString &link) const;

signals:
    void productIdChanged();
    void changed();
    void busyChanged();
    // The page pushes "/store/cart".
    void cartRequested();

private:
    void fetch();
    void setBusy(bool busy);

    StoreRepository &m_repository;
    qint64 m_id = 0;
    bool m_idGiven = false;
    LatestCall m_fetch;
    LoadKind m_kind = LoadKind::Loading;
    QString m_errorText;
    StoreProductDetail m_detail;
    QString m_description;
    StoreProductListModel m_relevant;
    bool m_busy = false;
};

} // namespace morvane
