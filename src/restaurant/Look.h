#pragma once
// How the restaurant looks: the one palette its scene and its tutorial are drawn in, and the
// shaping of their fixed Persian texts.
#include <string>

#include "core/UiKit.h"

namespace look {

using uikit::Rgb;

// The room.
inline constexpr eng::Color kPlaster = Rgb(236, 222, 194);  // the wall, and the camera's clear colour
inline constexpr eng::Color kTileA = Rgb(236, 224, 200), kTileB = Rgb(222, 206, 176);
inline constexpr eng::Color kFloorA = Rgb(190, 160, 128), kFloorB = Rgb(150, 118, 92);
inline constexpr eng::Color kWood = Rgb(140, 86, 44), kWoodDark = Rgb(102, 60, 30), kWoodLight = Rgb(176, 116, 62);
inline constexpr eng::Color kTrayWood = Rgb(120, 74, 38), kTrayRim = Rgb(90, 54, 26);
inline constexpr eng::Color kTurquoise = Rgb(32, 142, 160), kLapis = Rgb(30, 62, 130), kGold = Rgb(226, 176, 58);
inline constexpr eng::Color kSky = Rgb(150, 205, 240);
inline constexpr eng::Color kSteel = Rgb(150, 150, 160), kEmber = Rgb(230, 90, 30), kChina = Rgb(245, 245, 245);
inline constexpr eng::Color kShadow = Rgb(0, 0, 0, 0.25f);
inline constexpr eng::Color kMissing = Rgb(255, 80, 80, 0.8f);  // the faint red plate or bowl of a missing dish

// Paper: the order list and the cards of the screens.
inline constexpr eng::Color kPaper = Rgb(253, 246, 227), kPaperEdge = Rgb(176, 120, 40);
inline constexpr eng::Color kTitle = Rgb(110, 60, 20), kHint = Rgb(110, 80, 50), kPrice = Rgb(150, 90, 20);

// The screen.
constexpr eng::Color Smoked(float alpha) { return Rgb(40, 30, 24, alpha); }  // boxes and buttons over the room
constexpr eng::Color Dim(float alpha) { return Rgb(0, 0, 0, alpha); }        // covers behind a panel
inline constexpr eng::Color kGo = Rgb(46, 150, 70), kShop = Rgb(220, 140, 30), kStop = Rgb(180, 60, 50);
inline constexpr eng::Color kBack = Rgb(150, 110, 80), kRecycle = Rgb(150, 70, 50);
inline constexpr eng::Color kCoinInk = Rgb(255, 220, 110), kGainInk = Rgb(120, 240, 120);
inline constexpr eng::Color kPatienceBar = Rgb(90, 200, 80);
inline constexpr eng::Color kPointer = Rgb(255, 138, 28);  // the tutorial's arrows

// Fixed Persian for display, shaped at build time from its logical-order form.
std::string Persian(const char* logical);

}  // namespace look
