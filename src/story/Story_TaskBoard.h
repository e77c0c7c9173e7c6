#pragma once
// The task board at the top of the street's screen: the current checkpoint's task (its
// `InGameTask`, stored shaped). A new task makes the board "Dance" (assets/Animations/
// StoryTaskBoard.json): it folds away, the animation's event calls ChangeText at the fold, and it
// springs back with the new text. The same task again does not move it; an empty task hides the
// board's background with its text. A task longer than the board is drawn smaller to fit.
#include <string>

#include "engine/Object.h"
#include "engine/Signal.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

class Story_TaskBoard : public eng::Component {
 public:
  eng::GameObject* _gradiantObj = nullptr;
  eng::Animator* _baseAnimator = nullptr;
  eng::Text* _taskText = nullptr;
  std::string nextText;
  int MinFontSize = 20;  // a task too long for the board is drawn smaller, down to this

  void Start() override;
  void OnDestroy() override;
  void Refresh();
  void ChangeText();

 private:
  void Fit();
  eng::Connection reached_;
  int fontSize_ = 0;  // the text's own size, before any fitting
};
