/*
 * The constructor takes an exclusive lock on a file inside the folder without waiting, and the
 * object keeps the descriptor open for its whole life, so the object's lifetime is the lock's.
 */
#include "engine/prefs/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

DataFolderLock::DataFolderLock(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string path = (std::filesystem::path(folder) / FileName).string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    _error = "cannot open " + path + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may change errno.
    const int err = errno;
    ::close(fd);
    // Only EWOULDBLOCK means somebody else has the lock; other errors must not be reported as a
    // running game.
    _heldElsewhere = err == EWOULDBLOCK;
    _error = _heldElsewhere ? "the game is already running on the data folder " + folder
                            : "cannot lock " + path + ": " + std::strerror(err);
    return;
  }
  _fd = fd;
}

DataFolderLock::~DataFolderLock() {
  if (_fd >= 0) ::close(_fd);  // closing the only descriptor drops the lock
}

}  // namespace engine
