/*
 * A dialog of eight check boxes whose states become one attribute value. The constructor builds
 * the boxes with captions chosen by cobType, and for cobType 1 links boxes 6 and 7 so that
 * checking either disables the other. Display runs the dialog modally. Insert is the only step
 * that clears cancelled_; it packs the boxes through AttributeValue and accepts.
 */
#include "frm_attributes.h"

#include "core/ui_common/detach_from_children.h"
#include "core/ui_common/fixed_dialog.h"
#include "insert_results.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

namespace scripting {

namespace {

// Indexes 0 to 5 take the shared captions; 6 and 7 read Wallbound and Groundbound for cobType 1
// and Can Collide and Has Gravity for any other value.
QString AttributeCaption(int index, int32_t cobType)
{
    static const char* const shared[] = {"Carryable", "Mouseable", "Activateable", "Container",
                                         "Invisible", "Floatable"};
    if (index < 6)
        return QLatin1String(shared[index]);
    if (cobType == 1)
        return index == 6 ? QStringLiteral("Wallbound") : QStringLiteral("Groundbound");
    return index == 6 ? QStringLiteral("Can Collide") : QStringLiteral("Has Gravity");
}

} // namespace

frmAttributes::frmAttributes(QWidget* owner, int32_t cobType) : QDialog(owner), cobType_(cobType)
{
    BuildControls();
    ui_common::MakeFixedDialog(this, QStringLiteral("Attributes"));
    if (cobType_ == 1)
        KeepGroundRulesExclusive();
}

frmAttributes::~frmAttributes()
{
    ui_common::DetachFromChildren(*this);
}

void frmAttributes::BuildControls()
{
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < 8; ++i) {
        chkAttribute[i] = new QCheckBox(AttributeCaption(i, cobType_), this);
        chkAttribute[i]->setObjectName(QStringLiteral("chkAttribute%1").arg(i));
        // Two columns of four: row i % 4, column i / 4, so box 5 lands in row 1, column 1.
        layout->addWidget(chkAttribute[i], i % 4, i / 4);
    }
    cmdInsertAttribute = new QPushButton(QStringLiteral("&Insert"), this);
    cmdInsertAttribute->setObjectName(QStringLiteral("cmdInsertAttribute"));
    cmdInsertAttribute->setDefault(true);
    // The button sits in row 4, spanning both columns; as the default button it makes Enter
    // insert.
    layout->addWidget(cmdInsertAttribute, 4, 0, 1, 2, Qt::AlignRight);
    connect(cmdInsertAttribute, &QPushButton::clicked, this, &frmAttributes::Insert);
}

// In Creatures 1 an object is either wall- or groundbound.
void frmAttributes::KeepGroundRulesExclusive()
{
    // Each lambda uses the box it changes as its context, so the connection ends when that box is
    // destroyed.
    connect(chkAttribute[6], &QCheckBox::toggled, chkAttribute[7], [this](bool on) { chkAttribute[7]->setEnabled(!on); });
    connect(chkAttribute[7], &QCheckBox::toggled, chkAttribute[6], [this](bool on) { chkAttribute[6]->setEnabled(!on); });
}

int16_t frmAttributes::Display()
{
    // Reset on every call so that a dialog left by Esc or the close box reads as cancelled even
    // after an earlier Insert.
    cancelled_ = true;
    exec();
    return cancelled_ ? int16_t{-1} : value_;
}

void frmAttributes::Insert()
{
    // Each box's checked state is collected in index order, the order AttributeValue is given.
    std::array<bool, 8> checked{};
    for (int i = 0; i < 8; ++i)
        checked[i] = chkAttribute[i]->isChecked();
    value_ = AttributeValue(checked);
    cancelled_ = false;
    accept();
}

} // namespace scripting
