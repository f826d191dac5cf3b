#pragma once

#include <QQmlEngine>

namespace morvane {

// Holders belong to the root scope; QML must never collect one it was handed.
template<typename T>
T *keptByCpp(T &object)
{
    QQmlEngine::setObjectOwnership(&object, QQmlEngine::CppOwnership);
    return &object;
}

// A feature's QML singleton: one instance for the app's life, made and kept by
// C++, whichever engine asks.
template<typename T>
T *appSingleton()
{
    static T instance;
    return keptByCpp(instance);
}

} // namespace morvane
