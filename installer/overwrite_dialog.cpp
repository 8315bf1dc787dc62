/*
 * Asks whether an existing file may be replaced, with four buttons that each end the modal dialog
 * with their own code from 1 to 4. The override of reject does nothing, so Escape cannot end the
 * dialog. Ask builds the dialog, runs it and returns the code of the button that was pressed.
 */
#include "overwrite_dialog.h"

#include "core/ui_common/detach_from_children.h"
#include "dialog_units.h"

#include <QLabel>
#include <QPushButton>

namespace installer {

OverwriteDialog::OverwriteDialog(const QString& fileName, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("IDD_OVERWRITE"));
    setWindowTitle(QStringLiteral("Overwrite"));
    const DialogUnits units(*this);
    setFixedSize(units.Size(226, 58));

    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("IDC_OVERWRITETEXT"));
    // The name comes from the package: shown as it is, never read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->setWordWrap(true);
    QString question = QStringLiteral("%s already exists. Do you wish to overwrite it?");
    question.replace(QStringLiteral("%s"), fileName);
    text->setText(question);
    units.Place(*text, 7, 7, 212, 24);

    QPushButton* yes = AddAnswer(QStringLiteral("&Yes"), 1, 7);
    QPushButton* yesToAll = AddAnswer(QStringLiteral("Yes to &all"), 2, 61);
    QPushButton* no = AddAnswer(QStringLiteral("&No"), 3, 115);
    QPushButton* noToAll = AddAnswer(QStringLiteral("No to a&ll"), 4, 169);
    yesToAll->setObjectName(QStringLiteral("IDC_YESTOALL"));
    noToAll->setObjectName(QStringLiteral("IDC_NOTOALL"));
    // No is the default, so Enter keeps the file; no button is auto-default, so focus moving
    // elsewhere does not change that.
    no->setDefault(true);
    // The tab order is Yes, No, No to all, Yes to all, which is not the left-to-right order on
    // screen.
    setTabOrder(yes, no);
    setTabOrder(no, noToAll);
    setTabOrder(noToAll, yesToAll);
    no->setFocus();
}

OverwriteDialog::~OverwriteDialog()
{
    ui_common::DetachFromChildren(*this);
}

QPushButton* OverwriteDialog::AddAnswer(const QString& text, int answer, int x)
{
    auto* button = new QPushButton(text, this);
    button->setAutoDefault(false);
    DialogUnits(*this).Place(*button, x, 37, 50, 14);
    // done(answer) makes exec, and with it Ask, return that button's code.
    connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
    return button;
}

int OverwriteDialog::Ask(const QString& fileName, QWidget* owner)
{
    OverwriteDialog dialog(fileName, owner);
    return dialog.exec();
}

} // namespace installer
