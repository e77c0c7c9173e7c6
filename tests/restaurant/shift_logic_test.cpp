// The shift's logic over a small fixture scene: order matching and ticks, hand-over and payment,
// customers' patience and order choice, pause and focus, the end of the shift, the coin bonus,
// the voice channel and the order reader.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/Core.h"
#include "core/UserData.h"
#include "economy/CoinSystem.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "narrative/LanguageHandler.h"
#include "restaurant/VoicePlayer.h"
#include "platform/Preferences.h"
#include "restaurant/Coin.h"
#include "restaurant/Customer.h"
#include "restaurant/CustomerData.h"
#include "restaurant/DataFood.h"
#include "restaurant/Market.h"
#include "restaurant/Order.h"
#include "restaurant/OrderList.h"
#include "restaurant/Player.h"
#include "restaurant/PlayerData.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/ShiftVoices.h"
#include "restaurant/Stations.h"
#include "support/TempStore.h"

using eng::GameObject;
using eng::Time;
using eng::Vec2;
using nlohmann::json;

namespace {

// Prices are distinct powers of two so a sum names exactly the foods it holds.
const json kFoods = {
    {"mainFoods",
     {{{"Name", "Chelow"},
       {"purchasePrice", 1},
       {"text", "ﻮﻠﭼ"},
       {"audio", "Sounds/Voices/Food/Chelow"},
       {"allowChoiceStew", {"GhormehSabzi", "Gheymeh", "Fesenjan"}},
       {"allowChoiceKebab", {"Joojeh", "Koobideh"}}},
      {{"Name", "ZereshkPolo"},
       {"purchasePrice", 2},
       {"audio", "Sounds/Voices/Food/ZereshkPolo"},
       {"allowChoiceStew", json::array()},
       {"allowChoiceKebab", {"Joojeh"}}}}},
    {"stews",
     {{{"Name", "GhormehSabzi"}, {"purchasePrice", 4}, {"audio", "Sounds/Voices/Food/GhormehSabzi"}},
      {{"Name", "Gheymeh"}, {"purchasePrice", 8}},
      {{"Name", "Fesenjan"}, {"purchasePrice", 16}, {"addPrice", 500}}}},
    {"kebabs",
     {{{"Name", "Joojeh"}, {"purchasePrice", 32}, {"text", "ﻪﺟﻮﺟ"}, {"audio", "Sounds/Voices/Food/Joojeh"}},
      {{"Name", "Koobideh"}, {"purchasePrice", 64}}}},
    {"drinks",
     {{{"Name", "Doogh"}, {"purchasePrice", 128}, {"audio", "Sounds/Voices/Food/Doogh"}},
      {{"Name", "Nooshabeh"}, {"purchasePrice", 256}}}},
    {"withFoods",
     {{{"Name", "MastoKhiar"}, {"purchasePrice", 512}, {"audio", "Sounds/Voices/Food/MastoKhiar"}},
      {{"Name", "Torshi"}, {"purchasePrice", 1024}}}},
};

// Looked up by name in SetUp, so tests name foods without repeating strings. The pointers come
// from the DataFood that SetUp loads, and TearDown resets it.
struct Foods {
  MainFood* chelow = nullptr;
  MainFood* zereshk = nullptr;
  Stew* ghormeh = nullptr;
  Stew* gheymeh = nullptr;
  // Its addPrice of 500 in kFoods is what sets it apart; tests that need an order the kitchen
  // cannot offer use this stew.
  Stew* fesenjan = nullptr;  // locked
  Kebab* joojeh = nullptr;
  Kebab* koobideh = nullptr;
  Drinks* doogh = nullptr;
  Drinks* nooshabeh = nullptr;
  WithFood* masto = nullptr;
  WithFood* torshi = nullptr;
};

// One of each kind a cook can carry (or an order can name); nullptr = none.
struct Plate {
  // Tests fill a Plate by position: rice, kebab, stew, drink, side. Plate{nullptr, nullptr,
  // ghormeh, doogh} is therefore a stew with a drink and no rice, and reordering these fields
  // would change the meaning of each such literal.
  MainFood* rice = nullptr;
  Kebab* kebab = nullptr;
  Stew* stew = nullptr;
  Drinks* drink = nullptr;
  WithFood* side = nullptr;
};

// Silent mono clip whose length comes from its sample count: 1.5 s gives 12000 samples at 8000 per
// second. Callers hand the raw pointer to voices and the channel, so the returned shared_ptr has
// to stay in the test for as long as those may use it.
std::shared_ptr<eng::AudioClip> Clip(const std::string& name, float seconds) {
  return eng::AudioClip::FromSamples(name, std::vector<int16_t>(size_t(seconds * 8000), 0), 1, 8000);
}

// A test calls Build once per scene, sets the fields it cares about, then drives the real Market,
// CustomerManager and VoicePlayer by stepping headless frames. The expected values in the tests
// rest on the numbers set in SetUp and Build, so changing one of those shifts many expectations.
class ShiftLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Error lines are kept so a test can assert that a bad value was reported. The lambda holds
    // this, which is why TearDown replaces the sink before the fixture dies.
    eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) errors_.push_back(line);
    });
    // Opened before the engine and the data load, and closed after they are gone in TearDown, so
    // nothing between them reads or writes saved values with no store open.
    store_.Open("shift");
    eng::Engine::Init({.headless = true});
    eng::Audio::Init(true);
    eng::Input::Init();
    // A fixed seed keeps the random order and voice choices the same from run to run; tests that
    // want to try several sequences seed again themselves.
    eng::Random::Seed(7);

    DataFood& data = DataFood::LoadFrom(kFoods);
    food_.chelow = data.FindMainFood("Chelow");
    food_.zereshk = data.FindMainFood("ZereshkPolo");
    food_.ghormeh = data.FindStew("GhormehSabzi");
    food_.gheymeh = data.FindStew("Gheymeh");
    food_.fesenjan = data.FindStew("Fesenjan");
    food_.joojeh = data.FindKebab("Joojeh");
    food_.koobideh = data.FindKebab("Koobideh");
    food_.doogh = data.FindDrinks("Doogh");
    food_.nooshabeh = data.FindDrinks("Nooshabeh");
    food_.masto = data.FindWithFood("MastoKhiar");
    food_.torshi = data.FindWithFood("Torshi");
    // A null from a mistyped name would look just like an empty Plate slot, so a failed lookup
    // here stops the test before its body runs.
    ASSERT_TRUE(food_.chelow && food_.torshi && food_.fesenjan);
    // The 20 is the base patience in seconds. The 99 differs from the manager's own 5 on purpose
    // of contrast: a patience of 35 for three items can only come from the 5.
    CustomerData::LoadFrom({{"timePatience", 20}, {"addTimePatience", 99}});
  }

  // The engine goes down first because scene objects hold pointers to foods, and only then is the
  // food data reset. The log sink is removed last, so errors logged during the shutdown are still
  // collected.
  void TearDown() override {
    eng::Engine::Shutdown();
    eng::SceneManager::ClearRegistry();
    eng::Input::Shutdown();
    eng::Audio::Shutdown();
    DataFood::Reset();
    CustomerData::Reset();
    PlayerData::Reset();
    store_.Close();
    eng::Log::SetSink({});
  }

  // Builds the fixture shift. `templates` become the scene's order templates; `first` its first
  // orders; `figures` how many customer figures walk in turn. `extra` runs last inside the build.
  void Build(std::vector<Plate> templates, std::vector<Plate> first = {}, int figures = 2,
             std::function<void()> extra = {}) {
    // The arguments are copied into the builder because the registry holds on to it after Build
    // returns. The scene's objects are reached through this, so each build overwrites the
    // fixture's pointers.
    eng::SceneManager::Register("ShiftFixture", [&, templates, first, figures, extra](eng::Scene&) {
      GameObject::Create("Core")->AddComponent<Core>()->SetEnabled(false);

      GameObject* root = GameObject::Create("Market");
      market_ = root->AddComponent<Market>();
      // Two minutes of shift. Tests that wait for several customers raise it after Build, and the
      // one about the closing bell lowers it to 8, in each case before StartGame.
      market_->GameTime = 120;
      // With no bonus, the coins paid equal the plain sum of prices, such as 128 for one Doogh.
      // Bonus tests set their own percentage.
      market_->percentage = 0;
      // The index is the meaning: 0 is rice together with its kebab, 1 stew, 2 drink, 3 side dish.
      // A kebab has no tick of its own.
      for (int i = 0; i < 4; ++i) {
        GameObject* tick = GameObject::Create("Tick" + std::to_string(i), root);
        tick->SetActive(false);
        market_->ticks.push_back(tick);
      }
      market_->trDesk = GameObject::Create("Desk", root);
      market_->mainFoods = {food_.chelow, food_.zereshk};

      GameObject* coinObj = GameObject::Create("Coin", root);
      coin_ = coinObj->AddComponent<Coin>();
      market_->coin = coin_;
      GameObject* tallyObj = GameObject::Create("Tally", root);
      tally_ = tallyObj->AddComponent<CoinMarket>();
      market_->coinManager = tallyObj->AddComponent<CoinManager>();
      market_->coinManager->coinMarket = tally_;

      GameObject* list = GameObject::Create("OrderList", root);
      list_ = list->AddComponent<FinalOrders>();
      // Makes one line of the list: fills the list's object and sprite fields through the two
      // reference parameters and returns the line's component. The object is switched off last,
      // after its components are added.
      auto line = [&](const std::string& name, eng::GameObject*& obj, eng::SpriteRenderer*& sr) {
        obj = GameObject::Create(name, list);
        sr = obj->AddComponent<eng::SpriteRenderer>();
        obj->SetActive(false);
        return obj->AddComponent<ItemFinalOrder>();
      };
      list_->itemMainFood = line("MainFood", list_->objectMainFood, list_->srMainFood);
      list_->itemStew = line("Stew", list_->objectStew, list_->srStew);
      list_->itemDrink = line("Drink", list_->objectDrink, list_->srDrink);
      list_->itemWithFood = line("WithFood", list_->objectWithFood, list_->srWithFood);
      // The kebab picture hangs under the main food line, so it shows and hides with that line.
      // This has to follow the call that creates objectMainFood.
      list_->srKebab = GameObject::Create("Kebab", list_->objectMainFood)->AddComponent<eng::SpriteRenderer>();
      list->SetActive(false);
      market_->finalOrders = list_;
      market_->orderReport = GameObject::Create("Report", root)->AddComponent<OrderReport>();

      GameObject* reader = GameObject::Create("Reader", root);
      reader_ = reader->AddComponent<OrderDescriber>();
      reader_->_source = reader->AddComponent<eng::AudioSource>();

      GameObject* voices = GameObject::Create("Voices", root);
      voice_ = voices->AddComponent<VoicePlayer>();
      voice_->mainAudio = voices->AddComponent<eng::AudioSource>();
      market_->voicePlayer = voice_;

      GameObject* cook = GameObject::Create("Cook", root);
      player_ = cook->AddComponent<Player>();
      player_->pointStart = {0, 0};
      // The counter lies at x = 0, which is also where the cook starts. Tests that need a long
      // walk move the cook away along x.
      player_->pointOfDelivery = 0;
      market_->player = player_;

      GameObject* people = GameObject::Create("Customers", root);
      cm_ = people->AddComponent<CustomerManager>();
      // Seconds of patience added per ordered item, on top of the base 20.
      cm_->addTimePatience = 5;
      // Seconds of patience a wrong delivery takes away.
      cm_->AmountLowPatience = 5;
      cm_->startPointCustomer = {-10, 0};
      cm_->endPointCustomer = {0, 0};
      cm_->objPatience = GameObject::Create("Patience", people);
      market_->customerManager = cm_;
      for (int i = 0; i < figures; ++i) {
        GameObject* fig = GameObject::Create("Figure" + std::to_string(i), people);
        auto* c = fig->AddComponent<Customer>();
        c->customerManager = cm_;
        // The walk in takes two seconds, during which a customer exists but its order is not yet
        // open.
        c->timeArrive = 2;
        c->imageHead = "emoji:🧔";
        // Figures start switched off and are brought in one after another. With a single figure
        // the next customer is the same object again, so tests that tell visits apart by pointer
        // need at least two.
        fig->SetActive(false);
        cm_->customers.push_back(c);
      }
      GameObject* templatesObj = GameObject::Create("Orders", root);
      // All orders are components of one object; what identifies an order in the tests is its
      // Order pointer, in the sequence of the Build arguments.
      for (const Plate& p : templates) cm_->orders.push_back(MakeOrder(templatesObj, p));
      for (const Plate& p : first) cm_->FirstOrders.push_back(MakeOrder(templatesObj, p));

      GameObject::Create("Scenery", root)->AddComponent<Environment>();
      // Runs when every fixture pointer is set, so it can add voices to the customers, attach an
      // ItemManager or replace the templates before the first frame.
      if (extra) extra();
    });
    ASSERT_NE(eng::SceneManager::LoadSceneNow("ShiftFixture"), nullptr);
    Step();  // first frame: the controller starts and the scenery reports
  }

  // Slots the Plate leaves out become nullptr, meaning not ordered. The component belongs to the
  // owner object, so the order lasts as long as the scene.
  static Order* MakeOrder(GameObject* owner, const Plate& p) {
    Order* o = owner->AddComponent<Order>();
    o->mainFood = p.rice;
    o->kebab = p.kebab;
    o->stew = p.stew;
    o->drinks = p.drink;
    o->withFood = p.side;
    return o;
  }

  // Time moves only through here: one frame adds one fixed headless step, so nothing depends on
  // the speed of the machine.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::Engine::Frame(eng::Engine::kHeadlessStep);
  }
  // Adding 0.5 before the cast rounds to the nearest whole frame. A quotient of 59.9999 becomes 60
  // frames instead of being cut to 59.
  void StepSeconds(float s) { Step(int(s / eng::Engine::kHeadlessStep + 0.5f)); }
  // Tests the condition before each frame, so one that already holds costs no time, and once more
  // after the last frame. The limit counts 30 frames per second, so the default 20 gives at most
  // 600 frames and a condition that never comes true ends in false instead of a hang.
  bool StepUntil(const std::function<bool()>& pred, float maxSeconds = 20) {
    for (int i = 0; i < int(maxSeconds * 30); ++i) {
      if (pred()) return true;
      Step();
    }
    return pred();
  }

  Customer* customer() const { return cm_->customer; }
  // Both flags are needed: arrive says the walk is over, startOrder that the order is open and
  // patience runs. It is false, not a crash, while there is no customer.
  bool AtCounter() const { return customer() && customer()->arrive && customer()->startOrder; }
  // Starts the shift and waits for the first customer to reach the counter.
  void StartAndWaitForCustomer() {
    market_->StartGame();
    ASSERT_TRUE(StepUntil([this] { return AtCounter(); }));
  }
  // Remaining patience of the customer at the counter, in seconds.
  float PatienceLeft() const { return customer()->timePatience - (Time::time - customer()->timerPatience); }

  // Overwrites all five slots, so whatever the cook held from an earlier trip is gone even where
  // the Plate names nothing.
  void Carry(const Plate& p) {
    player_->mainFood = p.rice;
    player_->kebab = p.kebab;
    player_->stew = p.stew;
    player_->drinks = p.drink;
    player_->withFood = p.side;
  }
  // What the cook does at the counter: match, then hand over.
  void Deliver(const Plate& p) {
    Carry(p);
    // The order of these calls matters: CheckItem sets the ticks and counts wrong items,
    // CheckOrderForDelivery judges from the ticks whether the order is complete, and HandOver acts
    // on the result. The cook's walk is skipped.
    market_->CheckItem();
    market_->CheckOrderForDelivery();
    market_->HandOver();
  }
  std::vector<bool> Ticks() const {
    std::vector<bool> out;
    for (int i = 0; i < 4; ++i) out.push_back(market_->IsTickShown(i));
    return out;
  }

  // Keeps saved values apart for the length of one test.
  testsupport::TempStore store_;
  // Filled by the log sink for the whole test, so a test that checks one particular message clears
  // it first.
  std::vector<std::string> errors_;
  Foods food_;
  // This and the pointers below are set by Build and owned by the scene. They are stale once the
  // scene is unloaded, until the next Build sets them again.
  Market* market_ = nullptr;
  Coin* coin_ = nullptr;
  CoinMarket* tally_ = nullptr;
  FinalOrders* list_ = nullptr;
  OrderDescriber* reader_ = nullptr;
  VoicePlayer* voice_ = nullptr;
  Player* player_ = nullptr;
  CustomerManager* cm_ = nullptr;
};

