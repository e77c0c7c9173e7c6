#pragma once
// Small UI helpers shared by the menu and the message box: reading and writing texts and
// switches, the wallet's counter, and builders for the pieces their scenes are made of.
// Rects are [x, y, w, h] in the parent's pixels from its top-left corner (y down).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Math.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace eng

namespace menuui {

// ---- Reading and writing ----
void SetText(eng::Text* t, const std::string& s);
bool IsOn(const eng::Toggle* t);
void SetIsOn(eng::Toggle* t, bool on);  // shows a stored setting: no change notification
// The wallet's counter (hidden in the first room); skipped without a wallet.
void SetWalletShown(bool shown);
void AddCoins(int coins);

// ---- Building ----
eng::GameObject* Node(eng::GameObject* parent, const std::string& name, eng::Rect r);
eng::GameObject* Fill(eng::GameObject* parent, const std::string& name);  // stretches over the parent
eng::Image* Box(eng::GameObject* parent, const std::string& name, eng::Rect r, eng::Color c,
                const std::string& shape = "");
eng::Image* Emoji(eng::GameObject* parent, const std::string& name, eng::Rect r, const std::string& emoji);
eng::Text* Label(eng::GameObject* parent, const std::string& name, eng::Rect r, const std::string& text, int size,
                 eng::Color c, bool bold = false);
// A rounded button with a caption; the caption text is the child "Caption".
eng::Button* MakeButton(eng::GameObject* parent, const std::string& name, eng::Rect r, const std::string& caption,
                        int size, eng::Color fill, eng::Color ink, std::function<void()> onClick);
// A switch: a track with a knob that shows while it is on, and a label to its right.
eng::Toggle* MakeToggle(eng::GameObject* parent, const std::string& name, eng::Rect r, const std::string& caption,
                        std::function<void(bool)> onChanged);
// A dimmed, press-catching cover over the whole parent (modal pages sit on one).
eng::Image* Cover(eng::GameObject* parent, const std::string& name, float alpha);

// Scenery items of the form written by tools/menu/make_menu_json.py.
void BuildScenery(eng::GameObject* parent, const nlohmann::json& items, const nlohmann::json& texts);
eng::Rect RectOf(const nlohmann::json& j, eng::Rect def = {});
eng::Color ColorOf(const nlohmann::json& j, eng::Color def);

}  // namespace menuui
