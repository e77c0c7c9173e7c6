/*
 * Reads the shop's three offer lists from JSON into one shared database and turns a sale into
 * wallet credit. Callers name an offer by list type and index, which Pack resolves with a bounds
 * check. Buy refuses what it cannot sell, then passes the price and a continuation to the wallet;
 * Grant runs inside that continuation when the wallet reports success. Advert rows are turned away
 * by Buy and reach Grant straight from the shop row.
 */
#include "economy/CurrencyDB.h"

#include <nlohmann/json.hpp>

#include "core/DataReader.h"
#include "economy/CoinSystem.h"
#include "engine/Log.h"

namespace {
constexpr const char* kAsset = "DataBases/CurrencyDB";

// Returns an empty list when the key yields none. An entry that is not an object is dropped, so
// later offers move up: if the second of three is bad, the third gets index 1. Error messages
// still use the position in the asset, because i advances for dropped entries too.
std::vector<CurrencyBuyPack> ReadList(const nlohmann::json& root, const char* key, const std::string& asset) {
  std::vector<CurrencyBuyPack> out;
  datareader::Where where{asset, key};
  const nlohmann::json* list = datareader::FindList(root, key, where);
  if (!list) return out;
  int i = 0;
  for (const nlohmann::json& item : *list) {
    datareader::Where at{asset, std::string(key) + "[" + std::to_string(i++) + "]"};
    if (!item.is_object()) {
      datareader::Error(at, "", "is not an object");
      continue;
    }
    CurrencyBuyPack p;
    datareader::ReadString(item, "FarsiName", p.FarsiName, at);
    datareader::ReadIntIn(item, "Amount", p.Amount, at, 0, 100000000);
    datareader::ReadIntIn(item, "Price", p.Price, at, 0, 100000000);
    datareader::ReadBool(item, "ByAdvert", p.ByAdvert, at);
    // Gem is the starting value, so a read that leaves it untouched selects gems. An unknown name
    // is reported but the row stays in the list, with the gem default of CurrencyBuyPack.
    std::string currency = "Gem";
    datareader::ReadString(item, "BuyWithCurrency", currency, at);
    if (currency == "Coin")
      p.BuyWithCurrency = CurrencyType::Coin;
    else if (currency == "Gem")
      p.BuyWithCurrency = CurrencyType::Gem;
    else
      datareader::Error(at, "BuyWithCurrency", "is neither \"Coin\" nor \"Gem\"");
    out.push_back(p);
  }
  return out;
}
}  // namespace

CurrencyDB CurrencyDB::FromJson(const std::string& assetName, const void* json) {
  const auto& root = *static_cast<const nlohmann::json*>(json);
  CurrencyDB db;
  db.Coins = ReadList(root, "Coins", assetName);
  db.Gems = ReadList(root, "Gems", assetName);
  db.Chests = ReadList(root, "Chests", assetName);
  return db;
}

CurrencyDB& CurrencyDB::Instance() {
  if (!_refrence) {
    nlohmann::json root = datareader::LoadObject(kAsset);
    _refrence = new CurrencyDB(FromJson(kAsset, &root));
  }
  return *_refrence;
}

void CurrencyDB::ResetForTests() {
  delete _refrence;
  _refrence = nullptr;
}

// Replacing the database frees the old one, so pointers taken earlier from List or Pack must not
// be used afterwards.
void CurrencyDB::UseForTests(CurrencyDB db) {
  delete _refrence;
  _refrence = new CurrencyDB(std::move(db));
}

const std::vector<CurrencyBuyPack>* CurrencyDB::List(int type) const {
  switch (type) {
    case 0: return &Coins;
    case 1: return &Gems;
    case 2: return &Chests;
    default: return nullptr;
  }
}

const CurrencyBuyPack* CurrencyDB::Pack(int type, int index) const {
  const auto* list = List(type);
  if (!list || index < 0 || size_t(index) >= list->size()) return nullptr;
  return &(*list)[size_t(index)];
}

void CurrencyDB::Grant(int type, const CurrencyBuyPack& pack) {
  CoinSystem* wallet = CoinSystem::Instance();
  if (!wallet) return;
  if (type == 1)
    wallet->AddGem(pack.Amount);
  else
    wallet->AddCoin(pack.Amount, false);  // coins, and a chest's coins
}

void CurrencyDB::Buy(int type, int index, std::function<void(bool)> result) {
  // Captures result by reference, which holds because it is called only before Buy returns. The
  // paid continuation below copies everything it needs, since the wallet may keep it longer.
  auto answer = [&result](bool ok) {
    if (result) result(ok);
  };
  const CurrencyBuyPack* found = Pack(type, index);
  CoinSystem* wallet = CoinSystem::Instance();
  if (!found || !wallet || found->ByAdvert) {
    answer(false);
    return;
  }
  if (found->Amount <= 0) {  // nothing to give: the player keeps the price
    eng::Log::Error("CurrencyDB: offer " + std::to_string(type) + "/" + std::to_string(index) +
                    " holds nothing; not sold");
    answer(false);
    return;
  }
  // A copy, so the continuation grants the offer that was priced even if the database is replaced
  // in between.
  CurrencyBuyPack pack = *found;
  auto paid = [this, type, pack, result](bool ok) {
    if (ok) Grant(type, pack);
    if (result) result(ok);
  };
  if (pack.BuyWithCurrency == CurrencyType::Coin)
    wallet->UseCoin(pack.Price, true, paid);
  else
    wallet->UseGem(pack.Price, true, paid);
}
