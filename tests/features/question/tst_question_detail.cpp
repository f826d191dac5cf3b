/*
 * Tests the question repository and the notifiers built on it against a scripted service. The
 * repository tests check the path, query and body of each call, and which exception each bad reply
 * raises. The provider tests check that one id shares one notifier, that failures show the
 * service's message and can be retried, and that favorite toggles change state only after the
 * service accepts them. They also check that invalidation clears a detail without reloading it,
 * and that the languages holder loads only once, even when that load fails.
 */
#include "support/TestEnvironment.h"

#include "core/state/RootScope.h"
#include "features/question/data/QuestionRepository.h"
#include "features/question/presentation/providers/QuestionDetailNotifier.h"
#include "features/question/presentation/providers/QuestionProviders.h"

#include <QSignalSpy>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// Detail reply for question 88; its points value is text with blanks, which the model trims and
// reads as 12 reward points.
const QByteArray detail88 = R"({"id":88,"title":"Hello","content":"<p>打印 hello</p>","style":"classic",
    "difficulty":"easy","tags":["io"],"outputData":"hello","isFavorited":false,"commentCount":0,"points":" 12 "})";

// Prefixes a relative route with the API base from TestEnvironment, so the tests name routes
// without that base.
QString path(const char *relative)
{
    return TestEnvironment::apiPath(QString::fromLatin1(relative));
}

// Parses a recorded request body; if it is not JSON, a default-constructed value is compared
// instead.
json::value bodyOf(const RecordedRequest &request)
{
    return json::parse(request.body).value_or(json::value());
}

} // namespace

class QuestionDetailTest : public QObject
{
    Q_OBJECT
private slots:
    void repositorySendsTheCalls()
    {
        TestEnvironment env;
        env.service().on("GET", path("/questions/detail"), ScriptedReply::ok(detail88));
        env.service().on("GET", path("/questions/nextquestion"),
                         ScriptedReply::ok(R"({"nextQuestionId":"89","questionSetId":1,"currentOrder":1})"));
        env.service().on("GET", path("/questions/prequestion"), ScriptedReply::ok("null"));
        env.service().on("POST", path("/questions/favorite"), ScriptedReply::ok("null"));
        env.service().on("POST", path("/questions/unfavorite"), ScriptedReply::ok("null"));
        QuestionRepository repository(env.client());

        const Question q = await(repository.getQuestionDetail(88));
        QCOMPARE(q.title, QStringLiteral("Hello"));
        QCOMPARE(q.rewardPoints.value_or(-1), 12);
        // The detail call carries the question id as the id query value.
        QCOMPARE(env.service().requestsTo(path("/questions/detail")).first().queryValue("id"), QStringLiteral("88"));

        const auto next = await(repository.getNextQuestion(88, 1));
        // The next-question id arrives as the text "89" and is still read as the integer 89.
        QCOMPARE(next.questionId.value_or(-1), 89);
        const auto nextRequest = env.service().requestsTo(path("/questions/nextquestion")).first();
        QCOMPARE(nextRequest.queryValue("questionId"), QStringLiteral("88"));
        QCOMPARE(nextRequest.queryValue("questionSetId"), QStringLiteral("1"));
        // A null data reply means there is no previous question, so questionId is empty rather
        // than an error.
        QVERIFY(!await(repository.getPreviousQuestion(88, 1)).questionId);

        await(repository.favoriteQuestion(88));
        await(repository.unfavoriteQuestion(88));
        // Favoriting and unfavoriting both post the same one-field body with the question id.
        const json::value expected = json::object{{"questionId", 88}};
        QCOMPARE(bodyOf(env.service().requestsTo(path("/questions/favorite")).first()), expected);
        QCOMPARE(bodyOf(env.service().requestsTo(path("/questions/unfavorite")).first()), expected);
    }

