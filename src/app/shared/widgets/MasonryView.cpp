/*
 * Lays out rows as cards in equal-width columns, each card going to the column that currently ends
 * highest, and keeps delegate items only for rows near the viewport. MasonryColumns holds each
 * column's next free y; layoutMasonry runs it once over a list of heights, while MasonryView uses
 * it step by step. Rows before m_placed keep their column and y, and layout() replays them, then
 * places further rows until every column reaches past the viewport plus the cache buffer. Model
 * signals, setters and width changes lower m_placed or ask for a remeasure and schedule a polish,
 * whose updatePolish runs layout().
 */
#include "shared/widgets/MasonryView.h"

#include <QQmlContext>
#include <QQmlInfo>

#include <algorithm>
#include <cmath>

namespace morvane {

MasonryColumns::MasonryColumns(int columns, double columnWidth, double spacing)
    : m_next(std::clamp(columns, 1, 64), 0.0)
    , m_columnWidth(columnWidth)
    , m_spacing(spacing)
{
}

MasonryPlacement MasonryColumns::place(double height)
{
    // NaN, infinite and negative heights are placed as zero high.
    if (!std::isfinite(height) || height < 0)
        height = 0;
    // min_element returns the first of equal minima, so a tie goes to the leftmost column: with
    // next y's {10, 4, 4}, column 1 is picked at x = 1 × (columnWidth + spacing), y = 4.
    const auto shortest = std::min_element(m_next.begin(), m_next.end());
    const int column = int(shortest - m_next.begin());
    const MasonryPlacement placement{column, column * (m_columnWidth + m_spacing), *shortest};
    occupy(column, placement.y, height);
    return placement;
}

void MasonryColumns::occupy(int column, double y, double height)
{
    // Spacing is added to the column's next y but not to the overall height, so the gap below the
    // last card doesn't count.
    m_next[column] = y + height + m_spacing;
    m_height = std::max(m_height, y + height);
}

double MasonryColumns::next() const
{
    return *std::min_element(m_next.cbegin(), m_next.cend());
}

MasonryLayout layoutMasonry(const QList<double> &heights, int columns, double width, double spacing)
{
    columns = std::clamp(columns, 1, 64);
    spacing = std::isfinite(spacing) ? std::max(spacing, 0.0) : 0.0;
    // Example: width 300, 3 columns and spacing 12 leave 276, so each column is 92 wide; a
    // negative remainder becomes 0.
    const double usable = std::isfinite(width) ? std::max(width - spacing * (columns - 1), 0.0) : 0.0;
    MasonryColumns grid(columns, usable / columns, spacing);
    MasonryLayout layout;
    layout.placements.reserve(heights.size());
    for (double height : heights)
        layout.placements.append(grid.place(height));
    layout.height = grid.height();
    return layout;
}

MasonryView::MasonryView(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

MasonryView::~MasonryView()
{
    // The model connections capture this, so they are cut before the view goes.
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
}

void MasonryView::setModel(QAbstractItemModel *model)
{
    if (m_model == model)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    // Items are released while the old rows still match the old model; resetRows then sizes the
    // row list from the new one.
    releaseAll();
    m_model = model;
    connectModel();
    resetRows();
    emit modelChanged();
}

void MasonryView::setDelegate(QQmlComponent *delegate)
{
    if (m_delegate == delegate)
        return;
    releaseAll();
    m_delegate = delegate;
    // A new delegate can yield other heights, so placement restarts at row 0 and every row counts
    // as unmeasured.
    invalidateFrom(0);
    for (Row &row : m_rows)
        row.height = -1;
    emit delegateChanged();
}

void MasonryView::setColumns(int columns)
{
    columns = std::clamp(columns, 1, 64);
    if (m_columns == columns)
        return;
    m_columns = columns;
    sizesChanged();
    emit columnsChanged();
}

void MasonryView::setSpacing(qreal spacing)
{
    spacing = std::isfinite(spacing) ? std::max(spacing, 0.0) : 0.0;
    if (qFuzzyCompare(m_spacing, spacing))
        return;
    m_spacing = spacing;
    sizesChanged();
    emit spacingChanged();
}

void MasonryView::setViewportY(qreal y)
{
    if (m_viewportY == y)
        return;
    m_viewportY = y;
    scheduleLayout();
    emit viewportChanged();
}

void MasonryView::setViewportHeight(qreal height)
{
    if (m_viewportHeight == height)
        return;
    m_viewportHeight = height;
    scheduleLayout();
    emit viewportChanged();
}

void MasonryView::setCacheBuffer(qreal buffer)
{
    buffer = std::max<qreal>(buffer, 0);
    if (m_cacheBuffer == buffer)
        return;
    m_cacheBuffer = buffer;
    scheduleLayout();
    emit cacheBufferChanged();
}

qreal MasonryView::columnWidth() const
{
    // The same split as layoutMasonry, taken from the item's current width.
    const qreal usable = std::max<qreal>(width() - m_spacing * (m_columns - 1), 0);
    return usable / m_columns;
}

QQuickItem *MasonryView::itemAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).item : nullptr;
}

