/*
 * Builds the three-tab Preferences dialog over a FramblySettings object held by reference, fills
 * each tab's controls from it, and writes the controls back when OK is pressed. The constructor
 * builds every tab before the Show methods run, because those methods write to the widgets the
 * Build methods create. OK applies the general tab first, which cannot fail, then the thumbnail
 * tab, then the folder tab. A failing tab reports through a message box, switches to its page and
 * focuses the bad control, leaving the settings written so far in place and the dialog open.
 * Cancel only rejects.
 */
#include "frm_preferences.h"

#include "core/ui_common/detach_from_children.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"
#include "utility/corvisk_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

namespace frambly {

namespace {

// Each validation failure in this file reports through this exclamation box titled "Frambly",
// before the dialog moves to the faulty control.
void Say(const std::string& text)
{
    platform::ShowMessageBox(text, "Frambly", platform::MessageIcon::Exclamation);
}

// Sets the object name and returns the same pointer, so that creating, naming and storing a widget
// fit in one expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The choices of the thumbnail size list. Each item stores its number as item data, which
// ShowThumbnailSettings looks up with findData and ApplyThumbnailSettings reads back.
constexpr int kThumbnailSizes[] = {25, 32, 64, 128};

// One row of the Default Folders tab: the label text with its accelerator, the object names of the
// text box and the browse button, and the prompt passed to the folder browser.
struct FolderRow {
    const char* caption;
    const char* box;
    const char* button;
    const char* title;
};

// Ordered Load, Save, Import, Export, like folderBoxes_ and the settings arrays in
// ShowFolderSettings and ApplyFolderSettings; changing one order without the others would store a
// folder in the wrong setting.
constexpr FolderRow kFolderRows[] = {
    {"&Load:", "txtLoadFolder", "cmdBrowseForLoadFolder", "Select default folder from which to load sprites:"},
    {"&Save:", "txtSaveFolder", "cmdBrowseForSaveFolder", "Select default folder in which to save sprites:"},
    {"&Import:", "txtImportFolder", "cmdBrowseForImportFolder", "Select default folder from which to import files:"},
    {"&Export:", "txtExportFolder", "cmdBrowseForExportFolder", "Select default folder in which to export files:"},
};

} // namespace

frmPreferences::frmPreferences(FramblySettings& settings, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      settings_(settings)
{
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    setModal(true);

    tabPreferences_ = Named(new QTabWidget(this), "tabPreferences");
    tabPreferences_->addTab(BuildGeneralTab(), QStringLiteral("General"));
    tabPreferences_->addTab(BuildThumbnailsTab(), QStringLiteral("Thumbnails"));
    tabPreferences_->addTab(BuildFoldersTab(), QStringLiteral("Default Folders"));
    tabPreferences_->setCurrentIndex(0);

    auto* cmdOK = Named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    auto* cmdCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "cmdCancel");
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmPreferences::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabPreferences_);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Runs only after all three tabs exist, since each Show method sets widgets that the Build
    // methods created.
    ShowGeneralSettings();
    ShowThumbnailSettings();
    ShowFolderSettings();
}

frmPreferences::~frmPreferences()
{
    ui_common::DetachFromChildren(*this);
}

