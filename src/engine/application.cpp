#include "engine/application.h"

#include <fcntl.h>
#include <pwd.h>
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

// In the forked child: starts a new session and forks the command into a
// grandchild, then exits, so init adopts the grandchild and reaps it. A
// failure is written to the report pipe as an errno.
[[noreturn]] void RunAsGrandchild(char* const argv[], int report) {
  setsid();
  const pid_t grandchild = fork();
  if (grandchild == 0) execvp(argv[0], argv);
  if (grandchild <= 0) {
    const int error = errno;
    (void)!write(report, &error, sizeof error);
  }
  _exit(grandchild == 0 ? 127 : 0);
}

// Starts command without waiting for it and without leaving a zombie.
// Returns 0, or the errno of the failure.
int SpawnDetached(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // A successful exec closes the pipe, so the parent reads end of file.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    RunAsGrandchild(argv.data(), report[1]);
  }
  if (child < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    return error;
  }
  close(report[1]);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

}  // namespace

Application::Application(std::string identifier, std::string version, std::string dataDir)
    : identifier_(std::move(identifier)),
      version_(std::move(version)),
      dataDir_(dataDir.empty() ? DefaultDataDir(identifier_) : std::move(dataDir)) {}

std::string Application::PreferencesPath() const { return dataDir_ + "/preferences.json"; }

bool Application::OpenURL(const std::string& url) const {
  if (url.empty()) {
    Log::Warning("OpenURL was given an empty URL");
    return false;
  }
  if (urlOpener_.empty()) {
    Log::Warning("OpenURL has no URL opener set");
    return false;
  }
  std::vector<std::string> command = urlOpener_;
  command.push_back(url);
  // The url may name an identifier, so only the opener is named.
  if (const int error = SpawnDetached(command)) {
    Log::Warning("Could not start the URL opener " + urlOpener_.front() + ": " + std::strerror(error));
    return false;
  }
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

std::string Application::SystemLanguage() {
  // The first set of these decides, as for the C library's message catalogues.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = Env(name);
    if (!value.empty()) return value.rfind("zh", 0) == 0 ? "ChineseSimplified" : "English";
  }
  return "English";
}

}  // namespace engine
