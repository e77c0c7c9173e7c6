#pragma once
// A tutorial text page: opens with its show animation, types its text out letter by letter
// (a tap shows it whole), then offers its OK control. Confirming plays the hide animation, whose
// end closes the page and runs the continuation.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "restaurant/ShiftTypes.h"

class TotorialPage : public eng::Component {
 public:
  eng::Text* txt = nullptr;
  eng::GameObject* obj_Ok = nullptr;
  eng::Animator* an = nullptr;
  eng::AudioSource* audio = nullptr;
  float TimeLeftForText = 0.05f;  // typing seconds per character

  std::function<void()> action;
  std::string temp;
  int LengthText = 0;
  int LengthShowText = 0;
  float t = 0;
  float f = 0;
  float timeText = 0;
  bool timerPlaying = false;
  double timer = 0;

  void Awake() override;  // binds the show and hide animations' end events
  void Update() override;

  void Active(const std::string& _text, std::function<void()> _end);
  void ActiveText();
  void DeActive();
  void RunFunction();

  // The first n characters of a logical-order text, shaped for display and stacked into lines
  // (without the final line feed).
  static std::string Shaped(const std::string& logical, int n);
  // Characters (code points) of a UTF-8 text.
  static int Length(const std::string& text);
};
