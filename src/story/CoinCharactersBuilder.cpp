// The crew and the television in the street: figures drawn from emoji and shapes, a walk-up
// point for each, their conversations from the data files.
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/DataReader.h"
#include "core/UiKit.h"
#include "economy/OfflineWorker.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "narrative/ConversationData.h"
#include "narrative/ConversationSystem.h"
#include "narrative/PersianChar.h"
#include "story/CityLife.h"
#include "story/CoinCharacters.h"
#include "story/Story_CharacterMove.h"
#include "story/Story_GamePlay.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using namespace uikit;
using namespace uikit::palette;

namespace {

constexpr float kFeet = -3.5f;                  // the street's pavement line
constexpr int kFigureOrder = -19;               // among the street's people, behind the character
constexpr Vec2 kPromptPos{0, -34};              // from the bottom centre of the screen
constexpr Vec2 kPromptSize{380, 96};
constexpr int kPromptText = 34;
constexpr const char* kTvAsset = "DataBases/TvMan";

// A glyph standing on the pavement, `height` tall.
GameObject* Standing(GameObject* parent, const std::string& name, const std::string& glyph, float x, float height,
                     int order) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform.localPosition = {x, kFeet};
  auto* sr = g->AddComponent<eng::SpriteRenderer>(eng::Sprite("emoji:" + glyph));
  sr->size = {0, height};
  // The pivot is at the bottom centre, so a glyph of any height stands on the pavement line
  // instead of sinking through it.
  sr->sprite.pivot = {0.5f, 0};
  sr->sortingOrder = order;
  return g;
}

// The walk-up button on the street's screen, hidden until the character is near.
GameObject* Prompt(GameObject* canvas, const std::string& name, const char* logical, const std::string& icon,
                   CoinPoint* point) {
  // Without a canvas the point gets no button, and CoinPoint::Update then returns at once.
  if (!canvas) return nullptr;
  eng::Button* b = Button(canvas, name, {0.5f, 1}, kPromptPos, kPromptSize, kSaffron, "", 1, [point] { point->Use(); },
                          kInk);
  GameObject* g = b->gameObject();
  Label(g, "Caption2", {20, 0, 280, kPromptSize.y}, saffron::PersianText(logical), kPromptText, kInk, true);
  Emoji(g, "Icon", {296, 18, 60, 60}, icon);
  g->SetActive(false);
  return g;
}

// Reads one list of conversation paths from the television's data, starting from an empty list.
// TvMan copes with empty lists by leaving that talk out.
std::vector<std::string> Strings(const nlohmann::json& root, const char* key) {
  std::vector<std::string> out;
  datareader::ReadStrings(root, key, out, {kTvAsset, key});
  return out;
}

}  // namespace

// ---- The walk-up point -------------------------------------------------------------------------

bool CoinPoint::InReach() const {
  // The character must exist, be free to move and not be paused, so the button also goes away
  // during an exchange that takes control. Only the distance along x counts: for a point at 2.4
  // with radius 2.2, a character at 4 is in reach and one at 5 is not.
  Story_GamePlay* game = Story_GamePlay::Instance();
  if (!game || !game->MyCharacter || !game->CanMove() || game->IsPaused()) return false;
  return std::abs(game->MyCharacter->Position().x - gameObject()->position().x) <= Radius;
}

void CoinPoint::Update() {
  GameObject* prompt = Prompt.get();
  if (!prompt) return;
  const bool show = InReach();
  // Touches the button only when its state changes, not on every frame.
  if (prompt->activeSelf() != show) prompt->SetActive(show);
}

void CoinPoint::OnDisable() {
  // The button lives on the canvas and not under this point, so it would stay on screen after the
  // point is switched off, when Update no longer runs to hide it.
  if (GameObject* prompt = Prompt.get()) prompt->SetActive(false);
}

