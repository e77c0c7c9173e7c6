/*
 * Turns a conversation's JSON into the list of lines to be spoken, each with its clip path, text
 * and reader, and hashes such a line into a key for its clip. VoicedLines walks "Dialogues" in
 * order and drops inaudible, blank or malformed lines. A problem with one line goes to the
 * optional error list and the remaining lines are still read. VoiceKey follows the line's reader
 * pointer, so the member it points to must still exist by then.
 */
#include "narrative/ConversationVoices.h"

#include <algorithm>

namespace Conversation {
namespace {

// A clip path from a file must stay a resource path under Sounds/: it names a file the build writes.
bool SafeClipPath(const std::string& p) {
  if (p.rfind("Sounds/", 0) != 0 || p.size() > 200) return false;
  if (p.find("..") != std::string::npos || p.find('\\') != std::string::npos || p.find("//") != std::string::npos)
    return false;
  // Bytes of 0x80 and above pass, so UTF-8 names are accepted; taking them as unsigned char keeps
  // them from comparing as negative.
  return std::all_of(p.begin(), p.end(), [](unsigned char c) { return c >= 0x20 && c != 0x7f && c != ':'; });
}

// An empty string is blank too, since all_of holds for an empty range.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

std::string ConversationVoicePath(const std::string& conversationId, int lineIndex) {
  return "Sounds/Voices/Conversations/" + conversationId + "/" + std::to_string(lineIndex);
}

std::vector<VoicedLine> VoicedLines(const nlohmann::json& j, const std::string& fallbackId, const Cast& cast,
                                    std::vector<std::string>* errors) {
  std::vector<VoicedLine> out;
  auto fail = [&](const std::string& line) {
    if (errors) errors->push_back(line);
  };
  std::string id = fallbackId;
  if (j.is_object() && j.contains("ID") && j["ID"].is_string() && !j["ID"].get<std::string>().empty())
    id = j["ID"].get<std::string>();
  if (!j.is_object() || !j.contains("Dialogues") || !j["Dialogues"].is_array()) {
    fail(id + ": no \"Dialogues\" list");
    return out;
  }
  std::vector<std::string> avatars;
  if (j.contains("Avatars") && j["Avatars"].is_array())
    for (auto& a : j["Avatars"])
      if (a.is_string()) avatars.push_back(a.get<std::string>());
  const auto& lines = j["Dialogues"];
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& e = lines[i];
    std::string where = id + " line " + std::to_string(i);
    if (!e.is_object()) {
      fail(where + ": not an object");
      continue;
    }
    if (e.contains("IsAudible") && e["IsAudible"].is_boolean() && !e["IsAudible"].get<bool>()) continue;
    VoicedLine v;
    v.index = int(i);
    if (e.contains("Text") && e["Text"].is_string()) v.text = e["Text"].get<std::string>();
    if (Blank(v.text)) continue;  // nothing to say: the line types at the box's own pace
    v.clip = ConversationVoicePath(id, int(i));
    if (e.contains("AudioClip") && e["AudioClip"].is_string()) v.clip = e["AudioClip"].get<std::string>();
    // The default path is tested even when "AudioClip" replaces it, so an ID containing ".." drops
    // every line that gets this far.
    if (!SafeClipPath(v.clip) || !SafeClipPath(ConversationVoicePath(id, int(i)))) {
      fail(where + ": clip path '" + v.clip + "' is not a plain path under Sounds/; not voiced");
      continue;
    }
    std::string speaker;
    bool without = e.contains("WithoutAvatar") && e["WithoutAvatar"].is_boolean() && e["WithoutAvatar"].get<bool>();
    if (!without && e.contains("Speaker") && e["Speaker"].is_string()) speaker = e["Speaker"].get<std::string>();
    // A speaker must be listed in this file's "Avatars"; a name missing there goes to the narrator
    // without asking the cast for it.
    if (!speaker.empty() && std::find(avatars.begin(), avatars.end(), speaker) == avatars.end()) speaker.clear();
    v.reader = &cast.VoiceOf(speaker.empty() ? Cast::kNarrator : speaker);
    out.push_back(std::move(v));
  }
  return out;
}

uint64_t VoiceKey(const VoicedLine& line) {
  // FNV-1a over every input of the clip, fields apart by a zero byte.
  uint64_t h = 1469598103934665603ull;
  auto add = [&](const std::string& s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    h ^= 0;
    h *= 1099511628211ull;
  };
  add(kVoiceRecipe);
  add(line.reader ? line.reader->voice : "");
  add(std::to_string(line.reader ? line.reader->pitch : 0));
  add(std::to_string(line.reader ? line.reader->speed : 0));
  // Effects are joined in their stored order, so reordering them changes the key.
  std::string effects;
  if (line.reader)
    for (auto& e : line.reader->effects) effects += e + " ";
  add(effects);
  add(line.text);
  return h;
}

}  // namespace Conversation
