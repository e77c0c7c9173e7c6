/*
 * Draws a character's bust from plain coloured shapes and connects it to the conversation player.
 * The cast entry's JSON is read into a Look, and the drawing functions then add parts to the rig
 * by path, from back to front, so the order of the calls decides what covers what. Animation
 * tracks and blinking are set up once the parts are in place. MakeCastAvatar wraps the finished
 * rig in a scaled, hidden ConversationAvatar, and CastRig translates the player's animation calls
 * into the rig's tracks. UseCastAvatars registers that maker.
 */
#include "narrative/Avatars.h"

#include <algorithm>
#include <cmath>

#include "engine/AvatarRig.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "narrative/Cast.h"
#include "narrative/ConversationAvatar.h"

namespace Conversation {
namespace {

using eng::Color;
using eng::Vec2;

constexpr const char* kCircle = "shape:circle";
constexpr const char* kRound = "shape:roundrect";
constexpr const char* kRect = "shape:rect";
constexpr const char* kTriangle = "shape:triangle";
constexpr const char* kHalf = "shape:halfcircle";  // flat top; turned over it is a dome
constexpr const char* kArc = "shape:arc";
constexpr const char* kRing = "shape:ring";

Color Shade(Color c, float k) { return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a}; }
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
// Replaces the opacity instead of multiplying it.
Color Alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// The look of one character, read from the cast with a fallback for every field.
struct Look {
  Color skin, hair, eyes, brows, cheeks, lips, clothes, accent, trim, headwear, pattern, facialHair, scarf;
  std::string hairStyle, outfit, hat, beard, moustache, age;
  bool glasses = false, hasLips = false, hasPattern = false, hasScarf = false;

