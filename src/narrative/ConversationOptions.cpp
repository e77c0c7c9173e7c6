#include "narrative/ConversationOptions.h"

#include <algorithm>

#include "platform/Preferences.h"

namespace Conversation {

TypingSpeed ConversationOptions::GetTypingSpeed() {
  int v = platform::PlayerPrefs::GetInt("Conversation_TypingSpeed", int(TypingSpeed::Normal));
  return TypingSpeed(std::clamp(v, int(TypingSpeed::Slow), int(TypingSpeed::Instant)));
}
void ConversationOptions::SetTypingSpeed(TypingSpeed s) {
  platform::PlayerPrefs::SetInt("Conversation_TypingSpeed", int(s));
}
bool ConversationOptions::GetAutoAdvance() { return platform::PlayerPrefs::GetInt("Conversation_AutoAdvance", 0) == 1; }
void ConversationOptions::SetAutoAdvance(bool on) { platform::PlayerPrefs::SetInt("Conversation_AutoAdvance", on ? 1 : 0); }

float ConversationOptions::TypingScale(TypingSpeed s) {
  switch (s) {
    case TypingSpeed::Slow: return 1.5f;
    case TypingSpeed::Instant: return 0;
    default: return 1;
  }
}

}  // namespace Conversation
