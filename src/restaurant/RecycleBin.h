#pragma once
// Throwing the tray away: the recycle bin beside the counter (a tap, or the recycle button, makes
// the cook throw) and the smoke whose clip clears the tray.
#include "engine/Object.h"
#include "restaurant/Clickable.h"
#include "restaurant/ShiftTypes.h"

namespace eng {
class Animator;
class AudioSource;
}  // namespace eng

class RecycleBin : public Clickable {
 public:
  eng::Animator* oldAn = nullptr;
  eng::Animator* newAn = nullptr;
  bool ActiveAn = false;
  eng::GameObject* oldRecycleBin = nullptr;
  eng::GameObject* newRecycleBin = nullptr;
  eng::AudioSource* audioSource = nullptr;
  void onClickDown() override;
  void ActiveAnimator();
};

class SmokeController : public eng::Component {
 public:
  eng::GameObject* smoke = nullptr;
  void Awake() override;  // registers the smoke clip's events
  void CleanItem();
  void HideSmoke();
  // During the restaurant tutorial the smoke clears the tutorial cook's own tray, not the shift's.
  static bool CleansTutorialTray();
};
