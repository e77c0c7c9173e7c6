// The Market scene's screen during a shift: the clock, the tally and its "+N", the customer's
// patience, the pause, walk, deliver and recycle buttons, and the food's name pop-up.
#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "restaurant/Coin.h"
#include "restaurant/Customer.h"
#include "restaurant/Look.h"
#include "restaurant/Market.h"
#include "restaurant/MarketBuild.h"
#include "restaurant/Player.h"
#include "restaurant/ShiftPieces.h"
#include "restaurant/ShiftScreen.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using namespace uikit;
using namespace look;
using namespace shiftpieces;

namespace {

// Screen layout of the shift's display, in reference pixels (1280 x 720).
constexpr int kCanvasOrder = 10;
constexpr Vec2 kScreen{1280, 720};
// The clock's and the tally's boxes along the top edge, each an icon at its left and a number.
constexpr Vec2 kTopBoxSize{230, 70};
constexpr float kTopBoxY = 44;      // the boxes' centres below the top edge
constexpr float kTallyBoxX = -130;  // the tally's centre from the right edge
constexpr float kTopBoxAlpha = 0.8f;
constexpr Vec2 kTopIconPos{42, 0};  // from the box's left edge
constexpr Vec2 kClockIconSize{56, 56};
constexpr Vec2 kCoinIconSize{54, 54};
constexpr Vec2 kTopNumberPos{30, 0};  // right of the box's centre, clear of the icon
constexpr Vec2 kTopNumberSize{140, 60};
constexpr int kTopNumberText = 40;
// The "+N" under the tally.
constexpr float kAddCoinY = 150;
constexpr Vec2 kAddCoinSize{200, 60};
// Buttons: pause (top-left corner), recycle (bottom-right, left of the deliver button).
constexpr Vec2 kPausePos{16, 44};
constexpr Vec2 kPauseSize{70, 70};
constexpr int kPauseText = 34;
constexpr Vec2 kRecyclePos{-210, -20};
constexpr Vec2 kRecycleSize{130, 130};
constexpr Vec2 kRecycleIconPos{0, -12};
constexpr Vec2 kRecycleIconSize{60, 60};
constexpr Vec2 kRecycleCaptionPos{0, -20};  // from the button's bottom edge
constexpr Vec2 kRecycleCaptionSize{130, 32};
constexpr int kRecycleCaptionText = 22;
// The food's name over the pressed point.
constexpr Vec2 kNamePopSize{300, 64};
constexpr Vec2 kNamePopTextSize{290, 60};
constexpr int kNamePopText = 30;
constexpr float kNamePopAlpha = 0.9f;

}  // namespace

void BuildCanvas(MarketBuild& b) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<eng::Canvas>()->sortOrder = kCanvasOrder;
  canvas->AddComponent<eng::RectTransform>()->Stretch();
  auto* ui = canvas->AddComponent<Ui>();
  b.market->ui = ui;
  b.canvas = canvas;
  b.ui = ui;
}

