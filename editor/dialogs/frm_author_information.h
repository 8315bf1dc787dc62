#pragma once

#include <QDialog>

#include <array>
#include <optional>
#include <string>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace document {
class COB;
}

namespace editor {

// Edits the author block of a Creatures 2 document. OK checks every field
// first and stores only when all of them are valid, so a refused field leaves
// the document as it was.
class frmAuthorInformation : public QDialog {
    Q_OBJECT

public:
    explicit frmAuthorInformation(document::COB& cob, QWidget* owner = nullptr);
    ~frmAuthorInformation() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct AuthorDate {
        int day;
        int month;
        int year;
    };

    void BuildControls();
    void BuildLayout();
    void Form_Load();
    void chkAuthorInformationEnabled_Click();
    void cmdOK_Click();
    void EnableFields(bool enabled);
    std::optional<AuthorDate> EnteredDate() const;
    // Shows why and moves the focus to the box when its text is not a byte:
    // no number at all, or a number outside 0 to 255; name is the box's.
    std::optional<int> EnteredByte(QLineEdit* box, const std::string& name);
    // An author text box and the document's text it shows.
    using TextField = std::pair<QLineEdit*, std::pair<const std::string& (document::COB::*)() const,
                                                      void (document::COB::*)(std::string)>>;
    std::array<TextField, 4> TextFields() const;
    // False, with the refusal shown and the stored text back in its box, when
    // a box holds a character the file cannot.
    bool TextsCanBeStored();
    void StoreTexts();
    void Refuse(const char* message, QLineEdit* box);

    document::COB& cob_;

    QLabel* lblName_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    QLabel* lblEmail_ = nullptr;
    QLineEdit* txtEmail_ = nullptr;
    QLabel* lblURL_ = nullptr;
    QLineEdit* txtURL_ = nullptr;
    QLabel* lblComments_ = nullptr;
    QLineEdit* txtComments_ = nullptr;
    QLabel* lblDate_ = nullptr;
    QLineEdit* txtDay_ = nullptr;
    QComboBox* cboMonth_ = nullptr;
    QLineEdit* txtYear_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QLineEdit* txtVersion_ = nullptr;
    QLabel* lblRevision_ = nullptr;
    QLineEdit* txtRevision_ = nullptr;
    QCheckBox* chkAuthorInformationEnabled_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace editor
