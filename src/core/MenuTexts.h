#pragma once
// Fixed texts of the menu and the message box, stored shaped (presentation forms, visual order).
// The logical-order original of each is in the comment above it.
namespace menutexts {

// برای بازی کردن این قسمت
inline constexpr const char* kLockedLine1 = "ﺖﻤﺴﻗ ﻦﯾﺍ ﻥﺩﺮﻛ ىﺯﺎﺑ ىﺍﺮﺑ";
// باید قسمت قبلش رو تموم کنی...
inline constexpr const char* kLockedLine2 = "...ﯽﻨﻛ ﻡﻮﻤﺗ ﻭﺭ ﺶﻠﺒﻗ ﺖﻤﺴﻗ ﺪﯾﺎﺑ";
// می‌خوای که داستان از ابتدای * شروع بشه؟
inline constexpr const char* kRestartLine1 =
    "؟ﻪﺸﺑ ﻉﻭﺮﺷ * ﯼﺍﺪﺘﺑﺍ ﺯﺍ ﻥﺎﺘﺳﺍﺩ ﻪﮐ ﯼﺍﻮﺧ‌ﯽﻣ";
// این‌جوری همه پیشرفتت پاک می‌شه.
inline constexpr const char* kRestartLine2 =
    ".ﻪﺷ‌ﯽﻣ ﮎﺎﭘ ﺖﺘﻓﺮﺸﯿﭘ ﻪﻤﻫ ﯼﺭﻮﺟ‌ﻦﯾﺍ";
// قسمت اول تمام شد. تو مغازه کار کن و پول جمع کن.
inline constexpr const char* kTestLine1 = ".ﻦﻛ ﻊﻤﺟ ﻝﻮﭘ ﻭ ﻦﻛ ﺭﺎﻛ ﻩﺯﺎﻐﻣ ﻮﺗ .ﺪﺷ ﻡﺎﻤﺗ ﻝﻭﺍ ﺖﻤﺴﻗ";
// تا آپدیت بازی نیومده بازی رو پاک نکن تا پیشرفتت پاک نشه
inline constexpr const char* kTestLine2 = "ﻪﺸﻧ کﺎﭘ ﺖﺘﻓﺮﺸﯿﭘ ﺎﺗ ﻦﻜﻧ کﺎﭘ ﻭﺭ ىﺯﺎﺑ ﻩﺪﻣﻮﯿﻧ ىﺯﺎﺑ ﺖﯾﺪﭘﺍ ﺎﺗ";
// The message box's buttons: باشه / آره / نه
inline constexpr const char* kOk = "ﻪﺷﺎﺑ";
inline constexpr const char* kYes = "ﻩﺭﺁ";
inline constexpr const char* kNo = "ﻪﻧ";

}  // namespace menutexts
