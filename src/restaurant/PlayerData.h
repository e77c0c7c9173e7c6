#pragma once
// Cook tuning, loaded on first use of Instance() from "DataBases/PlayerData". A missing or broken
// asset (or field) logs an error and keeps the built-in value below. Distances are world units;
// the kitchen is about 28 units wide and the shift camera shows about 18 x 10.
#include <memory>

#include <nlohmann/json_fwd.hpp>

class PlayerData {
 public:
  float speedMove = 6;            // units/s: walking, held or towards a pressed station
  float AutoSpeed = 9;            // units/s: carrying the tray to the counter
  float DistanceFromItem = 1.2f;  // units: picks from a station this close without walking
  float orginalSpeed = 1;         // walk animation speed; scaled by AutoSpeed / speedMove when delivering

  static constexpr const char* kResourcePath = "DataBases/PlayerData";
  static PlayerData& Instance();
  static PlayerData& LoadFrom(const nlohmann::json& j);  // tests
  static void Reset();                                   // next Instance() reloads

 private:
  static std::unique_ptr<PlayerData> _refrence;
};
