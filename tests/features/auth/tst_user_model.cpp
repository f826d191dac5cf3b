/*
 * Tests how User::fromJson reads a user object, how VipLevel turns text into a level, and whether
 * toJson round-trips. fromJson needs an integer id, a nickname and a level. Optional fields must
 * have the right type. Wrong input throws json::JsonTypeError. The read helper parses a literal,
 * and each slot either checks the fields or, through a _data table, runs one row per case.
 */
#include "features/auth/data/models/User.h"

#include "core/utils/ResourceUrl.h"

#include <QTest>

using namespace morvane;

class UserModelTest : public QObject
{
    Q_OBJECT
private:
    // Dereferences the parse result without a check, so every text passed here must be valid JSON.
    static User read(const char *text) { return User::fromJson(*json::parse(QByteArray(text))); }

private slots:
    void minimalUser()
    {
        // The level is matched regardless of case, so lower-case "svip" still gives Svip.
        const User user = read(R"({"id":1,"nickname":"小明","vipLevel":"svip"})");
        QCOMPARE(user.id(), 1);
        QCOMPARE(user.nickname(), QString("小明"));
        QCOMPARE(user.vipLevel(), VipLevel::Svip);
        // Absent optional fields come back empty rather than defaulted, and both verified flags
        // default to false.
        QVERIFY(!user.avatarUrl() && !user.signature() && !user.vipExpireAt());
        QVERIFY(!user.emailVerified() && !user.phoneVerified());
    }

    void rejectsWrongTypes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("id as text") << QByteArray(R"({"id":"1","nickname":"a","vipLevel":"FREE"})");
        // A fractional id is rejected rather than truncated.
        QTest::newRow("id fraction") << QByteArray(R"({"id":1.5,"nickname":"a","vipLevel":"FREE"})");
        QTest::newRow("no nickname") << QByteArray(R"({"id":1,"vipLevel":"FREE"})");
        QTest::newRow("no level") << QByteArray(R"({"id":1,"nickname":"a"})");
        QTest::newRow("avatar number") << QByteArray(R"({"id":1,"nickname":"a","vipLevel":"FREE","avatarUrl":5})");
        QTest::newRow("flag as number") << QByteArray(R"({"id":1,"nickname":"a","vipLevel":"FREE","emailVerified":1})");
        // An expiry string that cannot be read as a date throws; it is not quietly dropped.
        QTest::newRow("bad expiry") << QByteArray(R"({"id":1,"nickname":"a","vipLevel":"VIP","vipExpireAt":"soon"})");
        QTest::newRow("not an object") << QByteArray("[1]");
    }
    void rejectsWrongTypes()
    {
        QFETCH(QByteArray, body);
        // Every row must throw JsonTypeError in particular, not just any exception.
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, User::fromJson(*json::parse(body)));
    }

    void levels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("level");
        QTest::newRow("vip") << "vip" << int(VipLevel::Vip);
        QTest::newRow("Vip") << "Vip" << int(VipLevel::Vip);
        QTest::newRow("SVIP") << "SVIP" << int(VipLevel::Svip);
        // "vıp" upper-cases to "VIP", so this row shows that levels are compared in upper-cased
        // form.
        QTest::newRow("dotless i upper-cases to VIP") << "vıp" << int(VipLevel::Vip);
        // Unknown names and the empty string fall back to Free instead of throwing.
        QTest::newRow("gold") << "gold" << int(VipLevel::Free);
        QTest::newRow("empty") << "" << int(VipLevel::Free);
    }
    void levels()
    {
        QFETCH(QString, text);
        QFETCH(int, level);
        QCOMPARE(int(VipLevel::fromString(text)), level);
        // The QString and UTF-8 entry points must give the same level for every row.
        QCOMPARE(int(VipLevel::fromUtf8(text.toStdString())), level);
    }

    void avatarsAndRoundTrip()
    {
        const User relative = read(
            R"({"id":2,"nickname":"a","vipLevel":"VIP","avatarUrl":"u/a.png","signature":"hi","vipExpireAt":"2027-01-02T03:04:05.678+08:00","emailVerified":true})");
        // A relative avatar path is stored already resolved through resolveResourceUrl.
        QCOMPARE(relative.avatarUrl(), resolveResourceUrl(QStringLiteral("u/a.png")));
        QVERIFY(relative.vipExpireAt()->isValid());
        // "F" is no known level and so reads as Free; an absolute avatar URL is kept exactly as
        // given.
        const char *absolute = "{\"id\":1,\"nickname\":\"a\",\"vipLevel\":\"F\",\"avatarUrl\":\"https:/"
                               "/x/a.png\"}";
        QCOMPARE(read(absolute).avatarUrl(),
                 std::optional<QString>("https:/"
                                        "/x/a.png"));
        // An avatar of only whitespace reads as no avatar.
        QVERIFY(!read(R"({"id":1,"nickname":"a","vipLevel":"F","avatarUrl":"   "})").avatarUrl());

        const json::object encoded = relative.toJson();
        // Serialization writes id, nickname and avatarUrl first, in that order, and the avatar is
        // written in resolved form, so it starts with "http".
        const QByteArray prefix = "{\"id\":2,\"nickname\":\"a\",\"avatarUrl\":\"http";
        QVERIFY(json::serialize(encoded).startsWith(prefix));
        // The level is written in lower case even though it was read as "VIP".
        QCOMPARE(json::toQString(encoded.at("vipLevel").as_string()), QString("vip"));
        // Reading the encoded object back must give a User equal to the one first read.
        QCOMPARE(User::fromJson(encoded), relative);
    }
};

QTEST_GUILESS_MAIN(UserModelTest)
#include "tst_user_model.moc"
