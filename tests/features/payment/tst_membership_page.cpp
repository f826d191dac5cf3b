/*
 * Checks the membership page, from its layout and text helpers, through the merged view data that
 * pairs prices, benefits and payment groups, to MembershipPageState as a whole. The helpers sign a
 * learner in at a chosen level, script the three config requests the page loads, and open a page
 * the way QML builds one. The purchase tests go on to script order creation, the native code
 * request and payment polling. They then follow the payment dialog through the flow's dialog(),
 * checking the messages sent through MessageService, the refreshed user and the page's busy state.
 */
#include "support/TestEnvironment.h"

#include "core/messages/MessageService.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/payment/presentation/pages/MembershipPageState.h"
#include "features/payment/presentation/providers/PaymentProviders.h"

#include <QSignalSpy>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// Prices by tier and period; only the yearly plans carry a non-zero save value.
const QByteArray priceJson = R"({"vip":{"month":{"price":19.9,"save":0},"year":{"price":199,"save":40}},)"
                             R"("svip":{"month":{"price":39.5,"save":0},"year":{"price":399,"save":69}}})";
// The groups use three different id keys, with flags in mixed case and one id given as text.
// Groups 12 and 13 both map to a yearly vip, and the limitedPrice values 168 and 0.4 are what the
// cards show as the amount actually paid.
const QByteArray groupsJson = R"([{"groupId":11,"flag":"mvip","price":19.9,"validTerm":30},)"
                              R"({"id":12,"flag":"VIP","price":199,"limitedPrice":168},)"
                              R"({"id":13,"flag":"vip","price":1},)"
                              R"({"memberGroupId":"21","flag":"svip","price":399,"limitedPrice":0.4}])";

// The expiry is inserted raw, so the default "null" becomes JSON null, and a date must arrive with
// its quotes already added, as cardsFollowTheCurrentTier passes it.
QString user(const char *level, const char *expiry = "null")
{
    return QStringLiteral(R"({"id":7,"nickname":"小明","avatarUrl":null,"signature":null,"vipLevel":"%1",)"
                          R"("vipExpireAt":%2,"emailVerified":false,"phoneVerified":false})")
        .arg(QLatin1String(level), QLatin1String(expiry));
}

// The login is awaited so that the current user is in place before any page opens.
void signIn(TestEnvironment &env, const char *level, const char *expiry = "null")
{
    env.service().on("POST", "/api/v1/auth/login",
                     ScriptedReply::ok(("{\"user\":" + user(level, expiry) + "}").toUtf8()));
    await(authProvider().loginAsync(QStringLiteral("learner"), QStringLiteral("pw")));
}

// These default replies are shared by most tests, and the content gives svip a single benefit.
void scriptLoad(TestEnvironment &env, const QByteArray &price = priceJson, const QByteArray &groups = groupsJson,
                const QByteArray &content = R"({"free":[],"vip":[],"svip":["专属"]})")
{
    env.service().on("GET", "/api/v1/config/membershipprice", ScriptedReply::ok(price));
    env.service().on("GET", "/api/v1/config/membershipcontent", ScriptedReply::ok(content));
    env.service().on("GET", "/api/v1/member/groups", ScriptedReply::ok(groups));
}

std::unique_ptr<MembershipPageState> openPage()
{
    auto page = std::make_unique<MembershipPageState>();
    // Both dialog intervals are set to an hour, far beyond any wait in these tests. buyingAPlan
    // instead drives the dialog by hand through tick() and autoCloseElapsed().
    page->paymentFlow()->setDialogIntervals(3600 * 1000, 3600 * 1000);
    // classBegin and then componentComplete follow QML's construction order. No load is called
    // afterwards, yet the tests see status reach Loaded.
    page->classBegin();
    page->componentComplete();
    return page;
}

// Collects the first argument of each requested signal, which is the text shown to the user.
QStringList shownTexts(const QSignalSpy &spy)
{
    QStringList texts;
    for (const auto &call : spy)
        texts << call.at(0).toString();
    return texts;
}

} // namespace

