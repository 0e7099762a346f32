/*
 * Feeds argument lists to ParseHostOptions and checks either the options that come back or the
 * error text. A good list yields a value whose fields are compared; a bad one yields nothing and
 * fills the string with a message about the argument at fault. Three of the tests are tables run
 * by a loop, so a new rule there needs only another row. The last test looks for option names in
 * the text from HostUsage.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/host/host_options.h"

using engine::ParseHostOptions;

TEST(HostOptions, ParsesTheAutomationOptions) {
  std::string err;
  // --screenshot may be repeated, and the values are kept in order. Each is a time and a file
  // joined by a colon, so "7.25:b c.png" gives 7.25 and "b c.png", with the space kept because the
  // whole entry is one argument.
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
  // A well-formed value can still be refused: 10x10 and 16384x16384 both parse as sizes, but a
  // size is bounded at both ends.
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
    // Only the option's name is looked for, so the rest of the message can be reworded without
    // touching this table.
    EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
  }
}

TEST(HostOptions, TakesAValueAfterEqualsOrAsTheNextArgument) {
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const engine::HostOptions&)> holds;
    const char* what;
  };
  // Each row has a predicate instead of one expected value, so it can check side effects too:
  // "--script --trace" must store the path and also leave trace off. The empty list pins the
  // defaults.
  const std::vector<Case> cases = {
      {{"--size=1920x1080"}, [](auto& o) { return o.width == 1920 && o.height == 1080; }, "size after ="},
      {{"--size", "1024x768"}, [](auto& o) { return o.width == 1024 && o.height == 768; }, "size apart"},
      {{"--seed=42"}, [](auto& o) { return o.seed && *o.seed == 42u; }, "seed after ="},
      // Only the first '=' splits: the rest belongs to the value.
      {{"--screenshot=2.5:a=b.png"}, [](auto& o) { return o.screenshots.size() == 1 && o.screenshots[0].path == "a=b.png"; },
       "screenshot with = in the file"},
      {{"--data=d", "--resources", "r"}, [](auto& o) { return o.dataDir == "d" && o.resourcesDir == "r"; }, "mixed"},
      // A value that looks like an option is still the value.
      {{"--script", "--trace"}, [](auto& o) { return o.scriptPath == "--trace" && !o.trace; }, "value like an option"},
      {{"-h"}, [](auto& o) { return o.help && !o.version; }, "-h"},
      {{"-V"}, [](auto& o) { return o.version && !o.help; }, "-V"},
      {{"--version"}, [](auto& o) { return o.version; }, "--version"},
      {{"--head"}, [](auto& o) { return o.headless; }, "a prefix of one option"},
      {{}, [](auto& o) { return !o.headless && o.width == 1280 && o.scene == "game"; }, "no arguments"},
  };
  for (const auto& c : cases) {
    std::string err;
    auto o = ParseHostOptions(c.args, &err);
    // An assertion that ends the test, because the next line dereferences the result.
    ASSERT_TRUE(o) << c.what << ": " << err;
    EXPECT_TRUE(c.holds(*o)) << c.what;
  }
}

TEST(HostOptions, SaysWhatIsWrongWithAnOptionItCannotTake) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // A value left out and a value left empty are different mistakes: --size alone is told the form
  // it needs, while --script= is told that a file is missing.
  const std::vector<Case> cases = {
      {{"--size"}, "--size needs a value: WxH"},
      {{"--trace", "--data"}, "--data needs a value: DIR"},
      {{"--frames="}, "--frames"},
      {{"--script="}, "--script needs a file"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"-x"}, "unknown option '-x'"},
      {{"--bogus=3"}, "unknown option '--bogus'"},
      {{"--s"}, "unknown option '--s'"},  // --size, --seconds, --script, ...
      {{"--trace", "stray"}, "unexpected argument 'stray'"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(ParseHostOptions(c.args, &err)) << c.says;
    EXPECT_NE(err.find(c.says), std::string::npos) << "got: " << err;
  }
}

TEST(HostOptions, EachParseStartsAfresh) {
  // The parser keeps its place between calls; a second parse must not carry on from the first.
  std::string err;
  ASSERT_TRUE(ParseHostOptions({"--trace", "--seed", "3"}, &err)) << err;
  auto second = ParseHostOptions({"--debug"}, &err);
  ASSERT_TRUE(second) << err;
  EXPECT_TRUE(second->debug);
  EXPECT_FALSE(second->trace);
  // The same must hold after a refused list: the error may not leave anything behind that upsets
  // the next parse.
  EXPECT_FALSE(ParseHostOptions({"--bogus"}, &err));
  auto third = ParseHostOptions({"--headless"}, &err);
  ASSERT_TRUE(third) << err;
  EXPECT_TRUE(third->headless);
}

TEST(HostOptions, TheHelpListsEveryOption) {
  const std::string usage = engine::HostUsage();
  // Options that take a value are listed with its placeholder, so the help has to show the form of
  // the value as well as the name.
  for (const char* name : {"--fullscreen", "--size WxH", "--headless", "--frames N", "--seconds S", "--script FILE",
                           "--screenshot T:FILE", "--quit-after-script S", "--shots DIR", "--trace", "--debug",
                           "--seed N", "--resources DIR", "--data DIR", "--scene NAME", "--version", "--help"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
}
