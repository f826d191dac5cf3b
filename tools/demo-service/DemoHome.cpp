#include "DemoPictures.h"
#include "DemoReplies.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

// The home dashboard's banners, with pictures drawn in code.
namespace morvane::demo {

using service::RecordedRequest;

namespace {

struct DemoBanner
{
    const char *title;
    const char *action; // the banner's link, or null
    int articleId; // 0: none
    int colours[2][3];
};

// One banner opens an article, one a page of the app, one a web link and
// one a link the app cannot open.
const DemoBanner banners[] = {
    {"春季编程挑战赛开始报名", nullptr, 1, {{33, 150, 243}, {121, 80, 242}}},
    {"徽章墙上线：看看你点亮了几枚", "/badges", 0, {{255, 152, 0}, {244, 67, 54}}},
    {"家长课堂：陪孩子学编程", "https://example.com/morvane/parents", 0, {{0, 150, 136}, {76, 175, 80}}},
    {"关注公众号领取学习资料", "weixin://dl/officialaccounts", 0, {{96, 125, 139}, {63, 81, 181}}},
};

// A diagonal gradient with soft rings, as a banner picture is: wider than
// the card shows it.
QByteArray bannerPng(const DemoBanner &banner)
{
    constexpr int width = 960, height = 320;
    QByteArray rows;
    rows.reserve(width * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double t = (double(x) / width + double(y) / height) / 2;
            const double ring = std::fmod(std::hypot(x - 0.8 * width, y - 0.3 * height), 90.0) < 6 ? 0.18 : 0.0;
            for (int k = 0; k < 3; ++k) {
                const double value = banner.colours[0][k] + (banner.colours[1][k] - banner.colours[0][k]) * t;
                rows.append(char(std::clamp(value + (255 - value) * ring, 0.0, 255.0)));
            }
        }
    }
    return encodePng(width, height, rows);
}

void registerHome(service::FakeService &service)
{
    service.on("GET", "/api/v1/banner", [](const RecordedRequest &) {
        QJsonArray list;
        int index = 0;
        for (const DemoBanner &banner : banners) {
            ++index;
            QJsonObject o{{"id", QStringLiteral("b%1").arg(index)},
                          {"title", QString::fromUtf8(banner.title)},
                          {"img", QStringLiteral("home/banner-%1.png").arg(index)}};
            if (banner.action)
                o.insert("action_url", QString::fromLatin1(banner.action));
            if (banner.articleId)
                o.insert("article_id", banner.articleId);
            list.append(o);
        }
        // The banner call answers in a shape of its own: a code, no "ok".
        return service::ScriptedReply::json(QJsonDocument(QJsonObject{{"code", 200}, {"data", list}}).toJson());
    });
    for (int index = 1; index <= int(std::size(banners)); ++index) {
        service.on("GET", QStringLiteral("/res/home/banner-%1.png").arg(index), [index](const RecordedRequest &) {
            static QHash<int, QByteArray> drawn;
            if (!drawn.contains(index))
                drawn.insert(index, bannerPng(banners[index - 1]));
            return pngReply(drawn.value(index));
        });
    }
}

const bool registered = addDemoFeature(registerHome);

} // namespace

} // namespace morvane::demo
