// Time from process start to the first frame on screen: the Morvane program
// (its real main, against the local demo service at the built-in origin)
// beside a bare Qt Quick Controls window, both under xcb, runs interleaved.
// The time runs from just before the fork to the first frameSwapped of the
// program's window, which a preloaded probe reports (the program is not
// changed for it). Run it under Xvfb: xvfb-run -a build/release/bench/bench_startup
//
// `startup_home` is a signed-in learner's start: the demo learner's session
// token waits in the platform's credential store, as after an earlier
// sign-in, and the time runs to the first frame that shows every home
// section's content (a banner's picture, the learner's figures, a recent
// badge, a recommended set's cover, an article). It needs a session bus with
// an unlocked keyring (bench/run_figures.sh starts one); without it, only
// `startup` is measured.
#include "BenchSupport.h"

#include "support/TestEnvironment.h"

#include "core/storage/CredentialStore.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/SecureStorage.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds from the start of `program` to its first frame; negative when
// it reported none.
double firstFrameMs(const QString &program, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    const qint64 started = monotonicNs();
    child.start(program, {});
    // The probe ends the process right after its line.
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("first-frame-ns "))
            return double(line.mid(15).trimmed().toLongLong() - started) / 1e6;
    }
    std::fprintf(stderr, "%s reported no frame (exit %d)\n", qPrintable(program), child.exitCode());
    return -1;
}

// Keeps the token where the app finds it at start: the platform's keychain
// under the app's own service name. False when there is no keychain.
bool storeSession(const QString &token)
{
    auto keychain = std::make_shared<morvane::KeychainCredentialStore>(QStringLiteral("Morvane"));
    morvane::SecureStorage::install(keychain, std::make_shared<morvane::MemoryPreferenceStore>());
    morvane::test::await(morvane::SecureStorage::saveJwtToken(token));
    return !token.isEmpty() && !keychain->usingMemoryFallback();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs an X display (run it under xvfb-run -a)\n");
        return 2;
    }
    const int runs = 11;
    const QString bin = QStringLiteral(MORVANE_BIN_DIR);
    const QString benchDir = QStringLiteral(MORVANE_BENCH_DIR);

    // Our own demo service at the built-in origin (the app has no other).
    morvane::bench::DemoService demo;
    if (!demo.start(0, 0))
        return 2;

    // Both programs alike: xcb, the probe, a home of their own (no saved
    // session or settings of the person running the bench).
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LD_PRELOAD"), benchDir + QStringLiteral("/startup_probe.so"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));

    const QString bareProgram = benchDir + QStringLiteral("/bare_window");
    const QString appProgram = bin + QStringLiteral("/Morvane");
    // The signed-in start: the same program and home, the token stored, the
    // probe waiting for every home section (objectNames of the home page).
    const bool signedIn = storeSession(demo.signIn());
    QProcessEnvironment homeEnvironment = environment;
    homeEnvironment.insert(QStringLiteral("MORVANE_PROBE_UNTIL"),
                           QStringLiteral("bannerPicture,statValue,recentBadge,qsetPicture,articleTitle"));
    if (!signedIn)
        std::fprintf(stderr,
                     "no keychain on a session bus: startup_home is not measured (run under "
                     "bench/run_figures.sh, which starts one)\n");
    // `startup` is measured signed out, as before: its first frame is the
    // splash page, whatever the keychain holds.
    std::vector<double> bare, full, signedInHome;
    int failures = 0;
    // One warm-up round fills the file caches.
    for (int k = 0; k < runs + 1; ++k) {
        if (signedIn)
            morvane::test::await(morvane::SecureStorage::clearTokens());
        const double b = firstFrameMs(bareProgram, environment);
        const double a = firstFrameMs(appProgram, environment);
        double h = 0;
        if (signedIn) {
            storeSession(demo.signIn());
            h = firstFrameMs(appProgram, homeEnvironment);
        }
        if (b < 0 || a < 0 || h < 0) {
            ++failures;
            continue;
        }
        if (k > 0) {
            bare.push_back(b);
            full.push_back(a);
            if (signedIn)
                signedInHome.push_back(h);
        }
    }
    if (bare.empty()) {
        std::fprintf(stderr, "no run reported a first frame\n");
        return 1;
    }
    const double ratio = median(full) / median(bare);
    std::printf("first frame after process start, xcb, median of %zu interleaved runs (%d failed)\n", bare.size(),
                failures);
    std::printf("  bare Qt Quick Controls window: %.1f ms (min %.1f)\n", median(bare),
                *std::min_element(bare.begin(), bare.end()));
    std::printf("  Morvane against the demo service: %.1f ms (min %.1f)\n", median(full),
                *std::min_element(full.begin(), full.end()));
    if (!signedInHome.empty())
        std::printf("  Morvane signed in, to every home section shown: %.1f ms (min %.1f)\n", median(signedInHome),
                    *std::min_element(signedInHome.begin(), signedInHome.end()));
    std::printf("figure startup: %.2fx (goal <= 1.2)\n", ratio);
    if (!signedInHome.empty())
        std::printf("figure startup_home: %.2fx (goal <= 2.0)\n", median(signedInHome) / median(bare));
    return 0;
}
