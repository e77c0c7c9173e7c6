#pragma once
// The game's doorway to its native Android plugin (platform/AndroidNative.h): a handful of device
// services as static calls on com.qvx.nativecode.AndroidNative, and the object the plugin sends its
// answers to by method name. Exists once and survives scene loads; a second one destroys itself.
// Nothing in the game calls it yet: the operations are there for screens' buttons.
#include <cstdint>
#include <string>

#include "engine/Object.h"

class AndroidBridge : public eng::Component {
 public:
  static constexpr const char* kPluginClass = "com.qvx.nativecode.AndroidNative";

  static AndroidBridge* Instance() { return _instance; }
  void Awake() override;
  void OnDestroy() override;

  void SendAPK(const std::string& package);
  void Rate(const std::string& link);
  void ShowToast(const std::string& str);
  void SendEmail(const std::string& to, const std::string& subject, const std::string& text);
  void ResetTimer();
  void GetTimer();
  void StartTimerService();
  void StopTimerService();
  void SetAlarm(int32_t id, const std::string& title, const std::string& body, int32_t sec);
  void CancelAlarm(int32_t id);

  // Messages from the plugin.
  void SetDeviceID(const std::string& result);
  void HasApplication(const std::string& result);

  static void Log(const std::string& l);

 private:
  static inline AndroidBridge* _instance = nullptr;
};

// The bridge's own object ("AndroidBridge"), marked to survive scene loads.
void BuildAndroidBridge();
