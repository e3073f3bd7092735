// The content folder as the game reads it: every bundle opened and read
// through the container reader against plain reads of the same files, the
// four config tables in rows per second, and the whole compile of assets/.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "content/binary_table_loader.h"
#include "content/table_rows.h"
#include "contentc/content_writer.h"
#include "contentc/gather.h"
#include "engine/bundle.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = GAME_CONTENT_DIR;

struct BundleFile {
  std::string path;
  uint64_t offset;
};

// Every container file of the content folder, with where its container starts.
std::vector<BundleFile> BundleFiles() {
  std::vector<BundleFile> files = {{(kContent / "assets" / "indata").string(), 0}};
  const fs::path root = kContent / "assets" / "AssetBundle" / contentc::kPlatform;
  for (const auto& entry : fs::directory_iterator(root)) {
    const bool prefixed = entry.path().filename() != contentc::kPlatform;
    files.push_back({entry.path().string(), prefixed ? contentc::kBundlePrefix.size() : 0});
  }
  return files;
}

size_t ReadThroughBundles(const std::vector<BundleFile>& files) {
  size_t total = 0;
  for (const auto& file : files) {
    std::string error;
    auto bundle = engine::Bundle::Open(file.path, file.offset, error);
    if (!bundle) throw std::runtime_error(error);
    for (const auto& name : bundle->AllAssetNames()) total += bundle->LoadBytes(name)->size();
  }
  return total;
}

// The fastest plain way: one read of the whole file into a buffer of its size.
size_t ReadPlainly(const std::vector<BundleFile>& files) {
  size_t total = 0;
  for (const auto& file : files) {
    std::ifstream in(file.path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    total += static_cast<size_t>(in.gcount());
  }
  return total;
}

// Both readers in one run, alternating, so the page cache treats them alike;
// "plain_share" is the bundle reader's speed as a share of plain reads.
void BM_ReadAllBundlesAgainstPlainReads(benchmark::State& state) {
  const auto files = BundleFiles();
  double bundleSeconds = 0, plainSeconds = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    bytes += ReadThroughBundles(files);
    auto middle = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReadPlainly(files));
    auto end = std::chrono::steady_clock::now();
    bundleSeconds += std::chrono::duration<double>(middle - start).count();
    plainSeconds += std::chrono::duration<double>(end - middle).count();
  }
  state.counters["plain_share"] = plainSeconds / bundleSeconds;
  state.counters["bundle_MB_per_s"] = static_cast<double>(bytes) / bundleSeconds / 1e6;
}
BENCHMARK(BM_ReadAllBundlesAgainstPlainReads)->Unit(benchmark::kMillisecond);

template <class T>
size_t LoadTable(engine::Bundle& indata, const std::string& name) {
  const auto bytes = indata.LoadBytes("Assets/AssetsPackage/Bin/" + name + ".bytes");
  std::map<int32_t, T> rows;
  BinaryTableLoader().LoadTable(name, {reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, rows);
  return rows.size();
}

void BM_LoadFourConfigTables(benchmark::State& state) {
  std::string error;
  auto indata = engine::Bundle::Open((kContent / "assets" / "indata").string(), 0, error);
  size_t rows = 0;
  for (auto _ : state) {
    rows += LoadTable<Language>(*indata, "Language") + LoadTable<RoleData>(*indata, "RoleData") +
            LoadTable<StageData>(*indata, "StageData") + LoadTable<PayData>(*indata, "PayData");
  }
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadFourConfigTables)->Unit(benchmark::kMicrosecond);

void BM_CompileAllAssets(benchmark::State& state) {
  // The templates hold the game's components, which the check must know.
  RegisterGameTypes();
  const fs::path out = fs::temp_directory_path() / ("contentc-bench-" + std::to_string(getpid()));
  for (auto _ : state) contentc::WriteContent(contentc::Gather(GAME_ASSETS_DIR).content, out);
  fs::remove_all(out);
}
BENCHMARK(BM_CompileAllAssets)->Unit(benchmark::kMillisecond);

}  // namespace
