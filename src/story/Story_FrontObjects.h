#pragma once
// A foreground object (a tree, a lamp post, a parked cart) that fades while the character walks
// behind it: its trigger zone sets the animator bool "Fade" while a "Player" collider is inside.
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Object.h"

class Story_FrontObjects : public eng::Component {
 public:
  eng::Animator* _animator = nullptr;

  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;

  // A fade controller over the given child paths ("" = the object itself): "Fade" true eases their
  // alpha down to `faded`, false back to 1.
  static std::shared_ptr<eng::AnimatorController> FadeController(const std::vector<std::string>& paths,
                                                                 float faded = 0.35f, float seconds = 0.3f);
};
