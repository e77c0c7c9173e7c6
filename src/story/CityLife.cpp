// The street's life, dressed over the places the city builds: the sky, the parallax layers of the
// street, its pavement with the rain, front objects that fade, the leaves, the people, passers-by and
// cars, the beds of each place and the shop door button. Pictures and numbers come from
// assets/scenes/Story_CityLife.json (tools/story/make_citylife_json.py writes it).
#include "story/CityLife.h"

#include <algorithm>
#include <memory>

#include "core/UiKit.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/ParticleEmitter.h"
#include "engine/RectTransform.h"
#include "engine/Physics2D.h"
#include "engine/SceneValues.h"
#include "story/CityScenery.h"
#include "story/MarketButton.h"
#include "story/NpcNotice.h"
#include "story/Story_AmbientSfx.h"
#include "story/Story_Camera.h"
#include "story/Story_CharacterMove.h"
#include "story/Story_EnvManager.h"
#include "story/Story_FrontObjects.h"
#include "story/Story_GamePlay.h"
#include "story/Story_MovingCars.h"
#include "story/Story_NPC.h"
#include "story/Story_NPC_Move.h"
#include "story/Story_NPC_Move2.h"
#include "story/Story_Passers.h"
#include "story/Story_SideWalk.h"
#include "story/Story_Sky.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using nlohmann::json;

namespace {

// Index of the street in envRoots; the same number is compared with CurrentEnv and with the env
// passed to CityLife_OnChangeEnv.
constexpr int kStreet = 0;
// Higher orders draw in front. Rain (70) lies over its grey shade (69), which also tints the
// leaves (65). Splashes (45) stay behind cars, whose default order starts at 50, yet in front of
// the people near -20.
constexpr int kRainOrder = 70, kRainShadeOrder = 69, kSplashOrder = 45, kLeafOrder = 65;
// A bed type no bed has: every shared bed fades out (the place plays its own).
constexpr auto kNoSharedBed = static_cast<Story_AmbientSfx::OtherType>(-1);
constexpr eng::Vec2 kMarketButtonPos{-24, 96};  // from the top-right corner, under the wallet
constexpr eng::Vec2 kMarketButtonSize{230, 92};
constexpr int kMarketButtonText = 32;

using citylife::Hex;
using citylife::Node;
using citylife::Num;
using citylife::Pair;
using citylife::Str;

// Keeps an effect over the part of the street the camera shows (rain, leaves, the rain's shade).
class FollowCameraX : public eng::Component {
 public:
  // Held weakly: once the rig is gone the effect simply stays where it last was.
  eng::Weak<GameObject> rig;
  void LateUpdate() override {
    // Only x is taken from the rig. The height stays as the builder set it, so a camera that moves
    // up or down does not drag the rain with it.
    if (GameObject* r = rig.get()) gameObject()->SetPosition({r->position().x, gameObject()->position().y});
  }
  int ExecutionOrder() const override { return 100; }  // after the camera has moved
};

// Umbrellas up on a rainy visit: shows its objects exactly while it rains, like the sidewalk.
class RainGear : public eng::Component {
 public:
  // Plain pointers, so the listed objects must live as long as this component. Crossers lists
  // umbrellas that sit below the very root carrying it.
  std::vector<GameObject*> gear;
  void Start() override {
    Story_GamePlay* g = Story_GamePlay::Instance();
    // The present state is applied first and the subscription covers the changes after it, so gear
    // that starts in the middle of a shower is already out.
    Show(g && g->IsRaining);
    if (g) rain_ = g->AddOnChangeRain([this](bool on) { Show(on); });
  }

