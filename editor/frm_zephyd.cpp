#include "frm_zephyd.h"

#include "field_commit.h"
#include "game_tool_commands.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace editor {

frmZephyd::frmZephyd(QWidget* parent)
    : QMainWindow(parent), cob_(std::make_unique<document::COB>()), fieldCommit_(std::make_unique<FieldCommit>())
{
    setWindowTitle(QStringLiteral("Zephyd"));
    BuildMenus();
    lblStatus_ = new QLabel(QStringLiteral("Ready..."), this);
    lblStatus_->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(lblStatus_, 1);
    ctlTimer_ = new QTimer(this);
    // Last, so that the document view's Inject buttons are there to connect.
    new GameToolCommands(*this);
}

frmZephyd::~frmZephyd() = default;

void frmZephyd::BuildMenus()
{
    mnuFile_ = menuBar()->addMenu(QStringLiteral("&File"));
    mnuTools_ = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuHelp_ = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuToolsStartCreatures1_ = new QAction(this);
    mnuToolsStartCreatures2_ = new QAction(this);
    mnuToolsInjectCOB_ = new QAction(this);
    mnuToolsRemoveAgent_ = new QAction(this);
}

void frmZephyd::Start(const QStringList&, const ChooseDefaultGame& chooseDefaultGame)
{
    LoadSettings(settings_, chooseDefaultGame);
    show();
}

QString frmZephyd::HelpFile() const
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Zephyd.hlp");
}

void frmZephyd::SetStatus(const QString& text)
{
    lblStatus_->setText(text);
}

void frmZephyd::ShowCOB() {}
void frmZephyd::StoreControlValue(QWidget*) {}
void frmZephyd::StoreActiveControl() {}
void frmZephyd::UpdateCaption() {}
void frmZephyd::DrawPicture() {}

platform::FileDialogResult frmZephyd::ShowFileDialog(platform::FileDialogRequest request)
{
    return platform::ShowFileDialog(request);
}

void frmZephyd::NewCOB() {}
void frmZephyd::LoadCOB(const QString&) {}
bool frmZephyd::SaveCOB(const QString&) { return false; }
bool frmZephyd::SaveCOBAs() { return false; }
void frmZephyd::UpdateMRUMenu() {}

void frmZephyd::closeEvent(QCloseEvent* event)
{
    SaveSettings(settings_);
    event->accept();
}

bool frmZephyd::eventFilter(QObject* watched, QEvent* event)
{
    return QMainWindow::eventFilter(watched, event);
}

} // namespace editor
