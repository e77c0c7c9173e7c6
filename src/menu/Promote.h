#pragma once
// Cross-promotion of the maker's other games. PromoteSystem (one, under the Core root) reads the
// description file from the services at start, loads the pictures it names (cached on the device,
// so a later start asks for the file only) and then offers the menu a banner and a store page.
//
// Outside input is held to what the screens can take: texts are cut and cleaned before they are
// shaped, links open only for https or the stores' own schemes, the reward is bounded
// (0..kMaxRewardCoins) and paid once, and a picture is cached under a name made from a hash of
// its address, so no server name ever reaches the file system.
//
// The description file, one value a line: banner records (title, bundle, type 0/1/2, repeat,
// repeatTime, description, button text, landscape, portrait and top picture addresses, Cafe
// Bazaar, Myket and other links, reward coins, reward id, then a separator: "*..." ends the banner
// section, anything else starts another banner record, the last one winning); then game records
// (title, id, isNew "1", icon address, Cafe Bazaar and Myket links, isAvailable "1", then the end,
// or "*..." for no button text, or the button text and a separator line).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "menu/OnlineCalls.h"
#include "engine/Signal.h"
#include "engine/Sprite.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace KovarPT {

constexpr int32_t kMaxRewardCoins = 10000;
constexpr size_t kMaxTitleChars = 40;
constexpr size_t kMaxDescChars = 160;
constexpr size_t kMaxButtonChars = 24;
constexpr size_t kMaxKeyChars = 48;  // banner title and reward id: prefixes of saved keys
constexpr size_t kMaxGames = 30;
constexpr size_t kMaxPictureBytes = 2 * 1024 * 1024;
constexpr uint32_t kMaxPictureSide = 2048;  // pixels, either way

class BannerInfo {
 public:
  enum class Type { Promote = 0, ComingSoon = 1, FreeCoin = 2 };
  eng::Sprite image;
  eng::Sprite topImage;
  std::string bannerTitle;
  std::string bundle;
  Type bannerType = Type::Promote;
  int32_t repeat = 0;
  int32_t repeatTime = 0;
  std::string bannerDesc;
  std::string buttonText;
  std::string imageUrl_landscape, imageUrl_portrait, imageUrl_topBanner;
  std::string cafeUrl, myketUrl, baseUrl;
  int32_t rewardCoin = 0;
  std::string rewardID;
  float LastTimeShowed = 0;

  bool CanShow() const;
  void SetShow();
  std::string getImageUrl(int orientation, bool top) const;
  bool IsClaimed() const;
  void Claim();
  int32_t ShowCount() const;
};

struct GameInfo {
  std::string gameTitle;
  std::string imageUrl;
  std::string cafeUrl, myketUrl;
  std::string buttonText;
  bool isAvailable = false;
  bool isNew = false;
  std::string id;
  eng::Sprite image;

  // Opens the game's page for `market` (0 Cafe, 1 Myket, 2 Other), only when it is released.
  void OpenURL(int market) const;
};

// The banner and the games of a description file; games whose id is `bundleID` are left out.
struct Description {
  BannerInfo banner;
  std::vector<GameInfo> games;
};
Description ParseDescription(const std::string& text, const std::string& bundleID);

// The cache file of a picture address: <folder>/<16 hex digits of its hash>.png.
std::string CacheName(const std::string& url);

class PromoteBanner;
class PromoteStore;

class PromoteBridge : public eng::Component {
 public:
  eng::GameObject* _obj = nullptr;
  eng::GameObject* _bannerObj = nullptr;
  eng::GameObject* _storeObj = nullptr;
  PromoteBanner* _banner = nullptr;
  PromoteStore* _store = nullptr;

  void Awake() override;  // becomes the system's views
  void OnDestroy() override;
  void Deactive();
  void ActiveBanner(BannerInfo& banner);
  void ActiveStore(BannerInfo& banner, std::vector<GameInfo>& games);
};

