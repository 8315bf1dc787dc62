/*
 * Shows a document's author block in a fixed-size dialog and writes it back on OK. The constructor
 * builds the controls, lays them out and then fills them through Form_Load, which needs every
 * control to exist. The checkbox switches the fields on and off. OK either turns the block off, or
 * checks the texts, the date, the version and the revision in that order and then stores them
 * through the document's setters, marking it changed. The eight line edits share one event filter
 * that selects their text when they get the focus, and four of them let through only the digits
 * typed.
 */
#include "frm_author_information.h"

#include "core/document/cob.h"
#include "core/ui_common/detach_from_children.h"
#include "core/ui_common/fixed_dialog.h"
#include "core/ui_common/game_text.h"
#include "core/ui_common/text_box_routines.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace editor {

namespace {

// Index 0 is month 1: Form_Load selects month - 1 and EnteredDate reads the index plus 1, so this
// order must run January to December.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A maxLength of 0 or below leaves the box's own limit in place; the day box gets 2 characters and
// the year box 4.
QLineEdit* NewBox(const char* name, QWidget* parent, int maxLength = 0)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

// The buddy lets the caption's & key move the focus to its box, e.g. Alt+N to the name box.
QLabel* NewLabel(const char* name, const char* caption, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

QString NumberText(int value)
{
    return QString::number(value);
}

} // namespace

// Form_Load runs last because it writes into the controls that BuildControls creates.
frmAuthorInformation::frmAuthorInformation(document::COB& cob, QWidget* owner)
    : QDialog(owner, ui_common::FixedBorderFlags()),
      cob_(cob)
{
    setObjectName(QStringLiteral("frmAuthorInformation"));
    setWindowTitle(QStringLiteral("Author Information"));
    BuildControls();
    BuildLayout();
    Form_Load();
}

frmAuthorInformation::~frmAuthorInformation()
{
    ui_common::DetachFromChildren(*this);
}

void frmAuthorInformation::BuildControls()
{
    txtName_ = NewBox("txtName", this);
    lblName_ = NewLabel("lblName", "&Name:", txtName_, this);
    txtEmail_ = NewBox("txtEmail", this);
    lblEmail_ = NewLabel("lblEmail", "&Email:", txtEmail_, this);
    txtURL_ = NewBox("txtURL", this);
    lblURL_ = NewLabel("lblURL", "&URL:", txtURL_, this);
    txtComments_ = NewBox("txtComments", this);
    lblComments_ = NewLabel("lblComments", "&Comments:", txtComments_, this);
    txtDay_ = NewBox("txtDay", this, 2);
    lblDate_ = NewLabel("lblDate", "&D/M/Y:", txtDay_, this);
    cboMonth_ = new QComboBox(this);
    cboMonth_->setObjectName(QStringLiteral("cboMonth"));
    for (const char* month : kMonths)
        cboMonth_->addItem(QLatin1String(month));
    txtYear_ = NewBox("txtYear", this, 4);
    txtVersion_ = NewBox("txtVersion", this);
    lblVersion_ = NewLabel("lblVersion", "&Version", txtVersion_, this);
    txtRevision_ = NewBox("txtRevision", this);
    lblRevision_ = NewLabel("lblRevision", "&Revision", txtRevision_, this);
    chkAuthorInformationEnabled_ = new QCheckBox(QStringLiteral("&Include in COB file"), this);
    chkAuthorInformationEnabled_->setObjectName(QStringLiteral("chkAuthorInformationEnabled"));
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    // eventFilter casts every watched object to QLineEdit, so only line edits may be added to this
    // list.
    for (QLineEdit* box : {txtName_, txtEmail_, txtURL_, txtComments_, txtDay_, txtYear_, txtVersion_, txtRevision_})
        box->installEventFilter(this);
    // OK still checks these boxes, since EnteredDate and EnteredByte read whatever text the boxes
    // hold.
    for (QLineEdit* box : {txtDay_, txtYear_, txtVersion_, txtRevision_})
        ui_common::InstallNumericKeyFilter(box);

    connect(chkAuthorInformationEnabled_, &QCheckBox::clicked, this,
            &frmAuthorInformation::chkAuthorInformationEnabled_Click);
    connect(cmdOK_, &QPushButton::clicked, this, &frmAuthorInformation::cmdOK_Click);
    // Cancel closes without touching the document, because only cmdOK_Click writes to it.
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void frmAuthorInformation::BuildLayout()
{
    // Each number box is as wide as the numbers it takes: day and year beside the month, version and revision narrow.
    const int textWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // With a '0' 7 pixels wide, the day box is 7 * 3 + 12 = 33 pixels and the year box 7 * 5 + 12
    // = 47.
    txtDay_->setFixedWidth(textWidth * 3 + 12);
    txtYear_->setFixedWidth(textWidth * 5 + 12);
    txtVersion_->setFixedWidth(textWidth * 6 + 12);
    txtRevision_->setFixedWidth(textWidth * 6 + 12);
    txtName_->setMinimumWidth(textWidth * 24);

    auto* fields = new QGridLayout;
    int row = 0;
    // Each pair fills one grid row, caption in column 0 and box in column 1; row keeps counting,
    // so the date, version and revision rows follow.
    for (auto [label, box] : {std::pair<QLabel*, QWidget*>{lblName_, txtName_}, {lblEmail_, txtEmail_},
                              {lblURL_, txtURL_}, {lblComments_, txtComments_}})
        fields->addWidget(label, row, 0), fields->addWidget(box, row++, 1);
    auto* date = new QHBoxLayout;
    date->addWidget(txtDay_);
    date->addWidget(cboMonth_);
    date->addWidget(txtYear_);
    date->addStretch();
    fields->addWidget(lblDate_, row, 0);
    fields->addLayout(date, row++, 1);
    for (auto [label, box] : {std::pair<QLabel*, QWidget*>{lblVersion_, txtVersion_}, {lblRevision_, txtRevision_}})
        fields->addWidget(label, row, 0), fields->addWidget(box, row++, 1, Qt::AlignLeft);
    // The checkbox spans both columns below the fields.
    fields->addWidget(chkAuthorInformationEnabled_, row++, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();

    auto* outer = new QHBoxLayout(this);
    outer->addLayout(fields, 1);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    // The dialog takes the size its layout asks for, and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void frmAuthorInformation::Form_Load()
{
    // When the document has no author block, the boxes stay empty and disabled.
    const bool enabled = cob_.AuthorBlock();
    chkAuthorInformationEnabled_->setChecked(enabled);
    // No month is selected unless a stored month from 1 to 12 replaces this below.
    cboMonth_->setCurrentIndex(-1);
    if (enabled) {
        txtName_->setText(platform::FromCp1252(cob_.AuthorName()));
        txtEmail_->setText(platform::FromCp1252(cob_.AuthorEmail()));
        txtURL_->setText(platform::FromCp1252(cob_.AuthorURL()));
        txtComments_->setText(platform::FromCp1252(cob_.AuthorComments()));
        txtDay_->setText(NumberText(cob_.AuthorDay()));
        txtYear_->setText(NumberText(cob_.AuthorYear()));
        txtVersion_->setText(NumberText(cob_.AuthorVersion()));
        txtRevision_->setText(NumberText(cob_.AuthorRevision()));
        // A month of 0, or one above 12 from a damaged file, selects nothing.
        const int month = cob_.AuthorMonth();
        if (month >= 1 && month <= 12)
            cboMonth_->setCurrentIndex(month - 1);
    }
    EnableFields(enabled);
}

void frmAuthorInformation::EnableFields(bool enabled)
{
    // The checkbox and the buttons are left out, so the block can be switched back on and the
    // dialog closed in either state.
    for (QWidget* field : std::initializer_list<QWidget*>{
             lblName_, txtName_, lblEmail_, txtEmail_, lblURL_, txtURL_, lblComments_, txtComments_, lblDate_, txtDay_,
             cboMonth_, txtYear_, lblVersion_, txtVersion_, lblRevision_, txtRevision_})
        field->setEnabled(enabled);
}

void frmAuthorInformation::chkAuthorInformationEnabled_Click()
{
    EnableFields(chkAuthorInformationEnabled_->isChecked());
}

bool frmAuthorInformation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // After the focus arrives, so that a mouse click does not place the caret over the selection.
        // A text refused on OK shows the character to mend selected instead.
        auto* box = static_cast<QLineEdit*>(watched);
        QTimer::singleShot(0, box, [box] {
            if (!ui_common::SelectFirstCharacterOutsideCp1252(box))
                ui_common::SelectAllText(box);
        });
    }
    // Returning the base result lets the focus event reach the box as usual.
    return QDialog::eventFilter(watched, event);
}

// Yields a date only when the day and the year read as whole numbers, a month is selected and the
// three make a real calendar date.
std::optional<frmAuthorInformation::AuthorDate> frmAuthorInformation::EnteredDate() const
{
    bool dayRead = false;
    bool yearRead = false;
    const int day = txtDay_->text().trimmed().toInt(&dayRead);
    const int year = txtYear_->text().trimmed().toInt(&yearRead);
    const int month = cboMonth_->currentIndex() + 1;
    // A month index of -1 gives month 0 and is refused. QDate checks the day against the month, so
    // 31 April or 29 February 2023 fails while 29 February 2024 passes. A year outside 1 to 9999
    // is refused before QDate sees it.
    if (!dayRead || !yearRead || month < 1 || year < 1 || year > 9999 || !QDate(year, month, day).isValid())
        return std::nullopt;
    return AuthorDate{day, month, year};
}

// Setting the focus runs eventFilter on the box, which then selects its text for the author to
// retype.
void frmAuthorInformation::Refuse(const char* message, QLineEdit* box)
{
    platform::ShowMessageBox(message, "Zephyd", platform::MessageIcon::Exclamation);
    box->setFocus();
}

std::optional<int> frmAuthorInformation::EnteredByte(QLineEdit* box, const std::string& name)
{
    const QString text = box->text().trimmed();
    bool read = false;
    // toUInt does not read a minus sign, so "-1" is not read here and falls through to the message
    // below.
    const uint value = text.toUInt(&read);
    if (read && value <= 255)
        return static_cast<int>(value);
    // The message follows the text's shape: "300" and "-1" look like whole numbers and get the 0
    // to 255 message, while an empty text, "1.5" or "abc" gets the valid-number one.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const std::string why = wholeNumber.match(text).hasMatch() ? " must be a number from 0 to 255."
                                                                : " must be a valid number.";
    Refuse((name + why).c_str(), box);
    return std::nullopt;
}

// Pairs each author text box with the document's getter and setter, so TextsCanBeStored and
// StoreTexts walk the same four texts in the same order.
std::array<frmAuthorInformation::TextField, 4> frmAuthorInformation::TextFields() const
{
    return {{{txtName_, {&document::COB::AuthorName, &document::COB::SetAuthorName}},
             {txtEmail_, {&document::COB::AuthorEmail, &document::COB::SetAuthorEmail}},
             {txtURL_, {&document::COB::AuthorURL, &document::COB::SetAuthorURL}},
             {txtComments_, {&document::COB::AuthorComments, &document::COB::SetAuthorComments}}}};
}

// Stops at the first box that holds a character outside Windows-1252, going name, email, URL,
// comments. That box gets the focus with the character selected.
bool frmAuthorInformation::TextsCanBeStored()
{
    for (const auto& [box, members] : TextFields()) {
        const std::optional<char32_t> refused = platform::FirstCharacterOutsideCp1252(box->text());
        if (!refused)
            continue;
        // The text stays as typed for the author to mend, as in the main window.
        ui_common::ShowOutsideCp1252Refusal(*refused, "Zephyd");
        box->setFocus();
        ui_common::SelectFirstCharacterOutsideCp1252(box);
        return false;
    }
    return true;
}

// Runs only after TextsCanBeStored has passed. A text is written, and the document marked changed,
// only when its Windows-1252 bytes differ from the stored ones.
void frmAuthorInformation::StoreTexts()
{
    for (const auto& [box, members] : TextFields()) {
        const std::string text = platform::ToCp1252(box->text());
        if ((cob_.*members.first)() != text) {
            (cob_.*members.second)(text);
            cob_.SetbChanged(true);
        }
    }
}

// The checks run texts, date, version, revision. The first refusal ends the click with the dialog
// still open and the refused box focused.
void frmAuthorInformation::cmdOK_Click()
{
    // Turning the block off stores nothing else, and it marks the document changed even when the
    // block was already off; the other author values keep what they held.
    if (!chkAuthorInformationEnabled_->isChecked()) {
        cob_.SetAuthorBlock(false);
        cob_.SetbChanged(true);
        accept();
        return;
    }
    if (!TextsCanBeStored())
        return;
    const std::optional<AuthorDate> date = EnteredDate();
    if (!date) {
        Refuse("Date must be a valid date.", txtDay_);
        return;
    }
    const std::optional<int> version = EnteredByte(txtVersion_, "Version");
    if (!version)
        return;
    const std::optional<int> revision = EnteredByte(txtRevision_, "Revision");
    if (!revision)
        return;

    StoreTexts();
    cob_.SetAuthorDay(date->day);
    cob_.SetAuthorMonth(date->month);
    cob_.SetAuthorYear(date->year);
    // The date always marks the document changed, whereas the version and the revision do so only
    // when they differ from the stored ones.
    cob_.SetbChanged(true);
    if (cob_.AuthorVersion() != *version) {
        cob_.SetAuthorVersion(*version);
        cob_.SetbChanged(true);
    }
    if (cob_.AuthorRevision() != *revision) {
        cob_.SetAuthorRevision(*revision);
        cob_.SetbChanged(true);
    }
    // The block is switched on only after every value has been stored.
    cob_.SetAuthorBlock(true);
    accept();
}

} // namespace editor
