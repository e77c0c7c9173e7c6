/*
 * Shows a banner the first time an update finds that storage is not saving, and hides it again
 * after ShowSeconds. Update does both the polling and the timing, with shown_ as a one-way latch
 * and hideAt_ as the deadline, where -1 means none is set. BuildSaveNotice puts the component on
 * the banner's parent, so switching the banner off does not switch off the component that times
 * it.
 */
#include "app/SaveNotice.h"

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "narrative/PersianChar.h"
#include "platform/Preferences.h"

void SaveNotice::Update() {
  if (hideAt_ >= 0 && eng::Time::unscaledTime >= hideAt_) {
    hideAt_ = -1;
    if (Banner) Banner->SetActive(false);
  }
  // The hide check has to stand above this return: shown_ is already true while the banner is up,
  // so below it the banner would never be hidden.
  if (shown_ || platform::Storage::IsSaving()) return;
  shown_ = true;
  // Unscaled time keeps the countdown independent of game speed: shown at 12.0 with the default 8
  // seconds, it goes at 20.0.
  hideAt_ = eng::Time::unscaledTime + ShowSeconds;
  if (Banner) Banner->SetActive(true);
}

void BuildSaveNotice(eng::GameObject* root) {
  using eng::GameObject;
  auto* obj = GameObject::Create("SaveNotice", root);
  auto* notice = obj->AddComponent<SaveNotice>();
  auto* banner = GameObject::Create("Banner", obj);
  banner->AddComponent<eng::Canvas>()->sortOrder = 900;  // over every screen, under the fade page
  banner->AddComponent<eng::RectTransform>()->Stretch();
  auto* strip = GameObject::Create("Strip", banner);
  strip->AddComponent<eng::RectTransform>()->Place({0.5f, 1}, {0, -60}, {900, 76});
  auto* back = strip->AddComponent<eng::Image>();
  back->color = {0.55f, 0.12f, 0.08f, 0.92f};
  back->raycastTarget = false;
  auto* line = GameObject::Create("Text", strip);
  line->AddComponent<eng::RectTransform>()->Stretch();
  auto* text = line->AddComponent<eng::Text>(
      saffron::PersianChar::ScreenPersianText(
          "پیشرفت بازی ذخیره نمی‌شود؛ جای ذخیره پر است یا نوشتنی نیست"),
      28);
  text->color = {1, 0.96f, 0.88f, 1};
  text->raycastTarget = false;
  notice->Banner = banner;
  banner->SetActive(false);
}