void MasonryView::forceLayout()
{
    if (isComponentComplete())
        layout();
}

void MasonryView::componentComplete()
{
    QQuickItem::componentComplete();
    scheduleLayout();
}

void MasonryView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The height follows the content; only a new width moves the cards.
    if (newGeometry.width() != oldGeometry.width())
        sizesChanged();
}

void MasonryView::connectModel()
{
    QAbstractItemModel *model = m_model;
    if (!model)
        return;
    // Cached role names are matched against delegate property names in ensureItem and updateItem.
    m_roleNames = model->roleNames();
    m_modelConnections = {
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &parent, int first, int last) {
                    // Only top-level rows are shown; changes to child rows are ignored.
                    if (parent.isValid())
                        return;
                    // Delegates after the new rows keep their items and get a shifted index;
                    // placement restarts at the first new row.
                    m_rows.insert(first, last - first + 1, Row{});
                    renumberFrom(last + 1);
                    invalidateFrom(first);
                    emit countChanged();
                }),
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (parent.isValid())
                        return;
                    // Items go while the entries still line up with the model's numbering; the
                    // entries themselves are removed in rowsRemoved.
                    for (int row = first; row <= last; ++row)
                        releaseItem(row);
                }),
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (parent.isValid())
                        return;
                    m_rows.remove(first, last - first + 1);
                    renumberFrom(first);
                    invalidateFrom(first);
                    emit countChanged();
                }),
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                    if (topLeft.parent().isValid())
                        return;
                    // Rows with an item get their properties updated in place; rows without one
                    // are marked with -1 so layout measures them again. The size check stops at
                    // the end of the local list.
                    for (int row = topLeft.row(); row <= bottomRight.row() && row < m_rows.size(); ++row) {
                        if (m_rows.at(row).item)
                            updateItem(row, roles);
                        else
                            m_rows[row].height = -1;
                    }
                    // A changed row can change height and so move every later card.
                    invalidateFrom(topLeft.row());
                }),
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &MasonryView::releaseAll),
        connect(model, &QAbstractItemModel::modelReset, this, &MasonryView::resetRows),
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &MasonryView::releaseAll),
        connect(model, &QAbstractItemModel::layoutChanged, this, &MasonryView::resetRows),
        connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, &MasonryView::releaseAll),
        connect(model, &QAbstractItemModel::rowsMoved, this, &MasonryView::resetRows),
    };
}

void MasonryView::renumberFrom(qsizetype from)
{
    // Delegates of the rows after an insertion or removal keep their objects;
    // only their index moves.
    for (qsizetype row = from; row < m_rows.size(); ++row) {
        QQuickItem *item = m_rows.at(row).item;
        if (item && item->metaObject()->indexOfProperty("index") >= 0)
            item->setProperty("index", int(row));
    }
}

void MasonryView::resetRows()
{
    releaseAll();
    m_roleNames = m_model ? m_model->roleNames() : QHash<int, QByteArray>();
    // One default entry per top-level model row; with no model the view is empty.
    m_rows = QList<Row>(m_model ? m_model->rowCount() : 0);
    invalidateFrom(0);
    emit countChanged();
}

void MasonryView::releaseAll()
{
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        releaseItem(row);
}

