#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The C++ side of the QML `AppTheme` singleton: level colours, the icon
// font, which must be registered before any icon is drawn, and whether the
// system shows a dark scheme (for the "follow the system" theme mode).
class ThemeSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(QString outlinedIconFontFamily READ outlinedIconFontFamily CONSTANT)
    Q_PROPERTY(bool systemDark READ systemDark NOTIFY systemDarkChanged)

public:
    explicit ThemeSupport(QObject *parent = nullptr);

    bool systemDark() const { return m_systemDark; }
    // Qt 6.4 has no colour-scheme hint: a platform palette whose window is
    // darker than its text is a dark scheme.
    static bool paletteIsDark();

    Q_INVOKABLE static QColor getVipColor(const QString &level);
    // The app's own icon fonts, filled and outlined, registered on first use.
    static QString iconFontFamily();
    static QString outlinedIconFontFamily();
    // Registers the brand font installed with the app (share/morvane/fonts
    // beside its bin folder) and gives its file; empty when the app has none
    // there or the system has the family already: its copy is used by name.
    static QString loadBrandFont(const QString &appDir, const QString &family = QStringLiteral("Noto Sans CJK SC"));

signals:
    void systemDarkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_systemDark = false;
};

} // namespace morvane
