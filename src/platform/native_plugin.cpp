/*
 * Holds the store tables and link builders shared by the platform bridges, the desktop and editor
 * bridges, and the factory that picks one. The build name in the shared settings decides the
 * store: it is mapped to a host method name, and that name in turn selects the web page form. The
 * desktop bridge checks the build, builds a web link and passes it to its opener, while the editor
 * bridge only logs and returns fixed values. The factory creates a bridge on first request and
 * keeps it in FrameworkServices, where it can be replaced.
 */
#include "platform/native_plugin.h"

#include <SDL.h>

#include <cstdio>

#include "app/framework_services.h"
#include "engine/log.h"

#if defined(__ANDROID__)
#include "platform/android/android_native_plugin.h"
#endif

// One object for the whole program, returned by reference so that start-up code can fill it in.
// The bridges read it at each call, so later changes take effect at once.
NativePluginSettings& CurrentNativePluginSettings() {
  static NativePluginSettings settings;
  return settings;
}

// Full and free builds of a store share one method. The match is exact, including case, and an
// unknown name gives an empty string, which callers use as their test for an unsupported build.
std::string StoreMethodForBuild(const std::string& buildName) {
  static const std::map<std::string, std::string> buildStoreMap = {
      {"googlePlayFull", "openAppInGooglePlay"},   {"googlePlayFree", "openAppInGooglePlay"},
      {"nookFull", "openAppInNookStore"},          {"nookFree", "openAppInNookStore"},
      {"amazonFull", "openAppInAmazonStore"},      {"amazonFree", "openAppInAmazonStore"},
      {"amazonUnderground", "openAppInAmazonStore"}, {"samsungFull", "openAppInSamsungStore"},
      {"fuhuFull", "openAppInFuhuStore"},          {"fuhuFree", "openAppInFuhuStore"},
  };
  auto it = buildStoreMap.find(buildName);
  return it == buildStoreMap.end() ? std::string() : it->second;
}

