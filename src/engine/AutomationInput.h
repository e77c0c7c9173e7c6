#pragma once
// Connects automation scripts to the presentation: taps and keys go into the real input queue
// (Input::InjectPointer / InjectKey), a screenshot draws and saves the frame as it stands, and an
// object with nothing drawn is found on screen through the main camera.
// Usage (app start-up): Automation::SetHooks(PresentationAutomationHooks());
#include "engine/Automation.h"

namespace eng {

AutomationHooks PresentationAutomationHooks();

}  // namespace eng
