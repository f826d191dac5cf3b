/*
 * Draws a set's questions as a grid of numbered dots in the scene graph, with a breathing
 * animation driven from outside through the breath property. Once the set is joined, the user can
 * open an unlocked question by click or keyboard. Layout follows from the width, padding and fixed
 * column count. Shadow and body pictures are painted into two shared textures each time the
 * content changes; every other frame only updates per-dot transforms and opacities. Setters that
 * change layout or content mark the content dirty, so the next updatePaintNode rebuilds the nodes.
 */
#include "features/qset/presentation/widgets/detail/QuestionDotsView.h"

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGOpacityNode>
#include <QSGSimpleTextureNode>
#include <QSGTransformNode>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

const QColor completedFill(0xFF28A745);
const QColor openFill(0xFFB8B8B8);
const QColor currentOutline(0xFF2196F3);
const QColor nearBlack(0xFF212121);
const QColor focusRing(0xFF1565C0);
constexpr qreal currentOutlineWidth = 2;
constexpr qreal otherOutlineWidth = 1.2;

// A soft round shadow under a dot of `radius`: full strength under the dot,
// fading out over `blur` beyond its edge.
void paintShadow(QPainter *painter, qreal radius, qreal blur, QColor colour)
{
    // outer is where the gradient reaches zero; a non-positive reach would give a degenerate
    // gradient, so nothing is drawn.
    const qreal outer = radius + blur;
    if (outer <= 0)
        return;
    QRadialGradient gradient(QPointF(0, 0), outer);
    const qreal alpha = colour.alphaF();
    auto at = [&](qreal distance, qreal strength) {
        QColor stop = colour;
        stop.setAlphaF(alpha * strength);
        // Stops are fractions of outer, clamped so that a blur larger than the radius still gives
        // valid positions. E.g. radius 10, blur 4: stops at 8/14, 10/14, 12/14 and 1.
        gradient.setColorAt(std::clamp(distance / outer, 0.0, 1.0), stop);
    };
    at(std::max(radius - blur / 2, 0.0), 1);
    at(radius, 0.55);
    at(radius + blur / 2, 0.18);
    at(outer, 0);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(QPointF(0, 0), outer, outer);
}

} // namespace

QuestionDotsView::QuestionDotsView(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without ItemHasContents, updatePaintNode is never called.
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);
    // Gives the item a height before any questions or width arrive.
    updateImplicitHeight();
}

int QuestionDotsView::rowCount(int questionCount)
{
    // Ceiling division of the count by the column count; zero or negative counts still give one
    // row, matching the height the item reserves.
    return questionCount <= 0 ? 1 : (questionCount + columns - 1) / columns;
}

qreal QuestionDotsView::diameterFor(qreal innerWidth)
{
    // A NaN or infinite width gives the smallest dot, since clamp would pass NaN through.
    if (!std::isfinite(innerWidth))
        return 20;
    // Each cell gives up 4 px of spacing, and the dot stays between 20 and 28 px.
    return std::clamp(innerWidth / columns - 4, 20.0, 28.0);
}

qreal QuestionDotsView::labelPixelSize(qreal diameter)
{
    // E.g. a 24 px dot gets 10.08 px text, kept between 8 and 12.
    return std::clamp(0.42 * diameter, 8.0, 12.0);
}

int QuestionDotsView::labelFor(const QSetQuestion &question, int index)
{
    // The service's order when present, else the 1-based position.
    return question.order() ? int(*question.order()) : index + 1;
}

qreal QuestionDotsView::breathWave(qreal t, int index)
{
    // Maps to 0..1; each index is shifted by 0.35 rad, so neighbouring dots breathe slightly out
    // of step. t is a fraction of a period, so t and t + 1 look the same.
    return (std::sin(2 * M_PI * t + 0.35 * index) + 1) / 2;
}

QVariantList QuestionDotsView::questionsVariant() const
{
    QVariantList list;
    list.reserve(m_questions.size());
    for (const QSetQuestion &question : m_questions)
        list.append(QVariant::fromValue(question));
    return list;
}

