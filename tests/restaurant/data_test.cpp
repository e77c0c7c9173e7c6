// The restaurant's data: the authored catalogue, dishes, tunings and voice map as shipped, and the
// unlock and availability rules over small fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "narrative/PersianChar.h"
#include "platform/Preferences.h"
#include "platform/prefs_fixture.h"
#include "restaurant/CustomerData.h"
#include "restaurant/DataDish.h"
#include "restaurant/DataFood.h"
#include "restaurant/DataVoices.h"
#include "restaurant/PlayerData.h"

using nlohmann::json;
using platform::PlayerPrefs;

namespace {

// The data classes are process-wide singletons that load on first use. Resetting them before and
// after each test makes the next Instance() call read again, from whatever root that test has set.
// `errors_` and `dir_` are inherited from PrefsTest.
class DataTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    ResetAll();
  }
  void TearDown() override {
    ResetAll();
    eng::Resources::SetRoot("");  // back to the build's assets folder
    PrefsTest::TearDown();
  }
  static void ResetAll() {
    DataFood::Reset();
    DataDish::Reset();
    CustomerData::Reset();
    PlayerData::Reset();
    DataVoices::Reset();
  }
};

std::uintmax_t FileSize(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw on a missing file. It returns the largest uintmax_t
  // instead, which would pass IsClip's size check, hence the explicit 0 below.
  auto n = std::filesystem::file_size(path, ec);
  return ec ? 0 : n;
}

// A sprite is "emoji:<glyph>" or the resource path of a PNG that exists.
bool IsSprite(const std::string& s) {
  // rfind with position 0 is a prefix test. "emoji:" is 6 bytes long, so a size above 6 means that
  // at least one byte of glyph follows.
  if (s.rfind("emoji:", 0) == 0) return s.size() > 6;
  return !s.empty() && eng::Resources::Exists(s, ".png");
}

// A voice clip generated into the build's assets, long enough to be more than a header.
bool IsClip(const std::string& path) {
  return eng::Resources::Exists(path, ".wav") && FileSize(eng::Resources::FilePath(path, ".wav")) > 4096;
}

// ---------- The shipped assets ----------

TEST_F(DataTest, ShippedCatalogueLoadsCleanlyAndEveryFoodIsComplete) {
  // This call does the loading, so the error list is only meaningful after it.
  DataFood& data = DataFood::Instance();
  EXPECT_EQ(errors_, std::vector<std::string>{});
  ASSERT_FALSE(data.mainFoods.empty());
  ASSERT_FALSE(data.stews.empty());
  ASSERT_FALSE(data.kebabs.empty());
  ASSERT_FALSE(data.drinks.empty());
  ASSERT_FALSE(data.withFoods.empty());

  std::set<std::string> names;
  // The unlock key is "Buy_" + Name whatever the kind, so names must be unique across all five
  // lists together and not just within one.
  for (auto* f : data.AllFoods()) {
    SCOPED_TRACE(f->Name);
    EXPECT_FALSE(f->Name.empty());
    EXPECT_TRUE(names.insert(f->Name).second) << "two foods share one unlock key";
    EXPECT_TRUE(IsSprite(f->sprite)) << f->sprite;
    EXPECT_TRUE(IsSprite(f->spriteForTray)) << f->spriteForTray;
    EXPECT_TRUE(IsSprite(f->spriteOrderList)) << f->spriteOrderList;
    EXPECT_GT(f->purchasePrice, 0);
    // The display name is the shaped form of the logical one, so an edited name cannot go stale.
    EXPECT_FALSE(f->textLogical.empty());
    EXPECT_EQ(f->text, saffron::PersianChar::ScreenPersianText(f->textLogical));
    EXPECT_TRUE(IsClip(f->audio)) << "no voice at " << eng::Resources::FilePath(f->audio, ".wav");
  }
}

