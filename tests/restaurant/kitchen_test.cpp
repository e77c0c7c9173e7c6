// The cook, the stations and the tray over a small kitchen built in code: reach and standing
// spots, picking rules and their tray feedback, delivering to a customer who is not there yet,
// throwing away, press-and-hold on a station, the stations for sale and the story's rice dish.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/MainManager.h"
#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "platform/Preferences.h"
#include "restaurant/Customer.h"
#include "restaurant/DataFood.h"
#include "restaurant/Market.h"
#include "restaurant/Order.h"
#include "restaurant/Player.h"
#include "restaurant/RecycleBin.h"
#include "restaurant/PlayerData.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/Stations.h"
#include "support/TempStore.h"
#include "support/RenderFixture.h"
#include "restaurant/Ghost.h"

using eng::GameObject;
using eng::Vec2;

namespace {

// The shift controller without its scene start-up (no Core, no tutorial, no start screen).
class FixtureMarket : public Market {
 public:
  bool StartUp() override { return false; }
};

// Each test builds its own scene with Build and drives it frame by frame. The foods are members of
// the fixture, not catalogue entries, and stations point straight at them, so the same objects
// serve every kitchen a test builds.
class KitchenTest : public testsupport::RenderTest {
 protected:
  void SetUp() override {
    // The store is opened before everything else and closed after everything else, so it is there
    // for the whole life of the scene.
    store_.Open("kitchen");
    testsupport::RenderTest::SetUp();
    // Many distances and times below rest on these numbers: ordinary walks go at 6 units a second,
    // deliveries at 9, and a station within 1.5 units is reached without walking.
    PlayerData::LoadFrom({{"speedMove", 6}, {"AutoSpeed", 9}, {"DistanceFromItem", 1.5}, {"orginalSpeed", 1}});

    rice.Name = "Polo";
    rice.spriteForTray = "emoji:🍚";
    rice.tint = "#e4573d";
    dampokhtak.Name = "Dampokhtak";
    // A price above 0 with nothing stored means locked, so this dish and the salad start locked
    // while the other foods are free.
    dampokhtak.addPrice = 300;
    dampokhtak.spriteForTray = "emoji:🍛";
    kebab.Name = "Joojeh";
    kebab.spriteForTray = "emoji:🍢";
    stew.Name = "Ghormeh";
    stew.spriteForTray = "emoji:🍲";
    doogh.Name = "Doogh";
    doogh.spriteForTray = "emoji:🥛";
    salad.Name = "Salad";
    salad.addPrice = 50;
    salad.spriteForTray = "emoji:🥗";
  }
  void TearDown() override {
    testsupport::RenderTest::TearDown();
    PlayerData::Reset();
    store_.Close();
  }

  // Builds the kitchen and starts a shift in it. `extra` adds to the scene before it wakes.
  void Build(std::function<void()> extra = {}) {
    // The scene builder runs later, inside LoadSceneNow, and stays registered after Build returns.
    // `extra` is therefore captured by value; a reference to the parameter would dangle.
    eng::SceneManager::Register("Kitchen", [this, extra](eng::Scene&) {
      market = GameObject::Create("Market")->AddComponent<FixtureMarket>();

      GameObject* cook = GameObject::Create("Cook");
      player = cook->AddComponent<Player>();
      // Far to the left of the cook's start at 0, so a delivery always involves a walk that can be
      // timed.
      player->pointOfDelivery = -8;

      GameObject* trayObj = GameObject::Create("Tray");
      tray = trayObj->AddComponent<Tray>();
      // Makes a child of the tray with a renderer and a TrayItem, stores the TrayItem through the
      // reference and returns the object, so that the caller can keep either the object or its
      // renderer.
      auto slot = [&](const char* name, TrayItem*& item) {
        GameObject* g = GameObject::Create(name, trayObj);
        g->AddComponent<eng::SpriteRenderer>();
        item = g->AddComponent<TrayItem>();
        return g;
      };
      // The tray shows its contents in two ways. Plate and bowl are whole objects switched on and
      // off, while the foods are renderers whose sprite is set or empty. The tests check
      // activeSelf for the former and Holds for the latter.
      tray->plate = slot("Plate", tray->trayItem_Plate);
      tray->bowl = slot("Bowl", tray->trayItem_bowl);
      tray->srMainFood = slot("Rice", tray->trayItem_mainFood)->GetComponent<eng::SpriteRenderer>();
      tray->srKebab = slot("Kebab", tray->trayItem_kebab)->GetComponent<eng::SpriteRenderer>();
      tray->srStew = slot("Stew", tray->trayItem_stew)->GetComponent<eng::SpriteRenderer>();
      tray->srDrink = slot("Drink", tray->trayItem_drink)->GetComponent<eng::SpriteRenderer>();
      tray->srWithFood = slot("Side", tray->trayItem_WithFood)->GetComponent<eng::SpriteRenderer>();
      auto ghost = [&](const char* name) {
        GameObject* g = GameObject::Create(name, trayObj);
        g->AddComponent<eng::SpriteRenderer>();
        return g->AddComponent<Ghost>();
      };
      // The ghosts are the hints for a missing dish, kept apart from the real plate and bowl
      // slots.
      tray->ghostPlate = ghost("GhostPlate");
      tray->ghostBowl = ghost("GhostBowl");

      itemManager = GameObject::Create("ItemManager")->AddComponent<ItemManager>();
      // The press length in seconds that separates a tap from a hold;
      // PressLengthDecidesBetweenTapAndHold picks its cases around it.
      itemManager->timeClick = 0.4f;

      GameObject* smokeObj = GameObject::Create("Smoke");
      // No animation clip is attached here, so nothing fires the smoke's events by itself. Tests
      // send CleanItem and HideSmoke by hand, which lets them look at the state between the two.
      smokeObj->AddComponent<SmokeController>()->smoke = smokeObj;
      smokeObj->SetActive(false);

      bin = GameObject::Create("RecycleBin")->AddComponent<RecycleBin>();

      customerManager = GameObject::Create("Customers")->AddComponent<CustomerManager>();

      market->player = player;
      market->tray = tray;
      market->itemManager = itemManager;
      market->smoke = smokeObj;
      market->recycleBin = bin;
      market->customerManager = customerManager;
      // Runs last so that a test can already use the cook, the market and the managers, for
      // example to attach an animator or a Ui. An empty std::function throws when called, hence
      // the check.
      if (extra) extra();
    });
    ASSERT_NE(eng::SceneManager::LoadSceneNow("Kitchen"), nullptr);
    Step();
    // FixtureMarket skips the usual start-up, so the shift is switched on by hand, after one frame
    // has run.
    market->isPlaying = true;
  }