// ---- Tick rules -------------------------------------------------------------------------------

struct TickCase {
  const char* what;
  // Called with food_ inside the loop, so the table describes plates without holding food pointers
  // itself.
  std::function<Plate(const Foods&)> order, carried;
  std::vector<bool> ticks;
  // Expected count of wrong items for this one trip. Carrying nothing is not a mistake and counts
  // 0, though the order stays incomplete.
  int wrong;
  bool complete;
  // Sum of the prices, compared only when complete is true; the zeros in the other rows are never
  // checked.
  int value;  // of a complete order
};

// Calls the matching directly, with no customer and no running shift, so each row shows the rules
// alone without patience or payment.
TEST_F(ShiftLogicTest, OneTripIsJudgedPartByPart) {
  Build({});
  const std::vector<TickCase> cases = {
      {"rice with its kebab",
       [](auto& f) {
         return Plate{f.chelow, f.joojeh};
       },
       [](auto& f) {
         return Plate{f.chelow, f.joojeh};
       },
       {true, false, false, false},
       0,
       true,
       1 + 32},
      {"right rice without the ordered kebab",
       [](auto& f) {
         // The rice is right, yet tick 0 stays off because rice and kebab are judged as one part.
         // The missing kebab makes it one wrong item.
         return Plate{f.chelow, f.joojeh};
       },
       [](auto& f) { return Plate{f.chelow}; },
       {false, false, false, false},
       1,
       false,
       0},
      {"the kebab alone, no rice",
       [](auto& f) {
         return Plate{f.chelow, f.joojeh};
       },
       [](auto& f) {
         return Plate{nullptr, f.joojeh};
       },
       {false, false, false, false},
       1,
       false,
       0},
      {"a kebab nobody ordered beside the rice",
       [](auto& f) { return Plate{f.chelow}; },
       [](auto& f) {
         // An unordered kebab spoils the rice it lies beside: no tick, and two wrong items rather
         // than one.
         return Plate{f.chelow, f.joojeh};
       },
       {false, false, false, false},
       2,
       false,
       0},
      {"wrong rice",
       [](auto& f) { return Plate{f.chelow}; },
       [](auto& f) { return Plate{f.zereshk}; },
       {false, false, false, false},
       1,
       false,
       0},
      {"wrong drink with the right stew",
       [](auto& f) {
         return Plate{nullptr, nullptr, f.ghormeh, f.doogh};
       },
       [](auto& f) {
         // The parts are judged separately, so the wrong drink costs one wrong item but does not
         // take the stew's tick away.
         return Plate{nullptr, nullptr, f.ghormeh, f.nooshabeh};
       },
       {false, true, false, false},
       1,
       false,
       0},
      {"side dish only",
       [](auto& f) {
         return Plate{nullptr, nullptr, nullptr, nullptr, f.masto};
       },
       [](auto& f) {
         return Plate{nullptr, nullptr, nullptr, nullptr, f.masto};
       },
       {false, false, false, true},
       0,
       true,
       512},
      {"everything at once",
       [](auto& f) {
         // The prices are 1 + 64 + 8 + 128 + 1024 = 1225. As each price is its own power of two, a
         // missing or doubled food could not give the same total.
         return Plate{f.chelow, f.koobideh, f.gheymeh, f.doogh, f.torshi};
       },
       [](auto& f) {
         return Plate{f.chelow, f.koobideh, f.gheymeh, f.doogh, f.torshi};
       },
       {true, true, true, true},
       0,
       true,
       1 + 64 + 8 + 128 + 1024},
      {"nothing carried",
       [](auto& f) { return Plate{f.chelow}; },
       [](auto&) { return Plate{}; },
       {false, false, false, false},
       0,
       false,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Ticks outlast a trip, because an order may be brought in several. Without this reset a row
    // would inherit the ticks of the row before.
    market_->DeActiveTicks();
    Order* o = MakeOrder(market_->gameObject(), c.order(food_));
    // Puts the order where the matching looks for it, bypassing the random draw.
    cm_->choiceOrder = o;
    Carry(c.carried(food_));
    market_->CheckItem();
    EXPECT_EQ(Ticks(), c.ticks);
    EXPECT_EQ(market_->wrongItem, c.wrong);
    // Has to come after CheckItem, whose ticks it judges.
    EXPECT_EQ(market_->CheckOrderForDelivery(), c.complete);
    if (c.complete) {
      EXPECT_EQ(market_->PriceOfItems, c.value);
    }
  }
}

TEST_F(ShiftLogicTest, WrongDeliveryCostsExactlyTheFixedAmountOfPatience) {
  // Rice and kebab are two items, so patience is 20 + 5 * 2 = 30 s. About 28 are left after the
  // two-second wait, and 23 after the wrong delivery.
  Build({{food_.chelow, food_.joojeh}}, {}, 1);
  StartAndWaitForCustomer();
  StepSeconds(2);
  float before = PatienceLeft();
  Deliver({food_.chelow});  // right rice, no kebab
  // No frame passes between the two readings, so the whole difference is the penalty and the
  // tolerance covers float rounding only.
  EXPECT_NEAR(before - PatienceLeft(), 5.0f, 1e-4f);
  EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, false, false}));

  // The patience now runs out five seconds early.
  float left = PatienceLeft();
  // Stops 0.2 s before the shortened patience ends. The next 0.4 s cross that moment, so the order
  // must be open on one side of it and closed on the other.
  StepSeconds(left - 0.2f);
  EXPECT_TRUE(market_->deliveryOrder);
  StepSeconds(0.4f);
  EXPECT_FALSE(market_->deliveryOrder);
  EXPECT_FALSE(customer()->active) << "the customer walks out";
  // The scene's only figure comes straight back in with the next order.
  ASSERT_TRUE(StepUntil([this] { return AtCounter(); }, 10));
  EXPECT_TRUE(market_->deliveryOrder);
}