  // A missing key and a value of the wrong type both end in the default, so an empty object gives
  // a complete, drawable look. That is what BuildAvatar relies on for an unknown character.
  explicit Look(const nlohmann::json& j) {
    auto str = [&](const char* k, const char* def) {
      return j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string(def);
    };
    auto col = [&](const char* k, const char* def) { return Color::FromHex(str(k, def)); };
    skin = col("skin", "#e0aa84");
    hair = col("hair", "#2b1a12");
    eyes = col("eyes", "#2a1810");
    // Without an entry of their own the brows follow the hair, slightly darker, so a character
    // with grey hair gets grey brows without a second setting.
    brows = j.contains("brows") ? col("brows", "#2b1a12") : Shade(hair, 0.85f);
    cheeks = col("cheeks", "#e57a6e");
    hasLips = j.contains("lips");
    // Lips not set in the cast are the skin at 45% brightness, which keeps the mouth line visible
    // on light and dark faces alike.
    lips = hasLips ? col("lips", "#b5524a") : Shade(skin, 0.45f);
    clothes = col("clothes", "#7a8a99");
    accent = col("accent", "#e8e2d4");
    trim = col("trim", "#55606b");
    headwear = col("headwearColor", "#c25b56");
    // The key's presence alone turns the dots on; the colour is read separately.
    hasPattern = j.contains("headwearPattern");
    pattern = col("headwearPattern", "#f2d27c");
    facialHair = j.contains("facialHair") ? col("facialHair", "#2b1a12") : hair;
    hasScarf = j.contains("neckerchief");
    scarf = col("neckerchief", "#b5523b");
    hairStyle = str("hairStyle", "short");
    outfit = str("outfit", "shirt");
    hat = str("headwear", "none");
    beard = str("beard", "none");
    moustache = str("moustache", "none");
    age = str("age", "young");
    // The type is checked before get<bool>, which throws on a string or a number.
    glasses = j.contains("glasses") && j["glasses"].is_boolean() && j["glasses"].get<bool>();
  }
  // Decides whether ears and most of the hair are left out. It looks at the headwear only, so an
  // outfit of "chador" does not cover the head unless the headwear says so too.
  bool Covered() const { return hat == "scarf" || hat == "chador"; }
  bool Old() const { return age == "old"; }
};

// Draws into the rig; positions from the parent part's centre, y down.
struct Painter {
  eng::AvatarRig* rig;
  // The path names the parent as well as the part, so a parent has to be added before its
  // children: "EarL" first, then "EarL/In", whose position counts from the ear's centre.
  void P(const std::string& path, const char* shape, Color c, Vec2 size, Vec2 pos, float rot = 0,
         Vec2 pivot = {0.5f, 0.5f}) {
    rig->AddPart(path, shape, c, size, pos, pivot, rot);
  }
  // Half a turn puts the flat side of the half circle at the bottom.
  void Dome(const std::string& path, Color c, Vec2 size, Vec2 pos) { P(path, kHalf, c, size, pos, 180); }
  void G(const std::string& path, Vec2 size = {0, 0}, Vec2 pos = {0, 0}, Vec2 pivot = {0.5f, 0.5f}) {
    rig->AddGroup(path, size, pos, pivot);
  }
};

// Head geometry (the head part is 150 x 176, its centre the origin).
constexpr float kHeadW = 150, kHeadH = 176;

// Adds what must lie behind the face, so it has to run before Face. A full beard is made of two
// parts: this one is 164 wide and shows 7 beyond each side of the 150 wide face, while Face adds
// the front.
void HairBack(Painter& p, const Look& L) {
  const std::string b = "Body/Neck/Head/Back";
  if (L.beard == "full") p.P(b + "/Beard", kCircle, L.facialHair, {164, 150}, {0, 38});
  if (L.Covered()) {
    // The scarf or chador wraps the head: a cloth circle behind it, the knot under the chin.
    p.P(b + "/Knot", kTriangle, Shade(L.headwear, 0.92f), {96, 70}, {0, 104}, 180);
    p.P(b + "/Cloth", kCircle, L.headwear, {196, 214}, {0, -6});
    // Both coordinates go into the name, since mirrored dots share a y and stacked ones can share
    // a sign: "Dot-78-40" and "Dot78-40" are separate parts.
    if (L.hasPattern)
      for (auto [x, y] : {std::pair{-78.f, -40.f}, {78, -40}, {-86, 20}, {86, 20}, {-70, 70}, {70, 70}})
        p.P(b + "/Dot" + std::to_string(int(x)) + std::to_string(int(y)), kCircle, Alpha(L.pattern, 0.9f), {14, 14}, {x, y});
    return;
  }
  // Nothing behind the head here; the tufts over the ears come from HairFront.
  if (L.hairStyle == "bald") return;
  if (L.hairStyle == "curly") {
    p.P(b + "/Hair", kCircle, L.hair, {176, 150}, {0, -34});
    return;
  }
  p.P(b + "/Hair", kCircle, L.hair, {164, 140}, {0, -30});
}

void Face(Painter& p, const Look& L) {
  const std::string h = "Body/Neck/Head";
  Color skinDark = Shade(L.skin, 0.86f);
  // Added before the skin, which then hides the inner half of each ear: the right one spans x = 59
  // to 87 and the face's edge is at 75. The inner shapes are shifted 2 towards the face.
  if (!L.Covered()) {
    p.P(h + "/EarL", kCircle, L.skin, {28, 38}, {-73, 6});
    p.P(h + "/EarR", kCircle, L.skin, {28, 38}, {73, 6});
    p.P(h + "/EarL/In", kCircle, skinDark, {12, 20}, {2, 0});
    p.P(h + "/EarR/In", kCircle, skinDark, {12, 20}, {-2, 0});
  }
  p.P(h + "/Skin", kCircle, L.skin, {kHeadW, kHeadH}, {0, 0});
  p.P(h + "/Jaw", kCircle, L.skin, {136, 120}, {0, 26});
  if (L.Old()) {
    p.P(h + "/Lines1", kArc, Alpha(skinDark, 0.8f), {56, 9}, {0, -56}, 180);
    p.P(h + "/Lines2", kArc, Alpha(skinDark, 0.8f), {44, 8}, {0, -47}, 180);
  }
  p.G(h + "/Cheeks");
  p.P(h + "/Cheeks/CheekL", kCircle, Alpha(L.cheeks, 0.25f), {32, 20}, {-44, 30});
  p.P(h + "/Cheeks/CheekR", kCircle, Alpha(L.cheeks, 0.25f), {32, 20}, {44, 30});
  // Beards sit under the mouth, a clear patch keeps the lips readable.
  if (L.beard == "full") {
    p.P(h + "/Beard", kCircle, L.facialHair, {124, 84}, {0, 80});
    p.P(h + "/LipPatch", kCircle, Mix(L.skin, L.facialHair, 0.3f), {56, 28}, {0, 48});
  } else if (L.beard == "stubble") {
    // Stubble is the beard colour at 12% opacity, so the skin shows through.
    p.P(h + "/Beard", kCircle, Alpha(L.facialHair, 0.12f), {116, 60}, {0, 62});
  }
  p.P(h + "/Nose", kCircle, Shade(L.skin, 0.8f), {20, 14}, {0, 20});
  p.P(h + "/Nose/Tip", kCircle, Alpha(Shade(L.skin, 1.1f), 0.7f), {8, 5}, {-3, -3});

  // Eyes: the group squashes to blink, each eye squints for a face.
  p.G(h + "/Eyes", {120, 30}, {0, -4});
  // The shine is a child of its eye and moves with it. Its offset is the same for both eyes, not
  // mirrored, as if the light came from one side.
  for (auto [name, x] : {std::pair{"EyeL", -30.f}, {"EyeR", 30}}) {
    std::string e = h + "/Eyes/" + name;
    p.P(e, kCircle, L.eyes, {17, 23}, {x, 0});
    p.P(e + "/Shine", kCircle, Alpha(Color::White(), 0.9f), {6, 6}, {3, -5});
  }
  p.G(h + "/Brows");
  float bw = L.Old() ? 38.f : 34.f, bh = L.Old() ? 10.f : 8.f;
  p.P(h + "/Brows/BrowL", kRound, L.brows, {bw, bh}, {-30, -30});
  p.P(h + "/Brows/BrowR", kRound, L.brows, {bw, bh}, {30, -30});

  // Mouth: the open mouth grows downwards from its top edge when talking; the lip lines are the faces.
  p.G(h + "/Mouth", {56, 28}, {0, 46});
  p.P(h + "/Mouth/Open", kHalf, Color::FromHex("#6b1f24"), {34, 24}, {0, -4}, 0, {0.5f, 0});
  p.P(h + "/Mouth/Open/Teeth", kRound, Color::FromHex("#fbf7ee"), {26, 6}, {0, -8});
  p.P(h + "/Mouth/Open/Tongue", kCircle, Color::FromHex("#d9646a"), {18, 10}, {0, 6});
  p.P(h + "/Mouth/Smile", kArc, L.lips, {44, 18}, {0, -5}, 0, {0.5f, 0});
  // The frown and the round mouth start fully transparent, leaving the smile as the lip line at
  // rest. They have to exist from the start for a face to be able to show them.
  p.P(h + "/Mouth/Frown", kArc, Alpha(L.lips, 0), {36, 13}, {0, 4}, 180);
  p.P(h + "/Mouth/Oh", kCircle, Alpha(Color::FromHex("#5a1a20"), 0), {16, 20}, {0, 4});

  if (L.moustache == "thick") {
    // Over a full beard the moustache is lightened by 1.3, or it would vanish into hair of the
    // same colour.
    p.Dome(h + "/Moustache", L.beard == "full" ? Shade(L.facialHair, 1.3f) : L.facialHair, {66, 22}, {0, 38});
  } else if (L.moustache == "thin") {
    p.P(h + "/Moustache", kRound, L.facialHair, {46, 7}, {0, 38});
  }
}

// Hair that falls over the face, so it runs after Face. The group is created for every style, and
// a covered head gets just the fringe.
void HairFront(Painter& p, const Look& L) {
  const std::string h = "Body/Neck/Head/Hair";
  p.G(h);
  if (L.Covered()) {
    // A little hair shows under the cloth's edge.
    p.Dome(h + "/Fringe", L.hair, {104, 22}, {0, -52});
    return;
  }
  const std::string& s = L.hairStyle;
  if (s == "bald") {
    p.P(h + "/TuftL", kCircle, L.hair, {30, 44}, {-66, -22});
    p.P(h + "/TuftR", kCircle, L.hair, {30, 44}, {66, -22});
    p.P(h + "/Shine", kCircle, Alpha(Color::White(), 0.16f), {44, 18}, {-22, -70}, 20);
    return;
  }
  if (s == "curly") {
    // The curls are named by x alone, so no two may share an x value; a repeated one would give
    // two parts the same path.
    for (auto [x, y] : {std::pair{-62.f, -44.f}, {-44, -68}, {-18, -80}, {10, -82}, {36, -74}, {58, -56}, {70, -32}, {-72, -20}})
      p.P(h + "/Curl" + std::to_string(int(x)), kCircle, L.hair, {44, 44}, {x, y});
    p.Dome(h + "/Top", L.hair, {148, 54}, {0, -62});
    return;
  }
  // The base for every remaining style, including "short" and names not listed here: a cap of hair
  // and two side locks. The branches below add one shape to it.
  p.Dome(h + "/Top", L.hair, {158, 56}, {0, -67});
  p.P(h + "/SideL", kRound, L.hair, {14, 34}, {-69, -32});
  p.P(h + "/SideR", kRound, L.hair, {14, 34}, {69, -32});
  if (s == "side") {
    p.P(h + "/Sweep", kCircle, L.hair, {96, 40}, {-22, -56}, -12);
  } else if (s == "quiff") {
    p.P(h + "/Quiff", kCircle, L.hair, {92, 40}, {16, -84}, 12);
  } else if (s == "slick") {
    p.P(h + "/Shine", kRound, Alpha(Color::White(), 0.18f), {70, 8}, {-6, -80}, -6);
  } else if (s == "fringe") {
    p.P(h + "/Bangs", kCircle, L.hair, {120, 36}, {-8, -50}, -8);
  }
}

// Runs last, so hats lie over the hair. A name that matches no branch, such as "none", adds no
// hat, but the group is still there for the glasses.
void Headwear(Painter& p, const Look& L) {
  const std::string h = "Body/Neck/Head/Hat";
  p.G(h);
  const std::string& t = L.hat;
  if (t == "scarf" || t == "chador") {
    // The front of the cloth frames the face.
    p.Dome(h + "/Front", L.headwear, {180, 88}, {0, -76});
    p.P(h + "/Edge", kArc, Shade(L.headwear, 0.85f), {150, 18}, {0, -50}, 180);
    // The dots are 34 apart in a single row, so x is enough to tell their names apart.
    if (L.hasPattern)
      for (float x : {-50.f, -16.f, 18.f, 52.f}) p.P(h + "/Dot" + std::to_string(int(x)), kCircle, L.pattern, {12, 12}, {x, -80});
  } else if (t == "chefhat") {
    p.P(h + "/Puff", kRect, L.headwear, {104, 40}, {0, -108});
    p.P(h + "/PuffL", kCircle, L.headwear, {66, 58}, {-38, -116});
    p.P(h + "/PuffM", kCircle, L.headwear, {78, 66}, {0, -130});
    p.P(h + "/PuffR", kCircle, L.headwear, {66, 58}, {38, -116});
    // Added after the puffs to cover their lower edges; its width of 150 matches the head.
    p.P(h + "/Band", kRound, Shade(L.headwear, 0.93f), {150, 30}, {0, -86});
    p.P(h + "/Pleat1", kRound, Alpha(Shade(L.headwear, 0.82f), 0.8f), {4, 30}, {-22, -112});
    p.P(h + "/Pleat2", kRound, Alpha(Shade(L.headwear, 0.82f), 0.8f), {4, 30}, {22, -112});
  } else if (t == "cap") {
    p.Dome(h + "/Crown", L.headwear, {164, 58}, {0, -78});
    p.P(h + "/Brim", kRound, Shade(L.headwear, 0.8f), {120, 16}, {14, -50});
  } else if (t == "beret") {
    p.P(h + "/Crown", kCircle, L.headwear, {170, 60}, {-10, -84}, 8);
    p.P(h + "/Stalk", kRound, Shade(L.headwear, 0.8f), {8, 12}, {-6, -118});
  } else if (t == "hardhat") {
    p.Dome(h + "/Crown", L.headwear, {166, 82}, {0, -82});
    // The factor of 1.15 makes the ridge lighter than the crown it runs over, where the brim is
    // darker.
    p.P(h + "/Ridge", kRound, Shade(L.headwear, 1.15f), {18, 72}, {0, -82});
    p.P(h + "/Brim", kRound, Shade(L.headwear, 0.88f), {196, 16}, {0, -44});
  }
  // Independent of the hat, so the two can be combined. The rings sit at x = -30 and 30, y = -4,
  // exactly over the eyes that Face places, so moving the eyes means moving these too. Being
  // outside the Eyes group, they are not squashed by a blink.
  if (L.glasses) {
    Color frame = Color::FromHex("#3a2c24");
    p.P(h + "/GlassL", kRing, frame, {46, 42}, {-30, -4});
    p.P(h + "/GlassR", kRing, frame, {46, 42}, {30, -4});
    p.P(h + "/Bridge", kRound, frame, {16, 4}, {0, -8});
    p.P(h + "/LensL", kCircle, Alpha(Color::White(), 0.1f), {40, 36}, {-30, -4});
    p.P(h + "/LensR", kCircle, Alpha(Color::White(), 0.1f), {40, 36}, {30, -4});
  }
}

// Clothes, from the shoulders down (Body coordinates: the bust's centre, its bottom at y = 200).
void Clothes(Painter& p, const Look& L) {
  const std::string b = "Body/Clothes";
  p.G(b);
  const std::string& o = L.outfit;
  Color c = L.clothes;
  // This outfit replaces the torso and returns early, so a neckerchief is not drawn with it.
  if (o == "chador") {
    p.Dome(b + "/Chador", c, {300, 190}, {0, 110});
    p.P(b + "/Fold", kRound, Shade(c, 0.9f), {10, 120}, {-40, 150}, 6);
    p.P(b + "/Fold2", kRound, Shade(c, 0.9f), {10, 110}, {48, 156}, -6);
    if (L.hasPattern)
      for (auto [x, y] : {std::pair{-110.f, 150.f}, {-70, 110}, {-20, 170}, {30, 120}, {80, 165}, {115, 130}, {-100, 190}, {60, 190}})
        p.P(b + "/Dot" + std::to_string(int(x)) + std::to_string(int(y)), kCircle, L.pattern, {12, 12}, {x, y});
    return;
  }
  // The dome's box reaches y = 122 + 82 = 204, just past the bust's bottom at 200, so no gap shows
  // there. The outfits below are laid over it.
  p.Dome(b + "/Torso", c, {270, 164}, {0, 122});
  if (o == "apron") {
    // A cook's white jacket with two rows of buttons, the apron over it.
    p.P(b + "/Collar", kRound, Shade(c, 0.92f), {76, 20}, {0, 52});
    p.P(b + "/Apron", kRound, L.accent, {128, 110}, {0, 150});
    p.P(b + "/StrapL", kRect, L.accent, {10, 64}, {-46, 90}, -14);
    p.P(b + "/StrapR", kRect, L.accent, {10, 64}, {46, 90}, 14);
    p.P(b + "/Pocket", kRound, L.trim, {54, 26}, {0, 160});
    // Two rows of two buttons, so the names need both x and y.
    for (float y : {72.f, 96.f})
      for (float x : {-70.f, 70.f}) p.P(b + "/Button" + std::to_string(int(x)) + std::to_string(int(y)), kCircle, L.trim, {9, 9}, {x, y});
  } else if (o == "manteau") {
    // A long coat buttoned down the front, the scarf falling over the shoulders.
    p.P(b + "/Placket", kRound, Shade(c, 0.85f), {12, 140}, {0, 140});
    for (float y : {110.f, 140.f, 170.f}) p.P(b + "/Button" + std::to_string(int(y)), kCircle, L.accent, {10, 10}, {0, y});
    // Uses the headwear's colour rather than the coat's, so that it reads as the end of the
    // headscarf. The shade is slightly darker to set it off from the cloth above.
    p.Dome(b + "/Drape", Shade(L.headwear, 0.95f), {170, 74}, {0, 70});
  } else if (o == "vest") {
    p.P(b + "/VestL", kRound, L.accent, {74, 128}, {-66, 134}, -6);
    p.P(b + "/VestR", kRound, L.accent, {74, 128}, {66, 134}, 6);
    // Half a turn points the triangle down and the extra 15 degrees tilts it: 195 on the left and
    // 165 on the right mirror each other.
    p.P(b + "/CollarL", kTriangle, Shade(c, 0.92f), {30, 26}, {-17, 56}, 195);
    p.P(b + "/CollarR", kTriangle, Shade(c, 0.92f), {30, 26}, {17, 56}, 165);
    // Set at x = -34, just inside the left panel, whose inner edge is near x = -29 before its
    // tilt.
    for (float y : {110.f, 140.f, 170.f}) p.P(b + "/Button" + std::to_string(int(y)), kCircle, L.trim, {9, 9}, {-34, y});
  } else if (o == "jacket") {
    p.P(b + "/Shirt", kRound, L.accent, {84, 130}, {0, 140});
    p.P(b + "/LapelL", kTriangle, L.trim, {46, 100}, {-46, 110}, 165);
    p.P(b + "/LapelR", kTriangle, L.trim, {46, 100}, {46, 110}, -165);
    p.P(b + "/Zip", kRound, Shade(L.trim, 0.9f), {6, 90}, {-44, 160});
  } else if (o == "suit") {
    // Built from the inside out: shirt, then knot and tie, then the lapels, which cover the
    // shirt's slanted sides.
    p.P(b + "/Shirt", kTriangle, L.trim, {100, 96}, {0, 96}, 180);
    p.P(b + "/Knot", kRound, Shade(L.accent, 0.85f), {20, 16}, {0, 58});
    p.P(b + "/Tie", kTriangle, L.accent, {24, 90}, {0, 108}, 180);
    p.P(b + "/LapelL", kTriangle, Shade(c, 0.8f), {40, 96}, {-40, 104}, 160);
    p.P(b + "/LapelR", kTriangle, Shade(c, 0.8f), {40, 96}, {40, 104}, -160);
    p.P(b + "/Pocket", kRound, Shade(c, 0.8f), {34, 5}, {-78, 132});
    p.P(b + "/Kerchief", kTriangle, Color::White(), {20, 12}, {-78, 124});
  } else if (o == "overalls") {
    p.P(b + "/Bib", kRound, L.accent, {130, 100}, {0, 160});
    p.P(b + "/StrapL", kRect, L.accent, {16, 70}, {-52, 92}, -10);
    p.P(b + "/StrapR", kRect, L.accent, {16, 70}, {52, 92}, 10);
    // The buckles follow the straps and the bib so that they lie on top where the two meet. Their
    // colour is fixed and does not come from the cast.
    p.P(b + "/BuckleL", kRound, Color::FromHex("#f2c94c"), {14, 12}, {-48, 122});
    p.P(b + "/BuckleR", kRound, Color::FromHex("#f2c94c"), {14, 12}, {48, 122});
    p.P(b + "/Pocket", kRound, L.trim, {50, 30}, {0, 160});
  } else if (o == "cardigan") {
    // The triangle points down, which makes the open neck of the cardigan; the two edges then run
    // down from it.
    p.P(b + "/Shirt", kTriangle, L.accent, {80, 90}, {0, 92}, 180);
    p.P(b + "/EdgeL", kRound, Shade(c, 0.82f), {10, 130}, {-22, 146}, 4);
    p.P(b + "/EdgeR", kRound, Shade(c, 0.82f), {10, 130}, {22, 146}, -4);
    for (float y : {120.f, 150.f, 180.f}) p.P(b + "/Button" + std::to_string(int(y)), kCircle, L.trim, {10, 10}, {-28, y});
  } else {  // shirt
    // Also the result for an outfit name that matches none of the above, so a misspelt one still
    // gives a dressed figure.
    p.P(b + "/CollarL", kTriangle, L.accent, {32, 28}, {-18, 56}, 195);
    p.P(b + "/CollarR", kTriangle, L.accent, {32, 28}, {18, 56}, 165);
    p.P(b + "/Placket", kRound, Shade(c, 0.88f), {8, 130}, {0, 140});
    for (float y : {100.f, 130.f, 160.f}) p.P(b + "/Button" + std::to_string(int(y)), kCircle, L.accent, {8, 8}, {0, y});
    p.P(b + "/Pocket", kRound, Shade(c, 0.9f), {40, 34}, {-60, 130});
  }
  // Added after the outfit so that it covers the collar, whichever outfit was drawn.
  if (L.hasScarf) {  // a scarf loosely round the neck, one end hanging
    p.P(b + "/Scarf", kRound, L.scarf, {104, 24}, {0, 58});
    p.P(b + "/ScarfEnd", kRound, Shade(L.scarf, 0.9f), {24, 62}, {26, 92}, 8);
  }
}

// The conversation player's rig calls, in the cast avatars' own words.
class CastRig : public eng::Component, public Conversation::AvatarRig {
 public:
  // A weak reference, because the rig is a separate object that may be destroyed first;
  // SetAnimation then does nothing.
  eng::Weak<eng::AvatarRig> rig;
  void SetAnimation(const std::string& track, const std::string& name, bool loop) override {
    eng::AvatarRig* r = rig.get();
    if (!r) return;
    if (track == kTrackMouth) {
      // Speech moves two tracks at once: the body sways while the mouth talks and goes idle when
      // it stops. Any other name closes the mouth, and both tracks loop whatever the caller passed
      // in loop.
      bool talk = name == "talk" || name == "talking";
      r->SetAnimation(kTrackMouth, talk ? "talking" : "closed", true);
      r->SetAnimation(kTrackBody, talk ? "talking" : "idle", true);
    } else if (track == kTrackBlink) {
      // Holding the eyes open takes both steps: the automatic blinking is stopped first, or its
      // next blink would override the open pose.
      if (name.empty() || name == "open") {
        r->StopAuto(kTrackBlink);
        r->SetAnimation(kTrackBlink, "open", true);
      } else if (r->NextAutoIn(kTrackBlink) < 0) {
        StartBlinking(r);
      }
    } else {
      r->SetAnimation(track, name, loop);
    }
  }
  // Shared by BuildAvatar and SetAnimation, so blinking resumes with the same timing it began
  // with.
  static void StartBlinking(eng::AvatarRig* r) { r->AutoPlay(kTrackBlink, "blink", 2.0f, 5.5f, 0.15f); }
};

}  // namespace

