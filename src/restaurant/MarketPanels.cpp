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

// Screen layout of the panels, in reference pixels. Cards are centred; a position is from the
// anchor the call names (top {.., 0} or bottom {.., 1} edge of the card).
constexpr Vec2 kButtonSize{220, 80};  // a card's main button
constexpr Vec2 kSmallButtonSize{220, 70};

// The start screen: a dish, the title, a hint, start and shop side by side, design and back on top.
constexpr float kStartDim = 0.45f;
constexpr Vec2 kStartCardSize{560, 400};
constexpr Vec2 kStartIconPos{0, 70};
constexpr Vec2 kStartIconSize{90, 90};
constexpr float kStartTextWidth = 520;
constexpr Vec2 kStartTitlePos{0, 150};
constexpr float kStartTitleHeight = 60;
constexpr int kStartTitleText = 44;
constexpr Vec2 kStartHintPos{0, 200};
constexpr float kStartHintHeight = 40;
constexpr int kStartHintText = 24;
constexpr float kStartButtonsX = 130;  // start left, shop right of the centre
constexpr float kStartButtonsY = -70;
constexpr int kStartButtonText = 36;
constexpr int kShopButtonText = 30;
constexpr Vec2 kDesignPos{-50, 45};  // from the card's top-right corner
constexpr Vec2 kDesignSize{70, 60};
constexpr Vec2 kDesignIconSize{44, 44};
constexpr Vec2 kBackPos{75, 45};  // from the card's top-left corner
constexpr Vec2 kBackSize{130, 60};
constexpr int kBackText = 26;

// The shop's offer along the bottom edge: the station's picture, its name and price, buy and close.
constexpr Vec2 kOfferPos{0, -16};
constexpr Vec2 kOfferSize{760, 240};
constexpr Vec2 kOfferPicturePos{100, 0};  // from the offer's left edge
constexpr Vec2 kOfferPictureSize{130, 130};
constexpr float kOfferTextX = 40;  // name, price and buy button, right of the picture
constexpr float kOfferTextWidth = 420;
constexpr Vec2 kOfferNamePos{kOfferTextX, 24};
constexpr Vec2 kOfferNameSize{kOfferTextWidth, 56};
constexpr int kOfferNameText = 40;
constexpr Vec2 kOfferPricePos{kOfferTextX, 84};
constexpr Vec2 kOfferPriceSize{kOfferTextWidth, 44};
constexpr int kOfferPriceText = 30;
constexpr Vec2 kBuyPos{kOfferTextX, -18};
constexpr int kBuyText = 34;
constexpr Vec2 kOfferClosePos{-62, 40};  // from the offer's top-right corner
constexpr Vec2 kOfferCloseSize{104, 56};
constexpr int kOfferCloseText = 26;

// "Every station bought".
constexpr Vec2 kNothingCardSize{520, 260};
constexpr Vec2 kNothingTextPos{0, 90};
constexpr Vec2 kNothingTextSize{500, 60};
constexpr int kNothingText = 34;
constexpr Vec2 kNothingBackPos{0, -60};
constexpr Vec2 kNothingBackSize{200, 70};
constexpr int kNothingBackText = 32;

// The new dish: its picture, the title, a line and one button.
constexpr float kNewDishDim = 0.5f;
constexpr Vec2 kNewDishCardSize{600, 380};
constexpr Vec2 kNewDishIconPos{0, 90};
constexpr Vec2 kNewDishIconSize{130, 130};
constexpr Vec2 kNewDishTitlePos{0, 190};
constexpr Vec2 kNewDishTitleSize{560, 56};
constexpr int kNewDishTitleText = 40;
constexpr Vec2 kNewDishTextPos{0, 240};
constexpr Vec2 kNewDishTextSize{560, 40};
constexpr int kNewDishText = 26;
constexpr Vec2 kNewDishOkPos{0, -50};
constexpr int kNewDishOkText = 32;

