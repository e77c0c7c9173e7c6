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

void BuildCanvas(MarketBuild& b) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<eng::Canvas>()->sortOrder = 10;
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
  GameObject* hud = Node(canvas, "Hud", {0.5f, 0.5f}, {0, 0}, {1280, 720});
  hud->GetComponent<eng::RectTransform>()->Stretch();
  ui->panelHud = hud;
  GameObject* clockBox = Node(hud, "ClockBox", {0.5f, 0}, {0, 44}, {230, 70});
  Picture(clockBox, "shape:roundrect", Smoked(0.8f), false);
  GameObject* clockIcon = Node(clockBox, "ClockIcon", {0, 0.5f}, {42, 0}, {56, 56});
  Picture(clockIcon, "emoji:⏰", Color::White(), false);
  market->anClock = clockIcon->AddComponent<eng::Animator>("Animations/Clock");
  ui->txtTime = Label(clockBox, "Time", Ui::FormatClock(market->GameTime), 40, {0.5f, 0.5f}, {30, 0}, {140, 60}, Color::White(), true);

  GameObject* tallyBox = Node(hud, "TallyBox", {1, 0}, {-130, 44}, {230, 70});
  Picture(tallyBox, "shape:roundrect", Smoked(0.8f), false);
  Picture(Node(tallyBox, "CoinIcon", {0, 0.5f}, {42, 0}, {54, 54}), "emoji:🪙", Color::White(), false);
  auto* coinManager = tallyBox->AddComponent<CoinManager>();
  auto* coinMarket = tallyBox->AddComponent<CoinMarket>();
  coinMarket->txtCoinMarket = Label(tallyBox, "Tally", "0", 40, {0.5f, 0.5f}, {30, 0}, {140, 60}, kCoinInk, true);
  coinManager->coinMarket = coinMarket;
  market->coinManager = coinManager;
  // Below the tally box and rising only to its edge: the box never covers the "+N".
  GameObject* addCoin = Node(hud, "ShowAddCoin", {1, 0}, {-130, 150}, {200, 60});
  Label(addCoin, "Label", "", 40, {0.5f, 0.5f}, {0, 0}, {200, 60}, kGainInk, true);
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
  Button(hud, "Pause", {0, 0}, {16, 44}, {70, 70}, Smoked(0.8f), "II", 34, [ui] { ui->DoPauseGame(); });
  // Walk buttons, held.
  WalkButtons(hud, [player] { player->GotoLeft(); }, [player] { player->DonotMoveLeft(); },
              [player] { player->GoToRight(); }, [player] { player->DonotMoveRight(); });
  eng::Button* deliver = DeliverButton(hud, "Deliver", [ui] { ui->OrderDelivery(); });
  ui->buttonOrderDelivery = deliver->gameObject();
  deliver->gameObject()->SetActive(false);
  eng::Button* recycle = Button(hud, "Recycle", {1, 1}, {-210, -20}, {130, 130}, kRecycle, "", 0, [ui] { ui->RecycleBin(); });
  Picture(Node(recycle->gameObject(), "Icon", {0.5f, 0.5f}, {0, -12}, {60, 60}), "emoji:🗑️", Color::White(), false);
  Label(recycle->gameObject(), "Caption", Persian("دور بریز"), 22, {0.5f, 1}, {0, -20}, {130, 32}, Color::White(), true);
  ui->buttonRecycleBin = recycle->gameObject();
  recycle->gameObject()->SetActive(false);

  // Food-name pop-up (placed over the pressed point).
  GameObject* namePop = Node(canvas, "NameItem", {0, 0}, {0, 0}, {300, 64});
  Picture(namePop, "shape:roundrect", Smoked(0.9f), false);
  ui->itemName = Label(namePop, "Text", "", 30, {0.5f, 0.5f}, {0, 0}, {290, 60}, Color::White(), true);
  ui->objNameItem = namePop;
  ui->trNameItem = namePop;
}
