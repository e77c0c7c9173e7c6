/*
 * Reads a description file of one banner and a list of games, loads their pictures and feeds both
 * to the banner and store views. Control runs from Start through the web answer and the parser
 * into a picture queue worked off one entry at a time; Finish raises the ready state once the
 * queue is used up. The banner view points into the system's own banner, and its clicks go back
 * through PromoteSystem. The show count and the claim are kept in the preferences, under keys
 * built from the banner's title and reward id.
 */
#include "menu/Promote.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/MainManager.h"
#include "core/SavedValues.h"
#include "economy/CoinSystem.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Textures.h"
#include "engine/Time.h"
#include "menu/GiftTexts.h"
#include "menu/OnlineCalls.h"
#include "menu/ServerText.h"
#include "platform/Backend.h"
#include "platform/Device.h"
#include "platform/Preferences.h"

namespace fs = std::filesystem;

namespace KovarPT {

// ---- The description file ----

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    // getline removes only the line feed, so a file with CRLF endings would otherwise keep a
    // carriage return on each line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// One value of the file: cleaned of what no field may hold, cut to `max` characters.
std::string Field(const std::string& line, size_t max) { return servertext::Clean(servertext::Trim(line), max); }
// An address: one line of printable characters; anything longer than a sane address is no address.
std::string Address(const std::string& line) {
  std::string a = servertext::Trim(line);
  if (a.size() > 2048) return {};
  // Blanks, control bytes and DEL refuse the whole address, while bytes from 0x80 up pass. The
  // unsigned type matters: where char is signed, those bytes would be negative and fail the test.
  for (unsigned char c : a)
    if (c < 0x21 || c == 0x7F) return {};
  return a;
}
int32_t Number(const std::string& line, int32_t fallback = 0) {
  int v = 0;
  return servertext::ParseInt(line, v) ? v : fallback;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

// Walks the lines with one cursor, i. When the text ends inside the banner section, the result
// holds what was filled in so far and no games.
Description ParseDescription(const std::string& text, const std::string& bundleID) {
  Description d;
  const std::vector<std::string> lines = Lines(text);
  size_t i = 0;
  auto next = [&](std::string& out) {
    if (i >= lines.size()) return false;
    out = lines[i++];
    return true;
  };
  BannerInfo& b = d.banner;
  // Banner records: each fills the same banner, so the last one wins.
  while (true) {
    std::string l;
    if (!next(l)) return d;
    b.bannerTitle = Field(l, kMaxKeyChars);
    if (!next(l)) return d;
    b.bundle = Field(l, 200);
    if (!next(l)) return d;
    std::string t = servertext::Trim(l);
    // Any other value leaves the type as it was: Promote at first, or the type of the banner
    // record before this one.
    if (t == "0") {
      b.bannerType = BannerInfo::Type::Promote;
    } else if (t == "1") {
      b.bannerType = BannerInfo::Type::ComingSoon;
    } else if (t == "2") {
      b.bannerType = BannerInfo::Type::FreeCoin;
    }
    std::string f[12];
    // Lines missing at the end of the text leave their entries empty, which the conversions below
    // turn into 0 or empty strings.
    for (auto& s : f) next(s);
    b.repeat = std::max<int32_t>(0, Number(f[0]));
    b.repeatTime = std::max<int32_t>(0, Number(f[1]));
    b.bannerDesc = Field(f[2], kMaxDescChars);
    b.buttonText = Field(f[3], kMaxButtonChars);
    b.imageUrl_landscape = Address(f[4]);
    b.imageUrl_portrait = Address(f[5]);
    b.imageUrl_topBanner = Address(f[6]);
    b.cafeUrl = Address(f[7]);
    b.myketUrl = Address(f[8]);
    b.baseUrl = Address(f[9]);
    int coins = Number(f[10]);
    // An amount out of range is refused, not cut: 10000 is kept, 10001 becomes 0.
    if (coins < 0 || coins > kMaxRewardCoins) {
      eng::Log::Error("PromoteSystem: refused a reward of " + std::to_string(coins) + " coins");
      coins = 0;
    }
    b.rewardCoin = coins;
    b.rewardID = Field(f[11], kMaxKeyChars);
    std::string sep;
    if (!next(sep)) return d;
    // Searching backwards from position 0 can match only there, so this asks whether the line
    // starts with an asterisk.
    if (sep.rfind('*', 0) == 0) break;  // any other separator: another banner record follows
  }
  // Game records until the end of the text.
  while (d.games.size() < kMaxGames) {
    GameInfo g;
    std::string l;
    if (!next(l)) break;
    g.gameTitle = Field(l, kMaxTitleChars);
    std::string f[6];
    for (auto& s : f) next(s);
    g.id = Field(f[0], 200);
    g.isNew = servertext::Trim(f[1]) == "1";
    g.imageUrl = Address(f[2]);
    g.cafeUrl = Address(f[3]);
    g.myketUrl = Address(f[4]);
    g.isAvailable = servertext::Trim(f[5]) == "1";
    std::string after;
    // A game record can end in three ways. With no further line the text is over; a line such as
    // "***" closes the record without a button text; a line such as "Play" is the button text, and
    // the line after it is swallowed as the separator.
    if (!next(after)) {
      if (g.id != bundleID) d.games.push_back(std::move(g));  // the text ends with this game
      break;
    }
    if (after.rfind('*', 0) != 0) {
      g.buttonText = Field(after, kMaxButtonChars);
      std::string sep;
      next(sep);
    }
    // Tested only after the separator was consumed, so the cursor already stands on the next
    // game's title.
    if (g.id == bundleID) continue;  // this very app is never promoted
    d.games.push_back(std::move(g));
  }
  return d;
}

// The same address gives the same name, so a picture is found again on a later start; a changed
// address gives a new name and so a new download. The 16 digits, ".png" and the terminator take 21
// of the 32 bytes.
std::string CacheName(const std::string& url) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a: stable across runs and builds
  for (unsigned char c : url) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(h));
  return name;
}

