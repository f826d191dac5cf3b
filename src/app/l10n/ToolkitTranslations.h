#pragma once

namespace morvane {

// Puts what Qt itself draws (file dialogs' buttons and labels, message
// boxes) into Chinese, as the rest of the app: Qt's own catalogue, and the few
// texts of Qt Quick's file dialog that it lacks. Once per process; needs the
// application object.
void installToolkitTranslations();

} // namespace morvane
