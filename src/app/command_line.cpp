#include "app/command_line.h"

#include <charconv>
#include <cmath>

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// "WxH", both positive.
bool ParseSize(const std::string& text, CommandLine::Size& out) {
  size_t x = text.find('x');
  return x != std::string::npos && ParseNumber(text.substr(0, x), out.width) &&
         ParseNumber(text.substr(x + 1), out.height) && out.width > 0 && out.height > 0;
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = flag + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (flag == "--help" || flag == "-h") {
      cl.help = true;
    } else if (flag == "--headless") {
      cl.headless = true;
    } else if (flag == "--seconds") {
      const std::string* v = value("a number of seconds");
      double s = 0;
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, s) || !std::isfinite(s) || s < 0) {
        error = "--seconds needs a number of seconds, not '" + *v + "'";
        return std::nullopt;
      }
      cl.seconds = s;
    } else if (flag == "--frames") {
      const std::string* v = value("a number of frames");
      int64_t n = 0;
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, n) || n < 0) {
        error = "--frames needs a whole number of frames, not '" + *v + "'";
        return std::nullopt;
      }
      cl.frames = n;
    } else if (flag == "--data-dir") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      cl.dataDir = *v;
    } else if (flag == "--seed") {
      const std::string* v = value("a whole number");
      uint64_t n = 0;
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, n)) {
        error = "--seed needs a whole number, not '" + *v + "'";
        return std::nullopt;
      }
      cl.seed = n;
    } else if (flag == "--snapshot") {
      const std::string* v = value("a file");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--snapshot needs a file";
        return std::nullopt;
      }
      cl.snapshot = *v;
    } else if (flag == "--window-size") {
      const std::string* v = value("a size WxH");
      CommandLine::Size size;
      if (!v) return std::nullopt;
      if (!ParseSize(*v, size)) {
        error = "--window-size needs a size WxH, not '" + *v + "'";
        return std::nullopt;
      }
      cl.windowSize = size;
    } else {
      error = "unknown flag '" + flag + "'";
      return std::nullopt;
    }
  }
  if (cl.seconds && cl.frames) {
    error = "give --seconds or --frames, not both";
    return std::nullopt;
  }
  return cl;
}

std::string CommandLine::Usage() {
  return "usage: game [--headless] [--seconds S | --frames N] [--data-dir DIR] [--seed N]\n"
         "            [--snapshot FILE] [--window-size WxH]\n"
         "\n"
         "  --headless          run without a window, on the virtual clock (1/45 s per frame)\n"
         "  --seconds S         stop after S seconds of game time\n"
         "  --frames N          stop after N frames\n"
         "  --data-dir DIR      keep saves and preferences in DIR instead of the user data folder\n"
         "  --seed N            seed the random numbers, for a repeatable run\n"
         "  --snapshot FILE     write the last frame to FILE as a PNG when the run ends\n"
         "  --window-size WxH   open the window at this size instead of fitting the display\n"
         "  --help              show this text\n";
}
