// The Market scene's room, its camera and its sound channels.
#include <algorithm>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/StaticBatch.h"
#include "restaurant/Look.h"
#include "restaurant/Market.h"
#include "restaurant/MarketBuild.h"
#include "restaurant/OrderList.h"
#include "restaurant/ShiftCamera.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/VoicePlayer.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using namespace uikit;
using namespace look;

namespace {

// The floor, the door and the counter: the same in both looks.
void BuildCommon(GameObject* root, float floorY, float counterTopY, float counterX) {
  // Floor: checked stone tiles.
  GameObject* floor = GameObject::Create("Floor", root);
  for (int i = 0; i < 34; ++i) {
    for (int j = 0; j < 2; ++j)
      WorldShape(floor, "Tile", {-16.5f + i, floorY + 0.5f + j}, {1.0f, 1.0f}, ((i + j) % 2) ? kFloorA : kFloorB, -89);
  }
  // The door on the left wall, with its little sign.
  GameObject* door = GameObject::Create("Door", root);
  door->transform.localPosition = {-14.1f, floorY + 3.4f};
  WorldShape(door, "Frame", {0, 0}, {2.3f, 4.9f}, kWoodDark, -70, "shape:roundrect");
  WorldShape(door, "Panel", {0, -0.05f}, {1.9f, 4.6f}, kWood, -69, "shape:roundrect");
  WorldShape(door, "Glass", {0, 1.1f}, {1.3f, 1.6f}, Rgb(170, 215, 235), -68, "shape:roundrect");
  WorldShape(door, "Knob", {0.7f, -0.4f}, {0.18f, 0.18f}, kGold, -68, "shape:circle");
  WorldSprite(door, "Bell", "emoji:🛎️", {0, 2.9f}, {0.6f, 0.6f}, -67);
  // The serving counter between the customers and the kitchen: customers stand behind it.
  GameObject* counter = GameObject::Create("Counter", root);
  counter->transform.localPosition = {counterX, 0};
  WorldShape(counter, "Front", {0, (floorY + counterTopY) / 2}, {2.0f, counterTopY - floorY}, kWood, 60);
  WorldShape(counter, "Panel", {0, (floorY + counterTopY) / 2 - 0.1f}, {1.5f, (counterTopY - floorY) - 0.9f},
             kWoodLight, 61, "shape:roundrect");
  WorldShape(counter, "Top", {0, counterTopY}, {2.6f, 0.32f}, kWoodDark, 62, "shape:roundrect");
  // The kitchen's worktop under the lower row of stations, and the shelf above.
  GameObject* work = GameObject::Create("Worktop", root);
  WorldShape(work, "Cabinet", {3.2f, (floorY + counterTopY) / 2 + 0.6f}, {21.6f, counterTopY - floorY - 1.0f},
             Rgb(190, 150, 105), -40);
  for (int i = 0; i < 9; ++i)
    WorldShape(work, "Drawer", {-6.0f + i * 2.4f, (floorY + counterTopY) / 2 + 0.7f}, {2.1f, 1.6f}, Rgb(165, 124, 82),
               -39, "shape:roundrect");
  WorldShape(work, "Top", {3.2f, counterTopY - 0.05f}, {21.8f, 0.3f}, Rgb(96, 96, 104), -38);
}

// The old look: plain tiles, a square window, a wall clock, a simple shelf.
void BuildOldLook(GameObject* set, float counterTopY, float shelfY) {
  for (int i = 0; i < 17; ++i) {
    for (int j = 0; j < 4; ++j)
      WorldShape(set, "Tile", {-16 + i * 2.0f, counterTopY + 0.6f + j * 0.8f}, {1.9f, 0.72f},
                 (i + j) % 2 ? kTileA : kTileB, -99);
  }
  WorldShape(set, "Window", {-8.2f, 3.6f}, {2.8f, 2.2f}, Rgb(90, 70, 50), -95);
  WorldShape(set, "Sky", {-8.2f, 3.6f}, {2.4f, 1.8f}, kSky, -94);
  WorldShape(set, "Bar", {-8.2f, 3.6f}, {0.1f, 1.8f}, Rgb(90, 70, 50), -93);
  WorldSprite(set, "Sun", "emoji:☀️", {-7.6f, 4.1f}, {0.6f, 0.6f}, -93);
  WorldShape(set, "Shelf", {3.2f, shelfY - 0.55f}, {21.6f, 0.22f}, kWood, -50);
  WorldSprite(set, "Clock", "emoji:🕰️", {13.2f, 3.9f}, {1.1f, 1.1f}, -90);
  WorldSprite(set, "Plant", "emoji:🪴", {14.0f, -2.3f}, {1.3f, 1.3f}, -30);
  // Right of the patience box while the camera rests at the kitchen's left end.
  WorldSprite(set, "Calendar", "emoji:📅", {-1.0f, 3.3f}, {0.9f, 0.9f}, -90);
}

// A Persian arch (a pointed top over a panel), built from shapes.
void Arch(GameObject* parent, const std::string& name, Vec2 pos, float w, float h, Color frame, Color inside,
          int order) {
  GameObject* a = GameObject::Create(name, parent);
  a->transform.localPosition = pos;
  WorldShape(a, "Frame", {0, 0}, {w, h}, frame, order);
  WorldSprite(a, "FrameTop", "shape:triangle", {0, h / 2 + w * 0.3f}, {w, w * 0.6f}, order, frame);
  WorldShape(a, "FrameRound", {0, h / 2}, {w, w * 0.5f}, frame, order, "shape:circle");
  WorldShape(a, "Inside", {0, -0.1f}, {w - 0.4f, h - 0.2f}, inside, order + 1);
  WorldSprite(a, "InsideTop", "shape:triangle", {0, h / 2 + w * 0.22f}, {w - 0.4f, w * 0.5f}, order + 1, inside);
  WorldShape(a, "InsideRound", {0, h / 2 - 0.05f}, {w - 0.4f, (w - 0.4f) * 0.5f}, inside, order + 1, "shape:circle");
}

// The new look: turquoise tiles with a band of lapis diamonds, a Persian arch with a window,
// lanterns, a samovar and a carpet on the wall.
void BuildNewLook(GameObject* set, float counterTopY, float shelfY) {
  for (int i = 0; i < 23; ++i) {
    for (int j = 0; j < 4; ++j)
      WorldShape(set, "Tile", {-16 + i * 1.5f, counterTopY + 0.6f + j * 0.75f}, {1.42f, 0.68f},
                 (i + j) % 2 ? kTurquoise : Rgb(58, 170, 186), -99);
  }
  WorldShape(set, "Band", {0, counterTopY + 3.5f}, {34, 0.5f}, kLapis, -98);
  for (int i = 0; i < 46; ++i)
    WorldSprite(set, "Diamond", "shape:triangle", {-16.5f + i * 0.75f, counterTopY + 3.5f}, {0.4f, 0.36f}, -97, kGold);
  Arch(set, "Arch", {-7.8f, 2.7f}, 2.4f, 1.9f, kLapis, kSky, -95);
  WorldSprite(set, "Moon", "emoji:🌙", {-7.4f, 3.2f}, {0.6f, 0.6f}, -92);
  WorldShape(set, "Shelf", {3.2f, shelfY - 0.55f}, {21.6f, 0.22f}, kWoodDark, -50);
  for (float x : {-3.0f, 2.0f, 7.0f, 12.0f}) {
    WorldShape(set, "Chain", {x, 4.3f}, {0.05f, 2.0f}, Rgb(80, 60, 40), -91);
    WorldSprite(set, "Lantern", "emoji:🏮", {x, 3.1f}, {0.75f, 0.75f}, -90);
  }
  // Samovar on the far end, drawn from shapes, with a teapot on its crown.
  GameObject* sam = GameObject::Create("Samovar", set);
  sam->transform.localPosition = {13.6f, counterTopY + 1.25f};
  WorldShape(sam, "Base", {0, -0.85f}, {0.9f, 0.3f}, Rgb(184, 134, 40), -35, "shape:roundrect");
  WorldShape(sam, "Body", {0, 0}, {1.2f, 1.5f}, kGold, -35, "shape:roundrect");
  WorldShape(sam, "Band", {0, 0.1f}, {1.22f, 0.18f}, Rgb(170, 60, 40), -34);
  WorldShape(sam, "Tap", {-0.72f, -0.35f}, {0.35f, 0.12f}, Rgb(184, 134, 40), -34);
  WorldShape(sam, "Crown", {0, 0.85f}, {0.6f, 0.25f}, Rgb(184, 134, 40), -34, "shape:roundrect");
  WorldSprite(sam, "Teapot", "emoji:🫖", {0, 1.3f}, {0.75f, 0.75f}, -33);
  // A carpet hung on the wall.
  GameObject* rug = GameObject::Create("Carpet", set);
  rug->transform.localPosition = {10.2f, 3.85f};
  WorldShape(rug, "Edge", {0, 0}, {2.6f, 1.5f}, Rgb(122, 24, 30), -92);
  WorldShape(rug, "Field", {0, 0}, {2.2f, 1.1f}, Rgb(176, 40, 44), -91);
  WorldSprite(rug, "Medallion", "shape:triangle", {0, 0.15f}, {0.7f, 0.35f}, -90, kGold);
  WorldSprite(rug, "Medallion2", "shape:triangle", {0, -0.15f}, {0.7f, -0.35f}, -90, kGold);
  WorldSprite(set, "Plant", "emoji:🌿", {14.2f, -2.3f}, {1.2f, 1.2f}, -30);
}

}  // namespace

