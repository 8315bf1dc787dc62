#pragma once

#include "editor/frm_zephyd.h"

#include "core/document/cob.h"
#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "test_sandbox.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <string>

namespace testsupport {

// The main window started as the program starts it, with its message boxes
// and file dialogs answered by the test.
struct ZephydWindow {
    platform::MessageRecorder messages;
    platform::FileDialogAnswerer dialogs;
    editor::frmZephyd window;
    explicit ZephydWindow(const QStringList& arguments = {}) { window.Start(arguments); }
    editor::DocumentView& v() { return window.View(); }
    document::COB& cob() { return window.CurrentCOB(); }

    // File > Open of path, as the menu runs it.
    void Open(const std::string& path)
    {
        dialogs.Choose(path);
        window.mnuFileOpen()->trigger();
    }
    // File > Save As, the user typing name and choosing the filter of that index.
    void SaveAs(const std::string& path, int filterIndex)
    {
        dialogs.Choose(path, filterIndex);
        window.mnuFileSaveAs()->trigger();
    }
};

// A saved Creatures 1 object file named name.
inline std::string WriteCreatures1File(const std::string& fileName, const std::string& name)
{
    document::COB cob;
    cob.SetCOBType(1);
    cob.SetsCOBName(name);
    const std::string path = SandboxPath(fileName);
    cob.Save(path);
    return path;
}

// A saved Creatures 2 object file with one agent of each name.
inline std::string WriteCreatures2File(const std::string& fileName, std::initializer_list<const char*> names)
{
    document::COB cob;
    cob.SetCOBType(2);
    for (const char* name : names) {
        cob.SetSelectedAgent(cob.AddAgent());
        cob.SetsCOBName(name);
        cob.SetsCOBDescription(std::string("About ") + name);
    }
    cob.SetSelectedAgent(0);
    const std::string path = SandboxPath(fileName);
    cob.Save(path);
    return path;
}

// The document that a file reads as.
inline document::COB ReadBack(const std::string& path)
{
    document::COB cob;
    cob.LoadCOBFile(path);
    return cob;
}

} // namespace testsupport
