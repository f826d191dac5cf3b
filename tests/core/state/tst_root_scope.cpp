#include "support/TestEnvironment.h"

#include "core/state/AsyncValue.h"
#include "core/state/RootScope.h"

#include <QSignalSpy>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

constexpr HolderKey counterKey = HolderKey::shared("counter");
constexpr HolderKey keyedKey = HolderKey::shared("keyed");
constexpr HolderKey autoKey = HolderKey::shared("auto");
constexpr HolderKey numberKey = HolderKey::shared("n");
constexpr HolderKey flakyKey = HolderKey::shared("flaky");

struct Counter : Holder
{
    int builds = 0;
    void build() override { ++builds; }
};

// A holder whose build waits for its reader, as the page notifiers do.
struct Lazy : Holder
{
    int loads = 0;
    void build() override { waitForReader(); }
    void startLoad() override { ++loads; }
};

// A waiting holder whose loads end as the test says, failed or not.
struct Flaky : Holder
{
    int loads = 0;
    bool failed = false;
    bool underWay = false;
    void build() override { waitForReader(); }
    void startLoad() override
    {
        ++loads;
        failed = false;
        underWay = true;
    }
    bool loadFailed() const override { return failed; }
    bool loadUnderWay() const override { return underWay; }
    void end(bool failing)
    {
        underWay = false;
        failed = failing;
        emit stateChanged();
    }
};

struct Phase
{
    int value;
};

struct PhaseNotifier : Holder
{
    StateCell<Phase> state{this, std::make_shared<const Phase>(Phase{0})};
};

} // namespace

class RootScopeTest : public QObject
{
    Q_OBJECT
private slots:
    void signOutClearsLearnerHoldersInTheirOrder()
    {
        RootScope::reset();
        auto &scope = RootScope::instance();
        QStringList cleared;
        struct Probe : Holder
        {
            QStringList *log = nullptr;
            QString name;
            bool built = false;
            void build() override
            {
                if (built)
                    *log << name;
                built = true;
            }
        };
        const HolderKey keys[] = {HolderKey::learner("b-later"), HolderKey::shared("shared"),
                                  HolderKey::learner("second", 1), HolderKey::learner("a-later"),
                                  HolderKey::learner("first", 0)};
        for (const HolderKey &key : keys) {
            scope.readKeyed<Probe>(key, "1", [&, key] {
                auto probe = std::make_unique<Probe>();
                probe->log = &cleared;
                probe->name = key.toString();
                return probe;
            });
        }
        scope.invalidateLearnerData();
        QCOMPARE(cleared, (QStringList{"first", "second", "a-later", "b-later"}));
    }

    void createdOnFirstReadAndKept()
    {
        RootScope::reset();
        auto &scope = RootScope::instance();
        int created = 0;
        auto make = [&] {
            ++created;
            return std::make_unique<Counter>();
        };
        QVERIFY(!scope.isCreated(counterKey));
        Counter &first = scope.read<Counter>(counterKey, make);
        Counter &second = scope.read<Counter>(counterKey, make);
        QCOMPARE(&first, &second);
        QCOMPARE(created, 1);
        QCOMPARE(first.builds, 1);

        Counter &keyA = scope.readKeyed<Counter>(keyedKey, "1", make);
        QVERIFY(&keyA != &scope.readKeyed<Counter>(keyedKey, "2", make));
        QCOMPARE(&keyA, &scope.readKeyed<Counter>(keyedKey, "1", make));
        QCOMPARE(scope.keyedCount(keyedKey), 2);
    }

    void invalidateRebuildsInPlace()
    {
        RootScope::reset();
        auto &scope = RootScope::instance();
        Counter &counter = scope.read<Counter>(counterKey, [] { return std::make_unique<Counter>(); });
        Counter &keyed = scope.readKeyed<Counter>(keyedKey, "1", [] { return std::make_unique<Counter>(); });
        const auto ticket = counter.ticket();
        scope.invalidate("counter");
        scope.invalidate("keyed");
        scope.invalidate("never-created"); // a no-op
        QCOMPARE(counter.builds, 2);
        QCOMPARE(keyed.builds, 2);
        QVERIFY(!ticket.valid());
        QVERIFY(counter.ticket().valid());
        QCOMPARE(&counter, &scope.read<Counter>(counterKey, [] { return std::make_unique<Counter>(); }));
    }

    void notifiesOnlyWhenTheStateObjectChanges()
    {
        PhaseNotifier notifier;
        QSignalSpy spy(&notifier, &Holder::stateChanged);
        const auto shared = std::make_shared<const Phase>(Phase{1});
        notifier.state.set(shared);
        notifier.state.set(shared);
        QCOMPARE(spy.count(), 1);
        notifier.state.set(Phase{1}); // equal content, new object
        QCOMPARE(spy.count(), 2);
    }

    void asyncValueLoadsAndDropsStaleWork()
    {
        TestEnvironment env;
        env.service().onSequence("GET", "/api/v1/n", {ScriptedReply::ok("1").afterMs(150), ScriptedReply::ok("2")});
        auto &holder = RootScope::instance().read<AsyncValue<qint64>>(numberKey, [] {
            return std::make_unique<AsyncValue<qint64>>([]() -> QCoro::Task<qint64> {
                const Response r = co_await ApiClient::sharedClient().get("/n");
                co_return json::asInteger(&r.data()).value_or(-1);
            });
        });
        QVERIFY(holder.loading());
        RootScope::instance().invalidate("n"); // the slow first reply must not land
        QTRY_VERIFY(holder.hasValue());
        QCOMPARE(*holder.current(), 2);
        QTest::qWait(scaledMs(250)); // nothing more: the slow first reply lands nowhere
        QCOMPARE(*holder.current(), 2);

        env.service().on("GET", "/api/v1/n", ScriptedReply::failure(5, "坏了"));
        holder.invalidate();
        QTRY_VERIFY(holder.hasError());
        QCOMPARE(holder.error(), QString("坏了"));
        QVERIFY(!holder.loading());

        // The next watcher does not keep the failure.
        env.service().on("GET", "/api/v1/n", ScriptedReply::ok("3"));
        holder.retain();
        QVERIFY(holder.loading());
        QTRY_VERIFY(holder.hasValue());
        QCOMPARE(*holder.current(), 3);
        holder.release();
    }