TEST_F(ShiftLogicTest, WrongDrinkBesideTheRightStewTicksTheStewAndCostsPatienceSilently) {
  // Voice keeps the raw pointer, so the clip is held here for the whole test.
  auto wrongLine = Clip("wrong-item", 1);
  Build({{nullptr, nullptr, food_.ghormeh, food_.doogh}}, {}, 1, [&] {
    for (Customer* c : cm_->customers) {
      c->npcVoice = c->gameObject()->AddComponent<NpcVoice>();
      c->npcVoice->voicePlayer = voice_;
      Voice v;
      v.type = int(NpcVoice::State::WrongItem);
      v.clip = {wrongLine.get()};
      c->npcVoice->voice.push_back(v);
    }
  });
  StartAndWaitForCustomer();
  // Silences any line begun at the arrival, so that a complaint would find the channel free
  // instead of having to wait for it.
  voice_->Stop();
  float before = PatienceLeft();
  Deliver({nullptr, nullptr, food_.ghormeh, food_.nooshabeh});
  EXPECT_TRUE(market_->IsTickShown(1));
  EXPECT_NEAR(before - PatienceLeft(), 5.0f, 1e-4f);
  // The channel's clip shows which line was given last, which makes it a usable sign that the
  // complaint was not started.
  EXPECT_NE(voice_->mainAudio->clip, wrongLine.get()) << "a delivery that set a tick gets no wrong-item line";

  // The same wrong drink alone sets no tick: now the customer complains.
  Deliver({nullptr, nullptr, nullptr, food_.nooshabeh});
  // The stew's tick was set by the delivery before. Only a tick set by the present delivery keeps
  // the customer quiet, so this time the line is heard.
  EXPECT_EQ(voice_->mainAudio->clip, wrongLine.get());
}

