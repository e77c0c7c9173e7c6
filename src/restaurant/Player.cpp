/*
 * Moves the cook along the kitchen, fills the tray at stations and empties it at the counter. Walk
 * buttons, station choices and delivery requests set flags and a target, and Update turns them
 * into motion frame by frame, a target walk taking precedence over a held button. When WalkStep
 * arrives, `delivery` decides between starting the serving coroutine and picking at the remembered
 * station. The tray's foods and dishes are plain fields of the cook, and the outcome of a pick is
 * reported to the Market when there is one.
 */
#include "restaurant/Player.h"

#include <cmath>

#include "core/MainManager.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Time.h"
#include "restaurant/Customer.h"
#include "restaurant/Market.h"
#include "restaurant/PlayerData.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/ShiftVoices.h"
#include "restaurant/Stations.h"
#include "restaurant/TutorialLink.h"

namespace {

// A failed pick flashes the tray slot in this colour.
constexpr eng::Color kRed{1, 0.25f, 0.25f, 1};
// Close enough to the walk target to count as there.
constexpr float kArriveDistance = 0.05f;

Customer* CurrentCustomer() {
  // Gives null when there is no shift, no customer manager or no customer at the moment, so the
  // result has to be tested.
  Market* m = Market::instance;
  return (m && m->customerManager) ? m->customerManager->customer : nullptr;
}

}  // namespace

// ---------- Player ----------

void Player::Start() { target.y = gameObject()->position().y; }

bool Player::start() const { return Market::instance && Market::instance->isPlaying; }

bool Player::Paused() const { return Market::instance && Market::instance->pause; }

void Player::Active() { gameObject()->SetActive(true); }

void Player::Rest(bool rest) {
  if (!an) return;
  if (rest) an->Play("Idle", 0);  // the clip's start is the rest pose
  // Speed 0 holds the clip on the frame just set. Leaving the rest restores speed 1 and lets
  // whatever state is playing run on.
  an->speed = rest ? 0.f : 1.f;
}

void Player::PointStart() { gameObject()->SetPosition(pointStart); }

void Player::SetLimit(float left, float right) {
  limitLeft = left;
  limitRight = right;
}

void Player::Face(bool right) {
  float& sx = gameObject()->transform.localScale.x;
  // Facing is the sign of the x scale. Taking the absolute value first keeps the cook's size and
  // makes repeated calls harmless, unlike ChangeDirection, which flips each time.
  sx = right ? std::fabs(sx) : -std::fabs(sx);
}

bool Player::FacingRight() const { return gameObject()->transform.localScale.x >= 0; }

void Player::ChangeDirection() {
  float& sx = gameObject()->transform.localScale.x;
  sx = -sx;
}

// ---- Walk buttons ----

void Player::GotoLeft() {
  Market* m = Market::instance;
  // A target walk or the opposite button blocks this one, so goToLeft and goToRight are not both
  // set by the buttons.
  if (!start() || Paused() || GetTarget || goToRight || (m && m->throwAway)) return;
  goToLeft = true;
  move = true;
  Speed = PlayerData::Instance().orginalSpeed;
}

void Player::GoToRight() {
  Market* m = Market::instance;
  if (!start() || Paused() || GetTarget || goToLeft || (m && m->throwAway)) return;
  goToRight = true;
  move = true;
  Speed = PlayerData::Instance().orginalSpeed;
}

void Player::DonotMoveLeft() {
  // A left press made while walking right was refused, so its release must not stop the walk to
  // the right.
  if (goToRight) return;
  goToLeft = false;
  move = false;
  if (an) an->SetBool("Move", false);
}

void Player::DonotMoveRight() {
  if (goToLeft) return;
  goToRight = false;
  move = false;
  if (an) an->SetBool("Move", false);
}

void Player::DonotMove() {
  goToLeft = goToRight = false;
  move = false;
  if (an) an->SetBool("Move", false);
}

// ---- Per frame ----

