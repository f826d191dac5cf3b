#include "DemoAuth.h"
#include "DemoData.h"
#include "server/FakeService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."),
                                  QStringLiteral("port"), QStringLiteral("8787"));
    parser.addOption(portOption);
    QCommandLineOption themeOption(QStringLiteral("theme"), QStringLiteral("Stored theme preference."),
                                   QStringLiteral("theme"));
    parser.addOption(themeOption);
    parser.process(app);

    morvane::service::FakeService service;
    morvane::demo::DemoData demo(service);
    if (parser.isSet(themeOption))
        morvane::demo::setPreference(QStringLiteral("uiTheme"), parser.value(themeOption));
    if (service.start(parser.value(portOption).toUShort()) == 0) {
        QTextStream(stderr) << "demo-service: cannot listen on 127.0.0.1:" << parser.value(portOption) << "\n";
        return 1;
    }
    QTextStream(stdout) << "demo-service listening on " << service.origin() << "\n" << Qt::flush;
    return QCoreApplication::exec();
}
