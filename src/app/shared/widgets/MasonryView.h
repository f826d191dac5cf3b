#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// A card's place in a masonry grid.
struct MasonryPlacement
{
    int column = 0;
    double x = 0;
    double y = 0;
};

// The columns of a masonry grid as cards are added in order: each goes to
// the foot of the shortest column, the leftmost of equal ones.
class MasonryColumns
{
public:
    MasonryColumns(int columns, double columnWidth, double spacing);

    MasonryPlacement place(double height);
    // A card already placed, taken into account again.
    void occupy(int column, double y, double height);
    // The y at which the next card starts.
    double next() const;
    // The foot of the tallest column.
    double height() const { return m_height; }

private:
    QList<double> m_next;
    double m_columnWidth;
    double m_spacing;
    double m_height = 0;
};

struct MasonryLayout
{
    QList<MasonryPlacement> placements;
    double height = 0; // of the tallest column
};

MasonryLayout layoutMasonry(const QList<double> &heights, int columns, double width, double spacing);

// A masonry grid over a list model: each row's delegate goes to the foot of
// the shortest column (the leftmost of equal ones). Delegates exist only for
// rows near the visible window (`viewportY` and `viewportHeight`, in the
// view's own coordinates), and those beyond the window itself are hidden
// until they scroll into it; a row keeps its measured height when its delegate
// goes, so scrolling back places it again without a new layout. Inserting,
// removing or changing rows leaves every other delegate as it is.
//
// A delegate's properties named after the model's roles (and `index`, when
// it has one) are set from the model as it is created.
class MasonryView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QQmlComponent *delegate READ delegate WRITE setDelegate NOTIFY delegateChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal viewportY READ viewportY WRITE setViewportY NOTIFY viewportChanged)
    Q_PROPERTY(qreal viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportChanged)
    // How far above and below the window delegates are kept.
    Q_PROPERTY(qreal cacheBuffer READ cacheBuffer WRITE setCacheBuffer NOTIFY cacheBufferChanged)
    Q_PROPERTY(qreal columnWidth READ columnWidth NOTIFY layoutChanged)
    // Exact once every row is placed; until then the rows not yet reached
    // are estimated at the average height of the placed ones.
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY layoutChanged)
    Q_PROPERTY(bool complete READ complete NOTIFY layoutChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Delegates alive now.
    Q_PROPERTY(int delegateCount READ delegateCount NOTIFY delegateCountChanged)
    Q_CLASSINFO("DefaultProperty", "delegate")
public:
    explicit MasonryView(QQuickItem *parent = nullptr);
    ~MasonryView() override;

    QAbstractItemModel *model() const { return m_model; }
    void setModel(QAbstractItemModel *model);
    QQmlComponent *delegate() const { return m_delegate; }
    void setDelegate(QQmlComponent *delegate);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    qreal viewportY() const { return m_viewportY; }
    void setViewportY(qreal y);
    qreal viewportHeight() const { return m_viewportHeight; }
    void setViewportHeight(qreal height);
    qreal cacheBuffer() const { return m_cacheBuffer; }
    void setCacheBuffer(qreal buffer);

    qreal columnWidth() const;
    qreal contentHeight() const { return m_contentHeight; }
    bool complete() const { return m_placed == m_rows.size(); }
    int count() const { return int(m_rows.size()); }
    int delegateCount() const { return m_delegateCount; }

    // The delegate of a row, or null while it has none.
    Q_INVOKABLE QQuickItem *itemAt(int row) const;
    // Lays out now instead of before the next frame.
    Q_INVOKABLE void forceLayout();

signals:
    void modelChanged();
    void delegateChanged();
    void columnsChanged();
    void spacingChanged();
    void viewportChanged();
    void cacheBufferChanged();
    void layoutChanged();
    void countChanged();
    void delegateCountChanged();

protected:
    void componentComplete() override;
    void updatePolish() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct Row
    {
        QQuickItem *item = nullptr;
        qreal height = -1; // not measured
        qreal y = 0;
        int column = 0;
    };

    void connectModel();
    void renumberFrom(qsizetype from);
    void resetRows();
    void releaseAll();
    void invalidateFrom(qsizetype row);
    void sizesChanged();
    QQuickItem *ensureItem(qsizetype row);
    void releaseItem(qsizetype row);
    void updateItem(qsizetype row, const QList<int> &roles);
    void layout();
    void scheduleLayout();

    QPointer<QAbstractItemModel> m_model;
    QPointer<QQmlComponent> m_delegate;
    QList<QMetaObject::Connection> m_modelConnections;
    QList<Row> m_rows;
    QHash<int, QByteArray> m_roleNames;
    qsizetype m_placed = 0; // rows [0, m_placed) have a place
    int m_columns = 1;
    qreal m_spacing = 0;
    qreal m_viewportY = 0;
    qreal m_viewportHeight = 0;
    qreal m_cacheBuffer = 400;
    qreal m_contentHeight = 0;
    qreal m_shownColumnWidth = 0;
    bool m_shownComplete = true;
    qreal m_laidOutWidth = -1;
    int m_laidOutColumns = 0;
    int m_delegateCount = 0;
    bool m_remeasure = false;
};

} // namespace morvane
