#pragma once
// Fixed texts of the television man, stored shaped (presentation forms, visual order), as the
// game has always shown them (with the non-joiner after "می"). The logical-order original is in the comment above each.
namespace tvtexts {

// می‌خوای یه ویدیو تبلیغاتی کوچیک ببینی / * تا سکه بگیری؟
inline constexpr const char* kOffer1 = "ﯽﻨﯿﺒﺑ ﻚﯿﭼﻮﻛ ﯽﺗﺎﻐﯿﻠﺒﺗ ﻮﯾﺪﯾﻭ ﻪﯾ ﯼﺍﻮﺧ‌ﯽﻣ";
inline constexpr const char* kOffer2 = "؟ىﺮﯿﮕﺑ ﻪﻜﺳ ﺎﺗ *";
// در پخش تبلیغ مشکلی پیش آمده / لطفا بعدا دوباره تلاش کنید.
inline constexpr const char* kFailed1 = "ﻩﺪﻣﺁ ﺶﯿﭘ ﯽﻠﻜﺸﻣ ﻎﯿﻠﺒﺗ ﺶﺨﭘ ﺭﺩ";
inline constexpr const char* kFailed2 = ".ﺪﯿﻨﻛ ﺵﻼﺗ ﻩﺭﺎﺑﻭﺩ ﺍﺪﻌﺑ ﺎﻔﻄﻟ";

}  // namespace tvtexts
