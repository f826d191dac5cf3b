/*
 * Tests the favorites list notifier against a scripted service that answers each GET to the
 * favorites path with the next reply in a fixed sequence. Pages are appended as the test calls
 * loadMore. A request sent while one is in flight, or after the last page, must do nothing. A
 * failed later page must leave the loaded list alone, while a failed first page ends in an error.
 * A reply that arrives after a reload must change nothing. The last test checks the tile texts the
 * list model builds from each item.
 */
#include "support/TestEnvironment.h"

#include "core/state/RootScope.h"
#include "features/question/presentation/providers/FavoriteQuestionsNotifier.h"
#include "features/question/presentation/providers/QuestionProviders.h"

#include <QSignalSpy>
#include <QTest>

namespace morvane {
using namespace morvane::test;

namespace {

// Full path the scripted service matches; every favorites request in these tests is counted
// against it.
const QString favoritesPath = QStringLiteral("/api/v1/questions/favorites");

// Builds one favorites reply holding ids first to first+count-1 with a fixed total of 45, so the
// replies for pages 1, 2 and 3 below (20, 20 and 5 items) add up to exactly that total.
QByteArray pageOf(int first, int count, int page, bool hasMore)
{
    QStringList items;
    for (int id = first; id < first + count; ++id)
        items.append(QStringLiteral("{\"id\":%1,\"title\":\"题 %1\"}").arg(id));
    return QStringLiteral("{\"items\":[%1],\"total\":45,\"page\":%2,\"hasMore\":%3}")
        .arg(items.join(u','))
        .arg(page)
        .arg(hasMore ? u"true"_qs : u"false"_qs)
        .toUtf8();
}

} // namespace

class FavoriteQuestionsTest : public QObject
{
    Q_OBJECT
private slots:
    void pagesAppendAndStop()
    {
        TestEnvironment env;
        env.service().onSequence("GET", favoritesPath,
                                 {ScriptedReply::ok(pageOf(1, 20, 1, true)), ScriptedReply::ok(pageOf(21, 20, 2, true)),
                                  ScriptedReply::ok(pageOf(41, 5, 3, false))});
        FavoriteQuestionsNotifier &favorites = favoriteQuestionsProvider();
        // The first read of the provider already starts the request, so the notifier is Loading
        // before any event is processed.
        QCOMPARE(favorites.kind(), FavoriteQuestionsNotifier::Loading);
        QTRY_COMPARE(favorites.kind(), FavoriteQuestionsNotifier::Loaded);
        QCOMPARE(favorites.count(), 20);
        auto *model = favorites.model();
        // The spies are made only after the first page has arrived, so they count just the pages
        // that loadMore adds.
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);

