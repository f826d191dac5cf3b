/*
 * Tests how family members and invite codes are read from server JSON, and which list shapes
 * FamilyRepository::readMembers accepts. FamilyMember::fromJson takes the role of the list it came
 * from. It falls back between alternative keys for the id and the bound time. Ids and names must
 * have the right type, while an unreadable time simply becomes none. InviteCode::fromJson takes an
 * explicit current instant, so relative lifetimes give fixed results. It also picks the code, the
 * QR payload and the expiry from several alternative keys. Expected local times are built with the
 * same local-time conversion the parser is expected to use, so the checks hold in any time zone.
 */
#include "core/utils/ResourceUrl.h"
#include "features/family/data/FamilyRepository.h"
#include "features/family/data/models/FamilyMember.h"
#include "features/family/data/models/InviteCode.h"

#include <QTest>

using namespace morvane;

namespace {

json::value parsed(const char *text)
{
    // Dereferences the parse result unchecked, so every fixture must be valid JSON.
    return *json::parse(QByteArray(text));
}

// A fixed local instant used as "now" for every invite row, so that expiresIn offsets compare
// exactly.
const qint64 now = QDateTime(QDate(2026, 12, 1), QTime(10, 0)).toMSecsSinceEpoch();

// Epoch milliseconds for a wall-clock time in the local zone; this matches how time strings
// without an offset are expected to be read.
qint64 localMs(int y, int m, int d, int h, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s)).toMSecsSinceEpoch();
}

} // namespace

class FamilyModelsTest : public QObject
{
    Q_OBJECT
private slots:
    void readsAMember_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("parentList");
        QTest::addColumn<qint64>("bindingId");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<bool>("isParent");
        QTest::addColumn<qint64>("boundAtMs"); // -1: none

