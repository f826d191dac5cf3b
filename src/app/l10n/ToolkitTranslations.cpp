#include "l10n/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace morvane {

namespace {

Q_LOGGING_CATEGORY(lcL10n, "L10n")

// Qt Quick's own file dialog names its labels in QML (context "FileDialog"),
// which Qt's Chinese catalogue of this version does not carry.
class FileDialogTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        static const QHash<QByteArray, QString> texts{
            {"File name", QStringLiteral("文件名")},
            {"Filter", QStringLiteral("筛选")},
        };
        if (!context || !sourceText || qstrcmp(context, "FileDialog") != 0)
            return {};
        return texts.value(QByteArray(sourceText));
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void installToolkitTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    static bool installed = false;
    if (!app || installed)
        return;
    installed = true;
    auto *qt = new QTranslator(app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt_zh_CN" gathers the catalogues of every Qt module installed.
    if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(qt);
    else
        qCWarning(lcL10n) << "no Chinese catalogue of Qt in" << folder << "- Qt's own texts stay in English";
    QCoreApplication::installTranslator(new FileDialogTexts(app));
}

} // namespace morvane
