// Loaded into a program with LD_PRELOAD by bench_startup: at the first
// frameSwapped of the program's first Qt Quick window it prints the
// CLOCK_MONOTONIC time in nanoseconds on stdout and ends the process. The
// program itself is not changed and learns nothing of it.
//
// With MORVANE_PROBE_UNTIL set to object names ("a,b,c"), the frame that
// counts is instead the first one that shows a visible item of each name:
// before each frame is synchronised the probe looks for them, and the frame
// drawn from a state that has them all is reported once it is on screen.
#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

void printNowAndExit()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("first-frame-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    _exit(0);
}

// Searches the visual tree: pages a StackView made are not QObject children
// of the window's items.
bool showsVisible(const QQuickItem *item, const QString &name)
{
    if (item->objectName() == name && item->isVisible() && item->width() > 0 && item->height() > 0)
        return true;
    const auto children = item->childItems();
    for (const QQuickItem *child : children) {
        if (child->isVisible() && showsVisible(child, name))
            return true;
    }
    return false;
}

class Probe : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Q_UNUSED(event);
        auto *window = qobject_cast<QQuickWindow *>(watched);
        if (window && !m_hooked) {
            m_hooked = true;
            const QStringList until = qEnvironmentVariable("MORVANE_PROBE_UNTIL").split(u',', Qt::SkipEmptyParts);
            if (until.isEmpty()) {
                // Direct: frameSwapped comes from the render thread; the
                // first one counts, whatever is queued behind it.
                connect(
                    window, &QQuickWindow::frameSwapped, window,
                    [] {
                        static std::atomic_bool done = false;
                        if (!done.exchange(true))
                            printNowAndExit();
                    },
                    Qt::DirectConnection);
                return false;
            }
            // afterAnimating runs on the GUI thread before the scene is
            // synchronised; the render thread's sync that follows takes what
            // it saw, and the swap after that sync shows it. (A swap of the
            // frame before may still come between the two on the render
            // thread, so the sync arms it, not the look.)
            connect(window, &QQuickWindow::afterAnimating, window, [this, window, until] {
                if (m_seen.load())
                    return;
                for (const QString &name : until) {
                    if (!showsVisible(window->contentItem(), name))
                        return;
                }
                m_seen.store(true);
            });
            connect(
                window, &QQuickWindow::beforeSynchronizing, window,
                [this] {
                    if (m_seen.load())
                        m_synced.store(true);
                },
                Qt::DirectConnection);
            connect(
                window, &QQuickWindow::frameSwapped, window,
                [this] {
                    static std::atomic_bool done = false;
                    if (m_synced.load() && !done.exchange(true))
                        printNowAndExit();
                },
                Qt::DirectConnection);
        }
        return false;
    }

private:
    bool m_hooked = false;
    std::atomic_bool m_seen = false;
    std::atomic_bool m_synced = false;
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new Probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
