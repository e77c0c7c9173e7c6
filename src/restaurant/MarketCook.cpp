// The Market scene's cook, the tray it carries and the recycle bin beside the counter.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "restaurant/DataVoices.h"
#include "restaurant/Ghost.h"
#include "restaurant/Look.h"
#include "restaurant/Market.h"
#include "restaurant/MarketBuild.h"
#include "restaurant/MarketScene.h"
#include "restaurant/Player.h"
#include "restaurant/RecycleBin.h"
#include "restaurant/ShiftPieces.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/ShiftVoices.h"
#include "restaurant/Stations.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using namespace uikit;
using namespace look;
using namespace shiftpieces;

// Appends one voice for each state that has a line. The type is the position in stateNames, so
// that list must follow the speaker's state order. A state without a line is skipped but keeps its
// number: if the third is missing, the fourth still gets type 3.
void LoadVoices(std::vector<Voice>& out, const DataVoices::Character* who, const std::vector<std::string>& stateNames) {
  if (!who) return;
  for (int i = 0; i < int(stateNames.size()); ++i) {
    const DataVoices::Line* line = who->Find(stateNames[i]);
    if (!line) continue;
    Voice v;
    v.type = i;
    v.force = line->force;
    v.waitingTime = line->wait;
    for (auto& c : line->clips) v.clip.push_back(eng::AudioClip::Load(c));
    out.push_back(std::move(v));
  }
}

// Needs the market, environment, voicePlayer and column values in b to be filled by earlier parts.
void BuildCook(MarketBuild& b) {
  Market* market = b.market;
  DataVoices& voices = DataVoices::Instance();
  const float x0 = b.firstColumnX, dx = b.columnSpacing;
  const Vec2 start = b.Vector("Player/pointStart", {-4.4f, -2.2f});
  const float cookSize = b.Number("Player/size", 2.2f, 0.1f, 20);
  GameObject* cook = GameObject::Create("Player");
  cook->transform.localPosition = start;
  // A cook without a character entry gets the default face; LoadVoices then receives null and
  // leaves the voice list empty.
  CookFigure(cook, voices.Find(voices.cook) ? voices.Find(voices.cook)->face : "emoji:🧑‍🍳", cookSize);
  auto* player = cook->AddComponent<Player>();
  player->an = cook->AddComponent<eng::Animator>("Animations/Cook");
  player->sfx = Sound(cook, "Sounds/Sfx/Deliver");
  auto* playerVoice = cook->AddComponent<PlayerVoice>();
  playerVoice->voicePlayer = b.voicePlayer;
  LoadVoices(playerVoice->voice, voices.Find(voices.cook),
             {"AngryCustomer", "AngryCustomerLeave", "RecycleBin", "Give", "ArriveCustomer"});
  player->playerVoice = playerVoice;
  player->pointStart = start;
  player->pointOfDelivery = b.Number("Player/pointOfDelivery", -8.8f);
  const float spot = b.Number("Kitchen/standingSpotOffset", 0.8f);
  // One stop for each station column plus one beyond the last, each shifted left by the standing
  // offset. With a first column at 0, a spacing of 2 and an offset of 0.8, the stops are -0.8,
  // 1.2, 3.2 and so on.
  for (int c = 0; c <= b.lastColumn + 1; ++c) {
    float x = x0 + c * dx - spot;
    // Capped at the walking limit, so no stop lies where the cook cannot go: with a limit of 12, a
    // stop at 12.6 becomes 12. The shared y keeps the cook on one line.
    player->targetPoints.push_back({std::min(x, b.environment->limitRightPlayer), start.y});
  }
  market->player = player;
  cook->SetActive(false);  // the scene start shows the cook
  GameObject* arrow = GameObject::Create("MoveArrow");
  arrow->AddComponent<PlayerMoveArrow>()->trPlayer = cook;
  b.player = player;
  b.cook = cook;
}

