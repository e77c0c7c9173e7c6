/*
 * Builds menu widgets as game objects with engine components, and reads or sets their state. Node
 * makes the placed object that Box, Emoji and Label put their graphic on, and MakeButton and
 * MakeToggle are assembled from those. BuildScenery turns JSON items into the same pieces, with
 * RectOf and ColorOf supplying fallbacks. The text and toggle accessors accept null, and the
 * wallet calls go through WalletLink's hooks, which may be unset.
 */
#include "core/MenuUi.h"

#include "core/Wallet.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

namespace menuui {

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
  if (WalletLink::Get().addCoin) WalletLink::Get().addCoin(coins, false);
}

eng::GameObject* Node(eng::GameObject* parent, const std::string& name, eng::Rect r) {
  auto* g = eng::GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>()->Place({0, 0}, {r.x, r.y}, {r.w, r.h});
  return g;
}

eng::GameObject* Fill(eng::GameObject* parent, const std::string& name) {
  auto* g = eng::GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>()->Stretch();
  return g;
}

eng::Image* Box(eng::GameObject* parent, const std::string& name, eng::Rect r, eng::Color c, const std::string& shape) {
  auto* img = Node(parent, name, r)->AddComponent<eng::Image>();
  // An empty shape leaves the sprite unset, which is how BuildScenery asks for a plain rectangle.
  if (!shape.empty()) img->sprite = eng::Sprite("shape:" + shape);
  img->color = c;
  // Decoration must not take presses meant for controls; MakeButton switches this back on for its
  // background.
  img->raycastTarget = false;
  return img;
}

eng::Image* Emoji(eng::GameObject* parent, const std::string& name, eng::Rect r, const std::string& emoji) {
  auto* img = Node(parent, name, r)->AddComponent<eng::Image>(eng::Sprite("emoji:" + emoji));
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

eng::Text* Label(eng::GameObject* parent, const std::string& name, eng::Rect r, const std::string& text, int size,
                 eng::Color c, bool bold) {
  auto* t = Node(parent, name, r)->AddComponent<eng::Text>(text, size);
  t->color = c;
  t->bold = bold;
  return t;
}

eng::Button* MakeButton(eng::GameObject* parent, const std::string& name, eng::Rect r, const std::string& caption,
                        int size, eng::Color fill, eng::Color ink, std::function<void()> onClick) {
  auto* bg = Box(parent, name, r, fill, "roundrect");
  bg->raycastTarget = true;
  // The Button goes on the background's own object, so the image that takes the press and the
  // control share one rect. The caption is a child measured from that rect's corner, hence its 0,
  // 0.
  auto* g = bg->gameObject();
  auto* b = g->AddComponent<eng::Button>();
  if (onClick) b->onClick.AddListener(std::move(onClick));
  if (!caption.empty()) Label(g, "Caption", {0, 0, r.w, r.h}, caption, size, ink, true);
  return b;
}

eng::Toggle* MakeToggle(eng::GameObject* parent, const std::string& name, eng::Rect r, const std::string& caption,
                        std::function<void(bool)> onChanged) {
  auto* g = Node(parent, name, r);
  // The whole row catches the press, so the label is as good a target as the switch.
  auto* hit = g->AddComponent<eng::Image>();
  hit->color = eng::Color::Clear();
  // Centres the 44-pixel track in the row: a row 60 high puts it at y = 8.
  auto* track = Box(g, "Track", {0, (r.h - 44) / 2, 96, 44}, eng::Color::FromHex("#6B4F3A"), "roundrect");
  // Off: a grey knob on the left; on: the saffron fill with its knob on the right covers it.
  Box(track->gameObject(), "OffKnob", {4, 4, 36, 36}, eng::Color::FromHex("#D9C7A7"), "circle");
  auto* on = Box(track->gameObject(), "On", {0, 0, 96, 44}, eng::Color::FromHex("#F4A300"), "roundrect");
  // Sits 4 pixels from the right end (96 - 36 - 4 = 56), mirroring the off knob. As a child of On
  // it appears and disappears with it.
  Box(on->gameObject(), "Knob", {56, 4, 36, 36}, eng::Color::FromHex("#FFF8EC"), "circle");
  auto* label = Label(g, "Label", {110, 0, r.w - 110, r.h}, caption, 32, eng::Color::FromHex("#3D2B1F"), true);
  label->alignment = eng::Text::HAlign::Right;
  auto* t = g->AddComponent<eng::Toggle>();
  t->graphic = on;
  t->targetGraphic = track;
  if (onChanged) t->onValueChanged.AddListener(std::move(onChanged));
  return t;
}

eng::Image* Cover(eng::GameObject* parent, const std::string& name, float alpha) {
  auto* img = Fill(parent, name)->AddComponent<eng::Image>();
  img->color = eng::Color(0.08f, 0.05f, 0.04f, alpha);
  img->raycastTarget = true;
  return img;
}

eng::Rect RectOf(const nlohmann::json& j, eng::Rect def) {
  if (!j.is_array() || j.size() != 4) return def;
  // get<float>() throws on a non-number, so one bad element discards the whole rect.
  for (const auto& v : j)
    if (!v.is_number()) return def;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

eng::Color ColorOf(const nlohmann::json& j, eng::Color def) {
  return j.is_string() ? eng::Color::FromHex(j.get<std::string>()) : def;
}

void BuildScenery(eng::GameObject* parent, const nlohmann::json& items, const nlohmann::json& texts) {
  if (!items.is_array()) return;
  int n = 0;
  for (const auto& it : items) {
    if (!it.is_object()) continue;
    // The counter advances for each object item, including ones that draw nothing, so a name gives
    // the item's place among the objects, not among the pieces built.
    std::string name = "Scenery" + std::to_string(n++);
    eng::Rect r = RectOf(it.value("rect", nlohmann::json()));
    // value() falls back only when the key is absent; a present value of an incompatible type
    // throws.
    float alpha = it.value("alpha", 1.0f);
    if (it.contains("shape") && it["shape"].is_string()) {
      std::string shape = it["shape"];
      eng::Color c = ColorOf(it.value("color", nlohmann::json()), eng::Color::White());
      // Multiplied, so a color that is already half transparent ends at 0.25 with an alpha of 0.5.
      c.a *= alpha;
      Box(parent, name, r, c, shape == "rect" ? "" : shape);
    } else if (it.contains("emoji") && it["emoji"].is_string()) {
      Emoji(parent, name, r, it["emoji"].get<std::string>())->color.a = alpha;
    } else if (it.contains("text") && it["text"].is_string()) {
      std::string key = it["text"];
      // Indexing a const json object with a missing key is undefined, so contains is asked first.
      const nlohmann::json* entry = texts.is_object() && texts.contains(key) ? &texts[key] : nullptr;
      std::string s = entry && entry->is_object() ? entry->value("text", std::string()) : std::string();
      // A missing key, an entry that is not an object and an empty text all end here: the item is
      // logged and skipped, and the loop goes on.
      if (s.empty()) {
        eng::Log::Error("Menu scenery: no text '" + key + "'");
        continue;
      }
      Label(parent, name, r, s, it.value("size", 32), ColorOf(it.value("color", nlohmann::json()), eng::Color::White()),
            it.value("bold", false));
    }
  }
}

}  // namespace menuui
