#pragma once
// The shop's worker page: the crew the player has, what waits to be collected (with a collect
// button through workerpayout::Offer), and the tiers of OfflineWorkerDB to hire. A tier is sold
// for its price and granted through OfflineWorker::GrantTier, so a purchase never lowers the
// tier; the current tier and those below show no price.
#include <vector>

#include "engine/Object.h"
#include "engine/Signal.h"

namespace eng {
class Image;
class Text;
}

class UI_WorkerTier_Item : public eng::Component {
 public:
  eng::Text* NameText = nullptr;
  eng::Text* DetailText = nullptr;
  eng::GameObject* BuyObj = nullptr;
  eng::Text* PriceText = nullptr;
  eng::GameObject* CoinValueObj = nullptr;
  eng::GameObject* GemValueObj = nullptr;
  eng::GameObject* CurrentObj = nullptr;  // "current" mark on the tier the player has
  int _index = 0;

  void Init(int index, int currentTier);
  void OnClick();
};

class CurrencyShop_WorkerTab : public eng::Component {
 public:
  eng::Image* CrewIcon = nullptr;
  eng::Text* CrewName = nullptr;
  eng::Text* CrewDetail = nullptr;
  eng::GameObject* CollectObj = nullptr;
  eng::Text* CollectText = nullptr;
  eng::GameObject* NothingObj = nullptr;
  std::vector<UI_WorkerTier_Item*> Rows;

  void OnEnable() override;
  void OnDisable() override;
  void Refresh();
  void OnCollectClick();

 private:
  bool collecting_ = false;
  eng::Connection changed_;
};

// Fills the page (a 920 x 420 node of the shop's card).
CurrencyShop_WorkerTab* BuildWorkerTab(eng::GameObject* page);
