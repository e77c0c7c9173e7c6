/*
 * Runs one conversation at a time over the two speech boxes and builds the UI layer it plays on.
 * PlayConversation resets the state and makes the avatars, _playConversationList picks the line at
 * _conversationCounter, and _playNewDialogueStaff puts it in a box. The box answers through
 * visionReadyForEnd when the player moves on and through EndVisionDialogue when it is free for the
 * next line. The end goes through EndTalk, which lets the current box slide out, to
 * FinalVisionFinished, which releases the story and reports. IsPlaying and _ending keep these
 * steps from being entered twice.
 */
#include "narrative/ConversationSystem.h"

#include "core/MainManager.h"
#include "core/UiKit.h"
#include "core/UserData.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PointerEvents.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "narrative/ConversationAvatar.h"
#include "narrative/ConversationHistory.h"
#include "narrative/ConversationOptions.h"
#include "narrative/ConversationVision.h"
#include "narrative/PersianChar.h"
#include "narrative/LanguageHandler.h"
#include "narrative/StoryHost.h"
#include "narrative/StoryOperations.h"

namespace Conversation {

namespace {

// Key of the saved flag, for reading and writing alike: the ID "intro" gives
// "Conversation-intro-Seen". A changed format would make finished conversations count as unseen.
std::string SeenKey(const std::string& id) { return "Conversation-" + id + "-Seen"; }

}  // namespace

void ConversationSystem::Awake() {
  _refrence = this;
  _operation = GameEvents::StoryOperations::Register(
      "Conversation", [this](const GameEvents::StoryCallContext& c) { PlayConversation(c.Target, nullptr); });
}

void ConversationSystem::Start() {
  // A conversation asked for on the very first frame keeps running.
  if (!_currentData) {
    IsPlaying = false;
    if (BaseGameObject) BaseGameObject->SetActive(false);
  }
  ShowControls();
}

void ConversationSystem::OnDestroy() {
  // Cleared only while it still points here, so an instance that has already replaced this one
  // stays reachable.
  if (_refrence == this) _refrence = nullptr;
  // Leaving the scene mid-conversation gives the city back its character and cars.
  if (IsPlaying) {
    StoryHost::Get().Mute(false);
    StoryHost::Get().Unfreeze();
  }
}

void ConversationSystem::Update() {
#ifdef SAFFRON_DEV
  // Development builds: Z ends the conversation at once.
  if (IsPlaying && eng::Input::GetKeyDown("z")) FinalVisionFinished();
#endif
}

bool ConversationSystem::IsSeen(const std::string& id) { return !id.empty() && UserData::GetBool(SeenKey(id), false); }

void ConversationSystem::ShowControls() {
  auto* m = MainManager::Instance();
  // Skipping is offered when the manager's flag allows it for all conversations, or when this one
  // has been finished before. With no data loaded only the flag counts.
  bool skip = (m && m->SkipConversationActivated) || (_currentData && IsSeen(_currentData->ID));
  if (_skipButton) _skipButton->SetActive(skip);
  if (_historyButton) _historyButton->SetActive(true);
}

void ConversationSystem::PlayConversation(const std::string& resourcePath, std::function<void(bool)> onEnd) {
  auto data = ConversationData::Load(resourcePath);
  // A failed load never touches the running state: the callback hears false and nothing is frozen
  // or muted.
  if (!data) {
    if (onEnd) onEnd(false);
    return;
  }
  PlayConversation(std::move(data), std::move(onEnd));
}

void ConversationSystem::PlayConversation(std::shared_ptr<ConversationData> data,
                                          std::function<void(bool)> onEndConversation) {
  // A second request is refused, not queued, and the conversation already running goes on
  // untouched.
  if (IsPlaying || !data) {
    if (onEndConversation) onEndConversation(false);
    return;
  }
  // Set before the start event goes out, so a listener that asks for another conversation is
  // refused instead of starting one inside this one.
  IsPlaying = true;
  _ending = false;
  if (OnStartConversationEvent.HasListeners()) {
    OnStartConveration names;
    for (auto& id : data->Avatars) {
      std::string n = ConversationAvatar::DisplayName(id);
      // An avatar without a display name is announced by its id, so the list keeps one entry per
      // avatar.
      names.push_back(n.empty() ? id : n);
    }
    OnStartConversationEvent.Invoke(names);
  }
  // Both calls are undone in FinalVisionFinished, or in OnDestroy when the scene goes first. A new
  // way out of a conversation must undo them too.
  StoryHost::Get().Freeze();
  StoryHost::Get().Mute(true);

  // Over whatever the scene added to the canvas after the layer (a shop button): a conversation
  // takes every tap until it ends.
  gameObject()->SetAsLastSibling();
  if (BaseGameObject) BaseGameObject->SetActive(true);
  float scale = ConversationOptions::TypingScale(ConversationOptions::GetTypingSpeed());
  bool autoAdvance = ConversationOptions::GetAutoAdvance();
  // The options are read once per conversation, so a change made while one runs applies from the
  // next.
  for (auto* v : {RightVision, LeftVision}) {
    if (!v) continue;
    v->Deactive();
    v->TypingScale = scale;
    v->AutoAdvance = autoAdvance;
  }
  _currentVision = nullptr;
  _conversationCounter = 0;
  _lastAvatarUsedIndex = -1;
  ca = nullptr;
  _currentData = data;
  _onEndConversation = std::move(onEndConversation);
  if (History) History->Clear();
  ShowControls();

  _currentAvatars.clear();
  eng::GameObject* holder = BaseGameObject ? BaseGameObject : gameObject();
  // Avatars are made in the order of the data's list because a line's AvatarIndex indexes
  // _currentAvatars directly. They start hidden; a box shows its speaker when it gets a line.
  for (auto& id : data->Avatars) {
    ConversationAvatar* a = ConversationAvatar::Make(id, holder);
    a->Deactive();
    _currentAvatars.push_back(a);
  }

  if (data->IsStartWithCustomSound && data->StartSound) {
    if (AudioSource) {
      AudioSource->clip = data->StartSound;
      AudioSource->Play();
    }
    // The first line waits for the length of the opening sound, even without an AudioSource to
    // play it. The name "LineStep" lets Skip and FinalVisionFinished cancel the wait; otherwise it
    // could fire after the end.
    Invoke("LineStep", data->StartSound->length(), [this] { _playConversationList(); });
  } else {
    _playConversationList();
  }
}

// Plays the line at the counter, or ends the talk when there are no lines or the counter has
// passed the last. It starts a line itself only while no box is in use; after that the current box
// is asked to finish first and the line starts from EndVisionDialogue.
void ConversationSystem::_playConversationList() {
  if (!_currentData || !_currentData->HasDialogues) {
    EndTalk();
    return;
  }
  auto& lines = _currentData->Dialogues;
  eng::Log::Info(std::to_string(_conversationCounter) + ":" + std::to_string(lines.size()));
  if (_conversationCounter >= int(lines.size())) {
    EndTalk();
    return;
  }
  const auto& d = lines[_conversationCounter];
  if (!d.WithoutAvatar)
    ca = d.AvatarIndex >= 0 && d.AvatarIndex < int(_currentAvatars.size()) ? _currentAvatars[d.AvatarIndex].get()
                                                                           : nullptr;
  if (!_currentVision) {
    _playNewDialogueStaff(ca.get());
    return;
  }
  // The box stays up when the same avatar index speaks again on the same side: index 2 on the left
  // followed by index 2 on the left only changes the text. Any other pairing slides the old box
  // out first. _lastAvatarUsedIndex still holds the previous line's index here.
  bool reuse = _lastAvatarUsedIndex == d.AvatarIndex && _currentVision->MyVision == d.Vision;
  _currentVision->GoForEnd(!reuse, false);
}

// Works out colour, text, line lengths and voice for the current line and hands them to the box on
// its side. The caller must have checked that the counter is within the list.
void ConversationSystem::_playNewDialogueStaff(ConversationAvatar* speaker) {
  const auto& d = _currentData->Dialogues[_conversationCounter];
  _lastAvatarUsedIndex = d.AvatarIndex;
  // The speaker's own colour is used only if there is a speaker and the line neither sets a custom
  // colour nor goes without an avatar.
  eng::Color color = (d.WithoutAvatar || d.isCustomColor || !speaker) ? d.TextColor : speaker->TextColor;
  LanguageHandler::TranslatedText tt;
  if (auto* l = LanguageHandler::Instance())
    tt = l->GetTranslatedText(d.DialogueID);
  else
    tt = {d.DialogueID, true, true};
  auto lang =
      LanguageHandler::Instance() ? LanguageHandler::Instance()->CurrentLanguage : LanguageHandler::Language::Persian;
  bool persian = lang == LanguageHandler::Language::Persian;
  // Every language but Persian takes the English lengths. Both the wide and the iPad lengths go to
  // the box, which chooses by screen shape.
  int len = persian ? PersianTextLineSize : EnglishTextLineSize;
  int lenNo = persian ? PersianTextLineSizeWithoutAvatar : EnglishTextLineSizeWithoutAvatar;
  eng::AudioClip* voice = d.IsAudible ? d.AudioClip : nullptr;
  ConversationVision* box = d.Vision == VisionAlign::Left    ? LeftVision
                            : d.Vision == VisionAlign::Right ? RightVision
                                                             : nullptr;
  // Recorded before the side is checked, so a line that no box shows still appears in the history.
  if (History) History->Add({d.WithoutAvatar || !speaker ? std::string() : speaker->CharacterName, tt.Text, voice});
  if (!box) return;  // neither side: nothing shows; the skip control still ends it
  box->Active(speaker, voice, tt, d.FaceModeAnim, color, len, lenNo, EnglishTextLineSize_iPad,
              EnglishTextLineSizeWithoutAvatar_iPad);
  _currentVision = box;
}

void ConversationSystem::visionReadyForEnd() {
  eng::Log::Info("visionReadyForEnd:" + std::to_string(_conversationCounter));
  // Advanced before the next step is chosen, so when the box reports back through
  // EndVisionDialogue the counter already names the line to play.
  _conversationCounter += 1;
  _playConversationList();
}

void ConversationSystem::EndVisionDialogue(ConversationVision*) {
  if (_ending) return;  // the closing hide: the end follows from FinalVisionFinished
  // The range is checked again because the counter may have moved while the box was sliding out.
  if (_currentData && _currentData->HasDialogues && _conversationCounter < int(_currentData->Dialogues.size()))
    _playNewDialogueStaff(ca.get());
  else
    EndTalk();
}

// Starts the closing and returns; with a box in use the rest follows when its hide ends. Calls
// made while nothing plays or the closing is under way do nothing.
void ConversationSystem::EndTalk() {
  if (!IsPlaying || _ending) return;
  eng::Log::Info("EndTalk");
  // Must be set before GoForEnd: a box with nothing to animate reports back within that call, and
  // EndVisionDialogue would then play another line.
  _ending = true;
  if (_currentVision)
    _currentVision->GoForEnd(true, true);
  else
    FinalVisionFinished();
}

void ConversationSystem::Skip() {
  if (!IsPlaying) return;
  // Skipping during the opening sound must drop the pending first line as well as the sound. No
  // box is in use then, so EndTalk finishes at once.
  CancelInvoke("LineStep");
  if (AudioSource) AudioSource->Stop();
  // Past the last line, so no later step finds a line to play.
  if (_currentData) _conversationCounter = int(_currentData->Dialogues.size());
  if (_ending) return;  // already closing
  EndTalk();
}

// Tears everything down, then reports. The state is fully reset before the callback runs, so the
// callback may start the next conversation straight away.
void ConversationSystem::FinalVisionFinished() {
  if (!IsPlaying) return;  // ends once: a late hide or a second skip finds nothing to end
  CancelInvoke("LineStep");
  for (auto& a : _currentAvatars)
    if (auto* p = a.get()) p->Destroy();
  _currentAvatars.clear();
  ca = nullptr;
  _lastAvatarUsedIndex = -1;
  for (auto* v : {RightVision, LeftVision})
    if (v) {
      v->Deactive();
      v->_currentAvatar = nullptr;
      v->_currentTT.reset();
    }
  _currentVision = nullptr;
  if (History) History->Clear();

  StoryHost::Get().Mute(false);
  if (BaseGameObject) BaseGameObject->SetActive(false);
  // Moved out and cleared before it is called, so a callback that starts a new conversation can
  // store its own without this one overwriting it.
  auto cb = std::move(_onEndConversation);
  _onEndConversation = nullptr;
  // A skipped conversation counts as seen too, since skipping also ends here. One without an ID is
  // never recorded.
  if (_currentData && !_currentData->ID.empty()) UserData::SetBool(SeenKey(_currentData->ID), true);
  _currentData.reset();
  IsPlaying = false;
  _ending = false;
  StoryHost::Get().Unfreeze();
  if (cb) cb(true);
  eng::Log::Info("End");
  if (OnEndConversationEvent.HasListeners()) OnEndConversationEvent.Invoke();
}

bool ConversationSystem::IsBrowsingHistory() const { return History && History->IsOpen(); }

void ConversationSystem::OnClickOnScreen() {
  if (IsBrowsingHistory()) return;
  // Taps during the closing hide are dropped, as are those before the first box is up.
  if (_currentVision && !_ending) _currentVision->PlayerTouched();
}

// ---- The layer ----

namespace {

using eng::GameObject;
using eng::Vec2;
using uikit::Rgb;

// Catches every tap on the layer that no control above it took.
class TapCover : public eng::Component, public eng::PointerHandler {
 public:
  ConversationSystem* system = nullptr;
  void OnPointerDown(const eng::PointerEvent&) override {
    if (system) system->OnClickOnScreen();
  }
};

// The box node is 900 + 240 = 1140 wide, so a slide of 1300 moves it by more than its own width.
constexpr float kBoxW = 900, kBoxH = 200, kSlide = 1300, kShowTime = 0.3f, kHideTime = 0.22f;

// Show slides the box in from its own side and fades it; hide slides it back out.
std::shared_ptr<eng::AnimatorController> BoxController(bool right, float shownX) {
  auto c = std::make_shared<eng::AnimatorController>();
  c->AddTrigger("ShowAvatar");
  c->AddTrigger("ShowNull");
  c->AddTrigger("Hide");
  // With shownX at 0 the right box waits at 1300 and the left one at -1300.
  float off = shownX + (right ? kSlide : -kSlide);
  auto& hidden = c->AddClip("Hidden", 0.1f);
  hidden.AddCurve("", "position.x", {{0, off}});
  // Both clips move alike; the two names match the triggers Active sets for a line with a speaker
  // and one without.
  for (const char* n : {"ShowAvatar", "ShowNull"}) {
    auto& s = c->AddClip(n, kShowTime);
    // The right box goes from 1300 to -12 at 0.24 s, then settles at 0 by 0.3 s; the left one
    // mirrors it. The fade is complete at 0.18 s.
    s.AddCurve("", "position.x", {{0, off}, {kShowTime * 0.8f, shownX + (right ? -12.f : 12.f)}, {kShowTime, shownX}});
    s.AddCurve("", "alpha", {{0, 0}, {kShowTime * 0.6f, 1}});
    // The text starts typing on this event. Its name, like the one that ends the hide, must be
    // spelled exactly as in ConversationVision::Wire, or the conversation stalls.
    s.AddEvent(kShowTime, "EndStartAnimation");
  }
  auto& shown = c->AddClip("Shown", 0.1f);
  shown.AddCurve("", "position.x", {{0, shownX}});
  shown.AddCurve("", "alpha", {{0, 1}});
  auto& h = c->AddClip("Hide", kHideTime);
  h.AddCurve("", "position.x", {{0, shownX}, {kHideTime, off}});
  h.AddCurve("", "alpha", {{0, 1}, {kHideTime, 0}});
  h.AddEvent(kHideTime, "OnEndAniamtion");
  c->AddState("Hidden", "Hidden");
  c->AddState("ShowAvatar", "ShowAvatar");
  c->AddState("ShowNull", "ShowNull");
  c->AddState("Shown", "Shown");
  c->AddState("Hide", "Hide");
  c->defaultState = "Hidden";
  c->AddTransition("Hidden", "ShowAvatar").OnTrigger("ShowAvatar");
  c->AddTransition("Hidden", "ShowNull").OnTrigger("ShowNull");
  c->AddTransition("ShowAvatar", "Shown").ExitTime(1);
  c->AddTransition("ShowNull", "Shown").ExitTime(1);
  // Reachable from any state, so a skip can hide a box that is still sliding in. The show triggers
  // are taken only from Hidden.
  c->AddTransition(eng::AnimatorTransition::kAnyState, "Hide").OnTrigger("Hide");
  return c;
}

ConversationVision* BuildBox(GameObject* layer, ConversationSystem* sys, bool right) {
  GameObject* holder = uikit::Fill(layer, right ? "RightVision" : "LeftVision");
  // The component sits on the holder and not on the box, so hiding the box leaves the component's
  // own object active.
  auto* v = holder->AddComponent<ConversationVision>();
  v->MyVision = right ? VisionAlign::Right : VisionAlign::Left;
  v->System = sys;
  v->AudioPlayer = uikit::Sound(holder, "", "Dialogue");
  // The box sits at the bottom, its speaker standing on the side it speaks from.
  float shownX = 0;
  GameObject* box = uikit::Node(holder, "Box", {0.5f, 1}, {shownX, -24}, {kBoxW + 240, kBoxH + 60});
  box->AddComponent<eng::CanvasGroup>();
  v->MyGameObject = box;
  // The node keeps a strip 240 wide for the speaker: centred at 1020 on the right, with the frame
  // from 0 to 900, or at 120 on the left, with the frame from 240 to 1140.
  float avatarX = right ? kBoxW + 240 - 120 : 120;
  v->AvatarPlaceRect = uikit::Node(box, "AvatarPlace", {0, 0}, {avatarX, 0}, {200, 240});
  v->AvatarPlaceRect->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0};
  float boxX = right ? 0 : 240;
  uikit::Box(box, "Frame", {boxX, 60, kBoxW, kBoxH}, uikit::palette::kSaffron);
  uikit::Box(box, "Inner", {boxX + 5, 65, kBoxW - 10, kBoxH - 10}, Rgb(0x2A, 0x1B, 0x12, 0.94f));
  // The name tag sits on the frame's top edge, on the speaker's side.
  eng::Rect tag{right ? boxX + kBoxW - 250 : boxX + 30, 36, 220, 46};
  auto* tagBox = uikit::Box(box, "NameTag", tag, uikit::palette::kSaffron);
  // Must stay a direct child of the tag, because Active shows or hides the tag through this
  // label's parent.
  v->NameText = uikit::Label(tagBox->gameObject(), "Name", {0, 0, tag.w, tag.h}, "", 26, uikit::palette::kInk, true);
  v->MyText = uikit::Label(box, "Text", {boxX + 34, 84, kBoxW - 68, kBoxH - 40}, "", 26, eng::Color::White());
  v->NextMark =
      uikit::Emoji(box, "Next", {right ? boxX + 18 : boxX + kBoxW - 52, 60 + kBoxH - 46, 30, 30}, "🔻")->gameObject();
  v->BaseAnimator = box->AddComponent<eng::Animator>(BoxController(right, shownX));
  // Starts hidden: Active plays the show animation only when it finds the box inactive.
  box->SetActive(false);
  return v;
}

}  // namespace

