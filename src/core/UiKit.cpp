/*
 * Builds sprites and screen pieces by creating a child object, adding its components and returning
 * the part a caller is likely to change further. The screen helpers stack up: Node and Fill place
 * an object, Picture and Label give it something to show, and Button, Switch, Cover and Card are
 * put together from those. BuildScenery drives the same helpers from a list in a scene's values.
 * Nothing is remembered between calls; the objects made belong to the parent passed in.
 */
#include "core/UiKit.h"

#include "core/Wallet.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

namespace uikit {

namespace {
constexpr float kScreenReach = 4000;  // a scenery rect's parts, in screen pixels: a generous bound
}  // namespace

void SetText(eng::Text* t, const std::string& s) {
  if (t) t->text = s;
}

bool IsOn(const eng::Toggle* t) { return t && t->isOn(); }

void SetIsOn(eng::Toggle* t, bool on) {
  if (t) t->SetIsOnWithoutNotify(on);
}

void SetWalletShown(bool shown) {
  if (WalletLink::Get().setShown) WalletLink::Get().setShown(shown);
}

void AddCoins(int coins) {
  // The false is the link's mute argument.
  if (WalletLink::Get().addCoin) WalletLink::Get().addCoin(coins, false);
}

using eng::Color;
using eng::GameObject;
using eng::Vec2;

GameObject* WorldSprite(GameObject* parent, const std::string& name, const std::string& key, Vec2 pos, Vec2 size,
                        int order, Color color) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform.localPosition = pos;
  auto* sr = g->AddComponent<eng::SpriteRenderer>(eng::Sprite(key));
  sr->size = size;
  sr->sortingOrder = order;
  sr->color = color;
  return g;
}

GameObject* WorldShape(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Color color, int order,
                       const char* shape) {
  return WorldSprite(parent, name, shape, pos, size, order, color);
}

eng::AudioSource* Sound(GameObject* g, const std::string& clip, const std::string& group) {
  auto* s = g->AddComponent<eng::AudioSource>();
  // With an empty name the loader is not asked at all, and the clip is left for the caller to set.
  if (!clip.empty()) s->clip = eng::AudioClip::Load(clip);
  s->outputGroup = group;
  return s;
}

GameObject* Node(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>()->Place(anchor, pos, size);
  return g;
}

GameObject* Node(GameObject* parent, const std::string& name, eng::Rect r) {
  // Anchor (0, 0) is the parent's top-left corner, so the rect's x and y serve directly as the
  // offset.
  return Node(parent, name, {0, 0}, {r.x, r.y}, {r.w, r.h});
}

GameObject* Fill(GameObject* parent, const std::string& name) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>()->Stretch();
  return g;
}

eng::Image* Picture(GameObject* g, const std::string& key, Color c, bool raycast) {
  auto* img = g->AddComponent<eng::Image>(eng::Sprite(key));
  img->color = c;
  img->raycastTarget = raycast;
  return img;
}

eng::Image* Box(GameObject* parent, const std::string& name, eng::Rect r, Color c, const std::string& shape) {
  // "circle" becomes the key "shape:circle"; an empty shape must stay an empty key, which means a
  // plain fill.
  return Picture(Node(parent, name, r), shape.empty() ? "" : "shape:" + shape, c, false);
}

eng::Image* Emoji(GameObject* parent, const std::string& name, eng::Rect r, const std::string& emoji) {
  auto* img = Picture(Node(parent, name, r), "emoji:" + emoji, Color::White(), false);
  img->preserveAspect = true;
  return img;
}

eng::Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Vec2 anchor, Vec2 pos,
                 Vec2 box, Color c, bool bold) {
  auto* t = Node(parent, name, anchor, pos, box)->AddComponent<eng::Text>(text, size);
  t->color = c;
  t->bold = bold;
  // Text lets presses through, so a caption does not take them from the button or row beneath it.
  t->raycastTarget = false;
  return t;
}

eng::Text* Label(GameObject* parent, const std::string& name, eng::Rect r, const std::string& text, int size, Color c,
                 bool bold) {
  return Label(parent, name, text, size, {0, 0}, {r.x, r.y}, {r.w, r.h}, c, bold);
}

eng::Button* Button(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color fill,
                    const std::string& caption, int textSize, std::function<void()> onClick, Color ink) {
  GameObject* g = Node(parent, name, anchor, pos, size);
  Picture(g, "shape:roundrect", fill);
  auto* b = g->AddComponent<eng::Button>();
  // An empty function is not registered, since calling an empty std::function throws.
  if (onClick) b->onClick.AddListener(std::move(onClick));
  // The caption takes the button's own size as its box, starting from the same corner, so it
  // covers the whole button.
  if (!caption.empty()) Label(g, "Caption", caption, textSize, {0, 0}, {0, 0}, size, ink, true);
  return b;
}

eng::Button* Button(GameObject* parent, const std::string& name, eng::Rect r, const std::string& caption, int size,
                    Color fill, Color ink, std::function<void()> onClick) {
  return Button(parent, name, {0, 0}, {r.x, r.y}, {r.w, r.h}, fill, caption, size, std::move(onClick), ink);
}

