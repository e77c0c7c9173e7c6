#pragma once
// An order template placed in the shift scene (what a customer may ask for; the list on screen
// that shows the drawn order is OrderList.h). Random slots are filled at selection time and the
// drawn foods stay in the template until it is drawn again.
#include "engine/Object.h"
#include "restaurant/DataFood.h"

class Order : public eng::Component {
 public:
  bool mainFoodRandomize = false;
  MainFood* mainFood = nullptr;
  bool stewRandomize = false;
  Stew* stew = nullptr;
  bool drinkRandomize = false;
  Drinks* drinks = nullptr;
  bool withFoodRandomize = false;
  WithFood* withFood = nullptr;
  bool kebabRandomize = false;
  Kebab* kebab = nullptr;

  // Non-empty slots among rice, stew, drink, side dish and kebab.
  int CountItems() const {
    return (mainFood != nullptr) + (stew != nullptr) + (drinks != nullptr) + (withFood != nullptr) + (kebab != nullptr);
  }
};
