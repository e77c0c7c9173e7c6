/*
 * Runs a modal dialog that waits for a press and reports it through a stored callback. ShowMessage
 * and AskMeessage first settle whatever is pending, then lay out the text, store the new callback
 * and choose the buttons, leaving at most one callback waiting. A press hides the dialog and then
 * hands the answer over. BuildMessageBox creates the objects and wires the buttons to the
 * component.
 */
#include "core/MessageBox.h"

#include "core/MainMusic.h"
#include "core/MenuTexts.h"
#include "core/UiKit.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

void MessageBox::Awake() { _refrence = this; }

void MessageBox::OnDestroy() {
  if (_refrence == this) _refrence = nullptr;
}

void MessageBox::Start() {
  // Only a message asked for before the first frame keeps the dialog up.
  if (!_ShowMessageEnd && !_AskMessageEnd && !asked_) Deactive();
}

void MessageBox::Layout(const std::string& line1, const std::string& line2) {
  if (MainMusic* m = MainMusic::Instance()) m->Click();
  asked_ = true;
  if (DialogObj) DialogObj->SetActive(true);
  // Lines not in use are blanked, or text from the previous message would stay beside the new one.
  if (line2.empty()) {
    uikit::SetText(UpLineText, "");
    uikit::SetText(CenterLineText, line1);
    uikit::SetText(DownLineText, "");
  } else {
    uikit::SetText(UpLineText, line1);
    uikit::SetText(CenterLineText, "");
    uikit::SetText(DownLineText, line2);
  }
}

// A message that is replaced still answers whoever waits on it: a notice as if OK was pressed,
// a question with "no". Those callbacks may show messages of their own, replaced in turn.
void MessageBox::SettleReplaced() {
  // Both callbacks are moved out and cleared before either runs. A callback that shows a message
  // re-enters this method, finds nothing pending and stores its own callback, which the next round
  // answers: if A's callback shows B, round 0 runs A's and round 1 runs B's. The limit of 16 ends
  // a chain that would go on forever.
  for (int round = 0; (_ShowMessageEnd || _AskMessageEnd) && round < 16; ++round) {
    auto shown = std::move(_ShowMessageEnd);
    auto asked = std::move(_AskMessageEnd);
    _ShowMessageEnd = nullptr;
    _AskMessageEnd = nullptr;
    if (shown) shown();
    if (asked) asked(false);
  }
  if (_ShowMessageEnd || _AskMessageEnd) {
    eng::Log::Error("MessageBox: replaced messages keep asking again; dropping the last one's callback");
    _ShowMessageEnd = nullptr;
    _AskMessageEnd = nullptr;
  }
}

void MessageBox::ShowMessage(const std::string& line1, const std::string& line2, std::function<void()> onEnd) {
  // Has to come first: a replaced callback may call Layout with its own text, which must not
  // overwrite this message's.
  SettleReplaced();
  Layout(line1, line2);
  _ShowMessageEnd = std::move(onEnd);
  _AskMessageEnd = nullptr;
  if (OkButtonObj) OkButtonObj->SetActive(true);
  if (YesButtonObj) YesButtonObj->SetActive(false);
  if (NoButtonObj) NoButtonObj->SetActive(false);
}

void MessageBox::AskMeessage(const std::string& line1, const std::string& line2, std::function<void(bool)> onResult) {
  SettleReplaced();
  Layout(line1, line2);
  _AskMessageEnd = std::move(onResult);
  _ShowMessageEnd = nullptr;
  if (OkButtonObj) OkButtonObj->SetActive(false);
  if (YesButtonObj) YesButtonObj->SetActive(true);
  if (NoButtonObj) NoButtonObj->SetActive(true);
}

void MessageBox::Deactive() {
  // Only hides: a pending callback stays stored and is answered when the next message replaces it.
  if (DialogObj) DialogObj->SetActive(false);
}

bool MessageBox::IsShowing() const { return DialogObj && DialogObj->activeInHierarchy(); }

