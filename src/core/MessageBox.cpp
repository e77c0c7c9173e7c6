#include "core/MessageBox.h"

#include "core/MainMusic.h"
#include "core/MenuUi.h"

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
  if (line2.empty()) {
    menuui::SetText(UpLineText, "");
    menuui::SetText(CenterLineText, line1);
    menuui::SetText(DownLineText, "");
  } else {
    menuui::SetText(UpLineText, line1);
    menuui::SetText(CenterLineText, "");
    menuui::SetText(DownLineText, line2);
  }
}

void MessageBox::ShowMessage(const std::string& line1, const std::string& line2, std::function<void()> onEnd) {
  Layout(line1, line2);
  _ShowMessageEnd = std::move(onEnd);
  _AskMessageEnd = nullptr;
  if (OkButtonObj) OkButtonObj->SetActive(true);
  if (YesButtonObj) YesButtonObj->SetActive(false);
  if (NoButtonObj) NoButtonObj->SetActive(false);
}

void MessageBox::AskMeessage(const std::string& line1, const std::string& line2, std::function<void(bool)> onResult) {
  Layout(line1, line2);
  _AskMessageEnd = std::move(onResult);
  _ShowMessageEnd = nullptr;
  if (OkButtonObj) OkButtonObj->SetActive(false);
  if (YesButtonObj) YesButtonObj->SetActive(true);
  if (NoButtonObj) NoButtonObj->SetActive(true);
}

void MessageBox::Deactive() {
  if (DialogObj) DialogObj->SetActive(false);
}

bool MessageBox::IsShowing() const { return DialogObj && DialogObj->activeInHierarchy(); }

void MessageBox::OnOkClick() {
  if (MainMusic* m = MainMusic::Instance()) m->Click();
  Deactive();
  // Taken out first: the callback may well show the next message.
  auto cb = std::move(_ShowMessageEnd);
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
