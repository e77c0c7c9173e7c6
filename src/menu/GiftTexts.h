#pragma once
// Fixed texts of the gift phone, the Nowruz gift and the promotion pages, stored shaped
// (presentation forms, visual order). The logical-order original of each is in the comment above it.
namespace gifttexts {

// تلفن هدیه
inline constexpr const char* kPhoneTitle = "ﻪﯾﺪﻫ ﻦﻔﻠﺗ";
// کد هدیه رو بگیر
inline constexpr const char* kDialHint = "ﺮﯿﮕﺑ ﻭﺭ ﻪﯾﺪﻫ ﺪﮐ";
// برای چسبوندن، صفحه رو نگه دار
inline constexpr const char* kPasteHint = "ﺭﺍﺩ ﻪﮕﻧ ﻭﺭ ﻪﺤﻔﺻ ،ﻥﺪﻧﻮﺒﺴﭼ ﯼﺍﺮﺑ";
// چسبوندن
inline constexpr const char* kPaste = "ﻥﺪﻧﻮﺒﺴﭼ";
// بستن
inline constexpr const char* kClose = "ﻦﺘﺴﺑ";
// تماس
inline constexpr const char* kDial = "ﺱﺎﻤﺗ";
// پاک
inline constexpr const char* kReset = "ﮎﺎﭘ";
// در حال گرفتن هدیه‌ها...
inline constexpr const char* kDownloading = "...ﺎﻫ‌ﻪﯾﺪﻫ ﻦﺘﻓﺮﮔ ﻝﺎﺣ ﺭﺩ";
// برای این کد هدیه‌ای نیست
inline constexpr const char* kNoGifts = "ﺖﺴﯿﻧ ﯼﺍ‌ﻪﯾﺪﻫ ﺪﮐ ﻦﯾﺍ ﯼﺍﺮﺑ";
// دوباره
inline constexpr const char* kRetry = "ﻩﺭﺎﺑﻭﺩ";
// بگیرش
inline constexpr const char* kCollect = "ﺵﺮﯿﮕﺑ";
// به اینترنت وصل نیستی
inline constexpr const char* kNoInternet = "ﯽﺘﺴﯿﻧ ﻞﺻﻭ ﺖﻧﺮﺘﻨﯾﺍ ﻪﺑ";
// سرور هدیه‌ها در دسترس نیست
inline constexpr const char* kServerNotAvailable =
    "ﺖﺴﯿﻧ ﺱﺮﺘﺳﺩ ﺭﺩ ﺎﻫ‌ﻪﯾﺪﻫ ﺭﻭﺮﺳ";
// مشکلی پیش اومد، دوباره امتحان کن
inline constexpr const char* kGeneralError = "ﻦﮐ ﻥﺎﺤﺘﻣﺍ ﻩﺭﺎﺑﻭﺩ ،ﺪﻣﻭﺍ ﺶﯿﭘ ﯽﻠﮑﺸﻣ";
// {0} سکه
inline constexpr const char* kCoinsFormat = "ﻪﮑﺳ {0}";
// شاگرد مغازه
inline constexpr const char* kWorkerTier0 = "ﻩﺯﺎﻐﻣ ﺩﺮﮔﺎﺷ";
// شاگرد کاربلد
inline constexpr const char* kWorkerTier1 = "ﺪﻠﺑﺭﺎﮐ ﺩﺮﮔﺎﺷ";

// عیدی نوروز
inline constexpr const char* kNowruzButton = "ﺯﻭﺭﻮﻧ ﯼﺪﯿﻋ";
// * تا سکه عیدی امروزت از عمو نوروز!
inline constexpr const char* kNowruzLine1 = "!ﺯﻭﺭﻮﻧ ﻮﻤﻋ ﺯﺍ ﺕﺯﻭﺮﻣﺍ ىﺪﯿﻋ ﻪﻜﺳ ﺎﺗ *";
// فردا بیا بعدی رو بگیر!
inline constexpr const char* kNowruzLine2 = "!ﺮﯿﮕﺑ ﻭﺭ ىﺪﻌﺑ ﺎﯿﺑ ﺍﺩﺮﻓ";

// بازی‌های دیگر ما
inline constexpr const char* kStoreTitle = "ﺎﻣ ﺮﮕﯾﺩ ﯼﺎﻫ‌ﯼﺯﺎﺑ";
// جدید
inline constexpr const char* kNew = "ﺪﯾﺪﺟ";
// دریافت شده
inline constexpr const char* kReceived = "ﻩﺪﺷ ﺖﻓﺎﯾﺭﺩ";

}  // namespace gifttexts
