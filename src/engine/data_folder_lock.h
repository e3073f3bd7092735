#pragma once

#include <memory>
#include <string>

namespace engine {

// One process at a time keeps its stores in a data folder: two copies
// writing the same files would tear them. The lock is on a file in the
// folder, and the system lets it go however the process ends.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = ".lock";

  // Makes the folder when needed and locks it. Nothing, with a one-line
  // reason in error, when the path is not a usable folder or another process
  // holds it. A folder that can be read but not written is taken without a
  // lock: nothing can write there, and each failed save says so.
  static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string& error);

  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}

  int fd_;
};

}  // namespace engine