 private:
  void Show(bool on) {
    for (GameObject* o : gear) o->SetActive(on);
  }
  eng::Connection rain_;
};

// A gentle bob while "Walk" is on: the figure's child "Figure" rises and dips each step.
std::shared_ptr<eng::AnimatorController> WalkController() {
  // Built once and shared by each walker and crosser. The curves address the child "Figure" below
  // the animated object, which leaves the root's own position free for the script that moves it.
  static std::shared_ptr<eng::AnimatorController> c = [] {
    auto ctl = std::make_shared<eng::AnimatorController>();
    ctl->name = "Story/WalkBob";
    ctl->AddBool("Walk");
    ctl->AddClip("Stand", 0).AddCurve("Figure", "position.y", {{0, 0}});
    auto& walk = ctl->AddClip("Walk", 0.5f, true);
    // One loop of 0.5 s is two steps: the figure peaks at 0.07 at 0.125 s and again at 0.375 s,
    // while the tilt below leans 2.5 one way and then the other. First and last keys are equal, so
    // the loop has no jump.
    walk.AddCurve("Figure", "position.y", {{0, 0}, {0.125f, 0.07f}, {0.25f, 0}, {0.375f, 0.07f}, {0.5f, 0}});
    walk.AddCurve("Figure", "rotation", {{0, 0}, {0.125f, 2.5f}, {0.25f, 0}, {0.375f, -2.5f}, {0.5f, 0}});
    ctl->AddState("Stand", "Stand");
    ctl->AddState("Walk", "Walk");
    ctl->defaultState = "Stand";
    ctl->AddTransition("Stand", "Walk").If("Walk");
    ctl->AddTransition("Walk", "Stand").IfNot("Walk");
    return ctl;
  }();
  return c;
}

// A person or vehicle drawn from a glyph that faces left: the child is mirrored, so a positive
// scale on the returned object faces right, as the crossing and the movers expect.
GameObject* Figure(GameObject* parent, const std::string& name, const std::string& glyph, float height, int order,
                   bool facesLeft = true) {
  GameObject* root = GameObject::Create(name, parent);
  GameObject* fig = GameObject::Create("Figure", root);
  auto* sr = fig->AddComponent<eng::SpriteRenderer>(eng::Sprite("emoji:" + glyph));
  sr->size = {0, height};
  sr->sprite.pivot = {0.5f, 0};  // stands on its feet
  sr->sortingOrder = order;
  sr->flipX = facesLeft;
  return root;
}

// Where the character stands, for the life that reacts to it.
std::function<bool(float&)> CharacterXOf(Story_CharacterMove* ch) {
  // Without a character the result is an empty function, which throws if called, so users must
  // test it first. Otherwise the function returns false and leaves x untouched whenever the
  // character, its driver or the driver's transform is missing.
  if (!ch) return {};
  return [w = eng::Weak<Story_CharacterMove>(ch)](float& x) {
    Story_CharacterMove* c = w.get();
    if (!c || !c->MyDriver || !c->MyDriver->MyTransform) return false;
    x = c->MyDriver->MyTransform->position().x;
    return true;
  };
}

}  // namespace

// A person drawn from shapes, in profile facing right (the nose shows which way they look), standing
// on its local origin. `look` names its colours: skin, hair, top, trousers, and optionally scarf
// (a headscarf instead of hair) and apron.
GameObject* ShapePerson(GameObject* parent, const std::string& name, const json& look, float h, int o) {
  GameObject* root = GameObject::Create(name, parent);
  GameObject* fig = GameObject::Create("Figure", root);
  auto col = [&](const char* k, const char* def) { return Hex(Str(look, k, def), Color::White()); };
  const Color skin = col("skin", "#E8B98E"), hair = col("hair", "#2B1D14"), top = col("top", "#4F8A8B");
  const Color legs = col("trousers", "#3B4257"), shoe = Hex("#221A15", Color::Black());
  // Positions and sizes are fractions of the height h, so one set of numbers serves people of any
  // size: at h = 2.2 the body is 0.66 wide, 0.88 tall and sits at y 1.232. Parts use sorting
  // orders o to o + 6.
  auto part = [&](const char* n, Vec2 c, Vec2 sz, Color k, int order, const char* shape) {
    uikit::WorldShape(fig, n, {c.x * h, c.y * h}, {sz.x * h, sz.y * h}, k, o + order, shape);
  };
  part("LegBack", {-0.05f, 0.19f}, {0.11f, 0.36f},
       legs.r > 0 ? Color(legs.r * 0.85f, legs.g * 0.85f, legs.b * 0.85f, 1) : legs, 0, "shape:roundrect");
  part("Leg", {0.05f, 0.19f}, {0.11f, 0.36f}, legs, 0, "shape:roundrect");
  part("ShoeBack", {-0.02f, 0.03f}, {0.16f, 0.06f}, shoe, 0, "shape:roundrect");
  part("Shoe", {0.08f, 0.03f}, {0.16f, 0.06f}, shoe, 1, "shape:roundrect");
  part("Body", {0, 0.56f}, {0.3f, 0.4f}, top, 1, "shape:roundrect");
  if (std::string apron = Str(look, "apron"); !apron.empty())
    part("Apron", {0.05f, 0.47f}, {0.22f, 0.34f}, Hex(apron, Color::White()), 2, "shape:roundrect");
  // The sleeve is the top's colour darkened by 15 percent, so that it stands out from the body;
  // order 3 keeps it over the apron at 2.
  part("Arm", {0.02f, 0.54f}, {0.09f, 0.3f}, Color(top.r * 0.85f, top.g * 0.85f, top.b * 0.85f, 1), 3,
       "shape:roundrect");
  part("Hand", {0.02f, 0.39f}, {0.08f, 0.08f}, skin, 3, "shape:circle");
  const std::string scarf = Str(look, "scarf");
  // The scarf is two pieces. This circle is wider than the face (0.32 against 0.24) and one order
  // below it, so a rim shows all round; the strip added after the face covers the forehead where
  // hair would be. A colour that cannot be read falls back to the hair colour.
  if (!scarf.empty()) part("ScarfBack", {-0.03f, 0.85f}, {0.32f, 0.34f}, Hex(scarf, hair), 3, "shape:circle");
  part("Face", {0, 0.86f}, {0.24f, 0.26f}, skin, 4, "shape:circle");
  if (!scarf.empty())
    part("Scarf", {-0.02f, 0.96f}, {0.3f, 0.12f}, Hex(scarf, hair), 5, "shape:roundrect");
  else
    part("Hair", {-0.01f, 0.95f}, {0.26f, 0.11f}, hair, 5, "shape:roundrect");
  part("Eye", {0.06f, 0.87f}, {0.035f, 0.035f}, Hex("#2B1D14", Color::Black()), 6, "shape:circle");
  // Reaches to 0.135 of the height from the middle, just past the face's edge at 0.12, and that
  // small bump is what shows the direction.
  part("Nose", {0.115f, 0.83f}, {0.04f, 0.03f}, Color(skin.r * 0.9f, skin.g * 0.9f, skin.b * 0.9f, 1), 6,
       "shape:circle");
  return root;
}

