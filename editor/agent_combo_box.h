#pragma once

#include <QComboBox>

namespace editor {

// The agent selector: an editable combo box that says when its list is about
// to open, so a name just typed is committed first.
class AgentComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        emit aboutToShowPopup();
        QComboBox::showPopup();
    }

signals:
    void aboutToShowPopup();
};

} // namespace editor
