/*
 * Turns the argument list into a CommandLine in one pass from left to right. Flags that take free
 * text are found in a table naming the member to fill; the others go through a chain of
 * comparisons, with numbers read by a parser that must use up the whole text. The first bad flag
 * or value ends the pass with a message and no result, so a caller never sees a half-filled
 * CommandLine. A repeated flag overwrites its earlier value. The two run limits may come in either
 * order, so their clash is checked after the loop.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <map>

namespace {

// Succeeds only if the whole text is one number in range: "12x" stops at the x and fails, as do
// empty text, a leading space and a plus sign. After a failure `out` may still have been changed,
// as 12 would be here.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// "WxH", both positive.
bool ParseSize(const std::string& text, CommandLine::Size& out) {
  // "800x600" splits into 800 and 600; "800x600x2" leaves "600x2", which fails. The npos test must
  // come first, because npos + 1 wraps to 0 and would pass the whole text on as the height.
  size_t x = text.find('x');
  return x != std::string::npos && ParseNumber(text.substr(0, x), out.width) &&
         ParseNumber(text.substr(x + 1), out.height) && out.width > 0 && out.height > 0;
}

// Flags that take one non-empty text.
struct TextFlag {
  // A pointer to member, so that one branch in Parse can fill whichever field the flag stands for.
  std::string CommandLine::*member;
  const char* what;
};
const std::map<std::string, TextFlag, std::less<>> kTextFlags = {
    {"--data-dir", {&CommandLine::dataDir, "a folder"}},
    {"--content-dir", {&CommandLine::contentDir, "a folder"}},
    {"--snapshot", {&CommandLine::snapshot, "a file"}},
    {"--scene", {&CommandLine::scene, "a scene name"}},
    {"--ui-dump", {&CommandLine::uiDump, "a file"}},
    {"--script", {&CommandLine::script, "a file"}},
};

}  // namespace

// On success `error` is left as it was, so the result, not the message, tells whether parsing
// worked.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Takes the next argument and moves `i` onto it, so the loop does not read it again as a flag.
    // It is taken as it stands, even with a leading dash, which is how "-1" reaches the range
    // checks below.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = flag + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (auto it = kTextFlags.find(flag); it != kTextFlags.end()) {
      const std::string* v = value(it->second.what);
      if (!v) return std::nullopt;
      // An empty member stands for the default, so an empty value could not be told from a flag
      // that was not given.
      if (v->empty()) {
        error = flag + " needs " + it->second.what;
        return std::nullopt;
      }
      cl.*(it->second.member) = *v;
    } else if (flag == "--help" || flag == "-h") {
      cl.help = true;
    } else if (flag == "--headless") {
      cl.headless = true;
    } else if (flag == "--offline") {
      cl.offline = true;
    } else if (flag == "--ads") {
      const std::string* v = value("auto, skip, fail or none");
      if (!v) return std::nullopt;
      if (*v != "auto" && *v != "skip" && *v != "fail" && *v != "none") {
        error = "--ads needs auto, skip, fail or none, not '" + *v + "'";
        return std::nullopt;
      }
      cl.ads = *v;
    } else if (flag == "--seconds") {
      const std::string* v = value("a number of seconds");
      double s = 0;
      if (!v) return std::nullopt;
      // std::from_chars accepts "inf" and "nan" for a double, hence the finite test; NaN would
      // also slip past s < 0, which is false for it.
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
    } else if (flag == "--seed") {
      const std::string* v = value("a whole number");
      uint64_t n = 0;
      if (!v) return std::nullopt;
      // The unsigned type already refuses a minus sign, so no range test is needed.
      if (!ParseNumber(*v, n)) {
        error = "--seed needs a whole number, not '" + *v + "'";
        return std::nullopt;
      }
      cl.seed = n;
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
  // Tests whether each limit was given, not its value, so "--seconds 0 --frames 0" is a clash too.
  if (cl.seconds && cl.frames) {
    error = "give --seconds or --frames, not both";
    return std::nullopt;
  }
  return cl;
}

// Fixed text, not derived from the parser: a new flag has to be added in both places.
std::string CommandLine::Usage() {
  return "usage: game [--headless] [--seconds S | --frames N] [--data-dir DIR] [--seed N]\n"
         "            [--content-dir DIR] [--snapshot FILE] [--window-size WxH] [--scene NAME]\n"
         "            [--ui-dump FILE] [--script FILE] [--ads auto|skip|fail|none] [--offline]\n"
         "\n"
         "  --headless          run without a window, on the virtual clock (1/45 s per frame)\n"
         "  --seconds S         stop after S seconds (game time headless, real time in a window)\n"
         "  --frames N          stop after N frames\n"
         "  --data-dir DIR      keep saves and preferences in DIR instead of the user data folder\n"
         "  --content-dir DIR   read the compiled content from DIR instead of the one beside the game\n"
         "  --seed N            seed the random numbers, for a repeatable run\n"
         "  --snapshot FILE     write the last frame to FILE as a PNG when the run ends\n"
         "  --window-size WxH   open the window at this size instead of fitting the display\n"
         "  --scene NAME        start in this scene instead of \"Game\" (EngineDemo shows the widgets)\n"
         "  --ui-dump FILE      keep FILE updated with the visible interface, as JSON\n"
         "  --script FILE       play the input lines of FILE (wait, click, drag, key, snapshot,\n"
         "                      focus, quit); a line that fails ends the run with exit code 1\n"
         "  --ads POLICY        answer every ad at once: auto (reward), skip, fail, or none (never);\n"
         "                      without it a window shows each ad for the player to answer\n"
         "  --offline           start with the network off (F8 toggles it in a window)\n"
         "  --help              show this text\n";
}
