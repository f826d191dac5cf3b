/*
 * Tests the store address dialog and the address list page against a scripted service in
 * TestEnvironment. It covers the static helpers that trim values, join region parts and check
 * mobile numbers. It also covers field errors that appear only after a save attempt, loading an
 * existing address into the dialog, late replies after both state objects are destroyed, and the
 * JSON body a save sends. The save and list paths below are the keys that the scripted replies are
 * registered under.
 */
#include "support/TestEnvironment.h"

#include "core/messages/MessageService.h"
#include "features/store/presentation/pages/AddressEditDialogState.h"
#include "features/store/presentation/pages/StoreAddressesPageState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

const QString addressesPath = TestEnvironment::apiPath(QStringLiteral("/store/addresses"));
const QString savePath = TestEnvironment::apiPath(QStringLiteral("/store/addresses/save"));

// Delays the reply by 200 ms, so in closedPagesDropLateReplies it arrives only after the block has
// destroyed the page and dialog; the later scaledMs(400) wait covers it.
ScriptedReply delayed(ScriptedReply reply)
{
    reply.delayMs = 200;
    return reply;
}

// Sets every required field to a valid value, including an 11-digit mobile number starting with 1;
// zipcode is left untouched.
void fill(AddressEditDialogState &dialog)
{
    dialog.setUsername(u"小明"_qs);
    dialog.setMobile(u"13800138000"_qs);
    dialog.setDetail(u"中山路 1 号"_qs);
    dialog.setRegion(u"广东省"_qs, u"广州市"_qs, u"天河区"_qs);
}

} // namespace

class StoreAddressStatesTest : public QObject
{
    Q_OBJECT

private slots:
    // normalized trims and maps null or all-whitespace input to nullopt. regionText skips absent
    // parts and joins the rest with " / ", keeping a name that repeats, such as one given as both
    // province and city.
    void normalizedAndRegionText()
    {
        QCOMPARE(AddressEditDialogState::normalized(std::nullopt), std::nullopt);
        QCOMPARE(AddressEditDialogState::normalized(u" \t "_qs), std::nullopt);
        QCOMPARE(AddressEditDialogState::normalized(u" 广州市\n"_qs), u"广州市"_qs);
        QCOMPARE(AddressEditDialogState::regionText(std::nullopt, std::nullopt, std::nullopt), std::nullopt);
        QCOMPARE(AddressEditDialogState::regionText(u"广东省"_qs, std::nullopt, u"天河区"_qs), u"广东省 / 天河区"_qs);
        QCOMPARE(AddressEditDialogState::regionText(u"北京市"_qs, u"北京市"_qs, u"东城区"_qs),
                 u"北京市 / 北京市 / 东城区"_qs);
    }

