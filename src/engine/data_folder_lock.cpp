/*
 * Makes sure the data folder exists, then takes an exclusive flock on a file inside it without
 * waiting. The returned object holds the open descriptor, and closing it in the destructor gives
 * the lock up; a descriptor of -1 stands for a folder taken without a lock.
 */
#include "engine/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, std::string& error) {
  std::error_code ec;
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
    error = "the data folder " + folder + " is not a folder";
    return nullptr;
  }
  if (!fs::is_directory(folder, ec) && !fs::create_directories(folder, ec)) {
    error = "the data folder " + folder + " cannot be made (" + ec.message() + ")";
    return nullptr;
  }
  const std::string path = folder + "/" + kFileName;
  // O_CLOEXEC keeps the descriptor out of programs started by this one, which could otherwise hold
  // the lock after the game ends.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EACCES || errno == EROFS) && access(folder.c_str(), R_OK | X_OK) == 0)
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
  if (fd < 0) {
    error = "the data folder " + folder + " cannot be used (" + std::strerror(errno) + ")";
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    // The message is built before close, which may change errno.
    error = held ? "another copy of the game is using the data folder " + folder
                 : "the data folder " + folder + " cannot be locked (" + std::strerror(errno) + ")";
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace engine
