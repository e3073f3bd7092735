/*
 * Replaces a file as a whole and keeps damaged ones out of the way. A write goes to a uniquely
 * named sibling, is synced, closed and renamed over the target, and then the folder is synced.
 * Leftover siblings are found by the same name mark, and damaged files are moved or copied to a
 * timestamped name that is not yet taken.
 */
#include "engine/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads errno, so it has to run before another system call can overwrite the reason.
std::string Failure(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

// One write may take only part of the data: if 4 of 10 bytes go out, the next call starts at
// offset 4 with 6 left. A call interrupted by a signal is repeated without moving on.
bool WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void SyncFolder(const fs::path& folder) {
  // Makes the rename itself durable. Either way the file is whole, old or
  // new, so a folder that cannot be synced is not a failure.
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

constexpr std::string_view kTemporaryMark = ".tmp";

// Two writers of one file, or two writes in one process, never share a
// temporary file, so neither can rename the other's half-written bytes.
std::string TemporaryName(const std::string& path) {
  static std::atomic<uint64_t> count{0};
  return path + std::string(kTemporaryMark) + "-" + std::to_string(getpid()) + "-" +
         std::to_string(count.fetch_add(1));
}

}  // namespace

bool WriteFileAtomically(const std::string& pathText, const std::string& bytes, std::string& error) {
  const fs::path path(pathText);
  std::error_code ec;
  if (path.has_parent_path() && !fs::is_directory(path.parent_path(), ec)) {
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
      error = "cannot create the folder (" + ec.message() + ")";
      return false;
    }
  }
  const std::string temp = TemporaryName(pathText);
  // The rename carries this mode over to the target, so the finished file is private to its owner
  // whatever mode the old one had.
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Failure("cannot create " + temp);
    return false;
  }
  std::string failure;
  if (!WriteAll(fd, bytes) || fsync(fd) != 0) failure = Failure("cannot write " + temp);
  // The descriptor is closed even after a failed write, but the first failure is the one reported.
  if (close(fd) != 0 && failure.empty()) failure = Failure("cannot write " + temp);
  // Renaming comes after the sync; otherwise a crash could leave the final name on data that never
  // reached the disk.
  if (failure.empty() && rename(temp.c_str(), path.c_str()) != 0)
    failure = Failure("cannot replace the file");
  if (!failure.empty()) {
    unlink(temp.c_str());
    error = failure;
    return false;
  }
  SyncFolder(path.parent_path());
  return true;
}

void RemoveTemporaries(const std::string& pathText) {
  const fs::path path(pathText);
  const std::string prefix = path.filename().string() + std::string(kTemporaryMark);
  std::error_code ec;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The bare ".tmp" is the name every write once used.
    std::error_code ignored;
    // For "a.json" this matches "a.json.tmp" and "a.json.tmp-12-0", but not "a.json.tmpl".
    if (name == prefix || name.starts_with(prefix + "-")) fs::remove(it->path(), ignored);
  }
}

std::string AsideName(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".corrupt-" + stamp;
  std::string target = base;
  std::error_code ec;
  // A second aside within the same second gets "-1", the next "-2". If the check itself fails,
  // exists returns false and the loop ends.
  for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  return target;
}

std::string MoveAside(const std::string& path) {
  const std::string target = AsideName(path);
  std::error_code ec;
  fs::rename(path, target, ec);
  return ec ? "" : target;
}

std::string CopyAside(const std::string& path) {
  const std::string target = AsideName(path);
  std::error_code ec;
  // With no copy options an existing target is an error, so an earlier copy is not overwritten.
  fs::copy_file(path, target, fs::copy_options::none, ec);
  return ec ? "" : target;
}

}  // namespace engine
