#pragma once

#include "core/network/ApiClient.h"
#include "core/storage/SecureStorage.h"
#include "server/FakeService.h"
#include "support/TestTiming.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTest>

#include <memory>

namespace morvane::test {

using service::FakeService;
using service::RecordedRequest;
using service::ScriptedReply;

// A fresh world for one test: a fake service on 127.0.0.1, the shared client
// pointed at it, in-memory stores, a settable clock and an empty root scope.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    FakeService &service() { return *m_service; }
    ApiClient &client() { return ApiClient::sharedClient(); }
    MemoryCredentialStore &credentials() { return *m_credentials; }
    MemoryPreferenceStore &preferences() { return *m_preferences; }

    void setNowMs(qint64 ms) { *m_now = ms; }
    qint64 nowMs() const { return *m_now; }
    // A valid token, saved as a capture would.
    void storeToken(const QString &token);

    static QString apiPath(const QString &path) { return QStringLiteral("/api/v1") + path; }

private:
    std::unique_ptr<FakeService> m_service;
    std::shared_ptr<MemoryCredentialStore> m_credentials;
    std::shared_ptr<MemoryPreferenceStore> m_preferences;
    std::shared_ptr<qint64> m_now;
};

// Runs a task to completion on a nested event loop and rethrows what it
// threw (QCoro::waitFor 0.8 never returns when the task throws).
template<typename T>
T await(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    std::exception_ptr error;
    bool done = false;
    auto run = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await task;
            else
                result.emplace(co_await task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = run();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

} // namespace morvane::test
