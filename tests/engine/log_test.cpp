// What the log writes, by priority and category, quiet and verbose.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "engine/log.h"

using namespace engine;

namespace {

// SetLogVerbose outlives a test, so the destructor puts it back to quiet even when an assertion
// leaves the test early.
struct VerboseReset {
  ~VerboseReset() { SetLogVerbose(false); }
};

TEST(Log, QuietByDefaultVerboseWritesEveryLineInEveryCategory) {
  VerboseReset reset;
  struct Case {
    bool verbose;
    std::function<void()> write;
    const char* written;
  };
  const std::vector<Case> cases = {
      {false, [] { Log("loaded 3 pictures"); }, ""},
      {false, [] { Log(LogCategory::Audio, "voice started"); }, ""},
      {false, [] { LogWarning("a slow frame"); }, "warning: a slow frame\n"},
      {false, [] { LogError("no such file"); }, "error: no such file\n"},
      // SDL keeps errors of its other categories to itself unless told otherwise.
      {false, [] { LogError(LogCategory::Render, "no renderer"); }, "error: no renderer\n"},
      {false, [] { LogWarning(LogCategory::Storage, "entry dropped"); }, "warning: entry dropped\n"},
      {true, [] { Log("loaded 3 pictures"); }, "loaded 3 pictures\n"},
      {true, [] { Log(LogCategory::Input, "a finger"); }, "a finger\n"},
      {true, [] { LogError(LogCategory::System, "no window"); }, "error: no window\n"},
  };
  // Each row sets the verbosity before its capture starts, so no row depends on the one before it.
  for (const Case& c : cases) {
    SetLogVerbose(c.verbose);
    testing::internal::CaptureStderr();
    c.write();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written) << "verbose " << c.verbose;
  }
}

TEST(Log, ErrorsStillShowAfterSdlStartsAndStops) {
  // SDL_Quit puts SDL's own priorities back: errors outside its application category hidden.
  ASSERT_EQ(SDL_Init(0), 0);
  // SDL_Init(0) starts no subsystem, so this pair only exercises what starting and stopping do to
  // the log priorities.
  SDL_Quit();
  testing::internal::CaptureStderr();
  LogError(LogCategory::Audio, "no sound card");
  LogWarning(LogCategory::Render, "picture too large");
  // Neither line uses the default category, and both must come out although verbose was never set.
  // Comparing one string also pins their order.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: no sound card\nwarning: picture too large\n");
}

TEST(Log, ACaptureHoldsEveryLineWhateverItsPriority) {
  // The capture takes the plain line too, though the log is quiet here. Its lines are the bare
  // text, without the "error: " or "warning: " seen on stderr.
  LogCapture capture;
  Log(LogCategory::Audio, "voice started");
  LogWarning("a slow frame");
  LogError(LogCategory::Storage, "cannot write");
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"voice started", "a slow frame", "cannot write"}));
  EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"cannot write"}));
}

}  // namespace
