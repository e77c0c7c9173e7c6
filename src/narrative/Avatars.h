#pragma once
// The avatars of the cast: a bust drawn from layered shapes (clothes, neck, head, ears, hair, eyes,
// brows, nose, mouth, beard, headwear, spectacles), animated on four tracks of eng::AvatarRig:
//
//   body   "idle" (breathing, a slow sway of the head), "talking", "nod" (once), "still"
//   face   "normal", "happy", "smile", "angry", "sad", "fear", "surprised"
//   mouth  "closed", "talking"
//   blink  "open", "blink" (played by itself every 2-5.5 s, now and then twice)
//
// The tracks' files are assets/Animations/Avatar/*.json; their curves name the part paths built
// here (Body/Neck/Head/...), which every look has, drawn or not.
#include <string>

#include "engine/Object.h"

namespace eng {
class AvatarRig;
}

namespace Conversation {

inline constexpr const char* kTrackBody = "body";
inline constexpr const char* kTrackFace = "face";
inline constexpr const char* kTrackMouth = "mouth";
inline constexpr const char* kTrackBlink = "blink";
inline constexpr float kAvatarWidth = 320, kAvatarHeight = 400;  // design pixels of a bust

// Makes the avatar of a cast member (Cast.h) under `parent` (a UI object), named after the id,
// kAvatarWidth x kAvatarHeight centred on the parent, idle, closed-mouthed, normal-faced and
// blinking. An unknown id draws a plain stranger, with an error line.
eng::AvatarRig* BuildAvatar(const std::string& characterId, eng::GameObject* parent);

class ConversationAvatar;

// The conversation player's speaker for a cast member: a 200 x 240 holder (bottom-centred, as the
// speech boxes place their speakers) with the bust fitted inside, whose rig takes the player's
// calls: "face" names pass through; "mouth" "talk"/"talking" opens the mouth and lets the body
// talk, anything else closes it; "blink" with a name keeps the natural blinking on (it never
// loops a blink), an empty name or "open" stops it. Inactive, like the player's other avatars.
ConversationAvatar* MakeCastAvatar(const std::string& characterId, eng::GameObject* parent);
// Makes the conversation player draw the cast this way (ConversationAvatar::SetMaker).
void UseCastAvatars();

}  // namespace Conversation
