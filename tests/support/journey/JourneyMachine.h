#pragma once

#include "support/TestEnvironment.h"
#include "support/journey/JourneyApp.h"
#include "support/journey/JourneyService.h"

#include "app/AppEngine.h"

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

#include <memory>

namespace morvane {
class AppRouter;
}

namespace morvane::test {

// A spinner or a running progress bar: a read that has not ended.
bool reading(QQuickItem *item);

// The whole app on one computer, as a learner meets it: the root window with
// its router, shell and every page, against the journey's replies. The
// computer's stores (keychain and preferences) outlive a restart of the app.
class JourneyMachine : public JourneyApp
{
public:
    JourneyMachine();
    ~JourneyMachine();

    // The learner whose data the pages are expected to show.
    QString learner;

    // Starts the app, or starts it again on the same computer; with a learner
    // their session is stored first. True once the first page is there.
    bool start(const QString &storedLearner = {});

    AppRouter &router() const;
    QQuickItem *topPage() const;
    // The top page shows no spinner.
    bool settled() const;
    bool shows(const QString &text) const;
    QString shownTexts() const;
    // `text` with the current learner's marks filled in.
    QString filled(const char *text) const;

    // Opens the route the way a learner does: a destination replaces the
    // stack, anything else is pushed on home. False when home never settled.
    bool open(const JourneyRoute &route);
    void click(QQuickItem *item) const;
    // From the sign-in page; true once home is the location.
    bool signIn(const QString &key);
    // From 设置; true once the sign-in page is the location.
    bool signOut();
};

} // namespace morvane::test
