/*
 * Drives each dialog and sheet of the app by keyboard in a real window, against the journey's
 * scripted service. initTestCase adds the extra service replies, stores the first learner's token,
 * loads the app and fills the table of cases; the data function then turns each case into one row
 * of everyDialog. For every row, everyDialog reaches the case's page, opens the dialog with the
 * case's own action and checks, in order, the first focus, the Tab round, Shift+Tab, Enter and
 * Space, then Escape. The free functions walk the Qt Quick item tree to find popups, Tab stops and
 * texts. profileRowsByKeyboard tabs to a profile menu row and opens it by key.
 */
#include "support/TestEnvironment.h"
#include "support/WindowSearch.h"
#include "support/journey/JourneyApp.h"
#include "support/journey/JourneyService.h"

#include "app/AppEngine.h"
#include "core/router/AppRouterProvider.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

using namespace morvane;
using namespace morvane::test;

namespace {

bool isOverlay(const QQuickItem *item)
{
    // Matches by class name through the meta-object, so subclasses of QQuickOverlay count too.
    return item && item->inherits("QQuickOverlay");
}

// The item a popup draws in: the child of the window's overlay that holds
// its content.
QQuickItem *popupItemOf(QObject *popup)
{
    // Climbs from the popup's content item until the parent is an overlay. A null popup or content
    // item gives null, and so does a chain with no overlay, because the loop walks past the root.
    auto *item = popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
    while (item && !isOverlay(item->parentItem()))
        item = item->parentItem();
    return item;
}

// The controls Tab stops at under `item`, in no particular order.
void collectTabStops(QQuickItem *item, QList<QQuickItem *> &stops)
{
    // A hidden or disabled item is skipped together with its whole subtree, even when a child
    // would take Tab focus.
    if (!item->isVisible() || !item->isEnabled())
        return;
    if (item->activeFocusOnTab())
        stops.append(item);
    for (QQuickItem *child : item->childItems())
        collectTabStops(child, stops);
}

// The control holding the keyboard: the focused item or the control it is
// part of (a list inside its column, say).
QQuickItem *tabStopOf(QQuickItem *focused)
{
    QQuickItem *item = focused;
    // Climbs to the nearest ancestor that takes Tab focus. With none, the focused item itself is
    // returned, so a null focus gives null.
    while (item && !item->activeFocusOnTab())
        item = item->parentItem();
    return item ? item : focused;
}

QString nameOf(const QQuickItem *item)
{
    // Builds names for failure messages, as objectName[ClassName text], where text is the first 12
    // characters of a non-empty text property.
    if (!item)
        return QStringLiteral("(none)");
    const QString text = item->property("text").toString();
    return item->objectName() + u'[' + QString::fromLatin1(item->metaObject()->className())
        + (text.isEmpty() ? QString() : u' ' + text.left(12)) + u']';
}

// Reading order: a control entirely above another comes first; of two side
// by side, the one on the left.
bool readsBefore(QQuickItem *a, QQuickItem *b)
{
    // Compares scene rectangles with a one-pixel slack. For example, a's bottom at 100 and b's top
    // at 99.5 still puts a above b, because 100 <= 100.5. Controls that overlap vertically are
    // ordered by their left and right edges. If they overlap both ways, neither reads before the
    // other.
    const QRectF ra = a->mapRectToScene(a->boundingRect());
    const QRectF rb = b->mapRectToScene(b->boundingRect());
    if (ra.bottom() <= rb.top() + 1)
        return true;
    if (rb.bottom() <= ra.top() + 1)
        return false;
    return ra.right() <= rb.left() + 1;
}

bool holdsTab(QQuickItem *item)
{
    // Hidden subtrees are not searched. A visible item whose text contains a tab character means a
    // field took the key as input.
    if (!item || !item->isVisible())
        return false;
    if (item->property("text").toString().contains(u'\t'))
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), holdsTab);
}

} // namespace