eng::AvatarRig* BuildAvatar(const std::string& characterId, eng::GameObject* parent) {
  const CastMember* who = Cast::Get().Find(characterId);
  // An unknown id is logged but not fatal: the empty object below makes every field of the look
  // fall back, and the caller still gets a working rig.
  if (!who) eng::Log::Error("Avatar: no cast member '" + characterId + "'; drawn as a stranger");
  Look L(who ? who->look : nlohmann::json::object());

  auto* g = eng::GameObject::Create(characterId.empty() ? "Avatar" : characterId, parent);
  auto* rig = g->AddComponent<eng::AvatarRig>(Vec2{kAvatarWidth, kAvatarHeight});
  Painter p{rig};
  // Body: the whole bust breathes from its bottom edge.
  p.G("Body", {0, 0}, {0, 0}, {0.5f, 1});
  Color skinDark = Shade(L.skin, 0.82f);
  // A wide cloth behind the neck, added first so that neck, clothes and head all cover it.
  if (L.outfit == "chador") p.P("Body/Wrap", kCircle, L.clothes, {220, 230}, {0, -30});
  p.P("Body/NeckSkin", kRound, L.skin, {56, 70}, {0, 38});
  p.P("Body/NeckSkin/Shadow", kRect, skinDark, {56, 16}, {0, -26});
  // The clothes come before the head, so the chin, a beard or the knot of a headscarf can overlap
  // the collar.
  Clothes(p, L);
  // The head turns about the neck.
  p.G("Body/Neck", {2, 2}, {0, 26});
  p.G("Body/Neck/Head", {kHeadW, kHeadH}, {0, 0}, {0.5f, 1});
  // HairBack adds parts to this group without creating it, unlike HairFront and Headwear, which
  // make their own. It must be the head's first child to stay behind the face.
  p.G("Body/Neck/Head/Back");
  HairBack(p, L);
  Face(p, L);
  HairFront(p, L);
  Headwear(p, L);

  // One track for each area, so the mouth can talk and the eyes blink while the face holds an
  // expression. The blink track has to be added before StartBlinking uses it.
  for (auto [track, file] : {std::pair{kTrackBody, "Animations/Avatar/Body"}, {kTrackFace, "Animations/Avatar/Face"},
                             {kTrackMouth, "Animations/Avatar/Mouth"}, {kTrackBlink, "Animations/Avatar/Blink"}})
    rig->AddTrack(track, file);
  CastRig::StartBlinking(rig);
  return rig;
}

