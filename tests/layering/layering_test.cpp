// The floors of CONTRIBUTING.md, checked against every include of the tree
// and every target of the build.
#include "floor_table.h"
#include "include_breaches.h"
#include "target_graph.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace layering;

namespace {

std::string ReadText(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, so a missing CONTRIBUTING.md shows up
    // as a table with no rows.
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const fs::path& SourceTree()
{
    // The source tree's root comes from the DROVANE_SOURCE_DIR macro and is built once.
    static const fs::path root(DROVANE_SOURCE_DIR);
    return root;
}

const FloorTable& HouseTable()
{
    // Read and parsed once, on first use, and shared by every test that calls it.
    static const FloorTable table = ReadFloorTable(ReadText(SourceTree() / "CONTRIBUTING.md"));
    return table;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    // Puts each line on its own indented line for failure messages. Empty input gives an empty
    // string.
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

const FloorRow* RowNamed(const FloorTable& table, const std::string& folder)
{
    // Returns the first row with exactly this folder, or nullptr. The duplicate check below relies
    // on getting the first one.
    for (const FloorRow& row : table.rows)
        if (row.folder == folder)
            return &row;
    return nullptr;
}

TEST(LayeringFloorTable, NamesEveryFolderOnceAndUsesOnlyFoldersNotAboveItsOwnFloor)
{
    const FloorTable& table = HouseTable();
    // A missing heading or file reads as no rows, so the test stops here rather than passing an
    // empty loop.
    ASSERT_GE(table.rows.size(), 10u) << "the floor table of CONTRIBUTING.md";
    EXPECT_TRUE(table.errors.empty()) << Lines(table.errors);
    for (const FloorRow& row : table.rows) {
        EXPECT_TRUE(fs::is_directory(SourceTree() / row.folder)) << row.folder << "/ is not a folder";
        // RowNamed returns the first row of a folder, so a later duplicate has a different address
        // and fails.
        EXPECT_EQ(RowNamed(table, row.folder), &row) << row.folder << "/ has two rows";
        for (const std::string& used : row.uses) {
            bool named = false;
            for (const FloorRow& other : table.rows) {
                // A used name covers every row at or under it, so uses "core" checks the floor of
                // each core/... row.
                if (other.folder != used && !other.folder.starts_with(used + "/"))
                    continue;
                named = true;
                // Equal floors pass: a row may use a folder on its own floor, but not one above
                // it.
                EXPECT_LE(other.floor, row.floor) << row.folder << "/ uses " << other.folder << "/ on a floor above";
            }
            // A used folder with no row at or under it is reported as well.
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
    // usesPlatform is false only for "nothing at all", so even platform/ is closed to core/bytes.
    EXPECT_FALSE(bytes->usesPlatform);
    const FloorRow* packager = RowNamed(table, "packager");
    ASSERT_NE(packager, nullptr);
    // Folders are kept without their closing slash.
    EXPECT_EQ(packager->uses, (std::vector<std::string>{"core", "utility"}));
    // RowNames takes "core" as naming core/media by prefix.
    EXPECT_TRUE(RowNames(*packager, "core/media"));
    EXPECT_FALSE(RowNames(*packager, "scripting"));
    for (const char* both : {"bench", "tests"}) {
        const FloorRow* everything = RowNamed(table, both);
        ASSERT_NE(everything, nullptr) << both;
        EXPECT_TRUE(everything->usesEverything) << both;
    }
    // RowOf picks core/package, the deepest folder holding the path.
    EXPECT_EQ(RowOf(table, "core/package/package_files.h")->folder, "core/package");
    EXPECT_EQ(RowOf(table, "packager/frm_packager.h")->folder, "packager");
}

TEST(LayeringFloorTable, ReadsWhichPartsArePlainCpp)
{
    const FloorTable& table = HouseTable();
    const FloorRow* platform = RowNamed(table, "platform");
    ASSERT_NE(platform, nullptr);
    EXPECT_TRUE(platform->plain);
    // notPlain entries are prefixed with the row's own folder when read.
    EXPECT_EQ(platform->notPlain, (std::vector<std::string>{"platform/qt", "platform/wine_link"}));
    // platform/qtish shows the folder boundary: it starts like platform/qt but lies outside it.
    // loose/stray.cpp lies in no row, so it is not plain.
    const std::pair<const char*, bool> files[] = {
        {"platform/file_io.cpp", true},          {"platform/qt/qt_message_box.cpp", false},
        {"platform/wine_link/relay.cpp", false}, {"platform/qtish/x.cpp", true},
        {"utility/colour_match.cpp", true},      {"utility/qt/raw_drawing.h", false},
        {"core/bytes/byte_reader.h", true},      {"core/media/sprite.cpp", true},
        {"core/ui_common/frm_about.cpp", false}, {"editor/frm_zephyd.cpp", false},
        {"tests/core/media/sprite_test.cpp", false}, {"loose/stray.cpp", false},
    };
    for (const auto& [file, plain] : files)
        EXPECT_EQ(IsPlainFile(table, file), plain) << file;
}

TEST(Layering, EveryIncludeComesFromAFolderItsRowUses)
{
    // With DROVANE_BINARY_DIR, an unresolved quoted include passes when the including row's build
    // folder holds a file of that name.
    const std::vector<std::string> breaches = FloorBreaches(SourceTree(), HouseTable(), DROVANE_BINARY_DIR);
    EXPECT_TRUE(breaches.empty()) << "against the floor table of CONTRIBUTING.md:" << Lines(breaches);
}

TEST(Layering, ThePlainPartsIncludeNoQt)
{
    // DROVANE_QT_HEADERS is the folder of Qt's module folders; it is needed to tell a <qstring.h>
    // spelling from other q headers.
    const std::vector<std::string> breaches = QtBreaches(SourceTree(), HouseTable(), DROVANE_QT_HEADERS);
    EXPECT_TRUE(breaches.empty()) << Lines(breaches);
}

TEST(Layering, EveryTargetLinksAndCompilesOnlyWhatItsRowUses)
{
    // target_graph.txt is read from the build folder. The staleness test below shows the configure
    // step writes it.
    const fs::path graphFile = fs::path(DROVANE_BINARY_DIR) / "target_graph.txt";
    const TargetGraph graph = ReadTargetGraph(ReadText(graphFile), SourceTree());
    // Staleness is checked before the counts, so an old graph fails with the way to refresh it.
    // gtest builds the streamed message only on failure, so *stale is read only when it holds a
    // value.
    const std::optional<std::string> stale = WhyStale(graphFile, graph, SourceTree());
    ASSERT_FALSE(stale) << *stale;
    ASSERT_GE(graph.targets.size(), 20u) << "the build's target_graph.txt";
    EXPECT_TRUE(graph.errors.empty()) << Lines(graph.errors);
    // core_media's folder reading as core/media shows that target folders were made relative to
    // the source tree.
    ASSERT_TRUE(graph.targets.contains("core_media"));
    EXPECT_EQ(graph.targets.at("core_media").folder, "core/media");
    const std::vector<std::string> breaches = LinkBreaches(graph, HouseTable(), SourceTree());
    EXPECT_TRUE(breaches.empty()) << "against the floor table of CONTRIBUTING.md:" << Lines(breaches);
}

// A small build of the house's folders with one link or source of each kind.
TEST(Layering, NamesEachPlantedLinkOrSourceThatBreaksTheTable)
{
    // Paths under the root /src are made relative to it, which is how the expected messages come
    // to name core/bytes/ and the like.
    const fs::path root = "/src";
    // Each tab-separated record is a target with its folder, a source it compiles, or a link. The
    // expected list shows what passes: a source under build/, a $<TARGET_OBJECTS:...> source, the
    // library dl, and the tests target linking zephyd_settings. core_document's two wrapped links
    // to zephyd_settings give one message, and the Debug-only Qt6::Core link still counts.
    const TargetGraph graph = ReadTargetGraph("target\tdrovane_platform\t/src/platform\n"
                                              "source\tdrovane_platform\t/src/platform/file_io.cpp\n"
                                              "source\tdrovane_platform\t/src/tests/support/message_recorder.cpp\n"
                                              "source\tdrovane_platform\t/src/build/platform/generated.cpp\n"
                                              "source\tdrovane_platform\t$<TARGET_OBJECTS:objects>\n"
                                              "target\tcorvisk_core\t/src/utility\n"
                                              "link\tcorvisk_core\tdrovane_platform\n"
                                              "link\tcorvisk_core\tQt6::Gui\n"
                                              "link\tcorvisk_core\tdl\n"
                                              "target\tcore_settings\t/src/core/settings\n"
                                              "link\tcore_settings\tdrovane_platform\n"
                                              "link\tcore_settings\t$<LINK_ONLY:zephyd_settings>\n"
                                              "target\tzephyd_settings\t/src/editor/settings\n"
                                              "link\tzephyd_settings\tcore_settings\n"
                                              "target\tcore_bytes\t/src/core/bytes\n"
                                              "link\tcore_bytes\tcorvisk_core\n"
                                              "target\tcore_document\t/src/core/document\n"
                                              "link\tcore_document\t$<BUILD_INTERFACE:zephyd_settings>\n"
                                              "link\tcore_document\t$<LINK_ONLY:$<BUILD_INTERFACE:zephyd_settings>>\n"
                                              "link\tcore_document\t$<$<CONFIG:Debug>:Qt6::Core>\n"
                                              "target\tcore_media\t/src/core/media\n"
                                              "link\tcore_media\tQt6::Core\n"
                                              "link\tcore_media\tdrovane_platform_qt\n"
                                              "target\tdrovane_platform_qt_objects\t/src/platform\n"
                                              "source\tdrovane_platform_qt_objects\t/src/platform/qt/qt_box.cpp\n"
                                              "link\tdrovane_platform_qt_objects\tQt6::Widgets\n"
                                              "target\tdrovane_platform_qt\t/src/platform\n"
                                              "link\tdrovane_platform_qt\tdrovane_platform_qt_objects\n"
                                              "link\tdrovane_platform_qt\tQt6::Widgets\n"
                                              "target\tstray\t/src/loose\n"
                                              "target\tzephyd_tests\t/src/tests/editor\n"
                                              "link\tzephyd_tests\tzephyd_settings\n"
                                              "link\tzephyd_tests\tstray\n"
                                              "source\tzephyd_tests\t/src/tests/support/message_recorder.cpp\n",
                                              root);
    EXPECT_TRUE(graph.errors.empty()) << Lines(graph.errors);
    // The list is compared in full and in order. Messages follow target names alphabetically:
    // core_bytes, core_document, core_media, core_settings, corvisk_core, drovane_platform,
    // zephyd_tests. Even zephyd_tests, whose row uses everything, is told of stray, whose folder
    // has no row.
    EXPECT_EQ(LinkBreaches(graph, HouseTable(), root),
              (std::vector<std::string>{
                  "core/bytes/CMakeLists.txt: core_bytes links corvisk_core: utility/ (floor 2) is not among the "
                  "folders core/bytes/ (floor 3) uses; move the shared part down into a folder core/bytes/ uses, or "
                  "hand it in from above",
                  "core/document/CMakeLists.txt: core_document links zephyd_settings: editor/settings/ (floor 5) is "
                  "not among the folders core/document/ (floor 3) uses; move the shared part down into a folder "
                  "core/document/ uses, or hand it in from above",
                  "core/document/CMakeLists.txt: core_document links Qt6::Core: core/document/ is plain C++, without "
                  "Qt; keep Qt in a folder whose row says it is not plain C++, such as core/ui_common/ or the "
                  "window's folder",
                  "core/media/CMakeLists.txt: core_media links Qt6::Core: core/media/ is plain C++, without Qt; keep "
                  "Qt in a folder whose row says it is not plain C++, such as core/ui_common/ or the window's folder",
                  "core/media/CMakeLists.txt: core_media links drovane_platform_qt: drovane_platform_qt may bring in "
                  "Qt, and core/media/ is plain C++; keep what links it in a folder whose row says it is not plain "
                  "C++, such as core/ui_common/ or the window's folder",
                  "core/settings/CMakeLists.txt: core_settings links zephyd_settings: editor/settings/ (floor 5) is "
                  "not among the folders core/settings/ (floor 3) uses; move the shared part down into a folder "
                  "core/settings/ uses, or hand it in from above",
                  "utility/CMakeLists.txt: corvisk_core links Qt6::Gui: utility/ outside utility/qt/ is plain C++, "
                  "without Qt; keep Qt in utility/qt/",
                  "platform/CMakeLists.txt: drovane_platform compiles tests/support/message_recorder.cpp: tests/ "
                  "(floor 6) is test code, which shipped code never uses; keep the double in tests/support and give "
                  "platform/ a seam: a handler it is handed, as platform::SetMessageBoxHandler is",
                  "tests/editor/CMakeLists.txt: zephyd_tests links stray, made in loose/, which lies in no folder of "
                  "the floor table; give its folder a row",
              }));
}

// The graph is written by the configure step, which a test run alone does not
// repeat: a graph older than a CMake file it was made from is another tree's.
TEST(Layering, AGraphOlderThanACMakeFileItWasMadeFromIsStale)
{
    // MakeSandboxFolder and SandboxPath come from test_sandbox.h. The graph file's parent folder
    // is the one named in the "build again" hint.
    const fs::path root = testsupport::MakeSandboxFolder("tree");
    const fs::path listFile = root / "core/media/CMakeLists.txt";
    fs::create_directories(listFile.parent_path());
    std::ofstream(listFile) << "add_library(core_media STATIC)\n";
    const fs::path graphFile = testsupport::SandboxPath("target_graph.txt");
    const std::string targets = "target\tcore_media\t" + listFile.parent_path().string() + "\n";
    const auto write = [&](const std::string& text, fs::file_time_type::duration age) {
        std::ofstream(graphFile) << text;
        // Sets the graph's time relative to the CMake file's: plus one second makes it newer,
        // minus one second older. So the comparison between the two decides, not the clock.
        fs::last_write_time(graphFile, fs::last_write_time(listFile) + age);
        return WhyStale(graphFile, ReadTargetGraph(text, root), root);
    };
    const std::string again = "; build again (cmake --build " + graphFile.parent_path().string() +
                              "), which configures anew and writes it, then run the test";
    // A "listfile" record names a CMake file the graph was made from, and the messages show
    // WhyStale comparing the graph's time against it.
    const std::string graph = "listfile\t" + listFile.string() + "\n" + targets;
    // A graph one second newer than its only listfile is fresh.
    EXPECT_EQ(write(graph, std::chrono::seconds(1)), std::nullopt);
    EXPECT_EQ(write(graph, -std::chrono::seconds(1)),
              graphFile.string() + " is older than core/media/CMakeLists.txt: it holds the targets of an earlier "
                                   "configure" + again);
    // A graph with no listfile records is stale however new it is.
    EXPECT_EQ(write(targets, std::chrono::seconds(1)),
              graphFile.string() + " names none of the CMake files it was made from: an older configure wrote it" +
                  again);
    // A listfile that no longer exists makes the graph stale, and its path is shown relative to
    // the root.
    EXPECT_EQ(write("listfile\t" + (root / "gone/CMakeLists.txt").string() + "\n" + targets, std::chrono::seconds(1)),
              graphFile.string() + " was made from gone/CMakeLists.txt, which is gone" + again);
    // Once the file is removed, an otherwise fresh graph is reported missing.
    fs::remove(graphFile);
    EXPECT_EQ(WhyStale(graphFile, ReadTargetGraph(graph, root), root),
              graphFile.string() + " is missing: only the configure step writes it" + again);
}

TEST(Layering, EverySourceFileLiesInAFolderOfTheTable)
{
    // Files whose folder has no row would be skipped silently by the floor and Qt checks, so they
    // are listed here.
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
    // The include of core/bytes is allowed for core/media. <QImage> is caught only by QtBreaches,
    // since an unresolved angled include passes the floor check.
    plant("core/media/sprite.h", "#pragma once\n#include \"core/bytes/reader.h\"\n#include <QImage>\n");
    // Only the first and third includes are expected among the Qt breaches; <quadmath.h> is not
    // Qt.
    plant("core/settings/values.cpp", "#include <qstring.h>\n#include <quadmath.h>\n#include <QtCore/qlist.h>\n");
    // "reader.h" resolves beside the file. "platform/file_io.h" is refused because core/bytes uses
    // nothing at all.
    plant("core/bytes/reader.cpp", "#include \"reader.h\"\n#include \"platform/file_io.h\"\n");
    // Spaces around # and before include still make a directive. The blank line puts that
    // directive on the file's third line.
    plant("core/document/cob.cpp", "#include \"core/media/sprite.h\"\n\n  #  include \"editor/window.h\"\n");
    // What a comment or a string holds includes nothing; a comment or a joined line hides no include.
    plant("core/document/commented.cpp", "// #include \"editor/window.h\"\n"
                                         "/* #include \"editor/window.h\"\n"
                                         "#include \"editor/window.h\" */\n"
                                         "const char* text = R\"x(\n"
                                         "#include \"editor/window.h\"\n"
                                         ")x\";\n"
                                         "#include /* the floor\n"
                                         "   below */ \"core/package/package.h\"\n"
                                         "#\\\n"
                                         "include \"editor/window.h\"\n"
                                         "#include /* comment */ <QString>\n");
    // "../utility/draw.h" resolves beside the file to utility/draw.h, which packager uses.
    // "missing.h" resolves nowhere and is reported, while <vector> is angled and passes
    // unresolved.
    plant("packager/window.cpp", "#include \"core/package/package.h\"\n#include \"../utility/draw.h\"\n"
                                 "#include \"scripting/game_link/link.h\"\n#include \"missing.h\"\n#include <vector>\n");
    // "window.h" resolves beside the file to editor/window.h. "loose/stray.h" exists but lies in
    // no row.
    plant("editor/window.cpp", "#include \"window.h\"\n#include \"loose/stray.h\"\n");
    // platform/ including tests/ earns the test-code message. <QString> is caught because
    // platform/ is plain outside its qt and wine_link parts.
    plant("platform/message_box.cpp", "#include \"tests/support/sandbox.h\"\n#include <QString>\n");
    // Neither include appears in either expected list.
    plant("platform/qt/qt_message_box.cpp", "#include <QMessageBox>\n#include \"platform/file_io.h\"\n");
    plant("utility/qt/raw_drawing.h", "#pragma once\n#include <QImage>\n");
    // Only a Qt breach is expected here; draw.h passes both checks.
    plant("utility/colour_match.cpp", "#include \"utility/qt/raw_drawing.h\"\n#include \"utility/draw.h\"\n");
    // The macro include is reported on the file's second line even though its value is spelled out
    // on the first.
    plant("core/media/bitmap.cpp", "#define HIGHER \"editor/window.h\"\n#  include HIGHER\n");
    // FloorBreaches skips "everything" rows, so neither this file's macro include nor its
    // "sandbox.h" is reported.
    plant("tests/support/recorder.cpp", "#include \"sandbox.h\"\n#include PLATFORM_HEADER\n");
    // "sandbox.h" resolves neither beside tests/editor nor from the root, yet no breach appears
    // because the tests row is skipped.
    plant("tests/editor/window_test.cpp", "#include \"editor/window.h\"\n#include \"sandbox.h\"\n");
    // loose/ has no row, so its two files are exactly what FilesOutsideTheTable must return.
    plant("loose/stray.cpp", "int stray;\n");
    plant("loose/stray.h", "#pragma once\n");

    // No build root is given, so no unresolved quoted include is excused as generated.
    // commented.cpp is flagged only for the include split by a comment and the one joined by a
    // backslash, each numbered at the line where its directive starts.
    EXPECT_EQ(FloorBreaches(root, HouseTable()),
              (std::vector<std::string>{
                  "core/bytes/reader.cpp:2 includes \"platform/file_io.h\": core/bytes/ (floor 3) uses nothing at "
                  "all; hand in what it needs from above, or move the part that needs it up",
                  "core/document/cob.cpp:3 includes \"editor/window.h\": editor/ (floor 5) is not among the folders "
                  "core/document/ (floor 3) uses; move the shared part down into a folder core/document/ uses, or "
                  "hand it in from above",
                  "core/document/commented.cpp:7 includes \"core/package/package.h\": core/package/ (floor 3) is "
                  "not among the folders core/document/ (floor 3) uses; move the shared part down into a folder "
                  "core/document/ uses, or hand it in from above",
                  "core/document/commented.cpp:9 includes \"editor/window.h\": editor/ (floor 5) is not among the "
                  "folders core/document/ (floor 3) uses; move the shared part down into a folder core/document/ "
                  "uses, or hand it in from above",
                  "core/media/bitmap.cpp:2 includes HIGHER: a header named through a macro escapes the floor table; "
                  "write its name out",
                  "editor/window.cpp:2 includes \"loose/stray.h\": loose/stray.h lies in no folder of the floor "
                  "table; give its folder a row",
                  "packager/window.cpp:3 includes \"scripting/game_link/link.h\": scripting/game_link/ (floor 4) "
                  "is not among the folders packager/ (floor 4) uses; move the shared part down into a folder "
                  "packager/ uses, or hand it in from above",
                  "packager/window.cpp:4 includes \"missing.h\": no such file in the source tree; name it by its "
                  "path from the root, or beside the file that includes it",
                  "platform/message_box.cpp:1 includes \"tests/support/sandbox.h\": tests/ (floor 6) is test code, "
                  "which shipped code never uses; keep the double in tests/support and give platform/ a seam: a "
                  "handler it is handed, as platform::SetMessageBoxHandler is",
              }));
    // Qt by either spelling, and only Qt: a system header may begin with "q" too.
    const std::string plainOnly = ": core/settings/ is plain C++, without Qt; keep Qt in a folder whose row says it "
                                  "is not plain C++, such as core/ui_common/ or the window's folder";
    // Only files in plain parts are read. The "may bring in Qt" lines mark tree headers from parts
    // that are not plain, such as editor/ and tests/.
    EXPECT_EQ(QtBreaches(root, HouseTable(), DROVANE_QT_HEADERS),
              (std::vector<std::string>{
                  "core/document/cob.cpp:3 includes \"editor/window.h\": editor/window.h may bring in Qt, and "
                  "core/document/ is plain C++; keep what includes it in a folder whose row says it is not plain "
                  "C++, such as core/ui_common/ or the window's folder",
                  "core/document/commented.cpp:9 includes \"editor/window.h\": editor/window.h may bring in Qt, and "
                  "core/document/ is plain C++; keep what includes it in a folder whose row says it is not plain "
                  "C++, such as core/ui_common/ or the window's folder",
                  "core/document/commented.cpp:11 includes <QString>: core/document/ is plain C++, without Qt; keep "
                  "Qt in a folder whose row says it is not plain C++, such as core/ui_common/ or the window's folder",
                  "core/media/sprite.h:3 includes <QImage>: core/media/ is plain C++, without Qt; keep Qt in a "
                  "folder whose row says it is not plain C++, such as core/ui_common/ or the window's folder",
                  "core/settings/values.cpp:1 includes <qstring.h>" + plainOnly,
                  "core/settings/values.cpp:3 includes <QtCore/qlist.h>" + plainOnly,
                  "platform/message_box.cpp:1 includes \"tests/support/sandbox.h\": tests/support/sandbox.h may "
                  "bring in Qt, and platform/ outside platform/qt/ and platform/wine_link/ is plain C++; keep what "
                  "includes it in platform/qt/",
                  "platform/message_box.cpp:2 includes <QString>: platform/ outside platform/qt/ and "
                  "platform/wine_link/ is plain C++, without Qt; keep Qt in platform/qt/",
                  "utility/colour_match.cpp:1 includes \"utility/qt/raw_drawing.h\": utility/qt/raw_drawing.h may "
                  "bring in Qt, and utility/ outside utility/qt/ is plain C++; keep what includes it in utility/qt/",
              }));
    // These are sorted relative paths, as SourceFiles returns them.
    EXPECT_EQ(FilesOutsideTheTable(root, HouseTable()),
              (std::vector<std::string>{"loose/stray.cpp", "loose/stray.h"}));
}

} // namespace
