#pragma once
// The street's pictures from data: each item of assets/scenes/Story_CityLife.json is one sprite
// (a shape, an emoji, or a sign's shaped text drawn with the game's own fonts), placed by its centre
// in world units, tinted, and ordered by its "o". See tools/story/make_citylife_json.py.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Object.h"
#include "engine/SpriteRenderer.h"

namespace citylife {

// One picture under `parent`; nullptr (with an error line) for an item it cannot read.
eng::SpriteRenderer* BuildItem(eng::GameObject* parent, const nlohmann::json& item, const std::string& name);
// Every item of a list under `parent`, named by `prefix` and index; returns how many it made.
int BuildItems(eng::GameObject* parent, const nlohmann::json& items, const std::string& prefix, bool isStatic = false);
// The values file (loaded once per run); an empty object with one error line when it is missing.
const nlohmann::json& Values();

// Forgiving reads of the values: the default for a missing key or a value of the wrong shape.
float Num(const nlohmann::json& j, const char* key, float def);
eng::Vec2 Pair(const nlohmann::json& j, const char* key, eng::Vec2 def);
std::string Str(const nlohmann::json& j, const char* key, const std::string& def = "");
const nlohmann::json& Node(const nlohmann::json& j, const char* key);  // an empty object when missing
eng::Color Hex(const std::string& s, eng::Color def);

}  // namespace citylife