void CoinPoint::Use() {
  // Checked again because the button reflects the last Update, and the character may have been
  // stopped since then.
  if (!InReach()) return;
  if (GameObject* prompt = Prompt.get()) prompt->SetActive(false);
  // Called last, since the handler may switch this point's own object off. The button is hidden
  // before it and comes back through Update if the character is still in reach.
  if (OnUse) OnUse();
}

CoinCharacterConversation PlayCityConversation() {
  return [](const std::string& path, std::function<void(bool)> end) {
    // Looked up at each call and not when the street is built, so a player created later is still
    // found.
    Conversation::ConversationSystem* player = Conversation::ConversationSystem::Instance();
    std::shared_ptr<Conversation::ConversationData> data = player ? Conversation::ConversationData::Load(path) : nullptr;
    if (!data) {
      // No player in this street, or the file is missing: the exchange goes on without the talk,
      // so the earnings can still be collected.
      eng::Log::Info("CoinCharacters: " + path + " is not played");
      // True means the talk counts as ended; false would make the crew and the television drop the
      // exchange as refused.
      end(true);
      return;
    }
    player->PlayConversation(data, std::move(end));
  };
}

// ---- The builder -------------------------------------------------------------------------------

void BuildCoinCharacters(const CityParts& parts) {
  if (parts.envRoots.empty() || !parts.envRoots[0]) return;
  GameObject* street = parts.envRoots[0];
  const OfflineWorkerDB& db = OfflineWorkerDB::Instance();

  // The crew: one group of figures per tier, a floating coin over it while earnings wait.
  GameObject* crewRoot = GameObject::Create("Crew", street);
  // Figures are placed relative to this x: with StreetX 10, a figure whose X is 1 stands at 11.
  crewRoot->transform.localPosition = {db.StreetX, 0};
  auto* crew = crewRoot->AddComponent<FootBoys>();
  // Each pass adds one entry to Workers, GiveCoinInteract and ConPacks. FootBoys indexes all three
  // by the worker's tier, so the lists must stay the same length and in tier order, and a tier
  // must not be skipped here.
  for (size_t i = 0; i < db.Tiers.size(); ++i) {
    const OfflineWorkerTier& tier = db.Tiers[i];
    GameObject* fig = GameObject::Create("Worker" + std::to_string(i), crewRoot);
    // Later figures are drawn in front: the first has order -19 and the third -17.
    for (size_t k = 0; k < tier.Street.size(); ++k)
      Standing(fig, "Figure" + std::to_string(k), tier.Street[k].Glyph, tier.Street[k].X, tier.Street[k].Height,
               kFigureOrder + int(k));
    crew->Workers.push_back(fig);

    GameObject* give = GameObject::Create("GiveCoin" + std::to_string(i), crewRoot);
    auto* point = give->AddComponent<CoinPoint>();
    point->Radius = 3;
    // Each tier has its own button, all at the same place on the screen. They don't collide
    // because FootBoys::Refresh leaves at most one collection point active.
    point->Prompt = Prompt(parts.canvas, "CrewCollect" + std::to_string(i), "برداشت سکه‌ها", "🪙", point);
    point->OnUse = [crew] { crew->OnGetCoinClick(); };
    GameObject* coin = Standing(give, "Coin", "🪙", 0, 0.7f, kFigureOrder + 5);
    // Standing() puts the coin on the pavement at -3.5; this lifts its lower edge to -1, above the
    // figures. Its order of -14 keeps it in front of the first five figures.
    coin->transform.localPosition = {0, kFeet + 2.5f};
    crew->GiveCoinInteract.push_back(give);
    crew->ConPacks.push_back({tier.NormalPay, tier.LongTimePay});
  }
  crew->BuyInteract = GameObject::Create("Buy", crewRoot);  // hiring is in the shop for now
  crew->PlayConversation = PlayCityConversation();

  // The television on a crate by the restaurant's window.
  nlohmann::json tvData = datareader::LoadObject(kTvAsset);
  // The default place, used when the data gives no X.
  float x = 2.4f;
  datareader::ReadFloat(tvData, "X", x, {kTvAsset, "root"}, -1000);
  GameObject* tvRoot = GameObject::Create("TvMan", street);
  tvRoot->transform.localPosition = {x, 0};
  // Shapes are placed by their centre, so the lift is half the height: a crate 0.9 tall centred at
  // -3.05 reaches from the pavement at -3.5 up to -2.6.
  WorldShape(tvRoot, "Crate", {0, kFeet + 0.45f}, {1.6f, 0.9f}, Color::FromHex("#8B5A2B"), kFigureOrder,
             "shape:roundrect");
  GameObject* set = GameObject::Create("Set", tvRoot);
  // Puts the set's centre at -1.9. Its body is 1.4 tall, so the lower edge is at -2.6, exactly on
  // top of the crate; a change to either height needs a change here too.
  set->transform.localPosition = {0, kFeet + 1.6f};
  WorldShape(set, "Body", {0, 0}, {1.9f, 1.4f}, Color::FromHex("#3B2F2A"), kFigureOrder, "shape:roundrect");
  WorldShape(set, "Antenna", {0.35f, 0.95f}, {0.06f, 0.6f}, Color::FromHex("#222222"), kFigureOrder);
  GameObject* screen = GameObject::Create("Screen", set);
  // The screen is layered by order: body -19, glass -18, then the man or the static at -17, and
  // the coin and the dish icon at -16. The parts would hide one another wrongly if these steps
  // were lost.
  WorldShape(screen, "Glass", {-0.1f, 0}, {1.45f, 1.05f}, Color::FromHex("#9FD6E8"), kFigureOrder + 1,
             "shape:roundrect");
  GameObject* man = GameObject::Create("Man", screen);
  WorldSprite(man, "Face", "emoji:🤵", {-0.1f, -0.05f}, {0.85f, 0.85f}, kFigureOrder + 2);
  GameObject* coin = GameObject::Create("Coin", screen);
  coin->transform.localPosition = {0.45f, 0.25f};
  WorldSprite(coin, "Icon", "emoji:🪙", {0, 0}, {0.4f, 0.4f}, kFigureOrder + 3);
  GameObject* snow = GameObject::Create("Snow", screen);
  WorldShape(snow, "Static", {-0.1f, 0}, {1.3f, 0.9f}, Color::FromHex("#B8B8B8"), kFigureOrder + 2, "shape:roundrect");
  WorldSprite(snow, "Icon", "emoji:📡", {-0.1f, 0}, {0.55f, 0.55f}, kFigureOrder + 3);
  auto* tv = tvRoot->AddComponent<TvMan>();
  // TvMan::refresh sets "Have" on this animator, so the picture follows whether an advert can be
  // offered.
  tv->_animator = set->AddComponent<eng::Animator>("Animations/TvMan");
  // The component's own 5 seconds is the default, and the lower bound of 0.5 keeps a small value
  // from making the check run on almost every frame.
  datareader::ReadFloat(tvData, "MaxTimeForCheck", tv->MaxTimeForCheck, {kTvAsset, "root"}, 0.5f);
  datareader::ReadString(tvData, "FirstTimeCon", tv->FirstTimeCon, {kTvAsset, "root"});
  tv->AvailableCons = Strings(tvData, "AvailableCons");
  tv->NotAvailableCons = Strings(tvData, "NotAvailableCons");
  tv->FullCons = Strings(tvData, "FullCons");
  tv->NotFullCons = Strings(tvData, "NotFullCons");
  tv->PlayConversation = PlayCityConversation();
  // The point has its own child object because TvMan::activePoint switches it off and on; doing
  // that to tvRoot would switch off TvMan as well. No radius is set, so the default of 2.2
  // applies.
  GameObject* pointObj = GameObject::Create("Point", tvRoot);
  auto* point = pointObj->AddComponent<CoinPoint>();
  point->Prompt = Prompt(parts.canvas, "TvWatch", "تماشای تلویزیون", "📺", point);
  point->OnUse = [tv] { tv->OnClick(); };
  tv->_Point = pointObj;
}
