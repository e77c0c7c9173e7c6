/*
 * Shows one line of a conversation in a speech box and tells the system when the box is done with
 * it. Active breaks and measures the text and slides the box in, EndStartAnimation starts the
 * typing, and Update reveals a growing prefix until GoEndTyping shows it whole. A tap or the
 * auto-advance then goes through PlayerTouched to the system, which answers with GoForEnd. The box
 * either hides first or stays up, and EndVisionDialogue reports it free. _currentTT is set only
 * while the box holds a line.
 */
#include "narrative/ConversationVision.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Renderer.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Utf8.h"
#include "narrative/ConversationAvatar.h"
#include "narrative/ConversationSystem.h"
#include "narrative/PersianChar.h"
#include "narrative/PersianLang.h"

namespace Conversation {

std::function<float()> ConversationVision::ScreenAspect = [] {
  int h = eng::Renderer::LogicalHeight();
  // Without a window height the fallback is about 1.78, which counts as wide.
  return h > 0 ? float(eng::Renderer::LogicalWidth()) / float(h) : 16.0f / 9.0f;
};

namespace {

std::string Shape(const std::string& line) {
  if (auto* p = PersianLang::Instance()) return p->GetText(line);
  return saffron::PersianChar::ScreenPersianText(line);
}

LanguageHandler::Language CurrentLanguage() {
  auto* l = LanguageHandler::Instance();
  return l ? l->CurrentLanguage : LanguageHandler::Language::Persian;
}

}  // namespace

// Breaks text into lines, counting code points and not bytes. When the count reaches lineLength,
// the line is cut at the last blank, which is dropped: "ab cd" at 4 gives "ab" and "cd". With no
// blank to use, "abcdefgh" at 3 gives "abc", "def" and "gh".
std::vector<std::string> ConversationVision::GetLines(const std::string& english, int lineLength) {
  std::u32string t;
  eng::utf8::Decode(english, t);
  std::vector<std::string> lines;
  if (lineLength <= 0) return {english};
  long lastBlank = -1, lineStart = 0;
  int count = 0;
  for (long k = 0; k < long(t.size()); ++k) {
    if (t[k] == U' ') lastBlank = k;
    if (++count < lineLength) continue;
    if (lastBlank < lineStart) {
      // No blank since the last break: a word longer than a line is broken hard after k.
      lines.push_back(eng::utf8::Encode(std::u32string_view(t).substr(lineStart, k + 1 - lineStart)));
      lineStart = k + 1;
      // A blank right after a hard break is skipped, so the next line does not begin with it.
      if (lineStart < long(t.size()) && t[lineStart] == U' ') lastBlank = lineStart++;
    } else {
      lines.push_back(eng::utf8::Encode(std::u32string_view(t).substr(lineStart, lastBlank - lineStart)));
      lineStart = lastBlank + 1;
    }
    count = 0;
  }
  // Empty text still gives one empty line, and text that ends exactly on a break gets no empty
  // line after it.
  if (lineStart < long(t.size()) || lines.empty())
    lines.push_back(eng::utf8::Encode(std::u32string_view(t).substr(std::min<size_t>(lineStart, t.size()))));
  return lines;
}

std::string ConversationVision::GetLiensAsString(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) s += '\n';
    s += lines[i];
  }
  return s;
}

ConversationSystem* ConversationVision::Sys() const { return System ? System : ConversationSystem::Instance(); }

void ConversationVision::Wire() {
  // Handlers are added once, on the first line shown, since the box is reused for many lines.
  if (wired_ || !MyGameObject) return;
  wired_ = true;
  MyGameObject->AddMessageHandler("EndStartAnimation", [this] { EndStartAnimation(); });
  MyGameObject->AddMessageHandler("OnEndAniamtion", [this] { OnEndAniamtion(); });
}

