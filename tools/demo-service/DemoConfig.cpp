/*
 * Registers configuration endpoints that answer fixed content on every call and hold no state.
 * Only the QR picture is computed, once, on its first request. The QR endpoint's image path is
 * relative and is served by the resource route registered just after it.
 */
#include "DemoPictures.h"
#include "DemoReplies.h"

#include <QJsonArray>
#include <QJsonObject>

// The service's configuration documents: the newest version, the WeChat QR
// picture, the tutor's quick questions and the membership tables.
namespace morvane::demo {

using service::RecordedRequest;

namespace {

void registerConfig(service::FakeService &service)
{
    // Every field is constant, so any version check in the client sees the same answer on each
    // call.
    service.on("GET", "/api/v1/config/lastversion", [](const RecordedRequest &) {
        return ok(QJsonObject{{"enabled", true},
                              {"latestVersion", "1.1.0"},
                              {"versionCode", 140},
                              {"upgradeTitle", QStringLiteral("发现新版本 1.1.0")},
                              {"upgradeNote", QStringLiteral("AI 导师更聪明了，题目页面打开更快")},
                              {"upgradeUrl", "https://example.com/morvane/download"},
                              {"publishedAt", "2026-12-01T10:00:00+08:00"}});
    });
    service.on("GET", "/api/v1/config/wechat_kefu_qrcode", [](const RecordedRequest &) {
        // This path must match the "/res/config/wechat-kefu.png" route below: rename both
        // together.
        return ok(QJsonObject{{"imageUrl", "config/wechat-kefu.png"}});
    });
    service.on("GET", "/res/config/wechat-kefu.png", [](const RecordedRequest &) {
        // Encoded on first request and reused afterwards.
        static const QByteArray png = qrPng(QStringLiteral("https://example.com/morvane/kefu"));
        return pngReply(png);
    });
    service.on("GET", "/api/v1/config/ai_quick_questions", [](const RecordedRequest &) {
        return ok(QJsonObject{{"questions",
                               QJsonArray{QStringLiteral("这道题的思路是什么？"), QStringLiteral("我的代码哪里错了？"),
                                          QStringLiteral("能给我一个提示吗？")}}});
    });
    service.on("GET", "/api/v1/config/membershipprice", [](const RecordedRequest &) {
        // "save" is the amount saved against paying monthly: a VIP quarter is 3 × 19.9 = 59.7 −
        // 49.9 = 9.8, and a year is 238.8 − 168 = 70.8; SVIP gives 119.7 − 99.9 = 19.8 and 478.8 −
        // 328 = 150.8.
        const auto plan = [](double price, double save) { return QJsonObject{{"price", price}, {"save", save}}; };
        return ok(QJsonObject{
            {"vip", QJsonObject{{"month", plan(19.9, 0)}, {"quarter", plan(49.9, 9.8)}, {"year", plan(168, 70.8)}}},
            {"svip",
             QJsonObject{{"month", plan(39.9, 0)}, {"quarter", plan(99.9, 19.8)}, {"year", plan(328, 150.8)}}}});
    });
    service.on("GET", "/api/v1/config/membershipcontent", [](const RecordedRequest &) {
        // Each tier's benefits are a plain list of display strings under its lower-case key.
        return ok(QJsonObject{{"free", QJsonArray{QStringLiteral("全部公开题表"), QStringLiteral("每日 5 次 AI 提问")}},
                              {"vip",
                               QJsonArray{QStringLiteral("会员专属题表"), QStringLiteral("每日 50 次 AI 提问"),
                                          QStringLiteral("学习报告")}},
                              {"svip",
                               QJsonArray{QStringLiteral("全部会员权益"), QStringLiteral("AI 提问不限次数"),
                                          QStringLiteral("AI 朗读讲解")}}});
    });
}

// Runs registration during static initialisation.
const bool registered = addDemoFeature(registerConfig);

} // namespace

} // namespace morvane::demo
