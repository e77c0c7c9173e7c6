#pragma once
// The food catalogue: every rice dish, stew, kebab, drink and side dish the restaurant can serve.
//
//   DataFood::Instance()   the catalogue, loaded on first use from "DataBases/Food/DataFood";
//                          a missing or broken asset logs an error and yields an empty catalogue.
//   FoodStructure          one food; isBuy() is its unlock state in the plain preferences.
//   MainFood               a rice dish, with the stews and kebabs an order may pair with it.
//
// The catalogue owns every food; the pointers handed out (stations, orders, the allowed lists)
// stay valid until LoadFrom() or Reset() replaces the catalogue, which only tests do.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "restaurant/DataDish.h"

// A station's kind of food, authored on the station.
enum class Type : int { MainFood = 0, stew = 1, drink = 2, withFood = 3, kebab = 4, Plate = 5, Bowl = 6 };

struct MainFood;
struct Stew;
struct Kebab;
struct Drinks;
struct WithFood;

class DataFood {
 public:
  struct FoodStructure {
    std::string Name;       // identity; the unlock key is "Buy_" + Name
    int addPrice = 0;       // coins to unlock the station; 0 = open from the start
    int purchasePrice = 0;  // what a customer pays for it in a completed order
    int choicePrice = 0;    // authored; the shift does not read it
    std::string sprite;     // "emoji:..." or a PNG resource path
    std::string spriteOrderList;
    std::string spriteForTray;
    std::string tint;  // "#rrggbb" hint where foods share a glyph; may be empty
    // The colour its pictures are drawn with: the tint, white without one.
    eng::Color TintColor() const { return eng::Color::FromHex(tint); }
    std::string text;  // display name, already shaped
    std::string textLogical;
    std::string audio;  // resource path of the voice naming the food

    // Unlocked: always when addPrice is 0, else when "Buy_" + Name holds exactly 1.
    bool isBuy() const;
    void SetIsBuy(bool value);  // writes 1 or 0 under "Buy_" + Name
    std::string BuyKey() const { return "Buy_" + Name; }

    virtual ~FoodStructure() = default;
  };

  static constexpr const char* kResourcePath = "DataBases/Food/DataFood";

  static DataFood& Instance();
  // Tests and tools: replace the catalogue with one read from `j`; drop it so the next Instance()
  // reloads the asset.
  static DataFood& LoadFrom(const nlohmann::json& j);
  static void Reset();

  std::vector<std::unique_ptr<MainFood>> mainFoods;
  std::vector<std::unique_ptr<Stew>> stews;
  std::vector<std::unique_ptr<Drinks>> drinks;
  std::vector<std::unique_ptr<WithFood>> withFoods;
  std::vector<std::unique_ptr<Kebab>> kebabs;
  FoodStructure foodStructure;
  std::vector<std::string> saleOrder;  // Names of the foods the station shop offers, in order

  // By Name; nullptr when the catalogue has no such food of that kind.
  MainFood* FindMainFood(const std::string& name) const;
  Stew* FindStew(const std::string& name) const;
  Kebab* FindKebab(const std::string& name) const;
  Drinks* FindDrinks(const std::string& name) const;
  WithFood* FindWithFood(const std::string& name) const;
  FoodStructure* Find(const std::string& name) const;  // any kind
  std::vector<FoodStructure*> AllFoods() const;        // rice, stews, kebabs, drinks, side dishes

  DataFood();
  ~DataFood();
  DataFood(const DataFood&) = delete;
  DataFood& operator=(const DataFood&) = delete;

 private:
  static std::unique_ptr<DataFood> _refrence;
};

struct Stew : DataFood::FoodStructure {};
struct Kebab : DataFood::FoodStructure {};
struct Drinks : DataFood::FoodStructure {};
struct WithFood : DataFood::FoodStructure {};

struct MainFood : DataFood::FoodStructure {
  std::vector<Stew*> allowChoiceStew;      // authored
  std::vector<Kebab*> allowChoiceKebab;    // authored
  std::vector<Stew*> listAllowChoiceStew;  // unlocked subset, rebuilt by AvailableItem()
  std::vector<Kebab*> listAllowChoiceKebab;

  // Rebuilds both lists from the allowed ones, keeping the unlocked entries in reverse authored order.
  void AvailableItem();
};
