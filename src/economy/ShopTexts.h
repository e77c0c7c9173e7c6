#pragma once
// Fixed texts of the shop, the free page and the house advert, stored shaped (presentation forms,
// visual order). The logical-order original of each is in the comment above it; refill with
// saffron-shape after editing one. "*" is replaced by a number at run time.
namespace shoptexts {

// فروشگاه
inline constexpr const char* kTitle = "ﻩﺎﮕﺷﻭﺮﻓ";
// بستن
inline constexpr const char* kClose = "ﻦﺘﺴﺑ";
// سکه
inline constexpr const char* kTabCoin = "ﻪﮑﺳ";
// الماس
inline constexpr const char* kTabGem = "ﺱﺎﻤﻟﺍ";
// صندوق
inline constexpr const char* kTabChest = "ﻕﻭﺪﻨﺻ";
// رایگان
inline constexpr const char* kTabFree = "ﻥﺎﮕﯾﺍﺭ";
// با الماس، سکه بخر
inline constexpr const char* kCoinTabHint = "ﺮﺨﺑ ﻪﮑﺳ ،ﺱﺎﻤﻟﺍ ﺎﺑ";
// الماس بگیر؛ با سکه یا با دیدن یه تبلیغ
inline constexpr const char* kGemTabHint = "ﻎﯿﻠﺒﺗ ﻪﯾ ﻥﺪﯾﺩ ﺎﺑ ﺎﯾ ﻪﮑﺳ ﺎﺑ ؛ﺮﯿﮕﺑ ﺱﺎﻤﻟﺍ";
// توی هر صندوق یه عالمه سکه‌ست
inline constexpr const char* kChestTabHint =
    "ﺖﺳ‌ﻪﮑﺳ ﻪﻤﻟﺎﻋ ﻪﯾ ﻕﻭﺪﻨﺻ ﺮﻫ ﯼﻮﺗ";
// * سکه توشه
inline constexpr const char* kChestGives = "ﻪﺷﻮﺗ ﻪﮑﺳ *";
// تماشا
inline constexpr const char* kWatch = "ﺎﺷﺎﻤﺗ";
// سکه
inline constexpr const char* kCoinWord = "ﻪﮑﺳ";
// الماس
inline constexpr const char* kGemWord = "ﺱﺎﻤﻟﺍ";
// یه ویدیوی تبلیغاتی ببین و سکه بگیر
inline constexpr const char* kVideoOffer = "ﺮﯿﮕﺑ ﻪﮑﺳ ﻭ ﻦﯿﺒﺑ ﯽﺗﺎﻐﯿﻠﺒﺗ ﯼﻮﯾﺪﯾﻭ ﻪﯾ";
// ویدیوی بعدی تا
inline constexpr const char* kVideoWait = "ﺎﺗ ﯼﺪﻌﺑ ﯼﻮﯾﺪﯾﻭ";
// الان تبلیغی نیست؛ یه کم دیگه سر بزن
inline constexpr const char* kVideoNone = "ﻥﺰﺑ ﺮﺳ ﻪﮕﯾﺩ ﻢﮐ ﻪﯾ ؛ﺖﺴﯿﻧ ﯽﻐﯿﻠﺒﺗ ﻥﻻﺍ";
// کانال تلگرام ما رو ببین
inline constexpr const char* kTelegram = "ﻦﯿﺒﺑ ﻭﺭ ﺎﻣ ﻡﺍﺮﮕﻠﺗ ﻝﺎﻧﺎﮐ";
// صفحهٔ اینستاگرام ما رو ببین
inline constexpr const char* kInstagram = "ﻦﯿﺒﺑ ﻭﺭ ﺎﻣ ﻡﺍﺮﮔﺎﺘﺴﻨﯾﺍ ﻪٔﺤﻔﺻ";
// بازی رو به دوستات معرفی کن
inline constexpr const char* kShare = "ﻦﮐ ﯽﻓﺮﻌﻣ ﺕﺎﺘﺳﻭﺩ ﻪﺑ ﻭﺭ ﯼﺯﺎﺑ";
// گرفتی
inline constexpr const char* kDone = "ﯽﺘﻓﺮﮔ";
// * الماس جایزه گرفتی
inline constexpr const char* kGemReward = "ﯽﺘﻓﺮﮔ ﻩﺰﯾﺎﺟ ﺱﺎﻤﻟﺍ *";
// رستوران زعفرون؛ هر روز یه غذای تازه منتظرته!
inline constexpr const char* kHouseLine = "!ﻪﺗﺮﻈﺘﻨﻣ ﻩﺯﺎﺗ ﯼﺍﺬﻏ ﻪﯾ ﺯﻭﺭ ﺮﻫ ؛ﻥﻭﺮﻔﻋﺯ ﻥﺍﺭﻮﺘﺳﺭ";
// تا آخر ببین تا جایزه‌ت رو بگیری
inline constexpr const char* kHouseWait =
    "ﯼﺮﯿﮕﺑ ﻭﺭ ﺕ‌ﻩﺰﯾﺎﺟ ﺎﺗ ﻦﯿﺒﺑ ﺮﺧﺁ ﺎﺗ";
// رد کردن
inline constexpr const char* kHouseSkip = "ﻥﺩﺮﮐ ﺩﺭ";
// بستن و گرفتن جایزه
inline constexpr const char* kHouseClose = "ﻩﺰﯾﺎﺟ ﻦﺘﻓﺮﮔ ﻭ ﻦﺘﺴﺑ";
// این صندوق فعلاً خالیه
inline constexpr const char* kChestEmpty = "ﻪﯿﻟﺎﺧ ﻼًﻌﻓ ﻕﻭﺪﻨﺻ ﻦﯾﺍ";
// یه صندوق دیگه رو امتحان کن
inline constexpr const char* kChestEmpty2 = "ﻦﮐ ﻥﺎﺤﺘﻣﺍ ﻭﺭ ﻪﮕﯾﺩ ﻕﻭﺪﻨﺻ ﻪﯾ";

// The free page's messages, as the game has always shown them.
// * سکه جایزه ویدیوی تبلیغاتی به شما ("*" in plain digits)
inline constexpr const char* kAdRewardLine = "ﺎﻤﺷ ﻪﺑ ﯽﺗﺎﻐﯿﻠﺒﺗ ىﻮﯾﺪﯾﻭ ﻩﺰﯾﺎﺟ ﻪﻜﺳ *";
// شما ۱۰ تبلیغ روزانه خود را مشاهده کردید / لطفا فردا دوباره تلاش کنید.
inline constexpr const char* kAdLimitLine1 = "ﺪﯾﺩﺮﻛ ﻩﺪﻫﺎﺸﻣ ﺍﺭ ﺩﻮﺧ ﻪﻧﺍﺯﻭﺭ ﻎﯿﻠﺒﺗ ١٠ ﺎﻤﺷ";
inline constexpr const char* kAdLimitLine2 = ".ﺪﯿﻨﻛ ﺵﻼﺗ ﻩﺭﺎﺑﻭﺩ ﺍﺩﺮﻓ ﺎﻔﻄﻟ";
// برای دریافت جایزه باید ویدیو تبلیغاتی / را تا انتها مشاهده کنید.
inline constexpr const char* kAdCancelLine1 = "ﯽﺗﺎﻐﯿﻠﺒﺗ ىﻮﯾﺪﯾﻭ ﺪﯾﺎﺑ ﻩﺰﯾﺎﺟ ﺖﻓﺎﯾﺭﺩ ىﺍﺮﺑ";
inline constexpr const char* kAdCancelLine2 = ".ﺪﯿﻨﻛ ﻩﺪﻫﺎﺸﻣ ﺎﻬﺘﻧﺍ ﺎﺗ ﺍﺭ";
// The reward text before the amount: "سکه " (the amount is drawn to its left).
inline constexpr const char* kRewardCoinPrefix = "ﻪﻜﺳ ";

}  // namespace shoptexts