void BuildKitchen(MarketBuild& b) {
  Market* market = b.market;
  GameObject* kitchen = GameObject::Create("Kitchen");
  kitchen->AddComponent<eng::StaticBatch>();  // the scenery, both looks: drawn from one cached picture
  auto* env = kitchen->AddComponent<Environment>();
  env->limitLeftCamera = b.Number("Environment/limitLeftCamera", -14.5f);
  env->limitRightCamera = b.Number("Environment/limitRightCamera", 14.5f);
  env->limitLeftPlayer = b.Number("Environment/limitLeftPlayer", -9.2f);
  env->limitRightPlayer = b.Number("Environment/limitRightPlayer", 13.4f);
  market->environment = env;
  b.environment = env;
  b.kitchen = kitchen;

  BuildCommon(kitchen, b.floorY, b.counterTopY, b.counterX);
  GameObject* oldSet = GameObject::Create("OldLook", kitchen);
  BuildOldLook(oldSet, b.counterTopY, b.shelfY);
  GameObject* newSet = GameObject::Create("NewLook", kitchen);
  BuildNewLook(newSet, b.counterTopY, b.shelfY);
  market->oldMarket.push_back(oldSet);
  market->NewMarket.push_back(newSet);
}

// Its per-frame step is also the shift's touch dispatch.
void BuildCamera(MarketBuild& b) {
  GameObject* camObj = GameObject::Create("MainCamera");
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->orthographicSize = b.Number("Camera/orthographicSize", 5.4f, 0.5f, 50);
  // The plaster of the wall is the camera's clear colour: one full-screen fill less every frame.
  cam->backgroundColor = kPlaster;
  auto* camera = camObj->AddComponent<CameraController>();
  camera->MyCamera = cam;
  camera->offset = {b.Number("Camera/offsetX", -0.6f), b.Number("Camera/offsetY", 2.2f)};
  camera->MoveSpeed = b.Number("Camera/MoveSpeed", 4, 0, 100);
  camera->deadZone = b.Number("Camera/deadZone", 6.6f, 0, 100);
  camera->timeAutoMove = b.Number("Camera/timeAutoMove", 0.8f, 0, 10);
  camera->timeSizeCamera = b.Number("Camera/timeSizeCamera", 0.8f, 0, 10);
  camera->SetAreaCamera();
  b.market->camera = camera;
}

void BuildAudio(MarketBuild& b) {
  Market* market = b.market;
  GameObject* audioRoot = GameObject::Create("Audio");
  auto* voicePlayer = audioRoot->AddComponent<VoicePlayer>();
  voicePlayer->mainAudio = Sound(audioRoot, "", "Dialogue");
  market->voicePlayer = voicePlayer;
  b.voicePlayer = voicePlayer;
  GameObject* clockSfx = GameObject::Create("Clock", audioRoot);
  market->marketSfx = Sound(clockSfx, "Sounds/Sfx/Clock");
  market->bellClip = eng::AudioClip::Load("Sounds/Sfx/Bell");
  GameObject* readerObj = GameObject::Create("OrderReader", audioRoot);
  auto* describer = readerObj->AddComponent<OrderDescriber>();
  describer->_source = Sound(readerObj, "", "Dialogue");
  b.orderReader = describer;
}
