/*
 * Sets the document view's controls and four window actions to the state one of three layouts
 * gives them. ApplyCommon first handles what depends only on whether the layout is the Creatures 1
 * one: the name caption, which controls and tabs are shown, and the description's background.
 * ApplyLayout then enables controls by whether the document can be edited at all and whether an
 * agent is chosen. It gates the inject commands on which games the settings report as installed.
 */
#include "document_view_layout.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <initializer_list>

namespace editor {
namespace {

void SetEnabled(std::initializer_list<QWidget*> widgets, bool enabled)
{
    // Each widget in the list gets the same state.
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

void SetVisible(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

// Only the Creatures 1 or not split matters here. The expiration frame and the Creatures 2 check
// box end up shown and enabled in every layout.
void ApplyCommon(const DocumentView& v, bool creatures1)
{
    v.lblCOBName->setText(creatures1 ? QStringLiteral("&Name:") : QStringLiteral("Agent &Name:"));
    v.lblCOBName->adjustSize();
    // The label's mnemonic focuses the control that holds the name in this layout: the line edit
    // for Creatures 1, the agent list otherwise.
    v.lblCOBName->setBuddy(creatures1 ? static_cast<QWidget*>(v.txtCOBName) : v.cboAgentName);
    v.txtCOBName->setVisible(creatures1);
    SetVisible({v.cboAgentName, v.cmdAddAgent, v.cmdDeleteAgent, v.lblDescription, v.txtDescription}, !creatures1);
    QPalette palette = v.txtDescription->palette();
    // The description's base colour becomes the style's button colour in the Creatures 1 layout,
    // where the box is also hidden, and the standard base colour otherwise.
    palette.setColor(QPalette::Base, v.txtDescription->style()->standardPalette().color(
                                         creatures1 ? QPalette::Button : QPalette::Base));
    v.txtDescription->setPalette(palette);
    // The tabs at index 1 and 4 are shown only outside the Creatures 1 layout.
    v.tabMain->setTabVisible(1, !creatures1);
    v.tabMain->setTabVisible(4, !creatures1);
    v.fraQuantity->setVisible(creatures1);
    v.fraInjections->setVisible(!creatures1);
    v.fraExpiration->setVisible(true);
    SetVisible({v.cmdAuthorInformation, v.cmdEmbeddedFiles}, !creatures1);
    v.chkCreatures2COB->setVisible(true);
    v.chkCreatures2COB->setEnabled(true);
}

} // namespace

void ApplyLayout(const DocumentView& v, const LayoutMenuItems& items, ViewLayout layout,
                 const scripting::GameInstallations& games)
{
    const bool creatures1 = layout == ViewLayout::Creatures1;
    const bool agent = layout == ViewLayout::Creatures2WithAgent;
    // Creatures 1 is always editable. Creatures 2 is editable only with an agent chosen, so a
    // Creatures 2 document without agents disables the tabs, the expiration boxes and the script
    // commands.
    const bool editable = creatures1 || agent;
    ApplyCommon(v, creatures1);

    v.tabMain->setEnabled(editable);
    SetEnabled({v.txtExpirationDay, v.txtExpirationMonth, v.txtExpirationYear}, editable);
    v.cmdAddInstallScript->setEnabled(creatures1);
    SetEnabled({v.cmdEditInstallScript, v.cmdDeleteInstallScript, v.cmdAddObjectScript, v.cmdEditObjectScript,
                v.cmdDeleteObjectScript},
               editable);
    // The remover-script and required-file controls follow the chosen agent only in Creatures 2
    // layouts. In the Creatures 1 layout their enabled state is left as it was.
    if (!creatures1) {
        SetEnabled({v.cmdEditRemoverScript, v.cmdDeleteRemoverScript, v.cmdImportRemoverScript,
                    v.cmdExportRemoverScript, v.fraRequiredFiles, v.cmdAddRequiredFile, v.cmdDeleteRequiredFile},
                   agent);
        v.cmdPictureExport->setEnabled(agent);
    }
    v.cmdInjectInstallScript->setEnabled(agent && games.Creatures2Installed);
    v.cmdInjectRemoverScript->setEnabled(agent && games.Creatures2Installed);
    // The object-script inject button starts disabled in every layout. The window's
    // UpdateInjectButton enables it when that list gets a selection.
    v.cmdInjectObjectScript->setEnabled(false);
    SetEnabled({v.cmdPictureImport, v.lblPictureWidth, v.lblPictureHeight}, editable);

    items.mnuFileImportCOS->setEnabled(editable);
    items.mnuFileExportCOS->setEnabled(editable);
    items.mnuToolsInjectCOB->setText(creatures1 ? QStringLiteral("Inject COB") : QStringLiteral("Inject Agent"));
    // For Creatures 1 only the Creatures 1 installation counts. For Creatures 2 the command also
    // needs a chosen agent.
    items.mnuToolsInjectCOB->setEnabled(creatures1 ? games.Creatures1Installed : agent && games.Creatures2Installed);
    items.mnuToolsRemoveAgent->setEnabled(agent);
}

} // namespace editor
