/*
 * Answers a tap on a tutorial station with a bounce and a sound, then sends the cook there and
 * advances the tutorial's shared typeSelectItem. A plate or rice tapped out of turn still bounces
 * but moves nobody.
 */
#include "tutorial/SelectItemTotorial.h"

#include "engine/AudioSource.h"
#include "restaurant/Market.h"
#include "restaurant/Stations.h"
#include "tutorial/Totorial.h"

void SelectItemTotorial::Start() {
  _animation = gameObject()->GetComponent<ItemAnimation>();
  if (!_animation) _animation = gameObject()->AddComponent<ItemAnimation>();
}

void SelectItemTotorial::SelectObject() {
  if (_animation) _animation->Bounce();
  if (audio && clip) audio->PlayOneShot(clip);
}

void SelectItemTotorial::onClickUp() {
  Market* m = Market::instance;
  Totorial* tut = Totorial::instance;
  if (!m || m->IsTutorialPlayed() || !tut || !tut->IsRunning()) return;
  SelectObject();
  using T = Totorial::TypeOfGame;
  // GetTargetToPlayer picks its spot from typeSelectItem, so it must run before the step advances:
  // the plate tap walks to trPlate, then sets rice.
  if (tut->typeSelectItem == T::plate && type == typeItem::plate) {
    tut->GetTargetToPlayer();
    tut->typeSelectItem = T::rice;
    return;
  }
  if (tut->typeSelectItem == T::rice && type == typeItem::rice) {
    tut->GetTargetToPlayer();
    tut->typeSelectItem = T::RoastChicken;
    return;
  }
  if (type == typeItem::RoastChicken) {
    tut->GetTargetToPlayer();
    tut->typeSelectItem = T::Give;
  }
}
