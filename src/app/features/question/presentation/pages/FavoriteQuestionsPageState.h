#pragma once

#include "features/question/presentation/providers/FavoriteQuestionsNotifier.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The favourites page's watch on its list: made with the page, it keeps
// the list alive and lets it go when the page closes.
class FavoriteQuestionsPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvane::FavoriteQuestionsNotifier *favorites READ favorites CONSTANT)
public:
    explicit FavoriteQuestionsPageState(QObject *parent = nullptr);
    ~FavoriteQuestionsPageState() override;

    FavoriteQuestionsNotifier *favorites() const { return m_favorites; }

private:
    QPointer<FavoriteQuestionsNotifier> m_favorites;
};

} // namespace morvane