QWidget* frmPreferences::BuildGeneralTab()
{
    // The tab starts without a parent; addTab in the constructor reparents it. Each pair of radio
    // buttons sits in its own group box, so the buttons are exclusive only within their group and
    // the insert, numbering and type choices do not clear one another.
    auto* tab = new QWidget;
    auto* insert = Named(new QGroupBox(QStringLiteral("Insert Image"), tab), "fraInsertImage");
    optInsertImageBefore_ = Named(new QRadioButton(QStringLiteral("&Before"), insert), "optInsertImageBefore");
    optInsertImageAfter_ = Named(new QRadioButton(QStringLiteral("&After"), insert), "optInsertImageAfter");
    auto* insertLayout = new QVBoxLayout(insert);
    insertLayout->addWidget(optInsertImageBefore_);
    insertLayout->addWidget(optInsertImageAfter_);

    auto* numbering = Named(new QGroupBox(QStringLiteral("Sprite Numbering"), tab), "fraSpriteNumbering");
    optSpriteNumbering0_ = Named(new QRadioButton(QStringLiteral("Starts at 0"), numbering), "optSpriteNumbering0");
    optSpriteNumbering1_ = Named(new QRadioButton(QStringLiteral("Starts at 1"), numbering), "optSpriteNumbering1");
    auto* numberingLayout = new QVBoxLayout(numbering);
    numberingLayout->addWidget(optSpriteNumbering0_);
    numberingLayout->addWidget(optSpriteNumbering1_);

    auto* type = Named(new QGroupBox(QStringLiteral("Default sprite type"), tab), "fraDefaultSpriteType");
    chkUseDefaultSpriteType_ = Named(new QCheckBox(QStringLiteral("Use default"), type), "chkUseDefaultSpriteType");
    optDefaultType_[0] = Named(new QRadioButton(QStringLiteral("SPR"), type), "optDefaultTypeSPR");
    optDefaultType_[1] = Named(new QRadioButton(QStringLiteral("S16 - 555"), type), "optDefaultTypeS16555");
    optDefaultType_[2] = Named(new QRadioButton(QStringLiteral("S16 - 565"), type), "optDefaultTypeS16565");
    auto* typeLayout = new QVBoxLayout(type);
    typeLayout->addWidget(chkUseDefaultSpriteType_);
    for (QRadioButton* option : optDefaultType_)
        typeLayout->addWidget(option);
    connect(chkUseDefaultSpriteType_, &QCheckBox::toggled, this, &frmPreferences::chkUseDefaultSpriteType_Click);

    auto* layout = new QGridLayout(tab);
    layout->addWidget(insert, 0, 0);
    layout->addWidget(numbering, 1, 0);
    // The type group spans both rows of the second column; the stretch on the empty row 2 keeps
    // the groups packed at the top.
    layout->addWidget(type, 0, 1, 2, 1);
    layout->setRowStretch(2, 1);
    return tab;
}

QWidget* frmPreferences::BuildThumbnailsTab()
{
    auto* tab = new QWidget;
    cboThumbnailSize_ = Named(new QComboBox(tab), "cboThumbnailSize");
    // Each item shows text such as "32x32" and carries 32 as its data.
    for (const int size : kThumbnailSizes)
        cboThumbnailSize_->addItem(QStringLiteral("%1x%1").arg(size), size);
    txtThumbnailSpacing_ = Named(new QLineEdit(tab), "txtThumbnailSpacing");
    chkThumbnailShowImages_ = Named(new QCheckBox(QStringLiteral("Show images"), tab), "chkThumbnailShowImages");
    chkThumbnailShowCaptions_ =
        Named(new QCheckBox(QStringLiteral("Show captions"), tab), "chkThumbnailShowCaptions");
    // clicked fires only on user action, not on setChecked, so loading the settings never runs
    // this rule.
    connect(chkThumbnailShowImages_, &QCheckBox::clicked, this,
            [this] { KeepOneShown(chkThumbnailShowImages_, chkThumbnailShowCaptions_); });
    connect(chkThumbnailShowCaptions_, &QCheckBox::clicked, this,
            [this] { KeepOneShown(chkThumbnailShowCaptions_, chkThumbnailShowImages_); });

    auto* layout = new QFormLayout(tab);
    auto* sizeLabel = new QLabel(QStringLiteral("Size:"), tab);
    sizeLabel->setBuddy(cboThumbnailSize_);
    auto* spacingLabel = new QLabel(QStringLiteral("Spacing:"), tab);
    spacingLabel->setBuddy(txtThumbnailSpacing_);
    layout->addRow(sizeLabel, cboThumbnailSize_);
    layout->addRow(spacingLabel, txtThumbnailSpacing_);
    layout->addRow(chkThumbnailShowImages_);
    layout->addRow(chkThumbnailShowCaptions_);
    return tab;
}

