// Long content on its page: an article of 5 MB HTML with 50,000 pictures
// and an AI reply of 2.74 M characters with 10,000 code blocks, each served
// by a local service and shown by the app's own page in a window. Reports
// the longest gap between ticks of a 5 ms timer on the UI thread while the
// page opens and while it is scrolled from top to bottom, and the peak
// resident memory (also what /usr/bin/time -v reports as its maximum).
//
//   bench_html_content article|ai [--tenth]
#include "BenchSupport.h"

#include "app/AppEngine.h"
#include "core/network/ApiClient.h"
#include "core/state/RootScope.h"
#include "core/storage/SecureStorage.h"
#include "server/FakeService.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <functional>

using namespace morvane;
using namespace morvane::bench;

namespace {

// Each paragraph is followed by a 40×40 picture whose URL points back to the local service. As a
// result, every picture is a request of its own, and about 104 bytes are reserved per picture.
QByteArray articleHtml(const QString &origin, int pictures)
{
    QByteArray html;
    html.reserve(pictures * 104);
    for (int i = 0; i < pictures; ++i) {
        html += "<p>第 " + QByteArray::number(i) + " 段：讲一讲这一步为什么这样写。</p><img src=\"" + origin.toUtf8()
            + "/pic/" + QByteArray::number(i) + ".png\" width=\"40\" height=\"40\">";
    }
    return html;
}

// Each block is a line of prose with inline code, followed by a fenced C++ snippet whose vector
// size is i. About 276 bytes are reserved per block.
QByteArray aiReply(int blocks)
{
    QByteArray text;
    text.reserve(blocks * 276);
    for (int i = 0; i < blocks; ++i) {
        text += "第 " + QByteArray::number(i) + " 步：用 `std::vector<int>` 存下输入，再逐个输出。\n\n```cpp\n";
        text += "#include <iostream>\nint main() {\n    std::vector<int> v(" + QByteArray::number(i) + ");\n";
        text += "    for (int x : v) std::cout << x << '\\n';\n    return 0;\n}\n```\n\n";
    }
    return text;
}

// A single solid 40×40 PNG is encoded once and served for every picture path.
QByteArray pngBytes()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// findChild searches recursively by objectName and returns null when nothing matches.
QObject *findNamed(QObject *root, const char *name)
{
    return root->findChild<QObject *>(QString::fromLatin1(name));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The AI mode is chosen if "ai" is any argument; otherwise the article runs. With --tenth the
    // counts become 1000 blocks or 5000 pictures.
    const bool ai = args.contains(QStringLiteral("ai"));
    const int share = args.contains(QStringLiteral("--tenth")) ? 10 : 1;

    service::FakeService server;
    if (server.start() == 0)
        qFatal("no local service");
    // Fresh root state and in-memory stores are set up, so the run never touches the platform's
    // credential store.
    RootScope::reset();
    SecureStorage::install(std::make_shared<MemoryCredentialStore>(), std::make_shared<MemoryPreferenceStore>());
    ApiClient::setSharedClientForTesting(ApiClient::createClient(server.origin() + QStringLiteral("/api/v1")));

    qint64 size = 0;
    if (ai) {
        const QByteArray reply = aiReply(10000 / share);
        // For the AI reply the size is in UTF-16 characters, while for the article it is the byte
        // size of the HTML.
        size = QString::fromUtf8(reply).size();
        QJsonObject message{{"id", "m2"}, {"role", "assistant"}, {"content", QString::fromUtf8(reply)}};
        QJsonObject data{
            {"conversation", QJsonObject{{"conversationId", "c1"}, {"title", "长回复"}}},
            {"messages", QJsonArray{QJsonObject{{"id", "m1"}, {"role", "user"}, {"content", "讲讲"}}, message}}};
        // The short copy opens first, as conversation c0.
        QJsonObject shortData = data;
        shortData["messages"] = QJsonArray{QJsonObject{{"id", "m1"}, {"role", "assistant"}, {"content", "短回复"}}};
        shortData["conversation"] = QJsonObject{{"conversationId", "c0"}, {"title", "短回复"}};
        const service::ScriptedReply shortReply =
            service::ScriptedReply::ok(QJsonDocument(shortData).toJson(QJsonDocument::Compact));
        const service::ScriptedReply longReply =
            service::ScriptedReply::ok(QJsonDocument(data).toJson(QJsonDocument::Compact));
        // A query containing "c0" gets the short conversation, and any other query gets the long
        // one.
        server.on("GET", "/api/v1/ai/conversations/detail", [=](const service::RecordedRequest &request) {
            return request.query.toString().contains(QLatin1String("c0")) ? shortReply : longReply;
        });
    } else {
        const QByteArray html = articleHtml(server.origin(), 50000 / share);
        size = html.size();
        QJsonObject data{{"id", 15}, {"title", "长文"}, {"content", QString::fromUtf8(html)}};
        QJsonObject shortData = data;
        shortData["content"] = QStringLiteral("<p>短文</p>");
        // The first article request gets the short version and the next one gets the long version,
        // matching the two opens below.
        server.onSequence("GET", "/api/v1/article/detail",
                          {service::ScriptedReply::ok(QJsonDocument(shortData).toJson(QJsonDocument::Compact)),
                           service::ScriptedReply::ok(QJsonDocument(data).toJson(QJsonDocument::Compact))});
        service::ScriptedReply picture;
        picture.body = pngBytes();
        picture.contentType = "image/png";
        server.on("GET", "/pic/*", picture);
    }

    QQmlEngine engine;
    AppEngine::configureEngine(engine);
    QQuickWindow window;
    window.resize(1200, 800);
    window.show();
    waitMs(500);

    QQmlComponent component(&engine);
    component.setData(ai ? "import Morvane\nAiChatPage { width: 1200; height: 800 }"
                         : "import Morvane\nNewsDetailPage { width: 1200; height: 800 }",
                      QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("bench_html_content.qml"))));
    if (!component.isReady())
        qFatal("%s", qPrintable(component.errorString()));
    // The article keeps id 15 for both opens, since the reply sequence changes the content; the AI
    // page switches to c1 before its second open.
    QVariantMap initial = ai ? QVariantMap{{"conversationId", "c0"}} : QVariantMap{{"id", 15}};
    StallMeter meter;

    // The most delegates its list held at once: each one made is a child
    // of the list's content item as long as it lives.
    int mostAtOnce = 0;
    QQuickItem *watched = nullptr;
    QQuickItem *page = nullptr;
    // Runs on every poll, because the list may appear later. The check against `watched` hooks
    // each content item only once.
    const auto watchList = [&] {
        QQuickItem *list = qobject_cast<QQuickItem *>(findNamed(page, ai ? "messageList" : "htmlBlocks"));
        QQuickItem *content = list ? list->property("contentItem").value<QQuickItem *>() : nullptr;
        if (!content || content == watched)
            return;
        watched = content;
        QObject::connect(content, &QQuickItem::childrenChanged, content, [&mostAtOnce, content] {
            mostAtOnce = std::max(mostAtOnce, int(content->childItems().size()));
        });
    };

    // Opens the page: until the content shows, then a second more.
    QObject *view = nullptr;
    // Each open resets the meter, builds the page, and polls every 5 ms until the view is visible
    // and the list has rows, giving up after 600 s. It then waits one more second before reading
    // the stall.
    const auto open = [&](double &openedMs, double &stallMs) {
        meter.reset();
        QElapsedTimer clock;
        clock.start();
        page = qobject_cast<QQuickItem *>(component.createWithInitialProperties(initial));
        if (!page)
            qFatal("%s", qPrintable(component.errorString()));
        page->setParentItem(window.contentItem());
        while (clock.elapsed() < 600000) {
            waitMs(5);
            watchList();
            view = findNamed(page, ai ? "messageList" : "detailScroll");
            QObject *list = findNamed(page, ai ? "messageList" : "htmlBlocks");
            if (view && view->property("visible").toBool() && list && list->property("count").toInt() > 0)
                break;
        }
        openedMs = clock.elapsed();
        waitMs(1000);
        stallMs = meter.longestMs();
    };
    // First the page with a short reply, as a learner meets it first; then
    // the same page again with the long one.
    double shortOpenedMs = 0;
    double shortStall = 0;
    open(shortOpenedMs, shortStall);
    // mostAtOnce is not reset here, so the printed figure is the highest count over both opens.
    delete page;
    watched = nullptr;
    waitMs(500);
    if (ai)
        initial[QStringLiteral("conversationId")] = QStringLiteral("c1");
    double openedMs = 0;
    double openStall = 0;
    open(openedMs, openStall);
    // Items of blocks (or bubbles) that exist, found through the item tree.
    const std::function<qsizetype(QQuickItem *)> made = [&](QQuickItem *item) -> qsizetype {
        qsizetype found = 0;
        for (QQuickItem *child : item->childItems()) {
            const QString name = child->objectName();
            found += (name == u"htmlText" || name == u"htmlPicture" || name == u"bubbleBody") + made(child);
        }
        return found;
    };
    const qsizetype madeOpen = made(page);

    // Scroll through it all, a screen every frame, as a learner dragging the bar.
    meter.reset();
    int steps = 0;
    // If the view was never found, no scrolling happens and steps stays 0.
    if (view) {
        view->setProperty("contentY", 0);
        double y = 0;
        while (steps < 3000) {
            // contentHeight is read again at every step, since it can grow as delegates are sized.
            // The 3000-step cap bounds the loop.
            const double end = view->property("contentHeight").toDouble() - 800;
            if (y >= end)
                break;
            // Steps are one window height of 800. For a contentHeight of 2000 the end is 1200, so
            // y goes to 800 and then to 1200: two steps.
            y = std::min(end, y + 800);
            view->setProperty("contentY", y);
            waitMs(16);
            ++steps;
        }
        waitMs(1000);
    }
    const double scrollStall = meter.longestMs();

    std::printf("%s: %lld characters%s\n", ai ? "AI reply" : "article", size, share > 1 ? " (a tenth)" : "");
    std::printf("short reply first: opened in %.0f ms, longest UI stall %.1f ms\n", shortOpenedMs, shortStall);
    std::printf("opened in %.0f ms; longest UI stall opening %.1f ms, scrolling (%d screens) %.1f ms\n", openedMs,
                openStall, steps, scrollStall);
    std::printf("items made: %lld at opening, %lld after scrolling; at most %d rows in the list at once\n",
                (long long)madeOpen, (long long)made(page), mostAtOnce);
    // VmHWM is the process's peak resident size in kB, divided here to give MB.
    std::printf("peak memory %.0f MB\n", processStatusKb("VmHWM") / 1024.0);
    // The figure leaves out the short-reply stall and takes the larger of the long page's open and
    // scroll stalls.
    std::printf("figure stall_%s: %.1f ms (goal < 100)\n", ai ? "ai" : "article", std::max(openStall, scrollStall));
    std::printf("figure peak_%s: %.0f MB (goal < 400)\n", ai ? "ai" : "article", processStatusKb("VmHWM") / 1024.0);
    delete page;
    RootScope::reset();
    ApiClient::releaseSharedClient();
    return 0;
}
