#pragma once
// Fixed texts of the shift, stored shaped (presentation forms, visual order).
// The logical-order original of each is in the comment above it.
namespace shifttexts {

// سکه‌هات برای باز کردن این بخش کافی نیست.
inline constexpr const char* kNotEnoughCoinsLine1 =
    ".ﺖﺴﯿﻧ ﯽﻓﺎﮐ ﺶﺨﺑ ﻦﯾﺍ ﻥﺩﺮﮐ ﺯﺎﺑ ﯼﺍﺮﺑ ﺕﺎﻫ‌ﻪﮑﺳ";
// با کار تو رستوران سکه جمع کن و دوباره بیا.
inline constexpr const char* kNotEnoughCoinsLine2 = ".ﺎﯿﺑ ﻩﺭﺎﺑﻭﺩ ﻭ ﻦﮐ ﻊﻤﺟ ﻪﮑﺳ ﻥﺍﺭﻮﺘﺳﺭ ﻮﺗ ﺭﺎﮐ ﺎﺑ";

}  // namespace shifttexts
