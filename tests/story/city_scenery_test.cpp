// The street's pictures from data: signs are shaped from their logical source, items become sprites,
// and a broken item is skipped with an error rather than drawn as something else.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "narrative/PersianChar.h"
#include "story/CityScenery.h"
#include "support/EngineFixture.h"

using nlohmann::json;

namespace {

// The scenery is checked from two sides: the signs stored in the street's data, and the sprites
// built from such data. This helper walks a JSON tree to any depth and hands each object of kind
// "text" to the callback, going on into that object's own values as well. The first test uses it
// to shape each sign's source again and compare the result with the stored text. The second builds
// a small list while a scene loads, collecting error lines through a log sink, and then reads the
// objects by name.
void ForEachSign(const json& j, const std::function<void(const json&)>& fn) {
  if (j.is_object()) {
    if (j.value("k", "") == "text") fn(j);
    for (auto& [k, v] : j.items()) ForEachSign(v, fn);
  } else if (j.is_array()) {
    for (const json& v : j) ForEachSign(v, fn);
  }
}

// A sign edited in the tool but not regenerated would show stale or unjoined letters.
TEST(CityScenery, EverySignIsItsSourceShaped) {
  auto values = eng::Resources::LoadJson("scenes/Story_CityLife");
  ASSERT_TRUE(values.has_value());
  saffron::PersianChar shaper;
  int signs = 0;
  ForEachSign(*values, [&](const json& s) {
    ++signs;
    const std::string src = s.value("src", ""), shown = s.value("t", "");
    // The source is checked on its own, because a sign lacking both keys would otherwise compare
    // one empty text with another.
    EXPECT_FALSE(src.empty());
    EXPECT_EQ(shown, shaper.ScreenPersianText(src)) << src;
  });
  // Without a lower bound the test would pass when the walk finds no signs at all.
  EXPECT_GE(signs, 6) << "the street's shop signs";
}

class CitySceneryBuild : public testsupport::EngineTest {};

TEST_F(CitySceneryBuild, ItemsBecomeSpritesAndBrokenOnesAreSkipped) {
  std::vector<std::string> errors;
  eng::Log::SetSink([&](eng::LogLevel level, const std::string& line) {
    if (level == eng::LogLevel::Error) errors.push_back(line);
  });
  // The first three items are well formed and the last three are to be refused, among them an
  // unknown kind and a position with a single number.
  json items = json::parse(R"([
    {"k": "rect", "p": [1, 2], "s": [3, 1], "c": "#FF0000", "a": 0.5, "o": 7},
    {"k": "text", "t": "ﻥﺎﻧ", "px": 64, "b": true, "p": [0, 0], "s": [0, 0.5], "c": "#FFFFFF", "o": 9},
    {"k": "emoji", "e": "🌳", "p": [4, 0], "s": [0, 2], "fx": true},
    {"k": "hexagon", "p": [0, 0], "s": [1, 1]},
    {"k": "rect", "p": [0], "s": [1, 1]},
    {"k": "text", "t": "", "p": [0, 0], "s": [0, 1]}
  ])");
  eng::GameObject* root = nullptr;
  int made = 0;
  eng::SceneManager::Register("Scenery", [&](eng::Scene&) {
    root = eng::GameObject::Create("Root");
    made = citylife::BuildItems(root, items, "Item", true);
  });
  ASSERT_TRUE(eng::SceneManager::LoadSceneNow("Scenery"));
  // The sink holds a reference to the local error list, so it is taken off before that list goes
  // out of scope.
  eng::Log::SetSink({});
  EXPECT_EQ(made, 3);
  // One error for each refused item: a broken item neither fails silently nor stops the rest of
  // the list.
  EXPECT_EQ(errors.size(), 3u);
  auto* box = root->Find("Item0")->GetComponent<eng::SpriteRenderer>();
  EXPECT_EQ(box->sprite.texture, "shape:rect");
  EXPECT_FLOAT_EQ(box->color.a, 0.5f);
  EXPECT_EQ(box->sortingOrder, 7);
  EXPECT_TRUE(box->isStatic);
  EXPECT_EQ(root->Find("Item0")->position().x, 1);
  // The texture's name is put together from the item: px 64 and the b flag give "64b", followed by
  // the text unchanged.
  EXPECT_EQ(root->Find("Item1")->GetComponent<eng::SpriteRenderer>()->sprite.texture, "text:64b:ﻥﺎﻧ");
  EXPECT_TRUE(root->Find("Item2")->GetComponent<eng::SpriteRenderer>()->flipX);
}

}  // namespace
