/*
 * Moves the tutorial's cook along x and reports what it reaches to the Totorial instance. Update
 * picks one of two motions: a walk to a set target, which goes first, or a walk steered by the
 * held buttons. Both need permissionToMove, which an arrival takes away, so the cook stands still
 * until something grants it again. A delivery is a target walk with its own speed and ending: it
 * starts the timed hand-over, which calls back into the tutorial in two stages.
 */
#include "tutorial/TotorialPlayer.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Time.h"
#include "restaurant/Market.h"
#include "restaurant/PlayerData.h"
#include "tutorial/Totorial.h"

namespace {

bool Shown(const eng::GameObject* g) { return g && g->activeInHierarchy(); }

}  // namespace

void TotorialPlayer::Start() { delivery = false; }

// With no Environment the limits lie a billion units out, so the comparisons still work and the
// walk is in effect unbounded.
float TotorialPlayer::LimitLeft() const {
  return Environment::instance ? Environment::instance->limitLeftPlayer : -1e9f;
}

float TotorialPlayer::LimitRight() const {
  return Environment::instance ? Environment::instance->limitRightPlayer : 1e9f;
}

void TotorialPlayer::GetTarget(eng::Vec2 _target) {
  move = true;
  targetItem = _target;
  if (an) an->SetBool("Move", true);
}

void TotorialPlayer::ChangeMoveSpeed() {
  const PlayerData& d = PlayerData::Instance();
  // Only the animation's pace is set here; the distance covered comes from AutoSpeed or speedMove
  // directly. Scaling by their ratio keeps the legs in step: AutoSpeed 6 with speedMove 3 doubles
  // orginalSpeed. A speedMove of zero falls back to the plain pace instead of dividing by it.
  speed = delivery && d.speedMove > 0 ? d.AutoSpeed / d.speedMove * d.orginalSpeed : d.orginalSpeed;
  if (an) an->SetFloat("SpeedMove", speed);
}

void TotorialPlayer::ChangeDirection() {
  float& sx = gameObject()->transform.localScale.x;
  sx = -sx;
}

void TotorialPlayer::FaceLeft() {
  if (gameObject()->transform.localScale.x > 0) ChangeDirection();
}

// ---- Move buttons -----------------------------------------------------------------------------

void TotorialPlayer::GoToRight() {
  Market* m = Market::instance;
  // The button pressed first wins: while one direction is held the other is ignored, so both flags
  // are not set together from here.
  if (!permissionToMove || goToLeft || (m && m->throwAway)) return;
  goToRight = true;
  speed = PlayerData::Instance().orginalSpeed;
  if (an) an->SetFloat("SpeedMove", speed);
}

void TotorialPlayer::GotoLeft() {
  Market* m = Market::instance;
  if (!permissionToMove || goToRight || (m && m->throwAway)) return;
  goToLeft = true;
  speed = PlayerData::Instance().orginalSpeed;
  if (an) an->SetFloat("SpeedMove", speed);
}

void TotorialPlayer::DonotMoveRight() {
  // Letting go of a button that lost to the opposite one must not stop the walk in progress.
  if (goToLeft) return;
  goToRight = false;
  if (an) an->SetBool("Move", false);
}

void TotorialPlayer::DonotMoveLeft() {
  if (goToRight) return;
  goToLeft = false;
  if (an) an->SetBool("Move", false);
}

void TotorialPlayer::DonotMove() {
  goToRight = goToLeft = move = false;
  if (an) an->SetBool("Move", false);
}

// ---- Every frame ------------------------------------------------------------------------------

void TotorialPlayer::Update() {
  Totorial* tut = Totorial::instance;
  if (permissionToMove) {
    float x = gameObject()->position().x;
    bool held = goToLeft || goToRight;
    if (x > LimitLeft() && x < LimitRight() && held && an) an->SetBool("Move", true);
    if (move)
      WalkStep();
    else if (held)
      MovePlayer();
    // A pick in this very step has handed over to a page: the arrows stay down under it.
    if (tut && permissionToMove) {
      tut->IsCheckPosArrow();
      if (Shown(tut->objPatience)) tut->OnPlayerMove();
    }
    // Read again because the step above may have moved the cook. Outside the limits, or once an
    // arrival has withdrawn permission, control falls through and the walking animation is
    // switched off.
    x = gameObject()->position().x;
    if (permissionToMove && x >= LimitLeft() && x <= LimitRight()) return;
  }
  if (an) an->SetBool("Move", false);
}

