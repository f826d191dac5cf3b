#pragma once

#include "features/qset/data/models/QSetQuestion.h"

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// All question dots of a set in one item: rows of ten cells, each dot
// coloured by completion, the current one outlined in blue, all of them
// breathing in a wave driven by `breath`. A dot opens its question by a
// click, or by Enter or Space once the arrow keys have moved to it.
//
// The dots and their shadows are painted into textures only when what they
// show changes; a breath only moves each dot's scale and the blend of its
// two shadows (at rest and at full breath) in the scene graph, so a
// breathing page neither paints nor uploads pictures at each frame.
class QuestionDotsView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // QSetQuestion values, already in dot order.
    Q_PROPERTY(QVariantList questions READ questionsVariant WRITE setQuestions NOTIFY questionsChanged)
    // Dots react only in a joined set.
    Q_PROPERTY(bool joined READ joined WRITE setJoined NOTIFY joinedChanged)
    Q_PROPERTY(qreal breath READ breath WRITE setBreath NOTIFY breathChanged)
    // Between the item's edge and the cells; room for the shadows.
    Q_PROPERTY(qreal padding READ padding WRITE setPadding NOTIFY geometryChanged)
    Q_PROPERTY(int rows READ rows NOTIFY geometryChanged)
    Q_PROPERTY(qreal diameter READ diameter NOTIFY geometryChanged)
    // The dot the arrow keys are on, -1 for none.
    Q_PROPERTY(int focusIndex READ focusIndex WRITE setFocusIndex NOTIFY focusIndexChanged)

public:
    static constexpr int columns = 10;
    static constexpr qreal rowSpacing = 10;

    explicit QuestionDotsView(QQuickItem *parent = nullptr);

    // ceil(n / 10), and one empty row for no questions.
    static int rowCount(int questionCount);
    // clamp(W / 10 - 4, 20, 28) for the width W inside the box.
    static qreal diameterFor(qreal innerWidth);
    static qreal labelPixelSize(qreal diameter);
    // The question's order, else its position plus one.
    static int labelFor(const QSetQuestion &question, int index);
    // The wave: (sin(2πt + 0.35i) + 1) / 2.
    static qreal breathWave(qreal t, int index);

    QVariantList questionsVariant() const;
    void setQuestions(const QVariantList &questions);
    const QList<QSetQuestion> &questionList() const { return m_questions; }
    bool joined() const { return m_joined; }
    void setJoined(bool joined);
    qreal breath() const { return m_breath; }
    void setBreath(qreal breath);
    qreal padding() const { return m_padding; }
    void setPadding(qreal padding);
    int rows() const { return rowCount(int(m_questions.size())); }
    qreal diameter() const;
    int focusIndex() const { return m_focusIndex; }
    void setFocusIndex(int index);

    // The dot under a point of the item, or -1.
    Q_INVOKABLE int indexAt(qreal x, qreal y) const;
    Q_INVOKABLE QPointF dotCenter(int index) const;
    Q_INVOKABLE bool isTappable(int index) const;

signals:
    void questionsChanged();
    void joinedChanged();
    void breathChanged();
    void geometryChanged();
    void focusIndexChanged();
    // A tappable dot was clicked or chosen with the keyboard.
    void questionActivated(int index, const morvane::QSetQuestion &question);

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    qreal innerWidth() const;
    qreal cellWidth() const;
    void updateImplicitHeight();
    void updateCursor(const QPointF &position);
    void activate(int index);
    // What the dots show changed: their pictures are painted again.
    void updateContent();

    QList<QSetQuestion> m_questions;
    bool m_joined = false;
    qreal m_breath = 0;
    qreal m_padding = 12;
    int m_focusIndex = -1;
    int m_pressedIndex = -1;
    bool m_contentDirty = true;
};

} // namespace morvane