// The pause: title, resume over end. The end confirmation: a question, yes and no side by side.
constexpr float kPauseDim = 0.55f;
constexpr Vec2 kPauseCardSize{520, 340};
constexpr Vec2 kPauseTitlePos{0, 70};
constexpr Vec2 kPauseTitleSize{500, 60};
constexpr int kPauseTitleText = 42;
constexpr Vec2 kResumePos{0, 160};
constexpr Vec2 kResumeSize{300, 76};
constexpr int kResumeText = 34;
constexpr Vec2 kEndPos{0, 255};
constexpr Vec2 kEndSize{300, 70};
constexpr int kEndText = 30;
constexpr float kConfirmDim = 0.4f;
constexpr Vec2 kConfirmCardSize{560, 380};
constexpr Vec2 kConfirmTextPos{0, 120};
constexpr Vec2 kConfirmTextSize{520, 60};
constexpr int kConfirmText = 36;
constexpr float kConfirmButtonsX = 115;  // yes left, no right of the centre
constexpr float kConfirmButtonsY = -75;
constexpr Vec2 kConfirmButtonSize{190, 76};
constexpr int kConfirmButtonText = 32;

// The game over: title, bell, the salary's plate; next shift and back below the card.
constexpr float kOverDim = 0.55f;
constexpr Vec2 kOverCardSize{600, 420};
constexpr Vec2 kOverTitlePos{0, 65};
constexpr Vec2 kOverTitleSize{560, 60};
constexpr int kOverTitleText = 44;
constexpr Vec2 kBellPos{0, 140};
constexpr Vec2 kBellSize{80, 80};
constexpr Vec2 kSalaryPos{0, 225};
constexpr Vec2 kSalarySize{400, 70};
constexpr Vec2 kSalaryTextSize{380, 64};
constexpr int kSalaryText = 44;
constexpr float kOverButtonsX = 130;  // from the screen's centre
constexpr float kOverButtonsY = 165;
constexpr Vec2 kOverButtonSize{230, 80};
constexpr int kOverButtonText = 32;
constexpr int kFlyingCoins = 5;  // the coins that fly from the salary to the wallet
constexpr Vec2 kFlyingCoinSize{56, 56};

