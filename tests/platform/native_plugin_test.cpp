/*
 * Runs the desktop plugin without opening a browser: the plugin is built with an opener that
 * records each URL, and the tests set a build name, call a store method and read back the recorded
 * URLs or the log. The build name lives in settings shared by the whole program, and the plugin
 * picks it up at call time, so a name set after the plugin was built still counts.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "platform/native_plugin.h"

namespace {

struct PluginFixture : ::testing::Test {
  std::vector<std::string> opened;
  DefaultNativePlugin plugin{[this](const std::string& url) {
    opened.push_back(url);
    return true;
  }};
  // A copy taken before the test body runs; TearDown writes it back through the reference, so a
  // build name set in one test does not leak into the next.
  NativePluginSettings saved = CurrentNativePluginSettings();
  void TearDown() override { CurrentNativePluginSettings() = saved; }
};

TEST_F(PluginFixture, DesktopAnswersAndNeverTheAndroidBridge) {
  NativePluginFactory factory;
  INativePlugin* a = factory.GetNativePlugin();
  // A second, temporary factory gives the same pointer, so factories share one plugin.
  EXPECT_EQ(a, NativePluginFactory().GetNativePlugin());
  EXPECT_NE(dynamic_cast<DefaultNativePlugin*>(a), nullptr);
  EXPECT_EQ(plugin.Country(), "US");
  EXPECT_EQ(plugin.Language(), "en");
  EXPECT_EQ(plugin.CountInstalledApps({"a", "b"}), 0u);
  EXPECT_FALSE(plugin.IsAppInstalled("a"));
  engine::LogCapture log;
  plugin.Vibrate(300);
  EXPECT_TRUE(log.Contains("Vibrate(300)"));
}

TEST_F(PluginFixture, StorePagesOpenTheWebFormWithEncodedQueries) {
  struct Case {
    std::string build, appId, expected;
  };
  // The second id shows why encoding matters: left as "id&x=1", its & would end the p parameter
  // and start another one, so it must arrive as id%26x%3D1.
  const std::vector<Case> cases = {
      {"googlePlayFree", "com.example.app", "https://play.google.com/store/apps/details?id=com.example.app"},
      {"amazonFull", "id&x=1", "https://www.amazon.com/gp/mas/dl/android?p=id%26x%3D1"},
      {"nookFull", "x", ""},  // no web form: a log line, nothing opened
  };
  for (const auto& c : cases) {
    opened.clear();
    CurrentNativePluginSettings().BuildName = c.build;
    plugin.ShowOtherApp(c.appId);
    if (c.expected.empty()) {
      EXPECT_TRUE(opened.empty()) << c.build;
    } else {
      ASSERT_EQ(opened.size(), 1u) << c.build;
      EXPECT_EQ(opened[0], c.expected);
    }
  }
}

TEST_F(PluginFixture, PublisherListUsesOwnIdOnAmazonAndSearchElsewhere) {
  CurrentNativePluginSettings().AppStoreId = "my.app";
  CurrentNativePluginSettings().BuildName = "amazonFree";
  engine::LogCapture log;
  plugin.ShowPublisherApps("Some Maker");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("p=my.app&showAll=1"), std::string::npos);
  EXPECT_TRUE(log.Contains("Showing MoreGames. URL=amzn://apps/android?p=my.app&showAll=1"));
  CurrentNativePluginSettings().BuildName = "googlePlayFull";
  plugin.ShowPublisherApps("Some Maker");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[1].find("q=pub%3ASome%20Maker"), std::string::npos);
}

TEST_F(PluginFixture, UnknownOrEmptyBuildNameLogsAndOpensNothing) {
  for (const char* build : {"", "someStore"}) {
    CurrentNativePluginSettings().BuildName = build;
    engine::LogCapture log;
    plugin.RateThisApp();
    plugin.ShowPublisherApps();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains("unknown build name"));
  }
}

}  // namespace
