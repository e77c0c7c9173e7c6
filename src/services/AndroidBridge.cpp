/*
 * Forwards device requests to the native plugin as static calls by method name, all through the
 * one helper Call, and receives the plugin's answers as ordinary methods on a scene object. Awake
 * and OnDestroy keep a single live instance. Log goes to the engine's log and does not reach the
 * plugin.
 */
#include "services/AndroidBridge.h"

#include "engine/Log.h"
#include "platform/AndroidNative.h"

namespace {
void Call(const char* method, std::vector<platform::NativeArg> args = {}) {
  platform::Native().CallStatic(AndroidBridge::kPluginClass, method, std::move(args));
}
}  // namespace

void AndroidBridge::Awake() {
  if (_instance && _instance != this) {
    // The duplicate leaves before _instance is assigned, so the first bridge stays the registered
    // one.
    eng::GameObject::Destroy(gameObject());
    return;
  }
  _instance = this;
  gameObject()->DontDestroyOnLoad();
}

void AndroidBridge::OnDestroy() {
  // A destroyed duplicate also comes through here; the test keeps it from clearing the survivor's
  // pointer.
  if (_instance == this) _instance = nullptr;
}

void AndroidBridge::SendAPK(const std::string& package) { Call("SendAPK", {package}); }
void AndroidBridge::Rate(const std::string& link) { Call("Rate", {link}); }
void AndroidBridge::ShowToast(const std::string& str) { Call("ShowToast", {str}); }
void AndroidBridge::SendEmail(const std::string& to, const std::string& subject, const std::string& text) {
  Call("SendEmail", {to, subject, text});
}
void AndroidBridge::ResetTimer() { Call("ResetTimer"); }
void AndroidBridge::GetTimer() { Call("GetTimer"); }
void AndroidBridge::StartTimerService() { Call("StartTimerService"); }
void AndroidBridge::StopTimerService() { Call("StopTimerService"); }
void AndroidBridge::SetAlarm(int32_t id, const std::string& title, const std::string& body, int32_t sec) {
  Call("SetAlarm", {id, title, body, sec});
}
// The plugin's method is spelled so; it must offer exactly that name.
void AndroidBridge::CancelAlarm(int32_t id) { Call("CancenlAlarm", {id}); }

void AndroidBridge::SetDeviceID(const std::string&) {}
void AndroidBridge::HasApplication(const std::string& result) {
  // The answer is compared as exact text: "1" gives true, while "0", "true" or an empty string
  // gives false.
  const bool has = result == "1";
  (void)has;  // nothing acts on the answer yet
}

void AndroidBridge::Log(const std::string& l) { eng::Log::Info(l); }

void BuildAndroidBridge() { eng::GameObject::Create("AndroidBridge")->AddComponent<AndroidBridge>(); }
