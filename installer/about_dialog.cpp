/*
 * Builds the fixed-size About box for the installer, placing its icon, three wrapped labels and an
 * OK button in dialog units measured from the dialog's font. OK accepts the dialog, and since
 * reject does nothing here, closeEvent accepts as well, so the close box still ends the dialog.
 */
#include "about_dialog.h"

#include "core/ui_common/detach_from_children.h"
#include "dialog_units.h"
#include "installer_icon.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#ifndef DROVANE_HOME_PAGE
#define DROVANE_HOME_PAGE "https://drovane.example.org/"
#endif

namespace installer {

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("IDD_ABOUT"));
    setWindowTitle(QStringLiteral("About Deployra"));
    const DialogUnits units(*this);
    // 201 by 87 dialog units; with a base of 7 by 16 pixels this is 352 by 174 pixels.
    setFixedSize(units.Size(201, 87));

    auto* icon = new QLabel(this);
    icon->setPixmap(InstallerIcon().pixmap(32, 32));
    units.Place(*icon, 7, 7, 21, 20);

    auto addText = [&](const QString& text, int y, int height) {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        units.Place(*label, 40, y, 154, height);
        return label;
    };
    addText(QStringLiteral("Deployra v1.44"), 7, 10);
    addText(QStringLiteral("Installs add-on files for Creatures 1 and 2."), 20, 10);
    // The home page address is appended to the sentence, and it can be selected with the mouse so
    // that it can be copied.
    QLabel* homePage = addText(QStringLiteral("To find out more about Parcelon and Deployra, visit the Zephyd homepage at ") +
                                   QStringLiteral(DROVANE_HOME_PAGE),
                               33, 28);
    homePage->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // Being the default button, OK is also what Enter presses.
    ok->setDefault(true);
    units.Place(*ok, 76, 66, 50, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

AboutDialog::~AboutDialog()
{
    ui_common::DetachFromChildren(*this);
}

void AboutDialog::closeEvent(QCloseEvent* event)
{
    // Since reject does nothing, Qt's own close handling would not end the dialog, so closing is
    // turned into accept.
    event->accept();
    accept();
}

} // namespace installer
