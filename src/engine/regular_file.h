#pragma once

#include <cstddef>
#include <string>

namespace engine {

// What reading a file of outside data found.
enum class FileStatus {
  Read,        // bytes holds the whole file
  Missing,     // nothing at the path
  NotRegular,  // a folder, pipe, device or socket: never opened for reading
  TooLarge,    // more than the caller's limit
  Failed,      // it could not be read; error says why
};

struct FileContents {
  FileStatus status = FileStatus::Failed;
  std::string bytes;
  std::string error;  // for Failed, NotRegular and TooLarge: a short reason
};

// Reads a whole regular file of at most maxBytes. The file is opened without
// blocking, so a pipe or device at the path is refused at once instead of
// waiting for a writer that never comes.
FileContents ReadRegularFile(const std::string& path, size_t maxBytes);

}  // namespace engine
