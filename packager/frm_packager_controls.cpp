// Parcelon's window as it was drawn: its controls, their arrangement and its
// menus, each wired to the command it starts.
#include "frm_packager.h"

#include "core/ui_common/frm_about.h"
#include "core/ui_common/sorted_list.h"
#include "packager_messages.h"
#include "title_length_validator.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

namespace packager {

namespace {

// Passed to TitleLengthValidator below as the limit for what is typed into the title field.
constexpr int kTypedTitleLimit = 30;

// Sizes are kept in twips, as the window was drawn: 15 to a pixel.
QSize Twips(int width, int height)
{
    // Integer division drops the remainder, so Twips(2535, 0) gives a width of 169 pixels and a
    // height of 0.
    return {width / 15, height / 15};
}

} // namespace

void frmPackager::BuildControls()
{
    // The window owns this widget as its parent, so every control created on it is deleted with
    // the window.
    auto* client = new QWidget(this);
    client->setMinimumSize(Twips(6855, 4215));
    setCentralWidget(client);

    lblPackageTitle_ = new QLabel(QStringLiteral("&Package Title"), client);
    txtTitle_ = new QLineEdit(client);
    txtTitle_->setObjectName(QStringLiteral("txtTitle"));
    txtTitle_->setMinimumWidth(Twips(2535, 0).width());
    // The validator's parent is the title field, so it is deleted with the field; titleLimit_
    // keeps a pointer to it.
    titleLimit_ = new TitleLengthValidator(kTypedTitleLimit, txtTitle_);
    txtTitle_->setValidator(titleLimit_);
    // The window's own eventFilter sees the title field's events before the field handles them.
    txtTitle_->installEventFilter(this);
    // A file dropped on the title is a file for the list, not text for the title.
    txtTitle_->setAcceptDrops(false);
    // With the field as buddy, the label's Alt+P mnemonic moves focus to the title field.
    lblPackageTitle_->setBuddy(txtTitle_);
    // editingFinished fires on Return or when the field loses focus, and only then is the title
    // copied by UpdateTitle.
    connect(txtTitle_, &QLineEdit::editingFinished, this, &frmPackager::UpdateTitle);

    lblStatus_ = new QLabel(client);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cmdBuild_ = new QPushButton(QStringLiteral("&Build"), client);
    cmdBuild_->setObjectName(QStringLiteral("cmdBuild"));
    connect(cmdBuild_, &QPushButton::clicked, this, &frmPackager::BuildPackage);

    fraFiles_ = new QGroupBox(QStringLiteral("F&iles"), client);
    lstFiles_ = new QListWidget(fraFiles_);
    lstFiles_->setObjectName(QStringLiteral("lstFiles"));
    ui_common::MakeSortedList(*lstFiles_);
    // Shift and Ctrl selection let several rows be chosen, and RemoveFiles and ExtractFiles act on
    // every selected row.
    lstFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmdFileAdd_ = new QPushButton(QStringLiteral("&Add..."), fraFiles_);
    cmdFileAdd_->setObjectName(QStringLiteral("cmdFileAdd"));
    connect(cmdFileAdd_, &QPushButton::clicked, this, &frmPackager::AddFiles);
    cmdFileRemove_ = new QPushButton(QStringLiteral("&Remove"), fraFiles_);
    cmdFileRemove_->setObjectName(QStringLiteral("cmdFileRemove"));
    connect(cmdFileRemove_, &QPushButton::clicked, this, &frmPackager::RemoveFiles);
    cmdFileExtract_ = new QPushButton(QStringLiteral("&Extract..."), fraFiles_);
    cmdFileExtract_->setObjectName(QStringLiteral("cmdFileExtract"));
    connect(cmdFileExtract_, &QPushButton::clicked, this, &frmPackager::ExtractFiles);

    chkCompress_ = new QCheckBox(QStringLiteral("&Compress"), fraFiles_);
    chkCompress_->setObjectName(QStringLiteral("chkCompress"));
    // clicked is emitted only by the user, not by setChecked, so showing a definition does not
    // feed its values back through UpdateOption.
    connect(chkCompress_, &QCheckBox::clicked, this, [this] { UpdateOption(chkCompress_, definition_.CompressFiles); });
    chkCreatures2_ = new QCheckBox(QStringLiteral("&Creatures 2"), fraFiles_);
    chkCreatures2_->setObjectName(QStringLiteral("chkCreatures2"));
    connect(chkCreatures2_, &QCheckBox::clicked, this, [this] { UpdateOption(chkCreatures2_, definition_.Creatures2); });

    // Runs last, because the layout reads every member pointer created above.
    LayOutControls(*client);
}

// The arrangement of the window as it was drawn: title and Build across the
// top, the list with its buttons and the two options in the frame below. The
// controls keep at least their drawn sizes and grow to show their captions in
// the desktop's font, and the window grows with them where it must.
void frmPackager::LayOutControls(QWidget& client)
{
    // 1095 by 375 twips is 73 by 25 pixels, the least size for all four buttons.
    const QSize buttonSize = Twips(1095, 375);
    for (QPushButton* button : {cmdBuild_, cmdFileAdd_, cmdFileRemove_, cmdFileExtract_})
        button->setMinimumSize(buttonSize);

    auto* top = new QGridLayout;
    top->setContentsMargins(0, 0, 0, 0);
    // The label sits alone in row 0; the title, status and Build share row 1.
    top->addWidget(lblPackageTitle_, 0, 0);
    top->addWidget(txtTitle_, 1, 0);
    top->addWidget(lblStatus_, 1, 1);
    top->addWidget(cmdBuild_, 1, 2);
    // Only the status column stretches, so extra width goes to the status text and Build stays at
    // the right edge.
    top->setColumnStretch(1, 1);
    top->setVerticalSpacing(2);

    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 0, 0, 0);
    // 720 - 240 - 375 = 105 twips, which is 7 pixels between the side buttons.
    side->setSpacing(Twips(0, 720 - 240 - 375).height());
    for (QPushButton* button : {cmdFileAdd_, cmdFileRemove_, cmdFileExtract_})
        side->addWidget(button);
    // The stretch pushes the two options to the bottom of the frame, below the buttons.
    side->addStretch(1);
    side->addWidget(chkCompress_);
    side->addWidget(chkCreatures2_);

