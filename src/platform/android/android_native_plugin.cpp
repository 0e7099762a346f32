/*
 * Forwards the bridge's calls to Java methods of the host activity, found by name and signature at
 * each call. The constructor takes a global reference to the activity, which the JNI calls on the
 * host depend on; without it they return a neutral answer such as false, 0 or an empty string.
 * Store pages go through a method name chosen from the build name, while the publisher's list is
 * opened as a link through SDL. Local references are released by hand, and a failed method lookup
 * has its Java exception cleared before other JNI calls follow.
 */
#include "platform/android/android_native_plugin.h"

#include <SDL.h>
#include <SDL_system.h>

#include "engine/log.h"

namespace {
// A JNIEnv belongs to one thread, so it is asked for at each use instead of being kept in a
// member.
JNIEnv* Env() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }
}  // namespace

AndroidNativePlugin::AndroidNativePlugin() {
  JNIEnv* env = Env();
  jobject activity = env ? static_cast<jobject>(SDL_AndroidGetActivity()) : nullptr;
  if (activity) {
    // SDL hands out a local reference, which is valid only for a limited time on this thread. The
    // global one can be kept in a member until the destructor deletes it.
    _activity = env->NewGlobalRef(activity);
    env->DeleteLocalRef(activity);
  } else {
    engine::LogError("AndroidNativePlugin: the host activity could not be read");
  }
}

AndroidNativePlugin::~AndroidNativePlugin() {
  if (_activity && Env()) Env()->DeleteGlobalRef(_activity);
}

// The named host method must take one String and return void; another signature counts as not
// found.
void AndroidNativePlugin::CallVoidString(const char* method, const std::string& arg) {
  if (!_activity) return;
  JNIEnv* env = Env();
  jclass cls = env->GetObjectClass(_activity);
  jmethodID m = env->GetMethodID(cls, method, "(Ljava/lang/String;)V");
  if (m) {
    jstring s = env->NewStringUTF(arg.c_str());
    env->CallVoidMethod(_activity, m, s);
    env->DeleteLocalRef(s);
  } else {
    // A failed GetMethodID leaves a Java exception pending, and most JNI calls are not allowed
    // until it is cleared.
    env->ExceptionClear();
    engine::LogError(std::string("AndroidNativePlugin: the host has no method ") + method);
  }
  env->DeleteLocalRef(cls);
}

// Gives an empty string when there is no activity, no such method, or a null result from Java.
std::string AndroidNativePlugin::CallString(const char* method) {
  if (!_activity) return {};
  JNIEnv* env = Env();
  jclass cls = env->GetObjectClass(_activity);
  jmethodID m = env->GetMethodID(cls, method, "()Ljava/lang/String;");
  std::string out;
  if (m) {
    auto s = static_cast<jstring>(env->CallObjectMethod(_activity, m));
    if (s) {
      const char* chars = env->GetStringUTFChars(s, nullptr);
      // Copied into a std::string first, because the characters are no longer valid after
      // ReleaseStringUTFChars.
      out = chars ? chars : "";
      if (chars) env->ReleaseStringUTFChars(s, chars);
      env->DeleteLocalRef(s);
    }
  } else {
    env->ExceptionClear();
  }
  env->DeleteLocalRef(cls);
  return out;
}

void AndroidNativePlugin::Vibrate(int64_t milliseconds) {
  if (!_activity) return;
  JNIEnv* env = Env();
  jclass cls = env->GetObjectClass(_activity);
  jmethodID m = env->GetMethodID(cls, "vibrate", "(J)V");
  if (m) {
    // The call is variadic, so the argument must already have the 64-bit width that J in the
    // signature stands for.
    env->CallVoidMethod(_activity, m, static_cast<jlong>(milliseconds));
  } else {
    env->ExceptionClear();
  }
  env->DeleteLocalRef(cls);
}

// An empty storeName means the current build. With build name googlePlayFull, the host method
// called is openAppInGooglePlay, with appId as its argument.
void AndroidNativePlugin::ShowAppForCurrentStore(const std::string& appId, const std::string& storeName) {
  const std::string build = storeName.empty() ? CurrentNativePluginSettings().BuildName : storeName;
  const std::string method = StoreMethodForBuild(build);
  if (method.empty()) {
    engine::LogError("AndroidNativePlugin: unknown build name '" + build + "'");
    return;
  }
  CallVoidString(method.c_str(), appId);
}

