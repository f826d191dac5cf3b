/*
 * Checks three things about VipAvatarPainter. First, initialOf picks the first visible whole
 * character, in upper case, or "U" when nothing shows. Second, the level text sets the ring width
 * and with it the painter's side. Third, one picture URL is downloaded once for every avatar that
 * shows it.
 */
#include "support/TestEnvironment.h"

#include "shared/widgets/VipAvatarPainter.h"

#include <QBuffer>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>

#include <memory>
#include <vector>

using morvane::VipAvatarPainter;
using namespace morvane::test;

class VipAvatarPainterTest : public QObject
{
    Q_OBJECT
private slots:
    void takesTheFirstWholeCharacter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("empty") << QString() << "U";
        QTest::newRow("lower case") << "alice"
                                    << "A";
        QTest::newRow("Han") << QStringLiteral("小明") << QStringLiteral("小");
        // A surrogate pair and an emoji with a modifier stay whole.
        QTest::newRow("astral") << QStringLiteral("\U0001D4D0bc") << QStringLiteral("\U0001D4D0");
        QTest::newRow("emoji") << QStringLiteral("\U0001F44B\U0001F3FDhi") << QStringLiteral("\U0001F44B\U0001F3FD");
        // Only the base letter is upper-cased; the combining accent stays attached to it.
        QTest::newRow("combining accent") << QStringLiteral("e\u0301mile") << QStringLiteral("E\u0301");
        // A lone surrogate cannot be combined with anything, so it comes back unchanged rather
        // than being skipped.
        QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << QString(QChar(0xD83D));
        // What draws nothing is passed over.
        QTest::newRow("direction override") << QStringLiteral("\u202Ealice") << "A";
        // Combining marks with no base, a zero-width space and a plain space are all passed over
        // before the Han character.
        QTest::newRow("marks on nothing") << QStringLiteral("\u0301\u0301\u200B 小明") << QStringLiteral("小");
        QTest::newRow("nothing that shows") << QStringLiteral("\u202E\u200F ") << "U";
    }

    void takesTheFirstWholeCharacter()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(VipAvatarPainter::initialOf(name), initial);
    }

    void readsTheLevelTextInAnyCase_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<qreal>("ring");
        QTest::newRow("svip") << "svip" << qreal(3.2);
        QTest::newRow("SVIP") << "SVIP" << qreal(3.2);
        QTest::newRow("vip") << "Vip" << qreal(2.6);
        // A padded " vip" gets no ring, so the level must match exactly apart from letter case.
        QTest::newRow("padded") << " vip" << qreal(0);
        QTest::newRow("free") << "free" << qreal(0);
        QTest::newRow("unknown") << "gold" << qreal(0);
        QTest::newRow("empty") << "" << qreal(0);
    }

    void readsTheLevelTextInAnyCase()
    {
        QFETCH(QString, level);
        QFETCH(qreal, ring);
        VipAvatarPainter painter;
        painter.setRadius(20);
        painter.setLevel(level);
        QCOMPARE(painter.ringWidth(), ring);
        // The side is the avatar's diameter plus a ring on each side, e.g. 2 × (20 + 3.2) = 46.4
        // for "svip".
        QCOMPARE(painter.side(), 2 * (20 + ring));
    }

    // The rail, the header and the profile show one learner's picture: one
    // download serves every avatar of it, also one made after it arrived.
    void onePictureIsFetchedOnce()
    {
        TestEnvironment env;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The reply is held back 100 ms, so all four avatars ask for the picture while the
        // download is still in flight.
        env.service().on("GET", "/pictures/me.png", [png](const RecordedRequest &) {
            ScriptedReply reply = ScriptedReply::json(png);
            reply.contentType = "image/png";
            return reply.afterMs(100);
        });
        QQmlEngine engine;
        std::vector<std::unique_ptr<VipAvatarPainter>> avatars;
        const auto addAvatar = [&] {
            auto avatar = std::make_unique<VipAvatarPainter>();
            // Each painter gets the engine's root context, as it would have if QML had created it.
            QQmlEngine::setContextForObject(avatar.get(), engine.rootContext());
            QQmlParserStatus *status = avatar.get();
            // The parser-status calls are made by hand, in the order QML uses: classBegin, then
            // the URL set as a binding would be, then componentComplete.
            status->classBegin();
            avatar->setAvatarUrl(env.service().origin() + "/pictures/me.png");
            status->componentComplete();
            avatars.push_back(std::move(avatar));
        };
        for (int i = 0; i < 4; ++i)
            addAvatar();
        for (const auto &avatar : avatars)
            QTRY_VERIFY(avatar->hasPicture());
        addAvatar();
        // The fifth avatar is checked without waiting: it must show the picture that has already
        // arrived.
        QVERIFY(avatars.back()->hasPicture());
        // Five avatars are shown but only one request reaches the fake service.
        QCOMPARE(env.service().countOf("/pictures/me.png"), 1);
    }
};

QTEST_MAIN(VipAvatarPainterTest)
#include "tst_vip_avatar_painter.moc"