void QuestionDotsView::setQuestions(const QVariantList &questions)
{
    QList<QSetQuestion> list;
    list.reserve(questions.size());
    for (const QVariant &item : questions) {
        // Items that are not questions are dropped rather than shown as blank dots.
        if (item.canConvert<QSetQuestion>())
            list.append(item.value<QSetQuestion>());
    }
    // An equal list changes nothing, so rebinding the same data from QML does not rebuild the
    // textures.
    if (list == m_questions)
        return;
    const int oldRows = rows();
    m_questions = std::move(list);
    // Keeps the focus on an existing dot; an emptied list moves it to -1.
    if (m_focusIndex >= int(m_questions.size()))
        setFocusIndex(int(m_questions.size()) - 1);
    emit questionsChanged();
    // Height only follows a change in row count, because the dot size depends on width alone.
    if (rows() != oldRows) {
        updateImplicitHeight();
        emit geometryChanged();
    }
    updateContent();
}

void QuestionDotsView::setJoined(bool joined)
{
    if (m_joined == joined)
        return;
    m_joined = joined;
    emit joinedChanged();
    // Only update, not updateContent: joined affects tapping and the cursor, not the picture.
    update();
}

void QuestionDotsView::setBreath(qreal breath)
{
    if (m_breath == breath)
        return;
    m_breath = breath;
    emit breathChanged();
    // Breath changes every frame and only moves existing nodes, so the textures are not rebuilt.
    if (!m_questions.isEmpty())
        update();
}

void QuestionDotsView::setPadding(qreal padding)
{
    // Negative or non-finite padding becomes 0, keeping innerWidth and the hit test well defined.
    padding = std::isfinite(padding) ? std::max(padding, 0.0) : 0.0;
    if (m_padding == padding)
        return;
    m_padding = padding;
    updateImplicitHeight();
    emit geometryChanged();
    updateContent();
}

qreal QuestionDotsView::diameter() const
{
    return diameterFor(innerWidth());
}

void QuestionDotsView::setFocusIndex(int index)
{
    // -1 means no focused dot; for an empty list it is the only allowed value.
    index = std::clamp(index, -1, int(m_questions.size()) - 1);
    if (m_focusIndex == index)
        return;
    m_focusIndex = index;
    emit focusIndexChanged();
    updateContent();
}

qreal QuestionDotsView::innerWidth() const
{
    // Never negative, so padding wider than the item gives zero-width cells.
    return std::max(width() - 2 * m_padding, 0.0);
}

qreal QuestionDotsView::cellWidth() const
{
    return innerWidth() / columns;
}

void QuestionDotsView::updateImplicitHeight()
{
    const int count = rows();
    // E.g. 3 rows of 24 px dots: 2 * padding + 72 + 2 * rowSpacing.
    setImplicitHeight(2 * m_padding + count * diameter() + (count - 1) * rowSpacing);
}

void QuestionDotsView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only width changes matter: width sets the cell width and dot diameter, and the implicit
    // height follows from them.
    if (newGeometry.width() != oldGeometry.width()) {
        updateImplicitHeight();
        emit geometryChanged();
        updateContent();
    }
}

QPointF QuestionDotsView::dotCenter(int index) const
{
    if (index < 0 || index >= m_questions.size())
        return {};
    const qreal dotSize = diameter();
    const int row = index / columns;
    const int column = index % columns;
    // Dots are centred in their cell horizontally and stacked at the dot size plus rowSpacing
    // vertically.
    return {m_padding + (column + 0.5) * cellWidth(), m_padding + row * (dotSize + rowSpacing) + dotSize / 2};
}

