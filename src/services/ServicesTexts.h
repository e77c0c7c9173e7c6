#pragma once
// The online services' fixed texts, stored shaped (presentation forms, visual order).

namespace svc_texts {

// a problem occurred in the connection with the server
inline constexpr const char* kFailedToConnect = "ﺪﻣﺁ ﺶﯿﭘ ﯽﻠﻜﺸﻣ ﺭﻭﺮﺳ ﺎﺑ ﻁﺎﺒﺗﺭﺍ ﺭﺩ";
// the device is not connected to the internet
inline constexpr const char* kNoInternet = "ﺖﺴﯿﻧ ﻞﺼﺘﻣ ﺖﻧﺮﺘﻨﯾﺍ ﻪﺑ ﻩﺎﮕﺘﺳﺩ";
// a required update is available for the game
inline constexpr const char* kForceUpdate1 = ".ﺖﺳﺍ ﺩﻮﺟﻮﻣ ﯼﺯﺎﺑ ﯼﺍﺮﺑ ﯼﺭﻭﺮﺿ ﯽﻧﺎﺳﺭﺯﻭﺮﺑ ﮏﯾ";
// please update it to use the game
inline constexpr const char* kForceUpdate2 = ".ﺪﯿﻨﮐ ﯽﻧﺎﺳﺭﺯﻭﺮﺑ ﺍﺭ ﻥﺁ ﯼﺯﺎﺑ ﺯﺍ ﻩﺩﺎﻔﺘﺳﺍ ﯼﺍﺮﺑ ﺎﻔﻄﻟ";
// a new update is available for the game
inline constexpr const char* kNewUpdate1 = ".ﺖﺳﺍ ﺩﻮﺟﻮﻣ ﯼﺯﺎﺑ ﯼﺍﺮﺑ ﺪﯾﺪﺟ ﯽﻧﺎﺳﺭﺯﻭﺮﺑ ﮏﯾ";
// for a better experience we suggest that you update the game
inline constexpr const char* kNewUpdate2 =
    ".ﺪﯿﻨﮐ ﯽﻧﺎﺳﺭﺯﻭﺮﺑ ﺍﺭ ﯼﺯﺎﺑ ﻪﮐ ﻢﯿﻨﮐ‌ﯽﻣ ﺩﺎﻬﻨﺸﯿﭘ ﺮﺘﻬﺑ ﻪﺑﺮﺠﺗ ﯼﺍﺮﺑ";

// connect to the server
inline constexpr const char* kConnect = "ﺭﻭﺮﺳ ﻪﺑ ﻝﺎﺼﺗﺍ";
// connecting to the server...
inline constexpr const char* kConnecting = "...ﺭﻭﺮﺳ ﻪﺑ ﻝﺎﺼﺗﺍ ﻝﺎﺣ ﺭﺩ";
// again
inline constexpr const char* kRetry = "ﻩﺭﺎﺑﻭﺩ";
// back
inline constexpr const char* kBack = "ﺖﺸﮔﺯﺎﺑ";

}  // namespace svc_texts
