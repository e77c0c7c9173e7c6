/*
 * Builds the catalogue from one JSON object: the food lists are read first, then the names that
 * refer to foods are resolved against them or dropped with an error. One set of names spans the
 * lists, because a food's Name also forms its unlock key. LoadFrom() fills a new object and
 * installs it at the end, so Instance() hands out a finished catalogue. Unlock state is not stored
 * here: isBuy() asks the preferences, and AvailableItem() takes a snapshot of the answers.
 */
#include "restaurant/DataFood.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/Log.h"
#include "engine/SceneValues.h"
#include "platform/Preferences.h"
#include "core/DataReader.h"

using nlohmann::json;

std::unique_ptr<DataFood> DataFood::_refrence;

bool DataFood::FoodStructure::isBuy() const {
  // A free food ignores the preference, so SetIsBuy(false) cannot lock it. A priced food with no
  // stored value reads 0 and is locked.
  if (addPrice == 0) return true;
  return platform::PlayerPrefs::GetInt(BuyKey(), 0) == 1;
}

void DataFood::FoodStructure::SetIsBuy(bool value) { platform::PlayerPrefs::SetInt(BuyKey(), value ? 1 : 0); }

// The lists are a snapshot: a food unlocked later appears only after another call. With stews A,
// B, C authored and B locked, the backward walk leaves C, A.
void MainFood::AvailableItem() {
  listAllowChoiceStew.clear();
  listAllowChoiceKebab.clear();
  for (auto it = allowChoiceStew.rbegin(); it != allowChoiceStew.rend(); ++it) {
    if (*it && (*it)->isBuy()) listAllowChoiceStew.push_back(*it);
  }
  for (auto it = allowChoiceKebab.rbegin(); it != allowChoiceKebab.rend(); ++it) {
    if (*it && (*it)->isBuy()) listAllowChoiceKebab.push_back(*it);
  }
}

DataFood::DataFood() = default;
DataFood::~DataFood() = default;

namespace {

void ReadFields(const json& rec, DataFood::FoodStructure& f, const datareader::Where& at) {
  using namespace datareader;
  ReadInt(rec, "addPrice", f.addPrice, at);
  ReadInt(rec, "purchasePrice", f.purchasePrice, at);
  ReadInt(rec, "choicePrice", f.choicePrice, at);
  ReadString(rec, "sprite", f.sprite, at);
  ReadString(rec, "spriteOrderList", f.spriteOrderList, at);
  ReadString(rec, "spriteForTray", f.spriteForTray, at);
  if (ReadString(rec, "tint", f.tint, at)) {
    eng::Color c;
    // The parsed colour is discarded; only its validity matters here. Clearing a bad tint lets
    // TintColor() treat it like a missing one.
    if (!f.tint.empty() && !eng::ParseHexColour(f.tint, c)) {
      Error(at, "tint", "'" + f.tint + "' is not a colour (\"#rrggbb\" or \"#rrggbbaa\"); drawn untinted");
      f.tint.clear();
    }
  }
  ReadString(rec, "text", f.text, at);
  ReadString(rec, "textLogical", f.textLogical, at);
  ReadString(rec, "audio", f.audio, at);
}

// Reads one list of foods. A record without a Name, or whose Name another food already has (the
// two would share one unlock key), is left out.
template <class T>
void ReadList(const json& root, const char* key, std::vector<std::unique_ptr<T>>& out, std::set<std::string>& names,
              std::vector<const json*>* records = nullptr) {
  datareader::Where list{DataFood::kResourcePath, key};
  auto it = root.find(key);
  if (it == root.end()) {
    datareader::Error(list, "", "is missing");
    return;
  }
  if (!it->is_array()) {
    datareader::Error(list, "", "is not a list");
    return;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const json& rec = (*it)[i];
    datareader::Where at{DataFood::kResourcePath, std::string(key) + "[" + std::to_string(i) + "]"};
    if (!rec.is_object()) {
      datareader::Error(at, "", "is not an object; skipped");
      continue;
    }
    auto food = std::make_unique<T>();
    if (!datareader::ReadString(rec, "Name", food->Name, at) || food->Name.empty()) {
      datareader::Error(at, "Name", "is missing; food skipped");
      continue;
    }
    // The set is shared by the lists, so the list read first keeps the name: a drink named like a
    // stew is dropped. Nothing has been stored for the record yet, so skipping it leaves both
    // output vectors in step.
    if (!names.insert(food->Name).second) {
      datareader::Error(at, "Name", "'" + food->Name + "' is used twice; the second is skipped");
      continue;
    }
    // From here on errors name the food instead of its position, such as stews[2].
    at.record = food->Name;
    ReadFields(rec, *food, at);
    out.push_back(std::move(food));
    // The address points into the caller's JSON, so it is usable only while that document lives
    // unchanged.
    if (records) records->push_back(&rec);
  }
}

template <class T>
T* FindIn(const std::vector<std::unique_ptr<T>>& list, const std::string& name) {
  for (const auto& f : list) {
    if (f->Name == name) return f.get();
  }
  return nullptr;
}

template <class T>
void ResolveAllowed(const json& rec, const char* key, const DataFood& data,
                    T* (DataFood::*find)(const std::string&) const, std::vector<T*>& out, const datareader::Where& at) {
  std::vector<std::string> names;
  datareader::ReadStrings(rec, key, names, at);
  for (const auto& n : names) {
    // The typed lookup accepts one kind of food: a kebab's name among the stews counts as unknown.
    // Authored order is kept, which AvailableItem() relies on.
    if (T* f = (data.*find)(n)) {
      out.push_back(f);
    } else {
      datareader::Error(at, key, "names '" + n + "', which the catalogue does not have; skipped");
    }
  }
}

}  // namespace