// Builds back to front: the tap cover, the boxes, the controls and last the history page, so later
// parts lie over earlier ones.
ConversationSystem* BuildConversationLayer(GameObject* canvas) {
  GameObject* root = uikit::Fill(canvas, "Conversation");
  auto* sys = root->AddComponent<ConversationSystem>();
  sys->AudioSource = uikit::Sound(root, "", "Dialogue");
  GameObject* layer = uikit::Fill(root, "Layer");
  // Only this layer is switched on and off. The system stays on the root, which remains active
  // between conversations.
  sys->BaseGameObject = layer;
  uikit::Picture(layer, "", Rgb(0, 0, 0, 0.18f), true);
  layer->AddComponent<TapCover>()->system = sys;
  sys->RightVision = BuildBox(layer, sys, true);
  sys->LeftVision = BuildBox(layer, sys, false);

  // Top left beside the street's pause button: the top right holds the wallet.
  auto* skip = uikit::Button(
      layer, "Skip", {0, 0}, {370, 56}, {150, 64}, uikit::palette::kCream,
      saffron::PersianChar::ScreenPersianText("رد کردن"), 26, [sys] { sys->Skip(); }, uikit::palette::kInk);
  sys->_skipButton = skip->gameObject();

  auto* hb = uikit::Button(
      layer, "History", {0, 0}, {210, 56}, {150, 64}, uikit::palette::kCream,
      saffron::PersianChar::ScreenPersianText("گفته‌ها"), 26,
      [sys] {
        // Looked up at the press, since History is assigned only after this button is built.
        if (sys->History) sys->History->Open();
      },
      uikit::palette::kInk);
  sys->_historyButton = hb->gameObject();

  // The history page sits over everything; its own cover keeps taps off the boxes.
  GameObject* page = uikit::Fill(layer, "HistoryPage");
  uikit::Cover(page, "Shade", 0.85f);
  auto* hist = page->AddComponent<ConversationHistory>();
  hist->Page = page;
  hist->Player = uikit::Sound(page, "", "Dialogue");
  GameObject* view = uikit::Node(page, "View", {0.5f, 0}, {0, 96}, {880, 504});
  view->AddComponent<eng::RectMask2D>();
  uikit::Picture(view, "", Rgb(0, 0, 0, 0.01f), true);
  hist->Scroll = view->AddComponent<eng::ScrollRect>();
  GameObject* content = uikit::Node(view, "Content", {0.5f, 0}, {0, 0}, {860, 1});
  // Pivoted on its top edge, so added height extends the page downward.
  content->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0};
  hist->Scroll->content = content;
  hist->Content = content;
  uikit::Button(
      page, "Close", {0.5f, 1}, {0, -24}, {220, 64}, uikit::palette::kSaffron,
      saffron::PersianChar::ScreenPersianText("بستن"), 28, [hist] { hist->Close(); }, uikit::palette::kInk);
  page->SetActive(false);
  sys->History = hist;

  layer->SetActive(false);
  return sys;
}

}  // namespace Conversation