// ---- The banner's record ----

bool BannerInfo::CanShow() const {
  // An unclaimed reward ignores both limits below.
  if (bannerType == Type::FreeCoin && !IsClaimed()) return true;
  // With repeat 3 the banner shows at counts 0, 1 and 2 and is refused from 3 on; repeat 0 means
  // no limit.
  if (repeat > 0 && ShowCount() >= repeat) return false;
  // Shown at time 100 with repeatTime 60, the banner is held back until 160. LastTimeShowed lives
  // in memory only, so a banner parsed anew has no waiting time.
  if (LastTimeShowed != 0 && repeatTime != 0 && eng::Time::unscaledTime < double(LastTimeShowed) + repeatTime)
    return false;
  return true;
}

// The upper bound of 2^30 leaves room for the + 1 in SetShow without overflow.
int32_t BannerInfo::ShowCount() const { return saved::PlainInt(bannerTitle + "showCount", 0, {0, 1 << 30}); }

void BannerInfo::SetShow() {
  platform::PlayerPrefs::SetInt(bannerTitle + "showCount", ShowCount() + 1);
  LastTimeShowed = float(eng::Time::unscaledTime);
  if (LastTimeShowed == 0) LastTimeShowed = 1e-3f;  // 0 means "not yet"
}

std::string BannerInfo::getImageUrl(int orientation, bool top) const {
  if (top) return imageUrl_topBanner;
  return orientation == int(PromoteSystem::Orientation::Landscape) ? imageUrl_landscape : imageUrl_portrait;
}

// The key depends on the reward id alone, so a new banner that reuses an id counts as claimed
// already, and a new id can be claimed afresh.
bool BannerInfo::IsClaimed() const { return platform::PlayerPrefs::GetInt(rewardID + "cla", 0) == 1; }
void BannerInfo::Claim() { platform::PlayerPrefs::SetInt(rewardID + "cla", 1); }

namespace {
void OpenLink(const std::string& url) {
  if (url.empty()) return;
  if (!servertext::IsSafeLink(url)) {
    eng::Log::Error("PromoteSystem: refused to open a link that is not https or a store's");
    return;
  }
  platform::OpenURL(url);
}
}  // namespace

