// Farid's three looks by the bookshop: a book cart, a kiosk, a little shop front.
#include "story/Story_Farid.h"

#include <nlohmann/json.hpp>

#include "core/UiKit.h"
#include "engine/SpriteRenderer.h"
#include "narrative/PersianChar.h"
#include "story/CityLife.h"
#include "story/HirableLooks.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using uikit::WorldShape;
using uikit::WorldSprite;

namespace {

// Local y of the ground. Heights below are written as kFeet plus an offset, so changing it moves
// all three looks together.
constexpr float kFeet = -3.5f;
constexpr float kHeight = 2.2f;
// Base drawing order. Each piece adds a small offset to it, and a higher sum is drawn in front.
constexpr int kOrder = -60;

Color C(const char* hex) { return Color::FromHex(hex); }

GameObject* Farid(GameObject* parent, float x, int order) {
  const nlohmann::json look = {{"skin", "#F0C29E"}, {"hair", "#4A2E1C"}, {"top", "#4A78B8"}, {"trousers", "#3B3B46"}};
  GameObject* g = ShapePerson(parent, "Farid", look, kHeight, order);
  g->transform.localPosition = {x, kFeet};
  // His glasses.
  WorldShape(g, "Glasses", {0.065f * kHeight, 0.875f * kHeight}, {0.07f * kHeight, 0.05f * kHeight},
             C("#1E1E1E"), order + 7, "shape:roundrect");
  WorldShape(g, "Lens", {0.065f * kHeight, 0.875f * kHeight}, {0.05f * kHeight, 0.032f * kHeight},
             C("#CFE6F5"), order + 8, "shape:roundrect");
  return g;
}

// A row of book spines from x0, standing on y, each a colour of the list.
void Books(GameObject* parent, const std::string& name, float x0, float y, int count, float w, float h, int order) {
  static const char* kColours[] = {"#B5523B", "#2E5C8A", "#7FA646", "#D9B45A", "#6D4C7D", "#2F7D6D", "#C0392B"};
  GameObject* row = GameObject::Create(name, parent);
  float x = x0;
  for (int i = 0; i < count; ++i) {
    // Varies the heights in a fixed cycle of four: (i * 7) % 4 runs 0, 3, 2, 1, giving 0.75, 1,
    // 0.917 and 0.833 of h, so the row looks the same on each run.
    const float bh = h * (0.75f + 0.25f * float((i * 7) % 4) / 3.0f);
    // Shapes are placed by their centre, so half the height is added to stand each book on y.
    // Drawing 0.9 of the slot width leaves a thin gap between spines.
    WorldShape(row, "Book" + std::to_string(i), {x + w / 2, y + bh / 2}, {w * 0.9f, bh}, C(kColours[i % 7]), order,
               "shape:rect");
    x += w;
  }
}

}  // namespace