// ---- Customers --------------------------------------------------------------------------------

TEST_F(ShiftLogicTest, PatienceIsBasePlusFivePerOrderedItem) {
  Build({{food_.chelow, food_.joojeh, nullptr, food_.doogh}}, {}, 1);
  market_->StartGame();
  // Rice, kebab and drink count as three items although the kebab shares the rice's tick, giving
  // 35 s. The value is fixed as soon as the shift starts, before the customer arrives.
  EXPECT_FLOAT_EQ(customer()->timePatience, 20 + 5 * 3);
  ASSERT_TRUE(StepUntil([this] { return AtCounter(); }));
  // Nothing delivered: the customer leaves 35 s after reaching the counter.
  float arrived = Time::time;
  ASSERT_TRUE(StepUntil([this] { return !customer()->startOrder; }, 40));
  // Patience runs from the arrival at the counter, not from the start of the walk. The 0.1 s
  // allows for whole frames.
  EXPECT_NEAR(Time::time - arrived, 35.0f, 0.1f);
}

TEST_F(ShiftLogicTest, FirstOrdersComeInSequenceAndAnUnservedOneIsOfferedAgain) {
  Plate first0{nullptr, nullptr, nullptr, food_.doogh};
  Plate first1{nullptr, nullptr, nullptr, nullptr, food_.masto};
  Build({{food_.chelow}}, {first0, first1}, 2);
  // An unserved one-item visit lasts 25 s before the next walk in, so the shift is made long
  // enough for four visits.
  market_->GameTime = 600;
  StartAndWaitForCustomer();
  EXPECT_EQ(customer()->order, cm_->FirstOrders[0]);

  // Patience runs out: the next customer carries the same first order.
  Customer* angry = customer();
  // Comparing pointers works here because two figures take turns.
  ASSERT_TRUE(StepUntil([&] { return customer() != angry && AtCounter(); }, 60));
  EXPECT_EQ(customer()->order, cm_->FirstOrders[0]);
  // The index moves on only when a first order is served, so the customer who gave up did not use
  // it up.
  EXPECT_EQ(cm_->indexFirstOrder(), 0);

  Deliver(first0);
  // Changes within the hand-over itself; no frame has to pass.
  EXPECT_EQ(cm_->indexFirstOrder(), 1);
  Customer* served = customer();
  ASSERT_TRUE(StepUntil([&] { return customer() != served && AtCounter(); }, 20));
  EXPECT_EQ(customer()->order, cm_->FirstOrders[1]);

  Deliver(first1);
  served = customer();
  ASSERT_TRUE(StepUntil([&] { return customer() != served && AtCounter(); }, 20));
  EXPECT_EQ(customer()->order, cm_->orders[0]) << "after the first orders, the templates";
  // Two is the number of first orders: the index stops there and the templates take over.
  EXPECT_EQ(cm_->indexFirstOrder(), 2);
}

TEST_F(ShiftLogicTest, ThreeTemplatesGiveThreeDifferentOrdersThenANewCycle) {
  Build({{food_.chelow}, {nullptr, nullptr, food_.ghormeh}, {nullptr, nullptr, nullptr, food_.doogh}}, {}, 3);
  ASSERT_EQ(cm_->orderList.size(), 3u);
  // Several seeds rule out luck. Independent draws from three templates would give three different
  // ones with a chance of 6/27, and five times in a row in roughly one case in 1800.
  for (uint64_t seed : {1u, 2u, 3u, 42u, 1234u}) {
    eng::Random::Seed(seed);
    std::set<Order*> seen;
    for (int i = 0; i < 3; ++i) {
      // Called without a running shift: the draw alone is under test, not the walk in.
      cm_->MakeCustomerAndOrder();
      seen.insert(cm_->choiceOrder);
    }
    EXPECT_EQ(seen.size(), 3u) << "seed " << seed;
    // The list of drawn orders empties when the last template has been used. That also lets the
    // next seed begin with a full cycle.
    EXPECT_TRUE(cm_->previusOrders.empty()) << "the fourth draw starts a new cycle";
  }
}

