/*
 * Keeps the lines spoken so far and draws them as a column of tappable rows. Entries is the source
 * of truth: Rebuild throws away the old rows and makes new ones from it, on opening and whenever a
 * line is added while the page is open. A closed page therefore costs nothing per line. Tapping a
 * row leads to Replay, which plays that entry's voice through the shared Player, so one replay
 * takes over from another.
 */
#include "narrative/ConversationHistory.h"

#include "core/UiKit.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "narrative/ConversationVision.h"
#include "narrative/PersianChar.h"

namespace Conversation {

namespace {
constexpr float kRowHeight = 96;
constexpr float kRowWidth = 860;
}  // namespace

void ConversationHistory::Add(Entry e) {
  Entries.push_back(std::move(e));
  if (IsOpen()) Rebuild();
}

void ConversationHistory::Clear() {
  Entries.clear();
  Close();
}

bool ConversationHistory::IsOpen() const { return Page && Page->activeSelf(); }

void ConversationHistory::Open() {
  if (!Page) return;
  Page->SetActive(true);
  Rebuild();
  // Must follow Rebuild, which sets the content height the scroll range depends on.
  if (Scroll) Scroll->SetOffset(Scroll->Range());  // the newest line in view
}

void ConversationHistory::Close() {
  if (Player) Player->Stop();
  if (Page) Page->SetActive(false);
}

void ConversationHistory::Replay(int index) {
  // Rows without a voice are buttons too, so a tap on one ends here quietly.
  if (index < 0 || index >= int(Entries.size()) || !Player || !Entries[index].Voice) return;
  Player->clip = Entries[index].Voice;
  Player->Play();
}

void ConversationHistory::Rebuild() {
  if (!Content) return;
  // Loops over a copy, since destroying a child may change the list being walked.
  for (auto* c : std::vector<eng::GameObject*>(Content->children())) eng::GameObject::Destroy(c);
  using uikit::Rgb;
  for (size_t i = 0; i < Entries.size(); ++i) {
    const Entry& e = Entries[i];
    // Rows are 96 apart and buttons 88 high: row 2 spans 196 to 284, leaving a gap of 8 before the
    // next.
    float y = float(i) * kRowHeight;
    int index = int(i);
    auto* b = uikit::Button(Content, "Row" + std::to_string(i), {0, y + 4, kRowWidth, kRowHeight - 8}, "", 20,
                            Rgb(0xFF, 0xF3, 0xDC, 0.96f), uikit::palette::kInk, [this, index] { Replay(index); });
    b->pressedScale = 0.99f;
    if (auto* img = b->gameObject()->GetComponent<eng::Image>()) img->SetSprite("");  // square rows stack cleanly
    std::string name = e.Speaker.empty() ? std::string() : saffron::PersianChar::ScreenPersianText(e.Speaker);
    uikit::Label(b->gameObject(), "Name", {kRowWidth - 220, 6, 200, 28}, name, 20, uikit::palette::kBrick, true)
        ->alignment = eng::Text::HAlign::Right;
    std::string shown;
    // The text is split while still in logical order and each piece is converted for the screen by
    // itself; wrap is off below so that converted text is not broken again.
    for (auto& line : ConversationVision::GetLines(e.Text, 72)) {
      if (!shown.empty()) shown += '\n';
      shown += saffron::PersianChar::ScreenPersianText(line);
    }
    auto* t = uikit::Label(b->gameObject(), "Line", {60, 34, kRowWidth - 80, 56}, shown, 21, uikit::palette::kInk);
    t->verticalAlignment = eng::Text::VAlign::Top;
    t->alignment = eng::Text::HAlign::Right;
    t->wrap = false;
    if (e.Voice) uikit::Emoji(b->gameObject(), "Play", {12, 26, 40, 40}, "🔊");
  }
  if (auto* rt = Content->GetComponent<eng::RectTransform>())
    rt->sizeDelta = {kRowWidth, std::max(1.0f, float(Entries.size()) * kRowHeight)};
}

}  // namespace Conversation
