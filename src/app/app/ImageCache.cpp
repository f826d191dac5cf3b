/*
 * Each manager the engine asks for gets its own QNetworkDiskCache. The cache is parented to the
 * manager, so both are deleted together. It lives in "<cache location>/<folder>" and is capped at
 * m_maximumBytes, which is 100 MiB by default.
 */
#include "app/ImageCache.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>

namespace morvane {

QNetworkAccessManager *ImageCacheFactory::create(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    auto *cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u'/' + m_folder);
    cache->setMaximumCacheSize(m_maximumBytes);
    manager->setCache(cache);
    return manager;
}

} // namespace morvane
