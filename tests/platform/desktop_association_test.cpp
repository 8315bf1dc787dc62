/*
 * Tests registering a file type with the desktop, which writes a MIME package and a desktop entry
 * under the data folder and makes that entry the type's default in mimeapps.list. Unregistering
 * deletes both files and removes only our name from the list. When the list is edited, every line
 * not ours must keep its exact bytes and line ends. The file also checks how Exec lines quote
 * program paths. Where gio is installed, it checks that the desktop's launcher really runs the
 * registered program with the file.
 */
#include "platform/qt/desktop_association.h"

#include "test_sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

using platform::DesktopAssociation;

namespace {

// With an empty name this yields the data folder with a trailing slash, which the first test
// compares with the sandbox path.
QString DataFile(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + name;
}

QString MimeAppsList()
{
    // The per-user list of default applications that registration edits.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mimeapps.list");
}

std::string Read(const QString& path)
{
    return testsupport::ReadFileOrMissing(path.toStdString());
}

void Write(const QString& path, const std::string& text)
{
    // section with 0 and -2 drops the last path component, so the parent folder exists before the
    // file is opened.
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    // In a void helper, ASSERT_TRUE returns only from the helper, and the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
}

// The program path contains a space, so every Exec line built from this association has to quote
// it.
DesktopAssociation CobAssociation()
{
    return {QStringLiteral("cob"),
            QStringLiteral("application/x-zephyd-cob"),
            QStringLiteral("Creatures Object File"),
            QStringLiteral("Zephyd"),
            QStringLiteral("/opt/my tools/zephyd"),
            {QStringLiteral("-loadcob")}};
}

// The file names that registration writes under the data folder for this association.
const QString kPackage = QStringLiteral("mime/packages/drovane-zephyd-cob.xml");
const QString kEntry = QStringLiteral("applications/drovane-zephyd-cob.desktop");

} // namespace

TEST(DesktopAssociation, DataFoldersAreTheSandboxes)
{
    EXPECT_EQ(DataFile(QString()).toStdString(), testsupport::SandboxPath("data/"));
}

TEST(DesktopAssociation, RegisteringWritesTypeEntryAndDefault)
{
    // Another program is already the default for our type, so registration must put our entry
    // first and keep other.desktop after it.
    Write(MimeAppsList(), "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
                          "image/png=viewer.desktop;\napplication/x-zephyd-cob=other.desktop;\n");
    ASSERT_TRUE(platform::RegisterDesktopAssociation(CobAssociation()));

    const std::string package = Read(DataFile(kPackage));
    EXPECT_NE(package.find("<mime-type type=\"application/x-zephyd-cob\">"), std::string::npos) << package;
    EXPECT_NE(package.find("<glob pattern=\"*.cob\"/>"), std::string::npos) << package;
    EXPECT_NE(package.find("<comment>Creatures Object File</comment>"), std::string::npos) << package;

    const std::string entry = Read(DataFile(kEntry));
    EXPECT_NE(entry.find("\nExec=\"/opt/my tools/zephyd\" -loadcob %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-zephyd-cob;\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nName=Zephyd\n"), std::string::npos) << entry;

    EXPECT_EQ(Read(MimeAppsList()), "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
                                    "image/png=viewer.desktop;\n"
                                    "application/x-zephyd-cob=drovane-zephyd-cob.desktop;other.desktop;\n");
}

TEST(DesktopAssociation, OurDefaultGoesFirstAndEveryLineNotOursStaysByteForByte)
{
    // CRLF line ends, bytes that are not valid UTF-8, a last line with no line end and an entry of
    // ours under Removed Associations are all left as they are; only the default line for our type
    // changes.
    const std::string original = "# caf\xe9 \xa9 1998\r\n"
                                 "[Added Associations]\r\n"
                                 "text/plain=gedit.desktop;\r\n"
                                 "\r\n"
                                 "[Default Applications]\r\n"
                                 "image/png=viewer.desktop;\r\n"
                                 "application/x-zephyd-cob=other.desktop;third.desktop;\r\n"
                                 "[Removed Associations]\r\n"
                                 "application/x-zephyd-cob=drovane-zephyd-cob.desktop;";
    Write(MimeAppsList(), original);
    ASSERT_TRUE(platform::RegisterDesktopAssociation(CobAssociation()));
    // The expected text is the original with only that one line replaced.
    std::string registered = original;
    const std::string before = "application/x-zephyd-cob=other.desktop;third.desktop;\r\n";
    registered.replace(registered.find(before), before.size(),
                       "application/x-zephyd-cob=drovane-zephyd-cob.desktop;other.desktop;third.desktop;\r\n");
    EXPECT_EQ(Read(MimeAppsList()), registered);

    ASSERT_TRUE(platform::RegisterDesktopAssociation(CobAssociation()));
    EXPECT_EQ(Read(MimeAppsList()), registered) << "registering again changes nothing";

    // Unregistering restores the original exactly, including the order
    // other.desktop;third.desktop.
    ASSERT_TRUE(platform::UnregisterDesktopAssociation(CobAssociation()));
    EXPECT_EQ(Read(MimeAppsList()), original) << "the earlier default is back";

    // A list without our type gets its line in the file's own line ends.
    const std::string withoutType = "# caf\xe9\r\n[Default Applications]\r\nimage/png=viewer.desktop;";
    // The new line goes directly after the section header and copies the file's CRLF, even though
    // the last line has no line end.
    Write(MimeAppsList(), withoutType);
    ASSERT_TRUE(platform::RegisterDesktopAssociation(CobAssociation()));
    EXPECT_EQ(Read(MimeAppsList()), "# caf\xe9\r\n[Default Applications]\r\n"
                                    "application/x-zephyd-cob=drovane-zephyd-cob.desktop;\r\n"
                                    "image/png=viewer.desktop;");
    ASSERT_TRUE(platform::UnregisterDesktopAssociation(CobAssociation()));
    EXPECT_EQ(Read(MimeAppsList()), withoutType);
}

