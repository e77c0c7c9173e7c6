/*
 * Plays the hint as a bounce and a colour change whose completion callback hides the object and
 * clears isShowing; until then further calls to Show() do nothing.
 */
#include "restaurant/Ghost.h"

#include "restaurant/Stations.h"

namespace {
constexpr eng::Color kHintRed{1, 0.2f, 0.2f, 1};
}

void Ghost::Start() {
  if (!_animator) _animator = gameObject()->GetComponent<ItemAnimation>();
  if (!_animator) _animator = gameObject()->AddComponent<ItemAnimation>();
  // A hint asked for before its first frame keeps showing; otherwise it waits hidden.
  if (!isShowing) gameObject()->SetActive(false);
}

void Ghost::Show() {
  if (isShowing) return;
  isShowing = true;
  gameObject()->SetActive(true);
  if (!_animator) _animator = gameObject()->GetComponent<ItemAnimation>();
  if (!_animator) _animator = gameObject()->AddComponent<ItemAnimation>();
  _animator->Bounce(1.3f);
  _animator->ChangeColorWithAlpha(kHintRed, [self = eng::Weak<Ghost>(this)] {
    // The callback may outlive the ghost, so it holds a weak handle and stops once that is empty.
    if (!self) return;
    self->gameObject()->SetActive(false);
    self->isShowing = false;
  });
}
