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

}  // namespace citylife