// The outer object is the 200 x 240 slot the conversation places; the rig is its child, so the
// scale set here does not touch the slot's own transform.
ConversationAvatar* MakeCastAvatar(const std::string& characterId, eng::GameObject* parent) {
  auto* g = eng::GameObject::Create("Avatar_" + characterId, parent);
  auto* rt = g->AddComponent<eng::RectTransform>();
  rt->Place({0.5f, 1}, {0, 0}, {200, 240});
  rt->pivot = {0.5f, 1};
  eng::AvatarRig* rig = BuildAvatar(characterId, g);
  auto* rrt = rig->gameObject()->GetComponent<eng::RectTransform>();
  // Anchors and pivot meet at the same point as the slot's pivot, so scaling the rig leaves it
  // standing on that point.
  rrt->anchorMin = rrt->anchorMax = rrt->pivot = {0.5f, 1};
  rrt->SetAnchoredPosition({0, 0});
  // One factor for both axes, taken from the slot's height of 240, keeps the proportions of the
  // drawing.
  const float fit = 240 / kAvatarHeight;
  rig->gameObject()->transform.localScale = {fit, fit};
  auto* bridge = g->AddComponent<CastRig>();
  bridge->rig = rig;
  auto* a = g->AddComponent<ConversationAvatar>();
  a->MyGameObject = g;
  a->MyRect = rt;
  a->AvatarSkeletonGraphic = bridge;
  // For an unknown id the name and text colour keep the component's own defaults.
  if (const CastMember* who = Cast::Get().Find(characterId)) {
    a->CharacterName = who->name;
    a->TextColor = who->textColor;
  }
  // Two more faces by name; the standard ones after them, so a face chosen by mode stays standard.
  a->Faces = {{FaceMode::Smile, "smile", true}, {FaceMode::Fear, "surprised", true}};
  for (auto& f : ConversationAvatar::StandardFaces()) a->Faces.push_back(f);
  // Handed over hidden, after all fields are set; whoever shows the avatar has to activate it.
  g->SetActive(false);
  return a;
}

// The conversation code gets these avatars only after this call, so it belongs before the first
// conversation starts.
void UseCastAvatars() { ConversationAvatar::SetMaker(MakeCastAvatar); }

}  // namespace Conversation