TEST(DesktopAssociation, ANewListGetsItsSection)
{
    // With no list present, registration creates it with LF line ends and one section.
    ASSERT_TRUE(platform::RegisterDesktopAssociation(CobAssociation()));
    EXPECT_EQ(Read(MimeAppsList()), "[Default Applications]\napplication/x-zephyd-cob=drovane-zephyd-cob.desktop;\n");
}

TEST(DesktopAssociation, RemovingTakesOutOursOnly)
{
    ASSERT_TRUE(platform::RegisterDesktopAssociation(CobAssociation()));
    // An entry file that belongs to another program must survive unregistering.
    Write(DataFile(QStringLiteral("applications/other.desktop")), "[Desktop Entry]\n");
    Write(MimeAppsList(), "[Default Applications]\nimage/png=viewer.desktop;\n"
                          "application/x-zephyd-cob=drovane-zephyd-cob.desktop;other.desktop;\n");
    ASSERT_TRUE(platform::UnregisterDesktopAssociation(CobAssociation()));
    EXPECT_EQ(Read(DataFile(kPackage)), "<missing>");
    EXPECT_EQ(Read(DataFile(kEntry)), "<missing>");
    EXPECT_EQ(Read(DataFile(QStringLiteral("applications/other.desktop"))), "[Desktop Entry]\n");
    EXPECT_EQ(Read(MimeAppsList()),
              "[Default Applications]\nimage/png=viewer.desktop;\napplication/x-zephyd-cob=other.desktop;\n");

    // Another program's default alone is left as it is, and nothing is there to remove.
    ASSERT_TRUE(platform::UnregisterDesktopAssociation(CobAssociation()));
    EXPECT_EQ(Read(MimeAppsList()),
              "[Default Applications]\nimage/png=viewer.desktop;\napplication/x-zephyd-cob=other.desktop;\n");
}

TEST(DesktopAssociation, ExecLinesQuoteWhatTheDesktopWouldSplit)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/usr/bin/zephyd"), QStringLiteral("/usr/bin/zephyd -loadcob %f")},
        {QStringLiteral("/my tools/zephyd"), QStringLiteral("\"/my tools/zephyd\" -loadcob %f")},
        {QStringLiteral("/a$b/z\"q"), QStringLiteral("\"/a\\$b/z\\\"q\" -loadcob %f")},
        {QStringLiteral("/100%/zephyd"), QStringLiteral("/100%%/zephyd -loadcob %f")},
        {QStringLiteral("/back\\slash"), QStringLiteral("\"/back\\\\slash\" -loadcob %f")},
    };
    for (const auto& [program, line] : cases)
        EXPECT_EQ(platform::DesktopExecLine(program, {QStringLiteral("-loadcob")}), line) << program.toStdString();
}

// The desktop's own launcher starts what we register: GLib's gio, where it is installed.
TEST(DesktopAssociation, GioStartsTheRegisteredProgramWithTheFileOrWeSaidItCannot)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    // Without gio there is no launcher to check against, so the test is skipped rather than
    // failed.
    if (gio.isEmpty())
        GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    // Each name becomes a folder in the program's path: a space, shell quoting characters, a
    // newline, non-ASCII with ; = #, a percent sign, and a literal field code.
    const QString names[] = {QStringLiteral("my tools"), QStringLiteral("q\"uote $x `y` \\z"),
                             QStringLiteral("new\nline"), QStringLiteral("caf\u00e9;a=b#c"), QStringLiteral("100%"),
                             QStringLiteral("%f")};
    int number = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Each round gets its own numbered folder, so the "../arguments" record of one name never
        // collides with another round's record.
        const QString folder = QString::fromStdString(testsupport::MakeSandboxFolder("gio/" + std::to_string(++number))) +
                               QLatin1Char('/') + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString record = folder + QStringLiteral("/../arguments");
        DesktopAssociation association = CobAssociation();
        association.program = folder + QStringLiteral("/zephyd");
        // The record appears whole, so that the test waits only for it to appear.
        Write(association.program, "#!/bin/sh\nrecord=\"$(dirname \"$0\")/../arguments\"\n"
                                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$record.part\"\n"
                                    "mv \"$record.part\" \"$record\"\n");
        // Owner read and execute are enough for the script to run.
        QFile::setPermissions(association.program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(platform::RegisterDesktopAssociation(association));

        QProcess launch;
        // The file argument contains a space, so the script's record shows whether it arrived as
        // one argument.
        launch.start(gio, {QStringLiteral("launch"), DataFile(kEntry), QStringLiteral("/tmp/a b.cob")});
        ASSERT_TRUE(launch.waitForFinished(10000));
        const bool launched = launch.exitCode() == 0;
        // gio's actual result must match the prediction for that path: a wrong "cannot start"
        // fails the test as surely as a failed launch does.
        EXPECT_EQ(launched, platform::DesktopLauncherCanStart(association.program)) << launch.readAllStandardError().toStdString();
        if (!launched)
            continue;
        // gio may return before the script has written anything, so this polls up to 100 times 50
        // ms, five seconds in all.
        for (int wait = 0; wait < 100 && !QFileInfo::exists(record); ++wait)
            QThread::msleep(50);
        EXPECT_EQ(Read(record), "-loadcob\n/tmp/a b.cob\n");
    }
}
