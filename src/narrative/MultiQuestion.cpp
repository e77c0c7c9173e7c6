/*
 * Runs a menu of questions put to a character, from reading the set to reporting how it ended.
 * PlayMultiQuestion takes a set, freezes the story host and builds a button per entry. A tap goes
 * through the button's OnChosen to the menu's OnClick, which plays the answer conversation; its
 * end callback either marks the question used or brings the menu back. _data is the shared state:
 * it is non-null while a menu is open, and the Freeze made on opening is matched by one Unfreeze,
 * in DeactiveSystem or when the component is destroyed.
 */
#include "narrative/MultiQuestion.h"

#include "core/DataReader.h"
#include "core/UiKit.h"
#include "core/UserData.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/VerticalLayout.h"
#include "narrative/ConversationSystem.h"
#include "narrative/LanguageHandler.h"
#include "narrative/PersianChar.h"
#include "narrative/PersianLang.h"
#include "narrative/StoryHost.h"
#include "narrative/StoryOperations.h"

namespace MultiQuestion {

using eng::GameObject;

// ---- Data ----

bool MultiQuestionData::Question::Used() const { return UserData::GetBool(id + "-Used", false); }
// Kept in the user data under the id: position 2 of set "Shop" is stored as "Shop-2-Used".
void MultiQuestionData::Question::SetUsed(bool v) const { UserData::SetBool(id + "-Used", v); }

void MultiQuestionData::OnValidate() {
  // Ids follow the position, so moving a question within its set, or changing ID, ties it to
  // another saved mark.
  for (size_t i = 0; i < Questions.size(); ++i) Questions[i].id = ID + "-" + std::to_string(i);
}

std::shared_ptr<MultiQuestionData> MultiQuestionData::FromJson(const nlohmann::json& j, const std::string& where) {
  auto d = std::make_shared<MultiQuestionData>();
  datareader::Where at{where, ""};
  // The last path part serves as ID until the file gives one: "Questions/Shop" gives "Shop".
  // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole string is
  // taken.
  d->ID = where.substr(where.find_last_of('/') + 1);
  if (!j.is_object()) {
    eng::Log::Error(where + ": not an object");
    return d;
  }
  datareader::ReadString(j, "ID", d->ID, at);
  datareader::ReadBool(j, "WithCloseQuestions", d->WithCloseQuestions, at);
  if (const auto* list = datareader::FindList(j, "Questions", at)) {
    for (size_t i = 0; i < list->size(); ++i) {
      const auto& e = (*list)[i];
      datareader::Where qat{where, "question " + std::to_string(i)};
      Question q;
      if (!e.is_object() || !datareader::ReadString(e, "QuestionTitleCode", q.QuestionTitleCode, qat)) {
        datareader::Error(qat, "QuestionTitleCode", "missing; question left out");
        continue;
      }
      // An absent path leaves Data null; the question is still listed, and choosing it brings the
      // menu back unanswered.
      if (datareader::ReadString(e, "Data", q.DataPath, qat)) q.Data = Conversation::ConversationData::Load(q.DataPath);
      d->Questions.push_back(std::move(q));
    }
  }
  // Runs after the loop because entries left out close the gap: if entry 1 of 3 is dropped, entry
  // 2 becomes position 1.
  d->OnValidate();
  return d;
}

std::shared_ptr<MultiQuestionData> MultiQuestionData::Load(const std::string& resourcePath) {
  auto j = eng::Resources::Exists(resourcePath, ".json") ? eng::Resources::LoadJson(resourcePath) : std::nullopt;
  if (!j) {
    eng::Log::Error("Question set " + resourcePath + ": missing");
    return nullptr;
  }
  return FromJson(*j, resourcePath);
}

// ---- Button ----

namespace {

constexpr float kButtonW = 620, kButtonH = 74;

// The button's states play on its "Body" child: the list owns the button's own position.
std::shared_ptr<eng::AnimatorController> ButtonController() {
  static std::shared_ptr<eng::AnimatorController> c = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    for (const char* t : {"Reset", "Start", "Click", "Hide"}) c->AddTrigger(t);
    auto& hidden = c->AddClip("Hidden", 0.1f);
    hidden.AddCurve("Body", "alpha", {{0, 0}});
    hidden.AddCurve("Body", "scale.x", {{0, 0.85f}});
    hidden.AddCurve("Body", "scale.y", {{0, 0.85f}});
    // The first keys equal the Hidden pose (alpha 0, scale 0.85), so the entrance starts without a
    // jump; it overshoots to 1.04 at 0.18 s and settles at 1.
    auto& start = c->AddClip("Start", 0.25f);
    start.AddCurve("Body", "alpha", {{0, 0}, {0.18f, 1}});
    start.AddCurve("Body", "scale.x", {{0, 0.85f}, {0.18f, 1.04f}, {0.25f, 1}});
    start.AddCurve("Body", "scale.y", {{0, 0.85f}, {0.18f, 1.04f}, {0.25f, 1}});
    auto& shown = c->AddClip("Shown", 0.1f);
    shown.AddCurve("Body", "alpha", {{0, 1}});
    shown.AddCurve("Body", "scale.x", {{0, 1}});
    shown.AddCurve("Body", "scale.y", {{0, 1}});
    auto& click = c->AddClip("Click", 0.3f);
    click.AddCurve("Body", "scale.x", {{0, 1}, {0.1f, 1.08f}, {0.3f, 0.9f}});
    click.AddCurve("Body", "scale.y", {{0, 1}, {0.1f, 1.08f}, {0.3f, 0.9f}});
    click.AddCurve("Body", "alpha", {{0, 1}, {0.15f, 1}, {0.3f, 0}});
    auto& hide = c->AddClip("Hide", 0.2f);
    hide.AddCurve("Body", "alpha", {{0, 1}, {0.2f, 0}});
    for (const char* s : {"Hidden", "Start", "Shown", "Click", "Hide"}) c->AddState(s, s);
    c->defaultState = "Hidden";
    // Reset also fires in Hidden itself, so it is used up there and cannot pull a showing button back.
    c->AddTransition(eng::AnimatorTransition::kAnyState, "Hidden").OnTrigger("Reset").canTransitionToSelf = true;
    c->AddTransition("Hidden", "Start").OnTrigger("Start");
    c->AddTransition("Start", "Shown").ExitTime(1);
    // Click and Hide have no exit of their own, so a leaving button stays faded out until Reset
    // takes it back to Hidden.
    c->AddTransition(eng::AnimatorTransition::kAnyState, "Click").OnTrigger("Click");
    c->AddTransition(eng::AnimatorTransition::kAnyState, "Hide").OnTrigger("Hide");
    return c;
  }();
  return c;
}

}  // namespace

