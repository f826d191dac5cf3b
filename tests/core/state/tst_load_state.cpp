/*
 * Drives a paged list notifier through its load states with a fake source where each page request
 * waits until the test answers or fails it. Each requestPage call queues a PendingPage in pending,
 * and the test takes the requests in order and resolves them. Resolving a request resumes the
 * suspended coroutine. The reply's apply callback then replaces the string model for a first page
 * or appends to it for a further one. The tests check which signals fire, that only one further
 * page runs at a time, that failures keep the rows shown, and that replies overtaken by a later
 * load or an invalidate change nothing.
 */
#include "support/TestEnvironment.h"

#include "core/network/ApiException.h"
#include "core/state/PagedListNotifier.h"

#include <QCoro/QCoroSignal>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <deque>
#include <memory>
#include <stdexcept>

using namespace morvane;
using namespace morvane::test;

namespace {

// One page request the test answers when it likes.
class PendingPage : public QObject
{
    Q_OBJECT
public:
    qint64 page = 0;
    QStringList rows;
    bool hasMore = false;
    bool fails = false;

    // Stores the rows and the more flag before emitting, because the coroutine resumed by answered
    // reads them right after its co_await.
    void answer(QStringList letters, bool more)
    {
        rows = std::move(letters);
        hasMore = more;
        emit answered();
    }
    // Sets fails so the resumed requestPage throws instead of building a reply; rows stay empty.
    void fail()
    {
        fails = true;
        emit answered();
    }

signals:
    void answered();
};

// Letters as rows; every page waits for the test.
class LetterList : public PagedListNotifier
{
public:
    LetterList()
        : PagedListNotifier(m_rows)
    {
    }

    QStringListModel m_rows;
    std::deque<std::shared_ptr<PendingPage>> pending;

    // Removes the oldest request. pending must not be empty, since front on an empty deque is
    // undefined, so each test takes only requests it knows were sent.
    std::shared_ptr<PendingPage> take()
    {
        auto first = pending.front();
        pending.pop_front();
        return first;
    }

protected:
    // Each call suspends until its PendingPage emits answered. The shared_ptr held in pending and
    // the local copy keep the request alive across the suspension.
    QCoro::Task<PageReply> requestPage(qint64 page) override
    {
        auto request = std::make_shared<PendingPage>();
        request->page = page;
        pending.push_back(request);
        co_await qCoro(request.get(), &PendingPage::answered);
        if (request->fails)
            throw std::runtime_error("page " + std::to_string(page) + " failed");
        QStringListModel &rows = m_rows;
        // Every reply reports a total of 40. The callback replaces the model when first is true
        // and otherwise appends: rows a,b plus letters c inserts one row at index 2 and sets it to
        // c.
        co_return PageReply{page, request->hasMore, 40, [&rows, letters = request->rows](bool first) {
                                if (first) {
                                    rows.setStringList(letters);
                                    return;
                                }
                                const int at = rows.rowCount();
                                rows.insertRows(at, int(letters.size()));
                                for (int i = 0; i < letters.size(); ++i)
                                    rows.setData(rows.index(at + i), letters.at(i));
                            }};
    }
    // Empties the model; the failure test expects count 0 right after a new load, before any
    // answer.
    void clearRows() override { m_rows.setStringList({}); }
};

} // namespace

class LoadStateTest : public QObject
{
    Q_OBJECT
private slots:
    // Payload-less states are one object each: setting one twice notifies once.
    void loadCellNotifiesOnlyANewValue()
    {
        LetterList list;
        QSignalSpy states(&list, &Holder::stateChanged);
        QSignalSpy kinds(&list, &LoadNotifier::kindChanged);
        // Both loads send a request, yet the state and the kind signal only once, because the list
        // is already Loading.
        list.load();
        list.load();
        QCOMPARE(list.kind(), LoadKind::Loading);
        QCOMPARE(states.count(), 1);
        QCOMPARE(kinds.count(), 1);
        QCOMPARE(list.pending.size(), size_t(2));
        // The older first page is answered before the newer one; the model ends holding only b.
        list.take()->answer({"a"}, false);
        list.take()->answer({"b"}, false);
        QTRY_COMPARE(list.kind(), LoadKind::Loaded);
        QCOMPARE(list.m_rows.stringList(), QStringList{"b"});
    }

