// Runs every benchmark and then states each result as a share of one frame
// at the game's 45 frames per second (22.2 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/log.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 45.0;

class FrameShareReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      // A spread given as a percentage (the coefficient of variation) is no time.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_unit == benchmark::kPercentage) continue;
      double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      rows_.push_back({run.benchmark_name(), seconds});
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nShare of one 22.2 ms frame (45 fps), per operation:\n");
    for (const auto& [name, seconds] : rows_)
      std::printf("  %-60s %12.3f us  %8.4f %%\n", name.c_str(), seconds * 1e6, 100.0 * seconds / kFrameSeconds);
  }

 private:
  std::vector<std::pair<std::string, double>> rows_;
};

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEchoToStderr(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FrameShareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