UI_MultiQuestion_Button* UI_MultiQuestion_Button::Make(GameObject* parent) {
  GameObject* g = uikit::Node(parent, "Question", {0.5f, 0}, {0, 0}, {kButtonW, kButtonH});
  auto* b = g->AddComponent<UI_MultiQuestion_Button>();
  b->MyGameObject = g;
  b->MyRectTransform = g->GetComponent<eng::RectTransform>();
  GameObject* body = uikit::Fill(g, "Body");
  body->AddComponent<eng::CanvasGroup>();
  b->MyButton = uikit::Button(body, "Button", {0, 0, kButtonW, kButtonH}, "", 26, uikit::palette::kCream,
                              uikit::palette::kInk, [b] { b->OnClick(); });
  b->MyText = uikit::Label(b->MyButton->gameObject(), "Label", {24, 4, kButtonW - 48, kButtonH - 8}, "", 26,
                           uikit::palette::kInk, true);
  b->MyText->alignment = eng::Text::HAlign::Right;
  b->MyAnimator = g->AddComponent<eng::Animator>(ButtonController());
  g->SetActive(false);
  return b;
}

// Runs on each return of the menu as well as on the first showing, so it must undo whatever the
// last round left: pending triggers, the pose and the disabled button.
void UI_MultiQuestion_Button::Init(int index, const std::string& text, float delay, bool isEnabled,
                                   GameObject* RectParent) {
  if (MyButton) MyButton->interactable = isEnabled;
  IsEnabled = isEnabled;
  Index = index;
  GameObject* g = MyGameObject ? MyGameObject : gameObject();
  if (RectParent && g->parent() != RectParent) g->SetParent(RectParent, false);
  g->transform.localScale = {1, 1};
  if (MyText) MyText->text = text;
  g->SetActive(true);
  if (MyAnimator) {
    for (const char* t : {"Start", "Click", "Hide"}) MyAnimator->ResetTrigger(t);  // a leaving not yet played
    MyAnimator->Play("Hidden");
    MyAnimator->SetTrigger("Reset");
  }
  // A start still waiting from an earlier Init would show the button before its new delay.
  CancelInvoke("Start");
  Invoke("Start", delay, [this] {
    if (MyAnimator) MyAnimator->SetTrigger("Start");
  });
}

