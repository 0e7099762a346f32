// One copy of the game per data folder, across processes, and no folder left locked by a crash.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/prefs/data_folder_lock.h"

namespace fs = std::filesystem;
using engine::DataFolderLock;

namespace {

TEST(DataFolderLock, AnotherProcessHoldingTheFolderIsToldApartAndACrashFreesIt) {
  const fs::path folder = fs::temp_directory_path() / ("folder_lock_" + std::to_string(::getpid())) / "data";
  fs::remove_all(folder.parent_path());
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The first copy: takes the folder (making it), says so, and dies without any clean-up.
    DataFolderLock lock(folder.string());
    const char held = lock.Held() ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  {
    DataFolderLock second(folder.string());
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_NE(second.Error().find("already running"), std::string::npos) << second.Error();
    EXPECT_NE(second.Error().find(folder.string()), std::string::npos) << second.Error();
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  DataFolderLock after(folder.string());
  EXPECT_TRUE(after.Held()) << after.Error();
  fs::remove_all(folder.parent_path());
}

TEST(DataFolderLock, AFolderThatCannotHoldTheLockFileIsNotTakenForAnotherCopy) {
  // A plain file where the folder should be: no lock, and not "already running".
  const fs::path file = fs::temp_directory_path() / ("folder_lock_file_" + std::to_string(::getpid()));
  { std::FILE* f = std::fopen(file.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
  DataFolderLock lock(file.string());
  EXPECT_FALSE(lock.Held());
  EXPECT_FALSE(lock.HeldElsewhere());
  EXPECT_FALSE(lock.Error().empty());
  fs::remove(file);
}

}  // namespace
