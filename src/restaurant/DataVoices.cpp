/*
 * Turns the voice JSON into characters keyed by id, each with its lines keyed by state, then
 * checks the customer list against those ids. Faulty entries are dropped one at a time, so the
 * rest still load. The finished object replaces the shared instance; pointers from either Find()
 * last until the next LoadFrom() or Reset().
 */
#include "restaurant/DataVoices.h"

#include <nlohmann/json.hpp>

#include "core/DataReader.h"

using nlohmann::json;

std::unique_ptr<DataVoices> DataVoices::_refrence;

const DataVoices::Line* DataVoices::Character::Find(const std::string& state) const {
  // An unknown state gives null, and using find() rather than operator[] keeps a lookup from
  // adding an empty line.
  auto it = states.find(state);
  return it == states.end() ? nullptr : &it->second;
}

const DataVoices::Character* DataVoices::Find(const std::string& id) const {
  auto it = characters.find(id);
  return it == characters.end() ? nullptr : &it->second;
}

DataVoices& DataVoices::LoadFrom(const json& j) {
  auto d = std::make_unique<DataVoices>();
  datareader::Where top{kResourcePath, ""};
  // An empty object takes neither branch, so it yields no characters and logs nothing here.
  if (j.is_object() && !j.empty()) {
    datareader::ReadString(j, "cook", d->cook, top);
    auto chars = j.find("characters");
    if (chars != j.end() && chars->is_object()) {
      for (const auto& [id, c] : chars->items()) {
        datareader::Where at{kResourcePath, id};
        if (!c.is_object()) {
          datareader::Error(at, "", "is not an object; skipped");
          continue;
        }
        Character ch;
        ch.id = id;
        datareader::ReadString(c, "name", ch.name, at);
        datareader::ReadString(c, "kind", ch.kind, at);
        datareader::ReadString(c, "face", ch.face, at);
        auto states = c.find("states");
        // A character without states is still stored, with no message; its Find() then returns
        // null for every name.
        if (states != c.end() && states->is_object()) {
          for (const auto& [state, l] : states->items()) {
            datareader::Where lat{kResourcePath, id + "." + state};
            if (!l.is_object()) {
              datareader::Error(lat, "", "is not an object; skipped");
              continue;
            }
            Line line;
            datareader::ReadStrings(l, "clips", line.clips, lat);
            datareader::ReadBool(l, "force", line.force, lat);
            datareader::ReadFloat(l, "wait", line.wait, lat);
            ch.states[state] = std::move(line);
          }
        }
        d->characters[id] = std::move(ch);
      }
    } else {
      datareader::Error(top, "characters", "is missing or not an object");
    }
    std::vector<std::string> ids;
    datareader::ReadStrings(j, "customers", ids, top);
    for (const auto& id : ids) {
      // Runs after the characters are stored, as it looks them up. Only the id counts, and
      // authored order and repeats stay.
      if (d->characters.count(id)) {
        d->customers.push_back(id);
      } else {
        datareader::Error(top, "customers", "names '" + id + "', who has no voice lines; skipped");
      }
    }
  } else if (!j.is_object()) {
    datareader::Error(top, "", "is not a JSON object; no voices");
  }
  _refrence = std::move(d);
  return *_refrence;
}

DataVoices& DataVoices::Instance() {
  if (!_refrence) LoadFrom(datareader::LoadObject(kResourcePath));
  return *_refrence;
}

void DataVoices::Reset() { _refrence.reset(); }
