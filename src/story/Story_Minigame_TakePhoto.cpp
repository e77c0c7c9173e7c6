/*
 * Runs a photo hunt from opening talk to closing talk. Init leads to StartPlaying, after which
 * finger moves shift the rig and Update turns its distance to the current subject into zoom, frame
 * colour and shot readiness. A press captures the view and starts the flash, whose callback runs
 * TakeShot to send out a card and move on to the next subject. End is reached from the last shot
 * or from skipping, and the scene closes after the final conversation. The flags canPlay,
 * shooting_, asking_ and ended_ keep these delayed callbacks from acting out of turn.
 */
#include "story/Story_Minigame_TakePhoto.h"

#include <algorithm>
#include <cmath>

#include "core/MessageBox.h"
#include "core/UiKit.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Gestures.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Textures.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "narrative/ConversationSystem.h"
#include "narrative/EventManager.h"
#include "narrative/PersianChar.h"
#include "narrative/StoryData.h"

using eng::Vec2;

namespace {

// "Do you really want to skip this stage?" (shaped when asked; the message box draws shaped text).
const char* kSkipQuestion = "واقعاً می‌خوای این مرحله رو رد کنی؟";

float Clamp01(float t) { return std::clamp(t, 0.f, 1.f); }

eng::Color Lerp(eng::Color a, eng::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Plays a conversation when there is a player, and always reports once.
void Talk(const std::string& path, std::function<void()> then) {
  auto* cs = Conversation::ConversationSystem::Instance();
  // Without a player or a path the callback runs inside this call, so callers must have their own
  // state ready before calling Talk.
  if (!cs || path.empty()) {
    then();
    return;
  }
  cs->PlayConversation(path, [then](bool) { then(); });
}

// Adds up the local rotations from the object to its topmost parent; scale is ignored, so a
// mirrored parent would not be accounted for.
float WorldRotation(const eng::GameObject* g) {
  float r = 0;
  for (; g; g = g->parent()) r += g->transform.localRotation;
  return r;
}

}  // namespace

// ---- The card ----

bool Story_Minigame_TakePhoto_Photo::IsActive() const { return gameObject()->activeSelf(); }

void Story_Minigame_TakePhoto_Photo::Active(const std::string& sprite, Vec2 pos, float rotation) {
  eng::GameObject* g = gameObject();
  if (_image) _image->SetSprite(sprite);
  g->SetActive(true);
  g->transform.localScale = {1, 1};
  // Position, rotation and scale are reset before the tweens are created, so the flight starts
  // from the middle, upright and at full size.
  if (_transform) _transform->SetAnchoredPosition({0, 0});
  g->transform.localRotation = 0;
  eng::Tween::MoveLocal(g, pos, kFlightSeconds);
  eng::Tween::Rotate(g, rotation, kFlightSeconds);
  eng::Tween::Scale(g, {0.2f, 0.2f}, kFlightSeconds);
}

void Story_Minigame_TakePhoto_Photo::Deactive() { gameObject()->SetActive(false); }

// ---- The flash ----

void Story_Minigame_TakePhoto_Flash::Awake() {
  gameObject()->AddMessageHandler("OnFlash", [this] { OnFlash(); });
  gameObject()->AddMessageHandler("OnEndFlashAnimation", [this] { OnEndFlashAnimation(); });
}

void Story_Minigame_TakePhoto_Flash::Active(std::function<void()> onEnd) {
  // Stored before the object is shown, so the callback is in place when the animation reaches
  // OnFlash.
  _onEnd = std::move(onEnd);
  gameObject()->SetActive(true);  // the animation starts over on every show
}

void Story_Minigame_TakePhoto_Flash::OnFlash() {
  // Taken out and cleared before the call, so one Active gives at most one callback, and the
  // callback may itself start a new flash.
  auto fn = std::move(_onEnd);
  _onEnd = nullptr;
  if (fn) fn();
}

void Story_Minigame_TakePhoto_Flash::OnEndFlashAnimation() { gameObject()->SetActive(false); }

// ---- The game ----

void Story_Minigame_TakePhoto::Init() {
  AdditiveBase::Init();
  if (_skipButtonObj) _skipButtonObj->SetActive(false);
  canPlay = false;
  // The same objects that End hides also stay hidden during the opening conversation.
  for (eng::GameObject* g : ObjEndDeactivates) g->SetActive(false);
  fingers_ = eng::Gestures::onFingerUpdate.Connect([this](const eng::FingerUpdate& u) { OnFinger(u); });
  // The conversation may outlast this component, so the callback holds a weak reference.
  eng::Weak<Story_Minigame_TakePhoto> self(this);
  Talk(StartCon, [self] {
    if (auto* me = self.get()) me->StartPlaying();
  });
}

void Story_Minigame_TakePhoto::StartPlaying() {
  if (ended_) return;
  canPlay = true;
  SetFrameColor(FrameColorAt(0));
  for (eng::GameObject* g : ObjEndDeactivates) g->SetActive(true);
  if (_tutorialAnimator) _tutorialAnimator->SetBool("Show", true);
  if (_skipButtonObj) _skipButtonObj->SetActive(true);
}

void Story_Minigame_TakePhoto::OnFinger(const eng::FingerUpdate& u) {
  // One finger aims; a finger that went down on a button presses the button, it does not aim.
  if (!canPlay || !u.primary || u.startedOverUI || !_transform || !_camera) return;
  // At speed 0.6 and a frame of 0.016 s, a delta of (10, 5) moves the rig by (0.096, -0.048).
  Vec2 d = u.finger.ScaledDelta();
  // The screen's y grows down, the picture's up: a finger moving up aims up.
  _transform->transform.localPosition += Vec2{d.x, -d.y} * (eng::Time::deltaTime * speed);
  Clamp(_camera->orthographicSize);
}

void Story_Minigame_TakePhoto::Clamp(float s) {
  if (!_transform || !_camera) return;
  // The orthographic size is half the view's height: size 2 at aspect 16:9 gives a view 4 high and
  // about 7.11 wide, so with maxX 10 the rig's x stops near 6.44.
  height = 2 * s;
  width = height * _camera->Aspect();
  float hw = width / 2, hh = height / 2;
  Vec2& p = _transform->transform.localPosition;
  if (p.x - hw < minX) p.x = minX + hw;
  if (p.y - hh < minY) p.y = minY + hh;
  // Then the maximum side, which wins where the area is smaller than the view.
  if (p.x + hw > maxX) p.x = maxX - hw;
  if (p.y + hh > maxY) p.y = maxY - hh;
}

float Story_Minigame_TakePhoto::DistanceTo(int i) const {
  // An index out of range also gives 0, which looks like a perfect aim; CanShot therefore checks
  // the index itself first.
  if (i < 0 || i >= int(Photos.size()) || !_transform) return 0;
  return Vec2::Distance(_transform->transform.localPosition, Photos[size_t(i)].Pos);
}

// Blends from the subject's own zoom at distance 0 to _maxZoom at _maxDistance and beyond. With
// zoom 2, _maxZoom 6 and _maxDistance 10, a distance of 5 gives 4.
float Story_Minigame_TakePhoto::ZoomAt(int i, float distance) const {
  float zoom = i >= 0 && i < int(Photos.size()) ? Photos[size_t(i)].Zoom : _maxZoom;
  float t = _maxDistance > 0 ? Clamp01(distance / _maxDistance) : 1;
  return zoom + (_maxZoom - zoom) * t;
}

eng::Color Story_Minigame_TakePhoto::FrameColorAt(float distance) const {
  float t = _maxDistance > 0 ? Clamp01(distance / _maxDistance) : 1;
  return Lerp(TargetFrameColor, NormalFrameColor, t);
}

bool Story_Minigame_TakePhoto::CanShot() const {
  return currentPhoto >= 0 && currentPhoto < int(Photos.size()) && DistanceTo(currentPhoto) < minDistanceToTakeShot;
}

Vec2 Story_Minigame_TakePhoto::FingerMoveToSubject(float frameTime) const {
  if (currentPhoto < 0 || currentPhoto >= int(Photos.size()) || !_transform || frameTime <= 0 || speed == 0) return {};
  Vec2 world = Photos[size_t(currentPhoto)].Pos - _transform->transform.localPosition;
  // The inverse of the step in OnFinger: a subject 0.96 units to the right at speed 0.6 and 0.016
  // s a frame needs 100 px.
  Vec2 px = world / (frameTime * speed);
  return {px.x, -px.y};
}

void Story_Minigame_TakePhoto::SetFrameColor(eng::Color c) {
  for (eng::Image* f : Frames)
    if (f) f->color = c;
}

void Story_Minigame_TakePhoto::ApplyDistance() {
  float d = DistanceTo(currentPhoto);
  if (_camera) _camera->orthographicSize = ZoomAt(currentPhoto, d);
  SetFrameColor(FrameColorAt(d));
}

void Story_Minigame_TakePhoto::Update() {
  // After the last shot currentPhoto equals the number of photos, and the view and button are no
  // longer updated.
  if (currentPhoto < 0 || currentPhoto >= int(Photos.size())) return;
  if (subjectText && size_t(currentPhoto) < subjectTitles.size())
    uikit::SetText(subjectText, subjectTitles[size_t(currentPhoto)]);
  ApplyDistance();
  bool can = CanShot();
  if (_shotButton) _shotButton->interactable = can;
  if (_shotButtonAnimator) _shotButtonAnimator->SetBool("Dance", can);
  if (canPlay) playClip();

  // The drag hint comes back after a while without a touch, while the shot is not possible.
  if (eng::Input::GetPointerDown()) {
    isHold = true;
    if (_tutorialAnimator) _tutorialAnimator->SetBool("Show", false);
    _tutorialCurrentTime = 0;
  }
  if (eng::Input::GetPointerUp()) {
    _tutorialCurrentTime = 0;
    isHold = false;
  } else if (isHold) {
    // While the finger stays down the idle time does not advance, so the full wait starts only at
    // release.
    return;
  }
  if (_tutorialCurrentTime >= _tutorialTime) {
    // Once the wait is over this runs every frame, so the hint hides as soon as the shot becomes
    // possible and returns if the aim drifts off.
    if (_tutorialAnimator) _tutorialAnimator->SetBool("Show", !can);
  } else {
    _tutorialCurrentTime += eng::Time::deltaTime;
  }
}

void Story_Minigame_TakePhoto::OnShotClick() {
  // A second press during the flash is dropped, otherwise one subject could be counted twice.
  if (ended_ || shooting_ || !canPlay || !CanShot()) return;
  shooting_ = true;
  if (_takePhotoSfx) _takePhotoSfx->Play();
  // The photo is the view as it is now, before the flash lights it.
  shotTaken_ = eng::Renderer::IsInitialized() && eng::Renderer::CaptureNow();
  eng::Weak<Story_Minigame_TakePhoto> self(this);
  auto then = [self] {
    if (auto* me = self.get()) me->TakeShot();
  };
  if (_flash)
    _flash->Active(then);
  else
    then();
}

std::string Story_Minigame_TakePhoto::KeepShot() {
  const Photo& p = Photos[size_t(currentPhoto)];
  const eng::FramePixels& px = eng::Renderer::LastFrame();
  if (!shotTaken_) return p.Sprite;
  int x0 = int(viewRect.x), y0 = int(viewRect.y), w = int(viewRect.w), h = int(viewRect.h);
  // The view must lie wholly inside the captured frame, or the crop would read past the pixels;
  // the subject's own picture is used instead.
  if (px.empty() || x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > px.width || y0 + h > px.height) return p.Sprite;
  // TakeShot raises shots_ before calling this, so the first key ends in 1 and no two prints of
  // this game share a key.
  std::string key = "photo:" + gameObject()->name() + "/" + std::to_string(shots_);
  // Points at the view's top left pixel without copying. For a view at (200, 70) in a frame 1280
  // wide the offset is (70 * 1280 + 200) * 4 = 359200 bytes, and the full frame's row length is
  // passed below to step between rows.
  const uint8_t* first = px.rgba.data() + (size_t(y0) * size_t(px.width) + size_t(x0)) * 4;
  if (!eng::Textures::LoadFromPixels(key, first, w, h, px.width * 4)) return p.Sprite;
  prints_.push_back(key);
  return key;
}

void Story_Minigame_TakePhoto::TakeShot() {
  // Cleared before the early return, so shooting_ cannot stay set once the flash has reported.
  shooting_ = false;
  if (ended_ || currentPhoto >= int(Photos.size())) return;
  ++shots_;
  const Photo& p = Photos[size_t(currentPhoto)];
  auto free = std::find_if(_photos.begin(), _photos.end(), [](auto* c) { return c && !c->IsActive(); });
  // With no free card or no place on the board the shot still counts; only the card is left out.
  if (free != _photos.end() && p.Target) {
    Story_Minigame_TakePhoto_Photo* card = *free;
    Vec2 pos;
    eng::Rect target, parent;
    eng::GameObject* cardParent = card->gameObject()->parent();
    auto* parentRect = cardParent ? cardParent->GetComponent<eng::RectTransform>() : nullptr;
    // The card's position is measured from its parent's middle, so the target is the difference of
    // the two centres. If either rectangle is unavailable, pos stays zero and the card shrinks in
    // the middle.
    if (p.Target->ScreenRect(target) && parentRect && parentRect->ScreenRect(parent))
      pos = target.Center() - parent.Center();
    card->Active(KeepShot(), pos, WorldRotation(p.Target->gameObject()));
  }
  ++currentPhoto;
  if (currentPhoto >= int(Photos.size())) {
    End();
    return;
  }
  // The next subject at once: its zoom for where the view is now, and the view kept inside.
  if (_camera) {
    // The size is set here rather than left to Update because Clamp needs the new subject's view
    // size.
    _camera->orthographicSize = ZoomAt(currentPhoto, DistanceTo(currentPhoto));
    Clamp(_camera->orthographicSize);
  }
}

void Story_Minigame_TakePhoto::OnSkipClick() {
  if (ended_ || asking_) return;
  // Aiming and new shots stop while the question is open, but a flash already under way still
  // reaches TakeShot.
  canPlay = false;
  MessageBox* box = MessageBox::Instance();
  eng::Weak<Story_Minigame_TakePhoto> self(this);
  auto answer = [self](bool yes) {
    auto* me = self.get();
    if (!me || me->ended_) return;  // the last shot ended the game meanwhile
    me->asking_ = false;
    if (yes)
      me->End();
    else
      me->canPlay = true;
  };
  if (!box) {
    answer(true);  // nobody to ask: the player asked to skip
    return;
  }
  // Set before asking, so an answer given within the call can clear it without being overwritten.
  asking_ = true;
  box->AskMeessage(saffron::PersianText(kSkipQuestion), "", answer);
}

void Story_Minigame_TakePhoto::End() {
  if (ended_) return;
  // Set first, so a shot or an answer that arrives during the steps below finds the game over and
  // returns.
  ended_ = true;
  canPlay = false;
  // A skip question still open has no game left to ask about.
  if (MessageBox* box = MessageBox::Instance(); box && box->IsShowing()) box->Deactive();
  for (eng::GameObject* g : ObjEndDeactivates) g->SetActive(false);
  if (_skipButtonObj) _skipButtonObj->SetActive(false);
  eng::Weak<Story_Minigame_TakePhoto> self(this);
  Talk(EndCon, [self] {
    auto* me = self.get();
    if (!me) return;
    // The event and the checkpoint wait for the closing conversation, and both come before the
    // scene is closed.
    if (auto* em = GameEvents::EventManager::Instance(); em && !me->EndEvent.empty()) em->AddEvent(me->EndEvent, false);
    if (auto* sd = StoryData::Instance()) sd->ReachCheckPoint(false);
    me->EndAdditive();
  });
}

void Story_Minigame_TakePhoto::EndAdditive() {
  // The handler captures a plain this, so it must be disconnected before the component goes away;
  // OnDestroy repeats this for a scene removed without EndAdditive.
  fingers_.Disconnect();
  AdditiveBase::EndAdditive();
}

void Story_Minigame_TakePhoto::OnDestroy() {
  fingers_.Disconnect();
  for (const std::string& key : prints_) eng::Textures::Unload(key);  // the cards go with the scene
}

void Story_Minigame_TakePhoto::playClip() {
  // Starts the next clip only when the source is silent, so clips never overlap; each plays once
  // and the list does not start over.
  if (!_source || _source->isPlaying() || clipIndex >= int(audioClips.size())) return;
  _source->clip = audioClips[size_t(clipIndex++)];
  _source->Play();
}

// Records the rig's current position as a new subject. Sprite and Target stay empty, so until
// Target is set a shot of it counts without a card.
void Story_Minigame_TakePhoto::addPhoto() {
  Photo p;
  if (_transform) p.Pos = _transform->transform.localPosition;
  p.Zoom = 2;
  Photos.push_back(p);
}
