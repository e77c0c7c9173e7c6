/*
 * Drives a speaker's face, mouth and blink by sending animation names to an AvatarRig, and
 * supplies an emoji rig for when no other avatar is made. Make builds the avatar through the
 * registered maker or the portrait fallback, then fills the fields left blank. Active must come
 * before a line is shown: it places and shows the holder and puts the three tracks in a known
 * state. After that SetMode changes the face and SetTalking the mouth, until Deactive hides the
 * holder for reuse or Destroy removes it.
 */
#include "narrative/ConversationAvatar.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "core/UiKit.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "narrative/Cast.h"
#include "narrative/PersianChar.h"

namespace Conversation {

namespace {

// A static inside the function is built on first use, so a maker can be registered even while
// other static objects are still being initialised.
ConversationAvatar::Maker& maker() {
  static ConversationAvatar::Maker m;
  return m;
}

// Trims blanks and lower-cases, so " Happy " matches "happy"; a blank string gives "". The
// unsigned char matters for UTF-8 bytes, since tolower is undefined for negative values.
std::string Folded(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  std::string r = b == std::string::npos ? "" : s.substr(b, e - b + 1);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return r;
}


// The stand-in rig: an emoji face that changes with the face track and bobs while talking.
class PortraitRig : public eng::Component, public AvatarRig {
 public:
  eng::Image* face = nullptr;
  eng::Image* mood = nullptr;
  std::string faceName = "normal";
  bool talking = false;
  bool blinking = false;
  float t = 0;

