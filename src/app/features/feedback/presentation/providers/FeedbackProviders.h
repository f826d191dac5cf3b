/*
 * Declares the shared holder key of the feedback repository and the accessor that reads it.
 */
#pragma once

#include "core/state/HolderKey.h"
#include "features/feedback/data/FeedbackRepository.h"

namespace morvane {

namespace feedbackHolders {
inline constexpr HolderKey repository = HolderKey::shared("feedbackRepositoryProvider");
} // namespace feedbackHolders

FeedbackRepository &feedbackRepositoryProvider();

} // namespace morvane
