#pragma once

#include <QQmlApplicationEngine>

class QQuickWindow;

namespace morvane {

// The QML engine of the app: style, fonts, import path, image cache, and the
// root component. Tests and the host share it so both start the same way.
class AppEngine : public QQmlApplicationEngine
{
public:
    AppEngine();
    // Loads the root component; false when it could not be created.
    bool load();

    // Settings that must be in place before the QML engine exists.
    static void prepareApplication();
    // The part of them that sets how the window draws and what memory it
    // keeps (scene graph, text, buffers); the memory bench gives its bare
    // window the same.
    static void applyDrawingSettings();
    // Once the window rests, the heap's free pages are given back.
    static void trimHeapWhenSettled(QQuickWindow *window);
    // Gives any engine (tests included) our import path and network access.
    static void configureEngine(QQmlEngine &engine);
    // Reads the first holders in start-up order.
    static void startUp();

private:
    void loadHomeTypesAfterFirstFrame(QQuickWindow *window);
};

} // namespace morvane
