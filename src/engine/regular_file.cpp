/*
 * Opens a path once, checks through the open descriptor what it leads to, and reads it whole if it
 * is a regular file within the limit. Every result but a full read comes from Outcome, which
 * leaves bytes empty.
 */
#include "engine/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

FileContents Outcome(FileStatus status, std::string error) {
  FileContents contents;
  contents.status = status;
  contents.error = std::move(error);
  return contents;
}

// Called only for what is not a regular file; whatever the three tests miss is named a device.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

// Reads to the end, one byte past the limit at most, so a file that grows
// while read is still caught.
FileContents ReadAll(int fd, size_t maxBytes) {
  FileContents contents;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before it got data; it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Outcome(FileStatus::Failed, std::strerror(errno));
    if (n == 0) break;
    contents.bytes.append(buffer, static_cast<size_t>(n));
    // A file of exactly maxBytes passes.
    if (contents.bytes.size() > maxBytes)
      return Outcome(FileStatus::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
  }
  contents.status = FileStatus::Read;
  return contents;
}

}  // namespace

FileContents ReadRegularFile(const std::string& path, size_t maxBytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is itself a file, so nothing can exist below it.
    if (errno == ENOENT || errno == ENOTDIR) return Outcome(FileStatus::Missing, "");
    return Outcome(FileStatus::Failed, std::strerror(errno));
  }
  struct stat info {};
  FileContents contents;
  // Asking the descriptor, not the path, means that the file checked is the one read, even if the
  // path is replaced meanwhile.
  if (fstat(fd, &info) != 0)
    contents = Outcome(FileStatus::Failed, std::strerror(errno));
  else if (!S_ISREG(info.st_mode))
    contents = Outcome(FileStatus::NotRegular, KindOf(info.st_mode) + ", not a file");
  else if (static_cast<unsigned long long>(info.st_size) > maxBytes)
    contents = Outcome(FileStatus::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
  else
    contents = ReadAll(fd, maxBytes);
  close(fd);
  return contents;
}

}  // namespace engine
