/*
 * Fades a foreground object while the player is inside its trigger zone. The trigger callbacks
 * only set the animator bool "Fade"; the controller built by FadeController turns that into alpha
 * changes, so the two must agree on the name.
 */
#include "story/Story_FrontObjects.h"

#include "engine/Physics2D.h"

namespace {
// Accepts a null collider or one without an object and answers false.
bool IsPlayer(eng::Collider2D* c) { return c && c->gameObject() && c->gameObject()->CompareTag("Player"); }
}  // namespace

void Story_FrontObjects::OnTriggerEnter2D(eng::Collider2D* other) {
  if (IsPlayer(other) && _animator) _animator->SetBool("Fade", true);
}

void Story_FrontObjects::OnTriggerExit2D(eng::Collider2D* other) {
  if (IsPlayer(other) && _animator) _animator->SetBool("Fade", false);
}

std::shared_ptr<eng::AnimatorController> Story_FrontObjects::FadeController(const std::vector<std::string>& paths,
                                                                            float faded, float seconds) {
  auto c = std::make_shared<eng::AnimatorController>();
  c->name = "Story/FrontFade";
  c->AddBool("Fade");
  // The zero-length clips hold a constant alpha while the object rests; the other two run between
  // the same two values over `seconds`.
  auto& shown = c->AddClip("Shown", 0);
  auto& out = c->AddClip("FadeOut", seconds);
  auto& hidden = c->AddClip("Faded", 0);
  auto& in = c->AddClip("FadeIn", seconds);
  for (const std::string& p : paths) {
    shown.AddCurve(p, "alpha", {{0, 1}});
    out.AddCurve(p, "alpha", {{0, 1}, {seconds, faded}});
    hidden.AddCurve(p, "alpha", {{0, faded}});
    in.AddCurve(p, "alpha", {{0, faded}, {seconds, 1}});
  }
  c->AddState("Shown", "Shown");
  c->AddState("FadeOut", "FadeOut");
  c->AddState("Faded", "Faded");
  c->AddState("FadeIn", "FadeIn");
  c->defaultState = "Shown";
  c->AddTransition("Shown", "FadeOut").If("Fade");
  c->AddTransition("FadeIn", "FadeOut").If("Fade");
  c->AddTransition("FadeOut", "Faded").ExitTime(1);
  c->AddTransition("Faded", "FadeIn").IfNot("Fade");
  // Lets the player leave mid-fade without waiting for Faded; FadeIn has the matching way back.
  c->AddTransition("FadeOut", "FadeIn").IfNot("Fade");
  c->AddTransition("FadeIn", "Shown").ExitTime(1);
  return c;
}
