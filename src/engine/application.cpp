#include "engine/application.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/log.h"

namespace engine {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string DefaultDataDir(const std::string& identifier) {
  const std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg + "/" + identifier;
  std::string home = Env("HOME");
  if (home.empty()) {
    if (const passwd* user = getpwuid(getuid())) home = user->pw_dir;
  }
  return home + "/.local/share/" + identifier;
}

// In the watcher: runs the command and writes how it ended to `status`:
// its exit code, or 128 + the signal that ended it. An exec failure goes to
// the report pipe as an errno.
[[noreturn]] void RunWatched(char* const argv[], int report, int status) {
  const pid_t command = fork();
  if (command == 0) {
    execvp(argv[0], argv);
    const int error = errno;
    (void)!write(report, &error, sizeof error);
    _exit(127);
  }
  close(report);
  // The watcher lives as long as the browser may: it keeps none of the
  // game's files (and none of its locks) open.
  if (dup2(status, 3) == 3) {
    status = 3;
    syscall(SYS_close_range, 4u, ~0u, 0u);
  }
  int ended = 0, code = 127;
  while (command > 0 && waitpid(command, &ended, 0) < 0 && errno == EINTR) {
  }
  if (command > 0) code = WIFEXITED(ended) ? WEXITSTATUS(ended) : 128 + WTERMSIG(ended);
  (void)!write(status, &code, sizeof code);
  _exit(0);
}

// In the forked child: starts a new session and forks the watcher, then
// exits, so init adopts the watcher and reaps it.
[[noreturn]] void RunDetached(char* const argv[], int report, int status) {
  setsid();
  if (fork() == 0) RunWatched(argv, report, status);
  _exit(0);
}

// Starts command without waiting for it and without leaving a zombie. Returns
// 0, or the errno of the failure; `status` then reads how the command ended
// (see RunWatched) once it has.
int SpawnDetached(const std::vector<std::string>& command, int& status) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // A successful exec closes the report pipe, so the parent reads end of file.
  int report[2], ending[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  if (pipe2(ending, O_CLOEXEC) != 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    return error;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    close(ending[0]);
    RunDetached(argv.data(), report[1], ending[1]);
  }
  const int forkError = child < 0 ? errno : 0;
  close(report[1]);
  close(ending[1]);
  while (child > 0 && waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  int error = forkError;
  ssize_t got = 0;
  while (!forkError && (got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (!forkError && got != static_cast<ssize_t>(sizeof error)) error = 0;
  if (error) {
    close(ending[0]);
    return error;
  }
  fcntl(ending[0], F_SETFL, O_NONBLOCK);
  status = ending[0];
  return 0;
}

}  // namespace

Application::Application(std::string identifier, std::string version, std::string dataDir)
    : identifier_(std::move(identifier)),
      version_(std::move(version)),
      dataDir_(dataDir.empty() ? DefaultDataDir(identifier_) : std::move(dataDir)) {}

std::string Application::PreferencesPath() const { return dataDir_ + "/preferences.json"; }

Application::~Application() {
  for (const RunningOpener& opener : openers_) close(opener.status);
}

bool Application::OpenURL(const std::string& url, std::function<void()> onFailure) {
  if (url.empty()) {
    Log::Warning("OpenURL was given an empty URL");
    if (onFailure) onFailure();
    return false;
  }
  if (urlOpener_.empty()) {
    Log::Warning("OpenURL has no URL opener set");
    if (onFailure) onFailure();
    return false;
  }
  std::vector<std::string> command = urlOpener_;
  command.push_back(url);
  // The url may name an identifier, so only the opener is named.
  int status = -1;
  if (const int error = SpawnDetached(command, status)) {
    Log::Warning("Could not start the URL opener " + urlOpener_.front() + ": " + std::strerror(error));
    if (onFailure) onFailure();
    return false;
  }
  openers_.push_back({status, std::move(onFailure)});
  return true;
}

void Application::SetClipboardText(const std::string& text) {
  clipboard_ = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
    Log::Warning(std::string("clipboard: ") + SDL_GetError());
}

std::string Application::ClipboardText() const {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return clipboard_;
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  SDL_free(text);
  return copy;
}

int Application::SystemMemorySize() const {
  return systemMemorySize_ > 0 ? systemMemorySize_ : SDL_GetSystemRAM();
}

void Application::PollUrlOpeners() {
  std::erase_if(openers_, [this](RunningOpener& opener) {
    int code = 0;
    const ssize_t got = read(opener.status, &code, sizeof code);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return false;
    close(opener.status);
    if (got == static_cast<ssize_t>(sizeof code) && code != 0) {
      Log::Warning("The URL opener " + urlOpener_.front() + " ended with code " + std::to_string(code));
      if (opener.onFailure) opener.onFailure();
    }
    return true;
  });
}

std::string Application::SystemLanguage() {
  // The first set of these decides, as for the C library's message catalogues.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = Env(name);
    if (!value.empty()) return value.rfind("zh", 0) == 0 ? "ChineseSimplified" : "English";
  }
  return "English";
}

}  // namespace engine
