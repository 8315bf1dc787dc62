#pragma once

// Parcelon's window as the program shows it, its message boxes and file
// dialogs answered by the test, with the list and package helpers the
// window's tests share.
#include "core/package/package_files.h"
#include "packager/frm_packager.h"
#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "window_child.h"

#include <QListWidget>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

void PrintTo(const QString& text, std::ostream* out);

namespace packagertest {

QString Q(const std::string& text);

class PackagerWindowFixture : public testing::Test {
protected:
    PackagerWindowFixture() { window.show(); }

    QListWidget* List() { return testsupport::ChildOf<QListWidget>(window, "lstFiles"); }
    QStringList ListTexts();
    void Select(const QString& text);
    void Drop(const std::vector<std::string>& paths, QWidget* target = nullptr);
    // A package on disk, as a plain file.
    std::string SavedPackage(const std::string& name, std::vector<package::PackageFile> files,
                             std::uint8_t flags = package::FlagCompressed);

    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    packager::frmPackager window;
};

} // namespace packagertest