TEST_F(ShiftLogicTest, TemplatesWithLockedFoodsAreNotOffered) {
  Build({{food_.chelow}, {nullptr, nullptr, food_.fesenjan}, {nullptr, food_.joojeh}, {}});
  // Fesenjan is locked; a kebab without its rice can never be served; an empty template is kept.
  ASSERT_EQ(cm_->orderList.size(), 2u);
  // The servable templates are listed from last to first, so the empty template at index 3 comes
  // before the rice at index 0.
  EXPECT_EQ(cm_->orderList[0], cm_->orders[3]);
  EXPECT_EQ(cm_->orderList[1], cm_->orders[0]);
  food_.fesenjan->SetIsBuy(true);
  // Buying does not refresh the list here; CheckOrder rebuilds it. The stew returns and makes
  // three, while the lone kebab stays out.
  cm_->CheckOrder();
  EXPECT_EQ(cm_->orderList.size(), 3u);
}

TEST_F(ShiftLogicTest, NothingServableStillGivesAnOrderTheKitchenCanMake) {
  ItemManager* items = nullptr;
  // Every template names the locked stew; the open stations serve rice with chicken and a drink.
  Build({{nullptr, nullptr, food_.fesenjan}}, {}, 1, [&] {
    items = GameObject::Create("Items")->AddComponent<ItemManager>();
    market_->itemManager = items;
  });
  // Only what the open stations offer may appear in the substitute order: one rice and one drink,
  // with no stew.
  items->AvalaibleMainfoods = {food_.chelow};
  items->AvalaibleDrinks = {food_.doogh};
  food_.chelow->AvailableItem();
  // Confirms the premise: with no template left, StartGame has to put an order together from the
  // open stations.
  ASSERT_TRUE(cm_->orderList.empty());
  market_->StartGame();
  Order* o = cm_->choiceOrder;
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->mainFood, food_.chelow);
  // Chelow allows both kebabs or none, so the test accepts any of the three and does not depend on
  // the random sequence.
  ASSERT_TRUE(o->kebab == nullptr || o->kebab == food_.joojeh || o->kebab == food_.koobideh);
  EXPECT_TRUE(CustomerManager::IsServable(o));
}

TEST_F(ShiftLogicTest, RandomSlotsWithNothingToDrawStayEmpty) {
  ItemManager* items = nullptr;
  Build({}, {}, 1, [&] {
    items = GameObject::Create("Items")->AddComponent<ItemManager>();
    market_->itemManager = items;
    // The stew and drink are filled beforehand to look like the result of an earlier draw. Slots
    // that were empty from the start could not show whether a draw clears them.
    Order* o = MakeOrder(market_->gameObject(), {nullptr, nullptr, food_.gheymeh, food_.nooshabeh});
    o->mainFoodRandomize = o->stewRandomize = o->kebabRandomize = o->drinkRandomize = true;
    cm_->orders = {o};
  });
  // Only ZereshkPolo is open: it allows no stew, and no drink station is open.
  items->AvalaibleMainfoods = {food_.zereshk};
  // Marks the rice as open, in addition to its place in the station list above.
  food_.zereshk->AvailableItem();
  cm_->MakeCustomerAndOrder();
  Order* o = cm_->choiceOrder;
  EXPECT_EQ(o->mainFood, food_.zereshk);
  // ZereshkPolo's list of stews is empty, so the slot must be cleared rather than left as it was.
  EXPECT_EQ(o->stew, nullptr) << "no stale stew from the last draw";
  // Joojeh is the only kebab this rice allows, which makes the result certain whatever the seed.
  EXPECT_EQ(o->kebab, food_.joojeh);
  EXPECT_EQ(o->drinks, nullptr);
}

// The anger reaction (face, line, yellow bar) comes once when the patience falls to the threshold,
// and once per figure: the same figure back at the counter later frowns no more.
TEST_F(ShiftLogicTest, AngerComesOnceAtTheThresholdAndOncePerFigure) {
  Build({{food_.chelow}}, {}, 1);
  // Both visits take their full 25 s of patience plus the walks, and the bell must not cut in.
  market_->GameTime = 600;
  StartAndWaitForCustomer();
  Customer* figure = customer();
  ASSERT_TRUE(StepUntil([&] { return figure->amountPatience <= cm_->TimeAngry; }, 40));
  // The reaction may follow one frame after the value reaches the threshold.
  Step();
  EXPECT_EQ(figure->type, Customer::state::Angry);
  EXPECT_EQ(cm_->index, 1);
  // Patience runs out; the only figure comes back with the next order.
  ASSERT_TRUE(StepUntil([&] { return !figure->startOrder; }, 40));
  ASSERT_TRUE(StepUntil([&] { return AtCounter(); }, 20));
  EXPECT_EQ(cm_->index, 0) << "the bar was reset for the new visit";
  // Goes slightly past the threshold, so a second reaction would have had its chance before the
  // check.
  ASSERT_TRUE(StepUntil([&] { return figure->amountPatience <= cm_->TimeAngry - 0.05f; }, 40));
  EXPECT_EQ(cm_->index, 0) << "no second reaction from the same figure";
}

// When patience runs out the customer waits for its angry farewell line to end before it walks
// out; with the cook's line instead it walks at once.
TEST_F(ShiftLogicTest, TheAngryFarewellIsSaidBeforeTheCustomerWalksOut) {
  // The length matters: the waits of 1.3 s and 0.4 s below are chosen to fall on both sides of 1.5
  // s.
  auto farewell = Clip("angry-leave", 1.5f);
  Build({{food_.chelow}}, {}, 1, [&] {
    for (Customer* c : cm_->customers) {
      c->npcVoice = c->gameObject()->AddComponent<NpcVoice>();
      c->npcVoice->voicePlayer = voice_;
      Voice v;
      v.type = int(NpcVoice::State::AngryLeave);
      v.clip = {farewell.get()};
      c->npcVoice->voice.push_back(v);
    }
  });
  // Up to twelve visits of 25 s patience come to 300 s before the walks are added, more than the
  // fixture's two minutes.
  market_->GameTime = 900;
  StartAndWaitForCustomer();
  bool sawFarewell = false, sawCookLine = false;
  // Which of the two lines is spoken varies from visit to visit, so the loop goes on until both
  // have been seen. The limit of twelve ends it if one never comes.
  for (int visit = 0; visit < 12 && !(sawFarewell && sawCookLine); ++visit) {
    ASSERT_TRUE(StepUntil([this] { return AtCounter(); }, 20));
    Customer* c = customer();
    ASSERT_TRUE(StepUntil([&] { return !c->startOrder; }, 40));
    // Gives the line a frame to start, after which TimeDialog tells the two cases apart: above
    // zero means the customer is speaking its farewell.
    Step();
    if (c->TimeDialog > 0) {
      sawFarewell = true;
      EXPECT_FLOAT_EQ(c->TimeDialog, 1.5f);
      StepSeconds(1.3f);
      EXPECT_TRUE(c->active) << "still at the counter while it speaks";
      StepSeconds(0.4f);
      EXPECT_FALSE(c->active) << "then it walks out";
    } else {
      sawCookLine = true;
      Step();
      EXPECT_FALSE(c->active) << "the cook's line does not hold it";
    }
    // The only figure returns as the same object, so its active flag marks the next visit. Without
    // this wait the loop could look at the end of the old one.
    ASSERT_TRUE(StepUntil([&] { return c->active; }, 10)) << "the next visit begins";
  }
  EXPECT_TRUE(sawFarewell);
  EXPECT_TRUE(sawCookLine);
}

