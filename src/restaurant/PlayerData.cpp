/*
 * Holds one shared set of cook tuning values, read on the first Instance() call and kept until
 * Reset or another load.
 */
#include "restaurant/PlayerData.h"

#include <nlohmann/json.hpp>

#include "core/DataReader.h"

std::unique_ptr<PlayerData> PlayerData::_refrence;

PlayerData& PlayerData::LoadFrom(const nlohmann::json& j) {
  // Starts from the built-in values, so input that is not an object still yields a usable set.
  auto d = std::make_unique<PlayerData>();
  datareader::Where at{kResourcePath, ""};
  if (j.is_object()) {
    // A speed of 0 would leave the cook standing for good (and divide the delivery animation by 0).
    constexpr float kMinSpeed = 0.01f;
    datareader::ReadFloat(j, "speedMove", d->speedMove, at, kMinSpeed);
    datareader::ReadFloat(j, "AutoSpeed", d->AutoSpeed, at, kMinSpeed);
    datareader::ReadFloat(j, "DistanceFromItem", d->DistanceFromItem, at);
    datareader::ReadFloat(j, "orginalSpeed", d->orginalSpeed, at);
  } else {
    datareader::Error(at, "", "is not a JSON object; using the built-in values");
  }
  // Destroys the previous object, so references taken before a reload must not be kept.
  _refrence = std::move(d);
  return *_refrence;
}

PlayerData& PlayerData::Instance() {
  if (!_refrence) LoadFrom(datareader::LoadObject(kResourcePath));
  return *_refrence;
}

void PlayerData::Reset() { _refrence.reset(); }
