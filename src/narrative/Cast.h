#pragma once
// The story's people: per character id (the "Speaker" of conversation lines) the Persian display
// name, the text colour of their lines, the espeak-ng voice the build reads their lines with, and
// the look their avatar is drawn from (Avatars.h). Authored in assets/DataBases/Cast.json.
//
// Read by the game (Cast::Get, from the assets folder) and by the voice builder (Cast::FromJson),
// so both agree on who sounds how. Values are clamped into what espeak-ng takes.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Conversation {

struct CastMember {
  std::string id;
  std::string name;  // logical-order Persian
  std::string voice = "fa";
  int pitch = 50;   // espeak-ng 0..99
  int speed = 160;  // words a minute, 80..450
  // sox effects after the voice is trimmed ("highpass 300 lowpass 3400": a voice through a
  // television): known effect names with numbers only, as separate arguments.
  std::vector<std::string> effects;
  eng::Color textColor = eng::Color::White();
  nlohmann::json look = nlohmann::json::object();  // read by the avatar builder
};

class Cast {
 public:
  static constexpr const char* kNarrator = "narrator";  // reads the voiced lines without a speaker

  // The cast of assets/DataBases/Cast.json, loaded on first use (empty, with an error line, when
  // the file is missing or broken).
  static const Cast& Get();
  static void ResetForTests();
  // Bad entries are left out with a line in `errors` each.
  static Cast FromJson(const nlohmann::json& j, std::vector<std::string>* errors = nullptr);

  const CastMember* Find(const std::string& id) const;  // nullptr for an unknown id
  // Who reads a line: the speaker, else the narrator, else a plain Persian voice.
  const CastMember& VoiceOf(const std::string& speakerId) const;
  std::vector<std::string> Ids() const;

 private:
  std::map<std::string, CastMember> members_;
  CastMember fallback_;
};

}  // namespace Conversation
