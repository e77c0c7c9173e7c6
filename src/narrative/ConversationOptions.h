#pragma once
// The player's conversation settings, saved with the other options (PlayerPrefs) and clamped on
// read here, the one place that reads them.
namespace Conversation {

enum class TypingSpeed : int { Slow = 0, Normal = 1, Instant = 2 };

struct ConversationOptions {
  static TypingSpeed GetTypingSpeed();
  static void SetTypingSpeed(TypingSpeed s);
  static bool GetAutoAdvance();
  static void SetAutoAdvance(bool on);
  // Typing time multiplier of a speed: slow types at two thirds of the voice's pace.
  static float TypingScale(TypingSpeed s);
};

}  // namespace Conversation

namespace eng {
class GameObject;
struct Rect;
}  // namespace eng

namespace Conversation {
// The two option rows (typing speed as three choices, auto-advance as a switch) in `r` of an
// options card; they save as they change.
void BuildOptionRows(eng::GameObject* card, eng::Rect r);
}  // namespace Conversation
