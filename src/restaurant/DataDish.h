#pragma once
// The dishes foods are served in: a plate carries a rice dish and its kebab, a bowl a stew.
// Loaded on first use of Instance() from "DataBases/Food/DataDish"; a missing or broken asset logs
// an error and leaves dishes without price or picture.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

struct Plate;
struct Bowl;

class DataDish {
 public:
  struct DishStructure {
    int choicePrice = 0;  // authored; the shift does not read it
    std::string sprite;   // "emoji:..." or a PNG resource path
    virtual ~DishStructure() = default;
  };

  static constexpr const char* kResourcePath = "DataBases/Food/DataDish";

  static DataDish& Instance();
  // Tests: replace the instance with one read from `j` / drop it so the next Instance() reloads.
  static DataDish& LoadFrom(const nlohmann::json& j);
  static void Reset();

  Plate* plate() const { return _plate.get(); }
  Bowl* bowl() const { return _bowl.get(); }

  DataDish();
  ~DataDish();

 private:
  static std::unique_ptr<DataDish> _refrence;
  std::unique_ptr<Plate> _plate;
  std::unique_ptr<Bowl> _bowl;
};

struct Plate : DataDish::DishStructure {};
struct Bowl : DataDish::DishStructure {};
