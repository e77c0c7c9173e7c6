/*
 * Builds world sprites and screen controls from code. The screen builders stack on one another:
 * UiObj makes a placed object, Img and Label put a graphic on one, and Btn combines all three.
 * Each hands back the piece a caller is likely to adjust, while the object itself hangs under the
 * given parent.
 */
#include "restaurant/SceneKit.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "narrative/PersianChar.h"

namespace scenekit {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

std::string Fa(const char* logical) { return saffron::PersianChar::ScreenPersianText(logical); }

GameObject* Spr(GameObject* parent, const std::string& name, const std::string& key, Vec2 pos, Vec2 size, int order,
                Color color) {
  GameObject* g = GameObject::Create(name, parent);
  // Local to the parent, so the sprite moves along with it.
  g->transform.localPosition = pos;
  auto* sr = g->AddComponent<eng::SpriteRenderer>(eng::Sprite(key));
  sr->size = size;
  sr->sortingOrder = order;
  sr->color = color;
  return g;
}

GameObject* UiObj(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>()->Place(anchor, pos, size);
  return g;
}

eng::Image* Img(GameObject* g, const std::string& key, Color c, bool raycast) {
  auto* img = g->AddComponent<eng::Image>(eng::Sprite(key));
  img->color = c;
  img->raycastTarget = raycast;
  return img;
}

eng::Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Vec2 anchor, Vec2 pos,
                 Vec2 box, Color c, bool bold) {
  GameObject* g = UiObj(parent, name, anchor, pos, box);
  auto* t = g->AddComponent<eng::Text>(text, size);
  t->color = c;
  t->bold = bold;
  // Text lets presses through, so a caption does not cover the button it lies on.
  t->raycastTarget = false;
  return t;
}

eng::Button* Btn(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color bg,
                 const std::string& text, int textSize, std::function<void()> onClick) {
  GameObject* g = UiObj(parent, name, anchor, pos, size);
  // The background keeps Img's default raycast setting, which makes it the surface that catches
  // the button's presses.
  Img(g, "shape:roundrect", bg);
  auto* b = g->AddComponent<eng::Button>();
  // An empty function is not registered, since calling one would throw.
  if (onClick) b->onClick.AddListener(std::move(onClick));
  if (!text.empty()) {
    auto* t = Label(g, "Label", text, textSize, {0.5f, 0.5f}, {0, 0}, size, Color::White(), true);
    // Fits the caption to the button's whole rectangle.
    t->gameObject()->GetComponent<eng::RectTransform>()->Stretch();
  }
  return b;
}

}  // namespace scenekit