namespace {

// What the builders share during one BuildCityLife call. It holds references to the caller's parts
// and the loaded values, so it must not be kept after that call.
struct Life {
  eng::Scene& scene;
  const CityParts& parts;
  const json& v;
  GameObject* rig() const { return parts.camera ? parts.camera->Camera : nullptr; }
  // Gives null for an index outside the list as well as for an empty slot, so callers need a
  // single test before they dress a place.
  GameObject* envRoot(int i) const {
    return i >= 0 && i < int(parts.envRoots.size()) ? parts.envRoots[size_t(i)] : nullptr;
  }
};

// Builds the pictures first and collects their paths, colours and alphas on the way.
// ChangeController then gets the finished lists, so anything that has to change with the evening
// must be added before the animator at the end.
void BuildSky(Life& l) {
  const json& s = Node(l.v, "Sky");
  GameObject* root = GameObject::Create("Sky");
  auto* sky = root->AddComponent<Story_Sky>();
  std::vector<std::string> paths;
  std::vector<Color> day, evening;
  const json& bands = Node(s, "Bands");
  for (size_t i = 0; bands.is_array() && i < bands.size(); ++i) {
    const std::string name = Str(bands[i], "name", "Band" + std::to_string(i));
    if (eng::SpriteRenderer* sr = citylife::BuildItem(root, Node(bands[i], "item"), name)) {
      sr->isStatic = true;  // the bottom of every frame: one baked picture
      // The three lists are matched by index, so they grow together and only for a picture that
      // was really built. A band without a readable evening colour keeps its day colour.
      paths.push_back(name);
      day.push_back(sr->color);
      evening.push_back(Hex(Str(bands[i], "evening"), sr->color));
    }
  }
  std::vector<Story_Sky::Fade> fades;
  const json& fs = Node(s, "Fades");
  for (size_t i = 0; fs.is_array() && i < fs.size(); ++i) {
    const std::string name = Str(fs[i], "name", "Fade" + std::to_string(i));
    const std::string group = Str(fs[i], "parent");
    GameObject* parent = root;
    // Fades naming the same parent share one group object, created by the first of them. The path
    // handed to the controller then becomes "group/name", relative to the sky root that carries
    // the animator.
    if (!group.empty()) {
      parent = root->Find(group, true);
      if (!parent) parent = GameObject::Create(group, root);
    }
    eng::SpriteRenderer* sr = citylife::BuildItem(parent, Node(fs[i], "item"), name);
    if (!sr) continue;
    Vec2 a = Pair(fs[i], "alpha", {1, 1});
    // The first number of the pair is the starting alpha and replaces whatever alpha the item
    // itself asked for.
    sr->color.a = a.x;
    fades.push_back({group.empty() ? name : group + "/" + name, a});
    if (fs[i].value("follow", false)) sr->gameObject()->AddComponent<FollowCameraX>()->rig = l.rig();
  }
  const json& clouds = Node(s, "Clouds");
  for (size_t i = 0; clouds.is_array() && i < clouds.size(); ++i) {
    GameObject* c = GameObject::Create("Cloud" + std::to_string(i), root);
    c->transform.localPosition = Pair(clouds[i], "p", {0, 10});
    citylife::BuildItems(c, Node(clouds[i], "items"), "Puff");
    sky->Clouds.push_back(c);
  }
  Vec2 lx = Pair(s, "LimitX", {-22, 22}), ly = Pair(s, "LimitY", {3, 14}), sp = Pair(s, "Speeds", {5, 11});
  sky->LimitX = {lx.x, lx.y};
  sky->LimitY = {ly.x, ly.y};
  sky->Speeds = {sp.x, sp.y};
  sky->SkyAnimator = root->AddComponent<eng::Animator>(Story_Sky::ChangeController(paths, day, evening, fades));
  // CityLife_OnChangeEnv reaches the street lamps through this pointer.
  if (l.parts.gamePlay) l.parts.gamePlay->_sky = sky;
}

// Fills one place with its scenery layers and with the front objects, each of which has its own
// trigger zone and fade animator.
void BuildLayers(Life& l, GameObject* root, const json& e) {
  const json& layers = Node(e, "Layers");
  for (size_t i = 0; layers.is_array() && i < layers.size(); ++i) {
    const json& layer = layers[i];
    GameObject* g = GameObject::Create(Str(layer, "Name", "Layer" + std::to_string(i)), root);
    citylife::BuildItems(g, Node(layer, "Items"), "Item");
    float ratio = Num(layer, "Ratio", 0);
    // A layer with ratio 0, or a street without a camera, gets no mover and stays fixed where it
    // was built.
    if (ratio != 0 && l.rig()) {
      auto* p = g->AddComponent<PerspectiveObj_FixLocal>();
      p->Target = l.rig();
      p->MyTransform = g;
      p->Ratio = ratio;
    }
  }
  const json& front = Node(e, "Front");
  for (size_t i = 0; front.is_array() && i < front.size(); ++i) {
    const json& f = front[i];
    GameObject* g = GameObject::Create(Str(f, "name", "Front") + std::to_string(i), root);
    g->transform.localPosition = Pair(f, "p", {0, 0});
    int n = citylife::BuildItems(g, Node(f, "items"), "Part");
    std::vector<std::string> partPaths;
    for (int k = 0; k < n; ++k) partPaths.push_back("Part" + std::to_string(k));
    Vec2 zone = Pair(f, "zone", {1.5f, 5});
    auto* box = g->AddComponent<eng::BoxCollider2D>();
    box->size = zone;
    // Raising the box by half its height stands the zone on the object's origin: the default 1.5
    // by 5 covers x from -0.75 to 0.75 and y from 0 to 5.
    box->offset = {0, zone.y / 2};
    box->isTrigger = true;
    auto* fo = g->AddComponent<Story_FrontObjects>();
    fo->_animator = g->AddComponent<eng::Animator>(Story_FrontObjects::FadeController(partPaths));
  }
}

// Drops, splashes, shade and sound all hang below "RainDrops", so switching that one object turns
// the whole shower on or off. A new rain effect belongs under it too, where it also follows the
// camera.
void BuildSideWalk(Life& l, GameObject* street) {
  const json& r = Node(l.v, "Rain");
  const float feet = Num(Node(l.v, "Layout"), "Feet", -3.5f);
  GameObject* walk = GameObject::Create("SideWalk", street);
  auto* sidewalk = walk->AddComponent<Story_SideWalk>();
  GameObject* rain = GameObject::Create("RainDrops", walk);
  rain->transform.localPosition = {0, Num(r, "Top", 6.5f)};
  rain->AddComponent<FollowCameraX>()->rig = l.rig();
  auto* drops = rain->AddComponent<eng::ParticleEmitter>(eng::Sprite("shape:rect"));
  drops->size = {0.05f, 0.45f};
  drops->color = Hex(Str(r, "Colour"), Color(0.8f, 0.88f, 0.96f, 1));
  drops->color.a = 0.85f;
  drops->rate = Num(r, "Rate", 140);
  // Well above the need: 140 drops a second living at most 0.85 s are about 119 at once. The cap
  // starts to thin the rain at rates near 588.
  drops->maxParticles = 500;
  // Lifetime and speed together decide where drops end. Falling 13 to 15 units a second for 0.7 to
  // 0.85 s covers about 9 to 13 units, and from the default top of 6.5 the feet line at -3.5 is 10
  // units down. Change Top, speed or lifetime together.
  drops->lifetime = {0.7f, 0.85f};
  drops->velocityMin = {-1.6f, -15};
  drops->velocityMax = {-1.0f, -13};
  drops->spawnBox = Pair(r, "Box", {24, 0});
  drops->fadeOut = 0.1f;
  drops->prewarm = true;
  drops->sortingOrder = kRainOrder;
  // Splashes where the drops land on the pavement.
  GameObject* splashes = GameObject::Create("Splashes", rain);
  // The splashes are a child of the rain, so its height is taken off again: -3.5 - 6.5 + 0.2 =
  // -9.8 locally, which is 0.2 above the feet line.
  splashes->transform.localPosition = {0, feet - rain->transform.localPosition.y + 0.2f};
  auto* sp = splashes->AddComponent<eng::ParticleEmitter>(eng::Sprite("shape:circle"));
  sp->size = {0.3f, 0.09f};
  sp->color = Color(0.88f, 0.94f, 1, 0.75f);
  sp->rate = 80;
  sp->lifetime = {0.2f, 0.3f};
  sp->velocityMin = {0, 0};
  sp->velocityMax = {0, 0.2f};
  sp->spawnBox = {drops->spawnBox.x, 0.7f};
  sp->sizeScale = {0.6f, 1.3f};
  sp->fadeOut = 0.15f;
  sp->sortingOrder = kSplashOrder;
  // The grey of a rainy day over everything in the street.
  auto* shade = GameObject::Create("Shade", rain)->AddComponent<eng::SpriteRenderer>(eng::Sprite("shape:rect"));
  // Undoes the rain's height, which centres the shade on the sidewalk's own origin instead of up
  // where the drops start.
  shade->gameObject()->transform.localPosition = {0, -rain->transform.localPosition.y};
  shade->size = {40, 50};
  shade->color = Color(0.35f, 0.4f, 0.5f, 0.22f);
  shade->sortingOrder = kRainShadeOrder;
  if (eng::AudioSource* bed = uikit::Sound(rain, Str(r, "Clip", "Sounds/Story/RainBed"))) {
    bed->loop = true;
    bed->playOnAwake = true;  // every time the rain shows
    bed->volume = Num(r, "Volume", 0.5f);
  }
  // Hidden only after everything below it is complete. The sidewalk gets the object on the next
  // line and is dry until it is shown.
  rain->SetActive(false);
  sidewalk->_rainDrops = rain;
}

void BuildLeaves(Life& l) {
  const json& lv = Node(l.v, "Leaves");
  // A sibling of the street's root and not a child of it, so the leaves do not disappear with the
  // street and another place can show them.
  GameObject* leaves = GameObject::Create("Leafs", l.envRoot(kStreet) ? l.envRoot(kStreet)->parent() : nullptr);
  leaves->transform.localPosition = {0, Num(lv, "Top", 6)};
  leaves->AddComponent<FollowCameraX>()->rig = l.rig();
  const json& glyphs = Node(lv, "Glyphs");
  for (size_t i = 0; glyphs.is_array() && i < glyphs.size(); ++i) {
    // Reading a string from any other JSON type throws, so such entries are passed over.
    if (!glyphs[i].is_string()) continue;
    GameObject* g = GameObject::Create("Leaf" + std::to_string(i), leaves);
    auto* e = g->AddComponent<eng::ParticleEmitter>(eng::Sprite("emoji:" + glyphs[i].get<std::string>()));
    e->size = {0.42f, 0.42f};
    // The rate counts for each glyph's emitter: three glyphs at the default 2 give 6 leaves a
    // second in all.
    e->rate = Num(lv, "Rate", 2);
    e->lifetime = {5, 7};
    e->velocityMin = {-1.2f, -1.9f};
    e->velocityMax = {0.4f, -1.3f};
    e->spin = {-90, 90};
    e->sizeScale = {0.7f, 1.2f};
    e->spawnBox = Pair(lv, "Box", {30, 0});
    e->fadeOut = 1;
    e->prewarm = true;
    e->sortingOrder = kLeafOrder;
  }
  // Without an environment manager nothing here hides the leaves, and they stay visible.
  if (l.parts.envManager) {
    l.parts.envManager->Leafs = leaves;
    leaves->SetActive(false);  // SetEnv shows them where the place asks
  }
}

// Adds two kinds of people: those who stand and notice the character, and walkers who go between
// listed positions.
void BuildPeople(Life& l, GameObject* street) {
  const float feet = Num(Node(l.v, "Layout"), "Feet", -3.5f);
  const json& npcs = Node(l.v, "Npcs");
  GameObject* people = GameObject::Create("People", street);
  for (size_t i = 0; npcs.is_array() && i < npcs.size(); ++i) {
    const json& n = npcs[i];
    Vec2 p = Pair(n, "p", {0, feet});
    float h = Num(n, "h", 2.2f);
    const int order = int(Num(n, "o", -20));
    // An entry with "look" is drawn from shapes; one without it is a single glyph, passed
    // unmirrored to Figure.
    const bool drawn = n.contains("look");
    GameObject* g = drawn ? ShapePerson(people, Str(n, "name", "Npc"), Node(n, "look"), h, order)
                          : Figure(people, Str(n, "name", "Npc"), Str(n, "glyph", "🧍"), h, order, false);
    // For a drawn person p.y is the feet, for a glyph it is the middle. Both roots stand on their
    // feet, so a glyph is lowered by half its height: p.y -2.4 with h 2.2 puts the feet at -3.5.
    g->transform.localPosition = {p.x, drawn ? p.y : p.y - h / 2};
    bool right = n.value("right", true);
    // Turning left is a negative x scale on the root, which mirrors everything below it.
    g->transform.localScale = {right ? 1.f : -1.f, 1};
    auto* npc = g->AddComponent<Story_NPC>();
    npc->Normal = 1;
    auto* notice = g->AddComponent<NpcNotice>();
    notice->npc = npc;
    notice->CharacterX = CharacterXOf(l.parts.character);
  }
  const json& walkers = Node(l.v, "Walkers");
  for (size_t i = 0; walkers.is_array() && i < walkers.size(); ++i) {
    const json& w = walkers[i];
    const json& pos = Node(w, "positions");
    GameObject* g = Figure(people, Str(w, "name", "Walker"), Str(w, "glyph", "🚶"), Num(w, "h", 2.2f), -18);
    // A walker begins at its first position, or at 0 when it has none.
    float startX = pos.is_array() && !pos.empty() ? Num(pos[0], "X", 0) : 0;
    g->transform.localPosition = {startX, feet + 0.1f};
    auto* anim = g->AddComponent<eng::Animator>(WalkController());
    // Kind 2 also reads an end event and a facing for each position; any other kind takes only X
    // and the event. Missing positions come back from Node as an empty object, so the loops then
    // add nothing.
    if (int(Num(w, "kind", 1)) == 2) {
      auto* m = g->AddComponent<Story_NPC_Move2>();
      m->m_animator = anim;
      m->m_speed = Num(w, "speed", 0.8f);
      for (const json& p : pos)
        m->Positions.push_back({Num(p, "X", 0), Str(p, "Event"), Str(p, "EndEvent"), p.value("FrontIsRight", true)});
    } else {
      auto* m = g->AddComponent<Story_NPC_Move>();
      m->m_animator = anim;
      m->m_speed = Num(w, "speed", 0.8f);
      for (const json& p : pos) m->Positions.push_back({Num(p, "X", 0), Str(p, "Event")});
    }
  }
}

// Fills a crossing's list with mirrored glyph figures walking at their own speed; walkers that
// carry an umbrella open it when it rains.
template <class List>
void Crossers(GameObject* root, const json& list, int order, List& out) {
  // Created with the first umbrella, so a crossing without umbrellas carries no rain listener.
  RainGear* gear = nullptr;
  for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
    const json& p = list[i];
    const float h = Num(p, "h", 2.2f);
    // The index is added to the order, which gives overlapping figures a fixed front and back:
    // from 50 they get 50, 51, 52.
    GameObject* g =
        Figure(root, "Crosser" + std::to_string(i), Str(p, "glyph", "🚶"), h, order + int(i), p.value("left", true));
    if (p.value("umbrella", false)) {
      if (!gear) gear = root->AddComponent<RainGear>();
      // Attached to "Figure" and not to the root, so that it bobs with the step. For h = 2.2 it
      // sits at (0.264, 2.2) and is 1.21 tall.
      auto* u = citylife::BuildItem(
          g->Find("Figure", true),
          json{{"k", "emoji"}, {"e", "☂️"}, {"p", {0.12f * h, 1.0f * h}}, {"s", {0, 0.55f * h}}}, "Umbrella");
      if (u) {
        // The item above names no order and would be drawn at 0, so it takes its walker's order
        // here.
        u->sortingOrder = order + int(i);
        u->gameObject()->SetActive(false);
        gear->gear.push_back(u->gameObject());
      }
    }
    auto* anim = g->AddComponent<eng::Animator>(WalkController());
    // "Walk" is set just once and the figure is hidden right after, so the animator has to keep
    // its state while switched off or the figure would come back standing.
    anim->keepStateOnDisable = true;
    anim->SetBool("Walk", true);
    g->SetActive(false);
    out.push_back({g, Num(p, "speed", 1), 1});
  }
}

