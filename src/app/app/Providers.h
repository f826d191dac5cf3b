/*
 * A QML singleton that exposes holders as read-only pointer properties, plus invokable calls for
 * those that take a key or must be fetched through a call. The property and parameter types are
 * written with the full morvane:: namespace, because QML matches the registered types by the exact
 * names in those signatures. Each accessor returns a pointer to an object owned on the C++ side,
 * which QML must not delete.
 */
#pragma once

#include "app/AppProviders.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/qset/presentation/providers/QSetProviders.h"
#include "features/question/presentation/providers/QuestionDetailNotifier.h"
#include "features/question/presentation/providers/QuestionProviders.h"
#include "features/question/presentation/providers/RunNotifier.h"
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
    Q_PROPERTY(morvane::QSetFilterHolder *qsetFilterProvider READ qsetFilterProvider CONSTANT)
    Q_PROPERTY(morvane::QSetListNotifier *qsetListProvider READ qsetListProvider CONSTANT)
    Q_PROPERTY(morvane::AsyncHolder *languagesProvider READ languagesProvider CONSTANT)
public:
    using QObject::QObject;

    // These getters back the CONSTANT properties. CONSTANT has no notify signal, so QML reads each
    // one once and never watches it for a change.
    AuthNotifier *authProvider() const;
    CurrentUserHolder *currentUserProvider() const;
    DerivedHolder *isLoggedInProvider() const;
    AsyncHolder *userStatsProvider() const;
    ThemeModeNotifier *themeModeProvider() const;
    EditorFontSizeNotifier *editorFontSizeProvider() const;
    AppRouter *appRouterProvider() const;
    QSetFilterHolder *qsetFilterProvider() const;
    QSetListNotifier *qsetListProvider() const;
    AsyncHolder *languagesProvider() const;

    // Keyed families and watched holders are reached through calls.
    Q_INVOKABLE morvane::QSetDetailNotifier *qsetDetailProvider(int id) const;
    Q_INVOKABLE morvane::QuestionDetailNotifier *questionDetailProvider(int questionId) const;
    Q_INVOKABLE morvane::RunNotifier *runStateProvider() const;
};

} // namespace morvane
