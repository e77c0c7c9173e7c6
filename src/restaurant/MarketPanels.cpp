// The Market scene's panels: the start screen with the shop's offer, the new dish's
// announcement, the pause and its end confirmation, the game over with its flying coins, the
// fade, and the sparkle of a bought station.
#include <cmath>
#include <string>

#include "core/Core.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "restaurant/DataFood.h"
#include "restaurant/Look.h"
#include "restaurant/Market.h"
#include "restaurant/MarketBuild.h"
#include "restaurant/ShiftScreen.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using namespace uikit;
using namespace look;

namespace {

void BuildStartPanel(MarketBuild& b) {
  Ui* ui = b.ui;
  GameObject* canvas = b.canvas;
  // Start panel: the main view, the shop's offer and its "nothing left" view.
  GameObject* startPanel = Cover(canvas, "PanelStart", Dim(0.45f))->gameObject();
  ui->panelStart = startPanel;
  GameObject* mainStart = Card(startPanel, "MainStart", {560, 400}, kPaper, kPaperEdge);
  ui->mainStart = mainStart->parent();  // the whole card, border included
  ui->anUiMenuStart = mainStart->parent()->AddComponent<eng::Animator>("Animations/UiMenuStart");
  Picture(Node(mainStart, "Icon", {0.5f, 0}, {0, 70}, {90, 90}), "emoji:🍲", Color::White(), false);
  Label(mainStart, "Title", Persian("رستوران زعفران"), 44, {0.5f, 0}, {0, 150}, {520, 60}, kTitle, true);
  Label(mainStart, "Hint", Persian("سفارش مشتری‌ها را آماده کن و سکه جمع کن"), 24, {0.5f, 0}, {0, 200}, {520, 40}, kHint);
  Button(mainStart, "StartButton", {0.5f, 1}, {-130, -70}, {220, 80}, kGo, Persian("شروع"), 36, [ui] { ui->StartGame(); });
  Button(mainStart, "ShopButton", {0.5f, 1}, {130, -70}, {220, 80}, kShop, Persian("خرید ایستگاه"), 30, [ui] { ui->IsBuyingItem(); });
  Button(mainStart, "DesignButton", {1, 0}, {-50, 45}, {70, 60}, kTurquoise, "", 0, [ui] { ui->ChangeDesign(); });
  Picture(Node(mainStart->Find("DesignButton", true), "Icon", {0.5f, 0.5f}, {0, 0}, {44, 44}), "emoji:🎨", Color::White(), false);
  Button(mainStart, "Back", {0, 0}, {75, 45}, {130, 60}, kBack, Persian("بازگشت"), 26, [ui] { ui->BackFromStart(); });

  // The offer sits low on the screen: the camera glides to the station, which shows above it.
  GameObject* offer = Node(startPanel, "BuyingItem", {0.5f, 1}, {0, -16}, {760, 240});
  Picture(offer, "shape:roundrect", kPaper);
  ui->imageBuyingItem = offer;
  GameObject* offerPic = Node(offer, "Picture", {0, 0.5f}, {100, 0}, {130, 130});
  Picture(offerPic, "", Color::White(), false);
  ui->mainImageBuyingItem = offerPic;
  ui->nameItem = Label(offer, "Name", "", 40, {0.5f, 0}, {40, 24}, {420, 56}, kTitle, true);
  ui->PriceItem = Label(offer, "Price", "", 30, {0.5f, 0}, {40, 84}, {420, 44}, kPrice);
  ui->buyButton = Button(offer, "BuyButton", {0.5f, 1}, {40, -18}, {220, 70}, kGo, Persian("بخر"), 34, [ui] { ui->DoBuyingItem(); });
  Button(offer, "Close", {1, 0}, {-62, 40}, {104, 56}, kStop, Persian("بستن"), 26, [ui] { ui->DoNotBuyingItem(); });
  offer->SetActive(false);

  GameObject* nothing = Card(startPanel, "NotAvailable", {520, 260}, kPaper, kPaperEdge);
  Label(nothing, "Text", Persian("همهٔ ایستگاه‌ها را خریده‌ای!"), 34, {0.5f, 0}, {0, 90}, {500, 60}, kTitle, true);
  Button(nothing, "Back", {0.5f, 1}, {0, -60}, {200, 70}, kShop, Persian("باشه"), 32, [ui] { ui->DeActiveNotAvalableItem(); });
  ui->notAvalableItem = nothing->parent();
  nothing->parent()->SetActive(false);
  startPanel->SetActive(false);
}

void BuildNewDishPanel(MarketBuild& b) {
  Ui* ui = b.ui;
  GameObject* canvas = b.canvas;
  DataFood& df = DataFood::Instance();
  // Announcement of the rice dish the story opens.
  GameObject* dampPanel = Cover(canvas, "PanelDampokhtak", Dim(0.5f))->gameObject();
  GameObject* dampCard = Card(dampPanel, "Card", {600, 380}, kPaper, kPaperEdge);
  MainFood* damp = df.FindMainFood("Dampokhtak");
  Picture(Node(dampCard, "Icon", {0.5f, 0}, {0, 90}, {130, 130}), damp ? damp->sprite : "emoji:🍛", damp ? damp->TintColor() : Color::White(), false);
  Label(dampCard, "Title", Persian("غذای تازه: دمپختک!"), 40, {0.5f, 0}, {0, 190}, {560, 56}, kTitle, true);
  Label(dampCard, "Text", Persian("از امروز مشتری‌ها دمپختک هم سفارش می‌دهند"), 26, {0.5f, 0}, {0, 240}, {560, 40}, kHint);
  Button(dampCard, "Ok", {0.5f, 1}, {0, -50}, {220, 70}, kGo, Persian("عالی"), 32, [ui] { ui->ActivePanelStart(); });
  ui->panelDampokhtak = dampPanel;
}

void BuildPausePanels(MarketBuild& b) {
  Ui* ui = b.ui;
  GameObject* canvas = b.canvas;
  // Pause panel with its end confirmation.
  GameObject* pausePanel = Cover(canvas, "PanelPause", Dim(0.55f))->gameObject();
  GameObject* pauseCard = Card(pausePanel, "Card", {520, 340}, kPaper, kPaperEdge);
  Label(pauseCard, "Title", Persian("بازی متوقف شد"), 42, {0.5f, 0}, {0, 70}, {500, 60}, kTitle, true);
  Button(pauseCard, "Resume", {0.5f, 0}, {0, 160}, {300, 76}, kGo, Persian("ادامه"), 34, [ui] { ui->DoNotPauseGame(); });
  Button(pauseCard, "End", {0.5f, 0}, {0, 255}, {300, 70}, kStop, Persian("پایان شیفت"), 30, [ui] { ui->ConfirmationEndGame(); });
  ui->panelPause = pausePanel;
  GameObject* confirm = Cover(canvas, "ConfirmationEndGame", Dim(0.4f))->gameObject();
  // Larger than the pause card under it, so none of the pause buttons peeks out.
  GameObject* confirmCard = Card(confirm, "Card", {560, 380}, kPaper, kPaperEdge);
  Label(confirmCard, "Text", Persian("شیفت امروز تمام شود؟"), 36, {0.5f, 0}, {0, 120}, {520, 60}, kTitle, true);
  Button(confirmCard, "Yes", {0.5f, 1}, {-115, -75}, {190, 76}, kStop, Persian("بله"), 32, [ui] { ui->RestartByPause(); });
  Button(confirmCard, "No", {0.5f, 1}, {115, -75}, {190, 76}, kGo, Persian("نه"), 32,
      [confirm] { confirm->SetActive(false); });
  ui->confirmationEndGame = confirm;
}

void BuildGameOverPanel(MarketBuild& b) {
  Market* market = b.market;
  Ui* ui = b.ui;
  GameObject* canvas = b.canvas;
  // Game-over panel with the tally and the coins that fly to the wallet.
  GameObject* overPanel = Cover(canvas, "PanelGameOver", Dim(0.55f))->gameObject();
  GameObject* overCard = Card(overPanel, "Card", {600, 420}, kPaper, kPaperEdge);
  Label(overCard, "Title", Persian("شیفت تمام شد"), 44, {0.5f, 0}, {0, 65}, {560, 60}, kTitle, true);
  Picture(Node(overCard, "Bell", {0.5f, 0}, {0, 140}, {80, 80}), "emoji:🛎️", Color::White(), false);
  GameObject* salary = Node(overCard, "Salary", {0.5f, 0}, {0, 225}, {400, 70});
  Picture(salary, "shape:roundrect", Rgb(255, 236, 170), false);
  ui->txtSalary = Label(salary, "Text", "", 44, {0.5f, 0.5f}, {0, 0}, {380, 64}, kPrice, true);
  Button(overPanel, "Restart", {0.5f, 0.5f}, {-130, 165}, {230, 80}, kGo, Persian("شیفت بعدی"), 32, [ui] { ui->ReStart(); });
  Button(overPanel, "Story", {0.5f, 0.5f}, {130, 165}, {230, 80}, kShop, Persian("بازگشت"), 32, [ui] { ui->GoToStory(); });
  auto* endPanel = overPanel->AddComponent<EndGamePanel>();
  endPanel->_coinRect = salary;
  for (int i = 0; i < 5; ++i) {
    GameObject* c = Node(canvas, "FlyingCoin", {0, 0}, {0, 0}, {56, 56});
    Picture(c, "emoji:🪙", Color::White(), false);
    c->SetActive(false);
    endPanel->flightCoins.push_back(c);
  }
  ui->endGamePanel = endPanel;
  market->endGamePanel = endPanel;
}

void BuildFade(MarketBuild& b) {
  Ui* ui = b.ui;
  GameObject* canvas = b.canvas;
  // The fade overlay of the screen.
  GameObject* black = Cover(canvas, "PanelBlack", Dim(1))->gameObject();
  black->GetComponent<eng::Image>()->raycastTarget = false;
  auto* blackPanel = black->AddComponent<BlackPanel>();
  blackPanel->an = black->AddComponent<eng::Animator>("Animations/BlackPanel");
  ui->blackPanel = blackPanel;
  ui->panelBlack = black;
}

}  // namespace

void BuildPanels(MarketBuild& b) {
  BuildStartPanel(b);
  BuildNewDishPanel(b);
  BuildPausePanels(b);
  BuildGameOverPanel(b);
  BuildFade(b);
}

void BuildPurchaseSparkle(MarketBuild& b) {
  Market* market = b.market;
  // Purchase sparkle at a bought station (the shift destroys it after 2 seconds).
  market->ParticlePrefab = [](Vec2 at) {
    GameObject* g = GameObject::Create("PurchaseSparkle");
    g->transform.localPosition = at;
    for (int i = 0; i < 5; ++i) {
      GameObject* p = WorldSprite(g, "Spark", "emoji:✨", {0, 0}, {0.7f, 0.7f}, 50);
      float ang = i * 1.2566f;
      eng::Tween::MoveLocal(p, {std::cos(ang) * 1.3f, std::sin(ang) * 1.3f}, 0.6f);
      eng::Tween::Scale(p, {0.2f, 0.2f}, 1.2f).SetDelay(0.4f);
    }
    return g;
  };
}