void UI_MultiQuestion_Button::OnClick() {
  if (IsEnabled && OnChosen) OnChosen(Index);
}

void UI_MultiQuestion_Button::PlayGoneAnimation(bool isClicked) {
  // A button still waiting for its turn would otherwise appear after the menu has begun to leave.
  CancelInvoke("Start");
  if (MyButton) MyButton->interactable = false;  // one choice per round
  if (MyAnimator) MyAnimator->SetTrigger(isClicked ? "Click" : "Hide");
}

// ---- Menu ----

void MultiQuestionSystem::Awake() {
  _refrence = this;
  // The connection is kept as a member so the operation lasts as long as the menu, whose pointer
  // the callback holds.
  _operation = GameEvents::StoryOperations::Register("Questions", [this](const GameEvents::StoryCallContext& c) {
    auto data = MultiQuestionData::Load(c.Target);
    if (data) PlayMultiQuestion(data, nullptr);
  });
}

void MultiQuestionSystem::OnDestroy() {
  if (_refrence == this) _refrence = nullptr;
  if (_data) StoryHost::Get().Unfreeze();
}

// With no LanguageHandler the text is treated as Persian. Left-to-right languages get the id back
// as it is; otherwise PersianLang supplies the text, and without it the id itself is shaped.
std::string MultiQuestionSystem::GetText(const std::string& id) const {
  LanguageHandler::TranslatedText tt{id, true, true};
  if (auto* l = LanguageHandler::Instance()) tt = l->GetTranslatedText(id);
  if (!tt.RTLRequired) return tt.Text;
  if (auto* p = PersianLang::Instance()) return p->GetText(tt.Text);
  return saffron::PersianChar::ScreenPersianText(tt.Text);
}

void MultiQuestionSystem::PlayMultiQuestion(std::shared_ptr<MultiQuestionData> data, eng::Vec2 targetPos,
                                            std::function<void(bool)> OnEnd) {
  if (CharacterLookAtPoint) CharacterLookAtPoint(targetPos);
  // Worked out before the call, which moves data away and sets _data.
  bool opened = !_data && data;
  PlayMultiQuestion(std::move(data), std::move(OnEnd));
  if (opened && OnStartMultiQuestion.HasListeners()) OnStartMultiQuestion.Invoke();
}

// OnEnd gets false at once when the menu is refused; otherwise it is called on closing, with true
// if every question has been used.
void MultiQuestionSystem::PlayMultiQuestion(std::shared_ptr<MultiQuestionData> data, std::function<void(bool)> OnEnd) {
  if (_data || !data) {  // one menu at a time
    if (OnEnd) OnEnd(false);
    return;
  }
  _data = std::move(data);
  questionOnEndCall = std::move(OnEnd);
  for (auto* b : Buttons) GameObject::Destroy(b->MyGameObject);
  Buttons.clear();
  // The closing entry is the extra last button: three questions plus it make 4 entries, and its
  // index is 3, equal to the question count. OnClick and OnEndQuestion rely on that.
  size_t entries = _data->Questions.size() + (_data->WithCloseQuestions ? 1 : 0);
  for (size_t i = 0; i < entries; ++i) {
    auto* b = Prefab(ParentOfButtonsRect ? ParentOfButtonsRect : gameObject());
    b->OnChosen = [this](int index) { OnClick(index); };
    Buttons.push_back(b);
  }
  StoryHost::Get().Freeze();
  // Over the scene's later buttons, and under the conversation layer that plays the answers.
  gameObject()->SetAsLastSibling();
  if (auto* cs = Conversation::ConversationSystem::Instance();
      cs && cs->gameObject()->parent() == gameObject()->parent())
    cs->gameObject()->SetAsLastSibling();
  if (MyGameObject) MyGameObject->SetActive(true);
  InitButtons();
  // A set with nothing left to ask and no closing entry would leave no way out: close it now.
  bool anyEnabled = _data->WithCloseQuestions;
  for (auto& q : _data->Questions) anyEnabled = anyEnabled || !q.Used();
  // An empty set without a closing entry ends here too, reporting true since no question is left
  // unused.
  if (!anyEnabled) DeactiveSystem();
}

