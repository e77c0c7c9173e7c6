#pragma once
// SaveNotice: tells the player, once a run, that their progress is not being saved (the data
// folder is read-only, full, busy or not a plain file; see platform::Storage::IsSaving). A strip
// along the bottom of the screen for a few seconds; it never catches a tap, so play goes on.
// Lives under the Core root (BuildSaveNotice).
#include "engine/Object.h"

class SaveNotice : public eng::Component {
 public:
  eng::GameObject* Banner = nullptr;  // hidden until needed
  float ShowSeconds = 8;              // real time

  bool HasShown() const { return shown_; }
  void Update() override;

 private:
  bool shown_ = false;
  double hideAt_ = -1;
};

void BuildSaveNotice(eng::GameObject* root);
