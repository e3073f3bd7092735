#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace ResourceFramework {

// A named node of a timing tree, in clock ticks of 100 nanoseconds. Only the
// start and the text form exist; whoever times with it fills the counts.
class ProfilerNode {
 public:
  explicit ProfilerNode(std::string name, int depth = 0) : name(std::move(name)), depth(depth) {}

  void Start();
  // The tree, depth first, one line per node, each line starting with a
  // line break: "|  " per level above the parent, "|--" for the last level,
  // the name and, once counted, "[Count: n, Time: ...]".
  std::string ToString() const;

  std::vector<ProfilerNode> children;
  std::string name;
  int depth = 0;
  int64_t startTicks = -1;
  int64_t totalTicks = 0;
  int count = 0;

 private:
  // Ticks since the class was first used.
  static int64_t ElapsedTicks();
  void AppendLine(std::string& out) const;
};

}  // namespace ResourceFramework
