#include "DemoAuth.h"
#include "DemoData.h"
#include "DemoReplies.h"
#include "server/FakeService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."), QStringLiteral("port"),
                                  QStringLiteral("8787"));
    parser.addOption(portOption);
    QCommandLineOption themeOption(QStringLiteral("theme"), QStringLiteral("Stored theme preference."),
                                   QStringLiteral("theme"));
    parser.addOption(themeOption);
    QCommandLineOption itemsOption(QStringLiteral("bench-items"),
                                   QStringLiteral("For benchmarks: sets, products and articles in all."),
                                   QStringLiteral("count"), QStringLiteral("0"));
    parser.addOption(itemsOption);
    QCommandLineOption chatOption(QStringLiteral("bench-chat"),
                                  QStringLiteral("For benchmarks: messages of one more conversation."),
                                  QStringLiteral("count"), QStringLiteral("0"));
    parser.addOption(chatOption);
    parser.process(app);
    // Both counts are read with toInt, so a missing or non-numeric value gives 0. They are stored
    // before DemoData is built on the service.
    morvane::demo::benchScale() = {parser.value(itemsOption).toInt(), parser.value(chatOption).toInt()};

    morvane::service::FakeService service;
    morvane::demo::DemoData demo(service);
    if (parser.isSet(themeOption))
        morvane::demo::setPreference(QStringLiteral("uiTheme"), parser.value(themeOption));
    // start returns the bound port, or 0 on failure. A --port of 0, or text toUShort cannot read,
    // asks for a free port, which origin() then reports.
    if (service.start(parser.value(portOption).toUShort()) == 0) {
        QTextStream(stderr) << "demo-service: cannot listen on 127.0.0.1:" << parser.value(portOption) << "\n";
        return 1;
    }
    QTextStream(stdout) << "demo-service listening on " << service.origin() << "\n" << Qt::flush;
    return QCoreApplication::exec();
}