    // A failed load loads again for the next watcher, a reader that asks,
    // or the learner opening the shown screens again; a load under way, one
    // that came, and one nobody watches are left alone.
    void aFailedLoadIsNeverKept()
    {
        RootScope::reset();
        auto &scope = RootScope::instance();
        Flaky &holder = scope.read<Flaky>(flakyKey, [] { return std::make_unique<Flaky>(); });
        holder.retain();
        holder.retain();
        holder.reloadIfFailed();
        scope.reloadWatchedFailures();
        QCOMPARE(holder.loads, 1);

        holder.failed = true;
        scope.reloadWatchedFailures();
        QCOMPARE(holder.loads, 2);
        holder.failed = true;
        holder.retain();
        QCOMPARE(holder.loads, 3);
        holder.release();
        holder.release();
        holder.release();

        holder.failed = true;
        scope.reloadWatchedFailures();
        QCOMPARE(holder.loads, 3);
        holder.reloadIfFailed();
        QCOMPARE(holder.loads, 4);
        holder.reloadIfFailed();
        QCOMPARE(holder.loads, 4);
    }

    // A reader of new screens that finds a load sent for earlier ones gets
    // one more load should that one fail, and no more; readers of the
    // screens a load was sent for, and loads that come, need no other.
    void aLoadForEarlierScreensFailsOnlyOnce()
    {
        Flaky holder;
        holder.start();
        holder.ensureStarted();
        holder.reloadIfFailed(); // a reader of the same screens
        holder.end(true);
        QCOMPARE(holder.loads, 1);

        holder.reloadIfFailed();
        QCOMPARE(holder.loads, 2);
        holder.screensChanged();
        holder.reloadIfFailed();
        holder.retain();
        QCOMPARE(holder.loads, 2);
        holder.end(true);
        QCOMPARE(holder.loads, 3);
        holder.end(true); // down still: the failure stands
        QCOMPARE(holder.loads, 3);

        holder.release();
        holder.reloadIfFailed();
        holder.screensChanged();
        holder.reloadIfFailed();
        holder.end(false);
        QCOMPARE(holder.loads, 4);
        holder.end(true); // a later failure waits for its next reader
        QCOMPARE(holder.loads, 4);
        holder.screensChanged(); // nothing under way: nothing to mark
        holder.reloadIfFailed();
        holder.end(true);
        QCOMPARE(holder.loads, 5);
    }

    void derivedFollowsItsSource()
    {
        PhaseNotifier source;
        Derived<int> doubled([&] { return source.state->value * 2; });
        doubled.dependsOn(source);
        doubled.start();
        QSignalSpy spy(&doubled, &Holder::stateChanged);
        source.state.set(Phase{4});
        QCOMPARE(doubled.get(), 8);
        source.state.set(Phase{4});
        QCOMPARE(spy.count(), 1);
    }

    // A rebuild waits for a reader unless a page watches the holder; then it
    // loads by itself once the change that rebuilt it has run its course,
    // and not at all when the page has let go by then.
    void watchedHoldersLoadAfterARebuild()
    {
        Lazy holder;
        holder.start();
        holder.ensureStarted();
        holder.ensureStarted();
        QCOMPARE(holder.loads, 1);

        holder.invalidate(); // nobody watching: waits
        QTest::qWait(scaledMs(10)); // nothing more: no load while nobody watches
        QCOMPARE(holder.loads, 1);
        holder.retain(); // a page showing it starts the waiting load
        QCOMPARE(holder.loads, 2);

        holder.invalidate(); // watched: loads on the next turn, once
        holder.invalidate();
        QCOMPARE(holder.loads, 2);
        QTRY_COMPARE(holder.loads, 3);
        QTest::qWait(scaledMs(10)); // nothing more: no second load on a later turn
        QCOMPARE(holder.loads, 3);

        holder.invalidate(); // the page goes before the next turn
        holder.release();
        QTest::qWait(scaledMs(10)); // nothing more: no load once the page went
        QCOMPARE(holder.loads, 3);
        holder.ensureStarted(); // the next reader
        QCOMPARE(holder.loads, 4);
    }

    void unwatchedKeyedHolderEnds()
    {
        RootScope::reset();
        auto &scope = RootScope::instance();
        Counter &holder = scope.readKeyed<Counter>(autoKey, "1", [] { return std::make_unique<Counter>(); });
        scope.disposeWhenUnwatched(autoKey, "1", holder);
        holder.retain();
        holder.release();
        holder.retain(); // a new watcher before the old one's release lands keeps it
        QTest::qWait(scaledMs(10)); // nothing more: the holder is not ended
        QCOMPARE(scope.keyedCount(autoKey), 1);
        holder.release();
        QTRY_COMPARE(scope.keyedCount(autoKey), 0);
    }
};

QTEST_GUILESS_MAIN(RootScopeTest)
#include "tst_root_scope.moc"