// Must run after BuildCook, since it reads the cook and its start point without a check.
void BuildTray(MarketBuild& b) {
  Market* market = b.market;
  GameObject* cook = b.cook;
  const Vec2 start = b.player->pointStart;
  GameObject* trayObj = GameObject::Create("Tray");
  auto* follow = trayObj->AddComponent<FollowObject>();
  follow->target = cook;
  follow->offset = b.Vector("Tray/offset", {0, -0.95f});
  // The tray is not a child of the cook but follows it, so it is placed at the cook's start plus
  // the offset to begin where it will be carried.
  trayObj->transform.localPosition = start + follow->offset;
  TrayBoard(trayObj);
  auto* tray = trayObj->AddComponent<Tray>();
  // Makes an empty sprite on the tray. The food slots stay blank here, while the plate and bowl
  // get their pictures just below.
  auto slot = [&](const std::string& n, Vec2 p, float sz, int order) {
    GameObject* g = WorldSprite(trayObj, n, "", p, {sz, sz}, order);
    return g;
  };
  GameObject* plateObj = slot("Plate", {-0.95f, 0.25f}, 1.2f, 22);
  plateObj->GetComponent<eng::SpriteRenderer>()->sprite = eng::Sprite("emoji:🍽️");
  GameObject* bowlObj = slot("Bowl", {0.35f, 0.3f}, 0.95f, 22);
  bowlObj->GetComponent<eng::SpriteRenderer>()->sprite = eng::Sprite("emoji:🥣");
  tray->plate = plateObj;
  tray->bowl = bowlObj;
  // Rice and kebab lie left and right on the one plate, and the stew sits over the bowl. Dishes
  // draw at 22, food at 23 and the kebab at 24, so it shows over the rice where they overlap.
  GameObject* riceSlot = slot("MainFood", {-1.15f, 0.42f}, 0.8f, 23);
  GameObject* kebabSlot = slot("Kebab", {-0.65f, 0.45f}, 0.7f, 24);
  GameObject* stewSlot = slot("Stew", {0.35f, 0.55f}, 0.75f, 23);
  GameObject* drinkSlot = slot("Drink", {1.05f, 0.5f}, 0.8f, 23);
  GameObject* sideSlot = slot("WithFood", {1.6f, 0.4f}, 0.65f, 23);
  tray->srMainFood = riceSlot->GetComponent<eng::SpriteRenderer>();
  tray->srKebab = kebabSlot->GetComponent<eng::SpriteRenderer>();
  tray->srStew = stewSlot->GetComponent<eng::SpriteRenderer>();
  tray->srDrink = drinkSlot->GetComponent<eng::SpriteRenderer>();
  tray->srWithFood = sideSlot->GetComponent<eng::SpriteRenderer>();
  tray->trayItem_mainFood = riceSlot->AddComponent<TrayItem>();
  tray->trayItem_kebab = kebabSlot->AddComponent<TrayItem>();
  tray->trayItem_stew = stewSlot->AddComponent<TrayItem>();
  tray->trayItem_drink = drinkSlot->AddComponent<TrayItem>();
  tray->trayItem_WithFood = sideSlot->AddComponent<TrayItem>();
  tray->trayItem_Plate = plateObj->AddComponent<TrayItem>();
  tray->trayItem_bowl = bowlObj->AddComponent<TrayItem>();
  // Hints of a missing dish: a faint red plate or bowl.
  GameObject* ghostPlate =
      WorldSprite(trayObj, "GhostPlate", "emoji:🍽️", {-0.95f, 0.25f}, {1.2f, 1.2f}, 25, kMissing);
  // Both ghosts repeat the place and size of the real dish and draw at 25, above the food.
  GameObject* ghostBowl = WorldSprite(trayObj, "GhostBowl", "emoji:🥣", {0.35f, 0.3f}, {0.95f, 0.95f}, 25, kMissing);
  tray->ghostPlate = ghostPlate->AddComponent<Ghost>();
  tray->ghostBowl = ghostBowl->AddComponent<Ghost>();
  market->tray = tray;

  GameObject* smoke = TraySmoke(trayObj);
  smoke->AddComponent<SmokeController>()->smoke = smoke;
  // Market::Smoke starts the cloud by activating this object, so it has to begin inactive.
  smoke->SetActive(false);
  market->smoke = smoke;
}

// An old and a new bin, one for each look.
void BuildRecycleBin(MarketBuild& b) {
  Market* market = b.market;
  GameObject* binObj = GameObject::Create("RecycleBin");
  binObj->transform.localPosition = {-7.9f, b.floorY + 1.2f};
  auto* bin = binObj->AddComponent<RecycleBin>();
  // The collider sits on the shared parent, so one touch area serves whichever bin is on show.
  auto* binBox = binObj->AddComponent<eng::BoxCollider2D>();
  binBox->size = {1.3f, 1.5f};
  GameObject* oldBin = WorldSprite(binObj, "OldBin", "emoji:🗑️", {0, 0}, {1.3f, 1.3f}, 8);
  // An empty parent for can, lid and sign, so that hiding or animating it affects all three.
  GameObject* newBin = GameObject::Create("NewBin", binObj);
  WorldShape(newBin, "Can", {0, -0.1f}, {0.95f, 1.15f}, kTurquoise, 8, "shape:roundrect");
  WorldShape(newBin, "Lid", {0, 0.55f}, {1.15f, 0.22f}, kLapis, 8, "shape:roundrect");
  WorldSprite(newBin, "Sign", "emoji:♻️", {0, -0.1f}, {0.6f, 0.6f}, 9);
  bin->oldRecycleBin = oldBin;
  bin->newRecycleBin = newBin;
  bin->oldAn = oldBin->AddComponent<eng::Animator>("Animations/RecycleBin");
  bin->newAn = newBin->AddComponent<eng::Animator>("Animations/RecycleBin");
  bin->audioSource = Sound(binObj, "Sounds/Sfx/RecycleBin");
  market->recycleBin = bin;
  // Listing each bin under its look lets OnEnvironmentLoad hide both and show the one that fits.
  market->oldMarket.push_back(oldBin);
  market->NewMarket.push_back(newBin);
}
