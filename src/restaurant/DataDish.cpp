/*
 * Fills a new object from the plate and bowl records and then makes it the shared instance.
 * Pointers from plate() and bowl() last until the next LoadFrom() or Reset().
 */
#include "restaurant/DataDish.h"

#include <nlohmann/json.hpp>

#include "core/DataReader.h"

std::unique_ptr<DataDish> DataDish::_refrence;

// Both dishes exist from construction, so plate() and bowl() are non-null even when the asset is
// missing or a record is broken; such a dish keeps its default fields.
DataDish::DataDish() : _plate(std::make_unique<Plate>()), _bowl(std::make_unique<Bowl>()) {}
DataDish::~DataDish() = default;

namespace {
void ReadDish(const nlohmann::json& root, const char* key, DataDish::DishStructure& dish) {
  datareader::Where at{DataDish::kResourcePath, key};
  auto it = root.find(key);
  if (it == root.end() || !it->is_object()) {
    datareader::Error(at, "", "is missing or not an object");
    return;
  }
  datareader::ReadInt(*it, "choicePrice", dish.choicePrice, at);
  datareader::ReadString(*it, "sprite", dish.sprite, at);
}
}  // namespace

DataDish& DataDish::LoadFrom(const nlohmann::json& j) {
  auto d = std::make_unique<DataDish>();
  if (!j.is_object()) {
    datareader::Error({kResourcePath, ""}, "", "is not a JSON object; dishes have no picture");
  } else if (!j.empty()) {  // an empty one is a missing file, reported already
    ReadDish(j, "Plate", *d->_plate);
    ReadDish(j, "Bowl", *d->_bowl);
  }
  _refrence = std::move(d);
  return *_refrence;
}

DataDish& DataDish::Instance() {
  if (!_refrence) LoadFrom(datareader::LoadObject(kResourcePath));
  return *_refrence;
}

void DataDish::Reset() { _refrence.reset(); }