void Player::Update() {
  // A pause stops the cook where it stands, as it stops the clock and the customer.
  if ((!start() && !delivery) || Paused()) {
    if (an) an->SetBool("Move", false);
    return;
  }
  // Standing still ends here, so the Market hears of the cook's position only on frames with a
  // walk in progress.
  if (!GetTarget && !goToLeft && !goToRight) return;

  float x = gameObject()->position().x;
  // Uses the position before this frame's step. A cook pressed against a limit, say x = 12 with
  // limitRight 12, shows no walking.
  if (an) an->SetBool("Move", x > limitLeft && x < limitRight);

  const PlayerData& data = PlayerData::Instance();
  if (GetTarget) {
    // Keeps the legs in step with the faster delivery walk: with the built-in values, 9 / 6 * 1 =
    // 1.5.
    Speed = delivery ? data.AutoSpeed / data.speedMove * data.orginalSpeed : data.orginalSpeed;
    WalkStep();
  } else {
    Speed = data.orginalSpeed;
    float step = data.speedMove * eng::Time::deltaTime;
    eng::Vec2 p = gameObject()->position();
    if (goToLeft && p.x > limitLeft) {
      Face(false);
      // Clamping the step lets the cook stop exactly on the limit instead of passing it on a long
      // frame.
      p.x = std::max(limitLeft, p.x - step);
      gameObject()->SetPosition(p);
    } else if (goToRight && p.x < limitRight) {
      Face(true);
      p.x = std::min(limitRight, p.x + step);
      gameObject()->SetPosition(p);
    }
  }
  if (an) an->SetFloat("SpeedMove", Speed);

  if (Market::instance) Market::instance->OnPlayerMove(gameObject()->position());
}

void Player::WalkStep() {
  move = true;
  eng::Vec2 p = gameObject()->position();
  if (std::fabs(p.x - target.x) > kArriveDistance) {
    Face(target.x > p.x);
    const PlayerData& data = PlayerData::Instance();
    float speed = delivery ? data.AutoSpeed : data.speedMove;
    float step = speed * eng::Time::deltaTime;
    // The last step lands exactly on the target instead of swinging around it. At 6 units/s and a
    // 0.02 s frame the step is 0.12, so a target 0.1 away is reached at once; the arrival code
    // below runs on the next Update.
    p.x = std::fabs(target.x - p.x) <= step ? target.x : p.x + (target.x > p.x ? step : -step);
    gameObject()->SetPosition(p);
    return;
  }

  // Cleared before the arrival is handled, so that it happens once per walk.
  GetTarget = false;
  move = false;
  if (an) an->SetBool("Move", false);

  if (delivery) {
    Customer* customer = CurrentCustomer();
    if (customer && customer->arrive && customer->startOrder) {
      StartCoroutine(AfterServe());
    } else {
      // Nobody to serve yet (walking in) or any more (served): the walk was for nothing.
      StartCoroutine(ClearDeliveryAfter(0.1f));
    }
    // Returning here keeps a delivery from also picking at selectItem, which still holds the last
    // chosen station.
    return;
  }

  // Arrived at a station's standing spot.
  if (selectItem) {
    // The standing spot may be on either side of the station, so the cook turns to the station's
    // own x, saved when the walk began.
    Face(targetItem.x > gameObject()->position().x);
    PickAt(selectItem);
  }
}

eng::Routine Player::AfterServe() {
  Market* m = Market::instance;
  if (m) {
    m->CheckItem();
    m->CheckOrderForDelivery();
    // Both Market checks run while the foods are still on the tray; DoThrowAway then clears them,
    // which is why CarriesFood is asked before it.
    if (CarriesFood()) {
      if (an) an->SetTrigger("Give");
      if (sfx) sfx->Play();
      m->Smoke();
      DoThrowAway();
      if (!m->checkSound()) SoundGive();
    }
  }
  co_await eng::Wait(0.5f);
  // The instance is read again because the Market may have gone during the half second of waiting.
  if (Market::instance) Market::instance->HandOver();
  co_await eng::Wait(0.1f);
  // The flag stays set through both waits, about 0.6 s, so DeliveryOfOrder refuses a second
  // delivery and a distant station starts no walk until then.
  delivery = false;
}

eng::Routine Player::ClearDeliveryAfter(float seconds) {
  co_await eng::Wait(seconds);
  delivery = false;
}

// ---- Stations ----

void Player::CheckForChoiceItem(Item* item) {
  if (!item) return;
  selectItem = item;
  float itemX = item->gameObject()->position().x;
  float x = gameObject()->position().x;
  // Within reach the pick happens at once, with no walk. Farther away, the choice is only
  // remembered and WalkStep makes the pick on arrival; during a delivery no such walk starts, so
  // the counter stays the target.
  if (std::fabs(itemX - x) > PlayerData::Instance().DistanceFromItem) {
    if (delivery) return;
    GetTarget = true;
    // Without standing spots the cook walks up to the station itself.
    target.x = targetPoints.empty() ? itemX : targetPoints[SelectTarget(item)].x;
    targetItem.x = itemX;
    return;
  }
  Face(itemX > x);
  PickAt(item);
}