  // A station at x; `fill` gives it its food or dish.
  Item* Station(const std::string& name, float x, std::function<void(Item*)> fill) {
    GameObject* g = GameObject::Create(name);
    g->SetPosition({x, 0});
    Item* item = g->AddComponent<Item>();
    item->name = name;
    // Called after the component exists and, when used from `extra`, before the first frame, so
    // the item already has its food or dish by then.
    fill(item);
    return item;
  }
  Item* PlateStation(float x) {
    return Station("PlateStack", x, [](Item* i) {
      i->srPlate = "emoji:🍽";
      i->type = Type::Plate;
    });
  }

  float CookX() const { return player->gameObject()->position().x; }
  // An empty sprite is how a food slot says that it holds nothing.
  static bool Holds(const eng::SpriteRenderer* sr) { return !sr->sprite.empty(); }

  testsupport::TempStore store_;
  MainFood rice, dampokhtak;
  Kebab kebab;
  Stew stew;
  Drinks doogh;
  WithFood salad;
  // These point into the loaded scene. They go stale when it is unloaded, and the next Build sets
  // them again.
  FixtureMarket* market = nullptr;
  Player* player = nullptr;
  Tray* tray = nullptr;
  ItemManager* itemManager = nullptr;
  RecycleBin* bin = nullptr;
  CustomerManager* customerManager = nullptr;
};

// ---------- Reaching a station ----------

TEST_F(KitchenTest, StationWithinReachPicksAtOnceAndOneFurtherAwayIsWalkedToFirst) {
  struct Case {
    float distance;
    bool picksAtOnce;
  };
  // The two distances lie on either side of the 1.5 reach set in SetUp.
  for (Case c : {Case{1.4f, true}, Case{1.6f, false}}) {
    SCOPED_TRACE(c.distance);
    Item* station = nullptr;
    Build([&] { station = PlateStation(c.distance); });
    // One standing spot half a unit to each side of the station, so the chosen one shows which
    // side the cook goes to.
    player->targetPoints = {{c.distance - 0.5f, 0}, {c.distance + 0.5f, 0}};

    station->SelectObject();
    EXPECT_EQ(!player->plate.empty(), c.picksAtOnce);
    EXPECT_EQ(player->GetTarget, !c.picksAtOnce);
    if (!c.picksAtOnce) {
      // The cook starts at 0, left of the station at 1.6, so the target is 1.6 - 0.5 = 1.1.
      EXPECT_FLOAT_EQ(player->target.x, c.distance - 0.5f);  // the spot on the cook's side
      // At 6 units a second the 1.1 units take about 0.18 s, so half a second covers the walk and
      // the pick that follows it.
      StepSeconds(0.5f);
      EXPECT_FALSE(player->GetTarget);
      EXPECT_NEAR(CookX(), c.distance - 0.5f, 0.05f);
      EXPECT_FALSE(player->plate.empty()) << "picked on arrival";
      EXPECT_TRUE(player->FacingRight()) << "turned to the station";
    }
    EXPECT_TRUE(tray->plate->activeSelf());
    EXPECT_TRUE(market->choiceItem);
    // The next round registers "Kitchen" again with its own station, so the old scene and its
    // registration both go first.
    eng::SceneManager::UnloadAll();
    eng::SceneManager::ClearRegistry();
  }
}

TEST_F(KitchenTest, StandingSpotIsTheStationsNearestUnlessTheSecondIsOnTheCooksSide) {
  struct Case {
    const char* what;
    std::vector<float> spots;
    float station, cook;
    int expected;
  };
  // `expected` is an index into `spots`. In the first row spot 2 lies 0.5 from the station and
  // spot -2 lies 4.5, so the answer is 1. In the next two rows spots 1 and 3 are equally near the
  // station at 2, and the cook's side decides: -5 gives index 0, 8 gives index 1.
  const Case cases[] = {
      {"both spots equally far from the cook: the one nearer the station", {-2, 2}, 2.5f, 0, 1},
      {"cook on the left of the station: the left spot", {1, 3, 10}, 2, -5, 0},
      {"cook on the right of the station: the right spot", {1, 3, 10}, 2, 8, 1},
      {"one spot only", {4}, 9, 0, 0},
  };
  Item* station = nullptr;
  // One kitchen serves all the rows, as only positions change and SelectTarget returns its choice
  // directly.
  Build([&] { station = Station("Pot", 0, [this](Item* i) { i->mainFood = &rice; }); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->targetPoints.clear();
    for (float x : c.spots) player->targetPoints.push_back({x, 0});
    station->gameObject()->SetPosition({c.station, 0});
    player->gameObject()->SetPosition({c.cook, 0});
    EXPECT_EQ(player->SelectTarget(station), c.expected);
  }
}

// ---------- Picking rules and tray feedback ----------

TEST_F(KitchenTest, SecondDrinkFailsAndFlashesTheDrinkSlotRed) {
  Item* drinkStation = nullptr;
  Build([&] { drinkStation = Station("Fridge", 0.5f, [this](Item* i) { i->drinks = &doogh; }); });

  drinkStation->SelectObject();
  EXPECT_EQ(player->drinks, &doogh);
  EXPECT_TRUE(Holds(tray->srDrink));
  EXPECT_TRUE(tray->FullTray);
  // Without this wait the first pick's flash would still be colouring the slot, and the failure
  // flash could not be told from it.
  StepSeconds(0.6f);  // the success flash is over

  drinkStation->SelectObject();
  EXPECT_EQ(player->drinks, &doogh);
  // Keeps the lowest green seen over 15 frames, about half a second, so the test does not depend
  // on the frame in which the flash peaks.
  float minGreen = 1;
  for (int i = 0; i < 15; ++i) {
    Step();
    minGreen = std::min(minGreen, tray->srDrink->color.g);
  }
  EXPECT_LT(minGreen, 0.3f) << "the slot turns red";
  // Compared exactly: the flash must restore the colour, not stop close to it.
  EXPECT_EQ(tray->srDrink->color, eng::Color::White()) << "and back";
}

TEST_F(KitchenTest, RiceWithoutAPlateShowsThePlateHintAndAddsNothing) {
  Item* pot = nullptr;
  Build([&] { pot = Station("Pot", 0.5f, [this](Item* i) { i->mainFood = &rice; }); });
  EXPECT_FALSE(tray->ghostPlate->gameObject()->activeSelf()) << "hidden from the start";

  // The pot stands within reach, so the refusal comes at once without a walk.
  pot->SelectObject();
  EXPECT_EQ(player->mainFood, nullptr);
  EXPECT_FALSE(Holds(tray->srMainFood));
  EXPECT_FALSE(tray->FullTray);
  EXPECT_TRUE(tray->ghostPlate->gameObject()->activeSelf());
  EXPECT_FALSE(tray->ghostBowl->gameObject()->activeSelf());

  StepSeconds(0.7f);
  EXPECT_FALSE(tray->ghostPlate->gameObject()->activeSelf()) << "the hint hides itself";
  EXPECT_FALSE(tray->ghostPlate->isShowing);
  pot->SelectObject();
  // The hint must clear its own showing state when it hides, or a second try would bring nothing
  // up.
  EXPECT_TRUE(tray->ghostPlate->gameObject()->activeSelf()) << "and shows again on the next try";
}

TEST_F(KitchenTest, PlateThenRiceAndKebabFillThePlateAndTheSmokeEmptiesTheTray) {
  Item *plateStation = nullptr, *pot = nullptr, *grill = nullptr;
  Build([&] {
    plateStation = PlateStation(0.2f);
    pot = Station("Pot", 0.4f, [this](Item* i) { i->mainFood = &rice; });
    grill = Station("Grill", 0.6f, [this](Item* i) { i->kebab = &kebab; });
  });
  // The order matters, because rice is refused while there is no plate. All three stations are
  // within 1.5 units, so each press picks immediately.
  plateStation->SelectObject();
  pot->SelectObject();
  grill->SelectObject();
  EXPECT_EQ(player->mainFood, &rice);
  EXPECT_EQ(player->kebab, &kebab);
  EXPECT_EQ(tray->srMainFood->sprite.texture, rice.spriteForTray);
  EXPECT_EQ(tray->srKebab->sprite.texture, kebab.spriteForTray);
  StepSeconds(0.6f);  // after the success flash the rice keeps the tint that tells it from other rice
  // The flash has to return to the food's own tint rather than to white; the kebab has no tint and
  // does end white.
  EXPECT_EQ(tray->srMainFood->color, eng::Color::FromHex(rice.tint));
  EXPECT_EQ(tray->srKebab->color, eng::Color::White());

  // A delivery's smoke: the clip's first event empties the tray, the second hides the smoke.
  market->Smoke();
  EXPECT_TRUE(Holds(tray->srMainFood)) << "the food goes under the cloud, not before";
  market->smoke->SendMessage("CleanItem");
  // The first event clears the whole tray, so the full flag, the plate and both foods are checked
  // together.
  EXPECT_FALSE(tray->FullTray);
  EXPECT_FALSE(tray->plate->activeSelf());
  EXPECT_FALSE(Holds(tray->srMainFood));
  EXPECT_FALSE(Holds(tray->srKebab));
  market->smoke->SendMessage("HideSmoke");
  EXPECT_FALSE(market->smoke->activeSelf());
}

// ---------- Throwing away ----------

// The bin takes everything on the tray, an empty plate or bowl too; with no food on it there is
// nothing to hide under a cloud, so it goes at once, and the serving buttons go with it.
TEST_F(KitchenTest, ThrowingAwayAnEmptyPlateOrBowlTakesItAtOnceWithoutSmoke) {
  struct Case {
    const char* what;
    bool bowl;
  };
  // The same steps run for both dishes, each in a fresh kitchen, because the tray keeps them in
  // separate slots.
  for (Case c : {Case{"empty plate", false}, Case{"empty bowl", true}}) {
    SCOPED_TRACE(c.what);
    Item* stack = nullptr;
    Build([&] {
      stack = c.bowl ? Station("BowlStack", 0.5f,
                               [](Item* i) {
                                 i->srBowl = "emoji:🥣";
                                 i->type = Type::Bowl;
                               })
                     : PlateStation(0.5f);
    });
    stack->SelectObject();
    GameObject* dish = c.bowl ? tray->bowl : tray->plate;
    ASSERT_TRUE(dish->activeSelf());
    ASSERT_TRUE(market->choiceItem);

    // The bin acts on the press itself; no release is needed.
    bin->onClickDown();
    EXPECT_TRUE(market->throwAway);
    EXPECT_FALSE(market->smoke->activeSelf());
    EXPECT_TRUE(player->plate.empty());
    EXPECT_TRUE(player->bowl.empty());
    EXPECT_FALSE(dish->activeSelf());
    EXPECT_FALSE(market->choiceItem);
    // The throw-away state ends by itself within this time, without any smoke event to end it.
    StepSeconds(0.3f);
    EXPECT_FALSE(market->throwAway);
    stack->SelectObject();
    EXPECT_TRUE(dish->activeSelf()) << "a new dish can be taken again";
    eng::SceneManager::UnloadAll();
    eng::SceneManager::ClearRegistry();
  }
}

TEST_F(KitchenTest, ThrowingAwayADrinkWithAnEmptyBowlTakesBothUnderTheSmoke) {
  Item *bowls = nullptr, *fridge = nullptr;
  Build([&] {
    bowls = Station("BowlStack", 0.3f, [](Item* i) {
      i->srBowl = "emoji:🥣";
      i->type = Type::Bowl;
    });
    fridge = Station("Fridge", 0.5f, [this](Item* i) { i->drinks = &doogh; });
  });
  bowls->SelectObject();
  fridge->SelectObject();
  bin->onClickDown();
  // The cook's hands are emptied at the press, but the tray keeps its pictures until CleanItem.
  // Between the two, cook and tray differ on purpose.
  EXPECT_EQ(player->drinks, nullptr);
  EXPECT_TRUE(player->bowl.empty());
  EXPECT_TRUE(market->smoke->activeSelf());
  market->smoke->SendMessage("CleanItem");
  EXPECT_FALSE(Holds(tray->srDrink));
  // The empty bowl did not go ahead of the drink: with food on the tray everything leaves
  // together, under the smoke.
  EXPECT_FALSE(tray->bowl->activeSelf());
}

// A pick while the smoke has not yet reached the tray empties the tray first: cook and tray keep
// showing the same foods, and the next throw-away of the new drink smokes again.
TEST_F(KitchenTest, PickingDuringTheThrowAwaySmokeKeepsCookAndTrayTogether) {
  Item* fridge = nullptr;
  Build([&] { fridge = Station("Fridge", 0.5f, [this](Item* i) { i->drinks = &doogh; }); });
  fridge->SelectObject();
  bin->onClickDown();
  ASSERT_EQ(player->drinks, nullptr);
  // Two frames are about 0.067 s, well before the smoke would reach the tray.
  Step(2);
  fridge->SelectObject();  // within the smoke's first quarter second
  EXPECT_EQ(player->drinks, &doogh);
  EXPECT_TRUE(Holds(tray->srDrink));
  // This event belongs to the first throw-away and arrives after the new pick. It must not clear a
  // drink that it was never meant for.
  market->smoke->SendMessage("CleanItem");
  EXPECT_EQ(player->drinks, &doogh);
  EXPECT_TRUE(Holds(tray->srDrink)) << "the smoke takes only what was thrown away";
  EXPECT_TRUE(tray->FullTray);
  // Lets the first throw-away run out, so that the second press on the bin counts as a new one.
  StepSeconds(0.3f);
  market->smoke->SendMessage("HideSmoke");
  bin->onClickDown();
  EXPECT_TRUE(market->smoke->activeSelf()) << "the new drink is thrown away with smoke";
  market->smoke->SendMessage("CleanItem");
  EXPECT_EQ(player->drinks, nullptr);
  EXPECT_FALSE(Holds(tray->srDrink));
}

// ---------- Pause ----------

// A pause stops the cook where it stands: no walking on, no pick on arrival, no walk buttons or
// stations; after the pause it carries on.
TEST_F(KitchenTest, APauseStopsTheCookWalkingAndPicking) {
  Item *grill = nullptr, *plates = nullptr;
  Build([&] {
    plates = PlateStation(0.5f);
    grill = Station("Grill", 5, [this](Item* i) { i->kebab = &kebab; });
  });
  // The plate stands within reach and is taken at once, while the grill at 5 is too far and starts
  // the walk that the pause interrupts.
  plates->SelectObject();
  grill->SelectObject();
  ASSERT_TRUE(player->GetTarget);
  // About 1.2 units at speed 6, so the cook is well under way but still far from the grill.
  StepSeconds(0.2f);
  market->pause = true;
  const float x = CookX();
  // Long enough for 12 units of walking, so a cook that kept moving would have arrived and picked.
  StepSeconds(2);
  EXPECT_EQ(CookX(), x);
  EXPECT_EQ(player->kebab, nullptr);
  // From here each way of giving the cook an order is tried in turn: a walk button, a station and
  // a delivery.
  player->GoToRight();
  EXPECT_FALSE(player->goToRight) << "walk buttons wait for the pause to end";
  // Calls the market directly, so it is the market's own pause check that is tested and not the
  // one in the station's press handling.
  market->SelectObject(plates);
  EXPECT_EQ(player->selectItem, grill) << "a station pressed in the pause is not taken";
  player->DeliveryOfOrder();
  EXPECT_FALSE(player->delivery);

  market->pause = false;
  StepSeconds(2);
  EXPECT_FALSE(player->GetTarget);
  EXPECT_EQ(player->kebab, &kebab) << "picked on arrival after the pause";
}

// ---------- Delivering ----------

TEST_F(KitchenTest, DeliveringWhileTheCustomerWalksInServesNothingAndFreesTheCook) {
  Item* fridge = nullptr;
  Customer* customer = nullptr;
  Build([&] {
    fridge = Station("Fridge", 0.5f, [this](Item* i) { i->drinks = &doogh; });
    customer = GameObject::Create("Customer")->AddComponent<Customer>();
  });
  customerManager->customer = customer;
  // The customer exists and is assigned, so this flag alone is what keeps the delivery from
  // serving.
  customer->arrive = false;  // still on its way to the counter
  fridge->SelectObject();

  player->DeliveryOfOrder();
  EXPECT_TRUE(player->delivery);
  // The delivery point lies to the left, and the cook turns as soon as the order to deliver is
  // given.
  EXPECT_FALSE(player->FacingRight());
  int frames = 0;
  // The frame limit, about 2 s, keeps a cook that never arrives from hanging the run; the ASSERT
  // after the loop then reports it.
  while (player->GetTarget && frames < 60) {
    Step();
    ++frames;
  }
  ASSERT_FALSE(player->GetTarget);
  // 8 units at 9 a second take about 0.89 s. At the ordinary speed of 6 they would take 1.33 s,
  // outside the 0.1 tolerance, so the check tells the two speeds apart.
  EXPECT_NEAR(frames * eng::Engine::kHeadlessStep, 8 / 9.f, 0.1f) << "at AutoSpeed";
  EXPECT_NEAR(CookX(), -8, 0.05f);
  EXPECT_TRUE(player->delivery);
  EXPECT_EQ(player->drinks, &doogh) << "nothing served";
  EXPECT_FALSE(market->smoke->activeSelf());
  Step(2);
  // Arriving does not free the cook at once: `delivery` stays set for a short time even when
  // nothing was served, and presses on stations are ignored until it clears.
  EXPECT_TRUE(player->delivery) << "still busy 0.067 s after arriving";
  Step(2);
  EXPECT_FALSE(player->delivery) << "free again 0.1 s after arriving";
  EXPECT_EQ(player->drinks, &doogh);
}

TEST_F(KitchenTest, DeliveryToAWaitingCustomerServesHandsOverAfterHalfASecondAndFreesTheCook) {
  Item *plates = nullptr, *fridge = nullptr;
  Customer* customer = nullptr;
  Order* order = nullptr;
  std::vector<GameObject*> ticks;
  Build([&] {
    plates = PlateStation(0.3f);
    fridge = Station("Fridge", 0.5f, [this](Item* i) { i->drinks = &doogh; });
    customer = GameObject::Create("Customer")->AddComponent<Customer>();
    order = GameObject::Create("Order")->AddComponent<Order>();
    // One tick mark for each part of an order, hidden at first; index 2 is the drink's, as checked
    // below.
    for (int i = 0; i < 4; ++i) {
      ticks.push_back(GameObject::Create("Tick" + std::to_string(i)));
      ticks.back()->SetActive(false);
    }
    // A small controller with the parameters the cook's code may set. Only "Give" has a state and
    // a transition, as that is the only animation this test looks at.
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->AddBool("Move");
    controller->AddFloat("SpeedMove", 1);
    for (const char* t : {"SelectItem", "Give", "RecycleBin"}) controller->AddTrigger(t);
    controller->AddClip("Idle", 1, true);
    controller->AddClip("Give", 0.5f);
    controller->AddState("Idle", "Idle");
    controller->AddState("Give", "Give");
    controller->AddTransition("Idle", "Give").OnTrigger("Give");
    player->an = player->gameObject()->AddComponent<eng::Animator>(controller);
  });
  order->drinks = &doogh;
  customer->order = order;
  // Both flags are needed for a customer who can be served: at the counter, and with an order
  // under way.
  customer->arrive = customer->startOrder = true;
  customer->timePatience = 100;
  // Patience is counted from this moment, and 100 s is far longer than the test runs, so the
  // customer does not leave in the middle of it.
  customer->timerPatience = eng::Time::time;
  customerManager->customer = customer;
  // These are set directly because no customer walks in and orders here; the delivery code then
  // finds the market as it would be with an order open.
  market->ticks = ticks;
  market->deliveryOrder = true;
  // The order asks for the drink alone, so the plate is something extra that must not be handed
  // over.
  plates->SelectObject();
  fridge->SelectObject();

  player->DeliveryOfOrder();
  int frames = 0;
  while (player->GetTarget && frames < 60) {
    Step();
    ++frames;
  }
  ASSERT_FALSE(player->GetTarget);
  // Ticks and hand-over of the food happen in the frame of arrival; closing the order waits for
  // the half second checked below.
  EXPECT_TRUE(ticks[2]->activeSelf()) << "the drink is ticked";
  EXPECT_EQ(player->drinks, nullptr) << "handed over";
  EXPECT_FALSE(player->plate.empty()) << "the empty plate stays with the cook";
  EXPECT_TRUE(market->smoke->activeSelf());
  // The animator takes up the trigger in the next update, so the state is read one frame later.
  Step();
  EXPECT_TRUE(player->an->IsInState("Give"));

  // With the frame above this makes about 0.43 s since arriving, and the next 0.14 s brings it to
  // about 0.57 s. The two checks so stand on either side of the 0.5 s hand-over.
  StepSeconds(0.4f);
  EXPECT_TRUE(market->deliveryOrder) << "not handed over before 0.5 s";
  StepSeconds(0.14f);
  EXPECT_FALSE(market->deliveryOrder) << "complete order: closed by the hand-over";
  // The cook stays busy a little past the hand-over, so closing the order and freeing the cook are
  // two separate steps.
  EXPECT_TRUE(player->delivery);
  StepSeconds(0.1f);
  EXPECT_FALSE(player->delivery);
}

TEST_F(KitchenTest, PressingAFarStationWhileDeliveringIsIgnored) {
  Item* far = nullptr;
  Build([&] { far = PlateStation(5); });
  player->DeliveryOfOrder();
  Step();
  far->SelectObject();
  // The target is still the delivery point: the press must neither redirect the walk nor be
  // remembered as a pick.
  EXPECT_FLOAT_EQ(player->target.x, -8);
  EXPECT_TRUE(player->plate.empty());
}

// ---------- Pressing a station ----------

// Press lengths around timeClick (0.4 s): a shorter press is a tap that sends the cook, a longer
// one shows the name and sends nobody. (The scene test plays one of each through real input.)
TEST_F(KitchenTest, PressLengthDecidesBetweenTapAndHold) {
  struct Case {
    float seconds;
    bool hold;
  };
  for (Case c : {Case{0.1f, false}, Case{0.3f, false}, Case{0.5f, true}, Case{1.5f, true}}) {
    SCOPED_TRACE(c.seconds);
    Item* far = nullptr;
    GameObject* namePopup = nullptr;
    Build([&] {
      // Far beyond the reach of 1.5, so a tap leaves the cook walking with GetTarget set, which is
      // easy to tell from a hold that sends nobody.
      far = Station("Grill", 6, [this](Item* i) { i->kebab = &kebab; });
      GameObject* screen = GameObject::Create("Ui");
      namePopup = GameObject::Create("NameItem", screen);
      Ui* ui = screen->AddComponent<Ui>();
      ui->objNameItem = namePopup;
      // The same object plays both parts, the one that is shown and the one that is placed.
      ui->trNameItem = namePopup;
      market->ui = ui;
    });
    namePopup->SetActive(false);

    far->onClickDown();
    // Time passes with the press still down, because the hold is decided while the frames run and
    // not at the release.
    StepSeconds(c.seconds);
    EXPECT_EQ(far->isHold, c.hold);
    EXPECT_EQ(namePopup->activeSelf(), c.hold) << "the name shows once the press outlasts timeClick";
    far->onClickUp();
    EXPECT_FALSE(far->click);
    EXPECT_FALSE(far->isHold);
    EXPECT_FALSE(namePopup->activeSelf()) << "and hides on release";
    // A tap acts on release, so the walk can only begin now. After a hold the release just ends
    // the press and no station is selected.
    EXPECT_EQ(player->GetTarget, !c.hold);
    EXPECT_EQ(player->selectItem, c.hold ? nullptr : far);
    eng::SceneManager::UnloadAll();
    eng::SceneManager::ClearRegistry();
  }
}

TEST_F(KitchenTest, ReleaseAwayFromTheStationEndsThePress) {
  Item* station = nullptr;
  Build([&] { station = PlateStation(6); });
  // The press starts on the station directly, while the pointer events below go to a spot on the
  // screen. The station has to notice the release from the input state, since its own onClickUp is
  // not called for it.
  station->onClickDown();
  eng::Input::InjectPointer(eng::PointerPhase::Down, 100, 100);
  // One frame for each pointer phase, so that down and up are not seen together.
  Step();
  eng::Input::InjectPointer(eng::PointerPhase::Up, 100, 100);
  Step();
  EXPECT_FALSE(station->click);
  station->onClickUp();  // a late release over the station sends nobody
  EXPECT_FALSE(player->GetTarget);
}

TEST_F(KitchenTest, StationIgnoresPressesOutsideTheShiftAndWhileDelivering) {
  Item* station = nullptr;
  Build([&] { station = PlateStation(6); });
  // Each condition is tried by itself: first no shift, then a shift with the cook on a delivery.
  market->isPlaying = false;
  station->onClickDown();
  EXPECT_FALSE(station->click);
  market->isPlaying = true;
  player->DeliveryOfOrder();
  station->onClickDown();
  EXPECT_FALSE(station->click);
}

// ---------- Stations for sale and unlocked stations ----------

TEST_F(KitchenTest, StationsForSaleKeepTheirLastEntriesAfterPurchases) {
  std::vector<Item*> forSale;
  Build([&] {
    // The stations stand at x = 3 to 7 and all sell the same salad, so only their place in the
    // list tells them apart.
    for (int i = 0; i < 5; ++i)
      forSale.push_back(Station("ForSale" + std::to_string(i), 3.f + i, [this](Item* it) { it->withFood = &salad; }));
  });
  itemManager->MainCountNotAvailable = 5;
  itemManager->notAvailableItem = forSale;
  // Nothing has been stored yet, so the full count of 5 applies and the list is left whole.
  itemManager->CheckNotAvailableItem();
  EXPECT_EQ(itemManager->notAvailableItem.size(), 5u) << "a new game has all five for sale";

  itemManager->RemoveNotAvailableItem(forSale[0]);
  itemManager->RemoveNotAvailableItem(forSale[1]);
  // Five less two. Only this number is stored, not which stations were bought.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("CountNotAvailableItem", -1), 3);

  // The next scene starts from the editor list again.
  itemManager->notAvailableItem = forSale;
  itemManager->CheckNotAvailableItem();
  // With 3 left of 5, the first two entries are dropped and the rest kept. This gives the right
  // stations because purchases were made from the front of the list; the stored count could not
  // describe another order.
  EXPECT_EQ(itemManager->notAvailableItem, (std::vector<Item*>{forSale[2], forSale[3], forSale[4]}));
  market->isPlaying = false;
  // The third station stands at x = 3 + 2 = 5, the first argument here, and it now heads the list
  // of those still for sale.
  EXPECT_EQ(market->IsBuyingItem(5, 3.5f), forSale[2]) << "the shop offers the third";
}

TEST_F(KitchenTest, UnlockedStationsAreShownAndListedByKind) {
  std::vector<Item*> stations;
  Build([&] {
    stations.push_back(Station("Pot", 1, [this](Item* i) { i->mainFood = &rice; }));
    stations.push_back(Station("Stew", 2, [this](Item* i) { i->stew = &stew; }));
    stations.push_back(Station("Salad", 3, [this](Item* i) { i->withFood = &salad; }));  // locked
    stations.push_back(PlateStation(4));                                                 // no food
    // All start hidden, so any that is active later was shown by CheckAvailableItem.
    for (Item* s : stations) s->gameObject()->SetActive(false);
  });
  itemManager->items = stations;
  itemManager->CheckAvailableItem();
  // The list is filled from the end backwards, and both the locked salad and the plate stack,
  // which has no food, are left out.
  EXPECT_EQ(itemManager->availableItem, (std::vector<Item*>{stations[1], stations[0]})) << "last to first";
  EXPECT_EQ(itemManager->AvalaibleMainfoods, std::vector<MainFood*>{&rice});
  EXPECT_EQ(itemManager->AvalaibleStews, std::vector<Stew*>{&stew});
  EXPECT_TRUE(itemManager->AvalaibleWithFoods.empty());
  EXPECT_TRUE(stations[0]->gameObject()->activeSelf());
  EXPECT_FALSE(stations[2]->gameObject()->activeSelf()) << "a locked station stays hidden";

  // Written straight to the store under the salad's unlock key, as a purchase in the shop would
  // leave it.
  platform::PlayerPrefs::SetInt("Buy_Salad", 1);
  itemManager->CheckAvailableItem();
  // The lists are rebuilt at each check, so a station unlocked during play appears without loading
  // the scene again.
  EXPECT_EQ(itemManager->AvalaibleWithFoods, std::vector<WithFood*>{&salad});
  EXPECT_TRUE(stations[2]->gameObject()->activeSelf());
}

TEST_F(KitchenTest, StoryRiceDishIsLockedWheneverTheStoryHasNotUnlockedIt) {
  MainManager* mm = nullptr;
  Item* story = nullptr;
  Build([&] {
    mm = GameObject::Create("Main")->AddComponent<MainManager>();
    story = Station("DampokhtakPot", 1, [this](Item* i) { i->mainFood = &dampokhtak; });
    story->gameObject()->SetActive(false);
  });
  // The story's station is known to the manager twice, by this pointer and in the ordinary list,
  // which is why the test later checks that it is listed once.
  itemManager->dampokhtak = story;
  itemManager->items = {story};
  auto available = [&] {
    auto& a = itemManager->availableItem;
    return std::find(a.begin(), a.end(), story) != a.end();
  };

  // On its own this stored 1 would make the dish count as bought. The story's flag has to win over
  // it.
  platform::PlayerPrefs::SetInt("Buy_Dampokhtak", 1);  // bought before
  mm->SetIsDampokhtakAvailble(false);
  // The story flag takes effect here: the check locks or unlocks the dish, and so has to run after
  // each change of the flag.
  itemManager->CheckAvailableItem();
  EXPECT_FALSE(available());
  EXPECT_FALSE(dampokhtak.isBuy());
  EXPECT_FALSE(story->gameObject()->activeSelf());

  mm->SetIsDampokhtakAvailble(true);
  itemManager->CheckAvailableItem();
  EXPECT_TRUE(available());
  EXPECT_EQ(itemManager->availableItem.size(), 1u) << "listed once";
  // The story opens the dish by taking its price from 300 to 0, since a price of 0 counts as
  // owned.
  EXPECT_EQ(dampokhtak.addPrice, 0);
  EXPECT_TRUE(story->gameObject()->activeSelf());

  // Later in the same run the story takes it back: its price of 0 must not keep it unlocked.
  mm->SetIsDampokhtakAvailble(false);
  // Hidden by hand again, so the last checks are about the list, the unlock state and the price.
  story->gameObject()->SetActive(false);
  itemManager->CheckAvailableItem();
  EXPECT_FALSE(available());
  EXPECT_FALSE(dampokhtak.isBuy());
  // The original price has to come back, because at 0 the stored value would be ignored and the
  // dish could not be locked.
  EXPECT_EQ(dampokhtak.addPrice, 300);
}

// ---------- Tweens of stations and tray slots ----------

TEST_F(KitchenTest, BounceGoesUpDownAndBackAndIgnoresASecondBounceMeanwhile) {
  Item* station = nullptr;
  Build([&] { station = PlateStation(6); });
  GameObject* g = station->gameObject();
  // A scale other than 1 shows that the bounce works relative to the object's own size: the peak
  // is 2 x 1.3 = 2.6 and the dip is 2 x 0.8 = 1.6.
  g->transform.localScale = {2, 2};
  // The station was given only an Item, so the animation has to have been provided by the Item
  // itself.
  ItemAnimation* anim = station->_animation;
  ASSERT_NE(anim, nullptr);
  anim->Bounce();
  float lo = 2, hi = 2;
  for (int i = 0; i < 12; ++i) {
    Step();
    // Called in the middle of the movement, when the scale is not 2. A bounce that started over
    // from here would take the wrong size as its base and miss the peak, the dip or the final
    // size.
    if (i == 1) anim->Bounce();  // ignored while bouncing
    lo = std::min(lo, g->transform.localScale.x);
    hi = std::max(hi, g->transform.localScale.x);
  }
  EXPECT_NEAR(hi, 2.6f, 0.01f);
  EXPECT_NEAR(lo, 1.6f, 0.01f);
  // The end size is checked together with the flag: the scale must be back at its start, and the
  // flag cleared so that a later bounce can run.
  EXPECT_FLOAT_EQ(g->transform.localScale.x, 2);
  EXPECT_FALSE(anim->isBouncing);
}

}  // namespace
