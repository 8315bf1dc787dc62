/*
 * Tests MRUFiles, a fixed list of recently used paths that exchanges its positions with registry
 * values named MRUFile0 onward. Add puts a path at position 0. ListOf and Items turn plain vectors
 * into lists and back, with unfilled positions read as empty strings. StoreAdditions merges only
 * what a list took since its last read or store into the list now stored. Paths are kept absolute,
 * resolved against the folder that was current when they were meant.
 */
#include "core/settings/mru_files.h"
#include "core/settings/registry_key.h"

#include <gtest/gtest.h>

#include "test_sandbox.h"

#include <filesystem>
#include <stdexcept>

namespace {

using settings::MRUFiles;
using settings::RegistryKey;

using List = std::vector<std::string>;

// Adds in the given order, so the last path ends up at position 0.
MRUFiles ListOf(const List& newestLast)
{
    MRUFiles files;
    for (const std::string& file : newestLast)
        files.Add(file);
    return files;
}

List Items(const MRUFiles& files)
{
    List items;
    // Unfilled positions read as empty strings, and every case below expects four positions.
    for (int i = 0; i < MRUFiles::kCount; ++i)
        items.push_back(files.Item(i));
    return items;
}

TEST(MRUFiles, AddPutsThePathFirst)
{
    struct Case {
        List before; // newest last, as added
        std::string added;
        List after;  // position 0 first
    };
    // With before {/d, /c, /b, /a} the list reads /a, /b, /c, /d. Adding /b lifts it to the front
    // and pushes /a down, giving /b, /a, /c, /d. A new /e drops the oldest, /d. Paths that differ
    // only in case count as different.
    const Case cases[] = {
        {{}, "/objects/ball.cob", {"/objects/ball.cob", "", "", ""}},
        {{"/d", "/c", "/b", "/a"}, "/b", {"/b", "/a", "/c", "/d"}},
        {{"/d", "/c", "/b", "/a"}, "/e", {"/e", "/a", "/b", "/c"}},
        {{"/d", "/c", "/b", "/a"}, "/a", {"/a", "/b", "/c", "/d"}},
        {{"/d", "/c", "/b", "/a"}, "/d", {"/d", "/a", "/b", "/c"}},
        {{"/a"}, "/A", {"/A", "/a", "", ""}},
        {{"/x", "/y"}, "/x", {"/x", "/y", "", ""}},
    };
    for (const Case& c : cases) {
        MRUFiles files = ListOf(c.before);
        files.Add(c.added);
        EXPECT_EQ(Items(files), c.after) << c.added;
    }
}

TEST(MRUFiles, ItemOutsideTheFourPositionsIsAnError)
{
    MRUFiles files;
    EXPECT_THROW(files.Item(4), std::out_of_range);
    EXPECT_THROW(files.Item(-1), std::out_of_range);
}

TEST(MRUFiles, WriteStoresFilledPositionsAndDeletesEmptyOnes)
{
    RegistryKey key;
    ASSERT_TRUE(key.OpenKey(settings::HKEY_CURRENT_USER, "SOFTWARE\\Drovane\\Frambly\\1.x", true));
    ListOf({"/d", "/c", "/b", "/a"}).WriteToRegistry(key);
    // The second write has one path, so it must delete the three values left by the first write,
    // not just overwrite position 0.
    ListOf({"/sprites/x.s16"}).WriteToRegistry(key);

    std::string value;
    EXPECT_TRUE(key.GetKeyValue("MRUFile0", value, false));
    EXPECT_EQ(value, "/sprites/x.s16");
    for (const char* name : {"MRUFile1", "MRUFile2", "MRUFile3"})
        EXPECT_FALSE(key.GetKeyValue(name, value, false)) << name;
}

TEST(MRUFiles, ReadFillsEveryPositionAndMissingValuesAreEmpty)
{
    RegistryKey key;
    ASSERT_TRUE(key.OpenKey(settings::HKEY_CURRENT_USER, "SOFTWARE\\Drovane\\Parcelon\\1.x", true));
    ASSERT_TRUE(key.SetKeyValue("MRUFile0", settings::REG_SZ, std::string("/p/one.pkd")));
    // Value names match regardless of case, and gaps stay in place: position 1 reads empty rather
    // than the third path moving up.
    ASSERT_TRUE(key.SetKeyValue("mrufile2", settings::REG_SZ, std::string("/p/three.pkd")));

    MRUFiles files = ListOf({"/old3", "/old2", "/old1", "/old0"});
    // Reading replaces every position, so none of the four earlier paths survives.
    files.ReadFromRegistry(key);
    EXPECT_EQ(Items(files), (List{"/p/one.pkd", "", "/p/three.pkd", ""}));

    MRUFiles again;
    // Writing and reading back gives the same list, including the empty positions.
    files.WriteToRegistry(key);
    again.ReadFromRegistry(key);
    EXPECT_EQ(Items(again), Items(files));
}

// Two windows of one program read the list at start; each adds its files to
// the list as stored when it closes, so neither loses the other's.
TEST(MRUFiles, StoringAdditionsKeepsWhatAnotherWindowStoredMeanwhile)
{
    RegistryKey key;
    ASSERT_TRUE(key.OpenKey(settings::HKEY_CURRENT_USER, "SOFTWARE\\Drovane\\Frambly\\1.x", true));
    ListOf({"/old.spr"}).WriteToRegistry(key);
    MRUFiles first;
    MRUFiles second;
    first.ReadFromRegistry(key);
    second.ReadFromRegistry(key);
    first.Add("/first.spr");
    second.Add("/second.spr");
    second.Add("/old.spr");

    first.StoreAdditions(key);
    // first has stored its one addition on top of /old.spr. second now replays its own additions
    // in order on what is stored: /second.spr goes in front of /first.spr, then /old.spr moves
    // back to the front.
    second.StoreAdditions(key);
    MRUFiles stored;
    stored.ReadFromRegistry(key);
    EXPECT_EQ(Items(stored), (List{"/old.spr", "/second.spr", "/first.spr", ""}));
    // StoreAdditions also leaves the list itself equal to what it stored.
    EXPECT_EQ(Items(second), Items(stored));

    // A list that took nothing since writes nothing.
    ListOf({"/elsewhere.spr"}).WriteToRegistry(key);
    // Both lists have already stored everything they added, so neither writes, and the list
    // written from elsewhere stays.
    second.StoreAdditions(key);
    first.StoreAdditions(key);
    stored.ReadFromRegistry(key);
    EXPECT_EQ(stored.Item(0), "/elsewhere.spr");
}

// Only full paths are listed: the current folder moves with every file dialog.
TEST(MRUFiles, RelativePathsAreTakenInTheFolderTheyWereMeantIn)
{
    const std::string start = std::filesystem::current_path().string();
    RegistryKey key;
    ASSERT_TRUE(key.OpenKey(settings::HKEY_CURRENT_USER, "SOFTWARE\\Drovane\\Zephyd\\1.x", true));
    ASSERT_TRUE(key.SetKeyValue("MRUFile0", settings::REG_SZ, std::string("odd/ball.cob")));
    ASSERT_TRUE(key.SetKeyValue("MRUFile1", settings::REG_SZ, std::string("./here.cob")));
    ASSERT_TRUE(key.SetKeyValue("MRUFile2", settings::REG_SZ, std::string("/full/path.cob")));
    MRUFiles files;
    files.ReadFromRegistry(key);
    // Relative values are made absolute against the current folder at read time, and ./here.cob
    // loses its dot segment.
    EXPECT_EQ(Items(files), (List{start + "/odd/ball.cob", start + "/here.cob", "/full/path.cob", ""}));

    // A dialog moved the current folder: what is read again (as at exit) is
    // still taken in the start folder, and what is added in the new one.
    const std::string moved = testsupport::MakeSandboxFolder("moved");
    std::filesystem::current_path(moved);
    // Added after the move, so this relative path resolves in the moved folder.
    files.Add("saved.cob");
    // Position 1 is removed from the key before the store, so StoreAdditions must read the key
    // again rather than write the list it holds.
    key.DeleteKeyValue("MRUFile1");
    files.StoreAdditions(key);
    // The re-read list is start/odd/ball.cob, empty, /full/path.cob, empty. Adding shifts each
    // position down one, gaps included, and the stored relative value is still resolved against
    // the start folder.
    EXPECT_EQ(Items(files), (List{moved + "/saved.cob", start + "/odd/ball.cob", "", "/full/path.cob"}));
    std::string stored;
    ASSERT_TRUE(key.GetKeyValue("MRUFile1", stored, false));
    // The value that was stored relative is written back in absolute form.
    EXPECT_EQ(stored, start + "/odd/ball.cob");
    // Restores the start folder, which later tests run in.
    std::filesystem::current_path(start);
}

} // namespace
