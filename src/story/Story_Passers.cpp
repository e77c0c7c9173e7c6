/*
 * Moves one walker at a time between the two ends. Choose picks the walker and direction, shows
 * only that object and resets the timing; Update advances it, calling OnFrame on the way and
 * OnArrived at the end. By default OnArrived calls Choose at once, while a derived class may delay
 * it. An empty list leaves the crossing stopped.
 */
#include "story/Story_Passers.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Time.h"

namespace {
constexpr int kExtraDraws = 51;         // then the same one walks again (a single walker)
constexpr float kSlowestSpeed = 0.01f;  // a zero speed would never arrive
}  // namespace

void StreetCrossing::Start() { Choose(); }

eng::GameObject* StreetCrossing::Current() const {
  const std::vector<CrossingWalker>& list = Walkers();
  if (!isLerp || currentPasser < 0 || currentPasser >= int(list.size())) return nullptr;
  return list[size_t(currentPasser)]._trasnform;
}

void StreetCrossing::Choose() {
  std::vector<CrossingWalker>& list = Walkers();
  isLerp = false;
  if (list.empty()) return;
  int previous = currentPasser;
  int pick = eng::Random::Range(0, int(list.size()));
  // The cap ends the loop when a single walker makes every draw equal to the previous one.
  for (int i = 0; i < kExtraDraws && pick == previous; ++i) pick = eng::Random::Range(0, int(list.size()));
  currentPasser = pick;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]._trasnform) list[i]._trasnform->SetActive(int(i) == pick);
  CrossingWalker& w = list[size_t(pick)];
  bool fromRight = eng::Random::Value() > 0.5f;
  lerpStart = fromRight ? Right : Left;
  lerpEnd = fromRight ? Left : Right;
  lerpT = 0;
  lerpF = 0;
  // From -10 to 10 at speed 4 takes 5 s; a speed of 0 counts as 0.01 and takes 2000 s.
  lerpD = std::abs(lerpStart - lerpEnd) / std::max(w._walkSpeed, kSlowestSpeed);
  if (w._trasnform) {
    w._trasnform->transform.localPosition = {lerpStart, 0};
    float n = w.NormalRight;
    w._trasnform->transform.localScale = {lerpEnd > lerpStart ? n : -n, n};
  }
  isLerp = true;
  OnChosen();
}

void StreetCrossing::Update() {
  if (!isLerp) return;
  std::vector<CrossingWalker>& list = Walkers();
  if (currentPasser < 0 || currentPasser >= int(list.size())) return;
  eng::GameObject* obj = list[size_t(currentPasser)]._trasnform;
  lerpT += eng::Time::deltaTime;
  lerpF = lerpD > 0 ? lerpT / lerpD : 1;
  if (lerpF < 1) {
    if (obj) obj->transform.localPosition.x = lerpStart + (lerpEnd - lerpStart) * lerpF;
    OnFrame();
    return;
  }
  if (obj) obj->transform.localPosition.x = lerpEnd;
  // Must come before OnArrived: Choose may run inside it and set isLerp for the next crossing,
  // which clearing it later would stop.
  isLerp = false;
  OnArrived();
}

void StreetCrossing::FromObjects(const std::vector<eng::GameObject*>& objs) {
  std::vector<CrossingWalker>& list = Walkers();
  list.clear();
  for (eng::GameObject* o : objs) list.push_back({o, 4, 1});
}