QWidget* frmPreferences::BuildFoldersTab()
{
    auto* tab = new QWidget;
    auto* layout = new QGridLayout(tab);
    for (int i = 0; i < 4; ++i) {
        const FolderRow& row = kFolderRows[i];
        folderBoxes_[i] = Named(new QLineEdit(tab), row.box);
        folderBoxes_[i]->setMinimumWidth(240);
        auto* label = new QLabel(QString::fromLatin1(row.caption), tab);
        label->setBuddy(folderBoxes_[i]);
        auto* browse = Named(new QPushButton(QStringLiteral("..."), tab), row.button);
        // A square button: its side is the larger of the font height plus 10 and the button's own
        // preferred height, e.g. a 16-pixel font and a 23-pixel hint give 26x26.
        const int side = browse->fontMetrics().height() + 10;
        browse->setFixedSize(std::max(side, browse->sizeHint().height()), std::max(side, browse->sizeHint().height()));
        QLineEdit* box = folderBoxes_[i];
        const char* title = row.title;
        // The lambda captures the box and the title pointer by value; the title points into the
        // static kFolderRows, so it stays valid while the button exists.
        connect(browse, &QPushButton::clicked, this, [this, box, title] { BrowseForFolder(box, title); });
        layout->addWidget(label, i, 0);
        layout->addWidget(folderBoxes_[i], i, 1);
        layout->addWidget(browse, i, 2);
    }
    layout->setRowStretch(4, 1);
    return tab;
}

void frmPreferences::ShowGeneralSettings()
{
    // A positive value checks After and a negative one checks Before; zero checks neither.
    // Numbering values other than 0 or 1 likewise check nothing. ApplyGeneralSettings then leaves
    // such values as they were.
    if (settings_.InsertImageBeforeAfter > 0)
        optInsertImageAfter_->setChecked(true);
    else if (settings_.InsertImageBeforeAfter < 0)
        optInsertImageBefore_->setChecked(true);
    if (settings_.SpriteNumbering == 0)
        optSpriteNumbering0_->setChecked(true);
    else if (settings_.SpriteNumbering == 1)
        optSpriteNumbering1_->setChecked(true);
    // Values 1 to 3 check the box and the matching option (1 SPR, 2 S16 - 555, 3 S16 - 565); 0 or
    // any other value leaves the box clear.
    const int type = settings_.DefaultSpriteType;
    chkUseDefaultSpriteType_->setChecked(type >= 1 && type <= 3);
    // Called directly because setChecked(false) on a box that is already clear emits no toggled
    // signal, and the options would otherwise stay enabled.
    chkUseDefaultSpriteType_Click();
    if (type >= 1 && type <= 3)
        optDefaultType_[type - 1]->setChecked(true);
}

void frmPreferences::ShowThumbnailSettings()
{
    // findData returns -1 for a stored size outside 25, 32, 64 and 128. That leaves the list with
    // no selection, and ApplyThumbnailSettings then refuses OK until the user picks a size.
    cboThumbnailSize_->setCurrentIndex(cboThumbnailSize_->findData(int(settings_.ThumbnailSize)));
    txtThumbnailSpacing_->setText(QString::number(settings_.ThumbnailSpacing));
    chkThumbnailShowImages_->setChecked(settings_.ThumbnailShowImages);
    chkThumbnailShowCaptions_->setChecked(settings_.ThumbnailShowCaptions);
}

void frmPreferences::ShowFolderSettings()
{
    const std::string* folders[] = {&settings_.DefaultLoadFolder, &settings_.DefaultSaveFolder,
                                    &settings_.DefaultImportFolder, &settings_.DefaultExportFolder};
    for (int i = 0; i < 4; ++i)
        folderBoxes_[i]->setText(platform::FromUtf8(*folders[i]));
}

// Runs on the box's toggled signal and once from ShowGeneralSettings. The options keep their
// checked state while disabled, but ApplyGeneralSettings ignores them when the box is clear.
void frmPreferences::chkUseDefaultSpriteType_Click()
{
    for (QRadioButton* option : optDefaultType_)
        option->setEnabled(chkUseDefaultSpriteType_->isChecked());
}

// Images and captions are never both hidden.
void frmPreferences::KeepOneShown(QCheckBox* changed, QCheckBox* other)
{
    if (changed->isChecked()) {
        other->setEnabled(true);
    } else {
        // The other box is checked before it is disabled, so at least one box stays checked; it
        // stays locked until the changed box is checked again.
        other->setChecked(true);
        other->setEnabled(false);
    }
}

