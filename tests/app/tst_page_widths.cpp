#include "support/WindowSearch.h"
#include "support/journey/JourneyApp.h"

#include "core/router/AppRouterProvider.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// One thing a learner reads or uses: a text, or a control with its texts.
struct Shown
{
    QQuickItem *item;
    QRectF rect; // in the scene, cut to what its clipping parents show
};

bool isControl(QQuickItem *item)
{
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox")
        || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

bool isText(QQuickItem *item)
{
    return item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty();
}

// Where a text's letters are inside its item, by its alignment.
QRectF letters(QQuickItem *text)
{
    const qreal width = std::min(text->width(), text->property("contentWidth").toReal());
    const qreal height = std::min(text->height(), text->property("contentHeight").toReal());
    const int horizontal = text->property("effectiveHorizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    const qreal x = horizontal & Qt::AlignRight ? text->width() - width
        : horizontal & Qt::AlignHCenter         ? (text->width() - width) / 2
                                                : 0;
    const qreal y = vertical & Qt::AlignBottom ? text->height() - height
        : vertical & Qt::AlignVCenter          ? (text->height() - height) / 2
                                               : 0;
    return {x, y, width, height};
}

// Every text and control shown under `item`; the texts inside a control
// count as the control. `clip` is the part of the scene the parents show.
void collect(QQuickItem *item, QRectF clip, QList<Shown> &shown)
{
    if (!item->isVisible() || item->opacity() <= 0.01)
        return;
    // A count badge sits on its icon's corner by design.
    if (QByteArrayView(item->metaObject()->className()).startsWith("NotificationBadge"))
        return;
    const QRectF bounds = item->mapRectToScene(item->boundingRect());
    if (item->clip())
        clip = clip.intersected(bounds);
    if (clip.isEmpty())
        return;
    if (isControl(item) || isText(item)) {
        const QRectF rect = (isControl(item) ? bounds : item->mapRectToScene(letters(item))).intersected(clip);
        if (rect.width() > 1 && rect.height() > 1)
            shown.append({item, rect});
        if (isControl(item))
            return;
    }
    for (QQuickItem *child : item->childItems())
        collect(child, clip, shown);
}

// The first two that overlap by more than a pixel each way, named.
QString overlapOf(const QList<Shown> &shown)
{
    const auto name = [](const Shown &s) {
        const QString text = s.item->property("text").toString().left(24);
        return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
            .arg(s.item->objectName().isEmpty() ? QString::fromLatin1(s.item->metaObject()->className())
                                                : s.item->objectName(),
                 text)
            .arg(s.rect.x())
            .arg(s.rect.y())
            .arg(s.rect.width())
            .arg(s.rect.height());
    };
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            const QRectF both = shown[i].rect.intersected(shown[j].rect);
            if (both.width() > 1 && both.height() > 1)
                return name(shown[i]) + QStringLiteral(" overlaps ") + name(shown[j]);
        }
    }
    return {};
}

// The visible way back of the page: a back arrow of its header.
QQuickItem *backControl(QQuickItem *page)
{
    return findVisibleWhere(page, [](QQuickItem *item) {
        return item->objectName().endsWith(QLatin1StringView("ackButton")) && item->inherits("QQuickAbstractButton");
    });
}

} // namespace