    // Constructing the layout with the group box as parent installs it on the frame.
    auto* files = new QHBoxLayout(fraFiles_);
    files->addWidget(lstFiles_, 1);
    files->addLayout(side);

    // The window grows with this layout, and fraFiles_, with stretch 1, takes any extra height;
    // the margin is 120 / 15 = 8 pixels on each side.
    auto* whole = new QVBoxLayout(&client);
    const int margin = Twips(120, 0).width();
    whole->setContentsMargins(margin, margin, margin, margin);
    whole->addLayout(top);
    whole->addWidget(fraFiles_, 1);
}

void frmPackager::BuildMenus()
{
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // The connection uses this as its context, so it ends when the window is destroyed; the action
    // is returned so that callers can keep it.
    auto add = [&](QMenu* menu, const char* name, const QString& caption, QKeySequence shortcut, auto command) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    add(mnuFile, "mnuFileNew", QStringLiteral("&New Package Definition"), QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { New(); });
    add(mnuFile, "mnuFileOpen", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { Open(); });
    mnuFile->addSeparator();
    add(mnuFile, "mnuFileSave", QStringLiteral("&Save Package Definition"), QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { SaveDefinition(); });
    add(mnuFile, "mnuFileSaveAs", QStringLiteral("Save Package Definition &As..."), QKeySequence(),
        [this] { SaveDefinitionAs(); });
    mnuFile->addSeparator();
    add(mnuFile, "mnuFileBuild", QStringLiteral("&Build Package"), QKeySequence(Qt::CTRL | Qt::Key_B),
        [this] { BuildPackage(); });
    mnuFile->addSeparator();
    // Each recent-file slot gets an action with an empty caption; UpdateMRUMenu later sets its
    // text and visibility, and i is captured by value so each action opens its own slot's path
    // when triggered.
    for (int i = 0; i < settings::MRUFiles::kCount; ++i) {
        const QByteArray name = "mnuFileMRUFile" + QByteArray::number(i);
        mnuFileMRUFile_[i] = add(mnuFile, name.constData(), QString(), QKeySequence(),
                                 [this, i] { OpenFileByExtension(recentFiles_.Item(i)); });
    }
    // Kept so that UpdateMRUMenu can hide this separator when no recent file is shown.
    mnuFileSeparator4_ = mnuFile->addSeparator();
    add(mnuFile, "mnuFileExit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });

    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    add(mnuHelp, "mnuHelpAbout", QStringLiteral("&About..."), QKeySequence(), [this] {
        // The dialog lives on the stack and is modal, so it is destroyed when exec returns.
        ui_common::frmAbout about(QString::fromLatin1(kProgramTitle), ui_common::BuildVersion(), this);
        about.exec();
    });
}

} // namespace packager
