#pragma once
// Gift codes: the toy phone on the menu, the window that fetches a dialled code's gifts from the
// gift service, and the card that shows them one at a time.
//
//   FetchGifts   one per menu: opens the phone; every collected gift is raised on OnCollected,
//                which the menu grants (coins, a worker tier).
//   Phone        the keypad (digits, "*", "#"; 20 typed characters at most), backspace, reset,
//                dial, close; holding the screen for 0.75 s offers to paste the clipboard's
//                digits (of any script, sent as ASCII digits) and "*"/"#".
//   GiftsWindow  posts the code ("email" = the code), waits, then shows the gifts or the no-gifts
//                panel or an error with retry; closing it makes a late answer be ignored.
//   GiftSection  one gift: the category's icon and name, the reason, the collect button.
//
// The service's answer is plain text: a first line starting "done", then records of a category
// line, an item line, reason lines and a "---" line. Up to ten records are taken; a record that
// breaks off or has a non-number where a number belongs ends the list there. Coin gifts outside
// 1..kMaxGiftCoins are refused, and reasons are cut and cleaned before they are shaped.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Signal.h"
#include "menu/OnlineCalls.h"

namespace eng {
class AudioSource;
class Image;
class Text;
}  // namespace eng

namespace DelmoGames {

constexpr int kCoinCategory = -1;
constexpr int kMaxGifts = 10;
constexpr int32_t kMaxGiftCoins = 100000;
constexpr size_t kMaxReasonChars = 240;
constexpr size_t kMaxReasonLines = 4;

struct RewardCategory {
  int32_t categoryIndex = 0;
  std::string icon;        // sprite key
  std::string textFormat;  // shaped; "{0}" becomes the item number
};

struct GiftStruct {
  int32_t CategoryID = 0;
  int32_t ItemID = 0;
  std::string Reason;  // logical order, lines joined with "\n"
  bool isFull = false;
  GiftStruct() = default;
  GiftStruct(int32_t cat, int32_t item, std::string reason, bool /*full*/)
      : CategoryID(cat), ItemID(item), Reason(std::move(reason)), isFull(true) {}
};

// The gifts in a service answer, in order (at most kMaxGifts; empty when it is not "done").
std::vector<GiftStruct> ParseGifts(const std::string& body);

enum class GiftError { NoInternet, ServerNotAvailable, General };
// Which message a failed request shows: by the web layer's class when it knows one, else by the
// transport's text ("resolve"; "couldn't connect", "not found").
GiftError ErrorFor(const onlinecalls::Reply& reply);

class GiftSection : public eng::Component {
 public:
  eng::Signal<int32_t, int32_t> OnCollected;
  eng::GameObject* myGameObject = nullptr;
  eng::Image* frameImage = nullptr;
  eng::Image* itemImage = nullptr;
  eng::Text* itemNameText = nullptr;
  eng::Text* reasonText = nullptr;
  int lineLength = 0;  // authored, not read
  std::string reason;
  int32_t catID = 0;
  int32_t itemID = 0;
  const std::vector<RewardCategory>* categories = nullptr;

  void Activate(const GiftStruct& g);
  void Activate(int32_t catID, int32_t itemID, const std::string& reason);
  void CollectButton_Click();
  void Deactivate();
};

class GiftsWindow : public eng::Component {
 public:
  eng::GameObject* myGameObject = nullptr;
  eng::GameObject* downloadingGameObject = nullptr;
  eng::GameObject* errorSectionGameObject = nullptr;
  eng::GameObject* noGiftsGameObject = nullptr;
  eng::GameObject* closeButtonGameObject = nullptr;
  GiftSection* giftSection = nullptr;
  eng::Text* errorText = nullptr;
  bool validRequest = false;
  std::string code;
  int32_t currentGiftIndex = 0;
  std::array<GiftStruct, kMaxGifts> gifts{};

  std::string webserviceUrl;
  std::string noInternetErrorMessage, serverNotAvailableErrorMessage, generalErrorMessage;

  void Awake() override;
  void OnDestroy() override;
  void Activate(const std::string& code);
  void RetryButton_Click();
  void CloseButton_Click();
  void Deactivate();
  bool IsOpen() const;

  void GiftsDownloaded();
  void DownloadGiftsFailed(const onlinecalls::Reply& reply);

 private:
  void Connect();
  void OnGiftCollected(int32_t cat, int32_t item);
  eng::Connection collected_;
  unsigned request_ = 0;  // which request an answer belongs to: a redial's answer never meets an older one
};

class Phone : public eng::Component {
 public:
  static constexpr size_t kMaxTyped = 20;
  static constexpr float kPasteHold = 0.75f;

  eng::GameObject* myGameObject = nullptr;
  eng::Text* screenText = nullptr;
  eng::AudioSource* dialButtonSoundEffect = nullptr;
  GiftsWindow* giftsWindow = nullptr;
  eng::GameObject* pasteButtonGameObject = nullptr;
  eng::GameObject* pasteHintObj = nullptr;  // "hold to paste": hidden while the paste button shows
  static inline eng::Signal<int32_t, int32_t> OnCollected;
  float touchTime = 0;
  bool isTouching = false;
  std::string code;  // the dialled code, ASCII digits; the screen shows it in Persian digits

  void Update() override;
  void ActivatePhone();
  void Deactivate();
  static void Activate();
  bool IsShowen() const;

  void KeypadButton_Click(const std::string& character);
  void BackSpaceButton_Click();
  void ResetButton_Click();
  void DialButton_Click();
  void CloseButton_Click();
  void PasteButton_Click();
  void ScreenText_Touched();
  void ScreenText_Detouched();

  // Digits of any script (as ASCII digits), "*" and "#" of `text`, in order.
  static std::string DialableOf(const std::string& text);
  // ASCII digits as Persian digits, for the keys and the screen.
  static std::string PersianDigits(const std::string& ascii);

 private:
  void Tone();
  void Show();
  void ShowPaste(bool shown);
};

class FetchGifts : public eng::Component {
 public:
  static inline eng::Signal<int32_t, int32_t> OnCollected;
  std::string webserviceUrl;
  std::vector<RewardCategory> categories;
  std::string noInternetErrorMessage, serverNotAvailableErrorMessage, generalErrorMessage;
  Phone* phone = nullptr;
  bool initialized = false;

  static FetchGifts* Instance() { return _instance; }
  void Awake() override;
  void OnDestroy() override;
  void Activate();

 private:
  eng::Connection collected_;
  static inline FetchGifts* _instance = nullptr;
};

}  // namespace DelmoGames
