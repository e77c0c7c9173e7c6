/*
 * Shows the offline worker's crew, its waiting coins and the tiers for sale, and handles
 * collecting and buying. BuildWorkerTab creates the widgets and leaves the changing parts blank;
 * Refresh fills them from OfflineWorker and the tier table, then passes the current tier to each
 * row's Init. Refresh runs when the tab is enabled, when the worker signals a change, and around a
 * collection. A purchase goes through the wallet, and the tier is granted only from its success
 * callback.
 */
#include "economy/WorkerShop.h"

#include <string>

#include "core/MathHelper.h"
#include "core/UiKit.h"
#include "economy/CoinSystem.h"
#include "economy/OfflineWorker.h"
#include "economy/WorkerPayout.h"
#include "economy/WorkerTexts.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"

using eng::Color;
using eng::GameObject;
using namespace uikit;
using namespace uikit::palette;

namespace {

const Color kRow = Color::FromHex("#F6D9A8");

std::string Comma(int n) { return saffron::MathHelper::GetStringWithComma(n); }

// "ساعتی rate سکه، تا سقف cap سکه": in the shaped text the left "*" is the cap.
std::string RateAndCap(const OfflineWorkerTier& t) {
  std::string s = workertexts::kRateAndCap;
  if (auto at = s.find('*'); at != std::string::npos) s.replace(at, 1, Comma(t.MaxInCome));
  // One "*" is left by now, the right one. With cap 5000 and rate 300, the cap has filled the left
  // mark and the rate goes here.
  if (auto at = s.rfind('*'); at != std::string::npos) s.replace(at, 1, Comma(t.InComeInHour));
  return s;
}

// Returns null for an index outside the table, which callers must check. The pointer refers into
// the Tiers vector, so use it at once rather than storing it.
const OfflineWorkerTier* TierAt(int i) {
  const auto& tiers = OfflineWorkerDB::Instance().Tiers;
  return i >= 0 && size_t(i) < tiers.size() ? &tiers[size_t(i)] : nullptr;
}

eng::Text* RightLabel(GameObject* parent, const std::string& name, eng::Rect r, const std::string& text, int size,
                      Color c, bool bold = false) {
  auto* t = Label(parent, name, r, text, size, c, bold);
  t->alignment = eng::Text::HAlign::Right;
  return t;
}

}  // namespace

void UI_WorkerTier_Item::Init(int index, int currentTier) {
  _index = index;
  const OfflineWorkerTier* t = TierAt(index);
  if (!t) return;
  if (NameText) NameText->text = t->FarsiName;
  if (DetailText) DetailText->text = RateAndCap(*t);
  // Only tiers above the current one with a positive price can be bought. With current tier 1, row
  // 0 shows neither button nor mark, row 1 shows the mark, and row 2 shows the button if it has a
  // price.
  const bool sold = index > currentTier && t->Price > 0;
  if (BuyObj) BuyObj->SetActive(sold);
  if (PriceText) PriceText->text = Comma(t->Price);
  if (CoinValueObj) CoinValueObj->SetActive(t->BuyWithCurrency == CurrencyType::Coin);
  if (GemValueObj) GemValueObj->SetActive(t->BuyWithCurrency == CurrencyType::Gem);
  if (CurrentObj) CurrentObj->SetActive(index == currentTier);
}

void UI_WorkerTier_Item::OnClick() {
  OfflineWorker* worker = OfflineWorker::Instance();
  CoinSystem* wallet = CoinSystem::Instance();
  const OfflineWorkerTier* t = TierAt(_index);
  // Checked against the worker's tier at the moment of the click, not the one last drawn, so a row
  // that is out of date cannot buy a tier already reached.
  if (!worker || !wallet || !t || t->Price <= 0 || _index <= worker->WorkerIndex()) return;
  // The callback takes a copy of the index rather than this row, so it does not depend on the row
  // still existing when the wallet answers.
  const int index = _index;
  auto paid = [index](bool ok) {
    if (!ok) return;  // short: the wallet has opened the shop on that currency
    if (OfflineWorker* w = OfflineWorker::Instance()) w->GrantTier(index);
  };
  if (t->BuyWithCurrency == CurrencyType::Coin)
    wallet->UseCoin(t->Price, true, paid);
  else
    wallet->UseGem(t->Price, true, paid);
}

void CurrencyShop_WorkerTab::OnEnable() {
  // Connected only while the tab is enabled, since the handler holds a bare this pointer. The
  // Refresh that follows picks up whatever changed while the tab was disabled.
  if (OfflineWorker* w = OfflineWorker::Instance()) changed_ = w->OnChanged.Connect([this] { Refresh(); });
  Refresh();
}

void CurrencyShop_WorkerTab::OnDisable() { changed_.Disconnect(); }

