#include <gtest/gtest.h>

#include "engine/host/host_options.h"

using engine::ParseHostOptions;

TEST(HostOptions, ParsesTheAutomationOptions) {
  std::string err;
  auto o = ParseHostOptions({"--headless", "--size", "1920x1080", "--seconds", "12.5", "--script", "s.txt",
                             "--screenshot", "3:a.png", "--screenshot", "7.25:b c.png", "--trace", "--seed", "7"},
                            &err);
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->width, 1920);
  EXPECT_EQ(o->height, 1080);
  EXPECT_DOUBLE_EQ(*o->seconds, 12.5);
  EXPECT_EQ(o->scriptPath, "s.txt");
  ASSERT_EQ(o->screenshots.size(), 2u);
  EXPECT_DOUBLE_EQ(o->screenshots[1].time, 7.25);
  EXPECT_EQ(o->screenshots[1].path, "b c.png");
  EXPECT_TRUE(o->trace);
  EXPECT_EQ(*o->seed, 7u);
  EXPECT_FALSE(o->debug) << "debug mode is a developer's choice, never the default";
  EXPECT_FALSE(o->kiosk) << "Escape keeps its way out unless asked";
  EXPECT_FALSE(o->verbose) << "the log is quiet unless asked";
  auto developer = ParseHostOptions({"--debug", "--kiosk", "--verbose"}, &err);
  ASSERT_TRUE(developer) << err;
  EXPECT_TRUE(developer->debug);
  EXPECT_TRUE(developer->kiosk);
  EXPECT_TRUE(developer->verbose);
}

TEST(HostOptions, RejectsBadInputNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {{"--size", "100"}, "--size"},      {{"--size", "10x10"}, "--size"},
      {{"--frames", "-1"}, "--frames"},   {{"--seconds", "abc"}, "--seconds"},
      {{"--screenshot", "x.png"}, "--screenshot"}, {{"--screenshot", "2:"}, "--screenshot"},
      {{"--scene", "../etc"}, "--scene"}, {{"--bogus"}, "--bogus"},
      {{"--script"}, "--script"},
      // A time that is not a number, or infinite, would make a run that never ends.
      {{"--seconds", "nan"}, "--seconds"}, {{"--seconds", "inf"}, "--seconds"},
      {{"--quit-after-script", "nan"}, "--quit-after-script"}, {{"--screenshot", "nan:x.png"}, "--screenshot"},
      {{"--size", "16384x16384"}, "--size"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(ParseHostOptions(c.args, &err)) << c.mentions;
    EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
  }
}
