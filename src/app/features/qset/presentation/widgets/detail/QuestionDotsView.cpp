#include "features/qset/presentation/widgets/detail/QuestionDotsView.h"

#include <QCursor>
#include <QFont>
#include <QPainter>
#include <QRadialGradient>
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
    const qreal outer = radius + blur;
    if (outer <= 0)
        return;
    QRadialGradient gradient(QPointF(0, 0), outer);
    const qreal alpha = colour.alphaF();
    auto at = [&](qreal distance, qreal strength) {
        QColor stop = colour;
        stop.setAlphaF(alpha * strength);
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
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);
    updateImplicitHeight();
}

int QuestionDotsView::rowCount(int questionCount)
{
    return questionCount <= 0 ? 1 : (questionCount + columns - 1) / columns;
}

qreal QuestionDotsView::diameterFor(qreal innerWidth)
{
    if (!std::isfinite(innerWidth))
        return 20;
    return std::clamp(innerWidth / columns - 4, 20.0, 28.0);
}

qreal QuestionDotsView::labelPixelSize(qreal diameter)
{
    return std::clamp(0.42 * diameter, 8.0, 12.0);
}

int QuestionDotsView::labelFor(const QSetQuestion &question, int index)
{
    return question.order() ? int(*question.order()) : index + 1;
}

qreal QuestionDotsView::breathWave(qreal t, int index)
{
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
        if (item.canConvert<QSetQuestion>())
            list.append(item.value<QSetQuestion>());
    }
    if (list == m_questions)
        return;
    const int oldRows = rows();
    m_questions = std::move(list);
    if (m_focusIndex >= int(m_questions.size()))
        setFocusIndex(int(m_questions.size()) - 1);
    emit questionsChanged();
    if (rows() != oldRows) {
        updateImplicitHeight();
        emit geometryChanged();
    }
    update();
}

void QuestionDotsView::setJoined(bool joined)
{
    if (m_joined == joined)
        return;
    m_joined = joined;
    emit joinedChanged();
    update();
}

void QuestionDotsView::setBreath(qreal breath)
{
    if (m_breath == breath)
        return;
    m_breath = breath;
    emit breathChanged();
    if (!m_questions.isEmpty())
        update();
}

void QuestionDotsView::setPadding(qreal padding)
{
    padding = std::isfinite(padding) ? std::max(padding, 0.0) : 0.0;
    if (m_padding == padding)
        return;
    m_padding = padding;
    updateImplicitHeight();
    emit geometryChanged();
    update();
}

qreal QuestionDotsView::diameter() const
{
    return diameterFor(innerWidth());
}

void QuestionDotsView::setFocusIndex(int index)
{
    index = std::clamp(index, -1, int(m_questions.size()) - 1);
    if (m_focusIndex == index)
        return;
    m_focusIndex = index;
    emit focusIndexChanged();
    update();
}

qreal QuestionDotsView::innerWidth() const
{
    return std::max(width() - 2 * m_padding, 0.0);
}

qreal QuestionDotsView::cellWidth() const
{
    return innerWidth() / columns;
}

void QuestionDotsView::updateImplicitHeight()
{
    const int count = rows();
    setImplicitHeight(2 * m_padding + count * diameter() + (count - 1) * rowSpacing);
}

void QuestionDotsView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width()) {
        updateImplicitHeight();
        emit geometryChanged();
    }
}

QPointF QuestionDotsView::dotCenter(int index) const
{
    if (index < 0 || index >= m_questions.size())
        return {};
    const qreal dotSize = diameter();
    const int row = index / columns;
    const int column = index % columns;
    return {m_padding + (column + 0.5) * cellWidth(), m_padding + row * (dotSize + rowSpacing) + dotSize / 2};
}

