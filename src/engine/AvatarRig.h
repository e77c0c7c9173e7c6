#pragma once
// A character drawn from layered UI parts (head, hair, eyes, brows, mouth… each its own Image under
// a RectTransform) and animated on named tracks that play independently, like a skeletal runtime:
//
//   auto* rig = avatar->AddComponent<eng::AvatarRig>(eng::Vec2{320, 400});
//   rig->AddGroup("Head", {150, 170}, {0, -250});
//   rig->AddPart("Head/Face", "shape:circle", skin, {150, 170}, {0, 0});
//   rig->AddTrack("face", "Animations/Avatar/Face");
//   rig->SetAnimation("face", "angry", true);
//
// Each track is an Animator on the rig's object playing a controller in the usual JSON format
// (src/engine/README.md); its curves reach the parts by path ("Head/Brows/BrowL"). Tracks must
// animate disjoint properties: they write every frame, so two tracks on one property would fight.
// Every state of a track's controller can be played looping or once, whatever the file says; a
// clip played once holds its last frame.
//
// AutoPlay makes a track play an animation by itself at random gaps (blinking): its own random
// stream, seeded from eng::Random at Awake, so a seeded run repeats.
//
// Part geometry is in the rig's design pixels, y down: `position` is the part's pivot measured from
// its parent's centre. Scale the rig's object to draw it at another size.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

namespace eng {

class Animator;
class AnimatorController;
class Image;

class AvatarRig : public Component {
 public:
  struct PartSpec {
    std::string name;    // path below the rig: "Head/Eyes/EyeL"; its parent must exist already
    Sprite sprite;       // empty: a group that draws nothing
    Color color;
    Vec2 size{0, 0};     // design pixels; a group of size 0 takes its parent's size
    Vec2 position{0, 0};  // pivot's offset from the parent's centre, y down
    Vec2 pivot{0.5f, 0.5f};
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
  };

  AvatarRig() = default;
  explicit AvatarRig(Vec2 designSize) : designSize_(designSize) {}

  // ---- Parts ----
  // Creates the part (a child object with a RectTransform, and an Image when it has a sprite).
  // nullptr, with an error line, when the parent path is missing or the name is taken.
  GameObject* AddPart(const PartSpec& desc);
  GameObject* AddPart(const std::string& name, const Sprite& sprite, Color color, Vec2 size, Vec2 position,
                      Vec2 pivot = {0.5f, 0.5f}, float rotation = 0);
  GameObject* AddGroup(const std::string& name, Vec2 size = {0, 0}, Vec2 position = {0, 0}, Vec2 pivot = {0.5f, 0.5f});
  GameObject* Part(const std::string& path) const;  // nullptr when there is none
  Image* PartImage(const std::string& path) const;
  Vec2 designSize() const { return designSize_; }

  // ---- Tracks ----
  // Adds a track playing the controller at a resource path ("Animations/Avatar/Face"), starting in
  // its default state, looping. False (with an error line) when the controller cannot be loaded or
  // the track exists.
  bool AddTrack(const std::string& track, const std::string& controllerPath);
  // Plays `name` on `track` from its start. False, with one error line per name, when the track or
  // the animation is unknown; the track keeps playing what it played.
  bool SetAnimation(const std::string& track, const std::string& name, bool loop);
  bool HasAnimation(const std::string& track, const std::string& name) const;
  bool HasTrack(const std::string& track) const;
  // What the track plays now (empty for an unknown track) and whether it loops.
  std::string CurrentAnimation(const std::string& track) const;
  bool IsLooping(const std::string& track) const;
  // Seconds into the current animation over its length (see Animator::NormalizedTime).
  float TrackTime(const std::string& track) const;
  // Plays `name` once on `track` after a random gap in [minGap, maxGap] seconds, again and again;
  // with `doubleChance` (0..1) a play is followed at once by a second one. Cleared by StopAuto.
  void AutoPlay(const std::string& track, const std::string& name, float minGap, float maxGap,
                float doubleChance = 0);
  void StopAuto(const std::string& track);
  float NextAutoIn(const std::string& track) const;  // seconds to the next automatic play; -1 without

  void Awake() override;
  void Update() override;

 private:
  struct Track {
    Animator* animator = nullptr;
    std::shared_ptr<const AnimatorController> controller;
    std::string current;
    bool loop = true;
  };
  struct Auto {
    std::string name;
    float minGap = 0, maxGap = 0, doubleChance = 0;
    float wait = 0;
    bool pendingSecond = false;
  };
  void LogOnce(const std::string& key, const std::string& line);
  float Gap(const Auto& a);

  Vec2 designSize_{320, 400};
  std::map<std::string, Track> tracks_;
  std::map<std::string, Auto> autos_;
  std::vector<std::string> logged_;
  RandomStream random_;
  bool seeded_ = false;
};

}  // namespace eng
