#pragma once
// The short task line of the tutorial ("tap the plate"), typed out over timeText seconds.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "restaurant/ShiftTypes.h"

class TaskTextTutorial : public eng::Component {
 public:
  std::vector<std::string> taskText;  // 0 plate, 1 rice, 2 roast chicken, 3 hand-over; logical order
  eng::Text* txt = nullptr;
  eng::GameObject* objTasktext = nullptr;
  eng::GameObject* objArrow = nullptr;
  eng::Animator* an = nullptr;
  float timeText = 1;  // seconds to type a whole line

  std::string temp;
  float f = 0;
  float t = 0;
  int LengthText = 0;
  int LengthShowText = 0;

  void Start() override;
  void Update() override;
  void Avtive(int _index);
  void DeActive();
  void DeAvtiveObject() {}

 private:
  bool asked_ = false;  // Avtive came before the first frame: the line stays up
};