TEST_F(DataTest, ShippedCatalogueOpensEveryKindAndEveryRiceCanBeOrderedFromTheStart) {
  DataFood& data = DataFood::Instance();
  // Generic because each list has its own element type. A price of 0 marks a food that is owned
  // from the start.
  auto anyFree = [](const auto& list) {
    for (const auto& f : list) {
      if (f->addPrice == 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(anyFree(data.mainFoods));
  EXPECT_TRUE(anyFree(data.stews));
  EXPECT_TRUE(anyFree(data.kebabs));
  EXPECT_TRUE(anyFree(data.drinks));
  EXPECT_TRUE(anyFree(data.withFoods));

  MainFood* dampokhtak = data.FindMainFood("Dampokhtak");
  ASSERT_NE(dampokhtak, nullptr);
  // The story opens it; with a price of 0 it could never be locked again.
  EXPECT_GT(dampokhtak->addPrice, 0);

  // A random stew or kebab is drawn from the rice's unlocked allowed ones: a new player, who owns
  // nothing, must still find one for every rice dish.
  for (const auto& rice : data.mainFoods) {
    SCOPED_TRACE(rice->Name);
    // Rebuilds both lists from the current unlock state. With no purchase stored, only allowed
    // entries with an addPrice of 0 get in.
    rice->AvailableItem();
    EXPECT_FALSE(rice->listAllowChoiceStew.empty());
    EXPECT_FALSE(rice->listAllowChoiceKebab.empty());
  }

  // The shop offers every locked food once, the story's rice excepted, cheapest first.
  std::multiset<std::string> offered(data.saleOrder.begin(), data.saleOrder.end());
  // Counting in a multiset catches a food listed twice as well as one left out; a set would hide
  // the duplicate.
  for (auto* f : data.AllFoods()) {
    bool forSale = f->addPrice > 0 && f->Name != "Dampokhtak";
    EXPECT_EQ(offered.count(f->Name), forSale ? 1u : 0u) << f->Name;
  }
  // Compares neighbours from the second entry on, so a list of none or one passes, and equal
  // prices may stand in either order.
  for (size_t i = 1; i < data.saleOrder.size(); ++i) {
    EXPECT_LE(data.Find(data.saleOrder[i - 1])->addPrice, data.Find(data.saleOrder[i])->addPrice);
  }
}

TEST_F(DataTest, ShippedDishesAndTuningsLoadCleanly) {
  DataDish& dish = DataDish::Instance();
  EXPECT_TRUE(IsSprite(dish.plate()->sprite));
  EXPECT_TRUE(IsSprite(dish.bowl()->sprite));
  EXPECT_GT(CustomerData::Instance().timePatience, 0);
  EXPECT_GT(PlayerData::Instance().speedMove, 0);
  // Deliveries walk at AutoSpeed and ordinary walks at speedMove, so a delivery must not be the
  // slower of the two.
  EXPECT_GE(PlayerData::Instance().AutoSpeed, PlayerData::Instance().speedMove);
  // Checked last so that it covers the loading of all three data classes used above.
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

TEST_F(DataTest, ShippedVoiceMapGivesEverySpeakerAClipForEveryState) {
  DataVoices& v = DataVoices::Instance();
  EXPECT_EQ(errors_, std::vector<std::string>{});
  const char* cookStates[] = {"AngryCustomer", "AngryCustomerLeave", "RecycleBin", "Give", "ArriveCustomer"};
  const char* npcStates[] = {"AngryLeave", "Angry", "Leave", "WrongItem", "arrive"};

  // Equal size plus every listed state being found means the sets match exactly, provided neither
  // has duplicates. The ASSERT returns from this lambda only, so one broken speaker does not stop
  // the others from being checked.
  auto check = [](const DataVoices::Character& c, const auto& states) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.states.size(), std::size(states)) << "a state the shift does not know";
    for (const char* s : states) {
      const DataVoices::Line* line = c.Find(s);
      ASSERT_NE(line, nullptr) << s;
      EXPECT_FALSE(line->clips.empty()) << s;
      for (const auto& clip : line->clips) EXPECT_TRUE(IsClip(clip)) << clip;
    }
  };
  const DataVoices::Character* cook = v.Find(v.cook);
  ASSERT_NE(cook, nullptr);
  check(*cook, cookStates);
  EXPECT_GE(v.customers.size(), 5u);
  for (const auto& id : v.customers) check(*v.Find(id), npcStates);
}

// ---------- Unlock state ----------

TEST_F(DataTest, UnlockStateFollowsThePriceAndOnlyAStoredOne) {
  struct Case {
    int addPrice;
    std::optional<int> stored;  // "Buy_" + Name, absent when nullopt
    bool isBuy;
  } cases[] = {
      {0, 0, true},  // free foods ignore a stored 0
      {0, std::nullopt, true},
      {500, std::nullopt, false},  // for sale and never bought
      {500, 1, true},
      {500, 0, false},
      {500, 2, false},  // only exactly 1 reads as true
      {500, -1, false},
  };
  for (const auto& c : cases) {
    // The rows share one key. Without this, a row with nothing stored would read the value the
    // previous row left.
    PlayerPrefs::DeleteAll();
    // A bare record outside any catalogue is enough: the unlock state comes from Name, addPrice
    // and the stored value.
    DataFood::FoodStructure f;
    f.Name = "Koobideh";
    f.addPrice = c.addPrice;
    if (c.stored) PlayerPrefs::SetInt("Buy_Koobideh", *c.stored);
    // The 999 is only printed, to mark a row that stored nothing.
    EXPECT_EQ(f.isBuy(), c.isBuy) << "addPrice " << c.addPrice << " stored " << (c.stored ? *c.stored : 999);
  }
}

TEST_F(DataTest, SettingTheUnlockStateWritesOneOrZero) {
  DataFood::FoodStructure f;
  f.Name = "Barg";
  f.addPrice = 3000;
  f.SetIsBuy(true);
  // The default of -1 tells a key that was never written from a stored 0, which matters for the
  // second check below.
  EXPECT_EQ(PlayerPrefs::GetInt("Buy_Barg", -1), 1);
  EXPECT_TRUE(f.isBuy());
  f.SetIsBuy(false);
  EXPECT_EQ(PlayerPrefs::GetInt("Buy_Barg", -1), 0);
  EXPECT_FALSE(f.isBuy());
}

// ---------- Allowed stews and kebabs ----------

json Fixture() {
  // Builds one food record; the rice dishes then name their allowed stews and kebabs by string,
  // and loading resolves those names. Chelow allows a mix of free and priced foods, while both of
  // ZereshkPolo's stews cost 100 and so start locked.
  auto food = [](const char* name, int addPrice) {
    return json{{"Name", name}, {"addPrice", addPrice}, {"purchasePrice", 10}, {"sprite", "emoji:🍲"}};
  };
  json rice = food("Chelow", 0);
  rice["allowChoiceStew"] = {"S1", "S2", "S3", "S4"};
  rice["allowChoiceKebab"] = {"K1", "K2", "K3"};
  json rich = food("ZereshkPolo", 100);
  rich["allowChoiceStew"] = {"S2", "S3"};
  rich["allowChoiceKebab"] = {"K2"};
  return json{{"mainFoods", {rice, rich}},
              {"stews", {food("S1", 0), food("S2", 100), food("S3", 100), food("S4", 0)}},
              {"kebabs", {food("K1", 100), food("K2", 0), food("K3", 100)}},
              {"drinks", json::array()},
              {"withFoods", json::array()}};
}

TEST_F(DataTest, AvailableItemKeepsTheUnlockedEntriesInReverseOrder) {
  DataFood& data = DataFood::LoadFrom(Fixture());
  ASSERT_EQ(errors_, std::vector<std::string>{});
  // S1 and S4 are free, S3 is now bought and S2 stays locked. Walking the allowed S1 to S4
  // backwards therefore gives S4, S3, S1. Among the kebabs K2 is free and K3 bought, which gives
  // K3, K2.
  data.FindStew("S3")->SetIsBuy(true);
  data.FindKebab("K3")->SetIsBuy(true);
  MainFood* rice = data.FindMainFood("Chelow");
  rice->AvailableItem();
  EXPECT_EQ(rice->listAllowChoiceStew,
            (std::vector<Stew*>{data.FindStew("S4"), data.FindStew("S3"), data.FindStew("S1")}));
  EXPECT_EQ(rice->listAllowChoiceKebab, (std::vector<Kebab*>{data.FindKebab("K3"), data.FindKebab("K2")}));

  // Rebuilt, not appended: a food locked again leaves the lists.
  data.FindStew("S3")->SetIsBuy(false);
  rice->AvailableItem();
  EXPECT_EQ(rice->listAllowChoiceStew, (std::vector<Stew*>{data.FindStew("S4"), data.FindStew("S1")}));
}

TEST_F(DataTest, AvailableItemWithEveryAllowedStewLockedLeavesTheListEmpty) {
  DataFood& data = DataFood::LoadFrom(Fixture());
  MainFood* rice = data.FindMainFood("ZereshkPolo");
  // Seeded so that the test fails if the list is only replaced when something is found to put in
  // it.
  rice->listAllowChoiceStew = {data.FindStew("S1")};  // left from an earlier shift
  rice->AvailableItem();
  EXPECT_TRUE(rice->listAllowChoiceStew.empty());
  EXPECT_EQ(rice->listAllowChoiceKebab, (std::vector<Kebab*>{data.FindKebab("K2")}));
}

// ---------- Broken assets ----------

TEST_F(DataTest, MissingAssetsGiveEmptyDataAndAnError) {
  // The root must change before the first Instance() call, as that call is what reads the files.
  eng::Resources::SetRoot(dir_);  // an empty folder
  EXPECT_TRUE(DataFood::Instance().AllFoods().empty());
  EXPECT_EQ(DataFood::Instance().Find("Chelow"), nullptr);
  // plate() still gives a usable object when its file is missing, so callers can read an empty
  // sprite without a null check.
  EXPECT_EQ(DataDish::Instance().plate()->sprite, "");
  EXPECT_GT(PlayerData::Instance().speedMove, 0) << "the cook must still walk";
  EXPECT_GT(CustomerData::Instance().timePatience, 0);
  EXPECT_TRUE(DataVoices::Instance().characters.empty());
  // One error for each of the five data classes. DataFood is asked twice but reports once, so a
  // failed load is not retried on every access.
  EXPECT_EQ(errors_.size(), 5u);
}

TEST_F(DataTest, MalformedCatalogueKeepsWhatIsSoundAndReportsTheRest) {
  std::filesystem::create_directories(dir_ + "/DataBases/Food");
  // The text stops in the middle of a record. The temporary stream closes at the end of this
  // statement, so the file is complete on disk before it is read.
  std::ofstream(dir_ + "/DataBases/Food/DataFood.json") << "{ \"stews\": [ {\"Name\": \"S1\" ";
  eng::Resources::SetRoot(dir_);
  EXPECT_TRUE(DataFood::Instance().AllFoods().empty());
  EXPECT_EQ(errors_.size(), 1u);

  // Cleared so that the count below covers only the second catalogue.
  errors_.clear();
  json j = Fixture();
  // From here to the drinks line there are nine separate faults, each worth exactly one error. A
  // fault added here changes the count checked at the end.
  j["stews"].push_back(json{{"Name", "S1"}, {"addPrice", 5}});  // same unlock key twice
  j["stews"].push_back(json{{"addPrice", 5}});                  // no Name
  j["stews"].push_back("S9");                                   // not a record
  // The largest 32-bit int is 2147483647, far below 1e12.
  j["kebabs"][0]["addPrice"] = 1e12;                            // would not fit an int
  j["kebabs"][1]["purchasePrice"] = -20;                        // would take coins
  j["kebabs"][2]["text"] = 7;
  j["stews"][1]["tint"] = "#zz";                              // not a colour
  j["mainFoods"][0]["allowChoiceStew"].push_back("Nowhere");  // unknown stew
  j["drinks"] = "Doogh";                                      // not a list
  DataFood& data = DataFood::LoadFrom(j);
  // The fixture's four stews remain; the duplicate, the nameless record and the bare string are
  // dropped.
  EXPECT_EQ(data.stews.size(), 4u);
  EXPECT_EQ(data.FindStew("S1")->addPrice, 0) << "the first S1 stands";
  // A rejected price falls back to 0 rather than to the fixture's 100, which also makes the food
  // count as owned.
  EXPECT_EQ(data.FindKebab("K1")->addPrice, 0);
  EXPECT_EQ(data.FindKebab("K2")->purchasePrice, 0);
  EXPECT_EQ(data.FindKebab("K3")->text, "");
  EXPECT_EQ(data.FindStew("S2")->TintColor().g, 1.0f) << "drawn untinted";
  // Five names went in and only the unknown one was dropped; the rice itself is kept.
  EXPECT_EQ(data.FindMainFood("Chelow")->allowChoiceStew.size(), 4u);
  EXPECT_TRUE(data.drinks.empty());
  EXPECT_EQ(errors_.size(), 9u);

  errors_.clear();
  // Valid JSON of the wrong shape: an array at the top level is refused whole, with a single
  // error.
  EXPECT_TRUE(DataFood::LoadFrom(json::array({1, 2})).AllFoods().empty());
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(DataTest, TuningValuesOutOfRangeKeepTheBuiltInOnes) {
  // The 0 and the string are each rejected on their own, while the sound 2.5 beside them is still
  // taken.
  PlayerData& p = PlayerData::LoadFrom(json{{"speedMove", 0}, {"AutoSpeed", "fast"}, {"DistanceFromItem", 2.5}});
  EXPECT_EQ(p.speedMove, PlayerData{}.speedMove);
  EXPECT_EQ(p.AutoSpeed, PlayerData{}.AutoSpeed);
  EXPECT_FLOAT_EQ(p.DistanceFromItem, 2.5f);
  // The third error of the three counted below; a default-constructed object supplies the built-in
  // value to compare with.
  CustomerData& c = CustomerData::LoadFrom(json{{"timePatience", -3}});
  EXPECT_EQ(c.timePatience, CustomerData{}.timePatience);
  EXPECT_EQ(errors_.size(), 3u);
}

}  // namespace