void BuildStartPanel(MarketBuild& b) {
  Ui* ui = b.ui;
  GameObject* canvas = b.canvas;
  // Start panel: the main view, the shop's offer and its "nothing left" view.
  GameObject* startPanel = Cover(canvas, "PanelStart", Dim(kStartDim))->gameObject();
  ui->panelStart = startPanel;
  GameObject* mainStart = Card(startPanel, "MainStart", kStartCardSize, kPaper, kPaperEdge);
  ui->mainStart = mainStart->parent();  // the whole card, border included
  ui->anUiMenuStart = mainStart->parent()->AddComponent<eng::Animator>("Animations/UiMenuStart");
  Picture(Node(mainStart, "Icon", {0.5f, 0}, kStartIconPos, kStartIconSize), "emoji:🍲", Color::White(), false);
  Label(mainStart, "Title", Persian("رستوران زعفران"), kStartTitleText, {0.5f, 0}, kStartTitlePos,
        {kStartTextWidth, kStartTitleHeight}, kTitle, true);
  Label(mainStart, "Hint", Persian("سفارش مشتری‌ها را آماده کن و سکه جمع کن"),
        kStartHintText, {0.5f, 0}, kStartHintPos, {kStartTextWidth, kStartHintHeight}, kHint);
  Button(mainStart, "StartButton", {0.5f, 1}, {-kStartButtonsX, kStartButtonsY}, kButtonSize, kGo, Persian("شروع"),
         kStartButtonText, [ui] { ui->StartGame(); });
  Button(mainStart, "ShopButton", {0.5f, 1}, {kStartButtonsX, kStartButtonsY}, kButtonSize, kShop,
         Persian("خرید ایستگاه"), kShopButtonText, [ui] { ui->IsBuyingItem(); });
  Button(mainStart, "DesignButton", {1, 0}, kDesignPos, kDesignSize, kTurquoise, "", 0, [ui] { ui->ChangeDesign(); });
  Picture(Node(mainStart->Find("DesignButton", true), "Icon", {0.5f, 0.5f}, {0, 0}, kDesignIconSize), "emoji:🎨",
          Color::White(), false);
  Button(mainStart, "Back", {0, 0}, kBackPos, kBackSize, kBack, Persian("بازگشت"), kBackText,
         [ui] { ui->BackFromStart(); });

  // The offer sits low on the screen: the camera glides to the station, which shows above it.
  GameObject* offer = Node(startPanel, "BuyingItem", {0.5f, 1}, kOfferPos, kOfferSize);
  Picture(offer, "shape:roundrect", kPaper);
  ui->imageBuyingItem = offer;
  GameObject* offerPic = Node(offer, "Picture", {0, 0.5f}, kOfferPicturePos, kOfferPictureSize);
  Picture(offerPic, "", Color::White(), false);
  ui->mainImageBuyingItem = offerPic;
  ui->nameItem = Label(offer, "Name", "", kOfferNameText, {0.5f, 0}, kOfferNamePos, kOfferNameSize, kTitle, true);
  ui->PriceItem = Label(offer, "Price", "", kOfferPriceText, {0.5f, 0}, kOfferPricePos, kOfferPriceSize, kPrice);
  ui->buyButton = Button(offer, "BuyButton", {0.5f, 1}, kBuyPos, kSmallButtonSize, kGo, Persian("بخر"), kBuyText,
                         [ui] { ui->DoBuyingItem(); });
  Button(offer, "Close", {1, 0}, kOfferClosePos, kOfferCloseSize, kStop, Persian("بستن"), kOfferCloseText,
         [ui] { ui->DoNotBuyingItem(); });
  offer->SetActive(false);

  GameObject* nothing = Card(startPanel, "NotAvailable", kNothingCardSize, kPaper, kPaperEdge);
  Label(nothing, "Text", Persian("همهٔ ایستگاه‌ها را خریده‌ای!"), kNothingText, {0.5f, 0},
        kNothingTextPos, kNothingTextSize, kTitle, true);
  Button(nothing, "Back", {0.5f, 1}, kNothingBackPos, kNothingBackSize, kShop, Persian("باشه"), kNothingBackText,
         [ui] { ui->DeActiveNotAvalableItem(); });
  ui->notAvalableItem = nothing->parent();
  nothing->parent()->SetActive(false);
  startPanel->SetActive(false);
}

void BuildNewDishPanel(MarketBuild& b) {
  Ui* ui = b.ui;
  GameObject* canvas = b.canvas;
  DataFood& df = DataFood::Instance();
  // Announcement of the rice dish the story opens.
  GameObject* dampPanel = Cover(canvas, "PanelDampokhtak", Dim(kNewDishDim))->gameObject();
  GameObject* dampCard = Card(dampPanel, "Card", kNewDishCardSize, kPaper, kPaperEdge);
  MainFood* damp = df.FindMainFood("Dampokhtak");
  Picture(Node(dampCard, "Icon", {0.5f, 0}, kNewDishIconPos, kNewDishIconSize), damp ? damp->sprite : "emoji:🍛",
          damp ? damp->TintColor() : Color::White(), false);
  Label(dampCard, "Title", Persian("غذای تازه: دمپختک!"), kNewDishTitleText, {0.5f, 0}, kNewDishTitlePos,
        kNewDishTitleSize, kTitle, true);
  Label(dampCard, "Text", Persian("از امروز مشتری‌ها دمپختک هم سفارش می‌دهند"),
        kNewDishText, {0.5f, 0}, kNewDishTextPos, kNewDishTextSize, kHint);
  Button(dampCard, "Ok", {0.5f, 1}, kNewDishOkPos, kSmallButtonSize, kGo, Persian("عالی"), kNewDishOkText,
         [ui] { ui->ActivePanelStart(); });
  ui->panelDampokhtak = dampPanel;
}

