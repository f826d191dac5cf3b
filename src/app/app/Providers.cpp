/*
 * Each getter and invokable forwards to the free morvane function of the same name, which returns
 * a reference to a holder from the root scope. It then marks that holder CppOwnership and returns
 * its address. Without the mark, the QML engine takes ownership of a parentless object returned
 * from a Q_INVOKABLE and may garbage-collect it while C++ still uses it.
 */
#include "app/Providers.h"

#include <QQmlEngine>

namespace morvane {

namespace {

// Holders belong to the root scope; QML must never collect one it got from
// a call.
template<typename T>
T *keptByCpp(T &holder)
{
    // The mark is set again on each call; repeating it leaves the ownership unchanged.
    QQmlEngine::setObjectOwnership(&holder, QQmlEngine::CppOwnership);
    return &holder;
}

} // namespace

AuthNotifier *Providers::authProvider() const { return keptByCpp(morvane::authProvider()); }
CurrentUserHolder *Providers::currentUserProvider() const { return keptByCpp(morvane::currentUserProvider()); }
DerivedHolder *Providers::isLoggedInProvider() const { return keptByCpp(morvane::isLoggedInProvider()); }
AsyncHolder *Providers::userStatsProvider() const { return keptByCpp(morvane::userStatsProvider()); }
ThemeModeNotifier *Providers::themeModeProvider() const { return keptByCpp(morvane::themeModeProvider()); }
EditorFontSizeNotifier *Providers::editorFontSizeProvider() const { return keptByCpp(morvane::editorFontSizeProvider()); }
AppRouter *Providers::appRouterProvider() const { return keptByCpp(morvane::appRouterProvider()); }
QSetFilterHolder *Providers::qsetFilterProvider() const { return keptByCpp(morvane::qsetFilterProvider()); }
QSetListNotifier *Providers::qsetListProvider() const { return keptByCpp(morvane::qsetListProvider()); }
AsyncHolder *Providers::languagesProvider() const { return keptByCpp(morvane::languagesProvider()); }

// The id is passed through to morvane::qsetDetailProvider, and whichever holder it returns gets
// the same ownership mark.
QSetDetailNotifier *Providers::qsetDetailProvider(int id) const
{
    return keptByCpp(morvane::qsetDetailProvider(id));
}

QuestionDetailNotifier *Providers::questionDetailProvider(int questionId) const
{
    return keptByCpp(morvane::questionDetailProvider(questionId));
}

RunNotifier *Providers::runStateProvider() const
{
    return keptByCpp(morvane::runStateProvider());
}

} // namespace morvane
