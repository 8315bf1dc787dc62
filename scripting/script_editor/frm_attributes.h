#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QPushButton;

namespace scripting {

// Picks an object's attribute bits; the captions and rules of bits 6 and 7
// follow the document's game.
class frmAttributes : public QDialog {
    Q_OBJECT
public:
    frmAttributes(QWidget* owner, int32_t cobType);
    ~frmAttributes() override;

    // The attribute bits, or -1 when the dialog was left without Insert.
    int16_t Display();

private:
    void BuildControls();
    void KeepGroundRulesExclusive();
    void Insert();

    int32_t cobType_;
    std::array<QCheckBox*, 8> chkAttribute{};
    QPushButton* cmdInsertAttribute = nullptr;
    bool cancelled_ = true;
    int16_t value_ = -1;
};

} // namespace scripting