void ConversationVision::Active(ConversationAvatar* ca, eng::AudioClip* clip, const LanguageHandler::TranslatedText& tt,
                                const std::string& currentFace, eng::Color textColor, int lineLength,
                                int lineLengthWithoutAvatar, int lineLengthIpadSize,
                                int lineLengthIpadSizeWithourAvatar) {
  Wire();
  if (MyText) MyText->text.clear();
  std::u32string plain;
  eng::utf8::Decode(tt.Text, plain);
  // With a voice, the typing is spread over the clip: 3 seconds for 60 letters gives 0.05 s each.
  // Without one, the fixed time per letter applies.
  if (clip && !clip->IsEmpty()) {
    isAudible = true;
    if (AudioPlayer) AudioPlayer->clip = clip;
    // An empty text with a voice types nothing: no division by its zero length.
    _eachLetterTypeTime = plain.empty() ? 0 : clip->length() / float(plain.size());
  } else {
    isAudible = false;
    _eachLetterTypeTime = EachLetterTypeTime;
  }
  // A speaker who keeps the box is not hidden in between.
  if (auto* old = _currentAvatar.get(); old && old != ca) old->Deactive();
  _currentAvatar = ca;
  if (ca) ca->Active(AvatarPlaceRect, currentFace);
  if (NameText) {
    NameText->gameObject()->parent()->SetActive(ca && !ca->CharacterName.empty());
    if (ca) NameText->text = Shape(ca->CharacterName);
  }
  messageShowEnd = false;
  if (NextMark) NextMark->SetActive(false);
  _currentTT = tt;

  float spacing = tt.IsAlignRight ? 1.2f : 0.9f;
  int font;
  bool wide = ScreenAspect() >= kWideScreen;
  if (wide) {
    LineLength = ca ? lineLength : lineLengthWithoutAvatar;
    font = tt.IsAlignRight ? 26 : 23;
    auto lang = CurrentLanguage();
    // Other languages may run long: at four lines or more the font drops to 21 and the lines move
    // closer together to fit the box.
    if (lang != LanguageHandler::Language::Persian && lang != LanguageHandler::Language::English &&
        GetLines(tt.Text, LineLength).size() >= 4) {
      font = 21;
      spacing = 0.7f;
    }
  } else {
    font = tt.IsAlignRight ? 21 : 18;
    LineLength = ca ? lineLengthIpadSize : lineLengthIpadSizeWithourAvatar;
  }
  currentSplitedText = GetLiensAsString(GetLines(tt.Text, LineLength));
  text32_.clear();
  eng::utf8::Decode(currentSplitedText, text32_);
  // Offsets into the broken text: "ab\ncd" gives 0 and 3.
  lineStart_ = {0};
  for (size_t i = 0; i < text32_.size(); ++i)
    if (text32_[i] == U'\n') lineStart_.push_back(i + 1);
  shapedLine_.assign(lineStart_.size(), std::nullopt);
  // A value no prefix length takes, so the first ShowPrefix always draws.
  shownK_ = size_t(-1);
  if (MyText) {
    MyText->text.clear();
    MyText->color = textColor;
    MyText->fontSize = font;
    MyText->lineSpacing = spacing;
    MyText->verticalAlignment = eng::Text::VAlign::Top;
    MyText->alignment = tt.IsAlignRight ? eng::Text::HAlign::Right : eng::Text::HAlign::Left;
    MyText->wrap = !tt.IsAlignRight;
  }
  // A box kept up for the same speaker has no show animation to wait for and types at once.
  if (MyGameObject && MyGameObject->activeSelf()) {
    EndStartAnimation();
  } else {
    if (MyGameObject) MyGameObject->SetActive(true);
    if (BaseAnimator)
      BaseAnimator->SetTrigger(ca ? "ShowAvatar" : "ShowNull");
    else
      EndStartAnimation();
  }
}

void ConversationVision::Deactive() {
  isTyping = false;
  if (AudioPlayer) AudioPlayer->Stop();
  if (MyGameObject) MyGameObject->SetActive(false);
}

// Lets go of the line and its speaker. With _currentTT empty, a show animation that ends late
// starts no typing.
void ConversationVision::Forget() {
  if (auto* a = _currentAvatar.get()) a->Deactive();
  _currentAvatar = nullptr;
  _currentTT.reset();
}

void ConversationVision::GoForEnd(bool withHide, bool fullEnd) {
  FullEnd = fullEnd;
  isTyping = false;
  if (withHide) {
    Hide();
    return;
  }
  Forget();
  if (auto* s = Sys()) s->EndVisionDialogue(this);
}

void ConversationVision::Hide() {
  if (BaseAnimator && MyGameObject && MyGameObject->activeInHierarchy())
    BaseAnimator->SetTrigger("Hide");
  else
    OnEndAniamtion();  // nothing to animate: finish as the hide's end would
}

void ConversationVision::OnEndAniamtion() {
  // Hidden and forgotten before the system is told, because EndVisionDialogue may put the next
  // line into this same box at once. Doing it afterwards would wipe that line.
  if (MyGameObject) MyGameObject->SetActive(false);
  if (AudioPlayer) AudioPlayer->Stop();
  Forget();
  auto* s = Sys();
  if (s) s->EndVisionDialogue(this);
  if (FullEnd && s) {
    // Cleared first, since the end callback may start a new conversation that uses this box.
    FullEnd = false;
    s->FinalVisionFinished();
  }
}

