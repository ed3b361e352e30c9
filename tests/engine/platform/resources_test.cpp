/*
 * Checks how a resource name turns into a file under a root folder, how that root is chosen, and
 * how a font name turns into a font file. The root is static state shared by the whole process:
 * the fixture points it at a temporary folder, and an empty path brings back the automatic choice.
 * Text lookups run against small files written for the test, while the font tests use the face
 * from the build tree and whatever fonts the machine has. Several tests also capture the log,
 * because a failed lookup has to stay silent.
 */
#include "engine/platform/resources.h"

#include <gtest/gtest.h>

#include "build_info.h"
#include "engine/core/log.h"
#include "shipped_fonts.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

using test::TempFolder;
using test::WriteFile;

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override { Resources::SetRoot(_folder / "resources"); }
  // The root outlives the fixture, so without this reset later tests would go on looking in this
  // test's folder.
  void TearDown() override { Resources::SetRoot({}); }

  TempFolder _folder;
};

TEST_F(ResourcesTest, NamesMapToTheirFiles) {
  const std::filesystem::path root = _folder / "resources";
  WriteFile(root / "localization" / "text_en.xml", "<en/>");
  WriteFile(root / "localization" / "text_de.xml", "<de/>");
  WriteFile(root / "text_en.xml", "decoy: language files live in localization/");
  WriteFile(root / "AchievementList.json", "[]");
  WriteFile(root / "AchievementList.xml", "decoy: the list is JSON");
  WriteFile(root / "notes" / "readme.txt", "readme");
  WriteFile(root / "both.xml", "xml");
  WriteFile(root / "both.json", "json");
  WriteFile(root / "data.json", "{}");
  WriteFile(root / "bare", "no extension");
  WriteFile(_folder / "outside.txt", "outside the root");

  // Where both extensions exist the .xml file wins ("both" gives "xml"), and .json is the fallback
  // ("data" gives "{}"); AchievementList goes the other way and skips its .xml decoy. The file
  // behind "../outside" does exist, so nullopt there shows that a name cannot climb out of the
  // root.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"text_en", "<en/>"},
      {"text_de", "<de/>"},
      {"text_fr", std::nullopt},
      {"AchievementList", "[]"},
      {"notes/readme", "readme"},
      {"both", "xml"},
      {"data", "{}"},
      {"localization/text_en", "<en/>"},
      {"bare", std::nullopt},
      {"missing", std::nullopt},
      {"../outside", std::nullopt},
      {"Fonts & Materials/LiberationSans SDF", std::nullopt},  // a font, not a text
  };
  log::Capture capture;
  for (const auto& [name, text] : cases) {
    EXPECT_EQ(Resources::LoadText(name), text) << name;
    // Exists also answers for fonts, so for this name it may be true although LoadText gives
    // nothing.
    if (std::string_view(name).starts_with("Fonts")) continue;
    EXPECT_EQ(Resources::Exists(name), text.has_value()) << name;
  }
  EXPECT_TRUE(capture.Lines().empty()) << "a missing resource is the caller's to report";
}

TEST(ResourcesRoot, PrefersResourcesNextToTheExecutable) {
  Resources::SetRoot({});
  const std::filesystem::path installed = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "resources";
  // Skipping here keeps the test from deleting a folder it did not create.
  if (std::filesystem::exists(installed)) GTEST_SKIP() << installed << " exists already";
  EXPECT_EQ(Resources::Root(), std::filesystem::path(build::kSourceResourceDir));
  // An empty folder is enough to win, and Root() notices it without another SetRoot, so the choice
  // is made anew on each call.
  std::filesystem::create_directory(installed);
  EXPECT_EQ(Resources::Root(), installed);
  // Has to come before the Exists checks below, which would otherwise search the empty folder.
  std::filesystem::remove(installed);
  EXPECT_EQ(Resources::Root(), std::filesystem::path(build::kSourceResourceDir));
  EXPECT_TRUE(Resources::Exists("text_en"));  // this tree's own files, through the same table
  EXPECT_TRUE(Resources::Exists("AchievementList"));
}

// Liberation Sans is the face the game ships (cut down at build time), in this build as in the page: found in the
// build tree, or in the resources' fonts folder when that holds it, never the system's copy.
TEST(ResourceFonts, FindsTheShippedLiberationSans) {
  const std::shared_ptr<FontAsset> font = Resources::LoadFont("Fonts & Materials/LiberationSans SDF");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->family, "Liberation Sans");
  EXPECT_EQ(font->file, std::filesystem::path(build::kShippedFontDir) / "LiberationSans-Regular.ttf");
  EXPECT_EQ(font->faceIndex, 0);
  // Comparing shared pointers compares addresses, so this asks for the same object, not an equal
  // one.
  EXPECT_EQ(Resources::LoadFont("Fonts & Materials/LiberationSans SDF"), font);  // cached
  EXPECT_TRUE(Resources::Exists("Fonts & Materials/LiberationSans SDF"));
}

TEST_F(ResourcesTest, PrefersTheShippedFacesOfTheResourcesFolder) {
  const std::filesystem::path installed = _folder / "resources" / "fonts" / "LiberationSans-Regular.ttf";
  std::filesystem::create_directories(installed.parent_path());
  std::filesystem::copy_file(std::filesystem::path(build::kShippedFontDir) / "LiberationSans-Regular.ttf", installed);
  // The lower-case query still finds the family, which comes back in its proper spelling.
  const std::optional<FontAsset> font = Resources::FindFont("liberation sans");
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->family, "Liberation Sans");
  EXPECT_EQ(font->file, installed);
}

// fontconfig answers every query with some font; a family that is not installed must not come back as another.
TEST(ResourceFonts, RefusesAFamilyThatIsNotInstalled) {
  log::Capture capture;
  EXPECT_EQ(Resources::FindFont("Vaskor Imaginary Grotesk"), std::nullopt);
  EXPECT_EQ(Resources::LoadFont("Fonts & Materials/NoSuchFont"), nullptr);

  const std::shared_ptr<FontAsset> cjk = Resources::LoadFont("Fonts & Materials/LiberationSansChinese");
  // Null is accepted, since the result depends on the fonts installed on the machine.
  if (cjk) {
    const std::vector<std::string> families = {"Noto Sans CJK SC", "WenQuanYi Zen Hei", "Droid Sans Fallback"};
    EXPECT_NE(std::find(families.begin(), families.end(), cjk->family), families.end()) << cjk->family;
  }
  EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace engine