int QuestionDotsView::indexAt(qreal x, qreal y) const
{
    const qreal cell = cellWidth();
    const qreal dotSize = diameter();
    if (cell <= 0 || x < m_padding || y < m_padding)
        return -1;
    // The cell is found by division first; the hit is then confirmed by distance from that dot's
    // centre.
    const int column = int((x - m_padding) / cell);
    const int row = int((y - m_padding) / (dotSize + rowSpacing));
    if (column >= columns)
        return -1;
    const int index = row * columns + column;
    if (index >= m_questions.size())
        return -1;
    const QPointF centre = dotCenter(index);
    // A 2 px tolerance beyond the dot's edge; a press in the gap between dots hits nothing.
    return std::hypot(x - centre.x(), y - centre.y()) <= dotSize / 2 + 2 ? index : -1;
}

bool QuestionDotsView::isTappable(int index) const
{
    // Press, cursor and keyboard activation all go through this check.
    return m_joined && index >= 0 && index < m_questions.size() && !m_questions.at(index).locked();
}

void QuestionDotsView::activate(int index)
{
    if (isTappable(index))
        emit questionActivated(index, m_questions.at(index));
}

void QuestionDotsView::updateContent()
{
    // Marks the textures stale; update alone would only reapply the breathing transforms.
    m_contentDirty = true;
    update();
}