void TotorialPlayer::MovePlayer() {
  const PlayerData& d = PlayerData::Instance();
  speed = d.orginalSpeed;
  if (an) an->SetFloat("SpeedMove", d.orginalSpeed);
  eng::GameObject* g = gameObject();
  eng::Vec2 p = g->position();
  if (goToLeft && p.x > LimitLeft()) {
    if (g->transform.localScale.x > 0) ChangeDirection();
    g->SetPosition({p.x - d.speedMove * eng::Time::deltaTime, p.y});
    return;
  }
  if (goToRight && p.x < LimitRight()) {
    if (g->transform.localScale.x < 0) ChangeDirection();
    g->SetPosition({p.x + d.speedMove * eng::Time::deltaTime, p.y});
  }
  if (an) an->SetFloat("SpeedMove", speed);
}

void TotorialPlayer::WalkStep() {
  const PlayerData& d = PlayerData::Instance();
  eng::GameObject* g = gameObject();
  eng::Vec2 p = g->position();
  eng::Vec2 dir = targetItem - p;
  // Height is taken from the cook, so the walk stays level whatever y the target was given.
  targetItem = {targetItem.x, p.y};
  float b = std::fabs(p.x - targetItem.x);
  auto stepTowards = [&](float maxStep) {
    float dx = targetItem.x - p.x;
    // The last step is cut to the remaining distance, so the cook cannot overshoot and swing back.
    // With maxStep 0.05, a dx of -2 moves -0.05 and a dx of 0.03 moves exactly 0.03.
    float stepX = std::fabs(dx) <= maxStep ? dx : (dx > 0 ? maxStep : -maxStep);
    g->SetPosition({p.x + stepX, p.y});
  };
  if (delivery) {
    if (b <= 0.1f) {
      if (an) an->SetBool("Move", false);
      delivery = false;
      permissionToMove = false;
      if (Totorial* tut = Totorial::instance) tut->IsHandOver();
      if (an) an->SetTrigger("Give");
      if (sfx) sfx->Play();
      StartCoroutine(HandOver());
    } else {
      stepTowards(d.AutoSpeed * eng::Time::deltaTime);
    }
    return;
  }
  if (b <= d.DistanceFromItem) {
    move = false;
    if (an) {
      an->SetBool("Move", false);
      an->SetTrigger("SelectItem");
    }
    permissionToMove = false;
    if (Totorial* tut = Totorial::instance) tut->PickingUpItem();
  } else {
    stepTowards(d.speedMove * eng::Time::deltaTime);
  }
  // Face the station.
  float sx = g->transform.localScale.x;
  // Flips only when the signs of direction and scale differ; a zero in either leaves the facing
  // alone. The delivery branch returns earlier, as DeliveryOfOrder has already turned the cook
  // left.
  if (dir.x != 0 && sx != 0 && ((dir.x > 0) != (sx > 0))) ChangeDirection();
}

// The waits of the hand-over belong to this cook: when the tutorial ends (a skip included) the
// cook is switched off and they go with it, so no step of the tutorial runs after its end.
eng::Routine TotorialPlayer::HandOver() {
  handingOver_ = true;
  co_await eng::Wait(0.5f);
  if (Totorial* tut = Totorial::instance) tut->DoHandOver();
  co_await eng::Wait(1.0f);
  // Cleared before the last call, so IsHandingOver is already false inside DeActiveCustomer. The
  // tutorial is looked up afresh after each wait.
  handingOver_ = false;
  if (Totorial* tut = Totorial::instance) tut->DeActiveCustomer();
}

void TotorialPlayer::DeliveryOfOrder() {
  Totorial* tut = Totorial::instance;
  if (!tut || !tut->IsRunning()) return;
  // Set before ChangeMoveSpeed, which reads it to choose the pace.
  delivery = true;
  if (tut->ButtonOfGive) tut->ButtonOfGive->interactable = false;
  move = true;
  GetTarget({pointOfDelivery, gameObject()->position().y});
  permissionToMove = true;
  FaceLeft();
  ChangeMoveSpeed();
}

void TotorialPlayer::DeActive() {
  StopAllCoroutines();
  CancelInvoke();
  // A stopped HandOver never reaches its own reset, so the flag is cleared by hand.
  handingOver_ = false;
  DonotMove();
  permissionToMove = false;
  delivery = false;
  gameObject()->SetActive(false);
}