  // The loop flag is ignored and tracks other than these three do nothing. A face name without an
  // emoji of its own shows the normal one.
  void SetAnimation(const std::string& track, const std::string& name, bool) override {
    if (track == "face") {
      faceName = name;
      static const std::map<std::string, std::string> moods = {{"normal", "🙂"}, {"happy", "😄"}, {"smile", "😄"},
                                                               {"angry", "😠"},     {"sad", "😢"},   {"fear", "😨"}};
      auto it = moods.find(Folded(name));
      if (mood) mood->SetSprite("emoji:" + (it == moods.end() ? std::string("🙂") : it->second));
    } else if (track == "mouth") {
      talking = name == "talk";
    } else if (track == "blink") {
      blinking = !name.empty();
    }
  }
  void Update() override {
    t += eng::Time::deltaTime;
    if (!face) return;
    // Stretches the height between 0.96 and 1.04, about 3.5 times a second (22 / 2π); when silent
    // the scale returns to exactly 1.
    float s = talking ? 1 + 0.04f * std::sin(t * 22) : 1;
    face->gameObject()->transform.localScale = {1, s};
  }
};

}  // namespace

void ConversationAvatar::SetMaker(Maker m) { maker() = std::move(m); }

ConversationAvatar* ConversationAvatar::Make(const std::string& characterId, eng::GameObject* parent) {
  // A maker may return nullptr to decline an id; the portrait then takes its place, so the lines
  // below always have an avatar.
  ConversationAvatar* a = maker() ? maker()(characterId, parent) : nullptr;
  if (!a) a = MakePortraitAvatar(characterId, parent);
  a->CharacterId = characterId;
  // Name and faces set by the maker are kept. A blank name is taken from the cast, and for an
  // unknown id the id itself is shown.
  if (a->CharacterName.empty()) a->CharacterName = DisplayName(characterId);
  if (a->CharacterName.empty()) a->CharacterName = characterId;
  if (a->Faces.empty()) a->Faces = StandardFaces();
  return a;
}

std::vector<ConversationAvatar::FaceClass> ConversationAvatar::StandardFaces() {
  return {{FaceMode::Normal, "normal", true},
          {FaceMode::Smile, "happy", true},
          {FaceMode::Angry, "angry", true},
          {FaceMode::Sad, "sad", true},
          {FaceMode::Fear, "fear", true}};
}

std::string ConversationAvatar::DisplayName(const std::string& characterId) {
  const CastMember* m = Cast::Get().Find(characterId);
  return m ? m->name : std::string();
}

void ConversationAvatar::Active(eng::GameObject* parent, const std::string& mode) {
  eng::GameObject* g = MyGameObject ? MyGameObject : gameObject();
  if (parent) g->SetParent(parent, false);
  g->transform.localScale = {1, 1};
  if (MyRect) MyRect->SetAnchoredPosition({0, 0});
  g->SetActive(true);
  // SetTalking does nothing when the state is unchanged, so the flag is first set to true to make
  // sure the closed mouth really reaches the rig, even on first use.
  talking_ = true;
  SetTalking(false);
  SetMode(mode);
  if (AvatarSkeletonGraphic) AvatarSkeletonGraphic->SetAnimation("blink", "blink", true);
}

void ConversationAvatar::Play(const std::string& name, bool loop) {
  if (AvatarSkeletonGraphic) AvatarSkeletonGraphic->SetAnimation("face", name, loop);
}

// Names are compared trimmed and without case, and the last match wins. An unknown or empty name
// falls back to NormalFace, so a line without a face resets the one before it.
void ConversationAvatar::SetMode(const std::string& name) {
  if (!AvatarSkeletonGraphic) return;
  const FaceClass* chosen = nullptr;
  std::string want = Folded(name);
  for (auto& f : Faces)
    if (Folded(f.AnimName) == want) chosen = &f;
  if (!chosen || chosen->AnimName.empty()) chosen = &NormalFace;
  Play(chosen->AnimName, chosen->IsLoop);
}

// Goes from the mode to the animation name through Faces: with StandardFaces, Smile plays "happy".
void ConversationAvatar::SetMode(FaceMode mode) {
  std::string name;
  for (auto& f : Faces)
    if (f.Mode == mode) name = f.AnimName;
  Play(name, true);
}

void ConversationAvatar::SetTalking(bool talking) {
  if (talking == talking_) return;  // a rig restarts a track it is told again
  talking_ = talking;
  if (AvatarSkeletonGraphic) AvatarSkeletonGraphic->SetAnimation("mouth", talking ? "talk" : "idle", true);
}

void ConversationAvatar::Deactive() {
  // The mouth is closed while the holder is still active, so a line cut short does not leave it
  // moving.
  SetTalking(false);
  (MyGameObject ? MyGameObject : gameObject())->SetActive(false);
}

void ConversationAvatar::Destroy() { eng::GameObject::Destroy(MyGameObject ? MyGameObject : gameObject()); }

ConversationAvatar* MakePortraitAvatar(const std::string& characterId, eng::GameObject* parent) {
  using uikit::Rgb;
  eng::GameObject* g = eng::GameObject::Create("Avatar_" + characterId, parent);
  auto* rt = g->AddComponent<eng::RectTransform>();
  rt->Place({0.5f, 1}, {0, 0}, {200, 240});
  rt->pivot = {0.5f, 1};
  uikit::Box(g, "Frame", {10, 20, 180, 200}, Rgb(0xFF, 0xF3, 0xDC), "roundrect");
  static const std::map<std::string, std::string> people = {
      {"hero", "👦"}, {"shopkeeper", "👳‍♂️"}, {"narrator", "📜"}};
  auto it = people.find(characterId);
  auto* face = uikit::Emoji(g, "Face", {30, 30, 140, 140}, it == people.end() ? "🧑" : it->second);
  auto* mood = uikit::Emoji(g, "Mood", {130, 150, 60, 60}, "🙂");
  // The rig sits on the same object as the avatar, so the plain pointer kept in
  // AvatarSkeletonGraphic lives exactly as long as its target.
  auto* rig = g->AddComponent<PortraitRig>();
  rig->face = face;
  rig->mood = mood;
  auto* a = g->AddComponent<ConversationAvatar>();
  a->MyGameObject = g;
  a->MyRect = rt;
  a->AvatarSkeletonGraphic = rig;
  g->SetActive(false);
  return a;
}

}  // namespace Conversation
