// The Market scene's counter side: the coin a served order leaves, the order list above the
// counter, the customers and the orders they may give.
#include <string>
#include <utility>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "restaurant/Coin.h"
#include "restaurant/Customer.h"
#include "restaurant/DataFood.h"
#include "restaurant/DataVoices.h"
#include "restaurant/Look.h"
#include "restaurant/Market.h"
#include "restaurant/MarketBuild.h"
#include "restaurant/MarketScene.h"
#include "restaurant/Order.h"
#include "restaurant/OrderList.h"
#include "restaurant/ShiftPieces.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/ShiftVoices.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using namespace uikit;
using namespace look;
using namespace shiftpieces;

// Fills in the counter's half of the market from the shared MarketBuild: each builder creates its
// scene objects and stores pointers to them on the Market, the CustomerManager or the build
// itself, for later builders and the running shift. The calls depend on each other. BuildAudio
// must come before BuildOrderList, which writes through b.orderReader, and before BuildCustomers,
// which copies b.voicePlayer into each figure. BuildCustomers must come before
// BuildOrderTemplates, which appends to the manager's two order lists. The order list and the
// customer figures start inactive, so building shows neither.
void BuildCounterCoin(MarketBuild& b) {
  Market* market = b.market;
  GameObject* coinObj = GameObject::Create("CounterCoin");
  coinObj->transform.localPosition = b.Vector("Counter/coin", {b.counterX, -0.55f});
  // Order 70 draws the coin in front of the counter, whose pieces use 60 to 62.
  WorldSprite(coinObj, "Picture", "emoji:🪙", {0, 0}, {0.85f, 0.85f}, 70);
  auto* coin = coinObj->AddComponent<Coin>();
  coin->an = coinObj->AddComponent<eng::Animator>("Animations/Coin");
  // Looks the child up by name, so the name must match the sprite created above, and that sprite
  // must already exist.
  coin->sr = coinObj->Find("Picture", true)->GetComponent<eng::SpriteRenderer>();
  // Larger than the 0.85 picture, leaving 0.125 of extra touch room on each side.
  coinObj->AddComponent<eng::BoxCollider2D>()->size = {1.1f, 1.1f};
  market->coin = coin;
  // A bare position marker at the centre of the counter's top slab, with no picture or component
  // added here.
  market->trDesk = GameObject::Create("Desk");
  market->trDesk->transform.localPosition = {b.counterX, b.counterTopY};
}

