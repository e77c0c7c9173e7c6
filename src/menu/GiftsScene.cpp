// The gift phone and its gifts window, built over the menu's canvas (drawn above the rooms).
#include "core/UiKit.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/PointerEvents.h"
#include "engine/Text.h"
#include "menu/GiftTexts.h"
#include "menu/Gifts.h"
#include "menu/MenuBuilders.h"
#include "menu/Nowruz.h"

using eng::Color;
using eng::GameObject;
using eng::Rect;
using namespace uikit;
using namespace uikit::palette;

namespace DelmoGames {
namespace {

// Screen layout, in reference pixels (1280 x 720): rects are {x, y, w, h} from the top-left.
constexpr Rect kBody{440, 16, 400, 688};
// Six pixels wider than kBody on every side (440 - 6 = 434, 400 + 12 = 412), which leaves a gold
// rim around the body. Move or resize the two together.
constexpr Rect kBodyEdge{434, 10, 412, 700};
constexpr Rect kTitle{0, 14, 400, 44};
constexpr int kTitleText = 30;
// From here to kKeyY the rects are relative to the body's top-left corner, not to the page, so
// moving kBody carries the whole phone along.
constexpr Rect kScreen{30, 64, 340, 104};
constexpr Rect kScreenCode{10, 40, 320, 60};
constexpr int kScreenCodeText = 40;
constexpr Rect kScreenHint{10, 4, 320, 36};
constexpr int kScreenHintText = 22;
constexpr Rect kPasteHintRect{10, 172, 380, 30};
constexpr int kPasteHintText = 19;
// Shares its place with the paste hint: the button covers y 168 to 214 and the hint 172 to 202, so
// only one of them can show at a time. It also has to end above the first key row at 222.
constexpr Rect kPasteButton{110, 168, 180, 46};
constexpr int kPasteText = 24;
// Three keys and two gaps take 3 * 100 + 2 * 12 = 324 pixels, and with 38 on each side that fills
// the body's 400. A change to the key width or the gap needs a new kKeyX to stay centred.
constexpr float kKeyX = 38, kKeyY = 222, kKeyW = 100, kKeyH = 72, kKeyGap = 12;
constexpr int kKeyText = 40;
constexpr int kKeyLetterText = 30;
constexpr Rect kClose{250, 30, 160, 64};  // left of the phone: the wallet holds the top right
constexpr int kCloseText = 28;
// The gifts window: a card over the phone.
constexpr eng::Vec2 kWindowSize{520, 470};
// This and the rects below are relative to the window's card, 520 wide. The centred ones keep
// equal margins, as the retry button does with 160 + 200 + 160.
constexpr Rect kWindowClose{16, 16, 120, 52};
constexpr int kWindowCloseText = 26;
constexpr Rect kWindowTitle{140, 16, 364, 52};
constexpr int kWindowTitleText = 30;
constexpr Rect kStatusIcon{200, 110, 120, 110};
constexpr Rect kStatusText{20, 240, 480, 60};
constexpr int kStatusTextSize = 28;
constexpr Rect kRetry{160, 330, 200, 70};
constexpr int kRetryText = 30;
constexpr Rect kGiftFrame{170, 80, 180, 150};
constexpr Rect kGiftIcon{200, 90, 120, 120};
constexpr Rect kGiftName{20, 236, 480, 50};
constexpr int kGiftNameText = 34;
constexpr Rect kGiftReason{20, 290, 480, 90};
constexpr int kGiftReasonText = 24;
constexpr Rect kCollect{160, 390, 200, 64};
constexpr int kCollectText = 30;

const Color kPhoneBody = Color::FromHex("#2E2622");
const Color kPhoneScreen = Color::FromHex("#D4E8C2");
const Color kKeyFill = Color::FromHex("#F6E7CC");
const Color kDialFill = Color::FromHex("#3E9B4F");

std::string PersianDigits(const std::string& ascii) { return Phone::PersianDigits(ascii); }

}  // namespace

// Builds the whole tree once, wires the components to each other by raw pointer and leaves the
// page switched off. FetchGifts sits on menuRoot, outside the page, so hiding the phone does not
// switch it off.
FetchGifts* BuildGiftPhone(GameObject* menuRoot, GameObject* canvas) {
  auto* fetch = menuRoot->AddComponent<FetchGifts>();
  // These indexes have to match the cases in Menu::OnGiftCollected. A category listed only here
  // could be shown and collected, but the menu would grant nothing for it.
  fetch->categories = {
      {kCoinCategory, "emoji:🪙", gifttexts::kCoinsFormat},
      {702, "emoji:🧑‍🍳", gifttexts::kWorkerTier0},
      {703, "emoji:👨‍🍳", gifttexts::kWorkerTier1},
  };
  fetch->noInternetErrorMessage = gifttexts::kNoInternet;
  fetch->serverNotAvailableErrorMessage = gifttexts::kServerNotAvailable;
  fetch->generalErrorMessage = gifttexts::kGeneralError;

  GameObject* page = Fill(canvas, "GiftPhone");
  Cover(page, "Cover", 0.7f);
  auto* phone = page->AddComponent<Phone>();
  phone->myGameObject = page;
  fetch->phone = phone;

  // The edge is made before the body so that the body lies over it and leaves just the rim in
  // sight.
  Box(page, "Edge", kBodyEdge, kGold);
  GameObject* body = Box(page, "Body", kBody, kPhoneBody)->gameObject();
  // Lets the body itself take the pointer where there is no key, so a near miss does not fall
  // through to what lies behind.
  body->GetComponent<eng::Image>()->raycastTarget = true;
  Label(body, "Title", kTitle, gifttexts::kPhoneTitle, kTitleText, kCream, true);
  auto* screen = Box(body, "Screen", kScreen, kPhoneScreen);
  // Without this the pointer would not find the screen, and the listener below would get neither
  // the press nor the release.
  screen->raycastTarget = true;
  // The hold-to-paste listens on the screen (Phone is the pointer handler; the screen forwards).
  auto* listener = screen->gameObject()->AddComponent<eng::PointerListener>();
  listener->onDown.AddListener([phone](const eng::PointerEvent&) { phone->ScreenText_Touched(); });
  listener->onUp.AddListener([phone](const eng::PointerEvent&) { phone->ScreenText_Detouched(); });
  Label(screen->gameObject(), "Hint", kScreenHint, gifttexts::kDialHint, kScreenHintText, Color::FromHex("#5B6B4E"));
  phone->screenText = Label(screen->gameObject(), "Code", kScreenCode, "", kScreenCodeText, kInk, true);
  phone->pasteHintObj =
      Label(body, "PasteHint", kPasteHintRect, gifttexts::kPasteHint, kPasteHintText, Color::FromHex("#BFAF98"))
          ->gameObject();
  phone->pasteButtonGameObject =
      Button(body, "Paste", kPasteButton, gifttexts::kPaste, kPasteText, kSaffron, kInk, [phone] {
        phone->PasteButton_Click();
      })->gameObject();
  // The hint has this place first; the button starts hidden because the two overlap.
  phone->pasteButtonGameObject->SetActive(false);

  // Listed row by row, left to right, the order the loop below relies on. The loop's 12 must
  // follow the length of this array.
  const char* keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
  for (int i = 0; i < 12; ++i) {
    // A copy of its own for each turn of the loop: the click handler captures it by value and
    // still needs it long after the loop has ended.
    const std::string key = keys[i];
    const int row = i / 3, col = i % 3;
    // For example "0" has i = 10, so row 3 and column 1: x = 38 + 112 = 150 and y = 222 + 3 * 84 =
    // 474.
    Rect r{kKeyX + col * (kKeyW + kKeyGap), kKeyY + row * (kKeyH + kKeyGap), kKeyW, kKeyH};
    bool digit = key[0] >= '0' && key[0] <= '9';
    // The caption is in Persian digits, but the click passes on the plain ASCII key, because the
    // dialled code is kept in ASCII. "*" and "#" are spelled out in the object names.
    Button(body,
           "Key" + std::string(key == "*"   ? "Star"
                               : key == "#" ? "Hash"
                                            : key),
           r, PersianDigits(key), digit ? kKeyText : kKeyLetterText, kKeyFill, kInk,
           [phone, key] { phone->KeypadButton_Click(key); });
  }
  // The row under the four keypad rows: 222 + 4 * 84 = 558, ending at 630 inside the body's height
  // of 688.
  const float lastRow = kKeyY + 4 * (kKeyH + kKeyGap);
  // The caption is empty because the icon added next stands in for it. That icon finds the button
  // by the name "BackSpace", so the two strings must stay the same.
  Button(body, "BackSpace", {kKeyX, lastRow, kKeyW, kKeyH}, "", 1, kBrick, kCream,
         [phone] { phone->BackSpaceButton_Click(); });
  Emoji(body->Find("BackSpace"), "Icon", {26, 12, 48, 48}, "⬅️");
  Button(body, "Reset", {kKeyX + kKeyW + kKeyGap, lastRow, kKeyW, kKeyH}, gifttexts::kReset, kKeyLetterText, kBrick,
         kCream, [phone] { phone->ResetButton_Click(); });
  Button(body, "Dial", {kKeyX + 2 * (kKeyW + kKeyGap), lastRow, kKeyW, kKeyH}, gifttexts::kDial, kKeyLetterText,
         kDialFill, kCream, [phone] { phone->DialButton_Click(); });
  Button(page, "Close", kClose, gifttexts::kClose, kCloseText, kBrick, kCream, [phone] { phone->CloseButton_Click(); });
  phone->dialButtonSoundEffect = Sound(body, "Sounds/Phone/KeyTone", "");

  // The gifts window, over the phone.
  GameObject* windowObj = Fill(page, "GiftsWindow");
  // A second, lighter cover that belongs to the window, so it comes and goes with it and sets the
  // card off from the phone beneath.
  Cover(windowObj, "Cover", 0.4f);
  auto* window = windowObj->AddComponent<GiftsWindow>();
  window->myGameObject = windowObj;
  GameObject* card = Card(windowObj, "Card", kWindowSize, kCream, kBrick);
  card->GetComponent<eng::Image>()->raycastTarget = true;
  Label(card, "Title", kWindowTitle, gifttexts::kPhoneTitle, kWindowTitleText, kDeep, true);
  window->closeButtonGameObject =
      Button(card, "Close", kWindowClose, gifttexts::kClose, kWindowCloseText, kBrick, kCream, [window] {
        window->CloseButton_Click();
      })->gameObject();

  // Downloading, Error, NoGifts and Gift are panels of the same size, each filling the card, meant
  // to be shown one at a time. The title and the close button belong to the card itself and so
  // stay in place whichever panel is up.
  GameObject* waiting = Node(card, "Downloading", {0, 0, kWindowSize.x, kWindowSize.y});
  Emoji(waiting, "Icon", kStatusIcon, "⏳");
  Label(waiting, "Text", kStatusText, gifttexts::kDownloading, kStatusTextSize, kInk, true);
  window->downloadingGameObject = waiting;

  GameObject* error = Node(card, "Error", {0, 0, kWindowSize.x, kWindowSize.y});
  Emoji(error, "Icon", kStatusIcon, "📵");
  // Left empty here, since the message depends on how the request failed.
  window->errorText = Label(error, "Text", kStatusText, "", kStatusTextSize, kBrick, true);
  Button(error, "Retry", kRetry, gifttexts::kRetry, kRetryText, kSaffron, kInk,
         [window] { window->RetryButton_Click(); });
  window->errorSectionGameObject = error;

  GameObject* none = Node(card, "NoGifts", {0, 0, kWindowSize.x, kWindowSize.y});
  Emoji(none, "Icon", kStatusIcon, "📭");
  Label(none, "Text", kStatusText, gifttexts::kNoGifts, kStatusTextSize, kInk, true);
  window->noGiftsGameObject = none;

  GameObject* giftObj = Node(card, "Gift", {0, 0, kWindowSize.x, kWindowSize.y});
  auto* gift = giftObj->AddComponent<GiftSection>();
  gift->myGameObject = giftObj;
  // Points at the list inside FetchGifts instead of copying it, so that component has to live as
  // long as the gift section does.
  gift->categories = &fetch->categories;
  gift->frameImage = Box(giftObj, "Frame", kGiftFrame, kGold, "roundrect");
  gift->itemImage = Emoji(giftObj, "Icon", kGiftIcon, "🎁");
  gift->itemNameText = Label(giftObj, "Name", kGiftName, "", kGiftNameText, kDeep, true);
  gift->reasonText = Label(giftObj, "Reason", kGiftReason, "", kGiftReasonText, kInk);
  Button(giftObj, "Collect", kCollect, gifttexts::kCollect, kCollectText, kSaffron, kInk,
         [gift] { gift->CollectButton_Click(); });
  window->giftSection = gift;
  phone->giftsWindow = window;
  // Each panel is switched off by itself, and then the window and the page, so opening the phone
  // does not bring up the window, nor opening the window a panel.
  for (GameObject* g : {waiting, error, none, giftObj}) g->SetActive(false);
  windowObj->SetActive(false);
  page->SetActive(false);
  return fetch;
}

}  // namespace DelmoGames

// ---- The Nowruz gift ----

Nowruz* BuildNowruz(GameObject* secondRoom) {
  constexpr Rect kNowruz{24, 492, 300, 90};
  constexpr Rect kNowruzIcon{226, 14, 62, 62};
  constexpr Rect kNowruzCaption{10, 0, 216, 90};
  constexpr int kNowruzText = 32;
  GameObject* holder = Node(secondRoom, "Nowruz", kNowruz);
  auto* nowruz = holder->AddComponent<Nowruz>();
  // Fills the holder exactly. Its caption is empty because the icon and label below are laid side
  // by side on it: the caption spans x 10 to 226 and the icon starts at 226.
  auto* button = Button(holder, "Eydi", {0, 0, kNowruz.w, kNowruz.h}, "", 1, Color::FromHex("#3E9B4F"), kCream,
                        [nowruz] { nowruz->OnEydiClick(); });
  Emoji(button->gameObject(), "Icon", kNowruzIcon, "🎁");
  Label(button->gameObject(), "Caption", kNowruzCaption, gifttexts::kNowruzButton, kNowruzText, kCream, true);
  // The button rather than the holder, so hiding it leaves the object that carries Nowruz active.
  nowruz->_eydiObj = button->gameObject();
  return nowruz;
}
