// The floors of CONTRIBUTING.md, checked against every include of the tree.
#include "floor_table.h"
#include "include_breaches.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace layering;

namespace {

const std::vector<std::string> kPlainCoreParts{"core/bytes", "core/document", "core/media", "core/settings",
                                               "core/package"};

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const fs::path& SourceTree()
{
    static const fs::path root(DROVANE_SOURCE_DIR);
    return root;
}

const FloorTable& HouseTable()
{
    static const FloorTable table = ReadFloorTable(ReadText(SourceTree() / "CONTRIBUTING.md"));
    return table;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

const FloorRow* RowNamed(const FloorTable& table, const std::string& folder)
{
    for (const FloorRow& row : table.rows)
        if (row.folder == folder)
            return &row;
    return nullptr;
}

TEST(LayeringFloorTable, NamesEveryFolderOnceAndUsesOnlyFoldersNotAboveItsOwnFloor)
{
    const FloorTable& table = HouseTable();
    ASSERT_GE(table.rows.size(), 10u) << "the floor table of CONTRIBUTING.md";
    EXPECT_TRUE(table.errors.empty()) << Lines(table.errors);
    for (const FloorRow& row : table.rows) {
        EXPECT_TRUE(fs::is_directory(SourceTree() / row.folder)) << row.folder << "/ is not a folder";
        EXPECT_EQ(RowNamed(table, row.folder), &row) << row.folder << "/ has two rows";
        for (const std::string& used : row.uses) {
            bool named = false;
            for (const FloorRow& other : table.rows) {
                if (other.folder != used && !other.folder.starts_with(used + "/"))
                    continue;
                named = true;
                EXPECT_LE(other.floor, row.floor) << row.folder << "/ uses " << other.folder << "/ on a floor above";
            }
            EXPECT_TRUE(named) << row.folder << "/ uses " << used << "/, which has no row";
        }
    }
}

TEST(LayeringFloorTable, ReadsTheFloorAndUsesOfEachFolder)
{
    const FloorTable& table = HouseTable();
    const FloorRow* bytes = RowNamed(table, "core/bytes");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->floor, 3);
    EXPECT_FALSE(bytes->usesPlatform);
    const FloorRow* packager = RowNamed(table, "packager");
    ASSERT_NE(packager, nullptr);
    EXPECT_EQ(packager->uses, (std::vector<std::string>{"core", "utility"}));
    EXPECT_TRUE(RowNames(*packager, "core/media"));
    EXPECT_FALSE(RowNames(*packager, "scripting"));
    for (const char* both : {"bench", "tests"}) {
        const FloorRow* everything = RowNamed(table, both);
        ASSERT_NE(everything, nullptr) << both;
        EXPECT_TRUE(everything->usesEverything) << both;
    }
    EXPECT_EQ(RowOf(table, "core/package/package_files.h")->folder, "core/package");
    EXPECT_EQ(RowOf(table, "packager/frm_packager.h")->folder, "packager");
}

TEST(Layering, EveryIncludeComesFromAFolderItsRowUses)
{
    const std::vector<std::string> breaches = FloorBreaches(SourceTree(), HouseTable(), DROVANE_BINARY_DIR);
    EXPECT_TRUE(breaches.empty()) << "against the floor table of CONTRIBUTING.md:" << Lines(breaches);
}

TEST(Layering, ThePlainPartsOfCoreIncludeNoQt)
{
    const std::vector<std::string> breaches = QtBreaches(SourceTree(), kPlainCoreParts, DROVANE_QT_HEADERS);
    EXPECT_TRUE(breaches.empty()) << Lines(breaches);
}

TEST(Layering, EverySourceFileLiesInAFolderOfTheTable)
{
    const std::vector<std::string> outside = FilesOutsideTheTable(SourceTree(), HouseTable());
    EXPECT_TRUE(outside.empty()) << "add their folder to the floor table of CONTRIBUTING.md:" << Lines(outside);
}

// A small tree of the house's folders with one include of each kind, so that
// the checks are seen to refuse what they must and to take what they may.
TEST(Layering, NamesEachPlantedIncludeThatBreaksTheTable)
{
    const fs::path root = testsupport::MakeSandboxFolder("tree");
    const auto plant = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    for (const char* header : {"platform/file_io.h", "utility/draw.h", "core/bytes/reader.h",
                               "scripting/game_link/link.h", "core/package/package.h", "editor/window.h",
                               "tests/support/sandbox.h"})
        plant(header, "#pragma once\n");
    plant("core/media/sprite.h", "#pragma once\n#include \"core/bytes/reader.h\"\n#include <QImage>\n");
    plant("core/settings/values.cpp", "#include <qstring.h>\n#include <quadmath.h>\n#include <QtCore/qlist.h>\n");
    plant("core/bytes/reader.cpp", "#include \"reader.h\"\n#include \"platform/file_io.h\"\n");
    plant("core/document/cob.cpp", "#include \"core/media/sprite.h\"\n\n  #  include \"editor/window.h\"\n");
    plant("packager/window.cpp", "#include \"core/package/package.h\"\n#include \"../utility/draw.h\"\n"
                                 "#include \"scripting/game_link/link.h\"\n#include \"missing.h\"\n#include <vector>\n");
    plant("editor/window.cpp", "#include \"window.h\"\n#include \"loose/stray.h\"\n");
    plant("tests/editor/window_test.cpp", "#include \"editor/window.h\"\n#include \"sandbox.h\"\n");
    plant("loose/stray.cpp", "int stray;\n");
    plant("loose/stray.h", "#pragma once\n");

    EXPECT_EQ(FloorBreaches(root, HouseTable()),
              (std::vector<std::string>{
                  "core/bytes/reader.cpp:2 includes \"platform/file_io.h\": core/bytes/ (floor 3) uses nothing at "
                  "all; hand in what it needs from above, or move the part that needs it up",
                  "core/document/cob.cpp:3 includes \"editor/window.h\": editor/ (floor 5) is not among the folders "
                  "core/document/ (floor 3) uses; move the shared part down into a folder core/document/ uses, or "
                  "hand it in from above",
                  "editor/window.cpp:2 includes \"loose/stray.h\": loose/stray.h lies in no folder of the floor "
                  "table; give its folder a row",
                  "packager/window.cpp:3 includes \"scripting/game_link/link.h\": scripting/game_link/ (floor 4) "
                  "is not among the folders packager/ (floor 4) uses; move the shared part down into a folder "
                  "packager/ uses, or hand it in from above",
                  "packager/window.cpp:4 includes \"missing.h\": no such file in the source tree; name it by its "
                  "path from the root, or beside the file that includes it",
              }));
    // Qt by either spelling, and only Qt: a system header may begin with "q" too.
    const std::string plainOnly = ": this part of core/ is plain C++, without Qt; keep Qt in core/ui_common or the "
                                  "window's folder";
    EXPECT_EQ(QtBreaches(root, kPlainCoreParts, DROVANE_QT_HEADERS),
              (std::vector<std::string>{"core/media/sprite.h:3 includes <QImage>" + plainOnly,
                                        "core/settings/values.cpp:1 includes <qstring.h>" + plainOnly,
                                        "core/settings/values.cpp:3 includes <QtCore/qlist.h>" + plainOnly}));
    EXPECT_EQ(FilesOutsideTheTable(root, HouseTable()),
              (std::vector<std::string>{"loose/stray.cpp", "loose/stray.h"}));
}

} // namespace