// ---- Pause, focus and the end of the shift ----------------------------------------------------

// Focus edge cases beside the scene's pause scenario: nothing to pause on the start screen, and a
// second loss while paused keeps the clock stored by the first.
TEST_F(ShiftLogicTest, LosingFocusPausesOnlyARunningShiftAndOnlyOnce) {
  Build({{food_.chelow}}, {}, 1);
  eng::Engine::SetFocused(false);  // on the start screen: nothing to pause
  EXPECT_FALSE(market_->pause);
  eng::Engine::SetFocused(true);

  StartAndWaitForCustomer();
  float clock = market_->RemainingTime();
  eng::Engine::SetFocused(false);
  EXPECT_TRUE(market_->pause);
  // Ten seconds pass while paused. If the second loss of focus stored the clock anew, the
  // remaining time would no longer match the value taken before the pause.
  StepSeconds(10);
  eng::Engine::SetFocused(true);
  eng::Engine::SetFocused(false);  // already paused: the stored clock stays
  // Getting the focus back does not end the pause; the shift goes on only with this call.
  market_->DoNotPauseGame();
  EXPECT_NEAR(market_->RemainingTime(), clock, 1e-3f);
  eng::Engine::SetFocused(true);
}

TEST_F(ShiftLogicTest, DeliveryOnItsWayAtTheBellIsFinishedAndPaid) {
  Build({{nullptr, nullptr, nullptr, food_.doogh}}, {}, 1);
  // Two seconds go to the walk in and the rest is waiting. The drink order's 25 s of patience
  // outlast the shift, so the bell is the only thing that can end it.
  market_->GameTime = 8;
  StartAndWaitForCustomer();
  // The cook stands far down the kitchen with the drink and sets off just before the bell.
  player_->gameObject()->SetPosition({9, player_->gameObject()->position().y});
  Carry({nullptr, nullptr, nullptr, food_.doogh});
  ASSERT_TRUE(StepUntil([this] { return market_->RemainingTime() < 0.5f; }));
  market_->OrderDelivery();
  ASSERT_TRUE(player_->delivery);
  // The bell has rung, but the delivery under way keeps the customer at the counter.
  ASSERT_TRUE(StepUntil([this] { return !market_->isPlaying; }));
  EXPECT_TRUE(customer()->active) << "the customer waits for the cook on the way";
  ASSERT_TRUE(StepUntil([this] { return !player_->delivery; }, 15));
  StepSeconds(1);
  // One Doogh at its price of 128, with no bonus as the percentage is 0.
  EXPECT_EQ(tally_->coin, 128);
  EXPECT_FALSE(customer()->active);
}

// After the bell nobody's patience runs on: a customer walking out, or one waiting for the cook
// who is on the way, neither drains nor storms off angry after the shift has ended.
TEST_F(ShiftLogicTest, PatienceStopsAtTheBell) {
  struct Case {
    const char* what;
    bool cookOnTheWay;
  };
  for (Case c : {Case{"walking out", false}, Case{"waiting for the cook", true}}) {
    SCOPED_TRACE(c.what);
    Build({{nullptr, nullptr, nullptr, food_.doogh}}, {}, 1);
    StartAndWaitForCustomer();
    // One item gives 25 s of patience, so 23.5 s are stepped and 1.5 s remain.
    StepSeconds(customer()->timePatience - 1.5f);  // nearly out of patience
    if (c.cookOnTheWay) {
      // So far away that the cook is still on the way when the patience is measured again.
      player_->gameObject()->SetPosition({30, 0});
      Carry({nullptr, nullptr, nullptr, food_.doogh});
      market_->OrderDelivery();
    }
    // Ends the shift directly instead of waiting for its clock, so the end falls exactly while
    // patience is low.
    market_->StartCoroutine(market_->EndGame(0));
    const float patience = customer()->amountPatience;
    // A patience already at zero would also stay unchanged and prove nothing.
    ASSERT_GT(patience, 0);
    // Longer than the 1.5 s that were left, so patience that still ran would have reached its end.
    StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(customer()->amountPatience, patience) << "its patience would have run out by now";
    // The second case builds a scene under the same name, so the first one and its registration
    // are removed. The fixture's pointers are stale until that Build.
    eng::SceneManager::UnloadAll();
    eng::SceneManager::ClearRegistry();
  }
}

TEST_F(ShiftLogicTest, AtTheEndTheCustomerWalksOutAtTwiceThePaceAndNobodyFollows) {
  Build({{food_.chelow}}, {}, 2);
  // A walk that ends on the first of a frame's two steps: the figure goes through the door.
  for (Customer* c : cm_->customers) c->timeArrive = 2.08f;
  StartAndWaitForCustomer();
  Customer* last = customer();
  market_->StartCoroutine(market_->EndGame(0));
  EXPECT_TRUE(market_->AvailableCustomer);
  // Twice the pace turns the walk of 2.08 s into 1.04 s, and 1.1 s is just past it. At normal pace
  // the figure would still be visible.
  StepSeconds(1.1f);  // half of the walk in
  EXPECT_FALSE(last->gameObject()->activeSelf()) << "gone through the door";
  StepSeconds(3);
  // The manager still points at the last customer, so no new one was chosen in the three seconds
  // after.
  EXPECT_EQ(customer(), last);
  for (Customer* c : cm_->customers) EXPECT_FALSE(c->gameObject()->activeSelf());
}

#ifdef SAFFRON_DEV
TEST_F(ShiftLogicTest, ClearDataDeletesBothStores) {
  Build({});
  platform::PlayerPrefs::SetInt("Buy_Gheymeh", 1);
  // One key goes into each store, so clearing just one of them would fail one of the two checks.
  platform::SecurePrefs::SetInt("-Coin", 4321);
  market_->ClearData();
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("Buy_Gheymeh"));
  EXPECT_FALSE(platform::SecurePrefs::HasKey("-Coin"));
}
#endif

