#pragma once
// Plays conversations: sequences the lines into the two speech boxes, freezes the story
// character and mutes the cars while it runs, and reports the end exactly once. One per story
// scene; registers the story operation "Conversation" (argument: the file's resource path).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Signal.h"
#include "narrative/ConversationData.h"

namespace eng {
class AudioClip;
class AudioSource;
class Button;
class Text;
}  // namespace eng

namespace Conversation {

class ConversationAvatar;
class ConversationVision;
class ConversationHistory;

class ConversationSystem : public eng::Component {
 public:
  using OnStartConveration = std::vector<std::string>;

  eng::GameObject* BaseGameObject = nullptr;
  ConversationVision* RightVision = nullptr;
  ConversationVision* LeftVision = nullptr;
  eng::GameObject* _skipButton = nullptr;
  eng::GameObject* _historyButton = nullptr;
  ConversationHistory* History = nullptr;
  eng::AudioSource* AudioSource = nullptr;
  int PersianTextLineSize = 62, PersianTextLineSizeWithoutAvatar = 70;
  int EnglishTextLineSize = 68, EnglishTextLineSizeWithoutAvatar = 76;
  int EnglishTextLineSize_iPad = 52, EnglishTextLineSizeWithoutAvatar_iPad = 60;
  bool IsPlaying = false;

  eng::Signal<const OnStartConveration&> OnStartConversationEvent;
  eng::Signal<> OnEndConversationEvent;

  static ConversationSystem* Instance() { return _refrence; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  void PlayConversation(std::shared_ptr<ConversationData> data, std::function<void(bool)> onEndConversation);
  // Loads "DataBases/Conversations/<ID>" and plays it; a missing file reports false at once.
  void PlayConversation(const std::string& resourcePath, std::function<void(bool)> onEndConversation);
  void EndTalk();
  void FinalVisionFinished();
  void OnClickOnScreen();
  void EndVisionDialogue(ConversationVision* vision);
  void visionReadyForEnd();
  // The skip control: ends the conversation at once (once, whatever state it is in).
  void Skip();

  // The history page is open: lines wait for the player (no auto-advance, taps go to the page).
  bool IsBrowsingHistory() const;

  // A conversation finished once is "seen": its skip control shows from then on.
  static bool IsSeen(const std::string& id);

  // Run-time state (read by tests and the history).
  std::shared_ptr<ConversationData> _currentData;
  int _conversationCounter = 0;
  std::vector<eng::Weak<ConversationAvatar>> _currentAvatars;
  ConversationVision* _currentVision = nullptr;
  int _lastAvatarUsedIndex = -1;
  eng::Weak<ConversationAvatar> ca;

 private:
  void _playConversationList();
  void _playNewDialogueStaff(ConversationAvatar* speaker);
  void ShowControls();

  static inline ConversationSystem* _refrence = nullptr;
  std::function<void(bool)> _onEndConversation;
  bool _ending = false;  // EndTalk ran: the closing hide is on its way
  eng::Connection _operation;
};

// The conversation layer of a story scene, under a screen canvas: the tap cover, the two boxes
// with their show and hide animations, the skip and history controls and the history page.
ConversationSystem* BuildConversationLayer(eng::GameObject* canvas);

}  // namespace Conversation
