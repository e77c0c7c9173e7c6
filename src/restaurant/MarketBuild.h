#pragma once
// The Market scene's builder, part by part (MarketScene.cpp calls them in this order; the order
// is the objects' creation order, which the drawing of equal sorting orders follows). Each part
// reads its numbers from assets/scenes/Market.json through MarketBuild and leaves what the later
// parts wire to in it.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneValues.h"
#include "restaurant/DataVoices.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/ShiftVoices.h"

namespace eng {
class AudioClip;
class AudioSource;
class GameObject;
class Scene;
}  // namespace eng
class CustomerManager;
class Environment;
class ItemManager;
class Market;
class OrderDescriber;
class Player;
class Ui;
class VoicePlayer;

struct MarketBuild {
  explicit MarketBuild(const eng::Scene& scene);
  const eng::Scene& scene;
  const eng::SceneValues values;

  // Scene values, each with its default and the range that makes sense for it (world places
  // stay within +-100 units).
  float Number(const std::string& path, float def, float min = -100, float max = 100) const;
  eng::Vec2 Vector(const std::string& path, eng::Vec2 def, float min = -100, float max = 100) const;

  // The kitchen's lines ("Kitchen/..." and "Counter/x").
  float floorY, counterTopY, shelfY, counterX;

  // Made by the parts.
  Market* market = nullptr;
  Environment* environment = nullptr;
  eng::GameObject* kitchen = nullptr;
  VoicePlayer* voicePlayer = nullptr;
  OrderDescriber* orderReader = nullptr;
  ItemManager* itemManager = nullptr;
  float firstColumnX = 0, columnSpacing = 0;
  int lastColumn = 0;  // the kitchen's rightmost station column
  Player* player = nullptr;
  eng::GameObject* cook = nullptr;
  CustomerManager* customers = nullptr;
  eng::GameObject* canvas = nullptr;
  Ui* ui = nullptr;
};

// The voice lines of one speaker, in the order of its voice states (MarketCook.cpp).
void LoadVoices(std::vector<Voice>& out, const DataVoices::Character* who, const std::vector<std::string>& stateNames);

// MarketScene.cpp
void BuildController(MarketBuild& b);  // the Market component and its tunings
// MarketKitchen.cpp
void BuildKitchen(MarketBuild& b);  // the room: floor, door, counter, worktop and both looks
void BuildCamera(MarketBuild& b);
void BuildAudio(MarketBuild& b);  // the voice channel, the clock's tick and the order reader
// MarketStations.cpp
void BuildStations(MarketBuild& b);
// MarketCook.cpp
void BuildCook(MarketBuild& b);
void BuildTray(MarketBuild& b);  // with the smoke that clears it
void BuildRecycleBin(MarketBuild& b);
// MarketCounter.cpp
void BuildCounterCoin(MarketBuild& b);
void BuildOrderList(MarketBuild& b);
void BuildCustomers(MarketBuild& b);
void BuildOrderTemplates(MarketBuild& b);
// MarketHud.cpp
void BuildCanvas(MarketBuild& b);
void BuildHud(MarketBuild& b);  // clock, tally, patience, pause, walk, deliver, recycle, the food's name
// MarketPanels.cpp
void BuildPanels(MarketBuild& b);  // start and shop, new dish, pause, end, game over, fade
void BuildPurchaseSparkle(MarketBuild& b);