void AndroidNativePlugin::RateThisApp() { ShowAppForCurrentStore(CurrentNativePluginSettings().AppStoreId, ""); }
void AndroidNativePlugin::OpenAppPage() { ShowAppForCurrentStore(CurrentNativePluginSettings().AppStoreId, ""); }
void AndroidNativePlugin::ShowOtherApp(const std::string& appId) { ShowAppForCurrentStore(appId, ""); }
void AndroidNativePlugin::RunOtherApp(const std::string& appId) {
  CallVoidString("startAnotherAppAndFinishCurrent", appId);
}
void AndroidNativePlugin::ShowPublisherApps() { ShowPublisherApps(CurrentNativePluginSettings().PublisherName); }
void AndroidNativePlugin::ShowPublisherApps(const std::string& publisherName) {
  StoreLink link = PublisherAppsLink(CurrentNativePluginSettings(), publisherName);
  engine::Log("Showing MoreGames. URL=" + link.appLink);
  SDL_OpenURL(link.appLink.c_str());
}

unsigned AndroidNativePlugin::CountInstalledApps(const std::vector<std::string>& appIds) {
  if (!_activity) return 0;
  JNIEnv* env = Env();
  jclass strCls = env->FindClass("java/lang/String");
  jobjectArray arr = env->NewObjectArray(static_cast<jsize>(appIds.size()), strCls, nullptr);
  for (size_t i = 0; i < appIds.size(); ++i) {
    jstring s = env->NewStringUTF(appIds[i].c_str());
    env->SetObjectArrayElement(arr, static_cast<jsize>(i), s);
    // The array holds its own reference to the string. Dropping the local one in each round keeps
    // a long list from filling the local reference table.
    env->DeleteLocalRef(s);
  }
  jclass cls = env->GetObjectClass(_activity);
  jmethodID m = env->GetMethodID(cls, "getNumberOfInstalledApps", "([Ljava/lang/String;)I");
  jint n = 0;
  if (m) {
    n = env->CallIntMethod(_activity, m, arr);
  } else {
    env->ExceptionClear();
  }
  env->DeleteLocalRef(cls);
  env->DeleteLocalRef(arr);
  env->DeleteLocalRef(strCls);
  // A negative answer becomes 0; cast directly, -1 would turn into a huge unsigned count.
  return n > 0 ? static_cast<unsigned>(n) : 0u;
}

bool AndroidNativePlugin::IsAppInstalled(const std::string& appId) {
  if (!_activity) return false;
  JNIEnv* env = Env();
  jclass cls = env->GetObjectClass(_activity);
  jmethodID m = env->GetMethodID(cls, "isInstalled", "(Ljava/lang/String;)Z");
  bool result = false;
  if (m) {
    jstring s = env->NewStringUTF(appId.c_str());
    result = env->CallBooleanMethod(_activity, m, s);
    env->DeleteLocalRef(s);
  } else {
    env->ExceptionClear();
  }
  env->DeleteLocalRef(cls);
  return result;
}

std::string AndroidNativePlugin::Country() { return CallString("getCountry"); }
std::string AndroidNativePlugin::Language() { return CallString("getLanguage"); }

int AndroidNativePlugin::FreeSpace() {
  // Free space of the app's data folder, through the platform's file system statistics.
  if (!_activity) return -1;
  JNIEnv* env = Env();
  // The path belongs to SDL and is not freed here.
  const char* path = SDL_AndroidGetInternalStoragePath();
  if (!path) return -1;
  jclass statCls = env->FindClass("android/os/StatFs");
  if (!statCls) {
    env->ExceptionClear();
    return -1;
  }
  jmethodID ctor = env->GetMethodID(statCls, "<init>", "(Ljava/lang/String;)V");
  jstring jpath = env->NewStringUTF(path);
  jobject stat = env->NewObject(statCls, ctor, jpath);
  jmethodID blocks = env->GetMethodID(statCls, "getAvailableBlocksLong", "()J");
  jmethodID size = env->GetMethodID(statCls, "getBlockSizeLong", "()J");
  int mb = -1;
  if (stat && blocks && size) {
    // Multiplied as floats, since the byte count soon exceeds 32 bits; the result is approximate.
    // For example, 250000 blocks of 4096 bytes are 1024000000 bytes, or 976.56 MB, returned as
    // 976.
    const float bytes = static_cast<float>(env->CallLongMethod(stat, blocks)) *
                        static_cast<float>(env->CallLongMethod(stat, size));
    mb = static_cast<int>(bytes * (1.0f / 1048576.0f));
  } else {
    env->ExceptionClear();
  }
  if (stat) env->DeleteLocalRef(stat);
  env->DeleteLocalRef(jpath);
  env->DeleteLocalRef(statCls);
  return mb;
}
