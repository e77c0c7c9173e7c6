#pragma once
// The UI kit every scene builder uses: world sprites and screen pieces made in one call, and the
// small reads and writes the menu and the message box do on them.
//
// Screen pieces are placed in the logical 1280x720 frame with y down, in one of two ways:
//   - anchor, pos, size: a point anchor in the parent with the piece's pivot on the same spot,
//     e.g. ({0.5f, 1}, {0, -40}, {300, 80}) is 300x80, centred, 40 px above the bottom edge;
//   - an eng::Rect [x, y, w, h] in the parent's pixels from its top-left corner.
// Colours are either Rgb(r, g, b[, a]) in 0..255 (alpha 0..1) or eng::Color::FromHex.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Math.h"

namespace eng {
class AudioSource;
class Button;
class GameObject;
class Image;
class Scene;
class Text;
class Toggle;
}  // namespace eng

namespace uikit {

constexpr eng::Color Rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// The game's screen palette (menu, shop, message box): ink on cream with saffron and brick.
namespace palette {
constexpr eng::Color kInk = Rgb(0x3D, 0x2B, 0x1F);
constexpr eng::Color kCream = Rgb(0xFF, 0xF3, 0xDC);
constexpr eng::Color kSaffron = Rgb(0xF4, 0xA3, 0x00);
constexpr eng::Color kBrick = Rgb(0xB5, 0x52, 0x3B);
constexpr eng::Color kGold = Rgb(0xFF, 0xD1, 0x66);
constexpr eng::Color kDeep = Rgb(0x7F, 0x34, 0x24);
}  // namespace palette

// ---- The world (positions and sizes in world units) ----

// A sprite of `size` at `pos`, drawn at `order` in its layer; `key` is a sprite key ("emoji:🍚",
// "shape:circle", a picture path) or empty for a sprite set later.
eng::GameObject* WorldSprite(eng::GameObject* parent, const std::string& name, const std::string& key, eng::Vec2 pos,
                             eng::Vec2 size, int order, eng::Color color = eng::Color::White());
// A flat shape ("shape:rect", "shape:roundrect", "shape:circle", "shape:triangle") in one colour.
eng::GameObject* WorldShape(eng::GameObject* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                            eng::Color color, int order, const char* shape = "shape:rect");

// A sound source on `g`, playing `clip` (a resource path, or empty for one set later) through a
// mixer group.
eng::AudioSource* Sound(eng::GameObject* g, const std::string& clip, const std::string& group = "Environment");

// ---- The screen ----

eng::GameObject* Node(eng::GameObject* parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos,
                      eng::Vec2 size);
eng::GameObject* Node(eng::GameObject* parent, const std::string& name, eng::Rect r);
eng::GameObject* Fill(eng::GameObject* parent, const std::string& name);  // stretches over the parent
// Gives `g` a picture (a sprite key, or empty for a plain fill); `raycast`: it catches presses.
eng::Image* Picture(eng::GameObject* g, const std::string& key, eng::Color c = eng::Color::White(),
                    bool raycast = true);
// A plain or shaped ("roundrect", "circle") fill that does not catch presses.
eng::Image* Box(eng::GameObject* parent, const std::string& name, eng::Rect r, eng::Color c,
                const std::string& shape = "");
eng::Image* Emoji(eng::GameObject* parent, const std::string& name, eng::Rect r, const std::string& emoji);
eng::Text* Label(eng::GameObject* parent, const std::string& name, const std::string& text, int size, eng::Vec2 anchor,
                 eng::Vec2 pos, eng::Vec2 box, eng::Color c = eng::Color::White(), bool bold = false);
eng::Text* Label(eng::GameObject* parent, const std::string& name, eng::Rect r, const std::string& text, int size,
                 eng::Color c, bool bold = false);
// A rounded button with an optional bold caption, the child "Caption" stretched over it.
eng::Button* Button(eng::GameObject* parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                    eng::Color fill, const std::string& caption, int textSize, std::function<void()> onClick,
                    eng::Color ink = eng::Color::White());
eng::Button* Button(eng::GameObject* parent, const std::string& name, eng::Rect r, const std::string& caption, int size,
                    eng::Color fill, eng::Color ink, std::function<void()> onClick);
// A switch: a track with a knob that shows while it is on, and a label to its right.
eng::Toggle* Switch(eng::GameObject* parent, const std::string& name, eng::Rect r, const std::string& caption,
                    std::function<void(bool)> onChanged);
// A press-catching fill over the whole parent (modal pages sit on one).
eng::Image* Cover(eng::GameObject* parent, const std::string& name, eng::Color c);
eng::Image* Cover(eng::GameObject* parent, const std::string& name, float alpha);  // the menu's dark brown
// A card: `size` in `fill`, framed by a 6 px border of `edge`, centred in the parent. Returns the
// inner card; its parent (named `name`) is the whole card.
eng::GameObject* Card(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Color fill,
                      eng::Color edge);

// Scenery items of the form written by tools/menu/make_menu_json.py: the list at `items` in the
// scene's values, its texts looked up under `texts`. Each value is read checked; a bad one is logged
// and reads its default.
void BuildScenery(eng::GameObject* parent, const eng::Scene& scene, const std::string& items, const std::string& texts);
eng::Rect RectOf(const nlohmann::json& j, eng::Rect def = {});
eng::Color ColorOf(const nlohmann::json& j, eng::Color def);

// ---- Reading and writing ----
void SetText(eng::Text* t, const std::string& s);
bool IsOn(const eng::Toggle* t);
void SetIsOn(eng::Toggle* t, bool on);  // shows a stored setting: no change notification
// The wallet's counter (hidden in the first room); skipped without a wallet.
void SetWalletShown(bool shown);
void AddCoins(int coins);

}  // namespace uikit