void MultiQuestionSystem::InitButtons() {
  answering = false;
  if (Title) Title->SetActive(true);
  size_t n = _data->Questions.size();
  for (size_t i = 0; i < Buttons.size(); ++i) {
    // Buttons enter one after another: at 0.2 s apart, the third starts after 0.4 s.
    float delay = EachButtomDelay * float(i);
    if (i < n)
      Buttons[i]->Init(int(i), GetText(_data->Questions[i].QuestionTitleCode), delay, !_data->Questions[i].Used(),
                       ParentOfButtonsRect);
    else
      Buttons[i]->Init(int(i), "...", delay, true, ParentOfButtonsRect);
  }
}

void MultiQuestionSystem::OnClick(int index) {
  if (!_data || answering) return;
  // Set before the conversation starts, since onEnd can run within this very call and InitButtons
  // clears it.
  answering = true;
  if (Title) Title->SetActive(false);
  for (auto* b : Buttons) b->PlayGoneAnimation(b->Index == index);
  int n = int(_data->Questions.size());
  eng::Log::Info("Start question:" + std::to_string(index) + ":" + std::to_string(n));
  if (index >= 0 && index < n) {
    auto* cs = Conversation::ConversationSystem::Instance();
    auto answer = _data->Questions[index].Data;
    // The callback holds the set itself: comparing it with _data tells whether this menu is still
    // open or has closed or given way to another.
    auto data = _data;
    auto onEnd = [this, index, data](bool ok) {
      if (_data != data) return;  // the menu closed meanwhile
      if (ok)
        OnEndQuestion(index);
      else
        InitButtons();  // refused: the menu comes back rather than staying in its leaving state
    };
    if (cs && answer)
      cs->PlayConversation(answer, onEnd);
    else
      onEnd(false);
  } else {
    OnEndQuestion(index);
  }
}

void MultiQuestionSystem::OnEndQuestion(int index) {
  if (!_data) return;
  int n = int(_data->Questions.size());
  if (index >= 0 && index < n) _data->Questions[index].SetUsed(true);
  bool allUsed = true;
  for (auto& q : _data->Questions) allUsed = allUsed && q.Used();
  // Index n is the closing entry, which marks nothing; with n = 3, index 1 closes the menu only
  // when 0 and 2 are used already.
  if (index >= n || allUsed) {
    DeactiveSystem();
    return;
  }
  InitButtons();
}

void MultiQuestionSystem::DeactiveSystem() {
  if (!_data) return;  // closes once
  for (auto* b : Buttons) GameObject::Destroy(b->MyGameObject);
  Buttons.clear();
  StoryHost::Get().Unfreeze();
  bool allUsed = true;
  for (auto& q : _data->Questions) allUsed = allUsed && q.Used();
  if (MyGameObject) MyGameObject->SetActive(false);
  _data.reset();
  // Taken out first, with _data already cleared, so the callback may open another set and store
  // its own callback without this one overwriting it.
  auto cb = std::move(questionOnEndCall);
  questionOnEndCall = nullptr;
  if (cb) cb(allUsed);
  if (OnEndMultiQuestion.HasListeners()) OnEndMultiQuestion.Invoke();
}

MultiQuestionSystem* BuildQuestionMenu(GameObject* canvas) {
  GameObject* root = uikit::Fill(canvas, "Questions");
  auto* sys = root->AddComponent<MultiQuestionSystem>();
  GameObject* panel = uikit::Fill(root, "Panel");
  uikit::Cover(panel, "Shade", 0.45f);
  GameObject* list = uikit::Node(panel, "List", {1, 0.5f}, {-60, 0}, {kButtonW, 620});
  // The heading is the list's first row, so it sits right above the questions however many.
  auto* title = uikit::Label(list, "Title", {0, 0, kButtonW, 56}, saffron::PersianChar::ScreenPersianText("چی بپرسم؟"),
                             34, uikit::palette::kCream, true);
  title->alignment = eng::Text::HAlign::Right;
  sys->Title = title->gameObject();
  auto* group = list->AddComponent<eng::VerticalLayoutGroup>();
  group->spacing = 14;
  group->childAlignment = eng::VerticalLayoutGroup::Alignment::MiddleCenter;
  sys->MyGameObject = panel;
  sys->ParentOfButtonsRect = list;
  // Only the panel is switched; the component sits on the root above it, so hiding the menu does
  // not switch off the object that opens it.
  panel->SetActive(false);
  return sys;
}

}  // namespace MultiQuestion
