#pragma once
// The game's one modal dialog: notices with OK and yes/no questions. Lives under the Core root
// (BuildMessageBox), so every scene reaches it through MessageBox::Instance().
//
// Every text passed in is already shaped for display. With an empty second line the first goes
// in the centre line alone; otherwise the first goes up and the second down.
// A new message replaces the one showing; the replaced one's callback runs first (a question's
// with "no"), so nothing waiting on it stalls.
#include <functional>
#include <string>

#include "engine/Object.h"

namespace eng {
class Text;
}

class MessageBox : public eng::Component {
 public:
  eng::GameObject* DialogObj = nullptr;  // the dialog (hidden while nothing is asked)
  eng::Text* UpLineText = nullptr;
  eng::Text* CenterLineText = nullptr;
  eng::Text* DownLineText = nullptr;
  eng::GameObject* OkButtonObj = nullptr;
  eng::GameObject* YesButtonObj = nullptr;
  eng::GameObject* NoButtonObj = nullptr;

  static MessageBox* Instance() { return _refrence; }
  void Awake() override;
  void Start() override;  // hides the dialog on its first frame
  void OnDestroy() override;

  void ShowMessage(const std::string& line1, const std::string& line2, std::function<void()> onEnd = {});
  void AskMeessage(const std::string& line1, const std::string& line2, std::function<void(bool)> onResult);
  void OnOkClick();
  void OnYesClick();
  void OnNoClick();
  void Deactive();

  bool IsShowing() const;

  // The design's names, kept letter for letter.
  std::function<void()> _ShowMessageEnd;     // NOLINT(bugprone-reserved-identifier)
  std::function<void(bool)> _AskMessageEnd;  // NOLINT(bugprone-reserved-identifier)

 private:
  void Layout(const std::string& line1, const std::string& line2);
  void SettleReplaced();
  bool asked_ = false;  // a message came before the first frame: the first-frame hide must not eat it
  static inline MessageBox* _refrence = nullptr;
};

#ifdef SAFFRON_DEV
// Development: Space shows a sample notice.
class TestMessageBox : public eng::Component {
 public:
  void Update() override;
};
#endif

// Builds the dialog (a full-screen canvas above every scene) under the Core root.
MessageBox* BuildMessageBox(eng::GameObject* coreRoot);