eng::Toggle* Switch(GameObject* parent, const std::string& name, eng::Rect r, const std::string& caption,
                    std::function<void(bool)> onChanged) {
  auto* g = Node(parent, name, r);
  // The whole row catches the press, so the label is as good a target as the switch.
  Picture(g, "", Color::Clear());
  // The 44 px track is centred in the row's height: in a row 60 high it starts at y = 8.
  auto* track = Box(g, "Track", {0, (r.h - 44) / 2, 96, 44}, Color::FromHex("#6B4F3A"), "roundrect");
  // Off: a grey knob on the left; on: the saffron fill with its knob on the right covers it.
  Box(track->gameObject(), "OffKnob", {4, 4, 36, 36}, Color::FromHex("#D9C7A7"), "circle");
  // This fill is as large as the track, so it hides the grey knob while shown. Its own knob
  // mirrors that one: 56 + 36 leaves the same 4 px on the right.
  auto* on = Box(track->gameObject(), "On", {0, 0, 96, 44}, Color::FromHex("#F4A300"), "roundrect");
  Box(on->gameObject(), "Knob", {56, 4, 36, 36}, Color::FromHex("#FFF8EC"), "circle");
  // The label begins 14 px after the 96 px track and takes the rest of the row, so the row has to
  // be wider than 110.
  auto* label = Label(g, "Label", {110, 0, r.w - 110, r.h}, caption, 32, Color::FromHex("#3D2B1F"), true);
  label->alignment = eng::Text::HAlign::Right;
  auto* t = g->AddComponent<eng::Toggle>();
  // The knob is a child of this fill, so the two appear and vanish together.
  t->graphic = on;
  t->targetGraphic = track;
  if (onChanged) t->onValueChanged.AddListener(std::move(onChanged));
  return t;
}

eng::Image* Cover(GameObject* parent, const std::string& name, Color c) {
  return Picture(Fill(parent, name), "", c, true);
}

eng::Image* Cover(GameObject* parent, const std::string& name, float alpha) {
  return Cover(parent, name, Color(0.08f, 0.05f, 0.04f, alpha));
}

GameObject* Card(GameObject* parent, const std::string& name, Vec2 size, Color fill, Color edge) {
  // The border is 12 larger each way, 6 px a side: a 400x300 card sits on a 412x312 frame. Both
  // are centred, which keeps the edge even.
  GameObject* border = Node(parent, name, {0.5f, 0.5f}, {0, 0}, {size.x + 12, size.y + 12});
  Picture(border, "shape:roundrect", edge);
  GameObject* inner = Node(border, "Inner", {0.5f, 0.5f}, {0, 0}, size);
  Picture(inner, "shape:roundrect", fill);
  return inner;
}

eng::Rect RectOf(const nlohmann::json& j, eng::Rect def) {
  // All or nothing: a wrong length or a single entry that is not a number gives the whole default,
  // so a rect is never half read. Testing first also keeps get<float>() from throwing.
  if (!j.is_array() || j.size() != 4) return def;
  for (const auto& v : j)
    if (!v.is_number()) return def;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

eng::Color ColorOf(const nlohmann::json& j, eng::Color def) {
  // Only the JSON type is tested here; how the text is read is left to FromHex.
  return j.is_string() ? eng::Color::FromHex(j.get<std::string>()) : def;
}

void BuildScenery(eng::GameObject* parent, const eng::Scene& scene, const std::string& items,
                  const std::string& texts) {
  const nlohmann::json* list = eng::SceneValueNode(scene, items);
  // A scene without the list gets no scenery, and no error is logged here.
  if (!list || !list->is_array()) return;
  const eng::SceneValues values(scene);
  int n = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    if (!(*list)[i].is_object()) continue;
    const std::string at = items + "/" + std::to_string(i) + "/";
    // Names count the objects while paths use the list index: in [5, {...}] the object is Scenery0
    // but is read from ".../1/". An item whose text is missing still uses up its number.
    std::string name = "Scenery" + std::to_string(n++);
    std::vector<float> rect = values.Numbers(at + "rect", {0, 0, 0, 0}, 4, -kScreenReach, kScreenReach);
    // The size test keeps the four reads in range; a list of another length gives an empty rect.
    eng::Rect r = rect.size() == 4 ? eng::Rect{rect[0], rect[1], rect[2], rect[3]} : eng::Rect{};
    float alpha = values.Number(at + "alpha", 1, 0, 1);
    // Each item makes one piece, and the first non-empty field of shape, emoji and text decides
    // which: an item with both a shape and a text shows only the shape.
    if (std::string shape = values.Text(at + "shape", ""); !shape.empty()) {
      eng::Color c = values.Colour(at + "color", eng::Color::White());
      // The item's alpha scales the colour's own: 0.5 on a colour already at 0.5 draws at 0.25.
      c.a *= alpha;
      // "rect" is the plain fill, which Box expects as an empty shape.
      Box(parent, name, r, c, shape == "rect" ? "" : shape);
    } else if (std::string emoji = values.Text(at + "emoji", ""); !emoji.empty()) {
      Emoji(parent, name, r, emoji)->color.a = alpha;
    } else if (std::string key = values.Text(at + "text", ""); !key.empty()) {
      // The item holds a key and not the words: with texts "Texts" and key "title", the words come
      // from "Texts/title/text".
      std::string s = values.Text(texts + "/" + key + "/text", "");
      if (s.empty()) {
        eng::Log::Error("Menu scenery: no text '" + key + "'");
        continue;
      }
      Label(parent, name, r, s, values.Int(at + "size", 32, 4, 400), values.Colour(at + "color", eng::Color::White()),
            values.Flag(at + "bold", false));
    }
  }
}

}  // namespace uikit