void ConversationVision::EndStartAnimation() {
  if (!_currentTT) return;  // a show that ended after the line was taken back
  if (isAudible && AudioPlayer) AudioPlayer->Play();
  typingT = 0;
  typingF = 0;
  isTyping = true;
  shownFor_ = 0;
  // TypingScale 0 gives a duration of 0, which shows the whole line immediately.
  typingD = _eachLetterTypeTime * float(text32_.size()) * TypingScale;
  if (typingD <= 0) GoEndTyping();  // nothing to wait for: shown on the first frame
}

const std::string& ConversationVision::ShapedLine(size_t i) {
  if (!shapedLine_[i]) {
    // The end leaves out the line break: for "ab\ncd" the first line is 0 to 2.
    size_t end = i + 1 < lineStart_.size() ? lineStart_[i + 1] - 1 : text32_.size();
    shapedLine_[i] = Shape(eng::utf8::Encode(std::u32string_view(text32_).substr(lineStart_[i], end - lineStart_[i])));
    ++shapeCount_;
  }
  return *shapedLine_[i];
}

void ConversationVision::ShowPrefix(size_t k) {
  if (k == shownK_ || !MyText) return;
  shownK_ = k;
  if (!_currentTT || !_currentTT->RTLRequired) {
    MyText->text = eng::utf8::Encode(std::u32string_view(text32_).substr(0, k));
    return;
  }
  // Finished lines are shaped once and kept; only the line being typed is shaped again.
  std::string out;
  size_t li = 0;
  // For "ab\ncd" with k = 4, the first line comes from the cache and only "c" is shaped anew.
  while (li + 1 < lineStart_.size() && lineStart_[li + 1] <= k) {
    out += ShapedLine(li);
    out += '\n';
    ++li;
  }
  size_t lineEnd = li + 1 < lineStart_.size() ? lineStart_[li + 1] - 1 : text32_.size();
  if (k >= lineEnd) {
    out += ShapedLine(li);
  } else {
    out += Shape(eng::utf8::Encode(std::u32string_view(text32_).substr(lineStart_[li], k - lineStart_[li])));
    ++shapeCount_;
  }
  MyText->text = std::move(out);
}

void ConversationVision::GoEndTyping() {
  isTyping = false;
  ShowPrefix(text32_.size());
  messageShowEnd = true;
  if (NextMark) NextMark->SetActive(true);
  shownFor_ = 0;
}

// The first tap completes the typing, the next one moves on. While the box hides neither flag is
// set, so taps do nothing.
void ConversationVision::PlayerTouched() {
  if (isTyping) {
    GoEndTyping();
  } else if (messageShowEnd) {
    if (AudioPlayer && AudioPlayer->isPlaying()) AudioPlayer->Stop();
    // Cleared before the call, which may start the next line in this box and set the flag again.
    messageShowEnd = false;
    if (NextMark) NextMark->SetActive(false);
    if (auto* s = Sys()) s->visionReadyForEnd();
  }
}

void ConversationVision::Update() {
  bool voice = AudioPlayer && AudioPlayer->isPlaying();
  // The speaker's mouth follows the voice if the line has one, otherwise the typing.
  if (auto* a = _currentAvatar.get()) a->SetTalking(isAudible ? voice : isTyping);
  if (isTyping) {
    typingT += eng::Time::deltaTime;
    typingF = typingD > 0 ? typingT / typingD : 1;
    if (typingF >= 1) {
      GoEndTyping();
    } else {
      long len = long(text32_.size());
      // With 6 letters at half time, 5 * 0.5 = 2.5 rounds to 2. The prefix stops one short of the
      // full text; GoEndTyping adds the last letter.
      long k = std::lrint(double(len - 1) * typingF);  // halves to even
      ShowPrefix(size_t(std::clamp(k, 0L, std::max(0L, len - 1))));
    }
    return;
  }
  auto* sys = Sys();
  // The hold time counts only once the voice has stopped and the history is closed; opening the
  // history pauses it without resetting it.
  if (messageShowEnd && AutoAdvance && !voice && !(sys && sys->IsBrowsingHistory())) {
    shownFor_ += eng::Time::deltaTime;
    if (shownFor_ >= AutoAdvanceHold) PlayerTouched();
  }
}

}  // namespace Conversation
