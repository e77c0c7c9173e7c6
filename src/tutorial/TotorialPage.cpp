#include "tutorial/TotorialPage.h"

#include <cmath>

#include "engine/Utf8.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "narrative/PersianLang.h"

int TotorialPage::Length(const std::string& text) {
  std::u32string cps;
  eng::utf8::Decode(text, cps);
  return int(cps.size());
}

std::string TotorialPage::Shaped(const std::string& logical, int n) {
  std::u32string cps;
  eng::utf8::Decode(logical, cps, n < 0 ? 0 : std::size_t(n));
  std::string head = eng::utf8::Encode(cps);
  PersianLang* lang = PersianLang::Instance();
  std::string out = lang ? lang->GetLines(lang->GetText(head))
                         : saffron::PersianChar::GetLines(saffron::PersianChar::ScreenPersianText(head));
  // The line feed GetLines ends with would be drawn as an empty last line.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void TotorialPage::Awake() {
  gameObject()->AddMessageHandler("ActiveText", [this] { ActiveText(); });
  gameObject()->AddMessageHandler("RunFunction", [this] { RunFunction(); });
}

void TotorialPage::Active(const std::string& _text, std::function<void()> _end) {
  temp = _text;
  action = std::move(_end);
  LengthText = Length(temp);
  timeText = TimeLeftForText * float(LengthText);
  timer = eng::Time::time;
  t = f = 0;
  LengthShowText = 0;
  timerPlaying = false;
  if (txt) txt->text.clear();
  gameObject()->SetActive(true);
  if (obj_Ok) obj_Ok->SetActive(false);
  // Without a show animation nothing would start the typing.
  if (!an || !an->controller()) ActiveText();
}

void TotorialPage::ActiveText() {
  t = f = 0;
  timerPlaying = true;
}

void TotorialPage::Update() {
  // The OK control comes the frame after the text is whole.
  if (f > 1 && obj_Ok && !obj_Ok->activeSelf()) obj_Ok->SetActive(true);
  if (!timerPlaying || f > 1) return;
  t += eng::Time::deltaTime;
  f = timeText > 0 ? t / timeText : 1.2f;
  if (eng::Input::GetPointerDown()) f = 1.2f;  // a tap shows the whole text at once
  float k = std::clamp(f, 0.0f, 1.0f);
  // The small margin keeps 60 steps of 1/30 s from landing a hair short of the last letter.
  LengthShowText = std::min(LengthText, int(std::floor(float(LengthText) * k + 1e-3f)));
  if (txt) txt->text = Shaped(temp, LengthShowText);
}

void TotorialPage::DeActive() {
  if (audio) audio->Play();
  timerPlaying = false;
  temp.clear();
  t = f = 0;
  LengthText = LengthShowText = 0;
  // One confirmation per page: the control goes while the page closes.
  if (obj_Ok) obj_Ok->SetActive(false);
  if (an && an->isActiveAndEnabled() && an->controller())
    an->SetTrigger("Hide");
  else
    RunFunction();
}

void TotorialPage::RunFunction() {
  gameObject()->SetActive(false);
  if (obj_Ok) obj_Ok->SetActive(false);
  gameObject()->transform.localScale = {0, 0};
  if (txt) txt->text.clear();
  temp.clear();
  timerPlaying = false;
  t = f = 0;
  // Taken out first: the continuation may open this same page again.
  std::function<void()> next = std::move(action);
  action = nullptr;
  if (next) next();
}