DataFood& DataFood::LoadFrom(const json& j) {
  auto d = std::make_unique<DataFood>();
  const json empty = json::object();
  const json& root = j.is_object() ? j : empty;
  if (!j.is_object()) eng::Log::Error(std::string(kResourcePath) + " is not a JSON object; the catalogue is empty");

  // Returning here avoids a further error for each absent list. The empty catalogue still replaces
  // the old one.
  if (root.empty()) {  // a missing file has been reported already
    _refrence = std::move(d);
    return *_refrence;
  }
  std::set<std::string> names;
  // Stews and kebabs first: the rice dishes name them.
  ReadList(root, "stews", d->stews, names);
  ReadList(root, "kebabs", d->kebabs, names);
  ReadList(root, "drinks", d->drinks, names);
  ReadList(root, "withFoods", d->withFoods, names);
  std::vector<const json*> riceRecords;
  ReadList(root, "mainFoods", d->mainFoods, names, &riceRecords);
  // Index i fits both vectors because ReadList() appends to them together. If the second of three
  // records has no Name, mainFoods[1] and riceRecords[1] both come from the third.
  for (size_t i = 0; i < d->mainFoods.size(); ++i) {
    MainFood& rice = *d->mainFoods[i];
    datareader::Where at{kResourcePath, rice.Name};
    ResolveAllowed(*riceRecords[i], "allowChoiceStew", *d, &DataFood::FindStew, rice.allowChoiceStew, at);
    ResolveAllowed(*riceRecords[i], "allowChoiceKebab", *d, &DataFood::FindKebab, rice.allowChoiceKebab, at);
  }

  // This record is optional and stays outside the duplicate check, Find() and AllFoods().
  auto base = root.find("foodStructure");
  if (base != root.end() && base->is_object()) {
    datareader::Where at{kResourcePath, "foodStructure"};
    datareader::ReadString(*base, "Name", d->foodStructure.Name, at);
    ReadFields(*base, d->foodStructure, at);
  }

  std::vector<std::string> sale;
  datareader::Where saleAt{kResourcePath, ""};
  datareader::ReadStrings(root, "saleOrder", sale, saleAt);
  for (const auto& n : sale) {
    // Needs the lists filled above, since Find() searches them.
    if (d->Find(n)) {
      d->saleOrder.push_back(n);
    } else {
      datareader::Error(saleAt, "saleOrder", "names '" + n + "', which the catalogue does not have; skipped");
    }
  }

  _refrence = std::move(d);
  return *_refrence;
}

DataFood& DataFood::Instance() {
  if (!_refrence) LoadFrom(datareader::LoadObject(kResourcePath));
  return *_refrence;
}

void DataFood::Reset() { _refrence.reset(); }

MainFood* DataFood::FindMainFood(const std::string& name) const { return FindIn(mainFoods, name); }
Stew* DataFood::FindStew(const std::string& name) const { return FindIn(stews, name); }
Kebab* DataFood::FindKebab(const std::string& name) const { return FindIn(kebabs, name); }
Drinks* DataFood::FindDrinks(const std::string& name) const { return FindIn(drinks, name); }
WithFood* DataFood::FindWithFood(const std::string& name) const { return FindIn(withFoods, name); }

DataFood::FoodStructure* DataFood::Find(const std::string& name) const {
  // LoadFrom() keeps Names unique across the lists, so the search order does not affect the
  // result.
  for (FoodStructure* f : AllFoods()) {
    if (f->Name == name) return f;
  }
  return nullptr;
}

std::vector<DataFood::FoodStructure*> DataFood::AllFoods() const {
  std::vector<FoodStructure*> all;
  for (const auto& f : mainFoods) all.push_back(f.get());
  for (const auto& f : stews) all.push_back(f.get());
  for (const auto& f : kebabs) all.push_back(f.get());
  for (const auto& f : drinks) all.push_back(f.get());
  for (const auto& f : withFoods) all.push_back(f.get());
  return all;
}