class PromoteSystem : public eng::Component {
 public:
  enum class Orientation { Portrait = 0, Landscape = 1 };
  enum class Market { Cafe = 0, Myket = 1, Other = 2 };

  Orientation _orientation = Orientation::Landscape;
  Market _market = Market::Cafe;
  PromoteBridge* _portraitBridge = nullptr;
  PromoteBridge* _landscapeBridge = nullptr;
  std::string bundleID = "ir.saffron.game";
  std::string fileUrl;  // empty: the services' "/promote/info.txt"
  eng::Signal<> OnReady;
  eng::Signal<int32_t> OnRewardCoin;  // told after the reward has been paid into the wallet
  bool isReady = false;
  bool isBannerReady = false;
  PromoteBridge* _selectedBridge = nullptr;
  BannerInfo banner;
  std::vector<GameInfo> games;
  std::vector<int32_t> loadedGames;
  std::vector<int32_t> seenGames;

  static PromoteSystem* Instance() { return _refrence; }
  bool IsReady() const { return isReady; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  void ShowBanner();
  void ShowStore();
  void OnBannerLinkClick();
  void FetchGamePosters();
  static bool SaveTextureToFile(const std::string& bytes, const std::string& fileName);
  static bool IsAppInstalled(const std::string&) { return false; }
  void SetBridge(PromoteBridge* bridge);  // the views of the screen that shows them

  // The picture caches under the data folder.
  static std::string PosterFolder();  // .../KovarDelmoAdsPoster
  static std::string IconFolder();    // .../KovarDelmoAds

 private:
  // One picture to load: where it goes once loaded.
  struct PictureJob {
    std::string url, folder, title;
    int slot;  // -2 banner picture, -1 top picture, else a game's position
  };
  void ReadInfoFile();
  void OnInfoFile(const onlinecalls::Reply& reply);
  // Loads the next picture of the queue: from the cache when there, else downloaded and cached;
  // the last one makes the system ready.
  void NextPicture();
  void OnPicture(const PictureJob& job, std::string bytes, bool fromWeb);
  void Finish();
  std::vector<PictureJob> pictures_;
  size_t nextPicture_ = 0;
  bool fetching_ = false;
  static inline PromoteSystem* _refrence = nullptr;
};

class PromoteBanner : public eng::Component {
 public:
  eng::GameObject* _obj = nullptr;
  eng::Image* _bannerImg = nullptr;
  eng::Text* _descText = nullptr;
  eng::Text* _buttonText = nullptr;
  eng::GameObject* _buttonObj = nullptr;
  BannerInfo* _banner = nullptr;
  size_t descLineChars = 50;  // the description is broken into lines this long

  void ShowBanner(BannerInfo& banner, bool top);
  void Refresh();
  void OnClick();
  void OnClose();
};

class PromoteStoreButton : public eng::Component {
 public:
  eng::GameObject* _rect = nullptr;
  eng::Image* _iconImg = nullptr;
  eng::Text* _titleText = nullptr;
  eng::Text* _buttonText = nullptr;
  eng::GameObject* _newBadge = nullptr;
  GameInfo _gameInfo;

  void Init(const GameInfo& gi);
  void OnClick();
};

class PromoteStore : public eng::Component {
 public:
  eng::GameObject* _obj = nullptr;
  PromoteBanner* _banner = nullptr;
  // Makes one game button under `_parent` (the template of a button).
  std::function<PromoteStoreButton*(eng::GameObject* parent, int index)> _buttonPrefab;
  eng::GameObject* _parent = nullptr;
  int32_t _lineCount = 3;
  float buttonSizeY = 130;
  float buttonSizeX = 300;
  std::vector<PromoteStoreButton*> buttons;
  std::vector<GameInfo> _games;

  void Active(BannerInfo& banner, const std::vector<GameInfo>& games);
  void initButtons();
  void OnClose();
};

}  // namespace KovarPT
