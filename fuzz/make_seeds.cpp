// Writes the binary seed inputs of the fuzz targets, one folder per target
// under the folder given, so that no binary file is kept in the repository.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/manifest_tables.h"
#include "content/table_rows.h"
#include "content/table_schema.h"
#include "engine/bundle_writer.h"
#include "manifest_input.h"

namespace {

namespace fs = std::filesystem;

// Returns false when the stream reports a failure, which main turns into its exit code. A folder
// that cannot be created throws instead.
bool Write(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

template <class T>
bool WriteTableSeed(const fs::path& path, const std::vector<T>& rows) {
  // The bytes are kept in a local because the view passed to Write only borrows them.
  const auto bytes = WriteTable(std::span<const T>(rows));
  return Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WriteBundleSeeds(const fs::path& dir) {
  const std::string empty = engine::BundleWriter().ToBytes();
  engine::BundleWriter writer;
  // The length is given because the literal contains zero bytes: without it the string would stop
  // after the first byte.
  writer.Add("Config/Language", "TextAsset", std::string("\x01\x00\x00\x00", 4));
  writer.Add("Excel/MixAnimal", "DataAsset", R"({"items": [{"id": "12", "Star": 1}]})");
  // An asset with no bytes, so the seeds cover a blob of size zero.
  writer.Add("Prefabs/empty", "Template", "");
  const std::string three = writer.ToBytes();
  // A content bundle file holds the container after 8 bytes of its own.
  const std::string prefix("\x01\x00\x00\x00\x02\x00\x00\x00", 8);
  // The bundle target opens every input at offsets 0 and 8. The first two files suit offset 0, and
  // prefixed.bin makes the pass at offset 8 reach a real container.
  return Write(dir / "empty.bin", empty) && Write(dir / "three.bin", three) &&
         Write(dir / "prefixed.bin", prefix + three);
}

bool WriteConfigTableSeeds(const fs::path& dir) {
  Language hello;
  hello.ID = 1;
  hello.SimplifiedChinese = "你好";
  hello.English = "Hello";
  hello.Thai = "สวัสดี";
  // Starts as a copy, so the Chinese and Thai texts stay the same and only the ID and the English
  // text differ.
  Language bye = hello;
  bye.ID = 2;
  bye.English = "Bye";

  RoleData archer;
  archer.ID = 101;
  archer.level = 1;
  archer.price = 100;
  // Points to archer2's ID, whose lowerId points back to 101, so the two rows refer to each other.
  archer.upgradeId = 102;
  archer.lifeValue = 250.5;
  archer.model = "Role/archer";
  archer.card = true;
  archer.attackDistance = 3.5f;
  archer.bulletRes = "Bullet/arrow";
  RoleData archer2 = archer;
  archer2.ID = 102;
  archer2.level = 2;
  archer2.lowerId = 101;

  StageData stage;
  stage.ID = 1;
  // The ids name the two RoleData rows above, with 101 repeated, and cellIndex lists three entries
  // as well.
  stage.roleIds = "101,101,102";
  stage.cellIndex = "0,4,8";
  stage.bonus = 1.5;
  stage.scene = "Scene/grass";
  stage.startShow = true;

  PayData pack;
  pack.ID = 1;
  pack.packId = "diamond_small";
  pack.diamond = 60;
  pack.price = "0.99";
  pack.type = true;

  // The target reads each input as all four row types, so the file names only help people.
  // none.bin is a table without rows.
  return WriteTableSeed<Language>(dir / "language.bin", {hello, bye}) &&
         WriteTableSeed<RoleData>(dir / "role.bin", {archer, archer2}) &&
         WriteTableSeed<StageData>(dir / "stage.bin", {stage}) &&
         WriteTableSeed<PayData>(dir / "pay.bin", {pack}) && WriteTableSeed<PayData>(dir / "none.bin", {});
}

bool WriteManifestSeeds(const fs::path& dir) {
  ResourceFramework::ManifestTables tables;
  // Bundles and dependencies refer to assets by position here. "ui" holds assets 0 and 1 and
  // "audio" holds 2, so each url is in one bundle, as the target's map check expects. Asset 0
  // depends on 1 and 2, asset 1 has a record with no dependencies, and asset 2 has no record.
  tables.assets = {"Assets/UI/Main.prefab", "Assets/UI/Atlas.png", "Assets/Audio/click.ogg"};
  tables.bundles = {{"ui", {0, 1}}, {"audio", {2}}};
  tables.dependencies = {{0, {1, 2}}, {1, {}}};
  const ResourceFramework::ManifestTables empty;
  return Write(dir / "three.bin", JoinManifestInput(tables.AssetTableBytes(), tables.BundleTableBytes(),
                                                    tables.DependencyTableBytes())) &&
         Write(dir / "empty.bin", JoinManifestInput(empty.AssetTableBytes(), empty.BundleTableBytes(),
                                                    empty.DependencyTableBytes()));
}

// Stores nested past the readers' depth limit, larger than the usual input
// limit, so that the deep paths are reached from the start.
bool WriteStoreSeeds(const fs::path& dir) {
  // 60000 arrays inside one another, 120000 characters in all. The entry closes its own two
  // objects, and the last brace added in each Write call closes the outer one, so the text is
  // well-formed JSON and depth is what makes it unusual.
  const std::string deep = std::string(60000, '[') + std::string(60000, ']');
  const std::string entry = R"({"k": {"type": "ints", "value": )" + deep + "}}";
  return Write(dir / "deep_prefs.json", R"({"format": "prefs", "version": 1, "entries": )" + entry + "}") &&
         Write(dir / "deep_savefile.json",
               R"({"format": "savefile", "version": 1, "entries": )" + entry + "}");
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage and 1 means that a seed could not be written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path out(argv[1]);
  // Stops at the first group that fails. Files already written stay in place.
  if (!WriteBundleSeeds(out / "bundle") || !WriteConfigTableSeeds(out / "config_tables") ||
      !WriteManifestSeeds(out / "manifest_tables") || !WriteStoreSeeds(out / "store_files")) {
    std::fprintf(stderr, "%s: cannot write the seeds under %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
