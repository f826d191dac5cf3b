#pragma once

#include <QQmlNetworkAccessManagerFactory>

namespace morvane {

// The engine's network access for images: a disk cache in the app's cache
// folder, so pictures load once and show offline afterwards.
class ImageCacheFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;
};

} // namespace morvane
