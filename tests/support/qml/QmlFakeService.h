#pragma once

#include "server/FakeService.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace morvane::test {

// The fake service for page tests, as the QML type `FakeService` of
// `Morvane.Test`: creating one starts a real HTTP server on 127.0.0.1, points
// the shared client at it, installs in-memory stores and empties the root
// scope. Paths are relative to "/api/v1".
class QmlFakeService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString origin READ origin CONSTANT)
public:
    explicit QmlFakeService(QObject *parent = nullptr);
    ~QmlFakeService() override;

    QString origin() const { return m_service->origin(); }

    // A fresh root scope and no scripts or recorded requests: call it before
    // creating the page of each test.
    Q_INVOKABLE void reset();
    // Answers with a raw body.
    Q_INVOKABLE void on(const QString &method, const QString &path, const QString &body, int status = 200,
                        int delayMs = 0);
    // Answers {"ok":true,"code":0,"msg":"ok","data":<dataJson>}.
    Q_INVOKABLE void onOk(const QString &method, const QString &path, const QString &dataJson, int delayMs = 0);
    // Answers in turn, the last one repeating: [{ body, status, delayMs }].
    Q_INVOKABLE void onSequence(const QString &method, const QString &path, const QVariantList &replies);
    // Answers by the value of one query parameter: { value: { body, status,
    // delayMs } }; another value gets HTTP 404.
    Q_INVOKABLE void onQuery(const QString &method, const QString &path, const QString &key,
                             const QVariantMap &replies);
    Q_INVOKABLE void onNever(const QString &method, const QString &path);
    // [{ method, path, query: { key: value }, body }], oldest first; all
    // requests when `path` is empty.
    Q_INVOKABLE QVariantList requests(const QString &path = {}) const;
    Q_INVOKABLE int count(const QString &path) const;
    // The most requests to `path` that waited for their answer at once.
    Q_INVOKABLE int mostAtOnce(const QString &path) const;
    Q_INVOKABLE void clearRequests();

private:
    std::unique_ptr<service::FakeService> m_service;
};

// Makes `import Morvane.Test` available; idempotent.
void registerQmlFakeService();

} // namespace morvane::test
