#pragma once
// The game's entry: parses the command line, starts the engine, registers the scenes.
namespace saffron {
int RunApp(int argc, char** argv);
// Points the automation script at the input queue, the renderer and the main camera.
void WireAutomation();
}  // namespace saffron