void BuildHud(MarketBuild& b) {
  Market* market = b.market;
  Ui* ui = b.ui;
  GameObject* canvas = b.canvas;
  CustomerManager* customerManager = b.customers;
  Player* player = b.player;
  // Shift display: clock, tally, patience, walk buttons, deliver and recycle.
  GameObject* hud = Node(canvas, "Hud", {0.5f, 0.5f}, {0, 0}, kScreen);
  hud->GetComponent<eng::RectTransform>()->Stretch();
  ui->panelHud = hud;
  GameObject* clockBox = Node(hud, "ClockBox", {0.5f, 0}, {0, kTopBoxY}, kTopBoxSize);
  Picture(clockBox, "shape:roundrect", Smoked(kTopBoxAlpha), false);
  GameObject* clockIcon = Node(clockBox, "ClockIcon", {0, 0.5f}, kTopIconPos, kClockIconSize);
  Picture(clockIcon, "emoji:⏰", Color::White(), false);
  market->anClock = clockIcon->AddComponent<eng::Animator>("Animations/Clock");
  ui->txtTime = Label(clockBox, "Time", Ui::FormatClock(market->GameTime), kTopNumberText, {0.5f, 0.5f}, kTopNumberPos,
                      kTopNumberSize, Color::White(), true);

  GameObject* tallyBox = Node(hud, "TallyBox", {1, 0}, {kTallyBoxX, kTopBoxY}, kTopBoxSize);
  Picture(tallyBox, "shape:roundrect", Smoked(kTopBoxAlpha), false);
  Picture(Node(tallyBox, "CoinIcon", {0, 0.5f}, kTopIconPos, kCoinIconSize), "emoji:🪙", Color::White(), false);
  auto* coinManager = tallyBox->AddComponent<CoinManager>();
  auto* coinMarket = tallyBox->AddComponent<CoinMarket>();
  coinMarket->txtCoinMarket =
      Label(tallyBox, "Tally", "0", kTopNumberText, {0.5f, 0.5f}, kTopNumberPos, kTopNumberSize, kCoinInk, true);
  coinManager->coinMarket = coinMarket;
  market->coinManager = coinManager;
  // Below the tally box and rising only to its edge: the box never covers the "+N".
  GameObject* addCoin = Node(hud, "ShowAddCoin", {1, 0}, {kTallyBoxX, kAddCoinY}, kAddCoinSize);
  Label(addCoin, "Label", "", kTopNumberText, {0.5f, 0.5f}, {0, 0}, kAddCoinSize, kGainInk, true);
  ui->txtShowAddCoin = addCoin->Find("Label", true)->GetComponent<eng::Text>();
  ui->anButyCoins = addCoin->AddComponent<eng::Animator>("Animations/AddCoin");
  ui->showAddCoin = addCoin;
  ui->AudioCoin = Sound(canvas, "Sounds/Sfx/Coin");  // still heard when the display hides at the bell

  // Patience: the customer's face beside a bar.
  PatienceBox patience = Patience(hud, "");
  customerManager->objPatience = patience.root;
  customerManager->AnObjPatience = patience.root->AddComponent<eng::Animator>("Animations/Patience");
  patience.bar->type = eng::Image::Type::Filled;
  patience.bar->fillMethod = eng::Image::FillMethod::Horizontal;
  customerManager->imagePatience = patience.bar;
  customerManager->imagePatienceHead = patience.headFrame;
  customerManager->imageHeadCustomer = patience.headPicture;
  customerManager->headCustomer = patience.head;
  customerManager->anHeadCustomer = patience.head->AddComponent<eng::Animator>("Animations/HeadCustomer");
  patience.root->SetActive(false);

  // Pause.
  Button(hud, "Pause", {0, 0}, kPausePos, kPauseSize, Smoked(kTopBoxAlpha), "II", kPauseText,
         [ui] { ui->DoPauseGame(); });
  // Walk buttons, held.
  WalkButtons(
      hud, [player] { player->GotoLeft(); }, [player] { player->DonotMoveLeft(); }, [player] { player->GoToRight(); },
      [player] { player->DonotMoveRight(); });
  eng::Button* deliver = DeliverButton(hud, "Deliver", [ui] { ui->OrderDelivery(); });
  ui->buttonOrderDelivery = deliver->gameObject();
  deliver->gameObject()->SetActive(false);
  eng::Button* recycle =
      Button(hud, "Recycle", {1, 1}, kRecyclePos, kRecycleSize, kRecycle, "", 0, [ui] { ui->RecycleBin(); });
  Picture(Node(recycle->gameObject(), "Icon", {0.5f, 0.5f}, kRecycleIconPos, kRecycleIconSize), "emoji:🗑️",
          Color::White(), false);
  Label(recycle->gameObject(), "Caption", Persian("دور بریز"), kRecycleCaptionText, {0.5f, 1}, kRecycleCaptionPos,
        kRecycleCaptionSize, Color::White(), true);
  ui->buttonRecycleBin = recycle->gameObject();
  recycle->gameObject()->SetActive(false);

  // Food-name pop-up (placed over the pressed point).
  GameObject* namePop = Node(canvas, "NameItem", {0, 0}, {0, 0}, kNamePopSize);
  Picture(namePop, "shape:roundrect", Smoked(kNamePopAlpha), false);
  ui->itemName = Label(namePop, "Text", "", kNamePopText, {0.5f, 0.5f}, {0, 0}, kNamePopTextSize, Color::White(), true);
  ui->objNameItem = namePop;
  ui->trNameItem = namePop;
}
