#pragma once
// Small builders shared by the restaurant's scene code (the Market scene and its tutorial):
// world sprites and UI pieces made in one call. Positions of UI pieces are in the logical
// 1280x720 frame with y down.
#include <functional>
#include <string>

#include "engine/Math.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace scenekit {

// Fixed Persian for display, shaped at build time from its logical-order form.
std::string Fa(const char* logical);
constexpr eng::Color Rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// A world sprite of `size` world units at `pos`, drawn at `order` in its layer.
eng::GameObject* Spr(eng::GameObject* parent, const std::string& name, const std::string& key, eng::Vec2 pos,
                     eng::Vec2 size, int order, eng::Color color = eng::Color::White());

eng::GameObject* UiObj(eng::GameObject* parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos,
                       eng::Vec2 size);
eng::Image* Img(eng::GameObject* g, const std::string& key, eng::Color c = eng::Color::White(), bool raycast = true);
eng::Text* Label(eng::GameObject* parent, const std::string& name, const std::string& text, int size, eng::Vec2 anchor,
                 eng::Vec2 pos, eng::Vec2 box, eng::Color c = eng::Color::White(), bool bold = false);
// A rounded button with an optional bold white caption.
eng::Button* Btn(eng::GameObject* parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                 eng::Color bg, const std::string& text, int textSize, std::function<void()> onClick);

}  // namespace scenekit
