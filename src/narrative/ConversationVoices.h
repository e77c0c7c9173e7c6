#pragma once
// Which lines of a conversation file are voiced, where each clip goes and who reads it: what the
// build's voice step (tools/voices) makes, read the same way the conversation player reads the file
// (a line's "AudioClip", else Sounds/Voices/Conversations/<ID>/<line index>; a line without a
// known speaker is read by the cast's narrator).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "narrative/Cast.h"

namespace Conversation {

struct VoicedLine {
  int index = 0;
  std::string clip;  // resource path without extension: "Sounds/Voices/Conversations/Shop_Greeting/0"
  std::string text;
  const CastMember* reader = nullptr;  // never nullptr: Cast::VoiceOf
};

std::string ConversationVoicePath(const std::string& conversationId, int lineIndex);

// `fallbackId` names the conversation when the file has no "ID" (its file name). Lines that cannot
// be voiced (no text, a clip path outside Sounds/ or with "..") are left out with a line in `errors`.
std::vector<VoicedLine> VoicedLines(const nlohmann::json& conversation, const std::string& fallbackId, const Cast& cast,
                                    std::vector<std::string>* errors = nullptr);

// What a clip is made from: changes whenever the text or the reader's voice, pitch, speed or effects do
// (or the way clips are made: bump kVoiceRecipe).
inline constexpr const char* kVoiceRecipe = "espeak-ng+sox trim norm-3 22050 mono v1";
uint64_t VoiceKey(const VoicedLine& line);

}  // namespace Conversation