int QuestionDotsView::indexAt(qreal x, qreal y) const
{
    const qreal cell = cellWidth();
    const qreal dotSize = diameter();
    if (cell <= 0 || x < m_padding || y < m_padding)
        return -1;
    const int column = int((x - m_padding) / cell);
    const int row = int((y - m_padding) / (dotSize + rowSpacing));
    if (column >= columns)
        return -1;
    const int index = row * columns + column;
    if (index >= m_questions.size())
        return -1;
    const QPointF centre = dotCenter(index);
    return std::hypot(x - centre.x(), y - centre.y()) <= dotSize / 2 + 2 ? index : -1;
}

bool QuestionDotsView::isTappable(int index) const
{
    return m_joined && index >= 0 && index < m_questions.size() && !m_questions.at(index).locked();
}

void QuestionDotsView::activate(int index)
{
    if (isTappable(index))
        emit questionActivated(index, m_questions.at(index));
}

void QuestionDotsView::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const qreal dotSize = diameter();
    const qreal radius = dotSize / 2;
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setBold(true);
    font.setPixelSize(std::max(1, int(std::lround(labelPixelSize(dotSize)))));
    painter->setFont(font);

    for (int i = 0; i < m_questions.size(); ++i) {
        const QSetQuestion &question = m_questions.at(i);
        const qreal s = breathWave(m_breath, i);
        painter->save();
        painter->translate(dotCenter(i));
        painter->scale(0.94 + 0.08 * s, 0.94 + 0.08 * s);

        if (question.isCurrent()) {
            QColor shadow = currentOutline;
            shadow.setAlphaF(0.2 + 0.25 * s);
            paintShadow(painter, radius, 4 + 4 * s, shadow);
        } else {
            QColor shadow(Qt::black);
            shadow.setAlphaF(0.05 + 0.05 * s);
            paintShadow(painter, radius, 2 + 2 * s, shadow);
        }

        painter->setPen(Qt::NoPen);
        painter->setBrush(question.completed() ? completedFill : openFill);
        painter->drawEllipse(QPointF(0, 0), radius, radius);

        const qreal outline = question.isCurrent() ? currentOutlineWidth : otherOutlineWidth;
        painter->setPen(QPen(question.isCurrent() ? currentOutline : QColor(Qt::white), outline));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QPointF(0, 0), radius - outline / 2, radius - outline / 2);

        if (i == m_focusIndex && hasActiveFocus()) {
            painter->setPen(QPen(focusRing, 2));
            painter->drawEllipse(QPointF(0, 0), radius + 3, radius + 3);
        }

        painter->setPen(question.completed() ? QColor(Qt::white) : nearBlack);
        painter->drawText(QRectF(-radius, -radius, dotSize, dotSize), Qt::AlignCenter, QString::number(labelFor(question, i)));
        painter->restore();
    }
}

void QuestionDotsView::mousePressEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().x(), event->position().y());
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
    if (pressed >= 0 && indexAt(event->position().x(), event->position().y()) == pressed)
        activate(pressed);
}

void QuestionDotsView::mouseUngrabEvent()
{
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
    const int at = std::max(m_focusIndex, 0);
    switch (event->key()) {
    case Qt::Key_Left: setFocusIndex(std::max(at - 1, 0)); break;
    case Qt::Key_Right: setFocusIndex(std::min(at + 1, count - 1)); break;
    case Qt::Key_Up:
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
    case Qt::Key_Home: setFocusIndex(0); break;
    case Qt::Key_End: setFocusIndex(count - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: activate(m_focusIndex); break;
    default: event->ignore(); return;
    }
    event->accept();
}

void QuestionDotsView::focusInEvent(QFocusEvent *event)
{
    QQuickPaintedItem::focusInEvent(event);
    if (m_focusIndex < 0 && !m_questions.isEmpty()) {
        const auto current = std::find_if(m_questions.begin(), m_questions.end(),
                                          [](const QSetQuestion &question) { return question.isCurrent(); });
        setFocusIndex(current == m_questions.end() ? 0 : int(current - m_questions.begin()));
    }
    update();
}

void QuestionDotsView::focusOutEvent(QFocusEvent *event)
{
    QQuickPaintedItem::focusOutEvent(event);
    update();
}

} // namespace morvane