// Four lines, four ticks, and the reader's button.
void BuildOrderList(MarketBuild& b) {
  Market* market = b.market;
  Vec2 listPos = b.Vector("OrderList/position", {-11.2f, 2.6f});
  GameObject* listObj = GameObject::Create("OrderList");
  listObj->transform.localPosition = listPos;
  WorldShape(listObj, "Edge", {0, 0}, {3.3f, 3.9f}, kPaperEdge, 40, "shape:roundrect");
  WorldShape(listObj, "Paper", {0, 0}, {3.05f, 3.65f}, kPaper, 41, "shape:roundrect");
  WorldSprite(listObj, "Pin", "shape:circle", {0, 1.75f}, {0.25f, 0.25f}, 42, Rgb(200, 40, 40));
  auto* finalOrders = listObj->AddComponent<FinalOrders>();
  finalOrders->an = listObj->AddComponent<eng::Animator>("Animations/OrderList");
  // Builds one line and returns its object with its picture's renderer and item component as
  // nested pairs. Rows are 0.82 apart, so rows 0 to 3 sit at y 1.2, 0.38, -0.44 and -1.26.
  auto line = [&](const std::string& n, int row) {
    GameObject* g = GameObject::Create(n, listObj);
    g->transform.localPosition = {-0.15f, 1.2f - row * 0.82f};
    WorldShape(g, "Rule", {0.1f, -0.38f}, {2.5f, 0.03f}, Rgb(200, 180, 150), 42);
    GameObject* pic = WorldSprite(g, "Picture", "", {0, 0}, {0.7f, 0.7f}, 43);
    // At 0.78 high against a row step of 0.82, neighbouring touch areas stay 0.04 apart and one
    // press cannot hit two lines.
    g->AddComponent<eng::BoxCollider2D>()->size = {2.6f, 0.78f};
    auto* ifo = g->AddComponent<ItemFinalOrder>();
    g->SetActive(false);
    return std::pair{g, std::pair{pic->GetComponent<eng::SpriteRenderer>(), ifo}};
  };
  auto [mainLine, mainParts] = line("MainFood", 0);
  auto [stewLine, stewParts] = line("Stew", 1);
  auto [drinkLine, drinkParts] = line("Drink", 2);
  auto [sideLine, sideParts] = line("WithFood", 3);
  // The kebab's picture sits beside the rice on the first line.
  mainLine->Find("Picture", true)->transform.localPosition = {-0.4f, 0};
  // A child of the rice's line, so hiding that line hides the kebab too. With the rice moved to
  // -0.4, the pictures span about -0.75 to -0.05 and 0.03 to 0.68, and do not overlap.
  GameObject* kebabPic = WorldSprite(mainLine, "Kebab", "", {0.35f, 0}, {0.65f, 0.65f}, 44);
  finalOrders->objectMainFood = mainLine;
  finalOrders->objectStew = stewLine;
  finalOrders->objectDrink = drinkLine;
  finalOrders->objectWithFood = sideLine;
  finalOrders->srMainFood = mainParts.first;
  finalOrders->srStew = stewParts.first;
  finalOrders->srDrink = drinkParts.first;
  finalOrders->srWithFood = sideParts.first;
  finalOrders->srKebab = kebabPic->GetComponent<eng::SpriteRenderer>();
  finalOrders->itemMainFood = mainParts.second;
  finalOrders->itemStew = stewParts.second;
  finalOrders->itemDrink = drinkParts.second;
  finalOrders->itemWithFood = sideParts.second;
  // Uses the same row formula as the lines, so a tick's index is its row: 0 main food, 1 stew, 2
  // drink, 3 side. Ticks hang on the list rather than on the lines, so each is switched separately
  // from its line.
  for (int i = 0; i < 4; ++i) {
    GameObject* t =
        WorldSprite(listObj, "Tick" + std::to_string(i), "emoji:✅", {1.15f, 1.2f - i * 0.82f}, {0.5f, 0.5f}, 45);
    t->SetActive(false);
    market->ticks.push_back(t);
  }
  GameObject* reader = WorldSprite(listObj, "Reader", "emoji:🔊", {1.2f, -1.9f}, {0.6f, 0.6f}, 46);
  WorldShape(reader, "Back", {0, 0}, {0.75f, 0.75f}, Rgb(255, 255, 255), 45, "shape:circle");
  reader->AddComponent<eng::BoxCollider2D>()->size = {0.8f, 0.8f};
  reader->AddComponent<OrderReaderButton>();
  auto* orderReport = listObj->AddComponent<OrderReport>();
  // The describer was created by BuildAudio; here it gets the report component that lives on the
  // list.
  b.orderReader->_report = orderReport;
  market->finalOrders = finalOrders;
  market->orderReport = orderReport;
  listObj->SetActive(false);
}

void BuildCustomers(MarketBuild& b) {
  Market* market = b.market;
  DataVoices& voices = DataVoices::Instance();
  GameObject* people = GameObject::Create("Customers");
  auto* customerManager = people->AddComponent<CustomerManager>();
  customerManager->addTimePatience = b.Number("Customers/addTimePatience", 6, 0, 120);
  customerManager->AmountLowPatience = b.Number("Customers/AmountLowPatience", 5, 0, 100);
  customerManager->TimeAngry = b.Number("Customers/TimeAngry", 0.5f, 0, 10);
  // Door and counter share the same default height, so the walk between them is level, 1.9 units
  // long.
  customerManager->startPointCustomer = b.Vector("Customers/door", {-14.2f, -0.95f});
  customerManager->endPointCustomer = b.Vector("Customers/counter", {-12.3f, -0.95f});
  // The head's shaking speed at each patience stage.
  customerManager->speedAnHeadCustomer =
      b.values.Numbers("Customers/speedAnHeadCustomer", customerManager->speedAnHeadCustomer, 3, 0, 100);
  const float personSize = b.Number("Customers/size", 2.6f, 0.1f, 20);
  const float timeArrive = b.Number("Customers/timeArrive", 2.2f, 0, 60);
  for (auto& id : voices.customers) {
    const DataVoices::Character* who = voices.Find(id);
    // An id without a character entry gets no figure, so the manager can hold fewer customers than
    // the voice map lists.
    if (!who) continue;
    GameObject* g = GameObject::Create(id, people);
    g->transform.localPosition = customerManager->startPointCustomer;
    CustomerFigure(g, who->face, personSize);
    auto* c = g->AddComponent<Customer>();
    c->customerManager = customerManager;
    // The same face that draws the figure is kept on the customer as its head image.
    c->imageHead = who->face;
    c->timeArrive = timeArrive;
    c->an = g->AddComponent<eng::Animator>("Animations/Customer");
    auto* npc = g->AddComponent<NpcVoice>();
    npc->voicePlayer = b.voicePlayer;
    LoadVoices(npc->voice, who, {"AngryLeave", "Angry", "Leave", "WrongItem", "arrive"});
    c->npcVoice = npc;
    customerManager->customers.push_back(c);
    g->SetActive(false);
  }
  // Only logged: the manager is still published below with an empty list, because BuildHud and
  // BuildOrderTemplates dereference it.
  if (customerManager->customers.empty()) eng::Log::Error("Market: no customer figures in the voice map");
  market->customerManager = customerManager;
  b.customers = customerManager;
}

