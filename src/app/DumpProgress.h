#pragma once
// The dump's `progress` object: where the player stands, without knowing the scene tree.
//   episode, checkpoint  as the player counts them (from 1); null before the story is known
//   episodesDone         the episodes the menu's list marks done (from 1)
//   coins, gems          the wallet; null without one
#include <nlohmann/json.hpp>

namespace saffron {

nlohmann::json ProgressJson();
// Adds `progress` (and the story autoplayer's tally while one plays) to every automation dump.
void WireDumpProgress();

}  // namespace saffron
