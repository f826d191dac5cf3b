/*
 * Builds the learning-path holders on demand in the root scope: the repository, one learning-path
 * notifier, and one bound-set holder for each node. Each C++ accessor returns the holder and acts
 * on it at every read, not only when it is created: the notifier is started, and a node's holder
 * reloads after a failed load. The QML singleton's methods return these same objects through
 * keptByCpp, and they turn QML's double node ids into qint64 with idFromQml.
 */
#include "features/learning_path/presentation/providers/LearningPathProviders.h"

#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"
#include "core/utils/Ids.h"

#include <QVariantList>

namespace morvane {

LearningPathRepository &learningPathRepositoryProvider()
{
    return readRepository<LearningPathRepository>(learningPathHolders::repository);
}

LearningPathNotifier &learningPathProvider()
{
    LearningPathRepository &repository = learningPathRepositoryProvider();
    // The repository is fetched before the holder, so the factory lambda can capture it by
    // reference.
    LearningPathNotifier &path = RootScope::instance().read<LearningPathNotifier>(
        learningPathHolders::path, [&] { return std::make_unique<LearningPathNotifier>(repository); });
    path.ensureStarted();
    return path;
}

NodeBindsHolder &learningPathNodeBindsProvider(qint64 nodeId)
{
    // The key is the id's decimal text (node 42 is kept under "42"), so each node gets its own
    // holder. The loader calls the repository provider at each load and does not keep a captured
    // reference.
    NodeBindsHolder &binds = RootScope::instance().readKeyed<NodeBindsHolder>(
        learningPathHolders::nodeBinds, QString::number(nodeId), [nodeId] {
            return std::make_unique<NodeBindsHolder>(
                [nodeId] { return learningPathRepositoryProvider().getNodeBinds(nodeId); },
                [](const QList<LearningPathNodeBind> &list) {
                    // Each bind becomes its toVariant() entry in one QVariantList, which is the
                    // value QML reads.
                    QVariantList values;
                    values.reserve(list.size());
                    for (const LearningPathNodeBind &bind : list)
                        values.append(bind.toVariant());
                    return QVariant(values);
                });
        });
    binds.reloadIfFailed();
    return binds;
}

LearningPathProviders *LearningPathProviders::create(QQmlEngine *, QJSEngine *)
{
    return appSingleton<LearningPathProviders>();
}

LearningPathNotifier *LearningPathProviders::learningPathProvider() const
{
    return keptByCpp(morvane::learningPathProvider());
}

AsyncHolder *LearningPathProviders::learningPathNodeBindsProvider(double nodeId) const
{
    return keptByCpp(morvane::learningPathNodeBindsProvider(idFromQml(nodeId)));
}

} // namespace morvane
