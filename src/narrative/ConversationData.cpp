/*
 * Reads a conversation's JSON into a ConversationData, line by line, settling each line's speaker,
 * face, colour and voice. Load finds the file and rejects anything but an object, then hands over
 * to FromJson, which can also be called directly on parsed JSON. Problems inside the file are
 * logged and the reading goes on with defaults, so a partly wrong conversation still plays.
 * Defaults are set before the optional fields are read, so the order of the reads matters.
 */
#include "narrative/ConversationData.h"

#include <algorithm>

#include "core/DataReader.h"
#include "engine/AudioClip.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "narrative/ConversationVoices.h"

namespace Conversation {

namespace {

using nlohmann::json;

// Takes three or four numbers and clamps each to 0..1; with three, alpha stays 1, so [1, 0.5, 2]
// gives 1, 0.5, 1, 1. `out` is written only once all have passed, so a failure leaves the caller's
// colour alone.
bool ReadColor(const json& j, eng::Color& out) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    v[i] = std::clamp(j[i].get<float>(), 0.0f, 1.0f);
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace

std::string ConversationData::VoicePath(const std::string& id, int lineIndex) {
  return ConversationVoicePath(id, lineIndex);  // the path the voice builder writes
}

std::shared_ptr<ConversationData> ConversationData::FromJson(const json& j, const std::string& where, bool loadClips) {
  auto d = std::make_shared<ConversationData>();
  if (!j.is_object()) {
    eng::Log::Error(where + ": not an object");
    d->HasDialogues = false;
    return d;
  }
  datareader::Where at{where, ""};
  // The default ID is the part after the last slash: "DataBases/Conversations/Shop_Greeting" gives
  // "Shop_Greeting". Without a slash npos + 1 wraps to 0 and the whole string is used.
  d->ID = where.substr(where.find_last_of('/') + 1);
  datareader::ReadString(j, "ID", d->ID, at);
  datareader::ReadStrings(j, "Avatars", d->Avatars, at);
  datareader::ReadBool(j, "IsStartWithCustomSound", d->IsStartWithCustomSound, at);
  std::string startSound;
  if (datareader::ReadString(j, "StartSound", startSound, at) && loadClips && !startSound.empty())
    d->StartSound = eng::AudioClip::Load(startSound);
  // The flag is dropped when the clip could not be had, but kept as authored when loading was not
  // asked for.
  if (d->IsStartWithCustomSound && !d->StartSound && loadClips) d->IsStartWithCustomSound = false;

  const json* list = datareader::FindList(j, "Dialogues", at);
  if (!list) {
    d->HasDialogues = false;
    return d;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const json& e = (*list)[i];
    datareader::Where lat{where, "line " + std::to_string(i)};
    Dialogue line;
    if (!e.is_object()) {
      datareader::Error(lat, "", "not an object");
      // The entry is skipped, not replaced, so positions in Dialogues can fall behind positions in
      // the file.
      continue;
    }
    datareader::ReadString(e, "Text", line.DialogueID, lat);
    std::string speaker;
    datareader::ReadString(e, "Speaker", speaker, lat);
    // No speaker means narration unless the file's own WithoutAvatar, read next, says otherwise.
    line.WithoutAvatar = speaker.empty();
    datareader::ReadBool(e, "WithoutAvatar", line.WithoutAvatar, lat);
    if (!line.WithoutAvatar) {
      auto it = std::find(d->Avatars.begin(), d->Avatars.end(), speaker);
      if (it == d->Avatars.end()) {
        datareader::Error(lat, "Speaker", "\"" + speaker + "\" is not in Avatars; read as a narration line");
        line.WithoutAvatar = true;
      } else {
        // An index into Avatars, not an id; reordering that list afterwards would change who
        // speaks.
        line.AvatarIndex = int(it - d->Avatars.begin());
      }
    }
    std::string vision;
    if (datareader::ReadString(e, "Vision", vision, lat)) {
      if (vision == "Left")
        line.Vision = VisionAlign::Left;
      else if (vision != "Right")
        datareader::Error(lat, "Vision", "\"" + vision + "\" is neither Right nor Left");
    }
    datareader::ReadString(e, "FaceModeAnim", line.FaceModeAnim, lat);
    std::string mode;
    if (datareader::ReadString(e, "FaceMode", mode, lat)) {
      // The order must match the FaceMode values, since the position is cast to the enum: "Fear"
      // at 3 is FaceMode::Fear. An unknown name leaves Normal.
      static const char* names[] = {"Normal", "Angry", "Sad", "Fear", "Smile"};
      for (int m = 0; m < 5; ++m)
        if (mode == names[m]) line.FaceMode = FaceMode(m);
    }
    datareader::ReadBool(e, "isCustomColor", line.isCustomColor, lat);
    if (e.contains("TextColor") && !ReadColor(e["TextColor"], line.TextColor))
      datareader::Error(lat, "TextColor", "not [r, g, b, a] in 0..1");
    datareader::ReadBool(e, "IsAudible", line.IsAudible, lat);
    if (line.IsAudible) {
      // Uses the position in the file, not in Dialogues, so a skipped entry does not shift the
      // voices of the lines after it.
      line.AudioClipPath = VoicePath(d->ID, int(i));
      datareader::ReadString(e, "AudioClip", line.AudioClipPath, lat);
      // A clip that was never made (or is empty) plays as a voiceless line, typed at the box's pace.
      if (loadClips) {
        line.AudioClip =
            eng::Resources::Exists(line.AudioClipPath, ".wav") || eng::Resources::Exists(line.AudioClipPath, ".ogg")
                ? eng::AudioClip::Load(line.AudioClipPath)
                : nullptr;
        if (line.AudioClip && line.AudioClip->IsEmpty()) line.AudioClip = nullptr;
      }
      if (!line.AudioClip) line.IsAudible = false;
    }
    d->Dialogues.push_back(std::move(line));
  }
  return d;
}

std::shared_ptr<ConversationData> ConversationData::Load(const std::string& resourcePath) {
  // Existence is tested first, so a missing file goes straight to the error below without a read
  // being tried.
  auto j = eng::Resources::Exists(resourcePath, ".json") ? eng::Resources::LoadJson(resourcePath) : std::nullopt;
  if (!j || !j->is_object()) {
    eng::Log::Error("Conversation " + resourcePath + ": missing or not a JSON object");
    return nullptr;
  }
  return FromJson(*j, resourcePath);
}

}  // namespace Conversation