void BuildPausePanels(MarketBuild& b) {
  Ui* ui = b.ui;
  GameObject* canvas = b.canvas;
  // Pause panel with its end confirmation.
  GameObject* pausePanel = Cover(canvas, "PanelPause", Dim(kPauseDim))->gameObject();
  GameObject* pauseCard = Card(pausePanel, "Card", kPauseCardSize, kPaper, kPaperEdge);
  Label(pauseCard, "Title", Persian("بازی متوقف شد"), kPauseTitleText, {0.5f, 0}, kPauseTitlePos, kPauseTitleSize,
        kTitle, true);
  Button(pauseCard, "Resume", {0.5f, 0}, kResumePos, kResumeSize, kGo, Persian("ادامه"), kResumeText,
         [ui] { ui->DoNotPauseGame(); });
  Button(pauseCard, "End", {0.5f, 0}, kEndPos, kEndSize, kStop, Persian("پایان شیفت"), kEndText,
         [ui] { ui->ConfirmationEndGame(); });
  ui->panelPause = pausePanel;
  GameObject* confirm = Cover(canvas, "ConfirmationEndGame", Dim(kConfirmDim))->gameObject();
  // Larger than the pause card under it, so none of the pause buttons peeks out.
  GameObject* confirmCard = Card(confirm, "Card", kConfirmCardSize, kPaper, kPaperEdge);
  Label(confirmCard, "Text", Persian("شیفت امروز تمام شود؟"), kConfirmText, {0.5f, 0}, kConfirmTextPos,
        kConfirmTextSize, kTitle, true);
  Button(confirmCard, "Yes", {0.5f, 1}, {-kConfirmButtonsX, kConfirmButtonsY}, kConfirmButtonSize, kStop,
         Persian("بله"), kConfirmButtonText, [ui] { ui->RestartByPause(); });
  Button(confirmCard, "No", {0.5f, 1}, {kConfirmButtonsX, kConfirmButtonsY}, kConfirmButtonSize, kGo, Persian("نه"),
         kConfirmButtonText, [confirm] { confirm->SetActive(false); });
  ui->confirmationEndGame = confirm;
}

void BuildGameOverPanel(MarketBuild& b) {
  Market* market = b.market;
  Ui* ui = b.ui;
  GameObject* canvas = b.canvas;
  // Game-over panel with the tally and the coins that fly to the wallet.
  GameObject* overPanel = Cover(canvas, "PanelGameOver", Dim(kOverDim))->gameObject();
  GameObject* overCard = Card(overPanel, "Card", kOverCardSize, kPaper, kPaperEdge);
  Label(overCard, "Title", Persian("شیفت تمام شد"), kOverTitleText, {0.5f, 0}, kOverTitlePos, kOverTitleSize, kTitle,
        true);
  Picture(Node(overCard, "Bell", {0.5f, 0}, kBellPos, kBellSize), "emoji:🛎️", Color::White(), false);
  GameObject* salary = Node(overCard, "Salary", {0.5f, 0}, kSalaryPos, kSalarySize);
  Picture(salary, "shape:roundrect", Rgb(255, 236, 170), false);
  ui->txtSalary = Label(salary, "Text", "", kSalaryText, {0.5f, 0.5f}, {0, 0}, kSalaryTextSize, kPrice, true);
  Button(overPanel, "Restart", {0.5f, 0.5f}, {-kOverButtonsX, kOverButtonsY}, kOverButtonSize, kGo,
         Persian("شیفت بعدی"), kOverButtonText, [ui] { ui->ReStart(); });
  Button(overPanel, "Story", {0.5f, 0.5f}, {kOverButtonsX, kOverButtonsY}, kOverButtonSize, kShop, Persian("بازگشت"),
         kOverButtonText, [ui] { ui->GoToStory(); });
  auto* endPanel = overPanel->AddComponent<EndGamePanel>();
  endPanel->_coinRect = salary;
  for (int i = 0; i < kFlyingCoins; ++i) {
    GameObject* c = Node(canvas, "FlyingCoin", {0, 0}, {0, 0}, kFlyingCoinSize);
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