    // The number is trimmed first and must then be exactly 11 ASCII digits starting with 1. Input
    // that is empty after trimming gets the "please enter" error, and everything else gets the
    // "correct number" error. That includes full-width and Arabic-Indic digits, though Unicode
    // counts them as digits.
    void checksMobile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("eleven digits") << u"13800138000"_qs << QString();
        QTest::newRow("blanks around") << u"  13800138000 "_qs << QString();
        QTest::newRow("empty") << u""_qs << u"请输入手机号"_qs;
        QTest::newRow("only blanks") << u"   "_qs << u"请输入手机号"_qs;
        QTest::newRow("ten digits") << u"1380013800"_qs << u"请输入正确的手机号"_qs;
        QTest::newRow("twelve digits") << u"138001380001"_qs << u"请输入正确的手机号"_qs;
        QTest::newRow("+86") << u"+8613800138000"_qs << u"请输入正确的手机号"_qs;
        QTest::newRow("starts with 2") << u"23800138000"_qs << u"请输入正确的手机号"_qs;
        QTest::newRow("blank inside") << u"138 00138000"_qs << u"请输入正确的手机号"_qs;
        QTest::newRow("full-width digits") << u"１３８００１３８０００"_qs << u"请输入正确的手机号"_qs;
        QTest::newRow("Arabic-Indic digit") << u"1380013800\u0660"_qs << u"请输入正确的手机号"_qs;
    }

    void checksMobile()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QCOMPARE(AddressEditDialogState::checkMobile(text), error);
    }

    // start({}) begins a new address. Errors stay empty until the first failing save, which then
    // shows all four at once. Filling the fields clears their errors without another save, and a
    // failing save sends no request.
    void errorsShowAfterTheFirstSaveAndFollowTheFields()
    {
        TestEnvironment env;
        AddressEditDialogState dialog;
        dialog.start({});
        QCOMPARE(dialog.usernameError(), QString());
        QVERIFY(!dialog.save());
        QCOMPARE(dialog.usernameError(), u"请输入收货人"_qs);
        QCOMPARE(dialog.mobileError(), u"请输入手机号"_qs);
        QCOMPARE(dialog.regionError(), u"请选择所在地区"_qs);
        QCOMPARE(dialog.detailError(), u"请输入详细地址"_qs);
        fill(dialog);
        QCOMPARE(dialog.usernameError(), QString());
        QCOMPARE(dialog.regionError(), QString());
        QCOMPARE(env.service().requestsTo(savePath).size(), 0);
    }

    // A blank city from the service means none, so the region must be picked again.
    void editingStartsFromNormalizedRegion()
    {
        TestEnvironment env;
        AddressEditDialogState dialog;
        // Because id is present, editing() is true. province is trimmed, the blank city becomes
        // empty, and the null zipcode becomes an empty string. The region text still shows
        // province and district, but save fails on the missing city while the loaded username
        // passes.
        dialog.start({{u"id"_qs, 7},
                      {u"username"_qs, u"小红"_qs},
                      {u"mobile"_qs, u"13900139000"_qs},
                      {u"province"_qs, u" 广东省 "_qs},
                      {u"city"_qs, u"  "_qs},
                      {u"district"_qs, u"天河区"_qs},
                      {u"detail"_qs, u"体育西路"_qs},
                      {u"zipcode"_qs, QVariant::fromValue(nullptr)}});
        QVERIFY(dialog.editing());
        QCOMPARE(dialog.province(), u"广东省"_qs);
        QCOMPARE(dialog.city(), QString());
        QCOMPARE(dialog.regionText(), u"广东省 / 天河区"_qs);
        QCOMPARE(dialog.zipcode(), QString());
        QVERIFY(!dialog.save());
        QCOMPARE(dialog.regionError(), u"请选择所在地区"_qs);
        QCOMPARE(dialog.usernameError(), QString());
    }

    // Both replies are delayed, so the load and the save are still in flight when the block ends
    // and destroys the page and dialog. The save's 500 failure then arrives with no object left
    // and must produce no message.
    void closedPagesDropLateReplies()
    {
        TestEnvironment env;
        env.service().on(QStringLiteral("GET"), addressesPath, delayed(ScriptedReply::ok("[]")));
        env.service().on(QStringLiteral("POST"), savePath, delayed(ScriptedReply::failure(500, u"x"_qs)));
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);
        {
            auto page = std::make_unique<StoreAddressesPageState>();
            page->loadAddresses();
            auto dialog = std::make_unique<AddressEditDialogState>();
            fill(*dialog);
            // save returns true when it starts a request, and saving() stays true while that
            // request is pending.
            QVERIFY(dialog->save());
            QVERIFY(dialog->saving());
        }
        QTest::qWait(scaledMs(400)); // nothing more: the late save shows nothing
        QCOMPARE(messages.size(), 0);
    }

    // The fields are given surrounding spaces. The body carries them trimmed, has no id because
    // the address is new, and turns the whitespace-only zipcode into JSON null; city comes from
    // fill.
    void savesTrimmedWithNullZipcode()
    {
        TestEnvironment env;
        env.service().on(QStringLiteral("POST"), savePath, ScriptedReply::ok(R"({"id":9})"));
        AddressEditDialogState dialog;
        dialog.start({});
        fill(dialog);
        dialog.setUsername(u" 小明 "_qs);
        dialog.setMobile(u" 13800138000  "_qs);
        dialog.setZipcode(u"   "_qs);
        QSignalSpy saved(&dialog, &AddressEditDialogState::saved);
        QVERIFY(dialog.save());
        // Runs the event loop for up to a scaled 3 seconds until saved is emitted after the
        // {"id":9} reply.
        QVERIFY(saved.wait(scaledMs(3000)));
        const auto requests = env.service().requestsTo(savePath);
        QCOMPARE(requests.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(requests.first().body).object();
        QVERIFY(!body.contains(u"id"_qs));
        QCOMPARE(body.value(u"username"_qs).toString(), u"小明"_qs);
        QCOMPARE(body.value(u"mobile"_qs).toString(), u"13800138000"_qs);
        QVERIFY(body.value(u"zipcode"_qs).isNull());
        QCOMPARE(body.value(u"city"_qs).toString(), u"广州市"_qs);
    }
};

// Uses QTEST_MAIN rather than the GUI-less variant, so the test gets whichever application object
// the linked Qt modules provide.
QTEST_MAIN(StoreAddressStatesTest)
#include "tst_store_address_states.moc"