void Player::PickAt(Item* item) {
  Market* m = Market::instance;
  // The dish is tried first and SelectItem only if that fails, so one call adds at most one thing
  // to the tray.
  bool taken = ChoiceDish(item) || SelectItem(item);
  if (!m) return;
  if (taken) {
    m->ChoiceItem(item);
  } else {
    m->DoNotChoiceItem(item, kRed);
  }
}

// Finds the two spots nearest the station, then returns whichever of them is closer to the cook.
// With spots at 2, 4 and 9, a station at 3.2 and the cook at 0, the candidates are 4 and 2, and
// the spot at 2 wins. A single spot is both candidates, and a tie goes to the one nearest the
// station.
int Player::SelectTarget(Item* item) {
  float itemX = item->gameObject()->position().x;
  int nearest = 0, second = 0;
  float dNearest = 300, dSecond = 300;
  for (int i = int(targetPoints.size()) - 1; i >= 0; --i) {
    float d = std::fabs(targetPoints[i].x - itemX);
    if (d < dNearest) {
      second = nearest;
      dSecond = dNearest;
      nearest = i;
      dNearest = d;
    } else if (d < dSecond) {
      second = i;
      dSecond = d;
    }
  }
  if (targetPoints.empty()) return 0;
  float x = gameObject()->position().x;
  return std::fabs(targetPoints[nearest].x - x) <= std::fabs(targetPoints[second].x - x) ? nearest : second;
}

bool Player::ChoiceDish(Item* item) {
  if (item->IsPlateStation()) {
    // One plate at a time: a second is refused, and PickAt shows that as a failed pick.
    if (!plate.empty()) return false;
    plate = item->srPlate;
    return true;
  }
  if (item->IsBowlStation()) {
    if (!bowl.empty()) return false;
    bowl = item->srBowl;
    return true;
  }
  return false;
}

bool Player::SelectItem(Item* item) {
  // The first food set on the station decides the outcome. Main food and kebab both need a plate
  // and can share it, stew needs a bowl, and drinks and withFood need no dish. Each kind has one
  // slot, so a duplicate is refused.
  if (item->mainFood) {
    if (mainFood || plate.empty()) return false;
    mainFood = item->mainFood;
    return true;
  }
  if (item->stew) {
    if (stew || bowl.empty()) return false;
    stew = item->stew;
    return true;
  }
  if (item->kebab) {
    if (kebab || plate.empty()) return false;
    kebab = item->kebab;
    return true;
  }
  if (item->drinks) {
    if (drinks) return false;
    drinks = item->drinks;
    return true;
  }
  if (item->withFood) {
    if (withFood) return false;
    withFood = item->withFood;
    return true;
  }
  return false;
}

// ---- Counter and bin ----

void Player::DeliveryOfOrder() {
  if (!start() || Paused() || delivery) return;
  // Overrides a station walk already under way by replacing its target; WalkStep will then serve
  // instead of picking.
  GetTarget = true;
  delivery = true;
  target.x = pointOfDelivery;
  Face(false);
}

void Player::DoThrowAway(bool dishesToo) {
  // Dishes go first because these tests read the foods cleared below. With stew in the bowl and
  // nothing on the plate, the bowl goes and the plate stays.
  if (dishesToo || mainFood || kebab) plate.clear();
  if (dishesToo || stew) bowl.clear();
  mainFood = nullptr;
  kebab = nullptr;
  stew = nullptr;
  drinks = nullptr;
  withFood = nullptr;
}

void Player::ActiveAnRecycleBin() {
  if (an) an->SetTrigger("RecycleBin");
}

void Player::SoundGive() {
  if (playerVoice) playerVoice->Play(PlayerVoice::State::Give);
}

// ---------- PlayerMoveArrow ----------

namespace {
// Rotation is in degrees. At 0 the object moves along x and at 90 along y, so a negative distance
// goes backwards along whichever way it is turned.
void MoveAlongOwnAxis(eng::GameObject* obj, float distance) {
  if (!obj) return;
  float rad = obj->transform.localRotation * 3.14159265f / 180.f;
  obj->transform.localPosition += eng::Vec2(std::cos(rad), std::sin(rad)) * distance;
}
}  // namespace

void PlayerMoveArrow::GotoLeft() { MoveAlongOwnAxis(trPlayer, -speed * eng::Time::deltaTime); }

void PlayerMoveArrow::GoToRight() { MoveAlongOwnAxis(trPlayer, speed * eng::Time::deltaTime); }
