#pragma once

#include "core/network/RequestGate.h"
#include "features/learning_path/data/models/LearningPath.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>

namespace morvane {

class ApiClient;

// The learning paths, the ability map of one path and the sets bound to a
// node. Failures propagate, except a set title that cannot be read.
class LearningPathRepository
{
public:
    explicit LearningPathRepository(ApiClient &client);

    QCoro::Task<QList<LearningPathInfo>> getPaths();
    QCoro::Task<LearningPathMapData> getAbilityMap(QString pathCode);
    // Titles filled in from each set's detail; binds to no set are dropped.
    // At most `bindsAtOnce` nodes are asked for at a time, the others in turn.
    QCoro::Task<QList<LearningPathNodeBind>> getNodeBinds(qint64 nodeId);
    static constexpr int bindsAtOnce = 4;

    static QList<LearningPathInfo> readPaths(const json::value &body);
    static LearningPathMapData readMap(const json::value &body, const QString &pathCode);
    // The set title of a "/qsets/detail" reply, flat or under "qset".
    static QString readQSetTitle(const json::value &body, qint64 id);
    static QString fallbackTitle(qint64 id);

private:
    // One detail request per distinct set, all sent at once; a title that
    // cannot be read is "题表 <id>".
    static QCoro::Task<QHash<qint64, QString>> loadQSetTitles(ApiClient &client, QList<qint64> ids);
    static QCoro::Task<QString> loadQSetTitle(ApiClient &client, qint64 id);

    ApiClient &m_client;
    // A map shows many nodes at once; a repository gone ends those waiting.
    RequestGate m_bindsGate{bindsAtOnce};
};

} // namespace morvane
