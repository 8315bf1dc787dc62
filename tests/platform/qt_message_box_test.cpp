#include "platform/message_box.h"
#include "platform/qt/qt_message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace {

struct SeenBox {
    Qt::TextFormat format = Qt::AutoText;
    QString labelText;
    bool labelShowsPlainText = false;
};

// Shows one box through the Qt handler and notes how it presents its text before closing it.
SeenBox ShowAndInspect(const std::string& text)
{
    platform::InstallQtMessageBox();
    SeenBox seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.format = box->textFormat();
        for (auto* label : box->findChildren<QLabel*>()) {
            if (label->text() == box->text()) {
                seen.labelText = label->text();
                seen.labelShowsPlainText = label->textFormat() == Qt::PlainText;
            }
        }
        box->done(QMessageBox::Ok);
    });
    platform::ShowMessageBox(text, "Deployra", platform::MessageIcon::Critical);
    platform::SetMessageBoxHandler(nullptr);
    return seen;
}

TEST(QtMessageBox, ShowsMarkupInItsTextAsTyped)
{
    for (const std::string text : {"<img src=\"missing.png\">.cob could not be read.",
                                   "<b>Installation complete.</b>", "<font color=red>x</font>"}) {
        const SeenBox seen = ShowAndInspect(text);
        EXPECT_EQ(seen.format, Qt::PlainText) << text;
        EXPECT_TRUE(seen.labelShowsPlainText) << text;
        EXPECT_EQ(seen.labelText.toStdString(), text);
    }
}

} // namespace
