/*
 * Runs the gift phone, from typing a code to handing out the gifts. FetchGifts::Activate gives the
 * window its service address and messages and then opens the phone; the phone collects the code
 * from keys or the clipboard, and dialling passes it to the window. The window posts it, turns the
 * answer into gifts with ParseGifts and shows them one at a time on the card. Collecting raises
 * the card's OnCollected, which the window uses to move on and FetchGifts forwards to its own
 * listeners and the phone's.
 */
#include "menu/Gifts.h"

#include <algorithm>

#include "engine/AudioSource.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Utf8.h"
#include "menu/ServerText.h"
#include "platform/Backend.h"
#include "platform/Clipboard.h"

namespace DelmoGames {

// ---- The service's answer ----

namespace {

std::vector<std::string> Lines(const std::string& body) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The bound includes body.size(), so a trailing line feed yields a last empty line, and an empty
  // body yields one empty line.
  while (start <= body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Changes ASCII letters only, which leaves the bytes of UTF-8 characters intact.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

// Expects a first line that begins with "done" in any case, then records of a category line, an
// item line, reason lines and a line beginning with "---". The lines done, 2, 5, Hello, --- read
// as category 2, item 5 and reason Hello.
std::vector<GiftStruct> ParseGifts(const std::string& body) {
  std::vector<GiftStruct> gifts;
  std::vector<std::string> lines = Lines(body);
  if (lines.empty() || Lower(servertext::Trim(lines[0])).rfind("done", 0) != 0) return gifts;
  size_t i = 1;
  while (i < lines.size() && int(gifts.size()) < kMaxGifts) {
    // Blank lines between records (a trailing line feed) are no record.
    if (servertext::Trim(lines[i]).empty()) {
      ++i;
      continue;
    }
    int cat = 0, item = 0;
    // Numbers that cannot be read end the parsing, since the start of the next record is no longer
    // certain; the gifts found so far are kept.
    if (i + 1 >= lines.size() || !servertext::ParseInt(lines[i], cat) || !servertext::ParseInt(lines[i + 1], item))
      break;
    i += 2;
    std::string reason;
    size_t reasonLines = 0;
    bool closed = false;
    for (; i < lines.size(); ++i) {
      if (lines[i].rfind("---", 0) == 0) {
        closed = true;
        ++i;
        break;
      }
      // Surplus lines are dropped but still read, so that the closing line is found and the next
      // record starts in the right place.
      if (reasonLines++ >= kMaxReasonLines) continue;
      if (!reason.empty()) reason += '\n';
      reason += servertext::Clean(lines[i], kMaxReasonChars);
    }
    if (!closed) break;  // a record that breaks off is no gift
    reason = servertext::Clean(reason, kMaxReasonChars, true);
    // Coin amounts outside 1 to kMaxGiftCoins are refused. The index is already past the closing
    // line, so the loop goes on with the next record.
    if (cat == kCoinCategory && (item < 1 || item > kMaxGiftCoins)) {
      eng::Log::Error("FetchGifts: refused a coin gift of " + std::to_string(item) + " coins");
      continue;
    }
    gifts.emplace_back(cat, item, std::move(reason), true);
  }
  return gifts;
}

GiftError ErrorFor(const onlinecalls::Reply& reply) {
  using onlinecalls::Failure;
  // The kind of failure decides first; the error's wording is searched only when the kind settles
  // nothing. A text such as "Couldn't resolve host" then counts as no internet.
  if (reply.failure == Failure::NoConnection) return GiftError::NoInternet;
  if (reply.failure == Failure::ServerNotAvailable) return GiftError::ServerNotAvailable;
  std::string e = Lower(reply.error);
  if (e.find("resolve") != std::string::npos) return GiftError::NoInternet;
  if (e.find("couldn't connect") != std::string::npos || e.find("not found") != std::string::npos ||
      e.find("notfound") != std::string::npos)
    return GiftError::ServerNotAvailable;
  return GiftError::General;
}

// ---- The gift card ----

void GiftSection::Activate(const GiftStruct& g) { Activate(g.CategoryID, g.ItemID, g.Reason); }

void GiftSection::Activate(int32_t cat, int32_t item, const std::string& why) {
  catID = cat;
  itemID = item;
  reason = why;
  if (categories) {
    auto it = std::find_if(categories->begin(), categories->end(),
                           [cat](const RewardCategory& c) { return c.categoryIndex == cat; });
    if (it != categories->end()) {
      if (itemImage) itemImage->SetSprite(it->icon);
      std::string name = it->textFormat;
      // Only the first placeholder is filled: "{0} coins" with item 50 becomes "50 coins". A
      // format without one is shown as it is.
      if (size_t at = name.find("{0}"); at != std::string::npos) name.replace(at, 3, std::to_string(item));
      if (itemNameText) itemNameText->text = name;
    }
  }
  if (reasonText) reasonText->text = servertext::Shaped(reason, kMaxReasonChars, true);
  if (myGameObject) myGameObject->SetActive(true);
}

void GiftSection::CollectButton_Click() {
  // Hidden first: a handler that shows the next gift shows the card again.
  if (myGameObject) myGameObject->SetActive(false);
  OnCollected.Invoke(catID, itemID);
}

void GiftSection::Deactivate() {
  if (myGameObject) myGameObject->SetActive(false);
}

// ---- The gifts window ----

void GiftsWindow::Awake() { Connect(); }

// The window's own step through its gifts; made on first use as well, in case the window wakes
// only when first shown.
void GiftsWindow::Connect() {
  // Connects once however often it is called; a second connection would step past a gift on each
  // collect.
  if (giftSection && !collected_.Connected())
    collected_ = giftSection->OnCollected.Connect([this](int32_t c, int32_t i) { OnGiftCollected(c, i); });
}

// The connected function holds a bare `this`, so it must be gone before the window is.
void GiftsWindow::OnDestroy() { collected_.Disconnect(); }

bool GiftsWindow::IsOpen() const { return myGameObject && myGameObject->activeSelf(); }

void GiftsWindow::Activate(const std::string& dialled) {
  Connect();
  if (myGameObject) myGameObject->SetActive(true);
  code = dialled;
  for (eng::GameObject* g : {errorSectionGameObject, noGiftsGameObject})
    if (g) g->SetActive(false);
  // The close button stays while waiting: a server that never answers must not trap the player
  // (the phone cannot close under an open window).
  if (closeButtonGameObject) closeButtonGameObject->SetActive(true);
  if (giftSection) giftSection->Deactivate();
  if (downloadingGameObject) downloadingGameObject->SetActive(true);
  // The slots are emptied because the first one that is not full marks the end of the list;
  // leftovers of an earlier code would be shown as gifts.
  gifts.fill(GiftStruct{});
  currentGiftIndex = 0;
  validRequest = true;
  // The answer carries this number and counts only while it is still the latest. Deactivate raises
  // it as well, so closing the window discards a pending answer.
  const unsigned request = ++request_;
  eng::Log::Info("FetchGifts: asking the gift service about a code");
  // Weak, since the window may be destroyed before the answer arrives.
  eng::Weak<GiftsWindow> self(this);
  onlinecalls::PostForm(webserviceUrl, {{"email", dialled}}, [self, request](const onlinecalls::Reply& reply) {
    GiftsWindow* w = self.get();
    if (!w || request != w->request_) return;  // closed and reopened since: not this window's answer
    if (!reply.ok()) {
      w->DownloadGiftsFailed(reply);
      return;
    }
    std::vector<GiftStruct> got = ParseGifts(reply.body);
    w->gifts.fill(GiftStruct{});
    // ParseGifts stops at kMaxGifts, the same bound that OnGiftCollected steps by.
    for (size_t i = 0; i < got.size(); ++i) w->gifts[i] = got[i];
    w->GiftsDownloaded();
  });
}

void GiftsWindow::GiftsDownloaded() {
  if (!validRequest) return;
  if (downloadingGameObject) downloadingGameObject->SetActive(false);
  currentGiftIndex = 0;
  // An answer that was delivered but does not begin with "done" parses to no gifts, so it ends in
  // the no-gifts section and not in the error section.
  if (gifts[0].isFull) {
    if (giftSection) giftSection->Activate(gifts[0]);
  } else if (noGiftsGameObject) {
    noGiftsGameObject->SetActive(true);
  }
  if (closeButtonGameObject) closeButtonGameObject->SetActive(true);
}

void GiftsWindow::DownloadGiftsFailed(const onlinecalls::Reply& reply) {
  if (!validRequest) return;
  eng::Log::Info("FetchGifts: the gift service could not be reached: " + servertext::Clean(reply.error, 200));
  // The general message stands unless ErrorFor finds a more exact cause.
  const std::string* text = &generalErrorMessage;
  switch (ErrorFor(reply)) {
    case GiftError::NoInternet: text = &noInternetErrorMessage; break;
    case GiftError::ServerNotAvailable: text = &serverNotAvailableErrorMessage; break;
    case GiftError::General: break;
  }
  if (errorText) errorText->text = *text;
  if (downloadingGameObject) downloadingGameObject->SetActive(false);
  if (errorSectionGameObject) errorSectionGameObject->SetActive(true);
  if (closeButtonGameObject) closeButtonGameObject->SetActive(true);
}

// Sends the last dialled code again. The argument is the member itself, so the assignment in
// Activate is a self-assignment, which std::string allows.
void GiftsWindow::RetryButton_Click() { Activate(code); }

void GiftsWindow::CloseButton_Click() { Deactivate(); }

void GiftsWindow::Deactivate() {
  validRequest = false;
  ++request_;
  if (giftSection) giftSection->Deactivate();
  if (myGameObject) myGameObject->SetActive(false);
}

// The values are ignored here, as this listener only steps on. After the last full slot the window
// closes itself.
void GiftsWindow::OnGiftCollected(int32_t, int32_t) {
  currentGiftIndex += 1;
  if (currentGiftIndex < kMaxGifts && gifts[currentGiftIndex].isFull) {
    if (giftSection) giftSection->Activate(gifts[currentGiftIndex]);
  } else {
    Deactivate();
  }
}

// ---- The phone ----

namespace {

// The zero of each script's decimal digits that a pasted code may reasonably hold.
constexpr char32_t kDigitZeros[] = {0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6,
                                    0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66, 0x0DE6, 0x0E50, 0x0ED0,
                                    0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0xFF10};

int DigitValue(char32_t c) {
  for (char32_t zero : kDigitZeros)
    if (c >= zero && c <= zero + 9) return int(c - zero);
  return -1;
}

}  // namespace

// Reduces text to ASCII digits, * and #, dropping everything else: "Code: 12-3#" becomes "123#".
// Digits of the listed scripts are turned into their ASCII equals.
std::string Phone::DialableOf(const std::string& text) {
  std::u32string cps;
  eng::utf8::Decode(text, cps);
  std::string out;
  for (char32_t c : cps) {
    if (int d = DigitValue(c); d >= 0) {
      out += char('0' + d);
    } else if (c == '*' || c == '#') {
      out += char(c);
    }
  }
  return out;
}

// For display only; `code` itself stays ASCII, which is the form sent to the service.
std::string Phone::PersianDigits(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    if (c >= '0' && c <= '9') {
      eng::utf8::Append(out, char32_t(0x06F0 + (c - '0')));
    } else {
      out += c;
    }
  }
  return out;
}

void Phone::Show() {
  if (screenText) screenText->text = PersianDigits(code);
}

void Phone::Tone() {
  if (dialButtonSoundEffect) dialButtonSoundEffect->Play();
}

void Phone::KeypadButton_Click(const std::string& character) {
  // Not a test for equality, because a paste can take the code past this length.
  if (code.size() >= kMaxTyped) {
    eng::Log::Info("screen is full");
    return;
  }
  if (character.size() != 1) return;
  const char c = character[0];
  if (!(c == '*' || c == '#' || (c >= '0' && c <= '9'))) return;
  code += c;
  // Higher digits sound higher, from 0.85 for 0 to 0.985 for 9, while * and # share the pitch of
  // 0. It must be set before Tone plays; backspace and reset reuse the last pitch.
  if (dialButtonSoundEffect) dialButtonSoundEffect->pitch = (c >= '0' && c <= '9') ? 0.85f + (c - '0') * 0.015f : 0.85f;
  Tone();
  Show();
}

void Phone::BackSpaceButton_Click() {
  if (code.empty()) return;
  // Both ways of entering a code add ASCII only, so one byte is one character.
  code.pop_back();
  Tone();
  Show();
}

void Phone::ResetButton_Click() {
  code.clear();
  Tone();
  Show();
}

void Phone::DialButton_Click() {
  if (giftsWindow) giftsWindow->Activate(code);
}

void Phone::CloseButton_Click() {
  // The gifts window has to be closed first, by its own button or after its last gift.
  if (giftsWindow && giftsWindow->IsOpen()) return;
  Deactivate();
}

void Phone::ShowPaste(bool shown) {
  if (pasteButtonGameObject) pasteButtonGameObject->SetActive(shown);
  if (pasteHintObj) pasteHintObj->SetActive(!shown);
}

void Phone::PasteButton_Click() {
  ShowPaste(false);
  // Added to what is already typed, not put in its place.
  code += DialableOf(platform::GetClipboardText());
  Show();
}

void Phone::ScreenText_Touched() {
  isTouching = true;
  touchTime = 0;
}

void Phone::ScreenText_Detouched() { isTouching = false; }

void Phone::Update() {
  if (!isTouching) return;
  // Unscaled time, so the hold is measured in the same way when game time is slowed or stopped.
  touchTime += eng::Time::unscaledDeltaTime;
  if (touchTime >= kPasteHold) {
    // Ends the hold, so the paste button is brought up once per touch.
    isTouching = false;
    ShowPaste(true);
  }
}

void Phone::ActivatePhone() {
  // Also voids a pending request. The typed code is not cleared, so the phone reopens with it on
  // the screen.
  if (giftsWindow) giftsWindow->Deactivate();
  ShowPaste(false);
  isTouching = false;
  if (myGameObject) myGameObject->SetActive(true);
  Show();
}

void Phone::Deactivate() {
  if (giftsWindow) giftsWindow->Deactivate();
  if (myGameObject) myGameObject->SetActive(false);
}

bool Phone::IsShowen() const { return myGameObject && myGameObject->activeSelf(); }

void Phone::Activate() {
  // Goes through FetchGifts, so the window gets its address and messages before the phone opens.
  if (FetchGifts* f = FetchGifts::Instance()) f->Activate();
}

// ---- The menu's entry ----

void FetchGifts::Awake() {
  _instance = this;
  if (phone && phone->myGameObject) phone->myGameObject->SetActive(false);
}

void FetchGifts::OnDestroy() {
  collected_.Disconnect();
  // Another instance may have taken the place since, and it must stay registered.
  if (_instance == this) _instance = nullptr;
}

void FetchGifts::Activate() {
  // Connected once, at the first opening that finds the card. A second connection would report
  // each collected gift twice to the listeners.
  if (!initialized && phone && phone->giftsWindow && phone->giftsWindow->giftSection) {
    collected_ = phone->giftsWindow->giftSection->OnCollected.Connect([](int32_t cat, int32_t item) {
      Phone::OnCollected.Invoke(cat, item);
      FetchGifts::OnCollected.Invoke(cat, item);
    });
    initialized = true;
  }
  if (phone && phone->giftsWindow) {
    GiftsWindow* w = phone->giftsWindow;
    // An address set on this component takes precedence over the platform's. It is written at each
    // opening, so a change takes effect the next time the phone is opened.
    w->webserviceUrl = webserviceUrl.empty() ? platform::Services::GiftServiceUrl() : webserviceUrl;
    w->noInternetErrorMessage = noInternetErrorMessage;
    w->serverNotAvailableErrorMessage = serverNotAvailableErrorMessage;
    w->generalErrorMessage = generalErrorMessage;
  }
  if (phone) phone->ActivatePhone();
}

}  // namespace DelmoGames
