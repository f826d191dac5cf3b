#pragma once

#include <QByteArray>
#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// A QR code of a text, painted square in the item (the smaller of width and
// height, centred). Modules are whole device pixels where the size allows, so
// the code stays sharp at any device pixel ratio. Empty text, or text too long
// for a QR code, paints a blank square of the background colour.
//
//   QrCodeView { text: payload; size: 220; errorCorrection: QrCodeView.M }
class QrCodeView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // The data the code carries, encoded as UTF-8.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY codeChanged)
    // The side in logical pixels; also the implicit width and height.
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(ErrorCorrection errorCorrection READ errorCorrection WRITE setErrorCorrection NOTIFY codeChanged)
    // Blank modules around the code; scanners want 4.
    Q_PROPERTY(int quietZone READ quietZone WRITE setQuietZone NOTIFY quietZoneChanged)
    Q_PROPERTY(QColor foreground READ foreground WRITE setForeground NOTIFY colorsChanged)
    Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY colorsChanged)
    // Modules per side of the encoded code; 0 when nothing is drawn.
    Q_PROPERTY(int moduleCount READ moduleCount NOTIFY codeChanged)
    Q_PROPERTY(bool encoded READ encoded NOTIFY codeChanged)

public:
    enum ErrorCorrection { L, M, Q, H };
    Q_ENUM(ErrorCorrection)

    explicit QrCodeView(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    qreal size() const { return m_size; }
    void setSize(qreal size);
    ErrorCorrection errorCorrection() const { return m_level; }
    void setErrorCorrection(ErrorCorrection level);
    int quietZone() const { return m_quietZone; }
    void setQuietZone(int modules);
    QColor foreground() const { return m_foreground; }
    void setForeground(const QColor &color);
    QColor background() const { return m_background; }
    void setBackground(const QColor &color);
    int moduleCount() const { return m_width; }
    bool encoded() const { return m_width > 0; }

    void paint(QPainter *painter) override;

signals:
    void codeChanged();
    void sizeChanged();
    void quietZoneChanged();
    void colorsChanged();

private:
    void encode();
    bool dark(int x, int y) const { return m_modules.at(y * m_width + x) != 0; }

    QString m_text;
    qreal m_size = 200;
    ErrorCorrection m_level = L;
    int m_quietZone = 4;
    QColor m_foreground = Qt::black;
    QColor m_background = Qt::white;
    // One byte per module, row by row; empty when nothing is encoded.
    QByteArray m_modules;
    int m_width = 0;
};

} // namespace morvane
