/*
 * Three digit-only boxes for family, genus and species, combined by BuildClassNumber when Insert
 * is pressed. A refused part shows ClassPartMessage and puts the focus back in that part's box,
 * leaving the dialog open. A built number is stored and the dialog accepted. Display returns -1
 * when the dialog closed any other way.
 */
#include "frm_class.h"

#include "core/ui_common/detach_from_children.h"
#include "entry_boxes.h"
#include "core/ui_common/fixed_dialog.h"
#include "insert_results.h"

#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace scripting {

frmClass::frmClass(QWidget* owner) : QDialog(owner)
{
    // The grid is installed before the boxes are added because AddNumberBox reaches it through
    // layout().
    auto* layout = new QGridLayout(this);
    // Each box starts with "0", and the three share row 1 in columns 0 to 2 under their labels in
    // row 0.
    txtFamilyNumber = AddNumberBox(QStringLiteral("&Family"), "txtFamilyNumber", 0);
    txtGenusNumber = AddNumberBox(QStringLiteral("&Genus"), "txtGenusNumber", 1);
    txtSpeciesNumber = AddNumberBox(QStringLiteral("S&pecies"), "txtSpeciesNumber", 2);
    cmdInsertClass = new QPushButton(QStringLiteral("I&nsert"), this);
    cmdInsertClass->setObjectName(QStringLiteral("cmdInsertClass"));
    cmdInsertClass->setDefault(true);
    // The button goes in row 2, column 2, below the species box.
    layout->addWidget(cmdInsertClass, 2, 2);
    connect(cmdInsertClass, &QPushButton::clicked, this, &frmClass::Insert);
    ui_common::MakeFixedDialog(this, QStringLiteral("Class"));
}

frmClass::~frmClass()
{
    ui_common::DetachFromChildren(*this);
}

QLineEdit* frmClass::AddNumberBox(const QString& label, const char* name, int column)
{
    // The cast relies on the constructor having installed a QGridLayout.
    auto* layout = static_cast<QGridLayout*>(this->layout());
    auto* caption = new QLabel(label, this);
    auto* box = new QLineEdit(QStringLiteral("0"), this);
    box->setObjectName(QLatin1String(name));
    MakeNumberBox(box);
    // The buddy lets the label's & key move the focus into the box.
    caption->setBuddy(box);
    layout->addWidget(caption, 0, column);
    layout->addWidget(box, 1, column);
    return box;
}

int32_t frmClass::Display()
{
    cancelled_ = true;
    exec();
    // -1 is the cancelled value; callers insert only a value of 0 or more.
    return cancelled_ ? -1 : value_;
}

void frmClass::Insert()
{
    const ClassNumber result = BuildClassNumber(txtFamilyNumber->text(), txtGenusNumber->text(),
                                                txtSpeciesNumber->text());
    if (result.refused) {
        platform::ShowMessageBox(platform::ToUtf8(ClassPartMessage(*result.refused)), "Zephyd",
                                 platform::MessageIcon::Exclamation);
        // Any refused part other than Family or Genus gets the species box.
        QLineEdit* box = *result.refused == ClassPart::Family  ? txtFamilyNumber
                         : *result.refused == ClassPart::Genus ? txtGenusNumber
                                                               : txtSpeciesNumber;
        box->setFocus();
        return;
    }
    value_ = result.number;
    cancelled_ = false;
    accept();
}

} // namespace scripting
