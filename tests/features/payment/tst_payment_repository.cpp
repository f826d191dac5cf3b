/*
 * Tests PaymentRepository and the types it parses: how PaymentQueryResult and MemberGroupPlan read
 * loosely typed JSON, how a plan maps to a tier and a period, where each call sends its request,
 * and how failures are raised. Repository calls run against the scripted test service. bareFailure
 * awaits a task and returns its ApiException only when the exception is thrown directly, and
 * aborts with qFatal on a RequestError or on success. This keeps the repository's own failures
 * (state false, replies of the wrong shape) apart from replies the client refuses (ok false),
 * which arrive wrapped in a RequestError.
 */
#include "support/TestEnvironment.h"

#include "features/payment/data/PaymentRepository.h"
#include "features/payment/presentation/providers/PaymentProviders.h"

#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

const QString createPath = QStringLiteral("/api/v1/pay/create");
const QString nativePath = QStringLiteral("/api/v1/pay/wechatNative");
const QString queryPath = QStringLiteral("/api/v1/pay/query");

json::object objectOf(const QByteArray &text)
{
    // Every input in these tests is an object, so as_object is not expected to fail.
    return json::parse(text)->as_object();
}

// The ApiException a call threw directly; fails the test for any other outcome.
template<typename T>
ApiException bareFailure(QCoro::Task<T> &&task)
{
    // qFatal ends the whole run, so a failure of the wrong form, or no failure at all, cannot pass
    // unnoticed.
    try {
        await(std::move(task));
    } catch (const RequestError &) {
        qFatal("a request error where a bare ApiException was expected");
    } catch (const ApiException &api) {
        return api;
    }
    qFatal("the call did not fail");
}

} // namespace

