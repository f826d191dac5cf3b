#pragma once

#include <QString>
#include <QStringList>

#include <any>
#include <memory>
#include <stdexcept>
#include <vector>

namespace morvane {

// A platform service the host program did not register (the image cropper,
// say): callers tell it apart from every other failure and take their
// fallback.
class MissingPlatformImplementation : public std::runtime_error
{
public:
    explicit MissingPlatformImplementation(const QString &name);
    QString service() const { return m_service; }

private:
    QString m_service;
};

// The native halves of the platform services, registered by the host program
// before the root screen loads, by name and in order.
class PlatformServices
{
public:
    // The names the app asks for.
    static inline const QString audioPlayer = QStringLiteral("AudioPlayer");
    static inline const QString fileSelector = QStringLiteral("FileSelector");
    static inline const QString preferenceStore = QStringLiteral("PreferenceStore");
    static inline const QString imageCache = QStringLiteral("ImageCache");
    static inline const QString urlLauncher = QStringLiteral("UrlLauncher");
    static inline const QString credentialStore = QStringLiteral("CredentialStore");
    static inline const QString imageCropper = QStringLiteral("ImageCropper");

    static PlatformServices &instance();

    template<typename T>
    void add(const QString &name, std::shared_ptr<T> service)
    {
        remove(name);
        m_services.push_back({name, std::move(service)});
    }

    // The service, or MissingPlatformImplementation when none is registered.
    template<typename T>
    std::shared_ptr<T> get(const QString &name) const
    {
        for (const auto &entry : m_services) {
            if (entry.name == name)
                return std::any_cast<std::shared_ptr<T>>(entry.service);
        }
        throw MissingPlatformImplementation(name);
    }

    bool has(const QString &name) const;
    // In the order they were registered.
    QStringList names() const;
    void clear() { m_services.clear(); }

private:
    void remove(const QString &name);

    struct Entry
    {
        QString name;
        std::any service;
    };
    std::vector<Entry> m_services;
};

} // namespace morvane