void GameInfo::OpenURL(int market) const {
  if (!isAvailable) return;
  // Only Myket picks the Myket link; every other market value, Other included, opens the Cafe one.
  OpenLink(market == int(PromoteSystem::Market::Myket) ? myketUrl : cafeUrl);
}

// ---- The system ----

std::string PromoteSystem::PosterFolder() {
  std::string dir = platform::Storage::DataDir();
  if (dir.empty()) dir = platform::DefaultDataDir();
  return (fs::path(dir) / "KovarDelmoAdsPoster").string();
}

std::string PromoteSystem::IconFolder() {
  std::string dir = platform::Storage::DataDir();
  if (dir.empty()) dir = platform::DefaultDataDir();
  return (fs::path(dir) / "KovarDelmoAds").string();
}

void PromoteSystem::Awake() {
  _refrence = this;
  // A square screen counts as landscape.
  _orientation =
      eng::Renderer::LogicalWidth() >= eng::Renderer::LogicalHeight() ? Orientation::Landscape : Orientation::Portrait;
  if (MainManager* m = MainManager::Instance()) _market = m->BuildStore == Stores::Myket ? Market::Myket : Market::Cafe;
}

void PromoteSystem::Start() { ReadInfoFile(); }

void PromoteSystem::OnDestroy() {
  // Clears the pointer only if it is still this one, so a system that woke later stays registered.
  if (_refrence == this) _refrence = nullptr;
}

void PromoteSystem::SetBridge(PromoteBridge* bridge) {
  _selectedBridge = bridge;
  // New views start hidden, until ShowBanner or ShowStore opens them; a null bridge just detaches
  // the old one.
  if (bridge) bridge->Deactive();
}

void PromoteSystem::Update() {
#ifdef SAFFRON_DEV
  if (eng::Input::GetKeyDown("b")) ShowBanner();
  if (eng::Input::GetKeyDown("s")) ShowStore();
#endif
}

void PromoteSystem::ReadInfoFile() {
  const std::string url = fileUrl.empty() ? platform::Services::PromoteFileUrl() : fileUrl;
  // The answer can come after this component is destroyed; the weak handle then gives null and the
  // answer is dropped.
  eng::Weak<PromoteSystem> self(this);
  onlinecalls::Get(url, [self](const onlinecalls::Reply& r) {
    if (PromoteSystem* s = self.get()) s->OnInfoFile(r);
  });
}

void PromoteSystem::OnInfoFile(const onlinecalls::Reply& reply) {
  // After a failed first read isReady stays false, so ShowBanner and ShowStore do nothing.
  if (!reply.ok()) {
    eng::Log::Info("Reading file error: " + servertext::Clean(reply.error, 200));
    return;
  }
  Description d = ParseDescription(reply.body, bundleID);
  banner = std::move(d.banner);
  games = std::move(d.games);
  eng::Log::Info("games fetched.");
  seenGames.assign(games.size(), 0);
  FetchGamePosters();
}

void PromoteSystem::FetchGamePosters() {
  // The queue and its position belong to the run in progress, and a second run would reset them
  // under its pending download.
  if (fetching_) return;
  std::error_code ec;
  // The error code overload does not throw. Without the folder the pictures still show; only
  // SaveTextureToFile fails, and it logs that.
  fs::create_directories(PosterFolder(), ec);
  fs::create_directories(IconFolder(), ec);
  pictures_.clear();
  loadedGames.clear();
  // Only the picture for the current orientation is queued, not both.
  pictures_.push_back({banner.getImageUrl(int(_orientation), false), PosterFolder(), banner.bannerTitle, -2});
  pictures_.push_back({banner.imageUrl_topBanner, PosterFolder(), banner.bannerTitle, -1});
  for (size_t i = 0; i < games.size(); ++i) {
    // The parser drops exact matches of bundleID; this also skips the icon of an id that differs
    // only in letter case, which relies on bundleID being lower-case. The slot is the position in
    // games, so a skipped entry shifts nothing.
    if (Lower(games[i].id) != bundleID)
      pictures_.push_back({games[i].imageUrl, IconFolder(), games[i].gameTitle, int(i)});
  }
  nextPicture_ = 0;
  fetching_ = true;
  NextPicture();
}

