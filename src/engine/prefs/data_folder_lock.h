#pragma once
// One copy of the game per data folder: two copies on one store would each write their own
// progress over the other's. The lock is an advisory lock on a file in the folder, so the kernel
// releases it when the process ends, however it ends; a crash never leaves a folder locked.
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* FileName = "instance.lock";
  // The exit code of a start that finds its folder held by another copy.
  static constexpr int AlreadyRunningExitCode = 3;

  // Takes the lock of folder (created when missing). Check Held(); when it is not, Error() says why.
  explicit DataFolderLock(const std::string& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool Held() const { return _fd >= 0; }
  // True when another process holds the folder (not some other failure).
  bool HeldElsewhere() const { return _heldElsewhere; }
  const std::string& Error() const { return _error; }

 private:
  int _fd = -1;
  bool _heldElsewhere = false;
  std::string _error;
};

}  // namespace engine