        favorites.loadMore();
        QVERIFY(favorites.isLoadingMore());
        favorites.loadMore(); // already loading: nothing
        QTRY_COMPARE(favorites.count(), 40);
        favorites.loadMore();
        QTRY_COMPARE(favorites.count(), 45);
        QVERIFY(!favorites.hasMore());
        favorites.loadMore(); // the end: nothing
        // Waits so that a stray fourth request would have time to reach the service before the
        // count is read.
        QTest::qWait(scaledMs(100)); // nothing more: no request past the end
        const auto requests = env.service().requestsTo(favoritesPath);
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[1].queryValue(u"page"_qs), QStringLiteral("2"));
        QCOMPARE(requests[1].queryValue(u"pageSize"_qs), QStringLiteral("20"));
        // The two later pages each arrive as one rowsInserted signal and never as a model reset,
        // so rows already shown stay in place.
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(model->rowCount(), 45);
        // Row 44 is the 45th and last item; its title comes back wrapped in Unicode first-strong
        // isolate and pop directional marks.
        QCOMPARE(model->data(model->index(44), FavoriteQuestionListModel::TitleRole).toString(),
                 QStringLiteral("\u2068题 45\u2069"));
    }

    void laterPageFailureKeepsTheListFirstPageFailureIsAnError()
    {
        TestEnvironment env;
        env.service().onSequence(
            "GET", favoritesPath,
            {ScriptedReply::ok(pageOf(1, 20, 1, true)), ScriptedReply::failure(500, QStringLiteral("服务繁忙"), 500),
             ScriptedReply::ok(pageOf(21, 3, 2, false)), ScriptedReply::failure(500, QStringLiteral("服务繁忙"), 500)});
        FavoriteQuestionsNotifier &favorites = favoriteQuestionsProvider();
        QTRY_COMPARE(favorites.kind(), FavoriteQuestionsNotifier::Loaded);
        favorites.loadMore();
        QTRY_VERIFY(!favorites.isLoadingMore());
        // A failed later page keeps the list as Loaded with its 20 rows, and page stays at 1.
        QCOMPARE(favorites.kind(), FavoriteQuestionsNotifier::Loaded);
        QCOMPARE(favorites.count(), 20);
        QCOMPARE(favorites.page(), 1);
        // Because page stayed at 1, this call asks for page 2 again and gets the third scripted
        // reply, which adds 3 rows.
        favorites.loadMore(); // the end of the list reached again retries
        QTRY_COMPARE(favorites.count(), 23);
        // A reload clears the rows at once, before its reply arrives; this reply is the fourth
        // one, a failure, so the list ends in Error with the service's message.
        favorites.load();
        QCOMPARE(favorites.kind(), FavoriteQuestionsNotifier::Loading);
        QCOMPARE(favorites.model()->rowCount(), 0);
        QTRY_COMPARE(favorites.kind(), FavoriteQuestionsNotifier::Error);
        QCOMPARE(favorites.message(), QStringLiteral("服务繁忙"));
    }

    // A further page that answers after a reload has started belongs to the
    // old list; so does one that answers after the page has let go.
    void staleRepliesChangeNothing()
    {
        TestEnvironment env;
        env.service().onSequence("GET", favoritesPath,
                                 {ScriptedReply::ok(pageOf(1, 20, 1, true)),
                                  ScriptedReply::ok(pageOf(21, 20, 2, true)).afterMs(300),
                                  ScriptedReply::ok(pageOf(1, 20, 1, true))});
        FavoriteQuestionsNotifier &favorites = favoriteQuestionsProvider();
        // Retaining keeps the holder alive for the whole test, so the later release decides when
        // it ends.
        favorites.retain();
        QTRY_COMPARE(favorites.kind(), FavoriteQuestionsNotifier::Loaded);
        favorites.loadMore();
        // Waits until the delayed page-2 request has been sent, so that the reload below starts
        // while it is still in flight.
        QTRY_COMPARE(env.service().countOf(favoritesPath), 2);
        favorites.load();
        QTRY_COMPARE(favorites.kind(), FavoriteQuestionsNotifier::Loaded);
        // The page-2 reply lands about 200 ms after the reload's page 1; the count must stay 20,
        // not grow to 40.
        QTest::qWait(scaledMs(500)); // nothing more: the late second page lands nowhere
        QCOMPARE(favorites.count(), 20);
        QVERIFY(!favorites.isLoadingMore());

        // Unwatched, the holder ends; the next read is a fresh one.
        QPointer<FavoriteQuestionsNotifier> old(&favorites);
        favorites.release();
        // The holder is removed after release, so the QPointer has to be polled until it turns
        // null.
        QTRY_VERIFY(old.isNull());
        QCOMPARE(favoriteQuestionsProvider().kind(), FavoriteQuestionsNotifier::Loading);
    }

    void tileTexts()
    {
        // A local time of 23:59 still formats as the same day, and year 987 prints with three
        // digits, not padded to four.
        QCOMPARE(FavoriteQuestionListModel::formatDate(QDateTime(QDate(2024, 3, 5), QTime(23, 59))), u"2024-03-05"_qs);
        QCOMPARE(FavoriteQuestionListModel::formatDate(QDateTime(QDate(987, 11, 20), QTime(), Qt::UTC)),
                 u"987-11-20"_qs);
        // A zoned text keeps its UTC day.
        const auto item = FavoriteQuestionItem::fromJson(
            json::parse(R"({"title":"","favoritedAt":"2024-03-05T23:30:00-02:00"})")->as_object());
        FavoriteQuestionListModel model;
        model.reset({item, FavoriteQuestionItem::fromJson(json::parse(R"({"id":3,"title":"t"})")->as_object())});
        // An empty title shows the model's fallback title, and an item with no id reads as
        // question id 0.
        QCOMPARE(model.data(model.index(0), FavoriteQuestionListModel::TitleRole).toString(), u"未命名题目"_qs);
        QCOMPARE(model.data(model.index(0), FavoriteQuestionListModel::DateTextRole).toString(),
                 u"收藏于 2024-03-06"_qs);
        QCOMPARE(model.data(model.index(0), FavoriteQuestionListModel::QuestionIdRole).toInt(), 0);
        // The second item has no favoritedAt, so its date text uses the unknown-time wording.
        QCOMPARE(model.data(model.index(1), FavoriteQuestionListModel::DateTextRole).toString(), u"收藏于 未知时间"_qs);
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::FavoriteQuestionsTest)
#include "tst_favorite_questions.moc"