// ---- The coin bonus ---------------------------------------------------------------------------

TEST_F(ShiftLogicTest, BonusGrowsWithEveryStationBought) {
  struct Case {
    float percentage;
    int bought;
    int delivery, paid;
  };
  // The paid amount is delivery * (1 + percentage * bought) with the fraction dropped: 40 * 1.3 =
  // 52, 37 * 1.6 = 59.2 gives 59, and 33 * 1.3 = 42.9 gives 42, not 43. The rows with a zero pay
  // the plain amount.
  const std::vector<Case> cases = {
      {0.1f, 3, 40, 52}, {0.0f, 3, 40, 40}, {0.1f, 0, 40, 40}, {0.1f, 6, 37, 59}, {0.15f, 2, 33, 42}};
  ItemManager* items = nullptr;
  Build({{food_.chelow}}, {}, 1, [&] {
    items = GameObject::Create("Items")->AddComponent<ItemManager>();
    items->MainCountNotAvailable = 6;
    market_->itemManager = items;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.percentage << " x " << c.bought);
    // The stored number counts stations still missing, so 3 bought out of 6 is written as 3 and 6
    // bought as 0.
    items->SetCountNotAvailableItem(6 - c.bought);
    market_->percentage = c.percentage;
    // The count of bought stations is taken at the start of a shift, so the saved value has to be
    // set before this call.
    market_->StartGame();
    EXPECT_EQ(market_->countOfAddItem, c.bought);
    EXPECT_EQ(market_->ChangeCoin(c.delivery), c.paid);
  }
}

// ---- Saved values read back ------------------------------------------------------------------

// Every saved integer the shift and the wallet read is clamped into what its owner can write, so
// a hand-edited save neither pays millions nor overflows (values found by a bad-input test).
TEST_F(ShiftLogicTest, HostileSavedValuesAreClampedIntoWhatTheirOwnerWrites) {
  ItemManager* items = nullptr;
  CoinSystem* wallet = nullptr;
  LanguageHandler* language = nullptr;
  // Two first orders make 2 the highest index the manager can write, the bound the INT_MAX row
  // expects.
  Build({{food_.chelow}}, {{food_.chelow}, {food_.chelow}}, 1, [&] {
    items = GameObject::Create("Items")->AddComponent<ItemManager>();
    // Six is the upper bound for the count of missing stations, which is why 99 reads back as 6.
    items->MainCountNotAvailable = 6;
    market_->itemManager = items;
    wallet = GameObject::Create("Wallet")->AddComponent<CoinSystem>();
    language = GameObject::Create("Language")->AddComponent<LanguageHandler>();
  });
  market_->percentage = 0.1f;
  using platform::PlayerPrefs;
  using platform::SecurePrefs;
  struct Case {
    // Writes past the owner, straight into the store, as an edited save would.
    std::function<void()> save;
    std::function<int()> read;  // through the owner
    int expected;
  };
  // Rows go below and above the range where both bounds matter: 0 to 6 stations, 0 to 2 first
  // orders, 0 to 4 languages, and not below 0 for coins and gems.
  const std::pair<const char*, Case> cases[] = {
      {"CountNotAvailableItem = -100000",
       {[] { PlayerPrefs::SetInt("CountNotAvailableItem", -100000); }, [&] { return items->countNotAvailableItem(); },
        0}},
      {"CountNotAvailableItem = INT_MIN",
       {[] { PlayerPrefs::SetInt("CountNotAvailableItem", INT32_MIN); }, [&] { return items->countNotAvailableItem(); },
        0}},
      {"CountNotAvailableItem = -1000000000",
       {[] { PlayerPrefs::SetInt("CountNotAvailableItem", -1000000000); },
        [&] { return items->countNotAvailableItem(); }, 0}},
      {"CountNotAvailableItem = 99",
       {[] { PlayerPrefs::SetInt("CountNotAvailableItem", 99); }, [&] { return items->countNotAvailableItem(); }, 6}},
      {"Tutorial_indexFirstOrder = INT_MAX",
       {[] { PlayerPrefs::SetInt("Tutorial_indexFirstOrder", INT32_MAX); }, [&] { return cm_->indexFirstOrder(); }, 2}},
      {"Tutorial_indexFirstOrder = -7",
       {[] { PlayerPrefs::SetInt("Tutorial_indexFirstOrder", -7); }, [&] { return cm_->indexFirstOrder(); }, 0}},
      {"Coin = -5", {[] { UserData::SetInt("Coin", -5); }, [&] { return wallet->Coin(); }, 0}},
      {"Gem = INT_MIN", {[] { UserData::SetInt("Gem", INT32_MIN); }, [&] { return wallet->Gem(); }, 0}},
      {"Languege = 1000",
       {[] { SecurePrefs::SetInt("Languege", 1000); }, [&] { return int(language->SavedLanguage()); }, 4}},
      {"Languege = -9",
       {[] { SecurePrefs::SetInt("Languege", -9); }, [&] { return int(language->SavedLanguage()); }, 0}},
  };
  for (const auto& [name, c] : cases) {
    SCOPED_TRACE(name);
    // Drops messages of earlier rows and of the build, so errors_[0] belongs to this row.
    errors_.clear();
    c.save();
    EXPECT_EQ(c.read(), c.expected);
    // Must be fatal, since the next line reads the first element.
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_[0].find("outside"), std::string::npos) << errors_[0];
  }
  // What the clamps protect: a shift's bonus, the first-order count and a spend.
  PlayerPrefs::SetInt("CountNotAvailableItem", -100000);
  market_->StartGame();
  // A count of -100000 missing stations is read as 0, so all six are bought and 40 * 1.6 = 64.
  // Unclamped, 6 + 100000 stations would pay 400064.
  EXPECT_EQ(market_->countOfAddItem, 6);
  EXPECT_EQ(market_->ChangeCoin(40), 64);
  PlayerPrefs::SetInt("Tutorial_indexFirstOrder", INT32_MAX);
  // Adding one to INT_MAX would overflow; the index is clamped to 2 and stays there.
  cm_->AddIndexFiestOrders();
  EXPECT_EQ(cm_->indexFirstOrder(), 2);
  UserData::SetInt("Coin", -5);
  // Starts as true so that a callback that is never called fails the check as well.
  bool spent = true;
  // The saved -5 counts as 0 coins, so even a price of one is refused and the wallet stays at 0.
  wallet->UseCoin(1, false, [&](bool ok) { spent = ok; });
  EXPECT_FALSE(spent);
  EXPECT_EQ(wallet->Coin(), 0);
}

// ---- Voice channel ----------------------------------------------------------------------------

class VoiceQueueTest : public ShiftLogicTest {
 protected:
  void SetUp() override {
    ShiftLogicTest::SetUp();
    Build({});
    // Set by hand instead of through StartGame: voices are accepted only during a shift, but no
    // customer should come in and speak on the same channel.
    market_->isPlaying = true;
  }
  eng::AudioSource& channel() { return *voice_->mainAudio; }
};

