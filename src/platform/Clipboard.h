#pragma once
// The system clipboard's text, through SDL. Tests set the text instead.
#include <optional>
#include <string>

namespace platform {

// The clipboard's text, or empty when there is none or no video system to ask.
std::string GetClipboardText();
// Tests: a fixed clipboard text; nullopt asks SDL again.
void SetClipboardTextForTests(std::optional<std::string> text);

}  // namespace platform