// The first name stays bare and the count goes on from 2: "Passers", "Passers2", "Passers3".
std::string Numbered(const char* name, size_t i) { return i == 0 ? name : name + std::to_string(i + 1); }

// The crossings a place asks for: streams of passers-by and lanes of cars.
void BuildTraffic(Life& l, GameObject* street, const json& env) {
  const json& streams = Node(env, "Passers");
  for (size_t i = 0; streams.is_array() && i < streams.size(); ++i) {
    const json& ps = streams[i];
    GameObject* pr = GameObject::Create(Numbered("Passers", i), street);
    pr->transform.localPosition = {0, Num(ps, "Y", -3.25f)};
    auto* passers = pr->AddComponent<Story_Passers>();
    passers->Left = Num(ps, "Left", -34);
    passers->Right = Num(ps, "Right", 34);
    // Crossers adds the index to this order, so with the default -30 the eleventh passer reaches
    // -20, the default order of the standing people.
    Crossers(pr, Node(ps, "List"), int(Num(ps, "Order", -30)), passers->Passers);
  }
  const json& lanes = Node(env, "Cars");
  for (size_t i = 0; lanes.is_array() && i < lanes.size(); ++i) {
    const json& cs = lanes[i];
    GameObject* cr = GameObject::Create(Numbered("MovingCars", i), street);
    cr->transform.localPosition = {0, Num(cs, "Y", -5.05f)};
    auto* cars = cr->AddComponent<Story_MovingCars>();
    cars->Left = Num(cs, "Left", -40);
    cars->Right = Num(cs, "Right", 40);
    cars->Min = Num(cs, "Min", 1.5f);
    // Keeps the range from turning over: Min 6 with the default Max of 5 gives 6 to 6.
    cars->Max = std::max(cars->Min, Num(cs, "Max", 5));
    cars->DistanceBeforeCameraPlay = Num(cs, "Distance", 9);
    cars->_sourceSfx = uikit::Sound(cr, "Sounds/Story/CarPass", "Car");
    Crossers(cr, Node(cs, "List"), int(Num(cs, "Order", 50)), cars->MovingCars);
    // Crossers has switched "Walk" on for every figure, so it is switched off again here.
    for (auto& c : cars->MovingCars)  // cars do not bob
      if (auto* a = c._trasnform->GetComponent<eng::Animator>()) a->SetBool("Walk", false);
    cars->CharacterX = CharacterXOf(l.parts.character);
  }
}