// Builds all three looks under root and hands them to farid; it hides none of them itself.
void BuildFaridLooks(Story_Farid& farid, GameObject* root) {
  // Level 0: a wooden cart of second-hand books, Farid beside it.
  GameObject* l0 = GameObject::Create("Level0", root);
  WorldShape(l0, "Cart", {0.6f, kFeet + 0.85f}, {1.9f, 0.55f}, C("#8B5A2B"), kOrder, "shape:roundrect");
  WorldShape(l0, "CartEdge", {0.6f, kFeet + 1.1f}, {2.0f, 0.08f}, C("#5E3B1C"), kOrder + 1, "shape:rect");
  for (int i = 0; i < 2; ++i)
    WorldShape(l0, "Wheel" + std::to_string(i), {i ? 1.3f : -0.1f, kFeet + 0.3f}, {0.55f, 0.55f}, C("#3B2A20"),
               kOrder + 2, "shape:circle");
  WorldShape(l0, "Handle", {1.75f, kFeet + 1.15f}, {0.5f, 0.07f}, C("#5E3B1C"), kOrder + 1, "shape:rect");
  // 1.14 is the top of CartEdge (1.1 plus half of 0.08). Nine books of 0.19 span -0.25 to 1.46,
  // inside the cart's -0.35 to 1.55.
  Books(l0, "Books", -0.25f, kFeet + 1.14f, 9, 0.19f, 0.55f, kOrder + 2);
  Farid(l0, -0.9f, kOrder + 10);
  hirablelooks::Sign(l0, "کتاب دست دوم", {0.6f, kFeet + 2.4f}, 0.4f, kOrder);

  // Level 1: a green kiosk of books and newspapers, Farid behind its counter.
  GameObject* l1 = GameObject::Create("Level1", root);
  WorldShape(l1, "Booth", {0.4f, kFeet + 1.35f}, {2.4f, 2.7f}, C("#2F6B4F"), kOrder, "shape:rect");
  WorldShape(l1, "Roof", {0.4f, kFeet + 2.8f}, {2.8f, 0.3f}, C("#1F4A36"), kOrder + 1, "shape:roundrect");
  WorldShape(l1, "Window", {0.4f, kFeet + 1.75f}, {2.0f, 1.2f}, C("#FFF3DC"), kOrder + 1, "shape:rect");
  // Raised 0.2 so that his face shows in the window. His glasses end at kOrder + 10, below the
  // counter's kOrder + 12, so the counter stays in front of him.
  Farid(l1, 0.4f, kOrder + 2)->transform.localPosition = {0.4f, kFeet + 0.2f};
  WorldShape(l1, "Counter", {0.4f, kFeet + 0.85f}, {2.4f, 0.7f}, C("#24553F"), kOrder + 12, "shape:rect");
  // The counter's top is 0.85 + 0.35 = 1.2, where the books stand.
  Books(l1, "Books", -0.55f, kFeet + 1.2f, 10, 0.19f, 0.42f, kOrder + 13);
  for (int i = 0; i < 3; ++i)  // newspapers pinned on the side
    WorldShape(l1, "Paper" + std::to_string(i), {-0.95f, kFeet + 1.1f + i * 0.45f}, {0.5f, 0.38f},
               C(i % 2 ? "#ECE6D6" : "#F7F3E8"), kOrder + 2, "shape:rect");
  hirablelooks::Sign(l1, "کیوسک کتاب و روزنامه", {0.4f, kFeet + 3.3f}, 0.4f, kOrder + 3);

  // Level 2: a little shop front with a striped awning and shelves of books.
  GameObject* l2 = GameObject::Create("Level2", root);
  WorldShape(l2, "Wall", {0.2f, kFeet + 1.7f}, {3.0f, 3.4f}, C("#A8674A"), kOrder, "shape:rect");
  WorldShape(l2, "Window", {0.65f, kFeet + 1.55f}, {1.7f, 1.9f}, C("#FFF3DC"), kOrder + 1, "shape:rect");
  for (int shelf = 0; shelf < 3; ++shelf) {
    // Shelves sit 0.6 apart and the tallest book is 0.45, so each row clears the shelf above it.
    // The 0.03 added for the books is half the shelf's thickness.
    const float y = kFeet + 0.75f + shelf * 0.6f;
    WorldShape(l2, "Shelf" + std::to_string(shelf), {0.65f, y}, {1.7f, 0.06f}, C("#5E3B1C"), kOrder + 2, "shape:rect");
    Books(l2, "Books" + std::to_string(shelf), -0.15f, y + 0.03f, 8, 0.2f, 0.45f, kOrder + 3);
  }
  WorldShape(l2, "Door", {-0.75f, kFeet + 1.1f}, {0.8f, 2.2f}, C("#5E3B1C"), kOrder + 1, "shape:rect");
  WorldShape(l2, "Knob", {-0.48f, kFeet + 1.1f}, {0.1f, 0.1f}, C("#D9B45A"), kOrder + 2, "shape:circle");
  // Seven stripes of 0.43 cover 3.01, just over the wall's width of 3.0, and the odd count gives
  // both ends the same colour.
  for (int i = 0; i < 7; ++i)
    WorldShape(l2, "Stripe" + std::to_string(i), {-1.09f + i * 0.43f, kFeet + 2.95f}, {0.43f, 0.5f},
               C(i % 2 ? "#F7F3E8" : "#2E5C8A"), kOrder + 4, "shape:rect");
  Farid(l2, -1.65f, kOrder + 10);
  hirablelooks::Sign(l2, "کتاب‌سرای فرید", {0.2f, kFeet + 3.75f}, 0.46f, kOrder + 5);

  // Javads is a reference to the base's Levels, so this fills that list; the position in it is the
  // level number.
  farid.Javads = {l0, l1, l2};
}

void hirablelooks::Sign(GameObject* parent, const std::string& logical, Vec2 at, float h, int order) {
  GameObject* sign = GameObject::Create("Sign", parent);
  sign->transform.localPosition = at;
  // The text goes one order above the board, which is created later because its width depends on
  // the text.
  GameObject* text = WorldSprite(sign, "Text", "text:64b:" + saffron::PersianText(logical), {0, 0}, {0, h}, order + 21,
                                 C("#3D2B1F"));
  // The board fits the text's width.
  float w = h * 4;
  // Without a renderer to measure, the guess of four text heights stays.
  if (auto* sr = text->GetComponent<eng::SpriteRenderer>()) w = sr->LocalSize().x;
  // The padding scales with the text: at h = 0.4 the board is 0.16 wider on each side and 0.64
  // high.
  WorldShape(sign, "Board", {0, 0}, {w + h * 0.8f, h * 1.6f}, C("#FFF3DC"), order + 20, "shape:roundrect");
}
