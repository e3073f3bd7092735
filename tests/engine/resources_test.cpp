/*
 * Loads files from a resources folder by an extensionless path plus a requested type, and checks
 * what comes back. The fixture writes small files into a temporary folder, and the tests read them
 * as templates, text or parsed data. They pin down that results are cached until the root is set
 * again, which requests give null and which throw, and how a template's asset field is filled from
 * the same cache. The last test steps engine frames to show when an asynchronous request
 * completes.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/world.h"
#include "engine_fixture.h"
#include "temp_resources.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetError;
using engine::DataAsset;
using engine::GameObject;
using engine::Resources;
using engine::Template;
using engine::TextAsset;
using namespace std::string_literals;

struct Note : engine::Component {
  std::shared_ptr<TextAsset> text;
};

// A resources folder per test, set as the root.
class ResourcesTest : public EngineTest {
 protected:
  ResourcesTest() {
    Write("Prefab/SettingPage.json", R"({"name":"SettingPage","children":[{"name":"closeBtn@"}]})");
    // This is well-formed JSON whose component type "Buton" is not registered, so loading it gets
    // past the parser and fails while the node is checked.
    Write("Prefab/Broken.json",
          R"({"name":"Broken","children":[{"name":"x","components":[{"type":"Buton"}]}]})");
    Write("SDKManager.json", R"({"name":"SDKManager","components":[{"type":"Note","text":"notes"}]})");
    Write("notes.txt", "line one\n");
    // The s suffix takes the length from the literal, so all four bytes are written. A conversion
    // from a plain char pointer would stop at the zero and write only "a".
    Write("raw.bytes", "a\0b\xff"s);
    Write("data/config.json", R"({"speed": 3, "names": ["a", "b"]})");
    Write("data/bad.json", "{oops");
    // Two files that differ only in extension share the path "dup", which makes that path
    // ambiguous.
    Write("dup.json", "{}");
    Write("dup.txt", "text");
    fs::create_directories(files_.root() / "folder");
    // This ties the "text" key of SDKManager.json to Note::text, so the string "notes" there is
    // taken as a resource path.
    engine::ComponentRegistry::Register<Note>("Note").Field("text", &Note::text);
  }
  void Write(const std::string& relative, const std::string& bytes) { files_.Write(relative, bytes); }

  TempResources files_;
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionByType) {
  auto page = Resources::Load<Template>("Prefab/SettingPage");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->path(), "Prefab/SettingPage");
  EXPECT_EQ(page->TypeName(), "Template");
  GameObject* instance = page->Instantiate();
  EXPECT_EQ(instance->name(), "SettingPage(Clone)");
  EXPECT_NE(instance->Find("closeBtn@"), nullptr);

  auto notes = Resources::Load<TextAsset>("notes");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->text(), "line one\n");

  auto raw = Resources::Load<TextAsset>("raw");
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(raw->bytes().begin(), raw->bytes().end()),
            (std::vector<uint8_t>{'a', 0, 'b', 0xff}));

  auto config = Resources::Load<DataAsset>("data/config");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->data()["speed"], 3);
  EXPECT_EQ(config->data()["names"][1], "b");
}

TEST_F(ResourcesTest, CachesByPathAndTypeUntilTheRootChanges) {
  auto first = Resources::Load<DataAsset>("data/config");
  EXPECT_EQ(Resources::Load<DataAsset>("data/config"), first);
  auto asText = Resources::Load<TextAsset>("data/config");
  ASSERT_NE(asText, nullptr);
  EXPECT_EQ(asText->text(), R"({"speed": 3, "names": ["a", "b"]})");

  // Same folder again: a fresh load, which sees the file as it is now.
  Write("data/config.json", R"({"speed": 4})");
  // Rewriting the file does not touch the cache; the old object still comes back until the root is
  // set.
  EXPECT_EQ(Resources::Load<DataAsset>("data/config"), first);
  Resources::SetRoot(files_.root().string());
  auto reloaded = Resources::Load<DataAsset>("data/config");
  // The variable first still holds the old asset, so the new one cannot reuse its address and the
  // comparison is reliable.
  EXPECT_NE(reloaded, first);
  EXPECT_EQ(reloaded->data()["speed"], 4);
}

TEST_F(ResourcesTest, MissingGivesNullAndLogsNothing) {
  engine::LogCapture log;
  EXPECT_EQ(Resources::Load<Template>("Prefab/Nothing"), nullptr);
  EXPECT_EQ(Resources::Load<Template>("notes"), nullptr);       // exists, but not as a template
  EXPECT_EQ(Resources::Load<TextAsset>("notes.txt"), nullptr);  // the extension is not part of the path
  EXPECT_EQ(Resources::Load<TextAsset>("folder"), nullptr);
  EXPECT_EQ(Resources::Load<TextAsset>("no/such/dir/file"), nullptr);
  EXPECT_EQ(Resources::Load<TextAsset>(""), nullptr);
  EXPECT_TRUE(log.Lines().empty());
  Resources::SetRoot("");
  EXPECT_EQ(Resources::Load<TextAsset>("notes"), nullptr);
}

TEST_F(ResourcesTest, AmbiguousOrBadFilesRaiseClearErrors) {
  try {
    Resources::Load<TextAsset>("dup");
    // Reached only if the load returned normally; FAIL() then records a failure and leaves the
    // test.
    FAIL();
  } catch (const AssetError& e) {
    EXPECT_STREQ(e.what(), "resources: 'dup' is ambiguous: dup.json, dup.txt");
  }
  // Ambiguity belongs to the path, so asking for another type throws as well.
  EXPECT_THROW(Resources::Load<Template>("dup"), AssetError);
  try {
    Resources::Load<Template>("Prefab/Broken");
    FAIL();
  } catch (const engine::TemplateError& e) {
    EXPECT_STREQ(e.what(), "template 'Prefab/Broken': node 'Broken/x': unknown component type 'Buton'");
  }
  EXPECT_THROW(Resources::Load<DataAsset>("data/bad"), AssetError);
  // The text is valid JSON, but 1e400 is beyond the largest double, about 1.8e308, and must be
  // refused rather than become infinity.
  EXPECT_THROW(DataAsset::Parse("huge", R"({"speed": 1e400})"), AssetError);
}

TEST_F(ResourcesTest, ARequiredTemplateThatIsMissingRaisesAnErrorNamingItsPath) {
  EXPECT_EQ(engine::RequireResourceTemplate("Prefab/SettingPage"),
            Resources::Load<Template>("Prefab/SettingPage"));
  try {
    engine::RequireResourceTemplate("Prefab/Nothing");
    FAIL();
  } catch (const AssetError& e) {
    EXPECT_STREQ(e.what(), "no template \"Prefab/Nothing\" in the built-in resources");
  }
}

TEST_F(ResourcesTest, TemplateAssetFieldsComeFromTheResources) {
  GameObject* sdk = Resources::Load<Template>("SDKManager")->Instantiate();
  // Comparing pointers shows that the field holds the cached asset itself and not a second copy.
  EXPECT_EQ(sdk->GetComponent<Note>()->text, Resources::Load<TextAsset>("notes"));
}

TEST_F(ResourcesTest, AsyncRequestIsDoneOnTheNextFrameAndCanBeWaitedOn) {
  struct Host : engine::Component {};
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::shared_ptr<TextAsset> got;
  int64_t askedAt = -1, doneAt = -1;
  // The lambda captures nothing and takes pointers as parameters, because parameters are copied
  // into the coroutine frame while captures would die with the temporary lambda at the end of this
  // statement.
  host->StartCoroutine([](std::shared_ptr<TextAsset>* out, int64_t* asked, int64_t* done) -> engine::Routine {
    auto request = Resources::LoadAsync<TextAsset>("notes");
    *asked = engine::Time::FrameCount();
    EXPECT_FALSE(request->isDone());
    co_await engine::WaitFor(*request);
    *done = engine::Time::FrameCount();
    *out = request->asset();
  }(&got, &askedAt, &doneAt));
  EXPECT_EQ(got, nullptr);
  engine_.RunFrames(3);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->text(), "line one\n");
  // A request made in frame N resumes its waiter in frame N + 1, even though three frames were
  // run.
  EXPECT_EQ(doneAt, askedAt + 1);

  auto early = Resources::LoadAsync<Template>("Prefab/SettingPage");
  EXPECT_FALSE(early->isDone());
  // Asking for the asset before the request is done completes it on the spot, so isDone() turns
  // true without a frame being run.
  EXPECT_EQ(early->asset(), Resources::Load<Template>("Prefab/SettingPage"));
  EXPECT_TRUE(early->isDone());
  EXPECT_EQ(Resources::LoadAsync<Template>("Prefab/Nothing")->asset(), nullptr);
}

}  // namespace
