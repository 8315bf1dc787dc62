#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace scripting {

// Picks how an object answers clicks and a creature's touch.
class frmBehaviour : public QDialog {
    Q_OBJECT
public:
    explicit frmBehaviour(QWidget* owner);
    ~frmBehaviour() override;

    // True with both values set after Insert; false, both untouched, otherwise.
    bool Display(int16_t& nClick, int16_t& nTouch);

private:
    void Insert();

    std::array<QRadioButton*, 5> optClicks{};
    std::array<QCheckBox*, 5> chkTouch{};
    QPushButton* cmdInsert = nullptr;
    bool cancelled_ = true;
    int16_t click_ = 0;
    int16_t touch_ = 0;
};

} // namespace scripting