void CurrencyShop_WorkerTab::Refresh() {
  OfflineWorker* w = OfflineWorker::Instance();
  const int tier = w ? w->WorkerIndex() : 0;
  if (const OfflineWorkerTier* t = TierAt(tier)) {
    if (CrewName) CrewName->text = t->FarsiName;
    if (CrewIcon && !t->Figure.empty()) CrewIcon->sprite = eng::Sprite("emoji:" + t->Figure);
    if (CrewDetail) CrewDetail->text = RateAndCap(*t);
  }
  const int coin = w ? w->Coin() : 0;
  // While an offer is running the button stays hidden even if coins are still waiting. The
  // "nothing" label looks at the coins alone, so with 50 coins and an open offer neither is shown.
  if (CollectObj) CollectObj->SetActive(coin > 0 && !collecting_);
  if (NothingObj) NothingObj->SetActive(coin <= 0);
  if (CollectText) {
    std::string s = workertexts::kCollect;
    if (auto at = s.find('*'); at != std::string::npos) s.replace(at, 1, Comma(coin));
    CollectText->text = s;
  }
  for (UI_WorkerTier_Item* row : Rows)
    if (row) row->Init(row->_index, tier);
}

void CurrencyShop_WorkerTab::OnCollectClick() {
  if (collecting_) return;
  // Set before Offer, which may call back before it returns, for example when nothing is waiting;
  // setting it afterwards would leave the button hidden for good.
  collecting_ = true;
  Refresh();
  // The offer can outlast the tab while a question or advert is open. The weak reference then
  // skips the redraw, and the payout itself does not need the tab.
  eng::Weak<CurrencyShop_WorkerTab> self(this);
  workerpayout::Offer([self](int) {
    if (CurrencyShop_WorkerTab* tab = self.get()) {
      tab->collecting_ = false;
      tab->Refresh();
    }
  });
}

CurrencyShop_WorkerTab* BuildWorkerTab(GameObject* page) {
  auto* tab = page->AddComponent<CurrencyShop_WorkerTab>();
  Label(page, "Hint", {0, 0, 920, 40}, workertexts::kWorkerTabHint, 28, kDeep);

  GameObject* crew = Box(page, "Crew", {0, 46, 920, 104}, kCream, "roundrect")->gameObject();
  const OfflineWorkerTier* first = TierAt(0);
  RightLabel(crew, "Yours", {640, 6, 190, 36}, workertexts::kYourCrew, 24, kDeep);
  tab->CrewName = RightLabel(crew, "Name", {330, 34, 500, 40}, first ? first->FarsiName : "", 32, kInk, true);
  tab->CrewDetail = RightLabel(crew, "Detail", {330, 70, 500, 30}, "", 22, kDeep);
  tab->CrewIcon = Emoji(crew, "Icon", {846, 22, 60, 60}, first && !first->Figure.empty() ? first->Figure : "👷");
  auto* collect = Button(crew, "Collect", {20, 18, 290, 68}, "", 1, kSaffron, kInk, [tab] { tab->OnCollectClick(); });
  tab->CollectObj = collect->gameObject();
  tab->CollectText = Label(tab->CollectObj, "Caption2", {8, 0, 230, 68}, "", 28, kInk, true);
  Emoji(tab->CollectObj, "CoinIcon", {240, 14, 40, 40}, "🪙");
  tab->NothingObj = Label(crew, "Nothing", {20, 18, 290, 68}, workertexts::kNothingYet, 24, kDeep)->gameObject();

  const auto& tiers = OfflineWorkerDB::Instance().Tiers;
  GameObject* view = Node(page, "View", {0, 160, 920, 260});
  view->AddComponent<eng::Image>()->color = Color::Clear();
  view->AddComponent<eng::RectMask2D>();
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  // Rows are 84 apart: 76 high plus a gap of 8, with the gap after the last row taken off. Four
  // tiers give 4 * 84 - 8 = 328, more than the view's 260, so the list scrolls.
  GameObject* list = Node(view, "List", {0, 0, 920, tiers.size() * 84.f - 8});
  scroll->content = list;
  for (size_t i = 0; i < tiers.size(); ++i) {
    GameObject* row = Box(list, "Row" + std::to_string(i), {0, i * 84.f, 920, 76}, kRow, "roundrect")->gameObject();
    auto* item = row->AddComponent<UI_WorkerTier_Item>();
    // Needed before the first Refresh, which hands each row its own index back through Init.
    item->_index = int(i);
    Emoji(row, "Icon", {846, 8, 60, 60}, tiers[i].Figure.empty() ? "👷" : tiers[i].Figure);
    item->NameText = RightLabel(row, "Name", {330, 4, 500, 42}, tiers[i].FarsiName, 32, kInk, true);
    item->DetailText = RightLabel(row, "Detail", {330, 44, 500, 30}, "", 22, kDeep);
    auto* buy = Button(row, "Buy", {20, 10, 260, 56}, "", 1, kSaffron, kInk, [item] { item->OnClick(); });
    item->BuyObj = buy->gameObject();
    item->PriceText = Label(item->BuyObj, "Price", {10, 0, 180, 56}, "", 30, kInk, true);
    item->CoinValueObj = Emoji(item->BuyObj, "CoinIcon", {196, 6, 44, 44}, "🪙")->gameObject();
    item->GemValueObj = Emoji(item->BuyObj, "GemIcon", {196, 6, 44, 44}, "💎")->gameObject();
    // Shares the buy button's rectangle. Init never shows both, because a tier for sale is above
    // the current one.
    item->CurrentObj = Label(row, "Current", {20, 10, 260, 56}, workertexts::kCurrent, 30, kDeep, true)->gameObject();
    tab->Rows.push_back(item);
  }
  return tab;
}
