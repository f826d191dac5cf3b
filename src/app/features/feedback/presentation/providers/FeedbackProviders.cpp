/*
 * Reads the feedback repository from the root scope under its shared key.
 */
#include "features/feedback/presentation/providers/FeedbackProviders.h"

#include "core/state/RepositoryHolder.h"

namespace morvane {

FeedbackRepository &feedbackRepositoryProvider()
{
    return readRepository<FeedbackRepository>(feedbackHolders::repository);
}

} // namespace morvane