class PaymentRepositoryTest : public QObject
{
    Q_OBJECT
private slots:
    void readsQueryResults_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<bool>("failed");
        // The status reads from a number or from numeric text. succeeded needs paid true together
        // with status 9, while failed is status 2 whatever paid says.
        QTest::newRow("paid, status as text")
            << QByteArray(R"({"paid":true,"status":"9"})") << true << 9LL << true << false;
        QTest::newRow("paid, still open") << QByteArray(R"({"paid":true,"status":1})") << true << 1LL << false << false;
        QTest::newRow("status 2 with paid is a failure")
            << QByteArray(R"({"paid":true,"status":2})") << true << 2LL << false << true;
        QTest::newRow("9 without paid is open") << QByteArray(R"({"status":9})") << false << 9LL << false << false;
        // A null or absent paid reads as false.
        QTest::newRow("paid null reads as absent")
            << QByteArray(R"({"paid":null,"status":2})") << false << 2LL << false << true;
        // A status that cannot be read becomes 0, which counts as neither success nor failure.
        QTest::newRow("unreadable status")
            << QByteArray(R"({"paid":false,"status":"x"})") << false << 0LL << false << false;
        // Boost.JSON keeps 9.0 a real number, whose text does not parse as an integer.
        QTest::newRow("real status") << QByteArray(R"({"paid":true,"status":9.0})") << true << 0LL << false << false;
        QTest::newRow("empty") << QByteArray("{}") << false << 0LL << false << false;
    }

    void readsQueryResults()
    {
        QFETCH(QByteArray, body);
        const PaymentQueryResult result = PaymentQueryResult::fromJson(objectOf(body));
        QTEST(result.paid, "paid");
        QTEST(result.status, "status");
        QTEST(result.succeeded(), "succeeded");
        QTEST(result.failed(), "failed");
    }

    void paidThatIsNoBooleanIsAReadFailure()
    {
        // A paid given as text or as a number is not coerced; the read throws JsonTypeError
        // instead.
        for (const char *body : {R"({"paid":"yes","status":9})", R"({"paid":1})", R"({"paid":"true"})"})
            QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, PaymentQueryResult::fromJson(objectOf(body)));
    }

    void readsMemberGroups_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<qint64>("groupId");
        QTest::addColumn<double>("payable");
        QTest::addColumn<bool>("hasValidTerm");
        // The id is looked up in groupId, then id, then memberGroupId, and numeric text is
        // accepted.
        QTest::newRow("groupId") << QByteArray(R"({"groupId":11,"flag":"mvip","price":19.9,"validTerm":30})") << 11LL
                                 << 19.9 << true;
        QTest::newRow("id, limited price pays")
            << QByteArray(R"({"id":12,"flag":"VIP","price":59,"limitedPrice":39})") << 12LL << 39.0 << false;
        QTest::newRow("memberGroupId as text")
            << QByteArray(R"({"memberGroupId":"21","flag":"svip","price":"399"})") << 21LL << 399.0 << false;
        // A null key is skipped and the next key is used, but an unreadable first key stops the
        // lookup at 0 rather than falling through to id 5.
        QTest::newRow("null key falls through")
            << QByteArray(R"({"groupId":null,"id":5,"price":10})") << 5LL << 10.0 << false;
        QTest::newRow("unreadable first key stops") << QByteArray(R"({"groupId":"abc","id":5})") << 0LL << 0.0 << false;
        // The payable price is limitedPrice when it is given and nonzero; a limitedPrice of 0 or
        // null pays the plain price, and a null validTerm reads as absent.
        QTest::newRow("limited price 0 pays price")
            << QByteArray(R"({"id":1,"price":59,"limitedPrice":0})") << 1LL << 59.0 << false;
        QTest::newRow("limited price null")
            << QByteArray(R"({"id":1,"price":59,"limitedPrice":null,"validTerm":null})") << 1LL << 59.0 << false;
    }

    void readsMemberGroups()
    {
        QFETCH(QByteArray, item);
        const MemberGroupPlan plan = MemberGroupPlan::fromJson(objectOf(item));
        QTEST(plan.groupId, "groupId");
        QTEST(plan.payablePrice(), "payable");
        QTEST(plan.validTerm.has_value(), "hasValidTerm");
    }

    void mapsGroupsToTiersAndPeriods_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("validTerm"); // -1: none
        QTest::addColumn<QString>("tier"); // "" none
        QTest::addColumn<QString>("period");
        // The flag is matched case-insensitively: a flag containing svip gives the svip tier,
        // otherwise vip. MVIP gives month, qsvip gives quarter, and a bare vip or svip flag gives
        // a year.
        QTest::newRow("month vip") << "MVIP" << -1 << "vip"
                                   << "month";
        QTest::newRow("quarter svip") << "qsvip" << -1 << "svip"
                                      << "quarter";
        QTest::newRow("svip alone is a year") << "svip" << -1 << "svip"
                                              << "year";
        QTest::newRow("VIP alone is a year") << "VIP" << -1 << "vip"
                                             << "year";
        // Any other flag takes its period from validTerm: 31 days gives month, 92 gives quarter
        // and 366 gives year, while 180 days or no term gives no period.
        QTest::newRow("other flag, 92 days") << "vip_plus" << 92 << "vip"
                                             << "quarter";
        QTest::newRow("other flag, 31 days") << "super-svip" << 31 << "svip"
                                             << "month";
        QTest::newRow("other flag, 366 days") << "vip2" << 366 << "vip"
                                              << "year";
        QTest::newRow("other flag, 180 days") << "vip_plus" << 180 << "vip"
                                              << "";
        QTest::newRow("other flag, no term") << "vip_plus" << -1 << "vip"
                                             << "";
        // A flag without vip gives no tier, but the period still follows the 30-day term.
        QTest::newRow("no vip in the flag") << "month" << 30 << ""
                                            << "month";
    }

    void mapsGroupsToTiersAndPeriods()
    {
        QFETCH(QString, flag);
        QFETCH(int, validTerm);
        QFETCH(QString, tier);
        QFETCH(QString, period);
        MemberGroupPlan plan;
        plan.flag = flag;
        if (validTerm >= 0)
            plan.validTerm = validTerm;
        const auto mapped = memberGroupTierFromPlan(plan);
        const QString tierName = !mapped      ? QString()
            : *mapped == MembershipTier::Svip ? QStringLiteral("svip")
                                              : QStringLiteral("vip");
        QCOMPARE(tierName, tier);
        QCOMPARE(memberGroupPeriodKeyFromPlan(plan).value_or(QString()), period);
    }

    void paymentCallsLandOnTheOriginWhateverTheBasePath()
    {
        TestEnvironment env;
        // The client's base path is /other/v2, yet fixedUrl and the payment calls go to the origin
        // plus /api/v1/pay, while member groups stay under the base path.
        auto client = ApiClient::createClient(env.service().origin() + QStringLiteral("/other/v2"));
        PaymentRepository repository(*client);
        QCOMPARE(repository.fixedUrl(createPath), env.service().origin() + createPath);
        env.service().on("POST", createPath, ScriptedReply::json(R"({"state":true,"data":{"trxNo":"T1","amount":1}})"));
        env.service().on("POST", nativePath, ScriptedReply::json(R"({"ok":true,"data":{"codeUrl":"c","trxNo":"T1"}})"));
        env.service().on("GET", queryPath, ScriptedReply::json(R"({"paid":false,"status":1})"));
        env.service().on("GET", "/other/v2/member/groups", ScriptedReply::ok("[]"));

        await(repository.createOrder(12));
        await(repository.createWechatNativePayment(QStringLiteral("T1")));
        await(repository.queryPayment(QStringLiteral("T 1+2")));
        await(repository.getMemberGroups());

        // createOrder posts only the groupId, and the native call posts only the trxNo.
        QCOMPARE(json::parse(env.service().requestsTo(createPath).value(0).body), json::parse(R"({"groupId":12})"));
        QCOMPARE(json::parse(env.service().requestsTo(nativePath).value(0).body), json::parse(R"({"trxNo":"T1"})"));
        const RecordedRequest query = env.service().requestsTo(queryPath).value(0);
        QCOMPARE(query.method, QStringLiteral("GET"));
        // The query is a GET with trx as a query parameter and no body; the space and the plus
        // survive the encoding.
        QCOMPARE(query.queryValue(QStringLiteral("trx")), QStringLiteral("T 1+2"));
        QVERIFY(query.body.isEmpty());
        QCOMPARE(env.service().countOf(QStringLiteral("/other/v2/member/groups")), 1);
    }

    void readsTheRepliesOfEveryCall()
    {
        TestEnvironment env;
        PaymentRepository &repository = paymentRepositoryProvider();
        // The provider hands back the same instance on every call.
        QCOMPARE(&repository, &paymentRepositoryProvider());
        // The numeric trxNo comes back as its full decimal text, and the amount given as text
        // "168" reads as 168.
        env.service().on("POST", createPath,
                         ScriptedReply::json(R"({"ok":true,"state":true,"data":{"trxNo":20250101123456789,)"
                                             R"("amount":"168","productTitle":"年度会员"}})"));
        env.service().on("POST", nativePath,
                         ScriptedReply::json(R"({"ok":true,"data":{"codeUrl":"weixin:wxpay/bizpayurl?pr=abc",)"
                                             R"("trxNo":20250101123456789}})"));
        env.service().on("GET", queryPath, ScriptedReply::json(R"({"ok":true,"paid":true,"status":"9","data":null})"));
        env.service().on("GET", TestEnvironment::apiPath("/member/groups"),
                         ScriptedReply::ok(R"([{"groupId":11,"flag":"mvip","price":19.9,"validTerm":30},)"
                                           R"({"id":12,"flag":"VIP","price":199,"limitedPrice":168},)"
                                           R"({"memberGroupId":"21","flag":"svip","price":399},3,"x"])"));

        const PaymentCreateResult created = await(repository.createOrder(12));
        QCOMPARE(created.trxNo, QStringLiteral("20250101123456789"));
        QCOMPARE(created.amount, 168.0);
        QCOMPARE(created.productTitle, QStringLiteral("年度会员"));
        const WechatNativePayResult native = await(repository.createWechatNativePayment(created.trxNo));
        QCOMPARE(native.trxNo, QStringLiteral("20250101123456789"));
        QCOMPARE(native.codeUrl, QStringLiteral("weixin:wxpay/bizpayurl?pr=abc"));
        QVERIFY(await(repository.queryPayment(native.trxNo)).succeeded());
        // The entries 3 and "x" are not objects and are skipped, leaving three plans.
        const QList<MemberGroupPlan> groups = await(repository.getMemberGroups());
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.at(0).groupId, 11);
        QCOMPARE(groups.at(1).payablePrice(), 168.0);
        QCOMPARE(groups.at(2).groupId, 21);
    }

    void groupsThatAreNoListAreNone()
    {
        TestEnvironment env;
        // A groups reply that is not a list, whether an object, null or text, yields no plans
        // rather than an error; a raw body of {} yields none as well.
        for (const char *data : {R"({"a":1})", "null", R"("x")"}) {
            env.service().on("GET", TestEnvironment::apiPath("/member/groups"), ScriptedReply::ok(data));
            QVERIFY(await(paymentRepositoryProvider().getMemberGroups()).isEmpty());
        }
        env.service().on("GET", TestEnvironment::apiPath("/member/groups"), ScriptedReply::json("{}"));
        QVERIFY(await(paymentRepositoryProvider().getMemberGroups()).isEmpty());
    }

    // state false is the repository's own, bare ApiException; ok false is
    // refused by the client and arrives as a request error carrying one.
    void keepsTheTwoFailureFormsApart_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // A failure without a message falls back to the default text, and any code that is missing
        // or not an integer becomes -1.
        QTest::newRow("state false, no message") << QByteArray(R"({"state":false})") << -1 << "请求失败";
        QTest::newRow("state false, code as text")
            << QByteArray(R"({"state":false,"code":"4001","msg":"订单不存在"})") << 4001 << "订单不存在";
        QTest::newRow("fractional code") << QByteArray(R"({"state":false,"code":1.5,"message":"坏了"})") << -1
                                         << "坏了";
        // msg is preferred over message, and a msg that is not text is shown as its JSON text.
        QTest::newRow("msg before message")
            << QByteArray(R"({"state":false,"code":7,"msg":"甲","message":"乙"})") << 7 << "甲";
        QTest::newRow("non-text msg") << QByteArray(R"({"state":false,"msg":12})") << -1 << "12";
    }

    void keepsTheTwoFailureFormsApart()
    {
        QFETCH(QByteArray, body);
        TestEnvironment env;
        env.service().on("GET", queryPath, ScriptedReply::json(body));
        env.service().on("POST", createPath, ScriptedReply::json(body));
        // Both query and create raise the same bare form, with the parsed code, the message and no
        // trace id.
        for (ApiException api : {bareFailure(paymentRepositoryProvider().queryPayment(QStringLiteral("T"))),
                                 bareFailure(paymentRepositoryProvider().createOrder(1))}) {
            QTEST(api.code(), "code");
            QTEST(api.message(), "message");
            QVERIFY(!api.traceId());
        }

        // An ok-false failure comes back as a RequestError whose carried ApiException holds the
        // service message.
        env.service().on("GET", queryPath, ScriptedReply::failure(4002, QStringLiteral("已关闭")));
        try {
            await(paymentRepositoryProvider().queryPayment(QStringLiteral("T")));
            QFAIL("ok false did not fail");
        } catch (const RequestError &request) {
            QCOMPARE(request.apiException().message(), QStringLiteral("已关闭"));
        }
    }

    void succeedsWithoutOkAndIgnoresCode()
    {
        TestEnvironment env;
        // A code of 500 does not make the reply a failure when state is true.
        env.service().on("GET", queryPath, ScriptedReply::json(R"({"state":true,"code":500,"paid":false,"status":1})"));
        QCOMPARE(await(paymentRepositoryProvider().queryPayment(QStringLiteral("T"))).status, 1);
        // Only a boolean false in state or ok counts as failure; the text "false" and the number 0
        // do not, so this reply parses and reads as status 2.
        env.service().on("GET", queryPath, ScriptedReply::json(R"({"state":"false","ok":0,"status":2})"));
        QVERIFY(await(paymentRepositoryProvider().queryPayment(QStringLiteral("T"))).failed());
    }

    void repliesOfTheWrongShape_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // Each wrong shape raises a bare ApiException with code -1. A body that is not an object
        // gets the generic message, except for query, which uses its own; a missing or non-object
        // data gets a message specific to the call.
        QTest::newRow("create: array body") << "create" << QByteArray("[1]") << "接口返回格式无效";
        QTest::newRow("create: no data") << "create" << QByteArray(R"({"ok":true})") << "创建订单返回数据无效";
        QTest::newRow("native: text data")
            << "native" << QByteArray(R"({"ok":true,"data":"x"})") << "扫码支付参数返回无效";
        QTest::newRow("native: text body") << "native" << QByteArray(R"("x")") << "接口返回格式无效";
        QTest::newRow("query: array body") << "query" << QByteArray("[]") << "支付状态返回无效";
        QTest::newRow("groups: array body") << "groups" << QByteArray("[]") << "接口返回格式无效";
    }

    void repliesOfTheWrongShape()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, body);
        TestEnvironment env;
        PaymentRepository &repository = paymentRepositoryProvider();
        env.service().on("POST", createPath, ScriptedReply::json(body));
        env.service().on("POST", nativePath, ScriptedReply::json(body));
        env.service().on("GET", queryPath, ScriptedReply::json(body));
        env.service().on("GET", TestEnvironment::apiPath("/member/groups"), ScriptedReply::json(body));
        // The call name picks which repository method to run, with groups as the default.
        const ApiException api = call == "create" ? bareFailure(repository.createOrder(1))
            : call == "native" ? bareFailure(repository.createWechatNativePayment(QStringLiteral("T")))
            : call == "query"  ? bareFailure(repository.queryPayment(QStringLiteral("T")))
                               : bareFailure(repository.getMemberGroups());
        QCOMPARE(api.code(), -1);
        QTEST(api.message(), "message");
    }
};

QTEST_GUILESS_MAIN(PaymentRepositoryTest)
#include "tst_payment_repository.moc"
