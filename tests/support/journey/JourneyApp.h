#pragma once

#include "support/TestEnvironment.h"
#include "support/journey/JourneyService.h"

#include "app/AppEngine.h"

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

#include <memory>

namespace morvane::test {

// What a learner can reach. `shows` is a text of the loaded page ("@tag@"
// is the learner's), `load` the route of the page's own first request.
struct JourneyRoute
{
    const char *name;
    const char *location;
    const char *shows;
    const char *load = nullptr;
    Fault fault = Fault::Closed;
    bool destination = false;
};

// Every route a signed-in learner reaches, with the journey's replies.
const QList<JourneyRoute> &journeyRoutes();

// One running app against the journey's replies; declared so the engine
// goes before the service.
struct JourneyApp
{
    TestEnvironment env;
    JourneyService service{env.service()};
    std::unique_ptr<AppEngine> engine;
    QQuickWindow *window = nullptr;

    // Opens the app's window, with the learner's session stored first when
    // one is given. True once a page is on top at home, or without a learner
    // at home or the sign-in page.
    bool start(const QString &learner = {});
    // Closes the window; what the app kept in memory goes with it, the
    // stores stay.
    void stop();
};

// The page on top of the window's router view.
QQuickItem *topPageOf(QQuickWindow *window);

// A busy indicator turns somewhere under `item`.
bool spinning(QQuickItem *item);
// The first shown item under `item` whose text holds `text`.
QQuickItem *shownWithText(QQuickItem *item, const QString &text);
// The texts and pictures of every item shown under `item`, whatever their kind.
void collectShown(QQuickItem *item, QStringList &texts, QStringList &pictures);

} // namespace morvane::test
