#pragma once
// CurrencyDB: the shop's offers, authored at "DataBases/CurrencyDB" (assets), loaded on first use.
//
//   Coins   coins bought with gems            (list type 0)
//   Gems    gems bought with coins, or for a rewarded advert (ByAdvert)   (list type 1)
//   Chests  bought with gems; a chest holds Amount coins                  (list type 2)
//
// Buy charges the price in the currency the row shows and then grants the offer. An offer that
// would grant nothing (Amount 0 or less) is refused before anything is charged.
#include <functional>
#include <string>
#include <vector>

#include "economy/EconomyTypes.h"

struct CurrencyBuyPack {
  std::string FarsiName;  // shaped; shown for chests
  int Amount = 0;
  CurrencyType BuyWithCurrency = CurrencyType::Gem;
  int Price = 0;
  bool ByAdvert = false;  // paid by watching a rewarded advert instead of a price
};

class CurrencyDB {
 public:
  std::vector<CurrencyBuyPack> Coins;
  std::vector<CurrencyBuyPack> Gems;
  std::vector<CurrencyBuyPack> Chests;

  static CurrencyDB& Instance();
  // Reads a database from its JSON (tests, and Instance on first use).
  static CurrencyDB FromJson(const std::string& assetName, const void* json);
  static void ResetForTests();  // the next Instance loads the asset again
  static void UseForTests(CurrencyDB db);

  // The list of a row type (0 coins, 1 gems, 2 chests); nullptr for any other.
  const std::vector<CurrencyBuyPack>* List(int type) const;
  const CurrencyBuyPack* Pack(int type, int index) const;
  // Charges the price (the wallet opens the shop on that currency's tab when it is short) and
  // grants the offer; result(true) when bought. Advert rows are not bought here (see the shop).
  void Buy(int type, int index, std::function<void(bool)> result);
  // Grants what an offer holds (coins or gems into the wallet).
  void Grant(int type, const CurrencyBuyPack& pack);

 private:
  static inline CurrencyDB* _refrence = nullptr;
};
