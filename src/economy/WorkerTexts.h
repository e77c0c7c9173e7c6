#pragma once
// Fixed texts of the offline worker's collection and its shop page, stored shaped (presentation
// forms, visual order). The logical-order original of each is in the comment above it; refill
// with saffron-shape after editing one. "*" is replaced by a number at run time.
namespace workertexts {

// The collection, as the game has always asked it (with the non-joiner after "می").
// درآمد شما * سکه است. آیا می‌خواهید با / دیدن یک ویدیو کوتاه آن را دوبرابر کنید؟
inline constexpr const char* kDoubleLine1 = "ﺎﺑ ﺪﯿﻫﺍﻮﺧ‌ﯽﻣ ﺎﯾﺁ .ﺖﺳﺍ ﻪﻜﺳ * ﺎﻤﺷ ﺪﻣﺁﺭﺩ";
inline constexpr const char* kDoubleLine2 = "؟ﺪﯿﻨﻛ ﺮﺑﺍﺮﺑﻭﺩ ﺍﺭ ﻥﺁ ﻩﺎﺗﻮﻛ ﻮﯾﺪﯾﻭ ﻚﯾ ﻥﺪﯾﺩ";
// درآمد شما * سکه است.
inline constexpr const char* kIncome = ".ﺖﺳﺍ ﻪﻜﺳ * ﺎﻤﺷ ﺪﻣﺁﺭﺩ";

// The shop's worker page.
// کارگر
inline constexpr const char* kTabWorker = "ﺮﮔﺭﺎﮐ";
// کارگرها وقتی بازی بسته‌ست برات سکه جمع می‌کنن
inline constexpr const char* kWorkerTabHint = "ﻦﻨﮐ‌ﯽﻣ ﻊﻤﺟ ﻪﮑﺳ ﺕﺍﺮﺑ ﺖﺳ‌ﻪﺘﺴﺑ ﯼﺯﺎﺑ ﯽﺘﻗﻭ ﺎﻫﺮﮔﺭﺎﮐ";
// ساعتی * سکه، تا سقف * سکه   (visual order: the left "*" is the cap, the right one the rate)
inline constexpr const char* kRateAndCap = "ﻪﮑﺳ * ﻒﻘﺳ ﺎﺗ ،ﻪﮑﺳ * ﯽﺘﻋﺎﺳ";
// برداشت * سکه
inline constexpr const char* kCollect = "ﻪﮑﺳ * ﺖﺷﺍﺩﺮﺑ";
// هنوز چیزی جمع نشده
inline constexpr const char* kNothingYet = "ﻩﺪﺸﻧ ﻊﻤﺟ ﯼﺰﯿﭼ ﺯﻮﻨﻫ";
// فعلی
inline constexpr const char* kCurrent = "ﯽﻠﻌﻓ";
// گروه تو
inline constexpr const char* kYourCrew = "ﻮﺗ ﻩﻭﺮﮔ";

}  // namespace workertexts
