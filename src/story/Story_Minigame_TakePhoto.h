#pragma once
// The photo game: a side scene in which the player aims a camera over a wide picture and takes
// the story's photos one by one.
//
//   Story_Minigame_TakePhoto         the game: drag the view (one finger, Gestures.h), zoom and
//                                    frame colour by the distance to the next subject, the shot
//                                    button below the shot distance, the drag hint, skip with a
//                                    question, the closing conversation, end event and checkpoint.
//   Story_Minigame_TakePhoto_Photo   one photo card: flies from the middle of the screen to its
//                                    place on the board in a second.
//   Story_Minigame_TakePhoto_Flash   the flash; its animation calls OnFlash at its brightest and
//                                    OnEndFlashAnimation at its end (assets/Animations/PhotoFlash.json).
//
// The game ends once: a shot that completes the set and a skip answered yes can both ask for the
// end (a question left open while the last flash goes off), and only the first one counts.
// Scene: BuildTakePhotoScene ("Story_Add_TakePhoto", values in assets/scenes/Story_Add_TakePhoto.json).
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Signal.h"
#include "story/AdditiveBase.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
class Button;
class Camera;
class Image;
class RectTransform;
class Scene;
class Text;
struct FingerUpdate;
}  // namespace eng

class Story_Minigame_TakePhoto_Photo : public eng::Component {
 public:
  eng::RectTransform* _transform = nullptr;
  eng::Image* _image = nullptr;
  static constexpr float kFlightSeconds = 1;

  bool IsActive() const;
  // Shows the card full size in the middle of its parent with `sprite`, then flies it to `pos`
  // (the parent's local pixels, y down), turning it to `rotation` and shrinking it to a fifth.
  void Active(const std::string& sprite, eng::Vec2 pos, float rotation);
  void Deactive();
};

class Story_Minigame_TakePhoto_Flash : public eng::Component {
 public:
  std::function<void()> _onEnd;

  void Awake() override;  // takes the animation's two calls
  void Active(std::function<void()> onEnd);
  void OnFlash();
  void OnEndFlashAnimation();
};

class Story_Minigame_TakePhoto : public StoryAdditive::AdditiveBase {
 public:
  struct Photo {
    float Zoom = 2;                        // orthographic size with the view on the subject
    eng::Vec2 Pos;                         // the rig's local position with the view on the subject (z is always 0 here)
    std::string Sprite;                    // the photo's picture when the shot itself cannot be kept (no renderer)
    eng::RectTransform* Target = nullptr;  // its place on the board
  };

  std::string StartCon, EndCon;  // conversation resource paths
  std::string EndEvent;
  std::vector<Photo> Photos;
  int currentPhoto = 0;

  eng::Camera* _camera = nullptr;
  eng::GameObject* _transform = nullptr;  // the rig that is dragged
  float speed = 0.6f;
  float minX = -10, maxX = 10, minY = -6, maxY = 6;
  float height = 0, width = 0;
  float _maxDistance = 10;
  float _maxZoom = 6;
  float minDistanceToTakeShot = 0.6f;
  std::vector<eng::Image*> Frames;
  eng::Color NormalFrameColor{0.9f, 0.2f, 0.15f, 1};
  eng::Color TargetFrameColor{0.2f, 0.85f, 0.3f, 1};
  eng::Button* _shotButton = nullptr;
  eng::Animator* _shotButtonAnimator = nullptr;  // bool "Dance"
  eng::Animator* _tutorialAnimator = nullptr;    // bool "Show"
  float _tutorialTime = 4;
  float _tutorialCurrentTime = 0;
  bool isHold = false;
  eng::GameObject* _skipButtonObj = nullptr;
  Story_Minigame_TakePhoto_Flash* _flash = nullptr;
  std::vector<Story_Minigame_TakePhoto_Photo*> _photos;
  eng::AudioSource* _takePhotoSfx = nullptr;
  eng::AudioSource* _source = nullptr;
  std::vector<eng::AudioClip*> audioClips;
  int clipIndex = 0;
  std::vector<eng::GameObject*> ObjEndDeactivates;
  bool canPlay = false;
  // The picture's part of the frame, in logical px: what a photo keeps of the view.
  eng::Rect viewRect{160, 90, 960, 540};
  // The line under the view naming the next subject (shaped titles, one a subject).
  eng::Text* subjectText = nullptr;
  std::vector<std::string> subjectTitles;

  void Init() override;
  void Update() override;
  void OnDestroy() override;
  void OnShotClick();
  void OnSkipClick();
  void End();
  void EndAdditive() override;
  using StoryAdditive::AdditiveBase::EndAdditive;
  void playClip();
  void addPhoto();

  // The distance from the rig to subject `i`, and the size and colour of the view at a distance.
  float DistanceTo(int i) const;
  float ZoomAt(int i, float distance) const;
  eng::Color FrameColorAt(float distance) const;
  bool CanShot() const;  // the shot button is tappable
  bool IsEnded() const { return ended_; }
  // Clamps the rig for orthographic size `s`.
  void Clamp(float s);
  // For players driven by code (the story's autoplay): the finger movement, in logical px (y down),
  // that aims the view from where it is onto the current subject at `frameTime` seconds a frame.
  // The area's edges may hold part of it back while the view is wide: aim again once it has zoomed
  // in. Zero when nothing is left to shoot.
  eng::Vec2 FingerMoveToSubject(float frameTime) const;

 private:
  void OnFinger(const eng::FingerUpdate& u);
  void StartPlaying();
  void TakeShot();
  void ApplyDistance();
  void SetFrameColor(eng::Color c);
  std::string KeepShot();  // the view of the shot as a picture, or the subject's own

  eng::Connection fingers_;
  bool ended_ = false;
  bool shooting_ = false;            // a flash is on its way: one shot at a time
  bool shotTaken_ = false;           // the view was read back when the shot was pressed
  bool asking_ = false;              // the skip question is open
  std::vector<std::string> prints_;  // the pictures made of the shots
  int shots_ = 0;
};

// The side scene "Story_Add_TakePhoto": the picture, the viewfinder camera, the screen.
void BuildTakePhotoScene(eng::Scene& scene);
