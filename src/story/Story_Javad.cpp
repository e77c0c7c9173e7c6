// Javad's three looks in the street, drawn from shapes and emoji around his spot.
#include "story/Story_Javad.h"

#include <nlohmann/json.hpp>

#include "core/UiKit.h"
#include "narrative/PersianChar.h"
#include "story/CityLife.h"
#include "story/HirableLooks.h"

using eng::Color;
using eng::GameObject;
using uikit::WorldShape;
using uikit::WorldSprite;

namespace {

constexpr float kFeet = -3.5f;
constexpr float kHeight = 2.25f;
constexpr int kOrder = -40;  // among the street's people, behind the character

GameObject* Javad(GameObject* parent, float x, bool helmet) {
  const nlohmann::json look = {{"skin", "#C98F66"}, {"hair", "#1C1410"}, {"top", "#2F7D6D"}, {"trousers", "#33384A"}};
  GameObject* g = ShapePerson(parent, "Javad", look, kHeight, kOrder);
  g->transform.localPosition = {x, kFeet};
  g->transform.localScale = {-1, 1};  // facing the restaurant's door, on his left
  if (helmet) {
    WorldShape(g, "Helmet", {0, 0.97f * kHeight}, {0.3f * kHeight, 0.2f * kHeight}, Color::FromHex("#C0392B"),
               kOrder + 7, "shape:circle");
    WorldShape(g, "Visor", {0.1f * kHeight, 0.93f * kHeight}, {0.12f * kHeight, 0.05f * kHeight},
               Color::FromHex("#2B2B2B"), kOrder + 8, "shape:roundrect");
  }
  return g;
}

// A delivery box with the restaurant's name, standing on `y`.
void DeliveryBox(GameObject* parent, float x, float y, float w, float h) {
  GameObject* box = GameObject::Create("DeliveryBox", parent);
  box->transform.localPosition = {x, y + h / 2};
  WorldShape(box, "Box", {0, 0}, {w, h}, Color::FromHex("#F4A300"), kOrder + 10, "shape:roundrect");
  WorldShape(box, "Lid", {0, h * 0.42f}, {w * 1.04f, h * 0.16f}, Color::FromHex("#B5523B"), kOrder + 11,
             "shape:roundrect");
  WorldSprite(box, "Name", "text:56b:" + saffron::PersianText("زعفران"), {0, -h * 0.08f}, {w * 0.8f, 0},
              kOrder + 12, Color::FromHex("#3D2B1F"));
}

}  // namespace

void BuildJavadLooks(Story_Javad& javad, GameObject* root) {
  // Level 0: on foot with a tray of tea glasses.
  GameObject* l0 = GameObject::Create("Level0", root);
  GameObject* p0 = Javad(l0, 0, false);
  GameObject* tray = GameObject::Create("Tray", p0);
  tray->transform.localPosition = {0.2f * kHeight, 0.45f * kHeight};
  WorldShape(tray, "Plate", {0, 0}, {0.75f, 0.08f}, Color::FromHex("#C9A14A"), kOrder + 9, "shape:roundrect");
  for (int i = 0; i < 3; ++i) {
    const float gx = -0.22f + i * 0.22f;
    WorldShape(tray, "Glass" + std::to_string(i), {gx, 0.13f}, {0.13f, 0.2f}, Color::FromHex("#B5421E"),
               kOrder + 10, "shape:roundrect");
    WorldShape(tray, "Rim" + std::to_string(i), {gx, 0.22f}, {0.14f, 0.04f}, Color(1, 1, 1, 0.85f), kOrder + 11,
               "shape:roundrect");
  }
  WorldShape(tray, "Steam", {0.0f, 0.42f}, {0.08f, 0.22f}, Color(1, 1, 1, 0.45f), kOrder + 11, "shape:roundrect");

  // Level 1: a bicycle with the restaurant's delivery box.
  GameObject* l1 = GameObject::Create("Level1", root);
  WorldSprite(l1, "Bicycle", "emoji:🚲", {0.9f, kFeet + 0.7f}, {0, 1.4f}, kOrder - 2);
  DeliveryBox(l1, 1.45f, kFeet + 1.05f, 0.75f, 0.6f);
  Javad(l1, -0.4f, false);

  // Level 2: a delivery motorbike, a bigger box, a helmet.
  GameObject* l2 = GameObject::Create("Level2", root);
  WorldSprite(l2, "Motorbike", "emoji:🛵", {1.1f, kFeet + 0.85f}, {0, 1.7f}, kOrder - 2);
  DeliveryBox(l2, 1.7f, kFeet + 1.35f, 0.95f, 0.8f);
  Javad(l2, -0.5f, true);

  javad.Javads = {l0, l1, l2};
}