// Every route of the journey at every width from the narrowest tablet to a
// desktop: nothing of the page's header and body lies on anything else, and
// a page pushed on home shows its way back, which returns there.
class PageWidthsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<JourneyApp> m_app;

    static constexpr int widths[] = {768, 900, 1000, 1199, 1200, 1280};

    AppRouter &router() const { return appRouterProvider(); }

    QQuickItem *topPage() const { return topPageOf(m_app->window); }

    bool settledShowing(const QString &text) const
    {
        QQuickItem *page = topPage();
        return page && !spinning(page) && shownWithText(page, text);
    }

    void resizeTo(int width)
    {
        m_app->window->setWidth(width);
        QTRY_COMPARE(topPage()->width(), qreal(width));
        // The layout's deferred sizes (settled pictures, rows) come a turn later.
        QVERIFY(waitUntilSteady([this] { return layoutOf(topPage()); }));
    }

    // Opens the route and waits for its loaded page; `pushed` puts it on
    // home, as a link does, even a destination.
    void reach(const JourneyRoute &route, bool pushed)
    {
        router().go(QStringLiteral("/"));
        QTRY_VERIFY(settledShowing(QStringLiteral("Python 基础语法")));
        if (route.destination && !pushed)
            router().go(QString::fromUtf8(route.location));
        else
            router().push(QString::fromUtf8(route.location));
        const QString text = m_app->service.forLearner(QString::fromUtf8(route.shows), QStringLiteral("first"));
        QTRY_VERIFY2_WITH_TIMEOUT(settledShowing(text), qPrintable(router().currentLocation()), scaledMs(5000));
    }

    // Every route as a learner reaches it, or only the pushed ones: a
    // destination replaces the stack and has nothing to go back to.
    void routeTable(bool pushedOnly = false)
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("pushed");
        for (qsizetype i = 0; i < journeyRoutes().size(); ++i) {
            const JourneyRoute &route = journeyRoutes().at(i);
            if (!pushedOnly || !route.destination)
                QTest::newRow(route.name) << int(i) << !route.destination;
        }
        // Home's avatar pushes the profile hub at phone width, and 去升级 the
        // membership page.
        for (qsizetype i = 0; i < journeyRoutes().size(); ++i) {
            const QByteArray location = journeyRoutes().at(i).location;
            if (location == "/me" || location == "/membership")
                QTest::newRow(QByteArray(journeyRoutes().at(i).name + QByteArray(" pushed")).constData())
                    << int(i) << true;
        }
    }

private slots:
    void initTestCase()
    {
        m_app = std::make_unique<JourneyApp>();
        m_app->env.client().setTimeouts({1000, 1000, 2000});
        QVERIFY(m_app->start(QStringLiteral("first")));
    }

    void cleanupTestCase() { m_app.reset(); }

    void nothingOverlaps_data() { routeTable(); }
    void nothingOverlaps()
    {
        QFETCH(int, index);
        QFETCH(bool, pushed);
        const JourneyRoute &route = journeyRoutes().at(index);
        reach(route, pushed);
        for (const int width : widths) {
            resizeTo(width);
            QList<Shown> shown;
            QQuickItem *page = topPage();
            // The header and the body; the rail beside them is the shell's own.
            QQuickItem *header = findVisible(page, QStringLiteral("pageHeader"));
            QQuickItem *body = findVisible(page, QStringLiteral("scaffoldBody"));
            if (header && body) {
                collect(header, header->mapRectToScene(header->boundingRect()), shown);
                collect(body, body->mapRectToScene(body->boundingRect()), shown);
            } else {
                collect(page, page->mapRectToScene(page->boundingRect()), shown);
            }
            const QString overlap = overlapOf(shown);
            QVERIFY2(overlap.isEmpty(), qPrintable(QStringLiteral("at %1 px: ").arg(width) + overlap));
        }
        m_app->window->setWidth(1280);
    }

    // A pushed page's back arrow shows at every width and returns; Esc and
    // the mouse's back button return too.
    void pushedPagesGoBack_data() { routeTable(true); }
    void pushedPagesGoBack()
    {
        QFETCH(int, index);
        const JourneyRoute &route = journeyRoutes().at(index);
        reach(route, true);
        for (const int width : widths) {
            resizeTo(width);
            QVERIFY2(backControl(topPage()), qPrintable(QStringLiteral("no way back at %1 px").arg(width)));
        }
        QQuickItem *back = backControl(topPage());
        QTest::mouseClick(m_app->window, Qt::LeftButton, {}, back->mapToScene(back->boundingRect().center()).toPoint());
        QTRY_COMPARE(router().stack(), QStringList{QStringLiteral("/")});

        // Esc, a second time where the first only left a field being typed in.
        reach(route, true);
        QTest::keyClick(m_app->window, Qt::Key_Escape);
        if (router().currentLocation() != u"/")
            QTest::keyClick(m_app->window, Qt::Key_Escape);
        QTRY_COMPARE(router().stack(), QStringList{QStringLiteral("/")});

        reach(route, true);
        QTest::mouseClick(m_app->window, Qt::BackButton, {},
                          QPoint(m_app->window->width() / 2, m_app->window->height() / 2));
        QTRY_COMPARE(router().stack(), QStringList{QStringLiteral("/")});
    }
};

QTEST_MAIN(PageWidthsTest)
#include "tst_page_widths.moc"