// Every dialog and sheet of the app, by keyboard alone, in the real window
// against the journey's service: it opens with the keyboard in its first
// field (or on its safe button), Tab and Shift+Tab go round its controls in
// reading order, Escape closes it without a word to the service, and Enter
// or Space where it opened neither creates nor removes anything.
class DialogsByKeyboardTest : public QObject
{
    Q_OBJECT

    TestEnvironment m_env;
    // Initialised from m_env, which works only because m_env is declared above it.
    JourneyService m_service{m_env.service()};
    std::unique_ptr<AppEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    // One row of the table: where to go, what proves the page has loaded, which popup to expect,
    // where the focus should start, and how to open the popup.
    struct Case
    {
        const char *name;
        const char *location;
        const char *shows; // a text of the loaded page ("@tag@" is the learner's)
        const char *dialog; // the popup's objectName
        const char *initial; // objectName of the control the keyboard starts on
        // Runs the opening action. A QVERIFY failing inside it returns only from the lambda, so
        // openDialog then waits out its timeout and returns null.
        std::function<void(DialogsByKeyboardTest &)> open;
    };

    QList<Case> m_cases;

    AppRouter &router() const { return appRouterProvider(); }

    QQuickItem *topPage() const
    {
        // Reaches the routerView's StackView and then its current page. A missing step at any
        // point gives null.
        QQuickItem *view = findVisible(m_window->contentItem(), QStringLiteral("routerView"));
        auto *stack = view ? view->property("stackView").value<QQuickItem *>() : nullptr;
        return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    QQuickItem *onPage(const char *name) const { return findVisible(topPage(), QString::fromLatin1(name)); }

    QObject *popupNamed(const char *name) const
    {
        QQuickItem *page = topPage();
        // Finds the popup among the page's QObject children whether or not it is shown, so callers
        // check "opened" themselves.
        return page ? page->findChild<QObject *>(QString::fromLatin1(name)) : nullptr;
    }

    void click(QQuickItem *item)
    {
        QVERIFY2(item, "nothing to click");
        // Clicks the centre of the item, mapped to scene coordinates.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
    }

    void clickOnPage(const char *name)
    {
        QQuickItem *item = nullptr;
        // Waits for the item to appear. The assignment inside the condition keeps the item that
        // was found.
        QTRY_VERIFY2((item = onPage(name)), name);
        click(item);
    }

    void invoke(const char *popup, const char *method)
    {
        QObject *target = popupNamed(popup);
        QVERIFY2(target, popup);
        QVERIFY(QMetaObject::invokeMethod(target, method));
    }

    // Requests that change something on the service.
    int changesSent()
    {
        // Counts the non-GET requests the service has recorded since it started. Callers compare
        // the count before and after a key press, never its absolute value.
        const auto requests = m_env.service().requests();
        return int(std::count_if(requests.begin(), requests.end(), [](const RecordedRequest &request) {
            return request.method != QStringLiteral("GET");
        }));
    }

    void reach(const Case &row)
    {
        // Navigates only when the location differs, so consecutive rows on one page reuse it,
        // together with any popup still open there. Otherwise it goes to the root first and pushes
        // the location on top of it.
        if (router().currentLocation() != QString::fromLatin1(row.location)) {
            router().go(QStringLiteral("/"));
            router().push(QString::fromLatin1(row.location));
        }
        // Fills the placeholders in the row's text from the first learner's data before searching
        // for it.
        const QString text = m_service.forLearner(QString::fromUtf8(row.shows), QStringLiteral("first"));
        QTRY_VERIFY2_WITH_TIMEOUT(
            router().currentLocation() == QString::fromLatin1(row.location) && shows(text),
            qPrintable(QStringLiteral("no \"") + text + QStringLiteral("\" on ") + router().currentLocation()),
            scaledMs(5000));
    }

    bool shows(const QString &text) const
    {
        // A std::function is used so the lambda can call itself. The search is depth-first over
        // visible items and looks for the text as a substring.
        const std::function<bool(QQuickItem *)> search = [&](QQuickItem *item) {
            if (!item || !item->isVisible())
                return false;
            if (item->property("text").toString().contains(text))
                return true;
            const auto children = item->childItems();
            return std::any_of(children.begin(), children.end(), search);
        };
        return search(topPage());
    }

    // Opens the row's dialog and waits until it holds the keyboard where
    // it should.
    QObject *openDialog(const Case &row)
    {
        row.open(*this);
        QObject *popup = nullptr;
        // The wait assigns the popup on each try and succeeds only once its "opened" property is
        // true.
        const bool opened = QTest::qWaitFor(
            [&] { return (popup = popupNamed(row.dialog)) && popup->property("opened").toBool(); }, scaledMs(5000));
        if (!opened)
            return nullptr;
        // The keyboard moves in when the opening has run its course; the
        // caller checks where it landed.
        (void)QTest::qWaitFor(
            [&] {
                // The wait's result is ignored. The focus may never land inside the popup, and the
                // check in everyDialog then reports where it went.
                return m_window->activeFocusItem() && popupItemOf(popup)->isAncestorOf(m_window->activeFocusItem());
            },
            scaledMs(1000));
        return popup;
    }

    QQuickItem *focusedStop() const { return tabStopOf(m_window->activeFocusItem()); }

private slots:
    void initTestCase()
    {
        // Set before the engine loads, so the app's client starts with these timeouts.
        m_env.client().setTimeouts({2000, 2000, 4000});
        // Stored before load(), so the app starts with the first learner's session.
        m_env.storeToken(m_service.learner(QStringLiteral("first")).token);
        // What the journey's replies leave out: a checkout that reaches
        // its payment, a payment still open, the support QR code.
        FakeService &service = m_env.service();
        // These replies are registered before the engine loads, so they are in place from the
        // first request the app makes.
        service.on(QStringLiteral("POST"), QStringLiteral("/api/v1/store/orders/create"),
                   ScriptedReply::ok(R"({"orderId":9100,"amount":20,"trxNo":"T-9100"})"));
        service.on(QStringLiteral("POST"), QStringLiteral("/api/v1/pay/wechatNative"),
                   ScriptedReply::ok(R"({"codeUrl":"weixin:wxpay-T-9100","trxNo":"T-9100"})"));
        service.on(QStringLiteral("GET"), QStringLiteral("/api/v1/pay/query"),
                   ScriptedReply::json(R"({"ok":true,"paid":false,"status":1})"));
        service.on(QStringLiteral("GET"), QStringLiteral("/api/v1/store/orders/detail"),
                   ScriptedReply::ok(R"({"id":8001,"ns":"S8001","productTitle":"算法图解","orderRealAmount":20,
                                        "payStatus":0,"payStatusStr":"待支付","tradeStatusStr":"待支付","trxNo":"T-8001",
                                        "deliveryAddrDetail":"测试路 1 号","items":[]})"));
        service.on(QStringLiteral("GET"), QStringLiteral("/api/v1/config/wechat_kefu_qrcode"),
                   ScriptedReply::ok(R"({"imageUrl":""})"));

        m_engine = std::make_unique<AppEngine>();
        QVERIFY(m_engine->load());
        // The window is taken to be the first root object. Activating it makes the simulated key
        // presses reach it.
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().value(0));
        QVERIFY(m_window && QTest::qWaitForWindowExposed(m_window, scaledMs(5000)));
        m_window->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(router().currentLocation() == QStringLiteral("/") && topPage(), scaledMs(5000));

        // These factories build a case's opening action. They capture string literals by pointer,
        // which stay valid for the whole run.
        const auto clicking = [](const char *name) {
            return [name](DialogsByKeyboardTest &test) { test.clickOnPage(name); };
        };
        const auto invoking = [](const char *popup, const char *method) {
            return [popup, method](DialogsByKeyboardTest &test) { test.invoke(popup, method); };
        };
        const auto keying = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            return [key, modifiers](DialogsByKeyboardTest &test) { QTest::keyClick(test.m_window, key, modifiers); };
        };
        // The table is filled here because initTestCase runs before everyDialog_data, which reads
        // it to name its rows.
        m_cases = {
            {"invite code", "/qsets/1", "Python 基础语法", "inviteCodeDialog", "inviteCodeField",
             [](DialogsByKeyboardTest &test) {
                 QVERIFY(QMetaObject::invokeMethod(test.topPage(), "showInviteCodeDialog"));
             }},
            {"AI assistant", "/questions/101", "输入两个整数，输出它们的和。", "aiAssistantDialog", "chatInput",
             keying(Qt::Key_Slash, Qt::AltModifier)},
            {"shortcut help", "/questions/101", "输入两个整数，输出它们的和。", "shortcutHelpDialog",
             "closeShortcutHelp", keying(Qt::Key_F1, Qt::NoModifier)},
            {"judging success", "/questions/101?qsetId=1", "输入两个整数，输出它们的和。", "judgeSuccessDialog",
             "dialogContinueButton",
             [](DialogsByKeyboardTest &test) {
                 QObject *dialog = test.popupNamed("judgeSuccessDialog");
                 QVERIFY(dialog);
                 QVERIFY(QMetaObject::invokeMethod(dialog, "show", Q_ARG(QString, QStringLiteral("通过")),
                                                   Q_ARG(QString, QStringLiteral("+10 积分")), Q_ARG(bool, false)));
             }},
            {"quota", "/ai/c1", "用 for 循环。", "quotaDialog", "dismissButton", invoking("quotaDialog", "open")},
            {"checkout", "/store/cart", "@tag@ 的 C++ 入门精讲", "checkoutSheet", "couponField",
             clicking("store-cart-checkout-button")},
            {"order message", "/store/orders/8001", "测试路 1 号", "orderMessageDialog", "orderMessageField",
             clicking("store-order-message-button")},
            {"address", "/store/addresses", "@tag@ 路 1 号", "addressEditDialog", "address-username-field",
             clicking("addAddressButton")},
            {"region picker", "/store/addresses", "@tag@ 路 1 号", "regionPicker", "regionProvinceColumn",
             [](DialogsByKeyboardTest &test) {
                 // Reuses an address dialog left open on the same page, or opens a new one. Focus
                 // is then given to the region field with a Tab reason, and Space opens the picker
                 // from there.
                 QObject *open = test.popupNamed("addressEditDialog");
                 if (!open || !open->property("opened").toBool())
                     test.clickOnPage("addAddressButton");
                 QObject *address = nullptr;
                 QTRY_VERIFY((address = test.popupNamed("addressEditDialog")) && address->property("opened").toBool());
                 QQuickItem *region = findVisible(popupItemOf(address), QStringLiteral("address-region-picker"));
                 QVERIFY(region);
                 region->forceActiveFocus(Qt::TabFocusReason);
                 QTest::keyClick(test.m_window, Qt::Key_Space);
             }},
            {"unbind", "/family", "@tag@ 的孩子", "unbindDialog", "unbindCancelButton", clicking("unbindButton")},
            {"family help", "/family", "@tag@ 的孩子", "helpDialog", "helpCloseButton", clicking("helpButton")},
            {"binding QR", "/family", "@tag@ 的孩子", "bindingQrDialog", "bindingQrCloseButton",
             clicking("generateQrButton")},
            {"settings' QR", "/settings", "已是最新", "wechatQrDialog", "wechatQrClose", clicking("wechatEntry")},
            {"sign-out", "/me", "@nick@", "logoutDialog", "logoutCancelButton", clicking("logoutButton")},
            {"delete conversation", "/ai", "@tag@ 问循环", "deleteDialog", "deleteCancelButton",
             clicking("deleteButton")},
            {"payment status", "/store/cart", "@tag@ 的 C++ 入门精讲", "paymentStatusDialog", "paymentCloseIcon",
             [](DialogsByKeyboardTest &test) {
                 // Opens the checkout sheet and creates an order from it. The scripted order and
                 // payment replies then bring up the payment status dialog.
                 test.clickOnPage("store-cart-checkout-button");
                 QObject *sheet = nullptr;
                 QTRY_VERIFY((sheet = test.popupNamed("checkoutSheet")) && sheet->property("opened").toBool());
                 test.click(findVisible(popupItemOf(sheet), QStringLiteral("store-cart-create-order-button")));
             }},
        };
    }

    void cleanupTestCase() { m_engine.reset(); }

    void everyDialog_data()
    {
        QTest::addColumn<int>("index");
        // Each row carries only its index into m_cases.
        for (qsizetype i = 0; i < m_cases.size(); ++i)
            QTest::newRow(m_cases.at(i).name) << int(i);
    }

    void everyDialog()
    {
        QFETCH(int, index);
        const Case &row = m_cases.at(index);
        reach(row);
        // A QPointer becomes null if the popup is deleted, which the Escape check below allows
        // for.
        QPointer<QObject> popup = openDialog(row);
        QVERIFY2(popup, "the dialog did not open");
        QQuickItem *popupItem = popupItemOf(popup);
        QVERIFY(popupItem);

        // What the dialog loads is there before its controls are counted.
        QTRY_VERIFY_WITH_TIMEOUT(!spinning(popupItem), scaledMs(10000));

        // The keyboard starts where the learner would type, or on the button
        // that only closes.
        QQuickItem *initial = focusedStop();
        QVERIFY2(initial && popupItem->isAncestorOf(initial),
                 qPrintable(QStringLiteral("the focus is on ") + nameOf(initial)));
        QCOMPARE(initial->objectName(), QString::fromLatin1(row.initial));

        // Tab goes round every control once, in reading order, and comes back.
        QList<QQuickItem *> stops;
        // Tab is pressed once per stop. If every stop is visited once, focus comes back to the
        // start. For example, with stops A (initial), B and C, forward is A, B, C, A. The last
        // entry is checked and removed, leaving A, B, C, and each stop must then appear exactly
        // once.
        collectTabStops(popupItem, stops);
        QVERIFY(stops.contains(initial));
        QList<QQuickItem *> forward{initial};
        for (qsizetype i = 0; i < stops.size(); ++i) {
            QTest::keyClick(m_window, Qt::Key_Tab);
            forward.append(focusedStop());
        }
        QStringList names;
        for (QQuickItem *item : forward)
            names.append(nameOf(item));
        const QString seen = names.join(QStringLiteral(" → "));
        QVERIFY2(forward.last() == initial, qPrintable(QStringLiteral("Tab does not come round: ") + seen));
        forward.removeLast();
        for (QQuickItem *stop : stops)
            QVERIFY2(forward.count(stop) == 1,
                     qPrintable(nameOf(stop) + QStringLiteral(" is not reached once: ") + seen));
        // From the control that reads first, each one reads after the last.
        const qsizetype first = std::min_element(forward.begin(), forward.end(), readsBefore) - forward.begin();
        QList<QQuickItem *> round = forward.mid(first) + forward.mid(0, first);
        for (qsizetype i = 0; i + 1 < round.size(); ++i) {
            QVERIFY2(!readsBefore(round.at(i + 1), round.at(i)),
                     qPrintable(QStringLiteral("Tab goes out of reading order: ") + seen));
        }
        QVERIFY2(!holdsTab(popupItem), "a field took a Tab as text");

        // Shift+Tab goes the same way back.
        QList<QQuickItem *> backward{initial};
        for (qsizetype i = 0; i < stops.size(); ++i) {
            QTest::keyClick(m_window, Qt::Key_Backtab, Qt::ShiftModifier);
            backward.append(focusedStop());
        }
        // The expected order is the start followed by forward in reverse. For forward A, B, C it
        // is A, C, B, A, matching stops.size() presses of Shift+Tab from A.
        QList<QQuickItem *> expected{initial};
        for (qsizetype i = forward.size() - 1; i >= 0; --i)
            expected.append(forward.at(i));
        QVERIFY2(backward == expected, "Shift+Tab does not go back the way Tab came");
        QVERIFY(!holdsTab(popupItem));

        // Enter, then Space, where the keyboard started: nothing is created or
        // removed (a safe button may close the dialog; it opens again).
        const QString location = router().currentLocation();
        // Each key gets a fresh start. The dialog must be open, the initial control takes focus
        // again, and the change count is read just before the key is pressed.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            QTRY_VERIFY(popup->property("opened").toBool());
            initial->forceActiveFocus(Qt::TabFocusReason);
            const int sent = changesSent();
            QTest::keyClick(m_window, key);
            // Long enough for a request to go out; nothing must.
            QTest::qWait(scaledMs(300));
            QCOMPARE(changesSent(), sent);
            QCOMPARE(router().currentLocation(), location);
            // A safe button may have closed the dialog, so it is reopened before the next key or
            // before Escape.
            if (!popup->property("visible").toBool()) {
                popup = openDialog(row);
                QVERIFY2(popup, "the dialog did not open again");
            }
        }

        // Escape closes it, sends nothing and leaves the page where it was.
        initial = focusedStop();
        const int sent = changesSent();
        QTest::keyClick(m_window, Qt::Key_Escape);
        // A deleted popup counts as closed.
        QTRY_VERIFY2(!popup || !popup->property("visible").toBool(), "Escape leaves it open");
        QTest::qWait(scaledMs(300));
        QCOMPARE(changesSent(), sent);
        QCOMPARE(router().currentLocation(), location);
        // A dialog opened from another (the region picker) leaves its own open.
        if (QPointer<QObject> address = popupNamed("addressEditDialog");
            address && address->property("opened").toBool()) {
            // A second Escape closes the parent dialog, so the next row starts without it.
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY(!address || !address->property("visible").toBool());
        }
    }

    // The profile hub's rows are reached by Tab, scrolled into view, and
    // opened by Enter or Space.
    void profileRowsByKeyboard_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("key");
        QTest::newRow("cart by Enter") << "/store/cart" << int(Qt::Key_Return);
        QTest::newRow("settings by Space") << "/settings" << int(Qt::Key_Space);
    }

    void profileRowsByKeyboard()
    {
        QFETCH(QString, row);
        QFETCH(int, key);
        // The window is made shorter for this test and restored below. The view check then
        // requires the content to hold the row within its shown area.
        m_window->resize(1280, 560);
        // A bare Case: reach uses only its location and its text.
        reach({"", "/me", "@nick@", "", "", {}});
        const QString name = QStringLiteral("menuRow_") + row;
        // Gives up after 80 Tab presses if the row's stop never takes the focus.
        for (int i = 0; i < 80 && !(focusedStop() && focusedStop()->objectName() == name); ++i)
            QTest::keyClick(m_window, Qt::Key_Tab);
        QQuickItem *focused = focusedStop();
        QVERIFY2(focused && focused->objectName() == name, qPrintable(QStringLiteral("Tab never reaches ") + name));
        QQuickItem *content = onPage("profileContent");
        QVERIFY(content);
        const QRectF shown = content->mapRectToScene(content->boundingRect());
        // The row's scene rectangle must end up inside the content's.
        QTRY_VERIFY2(shown.contains(focused->mapRectToScene(focused->boundingRect())), "the row is out of view");
        QTest::keyClick(m_window, Qt::Key(key));
        QTRY_COMPARE(router().currentLocation(), row);
        // The size and the root location are restored so later rows start from the app's normal
        // state.
        m_window->resize(1280, 800);
        router().go(QStringLiteral("/"));
    }
};

// Creates the application QTEST_MAIN picks for this build and runs every private slot in order.
QTEST_MAIN(DialogsByKeyboardTest)
#include "tst_dialogs_by_keyboard.moc"