// Each place's sound: the street and the home share the cross-faded beds; the restaurant's dining
// room and the bazaar loop their own while they are shown.
void BuildBeds(Life& l) {
  GameObject* root = GameObject::Create("Ambient");
  auto* amb = root->AddComponent<Story_AmbientSfx>();
  const json& beds = Node(l.v, "Beds");
  for (size_t i = 0; beds.is_array() && i < beds.size(); ++i) {
    GameObject* g = GameObject::Create("Bed" + std::to_string(i), root);
    eng::AudioSource* s = uikit::Sound(g, Str(beds[i], "Clip"));
    s->loop = true;
    // Shared beds start silent; the level to aim for travels separately in TargetVolume.
    s->volume = 0;
    Story_AmbientSfx::OA bed;
    bed.Source = s;
    bed.Type = Story_AmbientSfx::OtherType(int(Num(beds[i], "Type", 0)));
    bed.TargetVolume = Num(beds[i], "TargetVolume", 0.4f);
    amb->Others.push_back(bed);
  }
  // CityLife_OnChangeEnv plays the shared beds through this pointer.
  if (l.parts.gamePlay) l.parts.gamePlay->Ambient = amb;
  const json& envs = Node(l.v, "Envs");
  for (size_t i = 0; envs.is_array() && i < envs.size(); ++i) {
    std::string bed = Str(envs[i], "Bed");
    GameObject* env = l.envRoot(int(i));
    // A place has a bed of its own only when the value starts with "Sounds/"; with any other value
    // no source is added here.
    if (!env || bed.rfind("Sounds/", 0) != 0) continue;
    // The source is a child of the place, so it is switched on and off with it and needs no
    // cross-fade.
    eng::AudioSource* s = uikit::Sound(GameObject::Create("Bed", env), bed);
    s->loop = true;
    s->playOnAwake = true;
    s->volume = 0.4f;
  }
}

