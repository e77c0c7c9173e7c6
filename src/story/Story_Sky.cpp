/*
 * Times a sky cycle and moves the clouds, while a separately built animator recolours the sky.
 * StartCycle draws one speed per cloud and arms a timer, Update moves the clouds while isCycling
 * holds, and EndCycle stops them and calls the stored end. The clips and the timer both take their
 * length from kCycleSeconds, which is what keeps colours and clouds in step, as neither waits for
 * the other.
 */
#include "story/Story_Sky.h"

#include "engine/Random.h"
#include "engine/Time.h"

// With `anywhere` the cloud lands across the whole band; without it, on the left edge at a new
// height, ready to cross again.
void Story_Sky::Scatter(eng::GameObject* cloud, bool anywhere) {
  eng::Vec2& p = cloud->transform.localPosition;
  p.x = anywhere ? eng::Random::Range(LimitX.first, LimitX.second) : LimitX.first;
  p.y = eng::Random::Range(LimitY.first, LimitY.second);
}

void Story_Sky::StartCycle(std::function<void()> end) {
  // A restart races the clouds again but leaves the change under way alone: one change per cycle.
  const bool change = !isCycling;
  isCycling = true;
  CloudSpeeds.clear();
  // An empty slot still gets a speed, so CloudSpeeds[i] keeps belonging to Clouds[i].
  for (eng::GameObject* c : Clouds) {
    if (c) Scatter(c, true);
    CloudSpeeds.push_back(eng::Random::Range(Speeds.first, Speeds.second));
  }
  _end = std::move(end);
  if (SkyAnimator && change) SkyAnimator->SetTrigger("Change");
  CancelInvoke("EndCycle");
  Invoke("EndCycle", kCycleSeconds, [this] { EndCycle(); });
}

void Story_Sky::EndCycle() {
  // The cycle's state is cleared before the callback, so code run by it already sees isCycling
  // false.
  CloudSpeeds.clear();
  isCycling = false;
  if (_end) _end();
}

void Story_Sky::Update() {
  if (!isCycling) return;
  float dt = eng::Time::deltaTime;
  for (size_t i = 0; i < Clouds.size() && i < CloudSpeeds.size(); ++i) {
    eng::GameObject* c = Clouds[i];
    if (!c) continue;
    c->transform.localPosition.x += CloudSpeeds[i] * dt;
    float x = c->transform.localPosition.x;
    // With the default limits, a cloud at 9.95 with speed 5 reaches 10.03 after 0.016 s and goes
    // back to -10 with a new height and speed. Exactly -10 is inside the band, so it is not
    // scattered again.
    if (x > LimitX.second || x < LimitX.first) {
      Scatter(c, false);
      CloudSpeeds[i] = eng::Random::Range(Speeds.first, Speeds.second);
    }
  }
}

std::shared_ptr<eng::AnimatorController> Story_Sky::ChangeController(const std::vector<std::string>& paths,
                                                                     const std::vector<eng::Color>& day,
                                                                     const std::vector<eng::Color>& evening,
                                                                     const std::vector<Fade>& fades) {
  auto c = std::make_shared<eng::AnimatorController>();
  c->name = "Story/SkyChange";
  c->AddTrigger("Change");
  const float t = kCycleSeconds;
  // Day and evening rest on what their change left (the builder paints the day): nothing to
  // write in the frames between changes.
  auto& toEvening = c->AddClip("ToEvening", t);
  auto& toDay = c->AddClip("ToDay", t);
  static const char* kChannels[] = {"color.r", "color.g", "color.b"};
  // The shortest of the three lists sets how many sprites are eased; extra entries are ignored.
  for (size_t i = 0; i < paths.size() && i < day.size() && i < evening.size(); ++i) {
    const float d[] = {day[i].r, day[i].g, day[i].b}, e[] = {evening[i].r, evening[i].g, evening[i].b};
    for (int ch = 0; ch < 3; ++ch) {
      toEvening.AddCurve(paths[i], kChannels[ch], {{0, d[ch]}, {t, e[ch]}});
      toDay.AddCurve(paths[i], kChannels[ch], {{0, e[ch]}, {t, d[ch]}});
    }
  }
  for (const Fade& f : fades) {
    toEvening.AddCurve(f.path, "alpha", {{0, f.alpha.x}, {t, f.alpha.y}});
    toDay.AddCurve(f.path, "alpha", {{0, f.alpha.y}, {t, f.alpha.x}});
  }
  c->AddState("Day");
  c->AddState("ToEvening", "ToEvening");
  c->AddState("Evening");
  c->AddState("ToDay", "ToDay");
  c->defaultState = "Day";
  // The four states form a ring: a trigger leaves a resting state, and a change moves on by itself
  // once its clip has played to the end (exit time 1).
  c->AddTransition("Day", "ToEvening").OnTrigger("Change");
  c->AddTransition("ToEvening", "Evening").ExitTime(1);
  c->AddTransition("Evening", "ToDay").OnTrigger("Change");
  c->AddTransition("ToDay", "Day").ExitTime(1);
  return c;
}
