/*
 * Keeps the task label in step with the story's checkpoint. Refresh stores the task in nextText,
 * which is both the text waiting for ChangeText and the memory that filters out repeats.
 * ChangeText then copies it to the label and fits it.
 */
#include "story/Story_TaskBoard.h"

#include "engine/Animator.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "narrative/StoryData.h"

void Story_TaskBoard::Start() {
  if (auto* story = StoryData::Instance()) reached_ = story->AddOnReachCheckPoint([this](int, int) { Refresh(); });
  Refresh();
}

void Story_TaskBoard::OnDestroy() { reached_ = {}; }

void Story_TaskBoard::Refresh() {
  StoryData* story = StoryData::Instance();
  const std::string task = story ? story->GetCurrentCheckpoint().InGameTask : std::string();
  if (task == nextText) return;
  nextText = task;
  // Without its animation (or while it cannot play) the text changes at once.
  if (_baseAnimator && _baseAnimator->isActiveAndEnabled() && _baseAnimator->controller())
    _baseAnimator->SetTrigger("Dance");
  else
    ChangeText();
}

void Story_TaskBoard::ChangeText() {
  if (_gradiantObj) _gradiantObj->SetActive(!nextText.empty());
  if (!_taskText) return;
  _taskText->text = nextText;
  Fit();
}

void Story_TaskBoard::Fit() {
  auto* rect = _taskText->gameObject()->GetComponent<eng::RectTransform>();
  if (!rect) return;
  // The size is remembered before the first shrink and restored before each fit, so a short task
  // after a long one returns to full size.
  if (fontSize_ == 0) fontSize_ = _taskText->fontSize;
  _taskText->fontSize = fontSize_;
  while (_taskText->fontSize > MinFontSize && _taskText->PreferredSize().x > rect->sizeDelta.x) --_taskText->fontSize;
}