// Works byte by byte, so a UTF-8 character becomes several escapes: é is the bytes C3 A9 and gives
// %C3%A9. The loop variable is unsigned because a negative char would be widened and print as more
// than two hex digits.
std::string PercentEncode(const std::string& value) {
  std::string out;
  for (unsigned char c : value) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two hex digits and the terminating zero.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

StoreLink PublisherAppsLink(const NativePluginSettings& s, const std::string& publisherName) {
  if (s.BuildName == "amazonFull" || s.BuildName == "amazonFree") {
    // The Amazon form lists by this app's own id, not by the publisher's name.
    const std::string q = "p=" + PercentEncode(s.AppStoreId) + "&showAll=1";
    return {"amzn://apps/android?" + q, "https://www.amazon.com/gp/mas/dl/android?" + q};
  }
  // The prefix is encoded together with the name, so the publisher "A B" gives q=pub%3AA%20B.
  const std::string q = "q=" + PercentEncode("pub:" + publisherName);
  return {"market://search?" + q, "https://play.google.com/store/search?" + q + "&c=apps"};
}

// Goes by the store's method name, so googlePlayFull and googlePlayFree share a page form. A known
// build can still get an empty result: nookFull has a host method but no web form here.
std::string AppPageWebLink(const std::string& buildName, const std::string& appId) {
  const std::string method = StoreMethodForBuild(buildName);
  if (method == "openAppInGooglePlay") return "https://play.google.com/store/apps/details?id=" + PercentEncode(appId);
  if (method == "openAppInAmazonStore") return "https://www.amazon.com/gp/mas/dl/android?p=" + PercentEncode(appId);
  return {};
}

// ---- default (desktop)

DefaultNativePlugin::DefaultNativePlugin(UrlOpener opener) : _opener(std::move(opener)) {
  // SDL_OpenURL returns 0 on success, hence the comparison. Filling in a default here means Open
  // can call the opener without testing it.
  if (!_opener) _opener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
}

void DefaultNativePlugin::Open(const std::string& url) {
  engine::Log("DefaultNativePlugin: opening " + url);
  if (!_opener(url)) engine::LogError("DefaultNativePlugin: could not open " + url);
}

void DefaultNativePlugin::Vibrate(int64_t milliseconds) {
  engine::Log("DefaultNativePlugin.Vibrate(" + std::to_string(milliseconds) + ")");
}

// An unknown build or an empty id is logged as an error, but a known store without a web page is
// only noted, since that is a normal case on the desktop.
void DefaultNativePlugin::ShowAppForCurrentStore(const std::string& appId) {
  const std::string& build = CurrentNativePluginSettings().BuildName;
  if (StoreMethodForBuild(build).empty()) {
    engine::LogError("DefaultNativePlugin: unknown build name '" + build + "', no store to open");
    return;
  }
  if (appId.empty()) {
    engine::LogError("DefaultNativePlugin: no app id to show");
    return;
  }
  const std::string web = AppPageWebLink(build, appId);
  if (web.empty()) {
    engine::Log("DefaultNativePlugin: the store of build '" + build + "' has no web page for " + appId);
    return;
  }
  Open(web);
}

void DefaultNativePlugin::RateThisApp() { ShowAppForCurrentStore(CurrentNativePluginSettings().AppStoreId); }
void DefaultNativePlugin::OpenAppPage() { ShowAppForCurrentStore(CurrentNativePluginSettings().AppStoreId); }
void DefaultNativePlugin::ShowOtherApp(const std::string& appId) { ShowAppForCurrentStore(appId); }
void DefaultNativePlugin::RunOtherApp(const std::string& appId) {
  engine::Log("DefaultNativePlugin.RunOtherApp(" + appId + "): other apps cannot be started here");
}
void DefaultNativePlugin::ShowPublisherApps() { ShowPublisherApps(CurrentNativePluginSettings().PublisherName); }
void DefaultNativePlugin::ShowPublisherApps(const std::string& publisherName) {
  const auto& s = CurrentNativePluginSettings();
  if (StoreMethodForBuild(s.BuildName).empty()) {
    engine::LogError("DefaultNativePlugin: unknown build name '" + s.BuildName + "', no store to open");
    return;
  }
  // The app link is only logged; the web link is the one opened, as a desktop browser can show it.
  StoreLink link = PublisherAppsLink(s, publisherName);
  engine::Log("Showing MoreGames. URL=" + link.appLink);
  Open(link.webLink);
}
// Both parts are needed: the link builder does not reject an empty id and would return a page
// address without one.
bool DefaultNativePlugin::CanOpenStore() {
  const auto& s = CurrentNativePluginSettings();
  return !s.AppStoreId.empty() && !AppPageWebLink(s.BuildName, s.AppStoreId).empty();
}
int DefaultNativePlugin::FreeSpace() {
  engine::Log("DefaultNativePlugin.FreeSpace: not available on this platform");
  return -1;
}

// ---- editor

void EditorNativePlugin::Vibrate(int64_t ms) { engine::Log("EditorNativePlugin.Vibrate(" + std::to_string(ms) + ")"); }
void EditorNativePlugin::RateThisApp() { engine::Log("EditorNativePlugin.RateThisApp"); }
void EditorNativePlugin::OpenAppPage() { engine::Log("EditorNativePlugin.OpenAppPage"); }
void EditorNativePlugin::RunOtherApp(const std::string& id) { engine::Log("EditorNativePlugin.RunOtherApp(" + id + ")"); }
void EditorNativePlugin::ShowOtherApp(const std::string& id) { engine::Log("EditorNativePlugin.ShowOtherApp(" + id + ")"); }
// Passes the short name, unlike the other bridges, which use PublisherName.
void EditorNativePlugin::ShowPublisherApps() { ShowPublisherApps(CurrentNativePluginSettings().PublisherShortName); }
void EditorNativePlugin::ShowPublisherApps(const std::string& name) {
  engine::Log("EditorNativePlugin.ShowPublisherApps(" + name + ")");
}
unsigned EditorNativePlugin::CountInstalledApps(const std::vector<std::string>&) {
  engine::Log("EditorNativePlugin.GetCountInstalledApps");
  return 0;
}
bool EditorNativePlugin::IsAppInstalled(const std::string&) {
  engine::Log("EditorNativePlugin.IsAppInstalled");
  return false;
}
std::string EditorNativePlugin::Country() {
  engine::Log("EditorNativePlugin.Country");
  return "US";
}
std::string EditorNativePlugin::Language() {
  engine::Log("EditorNativePlugin.Language");
  return "en";
}
int EditorNativePlugin::FreeSpace() {
  engine::Log("FreeSpace");
  // A fixed positive figure, where the desktop bridge returns -1 for unknown.
  return 1000;
}

// ---- factory

std::unique_ptr<INativePlugin>& NativePluginFactory::curentNativePlugin() { return FrameworkServices::Instance().NativePlugin; }

// Decided at compile time, as the Android class is included only in Android builds.
std::unique_ptr<INativePlugin> NativePluginFactory::SelectRuntimePlatform() {
#if defined(__ANDROID__)
  return std::make_unique<AndroidNativePlugin>();
#else
  return std::make_unique<DefaultNativePlugin>();
#endif
}

INativePlugin* NativePluginFactory::GetNativePlugin() {
  // Must stay a reference: the new bridge is stored through it, and a later call finds it there.
  // The returned pointer is not owned by the caller.
  auto& p = curentNativePlugin();
  if (!p) p = SelectRuntimePlatform();
  return p.get();
}

// The previous bridge is destroyed here, so pointers obtained earlier from GetNativePlugin become
// invalid. Passing null empties the slot, and the next request creates the platform's own bridge
// again.
void NativePluginFactory::SetNativePlugin(std::unique_ptr<INativePlugin> plugin) {
  curentNativePlugin() = std::move(plugin);
}