namespace {

// A dot's shadow at rest (s = 0) or at full breath (s = 1).
void paintDotShadow(QPainter *painter, qreal radius, bool current, qreal s)
{
    QColor shadow = current ? currentOutline : QColor(Qt::black);
    // The current dot's shadow uses the outline colour and is stronger; other dots get a faint
    // black shadow.
    shadow.setAlphaF(current ? 0.2 + 0.25 * s : 0.05 + 0.05 * s);
    paintShadow(painter, radius, current ? 4 + 4 * s : 2 + 2 * s, shadow);
}

// Beyond the dot's edge: the widest shadow, and the focus ring.
constexpr qreal shadowReach = 9;
// Leaves room for the focus ring at radius + 3 with its 2 px pen.
constexpr qreal bodyReach = 5;

// Pictures of `count` square cells of `extent` logical pixels, ten to a row
// (a set's dots stay within any texture size), each painted by `paintCell`
// with the origin at the cell's centre.
constexpr int cellsPerRow = 10;

QRectF cellSource(int index, qreal side)
{
    // Source rectangle of a cell in a picture made by paintCells, in the same units as side.
    return {(index % cellsPerRow) * side, (index / cellsPerRow) * side, side, side};
}

template<typename PaintCell>
QImage paintCells(int count, qreal extent, qreal ratio, PaintCell paintCell)
{
    // The cell is rounded up to whole device pixels so that each cell maps to an integer texture
    // region.
    const int side = int(std::ceil(extent * ratio));
    const int rows = (std::max(count, 1) + cellsPerRow - 1) / cellsPerRow;
    // At most cellsPerRow cells per row; a zero count still makes a one-cell image, so the image
    // is never empty.
    QImage image(side * std::clamp(count, 1, cellsPerRow), side * rows, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal cell = side / ratio;
    for (int i = 0; i < count; ++i) {
        painter.save();
        painter.translate((i % cellsPerRow + 0.5) * cell, (i / cellsPerRow + 0.5) * cell);
        paintCell(&painter, i);
        painter.restore();
    }
    return image;
}

// The scene of the dots: per dot a transform (its place and breathing
// scale) over its two shadows, blended by opacity, and its body.
class DotsNode : public QSGNode
{
public:
    struct Dot
    {
        QSGTransformNode *transform;
        QSGOpacityNode *rest;
        QSGOpacityNode *full;
        QPointF centre;
    };
    std::vector<Dot> dots;
};

QSGSimpleTextureNode *textureNode(QSGTexture *texture, const QRectF &source, qreal extent)
{
    auto *node = new QSGSimpleTextureNode;
    node->setTexture(texture);
    node->setSourceRect(source);
    node->setRect(QRectF(-extent / 2, -extent / 2, extent, extent));
    node->setFiltering(QSGTexture::Linear);
    return node;
}

} // namespace

QSGNode *QuestionDotsView::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // oldNode can only be a DotsNode or null, since this function returns nothing else.
    auto *root = static_cast<DotsNode *>(oldNode);
    // Deleting the tree also frees its textures through their owning nodes.
    if (m_questions.isEmpty() || width() <= 0) {
        delete root;
        return nullptr;
    }
    // A rebuild replaces every node and both textures; otherwise only the loop below runs.
    if (!root || m_contentDirty) {
        delete root;
        root = new DotsNode;
        m_contentDirty = false;
        const qreal ratio = window()->effectiveDevicePixelRatio();
        const qreal dotSize = diameter();
        const qreal radius = dotSize / 2;
        const qreal shadowExtent = 2 * (radius + shadowReach);
        const qreal bodyExtent = 2 * (radius + bodyReach);

        // Shadows: other at rest, other at full, current at rest, current at full.
        const QImage shadows = paintCells(
            4, shadowExtent, ratio, [&](QPainter *painter, int i) { paintDotShadow(painter, radius, i >= 2, i % 2); });
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setBold(true);
        font.setPixelSize(std::max(1, int(std::lround(labelPixelSize(dotSize)))));
        // Focus is read at build time; the focus events mark the content dirty, so the ring
        // follows focus.
        const bool focusShown = hasActiveFocus();
        const QImage bodies = paintCells(int(m_questions.size()), bodyExtent, ratio, [&](QPainter *painter, int i) {
            const QSetQuestion &question = m_questions.at(i);
            painter->setPen(Qt::NoPen);
            painter->setBrush(question.completed() ? completedFill : openFill);
            painter->drawEllipse(QPointF(0, 0), radius, radius);

            const qreal outline = question.isCurrent() ? currentOutlineWidth : otherOutlineWidth;
            painter->setPen(QPen(question.isCurrent() ? currentOutline : QColor(Qt::white), outline));
            painter->setBrush(Qt::NoBrush);
            // The ring is inset by half its pen width so it stays inside the dot.
            painter->drawEllipse(QPointF(0, 0), radius - outline / 2, radius - outline / 2);

            if (i == m_focusIndex && focusShown) {
                painter->setPen(QPen(focusRing, 2));
                painter->drawEllipse(QPointF(0, 0), radius + 3, radius + 3);
            }

            painter->setFont(font);
            painter->setPen(question.completed() ? QColor(Qt::white) : nearBlack);
            painter->drawText(QRectF(-radius, -radius, dotSize, dotSize), Qt::AlignCenter,
                              QString::number(labelFor(question, i)));
        });
        QSGTexture *shadowTexture = window()->createTextureFromImage(shadows);
        QSGTexture *bodyTexture = window()->createTextureFromImage(bodies);
        // The nodes share the two textures; the root's first child owns them.
        const qreal shadowSide = std::ceil(shadowExtent * ratio);
        const qreal bodySide = std::ceil(bodyExtent * ratio);
        for (int i = 0; i < m_questions.size(); ++i) {
            // kind picks the rest cell of the matching shadow pair; kind + 1 is its full-breath
            // cell.
            const int kind = m_questions.at(i).isCurrent() ? 2 : 0;
            DotsNode::Dot dot{new QSGTransformNode, new QSGOpacityNode, new QSGOpacityNode, dotCenter(i)};
            dot.rest->appendChildNode(textureNode(shadowTexture, cellSource(kind, shadowSide), shadowSide / ratio));
            dot.full->appendChildNode(textureNode(shadowTexture, cellSource(kind + 1, shadowSide), shadowSide / ratio));
            dot.transform->appendChildNode(dot.rest);
            dot.transform->appendChildNode(dot.full);
            dot.transform->appendChildNode(textureNode(bodyTexture, cellSource(i, bodySide), bodySide / ratio));
            root->appendChildNode(dot.transform);
            root->dots.push_back(dot);
        }
        // Each texture gets one owning node, so it is freed once with the tree; the first dot
        // exists because the list is not empty here.
        static_cast<QSGSimpleTextureNode *>(root->dots.front().rest->firstChild())->setOwnsTexture(true);
        static_cast<QSGSimpleTextureNode *>(root->dots.front().transform->lastChild())->setOwnsTexture(true);
    }