void PromoteSystem::NextPicture() {
  // One at a time; a cached picture goes straight on to the next.
  while (nextPicture_ < pictures_.size()) {
    // The position moves on before the request starts, so the callback's NextPicture continues
    // with the following job. The copy is what the callback captures.
    const PictureJob job = pictures_[nextPicture_++];
    if (job.url.empty()) {
      eng::Log::Info("Error fetching file from local disk, game " + job.title + ", image url= , error=no address");
      continue;
    }
    const std::string path = (fs::path(job.folder) / CacheName(job.url)).string();
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
      std::ifstream in(path, std::ios::binary);
      // Passing false keeps a picture that came from the cache from being written back to it.
      OnPicture(job, std::string(std::istreambuf_iterator<char>(in), {}), false);
      continue;
    }
    eng::Weak<PromoteSystem> self(this);
    onlinecalls::Get(
        job.url,
        [self, job, path](const onlinecalls::Reply& r) {
          PromoteSystem* s = self.get();
          if (!s) return;
          if (r.ok()) {
            s->OnPicture(job, r.body, true);
          } else {
            eng::Log::Info("Error fetching file from local disk, game " + job.title + ", image url=" + path +
                           " , error=" + servertext::Clean(r.error, 200));
          }
          // Runs after a failure too: one missing picture must not keep the system from becoming
          // ready.
          s->NextPicture();
        },
        onlinecalls::kPictureCap);
    // Leaves the loop while the download runs; the callback enters it again.
    return;
  }
  Finish();
}

namespace {
// The size a PNG says it has (its IHDR), before anything decodes it: a small file that unpacks to
// a vast picture is refused.
bool FitsOnScreen(const std::string& png) {
  // The cast to uint8_t comes first because a signed char of 0x80 or more would otherwise spread
  // its sign over the upper bits.
  auto at = [&](size_t i) { return uint32_t(uint8_t(png[i])); };
  // PNG stores numbers with the high byte first: 00 00 04 00 is 1024. Bytes up to 23 are read, so
  // the caller must check the length beforehand, as OnPicture does.
  const uint32_t w = at(16) << 24 | at(17) << 16 | at(18) << 8 | at(19);
  const uint32_t h = at(20) << 24 | at(21) << 16 | at(22) << 8 | at(23);
  return png.compare(12, 4, "IHDR") == 0 && w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide;
}
}  // namespace

// Cached and downloaded bytes pass the same checks here. A refused picture leaves its slot without
// a sprite, and the queue goes on.
void PromoteSystem::OnPicture(const PictureJob& job, std::string bytes, bool fromWeb) {
  const std::string name = CacheName(job.url);
  const std::string path = (fs::path(job.folder) / name).string();
  const std::string key = "promo:" + name;
  // Only a PNG that decodes is kept, shown or cached.
  const bool png = bytes.size() > 24 && bytes.size() <= kMaxPictureBytes &&
                   bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && FitsOnScreen(bytes);
  // With no renderer running, the header checks alone decide, and the picture is still stored and
  // assigned.
  bool decoded = png;
  if (png && eng::Renderer::IsInitialized()) {
    eng::Textures::Unload(key);
    decoded = eng::Textures::LoadFromMemory(key, bytes.data(), bytes.size()) != nullptr;
  }
  if (!decoded) {
    eng::Log::Info("Error fetching file from local disk, game " + job.title + ", image url=" + path +
                   " , error=not a picture");
    return;
  }
  // The result is ignored because a failed write costs only another download at a later start.
  if (fromWeb) SaveTextureToFile(bytes, path);
  eng::Sprite sprite(key);
  sprite.pivot = {0, 0};
  eng::Log::Info("Poster of game " + job.title + (fromWeb ? " fetched from internet" : " fetched from local disk"));
  if (job.slot == -2) {
    banner.image = sprite;
    isBannerReady = true;  // from the cache as well: a cached banner is as good as a fresh one
  } else if (job.slot == -1) {
    banner.topImage = sprite;
    // Either banner picture alone is enough to mark the banner ready.
    isBannerReady = true;
  } else if (job.slot >= 0 && size_t(job.slot) < games.size()) {
    games[size_t(job.slot)].image = sprite;
    loadedGames.push_back(job.slot);
  }
}