    void repositoryFailures()
    {
        TestEnvironment env;
        QuestionRepository repository(env.client());
        env.service().on("GET", path("/questions/detail"), ScriptedReply::ok("[1]"));
        // An array where an object is expected raises JsonTypeError from the decoding, not a
        // request error.
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, await(repository.getQuestionDetail(1)));
        env.service().on("GET", path("/questions/nextquestion"), ScriptedReply::ok("7"));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, await(repository.getNextQuestion(1, 2)));
        // The test relies on this registration replacing the earlier ok reply for the same route,
        // so the next detail call sees the 404.
        env.service().on("GET", path("/questions/detail"), ScriptedReply::failure(404, "题目不存在"));
        QVERIFY_THROWS_EXCEPTION(RequestError, await(repository.getQuestionDetail(1)));
    }

    void favouritesPageQuery()
    {
        TestEnvironment env;
        env.service().on("GET", path("/questions/favorites"),
                         ScriptedReply::ok(R"({"items":[{"id":88,"title":"Hello"},"junk"],"total":45,"page":2})"));
        QuestionRepository repository(env.client());
        const auto page = await(repository.getFavoriteQuestions(2));
        // The "junk" element is skipped, so only one item is left out of the two sent.
        QCOMPARE(page.items.size(), 1);
        // No hasMore is sent, so it is derived: page 2 times page size 20 is 40, which is less
        // than the total 45, so there is more.
        QVERIFY(page.hasMore);
        const auto request = env.service().requestsTo(path("/questions/favorites")).first();
        QCOMPARE(request.queryValue("page"), QStringLiteral("2"));
        QCOMPARE(request.queryValue("pageSize"), QStringLiteral("20"));
    }

    void firstReadLoadsAndLaterReadsShareIt()
    {
        TestEnvironment env;
        // The 50 ms delay lets the test see the Loading state before the reply lands.
        env.service().on("GET", path("/questions/detail"), ScriptedReply::ok(detail88).afterMs(50));
        QuestionDetailNotifier &notifier = questionDetailProvider(88);
        QCOMPARE(notifier.kind(), QuestionDetailNotifier::Loading);
        QTRY_COMPARE(notifier.kind(), QuestionDetailNotifier::Loaded);
        QCOMPARE(notifier.question().id, 88);
        QCOMPARE(&questionDetailProvider(88), &notifier);
        QVERIFY(&questionDetailProvider(89) != &notifier);
        // The notifier for id 89 sends its own detail request, so the route is hit twice in all.
        QTRY_COMPARE(env.service().countOf(path("/questions/detail")), 2);
    }

    void failureShowsTheMessageAndRetryLoads()
    {
        TestEnvironment env;
        env.service().onSequence("GET", path("/questions/detail"),
                                 {ScriptedReply::failure(404, "题目不存在"), ScriptedReply::ok(detail88)});
        QuestionDetailNotifier &notifier = questionDetailProvider(88);
        QTRY_COMPARE(notifier.kind(), QuestionDetailNotifier::Error);
        QCOMPARE(notifier.message(), QStringLiteral("题目不存在"));
        // A retry goes back to Loading at once, before the second scripted reply (the ok detail)
        // arrives.
        notifier.loadDetail();
        QCOMPARE(notifier.kind(), QuestionDetailNotifier::Loading);
        QTRY_COMPARE(notifier.kind(), QuestionDetailNotifier::Loaded);
    }

    void malformedReplyGivesOneSentence()
    {
        TestEnvironment env;
        env.service().on("GET", path("/questions/detail"), ScriptedReply::ok(R"({"id":"88"})"));
        QuestionDetailNotifier &notifier = questionDetailProvider(88);
        QTRY_COMPARE(notifier.kind(), QuestionDetailNotifier::Error);
        // An id sent as text fails decoding, and the notifier shows one fixed sentence rather than
        // the decoder's error text.
        QCOMPARE(notifier.message(), QStringLiteral("服务返回的数据有误，请稍后重试"));
    }

    void toggleFavoriteFlipsAfterTheServiceAccepts()
    {
        TestEnvironment env;
        env.service().on("GET", path("/questions/detail"), ScriptedReply::ok(detail88));
        // The favorite reply is delayed so the test can see the flag still unchanged while the
        // request is open.
        env.service().on("POST", path("/questions/favorite"), ScriptedReply::ok("null").afterMs(50));
        env.service().on("POST", path("/questions/unfavorite"), ScriptedReply::ok("null"));
        QuestionDetailNotifier &notifier = questionDetailProvider(88);

        // A toggle while the detail is still loading sends no request, which the count of 0 below
        // confirms.
        notifier.toggleFavorite(); // still loading: nothing
        QTRY_COMPARE(notifier.kind(), QuestionDetailNotifier::Loaded);
        QCOMPARE(env.service().countOf(path("/questions/favorite")), 0);

        notifier.toggleFavorite();
        // The flag is not set ahead of the reply; it flips only once the service has accepted.
        QVERIFY(!notifier.question().isFavorited); // not before the reply
        QTRY_VERIFY(notifier.question().isFavorited);
        notifier.toggleFavorite();
        QTRY_VERIFY(!notifier.question().isFavorited);
        QCOMPARE(env.service().countOf(path("/questions/favorite")), 1);
        QCOMPARE(env.service().countOf(path("/questions/unfavorite")), 1);
    }

    void failedToggleChangesNothing()
    {
        TestEnvironment env;
        env.service().on("GET", path("/questions/detail"), ScriptedReply::ok(detail88));
        env.service().on("POST", path("/questions/favorite"), ScriptedReply::failure(500, "服务繁忙", 500));
        QuestionDetailNotifier &notifier = questionDetailProvider(88);
        QTRY_COMPARE(notifier.kind(), QuestionDetailNotifier::Loaded);
        // The state pointer is kept so the test can show that a failed toggle neither replaces the
        // state nor emits stateChanged.
        const auto before = notifier.statePtr();
        QSignalSpy changes(&notifier, &Holder::stateChanged);
        notifier.toggleFavorite();
        QTRY_COMPARE(env.service().countOf(path("/questions/favorite")), 1);
        QTest::qWait(scaledMs(50)); // nothing more: the failed toggle changes nothing
        QCOMPARE(changes.count(), 0);
        QCOMPARE(notifier.statePtr(), before);
    }

    void invalidatedDetailLoadsAgainOnlyWhenAsked()
    {
        TestEnvironment env;
        env.service().on("GET", path("/questions/detail"), ScriptedReply::ok(detail88));
        QuestionDetailNotifier &notifier = questionDetailProvider(88);
        QTRY_COMPARE(notifier.kind(), QuestionDetailNotifier::Loaded);

        RootScope::instance().invalidate(questionHolders::questionDetail);
        // Invalidation drops the loaded detail back to Initial at once, with no signal from the
        // service involved.
        QCOMPARE(notifier.kind(), QuestionDetailNotifier::Initial);
        QTest::qWait(scaledMs(30)); // nothing more: no load until asked
        QCOMPARE(env.service().countOf(path("/questions/detail")), 1);

        notifier.ensureLoaded();
        QTRY_COMPARE(notifier.kind(), QuestionDetailNotifier::Loaded);
        // Once the detail is Loaded, ensureLoaded sends nothing, so the detail route is hit
        // exactly twice: the first load and the one after invalidation.
        notifier.ensureLoaded();
        QCOMPARE(env.service().countOf(path("/questions/detail")), 2);
    }

    void languagesLoadOnce()
    {
        TestEnvironment env;
        env.service().on(
            "GET", path("/runs/languages"),
            ScriptedReply::ok(R"({"languages":[{"id":"python3","name":"Python 3"},{"id":"cpp17","name":"C++17"}]})"));
        LanguagesHolder &languages = languagesProvider();
        // The languages provider starts its request on first read, so it is loading straight away.
        QVERIFY(languages.loading());
        QTRY_VERIFY(languages.hasValue());
        QCOMPARE(languages.current()->size(), 2);
        QCOMPARE(languages.current()->at(1).id, QStringLiteral("cpp17"));
        // variantValue gives each language as a map with a name key, in the order the service sent
        // them.
        const QVariantMap first = languages.variantValue().toList().first().toMap();
        QCOMPARE(first.value("name").toString(), QStringLiteral("Python 3"));
        QCOMPARE(&languagesProvider(), &languages);
        // A second read returns the same holder without a second request.
        QCOMPARE(env.service().countOf(path("/runs/languages")), 1);
    }

    void languagesFailureStays_data()
    {
        QTest::addColumn<QByteArray>("data");
        // An empty row stands for a service failure; the other two rows are ok replies whose data
        // fails decoding.
        QTest::newRow("service failure") << QByteArray();
        QTest::newRow("element not an object") << QByteArray(R"({"languages":["python3"]})");
        QTest::newRow("no list") << QByteArray(R"({"items":[]})");
    }
    void languagesFailureStays()
    {
        QFETCH(QByteArray, data);
        TestEnvironment env;
        env.service().on("GET", path("/runs/languages"),
                         data.isEmpty() ? ScriptedReply::failure(500, "服务繁忙", 500) : ScriptedReply::ok(data));
        LanguagesHolder &languages = languagesProvider();
        QTRY_VERIFY(languages.hasError());
        QVERIFY(!languages.error().isEmpty());
        // Reading the provider again after an error sends no new request and keeps the error, so
        // the count stays at one.
        languagesProvider();
        QTest::qWait(scaledMs(30)); // nothing more: the error is not read again
        QVERIFY(languages.hasError());
        QCOMPARE(env.service().countOf(path("/runs/languages")), 1);
    }
};

QTEST_GUILESS_MAIN(QuestionDetailTest)
#include "tst_question_detail.moc"
