#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The C++ side of the QML `AppTheme` singleton: level colours and the icon
// font, which must be registered before any icon is drawn.
class ThemeSupport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)

public:
    explicit ThemeSupport(QObject *parent = nullptr);

    Q_INVOKABLE static QColor getVipColor(const QString &level);
    // Registers the Material icon font when the system does not know it yet.
    static QString iconFontFamily();
};

} // namespace morvane
