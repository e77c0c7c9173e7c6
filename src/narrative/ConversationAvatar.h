#pragma once
// The speaker of a conversation line: a character drawn by an animated rig whose face, mouth and
// blink are named animations on named tracks ("face", "mouth", "blink"). The rig is anything with
// that one call (AvatarRig); the cast's layered avatars are one, the portrait stand-in another.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "narrative/ConversationData.h"

namespace eng {
class RectTransform;
}

namespace Conversation {

class AvatarRig {
 public:
  virtual ~AvatarRig() = default;
  virtual void SetAnimation(const std::string& track, const std::string& name, bool loop) = 0;
};

class ConversationAvatar : public eng::Component {
 public:
  struct FaceClass {
    FaceMode Mode = FaceMode::Normal;
    std::string AnimName;
    bool IsLoop = true;
  };

  std::string CharacterId;    // the cast's id
  std::string CharacterName;  // shown in the history; passed to the start notification
  eng::GameObject* MyGameObject = nullptr;
  eng::RectTransform* MyRect = nullptr;
  AvatarRig* AvatarSkeletonGraphic = nullptr;  // may be absent: no face changes then
  eng::Color TextColor = eng::Color::White();
  FaceClass NormalFace{FaceMode::Normal, "normal", true};
  std::vector<FaceClass> Faces;

  void Active(eng::GameObject* parent, const std::string& mode);
  void SetMode(const std::string& name);
  void SetMode(FaceMode mode);
  // The mouth moves while the voice plays.
  void SetTalking(bool talking);
  void Deactive();
  void Destroy();

  // Makes the avatar of a cast member under `parent` (inactive). The game's avatar runtime
  // registers its maker with SetMaker; without one the portrait stand-in is used.
  using Maker = std::function<ConversationAvatar*(const std::string& characterId, eng::GameObject* parent)>;
  static void SetMaker(Maker m);
  static ConversationAvatar* Make(const std::string& characterId, eng::GameObject* parent);
  // The standard faces every cast member has, on the "face" track.
  static std::vector<FaceClass> StandardFaces();
  // The cast's display name of an id ("" when unknown).
  static std::string DisplayName(const std::string& characterId);

 private:
  bool talking_ = false;
  void Play(const std::string& name, bool loop);
};

// The stand-in: a framed portrait with an emoji face that follows the face and mouth tracks.
ConversationAvatar* MakePortraitAvatar(const std::string& characterId, eng::GameObject* parent);

}  // namespace Conversation