    // A page in, a further page added: the rows live in the model only; each
    // flag signals when its own value changes.
    void pagesFillTheModelAndFlagsSignalTheirOwnChanges()
    {
        LetterList list;
        QSignalSpy paging(&list, &PagedListNotifier::pagingChanged);
        QSignalSpy loadingMore(&list, &PagedListNotifier::isLoadingMoreChanged);
        QSignalSpy counts(&list, &PagedListNotifier::countChanged);
        QSignalSpy messages(&list, &LoadNotifier::messageChanged);
        list.load();
        list.take()->answer({"a", "b"}, true);
        QTRY_COMPARE(list.kind(), LoadKind::Loaded);
        QCOMPARE(list.m_rows.stringList(), (QStringList{"a", "b"}));
        QCOMPARE(list.count(), 2);
        // page is 1 after the first page, and total is the 40 that every reply carries.
        QCOMPARE(list.page(), 1);
        QCOMPARE(list.total(), 40);
        QVERIFY(list.hasMore());
        QCOMPARE(paging.count(), 1);
        QCOMPARE(counts.count(), 1);

        list.loadMore();
        QVERIFY(list.isLoadingMore());
        list.loadMore(); // refused: one is under way
        QCOMPARE(list.pending.size(), size_t(1));
        // The further page asked for is page 2, the one after the current page.
        QCOMPARE(list.pending.front()->page, 2);
        QCOMPARE(paging.count(), 1);
        list.take()->answer({"c"}, false);
        QTRY_VERIFY(!list.isLoadingMore());
        QCOMPARE(list.m_rows.stringList(), (QStringList{"a", "b", "c"}));
        QCOMPARE(list.page(), 2);
        QVERIFY(!list.hasMore());
        // Each flag counts once per change of its own: paging twice (first page, then page 2),
        // isLoadingMore twice (on, then off), count twice, and message never, since nothing
        // failed.
        QCOMPARE(paging.count(), 2);
        QCOMPARE(loadingMore.count(), 2);
        QCOMPARE(counts.count(), 2);
        QCOMPARE(messages.count(), 0);

        list.loadMore(); // nothing more to have
        QVERIFY(list.pending.empty());
    }

    // A further page that fails keeps what is shown and says why; the next
    // one that loads clears it. A failed first page is an error with its text.
    void failuresKeepWhatIsShown()
    {
        LetterList list;
        list.load();
        list.take()->answer({"a"}, true);
        QTRY_COMPARE(list.kind(), LoadKind::Loaded);
        list.loadMore();
        list.take()->fail();
        QTRY_VERIFY(!list.isLoadingMore());
        QCOMPARE(list.kind(), LoadKind::Loaded);
        QCOMPARE(list.m_rows.stringList(), QStringList{"a"});
        // The text is whatever errorMessage makes of the thrown runtime_error, so the test builds
        // the same exception to compare against.
        QCOMPARE(list.loadMoreError(), errorMessage(std::make_exception_ptr(std::runtime_error("page 2 failed"))));
        QVERIFY(list.hasMore());
        list.loadMore();
        list.take()->answer({"b"}, false);
        QTRY_COMPARE(list.count(), 2);
        // A further page that succeeds later clears the earlier loadMoreError.
        QCOMPARE(list.loadMoreError(), QString());

        list.load();
        // A new load empties the rows at once, before its reply comes.
        QCOMPARE(list.count(), 0);
        list.take()->fail();
        QTRY_COMPARE(list.kind(), LoadKind::Error);
        QVERIFY(!list.message().isEmpty());
        QCOMPARE(list.count(), 0);
        QCOMPARE(list.page(), 0);
    }

    // The latest first page wins: a further page or an older first page that
    // answers later changes nothing, nor does a reply after a rebuild.
    void staleRepliesAreDropped()
    {
        LetterList list;
        list.load();
        list.take()->answer({"a"}, true);
        QTRY_COMPARE(list.kind(), LoadKind::Loaded);
        list.loadMore();
        const auto further = list.take();
        list.load();
        const auto older = list.take();
        list.load();
        const auto latest = list.take();
        // The two replies that were overtaken are answered before the latest one. qWait(0) lets
        // their coroutines run, yet the list stays Loading with no rows.
        further->answer({"x"}, true);
        older->answer({"y"}, true);
        QTest::qWait(0);
        QCOMPARE(list.kind(), LoadKind::Loading);
        QCOMPARE(list.count(), 0);
        latest->answer({"b"}, false);
        QTRY_COMPARE(list.kind(), LoadKind::Loaded);
        QCOMPARE(list.m_rows.stringList(), QStringList{"b"});
        QVERIFY(!list.isLoadingMore());

        list.load();
        const auto beforeRebuild = list.take();
        // invalidate returns the list to Initial, and the reply to the load sent before it must
        // not move the state.
        list.invalidate();
        QCOMPARE(list.kind(), LoadKind::Initial);
        beforeRebuild->answer({"z"}, false);
        QTest::qWait(0);
        QCOMPARE(list.kind(), LoadKind::Initial);
        QCOMPARE(list.count(), 0);
    }
};

QTEST_GUILESS_MAIN(LoadStateTest)
#include "tst_load_state.moc"