void BuildOrderTemplates(MarketBuild& b) {
  DataFood& df = DataFood::Instance();
  // Order templates. Every randomised slot starts on a food open from the start, so the list of
  // servable orders is never empty and a random draw always has a candidate.
  GameObject* orders = GameObject::Create("Orders");
  // One set of starting foods, shared by pointer among all the templates that order the slot.
  MainFood* chelow = df.FindMainFood("Chelow");
  Stew* ghormeh = df.FindStew("GhormehSabzi");
  Kebab* joojeh = df.FindKebab("Joojeh");
  Drinks* doogh = df.FindDrinks("Doogh");
  WithFood* mast = df.FindWithFood("MastoKhiar");
  // Rows are filled by position and the flags are all bool, so reordering these fields would
  // silently change the meaning of every table row. The order also differs from the order list,
  // where stew comes second.
  struct Tpl {
    const char* name;
    bool rice, kebab, stew, drink, side;  // which slots are ordered
    bool random;                          // randomised slots, or the starting foods as they are
  };
  auto makeOrder = [&](GameObject* parent, const Tpl& t) {
    GameObject* g = GameObject::Create(t.name, parent);
    auto* o = g->AddComponent<Order>();
    // The comma keeps both assignments under the one condition. An unordered slot is left as Order
    // initialises it.
    if (t.rice) o->mainFood = chelow, o->mainFoodRandomize = t.random;
    if (t.kebab) o->kebab = joojeh, o->kebabRandomize = t.random;
    if (t.stew) o->stew = ghormeh, o->stewRandomize = t.random;
    if (t.drink) o->drinks = doogh, o->drinkRandomize = t.random;
    if (t.side) o->withFood = mast, o->withFoodRandomize = t.random;
    return o;
  };
  // Kebab and stew never appear together, and neither comes without rice, which suits a list where
  // the kebab shares the rice's line. KhoreshSide, for example, randomises rice, stew and side,
  // while House is fixed as Chelow, Joojeh and Doogh.
  const Tpl templates[] = {
      {"Kebab", true, true, false, false, false, true},       {"Khoresh", true, false, true, false, false, true},
      {"KebabDrink", true, true, false, true, false, true},   {"KhoreshSide", true, false, true, false, true, true},
      {"Snack", false, false, false, true, true, true},       {"KebabFeast", true, true, false, true, true, true},
      {"KhoreshFeast", true, false, true, true, false, true}, {"House", true, true, false, true, false, false},
  };
  for (auto& t : templates) b.customers->orders.push_back(makeOrder(orders, t));
  // A new player's first customers: small orders first, growing to a full tray.
  GameObject* first = GameObject::Create("FirstOrders", orders);
  // Nothing is randomised here, and table order is list order. The sizes run 2, 2, 3, 4 foods;
  // First4 is Chelow, GhormehSabzi, Doogh and MastoKhiar.
  const Tpl firsts[] = {
      {"First1", true, true, false, false, false, false},
      {"First2", true, false, true, false, false, false},
      {"First3", true, true, false, true, false, false},
      {"First4", true, false, true, true, true, false},
  };
  // These go to their own list, so they stay out of the general templates even though their parent
  // object sits under Orders.
  for (auto& t : firsts) b.customers->FirstOrders.push_back(makeOrder(first, t));
}
