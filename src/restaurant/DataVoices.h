#pragma once
// Who says what in the shift: the cook's and each customer's voice lines by state, loaded on first
// use of Instance() from "Sounds/Voices/voices" (format in assets/README.md). A missing or broken
// asset logs an error and yields no characters; the voices then stay silent.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class DataVoices {
 public:
  struct Line {
    std::vector<std::string> clips;  // resource paths, said in turn
    bool force = false;              // cut off a line that is speaking
    float wait = 0;                  // seconds the line may wait in the voice queue
  };
  struct Character {
    std::string id;
    std::string name;                    // Persian, logical order
    std::string kind;                    // "player" or "customer"
    std::string face;                    // sprite
    std::map<std::string, Line> states;  // by state name, e.g. "Give", "arrive"
    const Line* Find(const std::string& state) const;
  };

  std::string cook;                    // id of the cook
  std::vector<std::string> customers;  // ids of the customer figures, in authored order
  std::map<std::string, Character> characters;

  const Character* Find(const std::string& id) const;

  static constexpr const char* kResourcePath = "Sounds/Voices/voices";
  static DataVoices& Instance();
  static DataVoices& LoadFrom(const nlohmann::json& j);  // tests
  static void Reset();

 private:
  static std::unique_ptr<DataVoices> _refrence;
};