void MasonryView::invalidateFrom(qsizetype row)
{
    // m_placed can only fall here; a negative row counts as 0.
    m_placed = std::min(m_placed, std::max<qsizetype>(row, 0));
    scheduleLayout();
}

void MasonryView::sizesChanged()
{
    // Text wraps anew at another width: every height is measured again.
    for (Row &row : m_rows) {
        // Rows with a live item are measured again from implicitHeight during the remeasure pass;
        // the rest are marked -1 and measured when next placed.
        if (!row.item)
            row.height = -1;
    }
    m_remeasure = true;
    invalidateFrom(0);
}

void MasonryView::scheduleLayout()
{
    // Before componentComplete no polish is asked for; componentComplete asks for the first one.
    if (isComponentComplete())
        polish();
}

QQuickItem *MasonryView::ensureItem(qsizetype row)
{
    Row &entry = m_rows[row];
    // Returns the existing item, or null when there is no delegate or model.
    if (entry.item || !m_delegate || !m_model)
        return entry.item;
    // The delegate is created in the context its component came from, or else the view's own.
    QQmlContext *context = m_delegate->creationContext();
    if (!context)
        context = qmlContext(this);
    QObject *object = m_delegate->beginCreate(context);
    auto *item = qobject_cast<QQuickItem *>(object);
    // A delegate that isn't an Item is deleted and its row counts as zero high.
    if (!item) {
        qmlWarning(this) << "the delegate must be an Item: " << m_delegate->errors();
        delete object;
        entry.height = 0;
        return nullptr;
    }
    const QMetaObject *meta = item->metaObject();
    const QModelIndex index = m_model->index(int(row), 0);
    // Width, index and each role that the delegate declares as a property are set before
    // completeCreate, so bindings see them from the start; roles without a matching property are
    // skipped.
    QVariantMap properties{{QStringLiteral("width"), columnWidth()}};
    if (meta->indexOfProperty("index") >= 0)
        properties.insert(QStringLiteral("index"), int(row));
    for (auto role = m_roleNames.cbegin(); role != m_roleNames.cend(); ++role) {
        if (meta->indexOfProperty(role.value().constData()) >= 0)
            properties.insert(QString::fromUtf8(role.value()), m_model->data(index, role.key()));
    }
    m_delegate->setInitialProperties(item, properties);
    item->setParent(this);
    item->setParentItem(this);
    m_delegate->completeCreate();
    // Later reflow in a delegate only asks for a remeasure; layout() reads the new height.
    connect(item, &QQuickItem::implicitHeightChanged, this, [this] {
        m_remeasure = true;
        scheduleLayout();
    });
    entry.item = item;
    ++m_delegateCount;
    emit delegateCountChanged();
    return item;
}

void MasonryView::releaseItem(qsizetype row)
{
    // The slot is emptied first, so releasing the same row twice does nothing.
    QQuickItem *item = std::exchange(m_rows[row].item, nullptr);
    if (!item)
        return;
    // Dropping the connections stops the departing item from scheduling more layouts.
    disconnect(item, nullptr, this, nullptr);
    item->setVisible(false);
    item->setParentItem(nullptr);
    item->setParent(nullptr);
    // It may be the sender of what led here.
    item->deleteLater();
    --m_delegateCount;
    emit delegateCountChanged();
}

void MasonryView::updateItem(qsizetype row, const QList<int> &roles)
{
    QQuickItem *item = m_rows.at(row).item;
    const QMetaObject *meta = item->metaObject();
    if (meta->indexOfProperty("index") >= 0)
        item->setProperty("index", int(row));
    if (!m_model)
        return;
    const QModelIndex index = m_model->index(int(row), 0);
    for (auto role = m_roleNames.cbegin(); role != m_roleNames.cend(); ++role) {
        // An empty role list means every role changed.
        if (!roles.isEmpty() && !roles.contains(role.key()))
            continue;
        if (meta->indexOfProperty(role.value().constData()) >= 0)
            item->setProperty(role.value().constData(), m_model->data(index, role.key()));
    }
}

void MasonryView::updatePolish()
{
    layout();
}