class MembershipPageTest : public QObject
{
    Q_OBJECT
private slots:
    // The expected widths fit a gap of 24 between cards. For example, (912 - 48) / 3 = 288 and
    // (600 - 24) / 2 = 288. Columns are capped at 3, so a width of 2000 gives (2000 - 48) / 3 ≈
    // 650.7. On mobile the layout is always one full-width column.
    void gridColumns_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("cardWidth");
        QTest::newRow("912") << 912.0 << false << 3 << 288.0;
        QTest::newRow("600") << 600.0 << false << 2 << 288.0;
        QTest::newRow("280") << 280.0 << false << 1 << 280.0;
        QTest::newRow("very wide") << 2000.0 << false << 3 << (2000.0 - 48) / 3;
        QTest::newRow("phone") << 700.0 << true << 1 << 700.0;
    }

    void gridColumns()
    {
        QFETCH(qreal, width);
        QFETCH(bool, mobile);
        const int columns = membership::gridColumns(width, mobile);
        QTEST(columns, "columns");
        QTEST(membership::cardWidth(width, columns), "cardWidth");
    }

    // The checks below show the rules. Whole amounts have no decimals, other amounts keep two, and
    // a negative sign is kept. An unknown period key is passed through unchanged. The year in a
    // date is not padded.
    void textForms()
    {
        // The amount the payment dialog then asks, to the fen.
        QCOMPARE(membership::formatMoney(59.5), QStringLiteral("59.50"));
        QCOMPARE(membership::formatMoney(99.9), QStringLiteral("99.90"));
        QCOMPARE(membership::formatMoney(0.4), QStringLiteral("0.40"));
        QCOMPARE(membership::formatMoney(100), QStringLiteral("100"));
        QCOMPARE(membership::formatMoney(-0.5), QStringLiteral("-0.50"));
        QCOMPARE(membership::periodLabel(QStringLiteral("quarter")), QStringLiteral("季度"));
        QCOMPARE(membership::periodLabel(QStringLiteral("week")), QStringLiteral("week"));
        QCOMPARE(membership::formatDateTime(QDateTime(QDate(987, 3, 5), QTime(8, 7))),
                 QStringLiteral("987-03-05 08:07"));
    }

    // The periods come from the vip table only, so svip's "week" is ignored. They are listed month
    // before quarter, even though the table gives quarter first. A period that is not available
    // falls back to the first one available, and an empty table falls back to "year".
    void periodsFollowThePriceTable()
    {
        MembershipMergedViewData data;
        const json::value table =
            *json::parse(R"({"vip":{"quarter":{"price":1},"month":{"price":2}},"svip":{"week":{"price":3}}})");
        data.price = MembershipPrice::fromJson(&table);
        QCOMPARE(data.availablePeriods(), (QStringList{"month", "quarter"}));
        QCOMPARE(data.effectivePeriod(QStringLiteral("year")), QStringLiteral("month"));
        QCOMPARE(data.effectivePeriod(QStringLiteral("quarter")), QStringLiteral("quarter"));
        data.price = {};
        QCOMPARE(data.availablePeriods(), QStringList());
        QCOMPARE(data.effectivePeriod(QStringLiteral("month")), QStringLiteral("year"));
    }

    void benefitsAndGroups()
    {
        MembershipMergedViewData data;
        const json::value content = *json::parse(R"({"vip":[],"svip":["甲","乙"]})");
        data.content = MembershipContent::fromJson(&content);
        // An empty vip list from the service falls back to the 9 default benefits, while svip's
        // non-empty list is used as given.
        QCOMPARE(data.resolveBenefits(MembershipTier::Vip).size(), 9);
        QCOMPARE(data.resolveBenefits(MembershipTier::Vip).first(), QStringLiteral("包含 Free 全部权益"));
        QCOMPARE(data.resolveBenefits(MembershipTier::Svip), (QStringList{"甲", "乙"}));
        QCOMPARE(data.resolveBenefits(MembershipTier::Free).size(), 6);
        QCOMPARE(membershipPlanMeta(MembershipTier::Svip).defaultBenefits.last(),
                 QStringLiteral("专属编程语言（bash）"));
        const json::value groups = *json::parse(groupsJson);
        for (const json::value &item : groups.as_array())
            data.groups << MemberGroupPlan::fromJson(item.as_object());
        // Two groups map to a yearly vip: the first in the service's order.
        QCOMPARE(data.groupFor(MembershipTier::Vip, QStringLiteral("year"))->groupId, 12);
        // No group maps to Free. Svip's only group, 21, is yearly, so svip has no monthly group.
        QVERIFY(!data.groupFor(MembershipTier::Free, QStringLiteral("year")));
        QVERIFY(!data.groupFor(MembershipTier::Svip, QStringLiteral("month")));
        QVERIFY(!data.pricePlanFor(MembershipTier::Free, QStringLiteral("year")));
    }

    void cardsFollowTheCurrentTier_data()
    {
        // The buttons are expected in card order: Free, vip and svip.
        QTest::addColumn<QString>("level"); // "" signed out
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("svip") << "SVIP" << QStringList{"已包含", "已包含", "续费会员 · 年度 ¥0.40"};
        QTest::newRow("vip") << "VIP" << QStringList{"已包含", "续费会员 · 年度 ¥168", "加入会员 · 年度 ¥0.40"};
        QTest::newRow("signed out") << "" << QStringList{"当前方案", "加入会员 · 年度 ¥168", "加入会员 · 年度 ¥0.40"};
    }

    void cardsFollowTheCurrentTier()
    {
        QFETCH(QString, level);
        TestEnvironment env;
        if (!level.isEmpty())
            signIn(env, level.toLatin1().constData(), R"("2026-06-30T12:00:00")");
        scriptLoad(env);
        auto page = openPage();
        QTRY_COMPARE(page->status(), LoadKind::Loaded);
        const QList<MembershipPlanCard> &cards = page->plans()->cards();
        QStringList buttons;
        for (const MembershipPlanCard &card : cards)
            buttons << card.buttonText;
        QTEST(buttons, "buttons");
        QCOMPARE(cards.at(0).heading, QStringLiteral("FREE"));
        QCOMPARE(cards.at(1).heading, QStringLiteral("年度 vip"));
        QCOMPARE(cards.at(1).priceText, QStringLiteral("¥199"));
        QCOMPARE(cards.at(1).saveTag, QStringLiteral("年度最优惠"));
        // The vip card shows the list price of ¥199 but the payable amount from limitedPrice, 168.
        QCOMPARE(cards.at(1).payableText, QStringLiteral("实付 ¥168"));
        QCOMPARE(cards.at(2).payableText, QStringLiteral("实付 ¥0.40"));
        QCOMPARE(cards.at(0).priceCaption, QStringLiteral("永久"));
        QCOMPARE(cards.at(2).benefits, (QStringList{"专属"}));
        // The index of the card that matches the learner's level, with 0 (Free) when signed out.
        const int current = level == "SVIP" ? 2 : level == "VIP" ? 1 : 0;
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(cards.at(row).current, row == current);
            // Only the current paid card shows an expiry; every other card, Free included, shows
            // "-".
            QCOMPARE(cards.at(row).expiryText,
                     row == current && current > 0 ? QStringLiteral("2026-06-30 12:00") : QStringLiteral("-"));
        }
        QCOMPARE(page->currentLevelText(),
                 QStringLiteral("当前等级：")
                     + (current == 2       ? "超级会员版"
                            : current == 1 ? "会员版"
                                           : "免费版"));
        QCOMPARE(page->expiryText(),
                 current ? QStringLiteral("到期时间：2026-06-30 12:00") : QStringLiteral("到期时间：-"));

        // Month: svip has no group, so its button cannot buy; a price shows
        // what is charged, never rounded to yuan.
        page->setSelectedPeriod(QStringLiteral("month"));
        QCOMPARE(page->effectivePeriod(), QStringLiteral("month"));
        // 39.5 is shown as "¥39.50" with two decimals, not rounded.
        QCOMPARE(page->plans()->cards().at(2).priceText, QStringLiteral("¥39.50"));
        QCOMPARE(page->plans()->cards().at(2).buttonEnabled, false);
        // The monthly vip plan can be bought by Free and vip learners, but not by an svip learner.
        QCOMPARE(page->plans()->cards().at(1).buttonEnabled, current <= 1);
        // The monthly save in priceJson is 0, so no save tag is shown.
        QCOMPARE(page->plans()->cards().at(1).saveTag, QString());
    }

    void aFailedLoadOffersARetry()
    {
        TestEnvironment env;
        scriptLoad(env);
        // Only the groups request fails, and that is enough to put the whole page into Error.
        env.service().on("GET", "/api/v1/member/groups", ScriptedReply::failure(500, QStringLiteral("坏了")));
        auto page = openPage();
        QTRY_COMPARE(page->status(), LoadKind::Error);
        // One price request so far; the count gives the baseline for the reload.
        QCOMPARE(env.service().countOf("/api/v1/config/membershipprice"), 1);
        env.service().on("GET", "/api/v1/member/groups", ScriptedReply::ok(groupsJson));
        page->setSelectedPeriod(QStringLiteral("month"));
        page->reload();
        QTRY_COMPARE(page->status(), LoadKind::Loaded);
        // The period chosen while the page was in error survives the reload.
        QCOMPARE(page->effectivePeriod(), QStringLiteral("month"));
    }

    // A purchase that is paid refreshes the user; every buy button waits
    // while it runs, and a second buy starts nothing.
    void buyingAPlan()
    {
        TestEnvironment env;
        signIn(env, "VIP");
        scriptLoad(env);
        // trxNo comes as a JSON number in the create reply and as text in the native reply; the
        // dialog is expected to show all of its digits.
        env.service().on(
            "POST", "/api/v1/pay/create",
            ScriptedReply::json(
                R"({"state":true,"data":{"trxNo":20261216000000001,"amount":0.4,"productTitle":"年度超级会员"}})"));
        env.service().on(
            "POST", "/api/v1/pay/wechatNative",
            ScriptedReply::json(R"({"ok":true,"data":{"codeUrl":"weixin:x","trxNo":"20261216000000001"}})"));
        // The first poll reports unpaid and the second reports paid, so the success path needs one
        // manual tick().
        env.service().onSequence(
            "GET", "/api/v1/pay/query",
            {ScriptedReply::json(R"({"paid":false,"status":1})"), ScriptedReply::json(R"({"paid":true,"status":9})")});
        env.service().on("GET", "/api/v1/users/me", ScriptedReply::ok(user("SVIP").toUtf8()));
        QSignalSpy shown(&MessageService::instance(), &MessageService::requested);
        auto page = openPage();
        QTRY_COMPARE(page->status(), LoadKind::Loaded);

        page->buy(2);
        // The key joins the tier and the period of the card being bought.
        QCOMPARE(page->purchasingKey(), QStringLiteral("svip:year"));
        QVERIFY(page->plans()->cards().at(2).buttonBusy);
        QVERIFY(!page->plans()->cards().at(1).buttonEnabled);
        QVERIFY(PaymentProviders::instance().paymentInProgress());
        // A second buy while the first is running sends no further order, so the count of create
        // requests stays at 1.
        page->buy(1);
        QTRY_VERIFY(page->paymentFlow()->dialog() && page->paymentFlow()->dialog()->lastResult());
        QCOMPARE(env.service().countOf("/api/v1/pay/create"), 1);
        PaymentStatusController *dialog = page->paymentFlow()->dialog();
        // The amount comes from the create reply, 0.4, shown with two decimals.
        QCOMPARE(dialog->amountText(), QStringLiteral("￥0.40"));
        QCOMPARE(dialog->productTitleText(), QStringLiteral("年度超级会员"));
        QCOMPARE(dialog->trxNo(), QStringLiteral("20261216000000001"));
        // The body holds only the group id, read from group 21's text memberGroupId as a number.
        QVERIFY(json::parse(env.service().requestsTo("/api/v1/pay/create").value(0).body)
                == json::parse(R"({"groupId":21})"));
        dialog->tick();
        QTRY_COMPARE(dialog->uiState(), PaymentStatusController::Success);
        // The success message and the user refresh from /users/me come after the dialog's
        // auto-close.
        dialog->autoCloseElapsed();
        QTRY_COMPARE(shownTexts(shown), QStringList{"支付成功，会员状态已刷新。"});
        QCOMPARE(currentUserProvider().user()->vipLevel(), VipLevel::Svip);
        QCOMPARE(page->currentTierName(), QStringLiteral("svip"));
        QCOMPARE(page->purchasingKey(), QString());
        QVERIFY(!PaymentProviders::instance().paymentInProgress());
        QCOMPARE(page->plans()->cards().at(2).buttonText, QStringLiteral("续费会员 · 年度 ¥0.40"));
        // Refreshing the user does not reload the price table.
        QCOMPARE(env.service().countOf("/api/v1/config/membershipprice"), 1);
    }

    void purchaseOutcomes_data()
    {
        QTest::addColumn<QByteArray>("create");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QStringList>("messages");
        // A paid flag of true with status 2 counts as a failure, so the status decides the outcome
        // rather than the flag.
        QTest::newRow("status 2") << QByteArray(R"({"data":{"trxNo":"T","amount":1}})")
                                  << QByteArray(R"({"paid":true,"status":2})") << QStringList{"支付失败，请稍后重试。"};
        // Closing the dialog while the payment is still unpaid shows no message.
        QTest::newRow("closed while open") << QByteArray(R"({"data":{"trxNo":"T","amount":1}})")
                                           << QByteArray(R"({"paid":false,"status":1})") << QStringList{};
        QTest::newRow("state false") << QByteArray(R"({"state":false,"msg":"分组已下架"})") << QByteArray("{}")
                                     << QStringList{"分组已下架"};
        QTest::newRow("ok false") << QByteArray(R"({"ok":false,"code":9,"msg":"请稍后"})") << QByteArray("{}")
                                  << QStringList{"请稍后"};
        // A "data" value that is an array is reported as invalid order data.
        QTest::newRow("wrong shape") << QByteArray(R"({"data":[]})") << QByteArray("{}")
                                     << QStringList{"创建订单返回数据无效"};
    }

    void purchaseOutcomes()
    {
        QFETCH(QByteArray, create);
        QFETCH(QByteArray, query);
        TestEnvironment env;
        signIn(env, "FREE");
        scriptLoad(env);
        env.service().on("POST", "/api/v1/pay/create", ScriptedReply::json(create));
        env.service().on("POST", "/api/v1/pay/wechatNative",
                         ScriptedReply::json(R"({"data":{"codeUrl":"c","trxNo":"T"}})"));
        env.service().on("GET", "/api/v1/pay/query", ScriptedReply::json(query));
        QSignalSpy shown(&MessageService::instance(), &MessageService::requested);
        auto page = openPage();
        QTRY_COMPARE(page->status(), LoadKind::Loaded);
        page->buy(1);
        // This waits until either the purchase has ended (when creation fails) or the dialog has a
        // poll result to close on.
        QTRY_VERIFY(page->purchasingKey().isEmpty()
                    || (page->paymentFlow()->dialog() && page->paymentFlow()->dialog()->lastResult()));
        if (PaymentStatusController *dialog = page->paymentFlow()->dialog())
            dialog->close();
        QTRY_VERIFY(page->purchasingKey().isEmpty());
        QTEST(shownTexts(shown), "messages");
        // None of these outcomes refreshes the user.
        QCOMPARE(env.service().countOf("/api/v1/users/me"), 0);
    }

    void plansThatCannotBeBought()
    {
        TestEnvironment env;
        // The only group has id 0 and maps to vip, which leaves svip with no group at all.
        scriptLoad(env, priceJson, R"([{"groupId":0,"flag":"vip"}])");
        QSignalSpy shown(&MessageService::instance(), &MessageService::requested);
        auto page = openPage();
        QTRY_COMPARE(page->status(), LoadKind::Loaded);
        page->buy(2);
        page->buy(1);
        // The svip buy reports that no group is configured, while the vip buy with group id 0
        // reports a configuration error; neither sends an order.
        QCOMPARE(shownTexts(shown), (QStringList{"当前套餐未配置可购买的支付分组。", "套餐配置异常，请稍后重试。"}));
        QCOMPARE(env.service().countOf("/api/v1/pay/create"), 0);
    }

    void aClosedPageSaysNothing()
    {
        TestEnvironment env;
        signIn(env, "FREE");
        scriptLoad(env);
        env.service().on("POST", "/api/v1/pay/create",
                         ScriptedReply::json(R"({"data":{"trxNo":"T","amount":1}})").afterMs(150));
        QSignalSpy shown(&MessageService::instance(), &MessageService::requested);
        auto page = openPage();
        QTRY_COMPARE(page->status(), LoadKind::Loaded);
        page->buy(1);
        page->close();
        QTRY_VERIFY(!PaymentProviders::instance().paymentInProgress());
        QTest::qWait(scaledMs(50)); // nothing more: the late order shows nothing
        QCOMPARE(shown.count(), 0);
        // Nothing is shown and the native code is never requested.
        QCOMPARE(env.service().countOf("/api/v1/pay/wechatNative"), 0);
    }
};

QTEST_MAIN(MembershipPageTest)
#include "tst_membership_page.moc"
