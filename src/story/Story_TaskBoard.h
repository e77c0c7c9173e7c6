#pragma once
// The task board at the top of the street's screen: the current checkpoint's task (its
// `InGameTask`, stored shaped). A new task makes the board "Dance" (assets/Animations/
// StoryTaskBoard.json): it folds away, the animation's event calls ChangeText at the fold, and it
// springs back with the new text. The same task again does not move it; an empty task hides the
// board's background with its text.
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

  void Start() override;
  void OnDestroy() override;
  void Refresh();
  void ChangeText();

 private:
  eng::Connection reached_;
};
