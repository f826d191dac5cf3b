#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

#include <utility>

namespace morvane {

// The engine's network access for images: a disk cache in a folder of the
// app's cache folder, so pictures load once and show offline afterwards.
class ImageCacheFactory : public QQmlNetworkAccessManagerFactory
{
public:
    explicit ImageCacheFactory(QString folder = QStringLiteral("images"), qint64 maximumBytes = 100LL * 1024 * 1024)
        : m_folder(std::move(folder))
        , m_maximumBytes(maximumBytes)
    {
    }
    QNetworkAccessManager *create(QObject *parent) override;

private:
    QString m_folder;
    qint64 m_maximumBytes;
};

} // namespace morvane