void MasonryView::layout()
{
    const qreal columnWidth = this->columnWidth();
    // Without a width, delegate or model, no new row is placed, but placed rows are still
    // positioned and out-of-window items released.
    const bool sized = width() > 0 && m_delegate && m_model;
    if (sized && (columnWidth != m_laidOutWidth || m_columns != m_laidOutColumns)) {
        m_laidOutWidth = columnWidth;
        m_laidOutColumns = m_columns;
        for (Row &row : m_rows) {
            if (row.item)
                row.item->setWidth(columnWidth);
        }
    }
    if (m_remeasure) {
        m_remeasure = false;
        for (qsizetype row = 0; row < m_rows.size(); ++row) {
            Row &entry = m_rows[row];
            // A live item whose implicit height differs takes the new height, and placement
            // restarts at the first such row.
            if (entry.item && entry.item->implicitHeight() != entry.height) {
                entry.height = entry.item->implicitHeight();
                m_placed = std::min(m_placed, row);
            }
        }
    }

    MasonryColumns grid(m_columns, columnWidth, m_spacing);
    // Rows already placed are replayed into a fresh grid, rebuilding each column's next y without
    // moving them.
    for (qsizetype row = 0; row < m_placed; ++row) {
        const Row &entry = m_rows.at(row);
        grid.occupy(entry.column, entry.y, entry.height);
    }
    const qreal windowTop = m_viewportY - m_cacheBuffer;
    const qreal windowBottom = m_viewportY + m_viewportHeight + m_cacheBuffer;
    // Place rows until every column reaches past the window: a row after
    // that would start below it.
    while (sized && m_placed < m_rows.size() && grid.next() <= windowBottom) {
        Row &entry = m_rows[m_placed];
        // An unmeasured row gets a delegate now so its implicit height can be read; a negative one
        // counts as zero.
        if (entry.height < 0) {
            QQuickItem *item = ensureItem(m_placed);
            entry.height = item ? std::max<qreal>(item->implicitHeight(), 0) : 0;
        }
        const MasonryPlacement placement = grid.place(entry.height);
        entry.column = placement.column;
        entry.y = placement.y;
        ++m_placed;
    }

    // Delegates for the placed rows in the window; none elsewhere.
    const auto within = [](const Row &entry, qreal top, qreal bottom) {
        // Edges count as overlap: a card whose bottom equals the window top is inside.
        return entry.y <= bottom && entry.y + entry.height >= top;
    };
    qreal heightSum = 0;
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        Row &entry = m_rows[row];
        const bool placed = row < m_placed;
        if (placed)
            heightSum += entry.height;
        // Unplaced rows and rows outside the window plus buffer lose their items.
        if (!placed || !within(entry, windowTop, windowBottom)) {
            releaseItem(row);
            continue;
        }
        if (QQuickItem *item = ensureItem(row)) {
            item->setPosition({entry.column * (columnWidth + m_spacing), entry.y});
            item->setWidth(columnWidth);
            // Made ahead but not drawn until it scrolls in: under software
            // rendering, an item off the screen still costs its triangles.
            item->setVisible(within(entry, m_viewportY, m_viewportY + m_viewportHeight));
            // A height that differs from the placed one leads to another pass.
            if (item->implicitHeight() != entry.height)
                m_remeasure = true;
        }
    }

    qreal contentHeight = grid.height();
    const qsizetype remaining = m_rows.size() - m_placed;
    if (remaining > 0) {
        // Unplaced rows are estimated from the average placed height, or the column width when
        // none is placed: 10 rows left over 3 columns, average 100, spacing 12, add ceil(10 / 3) ×
        // 112 = 448.
        const qreal average = m_placed > 0 ? heightSum / m_placed : columnWidth;
        contentHeight += std::ceil(double(remaining) / m_columns) * (average + m_spacing);
    }
    const bool complete = m_placed == m_rows.size();
    // layoutChanged fires only when the content height, column width or completeness actually
    // changed.
    if (contentHeight != m_contentHeight || columnWidth != m_shownColumnWidth || complete != m_shownComplete) {
        m_contentHeight = contentHeight;
        m_shownColumnWidth = columnWidth;
        m_shownComplete = complete;
        emit layoutChanged();
    }
    // Another polish is queued while heights still change, so layout repeats until the
    // measurements settle.
    if (m_remeasure)
        polish();
}

} // namespace morvane