void BuildMarketButton(Life& l) {
  // Without a canvas there is no door, and envManager->Button is left as it was.
  if (!l.parts.canvas) return;
  const std::string caption = Str(Node(l.v, "MarketButton"), "text");
  // The component sits on its own holder while the visible button hangs directly on the canvas, so
  // hiding the button does not switch the component off.
  GameObject* holder = GameObject::Create("MarketButton", l.parts.canvas);
  auto* mb = holder->AddComponent<MarketButton>();
  eng::Button* b = uikit::Button(
      l.parts.canvas, "MarketDoor", {1, 0}, kMarketButtonPos, kMarketButtonSize, uikit::palette::kSaffron, caption,
      kMarketButtonText,
      [] {
        // The game play object is looked up at the click and not captured, so a click without one
        // does nothing.
        if (auto* g = Story_GamePlay::Instance()) g->OnUiClickMarket();
      },
      uikit::palette::kInk);
  // The icon takes x 14 to 70, and its top of 18 centres 56 within the height of 92. The caption
  // is then moved to start at 70 and ends at 220, inside the width of 230.
  uikit::Emoji(b->gameObject(), "Icon", {14, 18, 56, 56}, "🍳");
  if (GameObject* cap = b->gameObject()->Find("Caption", true))
    if (auto* rt = cap->GetComponent<eng::RectTransform>()) rt->Place({0, 0}, {70, 0}, {150, kMarketButtonSize.y});
  mb->Button = b;
  if (l.parts.envManager) l.parts.envManager->Button = mb;
}

}  // namespace

