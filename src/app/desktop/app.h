#pragma once
// The brickshot program: command line, settings, window or headless run.

namespace bs {
/// Runs the program with its command line; returns the exit status.
int RunApp(int argc, char** argv);
}  // namespace bs