TEST_F(VoiceQueueTest, AWaitingVoicePlaysRightAfterTheOneSpeaking) {
  auto first = Clip("first", 3), second = Clip("second", 1);
  // The second argument forces the voice onto a busy channel; the third is how many seconds it may
  // wait for its turn.
  voice_->Play(first.get(), false, 0);
  EXPECT_FLOAT_EQ(market_->waitTimeHandOver, 3);
  StepSeconds(1);
  // Two seconds of the first voice remain and the second may wait five, so it gets its turn.
  voice_->Play(second.get(), false, 5);
  EXPECT_EQ(channel().clip, first.get());
  EXPECT_FLOAT_EQ(market_->waitTimeHandOver, 3) << "the hand-over waits for the voice speaking";
  ASSERT_TRUE(StepUntil([&] { return channel().clip == second.get(); }, 4));
  // Time is absolute here; before the first voice only the build's single frame has passed, which
  // the tolerance covers.
  EXPECT_NEAR(Time::time, 3.0f, 0.2f);
  EXPECT_TRUE(channel().isPlaying());
}

TEST_F(VoiceQueueTest, AVoiceThatWaitedTooLongIsDropped) {
  auto first = Clip("first", 3), second = Clip("second", 1);
  voice_->Play(first.get(), false, 0);
  StepSeconds(1);
  // It may wait one second while the channel stays busy for two, so its time is up first.
  voice_->Play(second.get(), false, 1);
  // Five seconds in all, enough for both clips to have played if the second had not been dropped.
  StepSeconds(4);
  EXPECT_EQ(channel().clip, first.get());
  EXPECT_FALSE(channel().isPlaying());
  // A dropped voice must also leave the queue, or it could still be played later.
  EXPECT_TRUE(voice_->listWaitSound.empty());
}

// The queued voice finds the channel taken by a forced one when its turn comes: it waits again
// within its own waiting time instead of being dropped for a wait of 0.
TEST_F(VoiceQueueTest, AQueuedVoiceWhoseTurnFindsTheChannelBusyStillPlays) {
  auto first = Clip("first", 3), second = Clip("second", 1), forced = Clip("forced", 1);
  voice_->Play(first.get(), false, 0);
  StepSeconds(1);
  voice_->Play(second.get(), false, 5);
  // Just before the first voice ends at 3 s, so the forced one is speaking from about 2.9 to 3.9 s
  // when the queued voice has its turn.
  ASSERT_TRUE(StepUntil([&] { return Time::time >= 2.9; }, 3));
  voice_->Play(forced.get(), true, 0);
  ASSERT_TRUE(StepUntil([&] { return channel().clip == second.get(); }, 3));
  // Queued at about 1 s with a wait of five, it could hold out until about 6 s, well past the end
  // of the forced voice.
  EXPECT_NEAR(Time::time, 3.9f, 0.2f) << "right after the forced voice";
  EXPECT_TRUE(channel().isPlaying());
}

TEST_F(VoiceQueueTest, AForcedVoiceCutsOffTheOneSpeaking) {
  auto first = Clip("first", 3), forced = Clip("forced", 1);
  voice_->Play(first.get(), false, 0);
  StepSeconds(1);
  voice_->Play(forced.get(), true, 0);
  EXPECT_EQ(channel().clip, forced.get());
  EXPECT_TRUE(channel().isPlaying());
}

TEST_F(VoiceQueueTest, VoicesOutsideTheShiftOrOverTheReaderAreDropped) {
  auto line = Clip("line", 1);
  market_->isPlaying = false;
  // Forced on purpose: force beats a voice that is speaking, but not these two conditions.
  voice_->Play(line.get(), true, 0);
  EXPECT_EQ(channel().clip, nullptr);

  market_->isPlaying = true;
  // Sets the reader's flag directly, with no clip needed to make it count as speaking.
  reader_->isPlaying = true;
  voice_->Play(line.get(), true, 0);
  EXPECT_EQ(channel().clip, nullptr);
}

TEST_F(VoiceQueueTest, PauseHoldsTheVoiceAndResumesIt) {
  auto first = Clip("first", 3);
  voice_->Play(first.get(), false, 0);
  StepSeconds(1);
  market_->DoPauseGame();
  EXPECT_TRUE(channel().isPaused());
  float at = channel().time();
  // Longer than the two seconds left of the clip, so a voice that ran on during the pause would be
  // over.
  StepSeconds(5);
  EXPECT_FLOAT_EQ(channel().time(), at);
  market_->DoNotPauseGame();
  Step(2);
  EXPECT_TRUE(channel().isPlaying());
}

// ---- Order reader -----------------------------------------------------------------------------

TEST_F(ShiftLogicTest, ReaderSpeaksOnlyTheMissingParts) {
  Build({{food_.chelow, food_.joojeh, food_.ghormeh, food_.doogh, food_.masto}}, {}, 1);
  StartAndWaitForCustomer();
  // Two correct parts of five leave the order open, and their ticks tell the reader what to skip.
  Deliver({nullptr, nullptr, food_.ghormeh, food_.doogh});  // stew and drink ticked
  ASSERT_TRUE(market_->IsTickShown(1) && market_->IsTickShown(2));

  // The key is held for one frame and released, one press as the game would see it.
  eng::Input::InjectKey("O", true);
  Step();
  eng::Input::InjectKey("O", false);
  ASSERT_TRUE(reader_->IsPlaying());
  // A clip is named after the food's audio path, so the names show which foods are read and in
  // what sequence: rice, kebab, side dish.
  std::vector<std::string> spoken;
  for (eng::AudioClip* c : reader_->_clips) spoken.push_back(c->name());
  EXPECT_EQ(spoken, (std::vector<std::string>{"Sounds/Voices/Food/Chelow", "Sounds/Voices/Food/Joojeh",
                                              "Sounds/Voices/Food/MastoKhiar"}));
  // Clip after clip, then done.
  std::vector<eng::AudioClip*> heard;
  ASSERT_TRUE(StepUntil(
      [&] {
        // Notes a clip when it differs from the last one noted, so a clip that plays over many
        // frames is listed once.
        if (reader_->_source->isPlaying() && (heard.empty() || heard.back() != reader_->_source->clip))
          heard.push_back(reader_->_source->clip);
        return !reader_->IsPlaying();
      },
      20));
  // Compares pointers, so both the clips and their sequence must match the reader's own list.
  EXPECT_EQ(heard, reader_->_clips);
}

TEST_F(ShiftLogicTest, ReaderIsSilentWithoutAnOpenOrder) {
  Build({{food_.chelow}}, {}, 1);
  reader_->Play();
  EXPECT_FALSE(reader_->IsPlaying());
  // An order has been chosen by now, but it is not open until the customer stands at the counter.
  market_->StartGame();  // the customer is still walking in
  reader_->Play();
  EXPECT_FALSE(reader_->IsPlaying());
}

}  // namespace
