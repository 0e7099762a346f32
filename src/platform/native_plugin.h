#pragma once
// The narrow bridge to the host platform: vibration, store pages, other apps, country and
// language. Game code asks NativePluginFactory for the implementation and calls the interface.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class INativePlugin {
 public:
  virtual ~INativePlugin() = default;
  virtual void Vibrate(int64_t milliseconds) = 0;
  virtual void RateThisApp() = 0;
  virtual void OpenAppPage() = 0;
  virtual void RunOtherApp(const std::string& appId) = 0;
  virtual void ShowOtherApp(const std::string& appId) = 0;
  virtual void ShowPublisherApps() = 0;
  virtual void ShowPublisherApps(const std::string& publisherName) = 0;
  virtual unsigned CountInstalledApps(const std::vector<std::string>& appIds) = 0;
  virtual bool IsAppInstalled(const std::string& appId) = 0;
  virtual std::string Country() = 0;
  virtual std::string Language() = 0;
  // Free storage in whole megabytes; -1 where the platform cannot tell.
  virtual int FreeSpace() = 0;
  // Whether store pages can be opened at all here: where they cannot, no button offers them.
  virtual bool CanOpenStore() { return true; }
};

// Configuration the bridge reads: which store build this is and the identifiers it links to.
struct NativePluginSettings {
  std::string BuildName;          // e.g. "googlePlayFull"; the entry point's build name
  std::string AppStoreId;         // this app's identifier in the current build's store
  std::string PublisherName;      // the publisher's store name
  std::string PublisherShortName = "Corvelle";
};
NativePluginSettings& CurrentNativePluginSettings();

// Which host method opens an app page in a build's store; empty when the build is unknown.
std::string StoreMethodForBuild(const std::string& buildName);
// Percent-encodes a query value (RFC 3986 unreserved characters stay).
std::string PercentEncode(const std::string& value);
// The store links of a publisher's app list, in the platform's own scheme and as a web page.
struct StoreLink {
  std::string appLink;
  std::string webLink;
};
StoreLink PublisherAppsLink(const NativePluginSettings& s, const std::string& publisherName);
// The web page of an app in a build's store; empty when that store has no web form.
std::string AppPageWebLink(const std::string& buildName, const std::string& appId);

// The desktop's answers: nothing to vibrate or count; store pages open in the browser where the
// store has a web form, otherwise a log line.
class DefaultNativePlugin : public INativePlugin {
 public:
  using UrlOpener = std::function<bool(const std::string& url)>;
  // The opener defaults to SDL_OpenURL; tests pass their own.
  explicit DefaultNativePlugin(UrlOpener opener = {});
  void Vibrate(int64_t milliseconds) override;
  void RateThisApp() override;
  void OpenAppPage() override;
  void RunOtherApp(const std::string& appId) override;
  void ShowOtherApp(const std::string& appId) override;
  void ShowPublisherApps() override;
  void ShowPublisherApps(const std::string& publisherName) override;
  unsigned CountInstalledApps(const std::vector<std::string>& appIds) override { return 0; }
  bool IsAppInstalled(const std::string& appId) override { return false; }
  std::string Country() override { return "US"; }
  std::string Language() override { return "en"; }
  int FreeSpace() override;
  // Only a store build with a web form of its pages: a desktop build has no store.
  bool CanOpenStore() override;

 private:
  void ShowAppForCurrentStore(const std::string& appId);
  void Open(const std::string& url);
  UrlOpener _opener;
};

// Logs every call and gives fixed answers; for running the game without any platform.
class EditorNativePlugin : public INativePlugin {
 public:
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
};

class NativePluginFactory {
 public:
  // The same implementation on every call: the Android host's on Android, the default elsewhere.
  INativePlugin* GetNativePlugin();
  // Replaces the cached implementation (tests, or a host that brings its own).
  static void SetNativePlugin(std::unique_ptr<INativePlugin> plugin);

 private:
  static std::unique_ptr<INativePlugin> SelectRuntimePlatform();
  static std::unique_ptr<INativePlugin>& curentNativePlugin();
};
