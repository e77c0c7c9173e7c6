#pragma once
// One speech box: breaks its line into lines, types it out in step with the voice, sizes the
// font for the screen and the language, and answers the player's taps. Two of them, one per side.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "narrative/ConversationData.h"
#include "narrative/LanguageHandler.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
class Text;
}  // namespace eng

namespace Conversation {

class ConversationAvatar;
class ConversationSystem;

class ConversationVision : public eng::Component {
 public:
  VisionAlign MyVision = VisionAlign::Right;
  eng::GameObject* MyGameObject = nullptr;
  eng::GameObject* AvatarPlaceRect = nullptr;
  eng::Text* MyText = nullptr;
  float EachLetterTypeTime = 0.045f;
  eng::Animator* BaseAnimator = nullptr;
  eng::AudioSource* AudioPlayer = nullptr;
  eng::GameObject* NextMark = nullptr;   // shows when a tap will move on
  eng::Text* NameText = nullptr;         // the speaker's name on the box's edge; hidden for narration
  ConversationSystem* System = nullptr;  // who hears of the box's progress; the instance when unset

  // Player choices, set by the system for each conversation.
  float TypingScale = 1;     // 0 types at once; larger is slower
  bool AutoAdvance = false;  // move on by itself once the line is shown and the voice is done
  float AutoAdvanceHold = 1.2f;

  // Run-time state.
  float _eachLetterTypeTime = 0;
  int LineLength = 0;
  bool isAudible = false;
  std::string currentSplitedText;
  bool messageShowEnd = false;
  std::optional<LanguageHandler::TranslatedText> _currentTT;
  eng::Weak<ConversationAvatar> _currentAvatar;
  bool isTyping = false;
  float typingT = 0, typingF = 0, typingD = 0;
  bool FullEnd = false;

  void Active(ConversationAvatar* ca, eng::AudioClip* clip, const LanguageHandler::TranslatedText& tt,
              const std::string& currentFace, eng::Color textColor, int lineLength, int lineLengthWithoutAvatar,
              int lineLengthIpadSize, int lineLengthIpadSizeWithourAvatar);
  void Deactive();
  void GoForEnd(bool withHide, bool fullEnd);
  void PlayerTouched();
  void EndStartAnimation();
  void OnEndAniamtion();
  void Hide();
  void GoEndTyping();

  static std::vector<std::string> GetLines(const std::string& english, int lineLength);
  static std::string GetLiensAsString(const std::vector<std::string>& lines);
  // Screen width over height; the window's by default (tests set a phone's).
  static std::function<float()> ScreenAspect;
  static constexpr float kWideScreen = 1.69f;

  void Update() override;
  // Times the text was reshaped (for the typing benchmark and its test).
  int ShapeCount() const { return shapeCount_; }

 private:
  ConversationSystem* Sys() const;
  void Wire();
  void ShowPrefix(size_t k);
  const std::string& ShapedLine(size_t i);
  void Forget();

  bool wired_ = false;
  // The broken text by code point, where each line starts, each finished line shaped once.
  std::u32string text32_;
  std::vector<size_t> lineStart_;
  std::vector<std::optional<std::string>> shapedLine_;
  size_t shownK_ = size_t(-1);
  int shapeCount_ = 0;
  float shownFor_ = 0;  // seconds the whole line has been shown (auto-advance)
};

}  // namespace Conversation
