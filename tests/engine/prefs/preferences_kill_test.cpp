// A process killed (SIGKILL) in the middle of a burst of writes and flushes must leave a store
// file that reads back whole, every key holding its old value or a newer one of the same burst.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/prefs/preferences.h"

namespace fs = std::filesystem;
using engine::Preferences;

namespace {

constexpr int Keys = 16;
constexpr int Kills = 1000;

std::string IntKey(int k) { return "count " + std::to_string(k); }
std::string TextKey(int k) { return "text \"" + std::to_string(k) + "\"\n="; }
// A payload tied to its round, long enough that a write takes a while.
std::string TextFor(int round) { return "round " + std::to_string(round) + " " + std::string(300, 'x'); }

// The writer: rounds of one write and one flush per key, as the options' setters do, until killed.
[[noreturn]] void RunWriter(const std::string& file, int readyFd) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  Preferences p(file);
  // Finish the round that the last kill cut short, from the first key it did not reach.
  int round = p.GetInt(IntKey(Keys - 1)) + 1;
  int first = 0;
  while (first < Keys && p.GetInt(IntKey(first)) == round) ++first;
  const char ready = 1;
  if (write(readyFd, &ready, 1) != 1) _exit(2);
  for (int guard = 0; guard < 1000000; ++guard, ++round, first = 0) {
    for (int k = first; k < Keys; ++k) {
      p.SetInt(IntKey(k), round);
      p.SetString(TextKey(k), TextFor(round));
      p.Flush();
    }
  }
  _exit(0);
}

struct PreferencesKill : ::testing::Test {
  const fs::path folder = fs::temp_directory_path() / ("prefs-kill-" + std::to_string(getpid()));
  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
};

TEST_F(PreferencesKill, EveryKeyReadsBackOldOrNewAfterAKillMidBurst) {
  const std::string file = (folder / Preferences::FileName).string();
  {
    Preferences p(file);
    for (int k = 0; k < Keys; ++k) {
      p.SetInt(IntKey(k), 0);
      p.SetString(TextKey(k), TextFor(0));
    }
    ASSERT_TRUE(p.Flush());
  }

  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayMicros(0, 3000);
  std::vector<int> old(Keys, 0);
  int midBurst = 0;
  int advanced = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunWriter(file, fds[1]);
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(delayMicros(rng));
    while (std::chrono::steady_clock::now() < until) {
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";

    engine::LogCapture log;
    Preferences p(file);
    ASSERT_TRUE(log.Lines().empty()) << "kill " << kill << ": " << log.Lines()[0];
    ASSERT_EQ(p.Count(), static_cast<size_t>(2 * Keys)) << "kill " << kill;
    std::vector<int> now(Keys);
    for (int k = 0; k < Keys; ++k) {
      auto v = p.TryGetInt(IntKey(k));
      ASSERT_TRUE(v) << "kill " << kill << " key " << k;
      now[k] = *v;
      ASSERT_GE(now[k], old[k]) << "kill " << kill << " key " << k << " went back";
      // Written before the same flush as its count: they always agree.
      ASSERT_EQ(p.GetString(TextKey(k)), TextFor(now[k])) << "kill " << kill << " key " << k;
    }
    // Keys are written in order, one flush each: the file shows a round partly done, never a gap.
    for (int k = 1; k < Keys; ++k) {
      ASSERT_LE(now[k], now[k - 1]) << "kill " << kill;
      ASSERT_GE(now[k], now[0] - 1) << "kill " << kill;
    }
    if (now[0] != now[Keys - 1]) ++midBurst;
    if (now != old) ++advanced;
    old = now;
  }
  ::testing::Test::RecordProperty("kills_mid_round", midBurst);
  ::testing::Test::RecordProperty("kills_after_progress", advanced);
  // The loop proves nothing if the writer never got to write.
  EXPECT_GT(advanced, 0);
}

}  // namespace

namespace {

// The stand-in for a kill that the road's crash test uses: stopped before a save, the file holds
// the save before it; stopped after, that save; and nothing is written later, by any store.
TEST(PreferencesSaveHook, AStopBeforeOrAfterASaveLeavesWhatAKillThereWould) {
  struct Case {
    int stopAt;
    bool afterIt;
    int stored;  // the value the file holds at the end; 0: no file
  };
  const std::vector<Case> cases = {{1, false, 0}, {1, true, 1}, {2, false, 1}, {2, true, 2}, {3, false, 2}};
  const fs::path dir = fs::temp_directory_path() / ("save_hook_" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::pair<int, bool>> calls;
    Preferences::SetSaveHook([&](int save, bool made) {
      calls.emplace_back(save, made);
      return !(save == c.stopAt && made == c.afterIt);
    });
    Preferences store((dir / "a.json").string());
    Preferences other((dir / "b.json").string());
    for (int v = 1; v <= 3; ++v) {
      store.SetInt("level", v);
      EXPECT_TRUE(store.Flush()) << "a stopped save says nothing went wrong";
    }
    other.SetInt("level", 9);
    other.Flush();
    EXPECT_TRUE(Preferences::SavesStopped());
    EXPECT_EQ(calls.back(), std::make_pair(c.stopAt, c.afterIt)) << "nothing is asked once stopped";
    EXPECT_FALSE(fs::exists(dir / "b.json")) << "no store writes once stopped";
    Preferences back((dir / "a.json").string());
    EXPECT_EQ(back.GetInt("level", 0), c.stored) << "stop at " << c.stopAt << (c.afterIt ? " after" : " before");
    Preferences::SetSaveHook(nullptr);
    EXPECT_FALSE(Preferences::SavesStopped());
  }
  fs::remove_all(dir);
}

}  // namespace
