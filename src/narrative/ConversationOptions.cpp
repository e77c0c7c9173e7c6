/*
 * Stores the player's two reading choices, typing speed and automatic advance, in the preferences
 * and builds the settings rows that edit them. The getters read the preferences afresh on each
 * call, so no copy is held here and a change counts from the next read. In the rows, a tap writes
 * the setting first and then repaints the buttons from what was stored.
 */
#include "narrative/ConversationOptions.h"

#include <algorithm>

#include "platform/Preferences.h"

namespace Conversation {

// A stored number outside Slow..Instant is pulled to the nearer end, so the result is always a
// usable speed.
TypingSpeed ConversationOptions::GetTypingSpeed() {
  int v = platform::PlayerPrefs::GetInt("Conversation_TypingSpeed", int(TypingSpeed::Normal));
  return TypingSpeed(std::clamp(v, int(TypingSpeed::Slow), int(TypingSpeed::Instant)));
}
void ConversationOptions::SetTypingSpeed(TypingSpeed s) {
  platform::PlayerPrefs::SetInt("Conversation_TypingSpeed", int(s));
}
bool ConversationOptions::GetAutoAdvance() { return platform::PlayerPrefs::GetInt("Conversation_AutoAdvance", 0) == 1; }
void ConversationOptions::SetAutoAdvance(bool on) {
  platform::PlayerPrefs::SetInt("Conversation_AutoAdvance", on ? 1 : 0);
}

// Larger means slower, so it suits a multiplier on typing time: Slow takes half as long again. It
// is 0 for Instant and so must not be used as a divisor.
float ConversationOptions::TypingScale(TypingSpeed s) {
  switch (s) {
    case TypingSpeed::Slow: return 1.5f;
    case TypingSpeed::Instant: return 0;
    default: return 1;
  }
}

}  // namespace Conversation

#include <memory>
#include <vector>

#include "core/UiKit.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "narrative/PersianChar.h"

namespace Conversation {

void BuildOptionRows(eng::GameObject* card, eng::Rect r) {
  using saffron::PersianChar;
  auto* speedRow = uikit::Node(card, "TypingSpeed", {r.x, r.y, r.w, 76});
  auto* label = uikit::Label(speedRow, "Label", {r.w - 190, 0, 190, 76}, PersianChar::ScreenPersianText("نوشتن متن"),
                             30, uikit::palette::kInk, true);
  label->alignment = eng::Text::HAlign::Right;
  // Shared because the click handlers outlive this function. Each holds a copy of `show` made
  // before the list is full, yet sees all three buttons through the same vector.
  auto buttons = std::make_shared<std::vector<eng::Button*>>();
  auto show = [buttons] {
    int on = int(ConversationOptions::GetTypingSpeed());
    for (int i = 0; i < int(buttons->size()); ++i)
      if (auto* img = (*buttons)[i]->gameObject()->GetComponent<eng::Image>())
        img->color = i == on ? uikit::palette::kSaffron : uikit::Rgb(0xE8, 0xD9, 0xBD);
  };
  // Right to left, as a Persian reader scans them: slow, normal, instant.
  const char* names[] = {"آهسته", "معمولی", "فوری"};
  // 200 is kept at the right for the label. With r.w 800 each button gets 200, and the slots start
  // at 400, 200 and 0.
  float w = (r.w - 200) / 3;
  for (int i = 0; i < 3; ++i) {
    float x = r.w - 200 - w * float(i + 1);
    buttons->push_back(uikit::Button(speedRow, std::string("Speed") + char('0' + i), {x + 4, 8, w - 8, 60},
                                     PersianChar::ScreenPersianText(names[i]), 26, uikit::palette::kCream,
                                     uikit::palette::kInk, [i, show] {
                                       // The button's index is the stored speed, so `names` must
                                       // stay in the enum's order.
                                       ConversationOptions::SetTypingSpeed(TypingSpeed(i));
                                       show();
                                     }));
  }
  // The first painting has to wait until the buttons exist.
  show();
  auto* autoSwitch = uikit::Switch(card, "AutoAdvance", {r.x, r.y + 86, r.w, 76},
                                   PersianChar::ScreenPersianText("رفتن خودکار به جملهٔ بعد"),
                                   [](bool on) { ConversationOptions::SetAutoAdvance(on); });
  // Shows the stored choice; should the handler run because of this, it only writes the same value
  // back.
  uikit::SetIsOn(autoSwitch, ConversationOptions::GetAutoAdvance());
}

}  // namespace Conversation
