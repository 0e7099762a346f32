#pragma once
// The bridge on Android: forwards each call to a method of the host activity. Part of the
// framework only there; the desktop build compiles it against stand-ins (desktop_stub/) and never
// links it.
#include <jni.h>

#include "platform/native_plugin.h"

class AndroidNativePlugin : public INativePlugin {
 public:
  AndroidNativePlugin();
  ~AndroidNativePlugin() override;
  void Vibrate(int64_t milliseconds) override;
  void RateThisApp() override;
  void OpenAppPage() override;
  void RunOtherApp(const std::string& appId) override;
  void ShowOtherApp(const std::string& appId) override;
  void ShowPublisherApps() override;
  void ShowPublisherApps(const std::string& publisherName) override;
  unsigned CountInstalledApps(const std::vector<std::string>& appIds) override;
  bool IsAppInstalled(const std::string& appId) override;
  std::string Country() override;
  std::string Language() override;
  int FreeSpace() override;

 private:
  void ShowAppForCurrentStore(const std::string& appId, const std::string& storeName);
  void CallVoidString(const char* method, const std::string& arg);
  std::string CallString(const char* method);
  jobject _activity = nullptr;  // global reference; null when the activity could not be read
};