void MessageBox::OnOkClick() {
  if (MainMusic* m = MainMusic::Instance()) m->Click();
  // Hidden before the callback runs; the other way round, a message shown by the callback would be
  // hidden at once.
  Deactive();
  // Taken out first: the callback may well show the next message.
  auto cb = std::move(_ShowMessageEnd);
  // A moved-from std::function is in an unspecified state, so it is emptied explicitly;
  // SettleReplaced tests it to tell whether someone is waiting.
  _ShowMessageEnd = nullptr;
  if (cb) cb();
}

void MessageBox::OnYesClick() {
  if (MainMusic* m = MainMusic::Instance()) m->Click();
  Deactive();
  auto cb = std::move(_AskMessageEnd);
  _AskMessageEnd = nullptr;
  if (cb) cb(true);
}

void MessageBox::OnNoClick() {
  if (MainMusic* m = MainMusic::Instance()) m->Click();
  Deactive();
  auto cb = std::move(_AskMessageEnd);
  _AskMessageEnd = nullptr;
  if (cb) cb(false);
}

// ---- Building ----

#ifdef SAFFRON_DEV
void TestMessageBox::Update() {
  if (eng::Input::GetKeyDown("space"))
    if (MessageBox* box = MessageBox::Instance())
      box->ShowMessage(menutexts::kTestLine1, menutexts::kTestLine2, nullptr);
}
#endif

MessageBox* BuildMessageBox(eng::GameObject* coreRoot) {
  using eng::Color;
  const Color ink = Color::FromHex("#3D2B1F");
  const Color cream = Color::FromHex("#FFF3DC");
  auto* root = eng::GameObject::Create("MessageBox", coreRoot);
  root->AddComponent<eng::RectTransform>()->Stretch();
  // Above every scene's own canvases; the fade page still covers it.
  root->AddComponent<eng::Canvas>()->sortOrder = 900;
  auto* box = root->AddComponent<MessageBox>();

  eng::GameObject* dialog = uikit::Fill(root, "Dialog");
  uikit::Cover(dialog, "Cover", 0.55f);
  uikit::Box(dialog, "Border", {212, 192, 856, 336}, Color::FromHex("#B5523B"));
  uikit::Box(dialog, "Inlay", {217, 197, 846, 326}, Color::FromHex("#FFD166"));
  eng::GameObject* card = uikit::Box(dialog, "Card", {220, 200, 840, 320}, cream)->gameObject();
  card->GetComponent<eng::Image>()->raycastTarget = true;
  box->UpLineText = uikit::Label(card, "UpLine", {30, 36, 780, 60}, "", 30, ink, true);
  // Overlaps the other two lines (70 to 160 against 36 to 96 and 110 to 170), which works because
  // Layout never fills it together with them.
  box->CenterLineText = uikit::Label(card, "CenterLine", {30, 70, 780, 90}, "", 32, ink, true);
  box->DownLineText = uikit::Label(card, "DownLine", {30, 110, 780, 60}, "", 28, ink);
  for (eng::Text* t : {box->UpLineText, box->CenterLineText, box->DownLineText}) t->wrap = true;
  const Color saffron = Color::FromHex("#F4A300");
  const Color brick = Color::FromHex("#B5523B");
  // Shares the card's lower strip with Yes and No, so the two sets must not be active together. It
  // is centred at 270 + 150 = 420, half the card's 840.
  box->OkButtonObj = uikit::Button(card, "Ok", {270, 206, 300, 80}, menutexts::kOk, 34, saffron, ink, [box] {
                       box->OnOkClick();
                     })->gameObject();
  // Read right to left: yes on the right.
  box->YesButtonObj = uikit::Button(card, "Yes", {470, 206, 250, 80}, menutexts::kYes, 34, saffron, ink, [box] {
                        box->OnYesClick();
                      })->gameObject();
  box->NoButtonObj = uikit::Button(card, "No", {120, 206, 250, 80}, menutexts::kNo, 34, brick, cream, [box] {
                       box->OnNoClick();
                     })->gameObject();
  // The child is registered, not root, so hiding the dialog does not switch off the object that
  // carries MessageBox.
  box->DialogObj = dialog;
#ifdef SAFFRON_DEV
  root->AddComponent<TestMessageBox>();
#endif
  return box;
}
