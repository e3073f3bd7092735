#include "engine/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Failure(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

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
  const std::string temp = pathText + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Failure("cannot create " + temp);
    return false;
  }
  std::string failure;
  if (!WriteAll(fd, bytes) || fsync(fd) != 0) failure = Failure("cannot write " + temp);
  if (close(fd) != 0 && failure.empty()) failure = Failure("cannot write " + temp);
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

std::string AsideName(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".corrupt-" + stamp;
  std::string target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  return target;
}

std::string MoveAside(const std::string& path) {
  const std::string target = AsideName(path);
  std::error_code ec;
  fs::rename(path, target, ec);
  return ec ? "" : target;
}

}  // namespace engine
