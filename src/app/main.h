#pragma once

namespace morvane {

// Settings that must be in place before the application object exists.
void prepareApplication();
// The desktop's native services, registered in the host's order.
void registerDesktopServices();
// Runs the app in the running application: hands it the platform services
// the host registered, loads the root window and runs the event loop until
// the window closes.
int runApp();

// Everything at once, as the host program does it: the application, the
// desktop's platform services, then the app.
int main(int argc, char *argv[]);

} // namespace morvane
