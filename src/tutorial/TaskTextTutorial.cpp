/*
 * Reveals one task line letter by letter. Avtive chooses the line and counts its letters, and
 * Update turns elapsed time into a letter count. Avtive does not rewind f and t, so a new line
 * types from its start only after DeActive has zeroed them.
 */
#include "tutorial/TaskTextTutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "tutorial/TotorialPage.h"

void TaskTextTutorial::Start() {
  if (asked_) return;  // asked for before its first frame: keep it up
  f = t = 0;
  DeActive();
}

void TaskTextTutorial::Avtive(int _index) {
  asked_ = true;
  gameObject()->SetActive(true);
  if (objTasktext) objTasktext->SetActive(true);
  if (objArrow) objArrow->SetActive(true);
  temp = _index >= 0 && _index < int(taskText.size()) ? taskText[_index] : std::string();
  LengthText = TotorialPage::Length(temp);
  if (txt) txt->text.clear();
}

void TaskTextTutorial::Update() {
  if (f > 1) return;
  t += eng::Time::deltaTime;
  // A timeText of zero or less counts as finished at once: the whole line appears in one frame.
  f = timeText > 0 ? t / timeText : 1.2f;
  float k = std::clamp(f, 0.0f, 1.0f);
  // The small addition absorbs float rounding: 10 letters at k = 0.3 show 3 even if the product
  // comes out as 2.9999.
  LengthShowText = std::min(LengthText, int(std::floor(float(LengthText) * k + 1e-3f)));
  if (txt) txt->text = TotorialPage::Shaped(temp, LengthShowText);
}

void TaskTextTutorial::DeActive() {
  if (an && an->isActiveAndEnabled() && an->controller()) an->SetTrigger("Hide");
  f = t = 0;
  temp.clear();
  LengthText = LengthShowText = 0;
  if (txt) txt->text.clear();
  if (objTasktext) objTasktext->SetActive(false);
  if (objArrow) objArrow->SetActive(false);
  gameObject()->SetActive(false);
}
