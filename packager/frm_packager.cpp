// Parcelon's window: made and closed, its definition shown in its fields and
// read back from them, and New. The commands are in the frm_packager_*.cpp files.
#include "frm_packager.h"

#include "core/ui_common/detach_from_children.h"
#include "core/ui_common/fixed_dialog.h"
#include "core/ui_common/game_text.h"
#include "core/ui_common/path_routines.h"
#include "packager_messages.h"
#include "platform/qt/text_codec.h"
#include "title_length_validator.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <optional>

namespace packager {

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;

} // namespace

frmPackager::frmPackager(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPackager"));
    // A fixed single border without a maximize button.
    setWindowFlags(ui_common::FixedBorderFlags(Qt::Window | Qt::WindowMinimizeButtonHint));
    BuildControls();
    BuildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (const QScreen* display = screen())
        move(display->availableGeometry().center() - rect().center());
    setAcceptDrops(true);
    ReadMRUFiles();
    UpdateMRUMenu();
    NewPackageDefinition();
    DisplayPackageDefinition();
}

frmPackager::~frmPackager()
{
    ui_common::DetachFromChildren(*this);
}

void frmPackager::NewPackageDefinition()
{
    definition_ = package::NewPackageDefinition();
    entries_.clear();
    packagePathOutsideDefinition_.clear();
    package_.Title.clear();
    package_.Files.clear();
    packageFile_.reset();
    definitionPath_.clear();
    definitionFile_.Forget();
}

void frmPackager::DisplayPackageDefinition()
{
    setWindowTitle((definitionPath_.empty() ? QStringLiteral("UntitledPackage")
                                            : ui_common::GetFileNameFromPath(platform::FromUtf8(definitionPath_))) +
                   QStringLiteral(" - Parcelon"));
    const QString title = platform::FromCp1252(definition_.Title);
    titleLimit_->AllowLength(static_cast<int>(title.size()));
    txtTitle_->setText(title);
    FillFileList();
    cmdFileExtract_->setEnabled(package_.FileCount() > 0);
    chkCompress_->setChecked(definition_.CompressFiles);
    chkCreatures2_->setChecked(definition_.Creatures2);
    if (isVisible())
        txtTitle_->setFocus();
}

void frmPackager::UpdatePackageDefinition()
{
    UpdateTitle();
    UpdateOption(chkCompress_, definition_.CompressFiles);
    UpdateOption(chkCreatures2_, definition_.Creatures2);
}

// Titles are kept without the spaces at their ends, so an unchanged box never
// counts as a change.
void frmPackager::UpdateTitle()
{
    const QString typed = txtTitle_->text().trimmed();
    // A character the package cannot hold is refused, and the box shows the
    // stored title again before the box takes the focus from it.
    if (const std::optional<char32_t> refused = platform::FirstCharacterOutsideCp1252(typed)) {
        txtTitle_->setText(platform::FromCp1252(definition_.Title));
        ui_common::ShowOutsideCp1252Refusal(*refused, kProgramTitle);
        return;
    }
    const std::string title = platform::ToCp1252(typed);
    if (title != definition_.Title) {
        definition_.Title = title;
        definition_.Modified = true;
    }
}

void frmPackager::UpdateOption(QCheckBox* box, bool& option)
{
    if (box->isChecked() != option) {
        option = box->isChecked();
        definition_.Modified = true;
    }
}

bool frmPackager::AskToSave(const char* question)
{
    UpdatePackageDefinition();
    if (!definition_.Modified)
        return true;
    switch (Say(question, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes: return SaveDefinition();
    case MessageAnswer::No: return true;
    default: return false;
    }
}

void frmPackager::New()
{
    if (!AskToSave("Do you want to save changes to this package definition?"))
        return;
    NewPackageDefinition();
    DisplayPackageDefinition();
}

bool frmPackager::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the title box selects its whole text.
    if (watched == txtTitle_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtTitle_, &QLineEdit::selectAll);
    return QMainWindow::eventFilter(watched, event);
}

void frmPackager::closeEvent(QCloseEvent* event)
{
    if (!AskToSave("Save changes to this package definition?")) {
        event->ignore();
        return;
    }
    WriteMRUFiles();
    event->accept();
}

} // namespace packager
