#include "platform/qt/desktop_association.h"

#include "test_sandbox.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using platform::DesktopAssociation;

namespace {

QString DataFile(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + name;
}

QString MimeAppsList()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mimeapps.list");
}

std::string Read(const QString& path)
{
    return testsupport::ReadFileOrMissing(path.toStdString());
}

void Write(const QString& path, const std::string& text)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
}

DesktopAssociation CobAssociation()
{
    return {QStringLiteral("cob"),
            QStringLiteral("application/x-zephyd-cob"),
            QStringLiteral("Creatures Object File"),
            QStringLiteral("Zephyd"),
            QStringLiteral("/opt/my tools/zephyd"),
            {QStringLiteral("-loadcob")}};
}

const QString kPackage = QStringLiteral("mime/packages/drovane-zephyd-cob.xml");
const QString kEntry = QStringLiteral("applications/drovane-zephyd-cob.desktop");

} // namespace

TEST(DesktopAssociation, DataFoldersAreTheSandboxes)
{
    EXPECT_EQ(DataFile(QString()).toStdString(), testsupport::SandboxPath("data/"));
}

TEST(DesktopAssociation, RegisteringWritesTypeEntryAndDefault)
{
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
                                    "image/png=viewer.desktop;\napplication/x-zephyd-cob=drovane-zephyd-cob.desktop;\n");
}

TEST(DesktopAssociation, ANewListGetsItsSection)
{
    ASSERT_TRUE(platform::RegisterDesktopAssociation(CobAssociation()));
    EXPECT_EQ(Read(MimeAppsList()), "[Default Applications]\napplication/x-zephyd-cob=drovane-zephyd-cob.desktop;\n");
}

TEST(DesktopAssociation, RemovingTakesOutOursOnly)
{
    ASSERT_TRUE(platform::RegisterDesktopAssociation(CobAssociation()));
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
