#pragma once
// The city's one purchase page: an item's picture, its title and its price in coins, a buy and a
// cancel button. Every coin purchase in the street goes through it (Story_GamePlay::ShowShop):
// the Buy jobs of the points, the levels of Javad and Farid, the crew's better tiers.
//
// The page answers its caller once: true when the coins were taken, false on cancel. With too few
// coins it stays open and the wallet opens its shop on the coin tab; the caller hears nothing
// until the player pays or cancels. A second tap on buy while one is being paid, or after the
// answer, is ignored, so nothing is charged twice.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Signal.h"
#include "story/Story_GamePlay.h"

namespace eng {
class Image;
class Scene;
class Text;
}  // namespace eng
struct CityParts;

class Story_ShopPage : public eng::Component {
 public:
  // The price line, shaped (visual order): "خرید با * سکه"; "*" becomes the price with separators.
  static constexpr const char* kPriceText = "ﻪﻜﺳ * ﺎﺑ ﺪﯾﺮﺧ";

  eng::GameObject* Page = nullptr;  // the page's own object, shown while asking
  eng::Image* _iconImage = nullptr;
  eng::GameObject* IconArt = nullptr;  // drawn pictures ("draw:<Name>") live under it
  eng::Text* _textTitle = nullptr;
  eng::Text* _textPrice = nullptr;
  std::vector<eng::GameObject*> sparklesTransform;
  float rotateSpeed = 40;  // degrees per second
  std::function<void(bool)> _end;
  int _price = 0;
  // The shop's own pictures for items it knows by name ("Sweets" -> "draw:GazBox"); they win over
  // the item's Icon, so the page shows its best picture whoever authored the item.
  std::map<std::string, std::string> Pictures;

  std::string PictureFor(const std::string& name, const std::string& icon) const;

  // Shows the page for an item. `icon` is a sprite key ("emoji:🎁", a picture path) or a drawn
  // picture of the page ("draw:GazBox"); "$" in `title` (logical order) breaks the line.
  void Ask(const std::string& icon, const std::string& title, int price, std::function<void(bool)> onResult);
  void OnBuyClick();
  void OnCancelClick();
  // Hides the page without answering (the scene's start).
  void Deactive();
  bool IsShowing() const;

  // The title as shown: each "$"-separated line shaped, joined by line breaks.
  static std::string TitleText(const std::string& title);
  // The price line for `price` coins.
  static std::string PriceText(int price);

  void Start() override;  // restores the saved purchases, after the story's own restore
  int ExecutionOrder() const override { return -50; }
  void Update() override;

 private:
  void ShowIcon(const std::string& icon);
  void Answer(bool bought);
  bool paying_ = false;  // a buy is being charged: further taps wait for it
};

// The crew's next tier, sold on the page by the crew: its walk-up point shows while a better tier
// priced in coins exists; paid, the tier is granted (OfflineWorker::GrantTier, which only raises).
struct OfflineWorkerTier;
class Story_CrewHire : public eng::Component {
 public:
  eng::GameObject* Point = nullptr;  // the walk-up point, active while a tier is for sale

  void Start() override;
  void OnDestroy() override;
  void Refresh();
  void Hire();
  // The tier after the player's, when the page can sell it (priced in coins); its index in `index`.
  const OfflineWorkerTier* NextTier(int* index = nullptr) const;
  static InteractivePoint::BuyItem ItemFor(int index, const OfflineWorkerTier& tier);

 private:
  bool busy_ = false;
  eng::Connection changed_;
};

// Builds the page on the street's canvas (hidden) and returns it.
Story_ShopPage* BuildShopPage(eng::GameObject* canvas);

// What the city sells, from the scene's values under "Shops" (assets/scenes/Story_City/Shops.json):
// the purchase page (handed to the controller), Javad and Farid with their offers, and the crew's
// better tiers by the crew. Called by the city's builder once the street and its life stand.
void BuildCityShops(eng::Scene& scene, const CityParts& parts);
