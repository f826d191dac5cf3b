#pragma once

#include "app/AppProviders.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/settings/presentation/providers/PreferenceProviders.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// How QML reaches the root scope's holders, by the holders' own names. Each
// holder is created on first read; the objects stay for the scope's life, so
// bindings to them stay valid across invalidations.
class Providers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::AuthNotifier *authProvider READ authProvider CONSTANT)
    Q_PROPERTY(morvane::CurrentUserHolder *currentUserProvider READ currentUserProvider CONSTANT)
    Q_PROPERTY(morvane::DerivedHolder *isLoggedInProvider READ isLoggedInProvider CONSTANT)
    Q_PROPERTY(morvane::AsyncHolder *userStatsProvider READ userStatsProvider CONSTANT)
    Q_PROPERTY(morvane::ThemeModeNotifier *themeModeProvider READ themeModeProvider CONSTANT)
    Q_PROPERTY(morvane::EditorFontSizeNotifier *editorFontSizeProvider READ editorFontSizeProvider CONSTANT)
    Q_PROPERTY(morvane::AppRouter *appRouterProvider READ appRouterProvider CONSTANT)
public:
    using QObject::QObject;

    AuthNotifier *authProvider() const { return &morvane::authProvider(); }
    CurrentUserHolder *currentUserProvider() const { return &morvane::currentUserProvider(); }
    DerivedHolder *isLoggedInProvider() const { return &morvane::isLoggedInProvider(); }
    AsyncHolder *userStatsProvider() const { return &morvane::userStatsProvider(); }
    ThemeModeNotifier *themeModeProvider() const { return &morvane::themeModeProvider(); }
    EditorFontSizeNotifier *editorFontSizeProvider() const { return &morvane::editorFontSizeProvider(); }
    AppRouter *appRouterProvider() const { return &morvane::appRouterProvider(); }
};

} // namespace morvane
