/*
 * Drives the whole application for journey tests. journeyRoutes lists the pages to visit, each
 * with a path, a text the page is expected to show and, where one applies, the request it makes
 * and the fault to inject. spinning, collectShown and shownWithText search the visible item tree.
 * JourneyApp::start loads a fresh engine, optionally logged in as a learner, and waits until the
 * first page is up. stop tears that engine down and clears the root scope. topPageOf finds the
 * page currently on top of the router's stack.
 */
#include "support/journey/JourneyApp.h"

#include "support/WindowSearch.h"

#include "core/router/AppRouterProvider.h"
#include "core/state/RootScope.h"

#include <QTest>

#include <algorithm>

namespace morvane::test {

const QList<JourneyRoute> &journeyRoutes()
{
    // Built once and returned by reference, so callers may keep the reference. Rows that leave out
    // the request, fault or flag take JourneyRoute's defaults for them.
    static const QList<JourneyRoute> routes{
        {"home", "/", "Python 基础语法", "GET /qsets", Fault::Closed, true},
        {"question sets", "/qsets", "Python 基础语法", "GET /qsets", Fault::ServerError, true},
        {"learning path", "/learning-path", "print 输出", "GET /learningpath/paths", Fault::Closed, true},
        {"membership", "/membership", "会员专属题表", "GET /config/membershipprice", Fault::ServerError, true},
        {"profile hub", "/me", "@nick@", nullptr, Fault::Closed, true},
        {"set detail", "/qsets/1", "Python 基础语法", "GET /qsets/detail", Fault::Timeout},
        {"classic question", "/questions/101?qsetId=1", "输入两个整数，输出它们的和。", "GET /questions/detail",
         Fault::ServerError},
        {"AI question", "/questions/102", "和 AI 一起想。", "GET /questions/detail", Fault::Closed},
        {"shell question", "/questions/103", "在终端里列出目录。", "GET /questions/detail", Fault::Timeout},
        {"news question", "/questions/104", "今天讲循环。", "GET /questions/detail", Fault::ServerError},
        {"AI conversations", "/ai", "@tag@ 问循环", "GET /ai/conversations", Fault::Closed},
        {"AI chat", "/ai/c1", "用 for 循环。", "GET /ai/conversations/detail", Fault::ServerError},
        {"badges", "/badges", "首次通过", "GET /badge/my", Fault::Closed},
        {"a badge", "/badges/first_ac", "第一次提交就通过了题目。", "GET /badge/detail", Fault::ServerError},
        {"news", "/news", "简介：第 1 期精选", "GET /lastnews", Fault::Closed},
        {"an article", "/news/1", "每天练习 20 分钟。", "GET /article/detail", Fault::Timeout},
        {"notices", "/notices", "@tag@ 的系统维护通知", "GET /sysnotice/list", Fault::ServerError},
        {"a notice", "/notices/101", "今晚系统维护。", "GET /sysnotice/detail", Fault::Closed},
        {"favourites", "/me/favorites", "@tag@ 收藏的两数之和", "GET /questions/favorites", Fault::ServerError},
        {"profile editing", "/me/edit", "@nick@"},
        {"password", "/me/password", "修改密码"},
        {"family", "/family", "@tag@ 的孩子", "GET /family/children", Fault::Closed},
        {"invite", "/family/invite", "@tag@CODE", "POST /family/bindingsinvite", Fault::ServerError},
        {"confirmation", "/family/confirm?code=ABC123", "ABC123"},
        {"feedback", "/feedback", "意见反馈"},
        {"store", "/store", "C++ 入门精讲", "GET /store/products", Fault::Closed},
        {"product", "/store/products/1", "边学边练。", "GET /store/products/detail", Fault::ServerError},
        {"cart", "/store/cart", "@tag@ 的 C++ 入门精讲", "GET /store/cart", Fault::Closed},
        {"orders", "/store/orders", "@tag@ 的算法图解", "GET /store/orders", Fault::Timeout},
        {"an order", "/store/orders/8001", "@tag@ 路 1 号", "GET /store/orders/detail", Fault::ServerError},
        {"addresses", "/store/addresses", "@tag@ 路 1 号", "GET /store/addresses", Fault::Closed},
        {"settings", "/settings", "已是最新", "GET /config/lastversion", Fault::ServerError},
    };
    return routes;
}

bool spinning(QQuickItem *item)
{
    // An invisible item hides its whole subtree, so nothing below it counts as spinning.
    if (!item || !item->isVisible())
        return false;
    if (item->inherits("QQuickBusyIndicator") && item->property("running").toBool())
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), spinning);
}

void collectShown(QQuickItem *item, QStringList &texts, QStringList &pictures)
{
    if (!item || !item->isVisible())
        return;
    const QVariant text = item->property("text");
    // Only string-typed, non-empty text properties count. Each item adds at most one text and one
    // picture, in depth-first order, parents before children.
    if (text.typeId() == QMetaType::QString && !text.toString().isEmpty())
        texts.append(text.toString());
    const QVariant source = item->property("source");
    if (source.typeId() == QMetaType::QUrl && !source.toUrl().isEmpty())
        pictures.append(source.toUrl().toString());
    for (QQuickItem *child : item->childItems())
        collectShown(child, texts, pictures);
}

QQuickItem *shownWithText(QQuickItem *item, const QString &text)
{
    // Matches on containment, not equality, so a page whose label wraps the wanted text still
    // counts.
    return findVisibleWhere(
        item, [&](QQuickItem *candidate) { return candidate->property("text").toString().contains(text); });
}

bool JourneyApp::start(const QString &learner)
{
    // An engine from an earlier start is torn down first, so each start begins from a clean root
    // scope.
    if (engine)
        stop();
    // The token is stored before the engine loads, so the app starts already logged in. An empty
    // learner starts with no token.
    if (!learner.isEmpty())
        env.storeToken(service.learner(learner).token);
    engine = std::make_unique<AppEngine>();
    if (!engine->load())
        return false;
    // The first root object must be a window, and it must be exposed within the scaled time-out.
    window = qobject_cast<QQuickWindow *>(engine->rootObjects().value(0));
    if (!window || !QTest::qWaitForWindowExposed(window, scaledMs(5000)))
        return false;
    return QTest::qWaitFor(
        [&] {
            const QString location = appRouterProvider().currentLocation();
            // A logged-in start must land on "/"; without a learner, "/login" is accepted too. In
            // either case a page must be on top of the stack.
            const bool first = location == u"/" || (learner.isEmpty() && location == u"/login");
            return first && topPageOf(window);
        },
        scaledMs(10000));
}

void JourneyApp::stop()
{
    // The window belongs to the engine, so the pointer is cleared before the engine is destroyed.
    window = nullptr;
    engine.reset();
    // The root scope is cleared after the engine is gone, so state from the run does not leak into
    // the next start.
    RootScope::reset();
}

QQuickItem *topPageOf(QQuickWindow *window)
{
    // Returns null when any step is missing: no visible "routerView", no stack view, or no current
    // item.
    QQuickItem *view = findVisible(window->contentItem(), QStringLiteral("routerView"));
    auto *stack = view ? view->property("stackView").value<QQuickItem *>() : nullptr;
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

} // namespace morvane::test
