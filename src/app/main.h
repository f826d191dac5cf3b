#pragma once

namespace morvane {

// Entry point of the App library: brings up the toolkit, the root scope and
// the QML engine, loads the root component and runs the event loop.
int main(int argc, char *argv[]);

} // namespace morvane
