// The baseline of bench_startup: a bare Qt Quick Controls window in the
// Material style, a program that links nothing but Qt.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Controls.Material\n"
                    "ApplicationWindow { width: 1200; height: 800; visible: true; title: \"bare\" }");
    return engine.rootObjects().isEmpty() ? 2 : QGuiApplication::exec();
}