    for (int i = 0; i < int(root->dots.size()); ++i) {
        const DotsNode::Dot &dot = root->dots[i];
        // Scale runs from 0.94 at rest to 1.02 at full breath, and the two shadows cross-fade with
        // opacities that always sum to 1.
        const qreal s = breathWave(m_breath, i);
        const qreal scale = 0.94 + 0.08 * s;
        QMatrix4x4 matrix;
        // Translate, then scale: each texture is centred on the origin, so the dot grows about its
        // own centre.
        matrix.translate(float(dot.centre.x()), float(dot.centre.y()));
        matrix.scale(float(scale), float(scale));
        dot.transform->setMatrix(matrix);
        dot.rest->setOpacity(1 - s);
        dot.full->setOpacity(s);
    }
    return root;
}

void QuestionDotsView::mousePressEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().x(), event->position().y());
    // Ignoring a press that misses a tappable dot lets the event pass on to other items.
    if (!isTappable(index)) {
        event->ignore();
        return;
    }
    m_pressedIndex = index;
    event->accept();
}

void QuestionDotsView::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = std::exchange(m_pressedIndex, -1);
    // A click counts only if it is released over the same dot it was pressed on; std::exchange
    // clears the press either way.
    if (pressed >= 0 && indexAt(event->position().x(), event->position().y()) == pressed)
        activate(pressed);
}

void QuestionDotsView::mouseUngrabEvent()
{
    // A lost grab cancels the press, so a later release cannot activate a dot.
    m_pressedIndex = -1;
}

void QuestionDotsView::updateCursor(const QPointF &position)
{
    if (isTappable(indexAt(position.x(), position.y())))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void QuestionDotsView::hoverMoveEvent(QHoverEvent *event)
{
    updateCursor(event->position());
}

void QuestionDotsView::hoverLeaveEvent(QHoverEvent *)
{
    unsetCursor();
}

void QuestionDotsView::keyPressEvent(QKeyEvent *event)
{
    const int count = int(m_questions.size());
    if (count == 0) {
        event->ignore();
        return;
    }
    // With no focus yet, the arrow keys move from the first dot.
    const int at = std::max(m_focusIndex, 0);
    switch (event->key()) {
    case Qt::Key_Left:
        setFocusIndex(std::max(at - 1, 0));
        break;
    case Qt::Key_Right:
        setFocusIndex(std::min(at + 1, count - 1));
        break;
    case Qt::Key_Up:
        // Ignored keys propagate to the parent, so Up from the first row and Down past the last
        // row can leave the grid.
        if (at < columns) {
            event->ignore();
            return;
        }
        setFocusIndex(at - columns);
        break;
    case Qt::Key_Down:
        if (at + columns >= count) {
            event->ignore();
            return;
        }
        setFocusIndex(at + columns);
        break;
    case Qt::Key_Home:
        setFocusIndex(0);
        break;
    case Qt::Key_End:
        setFocusIndex(count - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // activate ignores -1 and untappable dots, so Enter with no focus does nothing.
        activate(m_focusIndex);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void QuestionDotsView::focusInEvent(QFocusEvent *event)
{
    QQuickItem::focusInEvent(event);
    // The first focus lands on the current question, or on the first dot if none is current.
    if (m_focusIndex < 0 && !m_questions.isEmpty()) {
        const auto current = std::find_if(m_questions.begin(), m_questions.end(),
                                          [](const QSetQuestion &question) { return question.isCurrent(); });
        setFocusIndex(current == m_questions.end() ? 0 : int(current - m_questions.begin()));
    }
    // Redraws to show the focus ring even when the index did not change.
    updateContent();
}

void QuestionDotsView::focusOutEvent(QFocusEvent *event)
{
    QQuickItem::focusOutEvent(event);
    // Redraws to hide the focus ring.
    updateContent();
}

} // namespace morvane
