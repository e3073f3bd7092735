#include "content/profiler_node.h"

#include <cstdio>

namespace ResourceFramework {
namespace {

std::string Fixed(float value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, double(value));
  return text;
}

}  // namespace

int64_t ProfilerNode::ElapsedTicks() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now() - start).count();
}

void ProfilerNode::Start() { startTicks = ElapsedTicks(); }

std::string ProfilerNode::ToString() const {
  // Shared between calls, as the text of a large tree is built often.
  static std::string text;
  static std::vector<const ProfilerNode*> pending;
  text.clear();
  pending.clear();
  pending.push_back(this);
  while (!pending.empty()) {
    const ProfilerNode* node = pending.back();
    pending.pop_back();
    node->AppendLine(text);
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
      pending.push_back(&*child);
  }
  return text;
}

void ProfilerNode::AppendLine(std::string& out) const {
  out += '\n';
  for (int i = 0; i < depth; ++i) out += i < depth - 1 ? "|  " : "|--";
  out += name;
  if (count <= 0) return;
  const float ticks = float(totalTicks);
  out += " [Count: " + std::to_string(count) + ", Time: " + Fixed(ticks / 10'000.0f, 2) + "毫秒    " +
         Fixed(ticks / 10'000'000.0f, 2) + "秒    " + Fixed(ticks / 600'000'000.0f, 4) + "分]";
}

}  // namespace ResourceFramework