        // relationType 2 gives a child, and a numeric boundAt is taken as epoch milliseconds.
        QTest::newRow("full child") << QByteArray(
            R"({"bindingId":11,"userId":3,"nickname":"小红","relationType":2,"boundAt":1709625600000})")
                                    << false << qint64(11) << "小红" << false << qint64(1709625600000);
        // relationType 1 makes a parent even in the children list, so relationType overrides the
        // list role.
        QTest::newRow("relationType 1 in the children list")
            << QByteArray(R"({"bindingId":5,"relationType":1})") << false << qint64(5) << "" << true << qint64(-1);
        // The relation type is truncated before it is compared, so 1.7 counts as 1.
        QTest::newRow("relationType 1.7 is cut to 1")
            << QByteArray(R"({"relationType":1.7})") << false << qint64(0) << "" << true << qint64(-1);
        // Without relationType, the role comes from the list, and id stands in for bindingId.
        QTest::newRow("no relationType in the parents list")
            << QByteArray(R"({"id":12,"nickname":"妈妈"})") << true << qint64(12) << "妈妈" << true << qint64(-1);
        // A null bindingId counts as absent, so id is used.
        QTest::newRow("id when bindingId is null")
            << QByteArray(R"({"bindingId":null,"id":7})") << false << qint64(7) << "" << false << qint64(-1);
        // bindingId takes precedence over id when both are present.
        QTest::newRow("bindingId before id")
            << QByteArray(R"({"bindingId":8,"id":7})") << false << qint64(8) << "" << false << qint64(-1);
        // With neither id, the result is 0, and a null nickname becomes the empty string.
        QTest::newRow("neither id") << QByteArray(R"({"nickname":null})") << false << qint64(0) << "" << false
                                    << qint64(-1);
        // A fractional id is truncated here (9.9 gives 9), unlike User ids, which throw.
        QTest::newRow("fraction cut") << QByteArray(R"({"bindingId":9.9})") << false << qint64(9) << "" << false
                                      << qint64(-1);
        // createdAt is the fallback for the bound time; both the "T" and the space separator are
        // expected to parse.
        QTest::newRow("createdAt when boundAt is absent") << QByteArray(R"({"createdAt":"2024-03-05T08:00:00"})")
                                                          << true << qint64(0) << "" << true << localMs(2024, 3, 5, 8);
        QTest::newRow("createdAt when boundAt is null")
            << QByteArray(R"({"boundAt":null,"createdAt":"2024-03-05 08:00:00"})") << true << qint64(0) << "" << true
            << localMs(2024, 3, 5, 8);
        // An unreadable boundAt is final: createdAt is not consulted.
        QTest::newRow("unreadable boundAt") << QByteArray(R"({"boundAt":"soon","createdAt":"2024-03-05T08:00:00"})")
                                            << false << qint64(0) << "" << false << qint64(-1);
        // A bound time of the wrong type gives none instead of throwing.
        QTest::newRow("boundAt as a boolean")
            << QByteArray(R"({"boundAt":true})") << false << qint64(0) << "" << false << qint64(-1);
        // An explicit offset fixes the instant, so the expected milliseconds do not depend on the
        // local zone.
        QTest::newRow("boundAt with an offset") << QByteArray(R"({"boundAt":"2024-03-05T00:00:00Z"})") << false
                                                << qint64(0) << "" << false << qint64(1709596800000);
    }

    void readsAMember()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, parentList);
        QFETCH(qint64, bindingId);
        QFETCH(QString, nickname);
        QFETCH(bool, isParent);
        QFETCH(qint64, boundAtMs);
        // The list role comes from the row, which lets rows check how relationType overrides it.
        const FamilyMember member =
            FamilyMember::fromJson(parsed(json.constData()), parentList ? FamilyRole::Parent : FamilyRole::Child);
        QCOMPARE(member.bindingId, bindingId);
        QCOMPARE(member.nickname, nickname);
        QCOMPARE(member.role == FamilyRole::Parent, isParent);
        // The -1 marker in the table stands for "no bound time".
        QCOMPARE(member.boundAt.has_value(), boundAtMs >= 0);
        if (member.boundAt)
            QCOMPARE(member.boundAt->toMSecsSinceEpoch(), boundAtMs);
    }

    void resolvesTheAvatarAndDropsABlankOne()
    {
        const auto read = [](const char *text) {
            // Only the avatar field matters here, so the lambda returns just that.
            return FamilyMember::fromJson(parsed(text), FamilyRole::Child).avatarUrl;
        };
        QCOMPARE(read(R"({"avatarUrl":"/avatars/a.png"})"), resolveResourceUrl(QStringLiteral("/avatars/a.png")));
        // A path with a leading slash is resolved to an absolute http(s) URL.
        QVERIFY(read(R"({"avatarUrl":"/avatars/a.png"})")->startsWith(QLatin1String("http")));
        // A blank avatar and a null avatar both read as none.
        QCOMPARE(read(R"({"avatarUrl":"  "})"), std::nullopt);
        QCOMPARE(read(R"({"avatarUrl":null})"), std::nullopt);
    }

    void memberTypesAreStrict_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Ids, the relation type, the nickname and the avatar must have their JSON types exactly;
        // text ids and boolean ids throw.
        QTest::newRow("bindingId as text") << QByteArray(R"({"bindingId":"11"})");
        QTest::newRow("id as text") << QByteArray(R"({"id":"7"})");
        QTest::newRow("userId as boolean") << QByteArray(R"({"userId":true})");
        QTest::newRow("relationType as text") << QByteArray(R"({"relationType":"1"})");
        QTest::newRow("nickname as number") << QByteArray(R"({"nickname":5})");
        QTest::newRow("avatarUrl as object") << QByteArray(R"({"avatarUrl":{}})");
        // A non-object member throws as well.
        QTest::newRow("not an object") << QByteArray(R"([1])");
    }

    void memberTypesAreStrict()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError,
                                 FamilyMember::fromJson(parsed(json.constData()), FamilyRole::Child));
    }

    void listRule_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<qint64>>("ids");
        // A bare array or the "list" field of an object is read, and ids keep their order.
        QTest::newRow("array") << QByteArray(R"([{"bindingId":1},{"bindingId":2}])") << QList<qint64>{1, 2};
        QTest::newRow("object with list") << QByteArray(R"({"list":[{"id":3}]})") << QList<qint64>{3};
        // A missing or null list, and a top level that is null, text or a number, all give an
        // empty list rather than an error.
        QTest::newRow("object without list") << QByteArray(R"({"total":0})") << QList<qint64>{};
        QTest::newRow("object with null list") << QByteArray(R"({"list":null})") << QList<qint64>{};
        QTest::newRow("null") << QByteArray("null") << QList<qint64>{};
        QTest::newRow("text") << QByteArray(R"("none")") << QList<qint64>{};
        QTest::newRow("number") << QByteArray("3") << QList<qint64>{};
    }

    void listRule()
    {
        QFETCH(QByteArray, data);
        QFETCH(QList<qint64>, ids);
        QList<qint64> read;
        // Collects the binding ids in list order, so the comparison also checks ordering.
        for (const FamilyMember &member : FamilyRepository::readMembers(parsed(data.constData()), FamilyRole::Child))
            read << member.bindingId;
        QCOMPARE(read, ids);
    }

    void listShapeErrors_data()
    {
        QTest::addColumn<QByteArray>("data");
        // A "list" that is not an array throws, and so does any element that is not an object.
        QTest::newRow("list not an array") << QByteArray(R"({"list":{}})");
        QTest::newRow("element not an object") << QByteArray(R"([{"id":1},2])");
        // One member of the wrong shape fails the whole list.
        QTest::newRow("one bad member") << QByteArray(R"([{"id":1},{"bindingId":"11"}])");
    }

    void listShapeErrors()
    {
        QFETCH(QByteArray, data);
        // Shape errors throw whichever role is passed.
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError,
                                 FamilyRepository::readMembers(parsed(data.constData()), FamilyRole::Parent));
    }

    void readsAnInviteCode_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<qint64>("expiresAtMs");

        // expiresIn is in seconds: 600 gives now + 600000 ms.
        QTest::newRow("full") << QByteArray(
            "{\"inviteCode\":\"AB12CD\",\"qrPayload\":\"https://x/bind?c=AB12CD\",\"expiresIn\":600}")
                              << "AB12CD"
                              << "https://x/bind?c=AB12CD" << now + 600000;
        // A null inviteCode falls back to "code", an integer code becomes its decimal text, and
        // the payload falls back to the code. Without any expiry field, the lifetime defaults to
        // 600 s.
        QTest::newRow("code fallback, integer code") << QByteArray(R"({"inviteCode":null,"code":123456})") << "123456"
                                                     << "123456" << now + 600000;
        // With no code at all, the code and the payload are empty, and the default lifetime still
        // applies.
        QTest::newRow("no code at all") << QByteArray("{}") << ""
                                        << "" << now + 600000;
        QTest::newRow("payload falls to the code") << QByteArray(R"({"code":"Q1"})") << "Q1"
                                                   << "Q1" << now + 600000;
        // A null qrPayload is skipped, and qrcodeText is preferred over codeUrl.
        QTest::newRow("qrcodeText") << QByteArray(R"({"code":"Q1","qrPayload":null,"qrcodeText":"t1","codeUrl":"u"})")
                                    << "Q1"
                                    << "t1" << now + 600000;
        // codeUrl is the last payload key tried before the code itself.
        QTest::newRow("codeUrl last") << QByteArray("{\"code\":\"Q1\",\"codeUrl\":\"weixin://x\"}") << "Q1"
                                      << "weixin://x" << now + 600000;
        // An empty payload string counts as present and is not replaced by the code.
        QTest::newRow("empty payload is kept") << QByteArray(R"({"code":"Q1","qrText":""})") << "Q1"
                                               << "" << now + 600000;
        // A numeric payload is turned into text.
        QTest::newRow("numeric payload") << QByteArray(R"({"code":"Q1","qrcodePayload":42})") << "Q1"
                                         << "42" << now + 600000;
        // A numeric expireAt is an absolute time in epoch milliseconds.
        QTest::newRow("expireAt ms") << QByteArray(R"({"code":"c","expireAt":1709625600000})") << "c"
                                     << "c" << qint64(1709625600000);
        // An expireAt string without an offset is read as local time.
        QTest::newRow("expireAt ISO") << QByteArray(R"({"code":"c","expireAt":"2026-12-01T10:05:00"})") << "c"
                                      << "c" << localMs(2026, 12, 1, 10, 5);
        // A null expireAt falls through to expiresAt.
        QTest::newRow("expiresAt when expireAt is null")
            << QByteArray(R"({"code":"c","expireAt":null,"expiresAt":"2026-12-01T10:03:00"})") << "c"
            << "c" << localMs(2026, 12, 1, 10, 3);
        // Only an absent or null expireAt lets expiresAt in.
        QTest::newRow("unreadable expireAt uses expiresIn")
            << QByteArray(R"({"code":"c","expireAt":"later","expiresAt":"2026-12-01T10:03:00","expiresIn":300})") << "c"
            << "c" << now + 300000;
        // An expireAt of the wrong type is ignored, and expiresIn 60.9 is truncated to 60 s,
        // giving now + 60000.
        QTest::newRow("expireAt of another type")
            << QByteArray(R"({"code":"c","expireAt":true,"expiresIn":60.9})") << "c"
            << "c" << now + 60000;
        // A null expiresIn gives the default 600 s.
        QTest::newRow("expiresIn null") << QByteArray(R"({"code":"c","expiresIn":null})") << "c"
                                        << "c" << now + 600000;
        // The offset is clamped to 100 years of 366 days (3162240000000 ms) after now.
        QTest::newRow("expiresIn past a century") << QByteArray(R"({"code":"c","expiresIn":333333333333333383})") << "c"
                                                  << "c" << now + 100LL * 366 * 24 * 3600 * 1000;
        // Negative lifetimes are clamped to the same span before now.
        QTest::newRow("expiresIn far below zero")
            << QByteArray(R"({"code":"c","expiresIn":-9223372036854775807})") << "c"
            << "c" << now - 100LL * 366 * 24 * 3600 * 1000;
    }

    void readsAnInviteCode()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, code);
        QFETCH(QString, payload);
        QFETCH(qint64, expiresAtMs);
        // Passing now explicitly makes relative expiry times exact.
        const InviteCode invite = InviteCode::fromJson(parsed(json.constData()), now);
        QCOMPARE(invite.code, code);
        QCOMPARE(invite.qrPayload, payload);
        QCOMPARE(invite.expiresAt.toMSecsSinceEpoch(), expiresAtMs);
    }

    void inviteCodeTypesAreStrict()
    {
        // An expiresIn given as text throws, and so does a top level that is not an object.
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, InviteCode::fromJson(parsed(R"({"expiresIn":"600"})"), now));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, InviteCode::fromJson(parsed(R"([])"), now));
    }

    void remainingTimeIsClamped()
    {
        // Remaining time is expiresAt minus the given instant, clamped at zero. With 90 s it is
        // 90000 ms at now, 500 ms at now + 89500, and 0 at the expiry and after it.
        const InviteCode invite = InviteCode::fromJson(parsed(R"({"code":"c","expiresIn":90})"), now);
        QCOMPARE(invite.remainingTime(now), 90000);
        QCOMPARE(invite.remainingTime(now + 89500), 500);
        QCOMPARE(invite.remainingTime(now + 90000), 0);
        QCOMPARE(invite.remainingTime(now + 3600000), 0);
    }
};

QTEST_GUILESS_MAIN(FamilyModelsTest)
#include "tst_family_models.moc"
