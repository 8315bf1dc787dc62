/*
 * A dialog of five exclusive click choices and five touch check boxes. The constructor builds both
 * group boxes from the two tables below and checks the first click choice. Display runs the dialog
 * modally and copies out the click and touch values only when Insert ran. Insert takes the index
 * of the checked radio button as the click value and packs the touch boxes through TouchValue.
 */
#include "frm_behaviour.h"

#include "core/ui_common/detach_from_children.h"
#include "core/ui_common/fixed_dialog.h"
#include "insert_results.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace scripting {

namespace {

// A click choice's caption and its tooltip; a null tooltip means the button gets none.
struct ClickOption {
    const char* caption;
    const char* toolTip;
};

// The position in this table is the click value Insert hands back, from 0 for "Have no effect" to
// 4 for "Cycle".
constexpr ClickOption ClickOptions[] = {
    {"Have no effect", nullptr},
    {"Monostable", "Clicks activate, further clicks have no effect until object is inactive again"},
    {"Retriggerable", "Clicks activate even if already active"},
    {"Toggle", "First click activates, second deactivates"},
    {"Cycle", "First click activate 1, second activate 2, third deactivate"},
};

// The position of each caption is its place in the array passed to TouchValue.
constexpr const char* TouchCaptions[] = {"Can activate 1", "Can activate 2", "Can deactivate", "Can hit", "Can eat"};

} // namespace

frmBehaviour::frmBehaviour(QWidget* owner) : QDialog(owner)
{
    auto* layout = new QGridLayout(this);
    auto* fraClicks = new QGroupBox(QStringLiteral("Clicks"), this);
    auto* clicks = new QVBoxLayout(fraClicks);
    for (int i = 0; i < 5; ++i) {
        // The buttons share fraClicks as parent, so Qt keeps them mutually exclusive.
        optClicks[i] = new QRadioButton(QLatin1String(ClickOptions[i].caption), fraClicks);
        optClicks[i]->setObjectName(QStringLiteral("optClicks%1").arg(i));
        if (ClickOptions[i].toolTip)
            optClicks[i]->setToolTip(QLatin1String(ClickOptions[i].toolTip));
        clicks->addWidget(optClicks[i]);
    }
    // One choice is always checked, so Insert always finds a click value.
    optClicks[0]->setChecked(true);

    auto* fraCreature = new QGroupBox(QStringLiteral("Creature"), this);
    auto* touches = new QVBoxLayout(fraCreature);
    for (int j = 0; j < 5; ++j) {
        chkTouch[j] = new QCheckBox(QLatin1String(TouchCaptions[j]), fraCreature);
        chkTouch[j]->setObjectName(QStringLiteral("chkTouch%1").arg(j));
        touches->addWidget(chkTouch[j]);
    }

    cmdInsert = new QPushButton(QStringLiteral("&Insert"), this);
    cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
    cmdInsert->setDefault(true);
    connect(cmdInsert, &QPushButton::clicked, this, &frmBehaviour::Insert);

    layout->addWidget(fraClicks, 0, 0);
    layout->addWidget(fraCreature, 0, 1);
    layout->addWidget(cmdInsert, 1, 1, Qt::AlignRight);
    ui_common::MakeFixedDialog(this, QStringLiteral("Behaviour"));
}

frmBehaviour::~frmBehaviour()
{
    ui_common::DetachFromChildren(*this);
}

bool frmBehaviour::Display(int16_t& nClick, int16_t& nTouch)
{
    // Reset on every call so that leaving without Insert returns false even after an earlier
    // Insert.
    cancelled_ = true;
    exec();
    if (cancelled_)
        return false;
    nClick = click_;
    nTouch = touch_;
    return true;
}

void frmBehaviour::Insert()
{
    // Starts at 0; the loop then sets the index of the checked button, the last one checked if
    // there were several.
    click_ = 0;
    for (int i = 0; i < 5; ++i) {
        if (optClicks[i]->isChecked())
            click_ = static_cast<int16_t>(i);
    }
    std::array<bool, 5> touched{};
    for (int j = 0; j < 5; ++j)
        touched[j] = chkTouch[j]->isChecked();
    touch_ = TouchValue(touched);
    cancelled_ = false;
    accept();
}

} // namespace scripting
