#pragma once
// A conversation as authored: its speakers (character ids of the cast), an optional opening sound
// and its lines. Read from assets/DataBases/Conversations/<ID>.json (format in README.md).
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {
class AudioClip;
}

namespace Conversation {

enum class FaceMode : int { Normal = 0, Angry = 1, Sad = 2, Fear = 3, Smile = 4 };
enum class VisionAlign : int { Right = 0, Left = 1 };

class ConversationData {
 public:
  struct Dialogue {
    int AvatarIndex = 0;
    bool WithoutAvatar = false;
    std::string DialogueID;  // the text itself, logical-order Persian
    bool IsAudible = true;
    eng::AudioClip* AudioClip = nullptr;
    std::string AudioClipPath;  // resource path of the voice (kept for the history's replay)
    Conversation::FaceMode FaceMode = Conversation::FaceMode::Normal;
    std::string FaceModeAnim;
    VisionAlign Vision = VisionAlign::Right;
    bool isCustomColor = false;
    eng::Color TextColor = eng::Color::White();
  };

  std::string ID;
  std::vector<std::string> Avatars;  // character ids
  bool IsStartWithCustomSound = false;
  eng::AudioClip* StartSound = nullptr;
  std::vector<Dialogue> Dialogues;
  bool HasDialogues = true;  // false when the file had no line list

  // Parses a file's object; `where` names it in error lines. Clips are loaded when `loadClips`.
  static std::shared_ptr<ConversationData> FromJson(const nlohmann::json& j, const std::string& where,
                                                    bool loadClips = true);
  // "DataBases/Conversations/Shop_Greeting"; nullptr (one error line) when missing or not an object.
  static std::shared_ptr<ConversationData> Load(const std::string& resourcePath);
  // Where a voiced line's clip lives when the file does not say.
  static std::string VoicePath(const std::string& id, int lineIndex);
};

}  // namespace Conversation
