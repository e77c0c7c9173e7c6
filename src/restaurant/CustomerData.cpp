/*
 * Reads the customer tuning into a fresh object, then swaps it in as the one shared instance. A
 * reference from Instance() or LoadFrom() is therefore valid only until the next LoadFrom() or
 * Reset().
 */
#include "restaurant/CustomerData.h"

#include <nlohmann/json.hpp>

#include "core/DataReader.h"

std::unique_ptr<CustomerData> CustomerData::_refrence;

CustomerData& CustomerData::LoadFrom(const nlohmann::json& j) {
  auto d = std::make_unique<CustomerData>();
  datareader::Where at{kResourcePath, ""};
  if (j.is_object()) {
    datareader::ReadFloat(j, "timePatience", d->timePatience, at);
    datareader::ReadFloat(j, "addTimePatience", d->addTimePatience, at);
  } else {
    datareader::Error(at, "", "is not a JSON object; using the built-in values");
  }
  _refrence = std::move(d);
  return *_refrence;
}

CustomerData& CustomerData::Instance() {
  if (!_refrence) LoadFrom(datareader::LoadObject(kResourcePath));
  return *_refrence;
}

void CustomerData::Reset() { _refrence.reset(); }
