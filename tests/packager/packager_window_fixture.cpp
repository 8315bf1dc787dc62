/*
 * Helpers shared by the packager window's tests: reading and selecting rows of the window's file
 * list, dropping files onto a widget through real Qt drag events, and writing a package into the
 * sandbox for the window to open. PrintTo lets gtest show QStrings as quoted text in failure
 * messages.
 */
#include "packager_window_fixture.h"

#include "core/package/zlib_api.h"
#include "test_sandbox.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace packagertest {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QStringList PackagerWindowFixture::ListTexts()
{
    QStringList texts;
    for (int row = 0; row < List()->count(); ++row)
        texts << List()->item(row)->text();
    return texts;
}

void PackagerWindowFixture::Select(const QString& text)
{
    const auto items = List()->findItems(text, Qt::MatchExactly);
    // Exactly one row must match. The failure names the text, and this ASSERT leaves only this
    // helper, not the calling test.
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    items.front()->setSelected(true);
}

void PackagerWindowFixture::Drop(const std::vector<std::string>& paths, QWidget* target)
{
    // With no target, the drop goes to the window itself.
    if (target == nullptr)
        target = &window;
    QMimeData data;
    QList<QUrl> urls;
    for (const auto& path : paths)
        urls << QUrl::fromLocalFile(Q(path));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Qt delivers a drop only to a widget that accepted the drag's enter event, so a refused enter
    // stops here before the drop is sent.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

std::string PackagerWindowFixture::SavedPackage(const std::string& name, std::vector<package::PackageFile> files,
                                                std::uint8_t flags)
{
    package::Package package;
    package.Flags = flags;
    package.Title = "Fish";
    package.Files = std::move(files);
    const std::string path = testsupport::SandboxPath(name);
    // This uses EXPECT rather than ASSERT, so a failed save is recorded but the path is still
    // returned.
    EXPECT_TRUE(package::SavePackageFile(path, package, package::LinkedZlib()));
    return path;
}

} // namespace packagertest