// Runs once the parts exist. With the values file missing, v is an empty object: lists count as
// empty and numbers take their defaults, so the builders still run and the pointers they fill are
// still set.
void BuildCityLife(eng::Scene& scene, const CityParts& parts) {
  const json& v = citylife::Values();
  Life l{scene, parts, v};
  BuildSky(l);
  const json& envs = Node(v, "Envs");
  // Entry i of "Envs" dresses envRoots[i]; entries without a root are skipped, so both lists must
  // keep the same order.
  for (size_t i = 0; envs.is_array() && i < envs.size(); ++i)
    if (GameObject* root = l.envRoot(int(i))) {
      BuildLayers(l, root, envs[i]);
      BuildTraffic(l, root, envs[i]);
    }
  if (GameObject* street = l.envRoot(kStreet)) {
    BuildSideWalk(l, street);
    BuildPeople(l, street);
  }
  BuildLeaves(l);
  BuildBeds(l);
  BuildMarketButton(l);
}

void CityLife_StartSkyCycle(Story_Sky* sky, std::function<void()> end) {
  if (!sky) {
    // A caller waiting for the end of the cycle goes on at once. The test matters because calling
    // an empty function throws.
    if (end) end();
    return;
  }
  sky->StartCycle(std::move(end));
}

// The controller asks for the street's bed at start and after a side scene; inside a place the
// place's own sound is what "back to the city" means.
void CityLife_PlayAmbient(Story_AmbientSfx* ambient, int otherType) {
  if (!ambient) return;
  auto type = Story_AmbientSfx::OtherType(otherType);
  Story_EnvManager* em = Story_EnvManager::Instance();
  // Only a request for the street is changed, and only away from the street: the home gets its
  // shared bed, any other place gets none. This compares a place index with a bed type number, so
  // KhoneAtefeh must have the same number in both.
  if (type == Story_AmbientSfx::OtherType::Street && em && em->CurrentEnv != kStreet)
    type = em->CurrentEnv == int(Story_AmbientSfx::OtherType::KhoneAtefeh) ? Story_AmbientSfx::OtherType::KhoneAtefeh
                                                                           : kNoSharedBed;
  ambient->PlayOther(type);
}

// The lamps are found by the name "StreetLights" below the sky. That name has to come from the
// values, so renaming it there leaves the lamps out of this switch.
void CityLife_OnChangeEnv(MarketButton* button, int env) {
  if (button) button->Instance_OnChangeEnv(env);
  // The street's lamps glow in the sky's evening, only over the street.
  if (Story_GamePlay* g = Story_GamePlay::Instance(); g && g->_sky)
    if (GameObject* lights = g->_sky->gameObject()->Find("StreetLights", true)) lights->SetActive(env == kStreet);
  // Asks for the street's bed whatever env is, and CityLife_PlayAmbient picks the right one from
  // the manager's CurrentEnv. That field must therefore already hold the new place when this is
  // called.
  if (Story_GamePlay* g = Story_GamePlay::Instance())
    if (g->Ambient) CityLife_PlayAmbient(g->Ambient, int(Story_AmbientSfx::OtherType::Street));
}