void PromoteSystem::Finish() {
  fetching_ = false;
  const bool self = banner.bundle == bundleID;
  eng::Log::Info("banner is " + banner.bundle + " , bundle is : " + bundleID +
                 ", result: " + (self ? "True" : "False"));
  // Must come after the whole queue, since OnPicture sets this flag; it keeps the app from
  // advertising itself.
  if (self) isBannerReady = false;
  // Set before the signal so that a listener can call ShowBanner or ShowStore straight away.
  isReady = true;
  OnReady.Invoke();
}

bool PromoteSystem::SaveTextureToFile(const std::string& bytes, const std::string& fileName) {
  // Written beside its place and then renamed: a killed game never leaves half a picture to load.
  const std::string tmp = fileName + ".part";
  {
    // The inner block closes the stream, and so flushes it, before the rename below.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
      eng::Log::Error("PromoteSystem: could not write " + fileName);
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, fileName, ec);
  if (ec) {
    eng::Log::Error("PromoteSystem: could not write " + fileName + ": " + ec.message());
    // This overwrites ec, so the message has to be logged first.
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

void PromoteSystem::ShowBanner() {
  // CanShow is asked before SetShow counts this showing; when a condition fails, nothing is
  // counted.
  if (isReady && isBannerReady && banner.CanShow() && _selectedBridge) {
    _selectedBridge->ActiveBanner(banner);
    banner.SetShow();
  }
}

void PromoteSystem::ShowStore() {
  // Needs no ready banner, so the store opens even when both banner pictures failed.
  if (isReady && _selectedBridge) _selectedBridge->ActiveStore(banner, games);
}

void PromoteSystem::OnBannerLinkClick() {
  switch (banner.bannerType) {
    case BannerInfo::Type::Promote:
    case BannerInfo::Type::ComingSoon:
      // Market::Other falls through to baseUrl.
      OpenLink(_market == Market::Cafe ? banner.cafeUrl : _market == Market::Myket ? banner.myketUrl : banner.baseUrl);
      return;
    case BannerInfo::Type::FreeCoin: {
      if (banner.IsClaimed()) return;
      // The parser has bounded the amount already, but banner is a public member, so it is bounded
      // again where it is paid.
      const int32_t coins = std::clamp<int32_t>(banner.rewardCoin, 0, kMaxRewardCoins);
      {
        // The claim and the coins land together or not at all, whoever listens.
        platform::Storage::Transaction both;
        banner.Claim();
        if (coins > 0)
          if (CoinSystem* w = CoinSystem::Instance()) w->AddCoin(coins, false);
      }
      // Raised once the transaction has closed, and also when the reward is 0 coins.
      OnRewardCoin.Invoke(coins);
      return;
    }
  }
}

// ---- The views ----

void PromoteBridge::Awake() {
  // The system has to be awake before its bridge: with no instance yet, these views are not
  // registered.
  if (PromoteSystem* s = PromoteSystem::Instance()) s->SetBridge(this);
}

void PromoteBridge::OnDestroy() {
  PromoteSystem* s = PromoteSystem::Instance();
  // Another bridge may have been selected since, and that one must stay.
  if (s && s->_selectedBridge == this) s->_selectedBridge = nullptr;
}

void PromoteBridge::Deactive() {
  if (_bannerObj) _bannerObj->SetActive(false);
  if (_storeObj) _storeObj->SetActive(false);
}

void PromoteBridge::ActiveBanner(BannerInfo& b) {
  if (_banner) _banner->ShowBanner(b, false);
}

void PromoteBridge::ActiveStore(BannerInfo& b, std::vector<GameInfo>& games) {
  if (_store) _store->Active(b, games);
}

void PromoteBanner::ShowBanner(BannerInfo& b, bool top) {
  // Keeps a pointer, so the banner must outlive the view. A new description is assigned into the
  // same PromoteSystem::banner, which leaves the pointer valid.
  _banner = &b;
  if (_obj) _obj->SetActive(true);
  if (_bannerImg) _bannerImg->SetSprite((top ? b.topImage : b.image).texture);
  if (_descText) _descText->text = servertext::Shaped(b.bannerDesc, kMaxDescChars, false, descLineChars);
  if (_buttonText) _buttonText->text = servertext::Shaped(b.buttonText, kMaxButtonChars);
  if (_buttonObj) _buttonObj->SetActive(b.bannerType != BannerInfo::Type::ComingSoon);
  Refresh();
}

void PromoteBanner::Refresh() {
  // Only a free coin banner changes its label; the other types keep the text ShowBanner set.
  if (!_banner || !_buttonText || _banner->bannerType != BannerInfo::Type::FreeCoin) return;
  _buttonText->text = _banner->IsClaimed() ? std::string(gifttexts::kReceived)
                                           : servertext::Shaped(_banner->buttonText, kMaxButtonChars);
}

void PromoteBanner::OnClick() {
  if (PromoteSystem* s = PromoteSystem::Instance()) s->OnBannerLinkClick();
  // A click may just have claimed the reward, so the label switches to the received text at once.
  Refresh();
}

void PromoteBanner::OnClose() {
  if (_obj) _obj->SetActive(false);
}

void PromoteStoreButton::Init(const GameInfo& gi) {
  // The button keeps its own copy, so it does not depend on the system's list staying unchanged.
  _gameInfo = gi;
  if (_iconImg) {
    _iconImg->SetSprite(gi.image.texture);
    // A game whose icon did not load hides the image instead of showing an empty one.
    _iconImg->gameObject()->SetActive(!gi.image.empty());
  }
  if (_titleText) _titleText->text = servertext::Shaped(gi.gameTitle, kMaxTitleChars, false, 16);
  if (_buttonText) _buttonText->text = servertext::Shaped(gi.buttonText, kMaxButtonChars);
  if (_newBadge) _newBadge->SetActive(gi.isNew);
}

void PromoteStoreButton::OnClick() {
  PromoteSystem* s = PromoteSystem::Instance();
  if (_gameInfo.isAvailable) _gameInfo.OpenURL(int(s ? s->_market : PromoteSystem::Market::Cafe));
}

void PromoteStore::Active(BannerInfo& b, const std::vector<GameInfo>& games) {
  // The buttons are rebuilt at each opening; without this the old ones would stay beside the new.
  for (PromoteStoreButton* button : buttons)
    if (button) eng::GameObject::Destroy(button->gameObject());
  buttons.clear();
  _games = games;
  if (_obj) _obj->SetActive(true);
  if (_banner) _banner->ShowBanner(b, true);
  initButtons();
}

void PromoteStore::initButtons() {
  if (!_parent || !_buttonPrefab) return;
  for (size_t i = 0; i < _games.size(); ++i) {
    PromoteStoreButton* button = _buttonPrefab(_parent, int(i));
    // A null button is skipped, though its game still counts towards the height below.
    if (!button) continue;
    button->gameObject()->transform.localScale = {1, 1};
    button->Init(_games[i]);
    buttons.push_back(button);
  }
  if (auto* rect = _parent->GetComponent<eng::RectTransform>()) {
    // At least 1, since the next line divides by it.
    const int lines = std::max<int32_t>(1, _lineCount);
    // With 3 a line, 7 games give 7 / 3 + 1 = 3 rows, or 390 high at a buttonSizeY of 130; 6 games
    // also give 3, and none gives 1.
    const int rows = int(_games.size()) / lines + 1;  // whole rows, and one more
    rect->sizeDelta = {rect->sizeDelta.x, float(rows) * buttonSizeY};
  }
}

void PromoteStore::OnClose() {
  // Only hides the page; the buttons stay until Active replaces them.
  if (_obj) _obj->SetActive(false);
}

}  // namespace KovarPT