void frmPreferences::BrowseForFolder(QLineEdit* box, const char* title)
{
    // The box's current text seeds a fixed, zero-filled buffer as the starting folder. The text is
    // cut to kFolderBufferSize - 1 bytes, so the last byte stays zero and the buffer stays
    // terminated. The buffer is read back only when the browser returns 1, and its text is trimmed
    // before it goes into the box.
    char buffer[kFolderBufferSize] = {};
    const std::string start = platform::ToUtf8(box->text()).substr(0, kFolderBufferSize - 1);
    std::memcpy(buffer, start.data(), start.size());
    if (corvisk::BrowseForFolder(this, title, buffer) == 1)
        box->setText(platform::FromUtf8(buffer).trimmed());
}

void frmPreferences::ApplyGeneralSettings()
{
    // Only a checked option writes a value, so a setting shown with neither option checked keeps
    // its stored value.
    if (optInsertImageAfter_->isChecked())
        settings_.InsertImageBeforeAfter = 1;
    else if (optInsertImageBefore_->isChecked())
        settings_.InsertImageBeforeAfter = -1;
    if (optSpriteNumbering0_->isChecked())
        settings_.SpriteNumbering = 0;
    else if (optSpriteNumbering1_->isChecked())
        settings_.SpriteNumbering = 1;
    // With the box clear, DefaultSpriteType becomes 0 and the type options are not read at all.
    if (!chkUseDefaultSpriteType_->isChecked()) {
        settings_.DefaultSpriteType = 0;
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (optDefaultType_[i]->isChecked())
            settings_.DefaultSpriteType = i + 1;
}

bool frmPreferences::ApplyThumbnailSettings()
{
    // Every check comes before the first write, so a failure leaves all four thumbnail settings as
    // they were.
    if (cboThumbnailSize_->currentIndex() < 0) {
        Say("Please select a thumbnail size.");
        tabPreferences_->setCurrentIndex(1);
        cboThumbnailSize_->setFocus();
        return false;
    }
    // The text must parse as a 16-bit integer and pass IsUsableThumbnailSpacing; either failure
    // gives the same message.
    const auto spacing = settings::ParseInt16(platform::ToUtf8(txtThumbnailSpacing_->text()));
    if (!spacing || !IsUsableThumbnailSpacing(*spacing)) {
        Say("Please enter a thumbnail spacing from 0 to 32767.");
        tabPreferences_->setCurrentIndex(1);
        txtThumbnailSpacing_->setFocus();
        return false;
    }
    // The item data is always one of kThumbnailSizes, and each of them fits int16_t.
    settings_.ThumbnailSize = int16_t(cboThumbnailSize_->currentData().toInt());
    settings_.ThumbnailSpacing = *spacing;
    settings_.ThumbnailShowImages = chkThumbnailShowImages_->isChecked();
    settings_.ThumbnailShowCaptions = chkThumbnailShowCaptions_->isChecked();
    return true;
}

bool frmPreferences::ApplyFolderSettings()
{
    // Each box is trimmed in place first, so the box shows exactly the text that is checked and
    // stored.
    for (QLineEdit* box : folderBoxes_)
        box->setText(box->text().trimmed());
    std::string* folders[] = {&settings_.DefaultLoadFolder, &settings_.DefaultSaveFolder,
                              &settings_.DefaultImportFolder, &settings_.DefaultExportFolder};
    // Folders are checked and stored one at a time in Load, Save, Import, Export order. An empty
    // box stores an empty setting. The first path that is not an existing folder stops the loop,
    // and the folders before it stay stored.
    for (int i = 0; i < 4; ++i) {
        const QString text = folderBoxes_[i]->text();
        if (!text.isEmpty() && !QFileInfo(text).isDir()) {
            Say(platform::ToUtf8(text) + " does not exist or is not a folder.");
            tabPreferences_->setCurrentIndex(2);
            folderBoxes_[i]->setFocus();
            return false;
        }
        *folders[i] = platform::ToUtf8(text);
    }
    return true;
}

void frmPreferences::cmdOK_Click()
{
    // The general settings are written before anything is validated and stay written if a later
    // tab fails. The && skips the folder tab whenever the thumbnail tab fails.
    ApplyGeneralSettings();
    if (ApplyThumbnailSettings() && ApplyFolderSettings())
        accept();
}

} // namespace frambly
