// Loaded into a program with LD_PRELOAD by bench_startup: at the first
// frameSwapped of the program's first Qt Quick window it prints the
// CLOCK_MONOTONIC time in nanoseconds on stdout and ends the process. The
// program itself is not changed and learns nothing of it.
#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

class Probe : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Q_UNUSED(event);
        auto *window = qobject_cast<QQuickWindow *>(watched);
        if (window && !m_hooked) {
            m_hooked = true;
            // Direct: frameSwapped comes from the render thread; the first
            // one counts, whatever is queued behind it.
            connect(window, &QQuickWindow::frameSwapped, window, [] {
                static std::atomic_bool done = false;
                if (done.exchange(true))
                    return;
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first-frame-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                _exit(0);
            }, Qt::DirectConnection);
        }
        return false;
    }

private:
    bool m_hooked = false;
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new Probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
