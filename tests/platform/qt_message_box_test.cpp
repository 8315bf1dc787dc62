/*
 * Drives the Qt message box handler end to end. ShowAndInspect installs the handler and queues a
 * zero-delay timer that runs inside the box's modal loop. The timer reads back the box's title,
 * text format and message label, then closes the box so that ShowMessageBox returns. The tests
 * check that markup in a message is shown as typed, that an empty title falls back to the program
 * title given at install, and that long paths break only after their separators.
 */
#include "platform/message_box.h"
#include "platform/qt/qt_message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextLayout>
#include <QTimer>

namespace {

// What ShowAndInspect saw of one box; the label fields keep their defaults when no label matched
// the box's text.
struct SeenBox {
    Qt::TextFormat format = Qt::AutoText;
    QString labelText;
    bool labelShowsPlainText = false;
    QString title;
};

// Shows one box through the Qt handler and notes how it presents its text before closing it.
SeenBox ShowAndInspect(const std::string& text, const std::string& title = "Deployra",
                       const QString& programTitle = QString())
{
    platform::InstallQtMessageBox(programTitle);
    SeenBox seen;
    // A zero-delay timer fires only once an event loop runs, and here that loop is the box's own
    // modal loop, so the box is already showing when this reads it.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.format = box->textFormat();
        seen.title = box->windowTitle();
        for (auto* label : box->findChildren<QLabel*>()) {
            // The label that shows the message is found by comparing its text with the box's text,
            // while both still hold the break marks.
            if (label->text() == box->text()) {
                // The marks that steer line breaks are invisible.
                seen.labelText = label->text().remove(QChar(0x200B)).remove(QChar(0x2060));
                seen.labelShowsPlainText = label->textFormat() == Qt::PlainText;
            }
        }
        // Closing the box ends ShowMessageBox's modal loop; without this the call below would
        // never return.
        box->done(QMessageBox::Ok);
    });
    platform::ShowMessageBox(text, title, platform::MessageIcon::Critical);
    // Removes the handler so that the next call installs it afresh with its own program title.
    platform::SetMessageBoxHandler(nullptr);
    return seen;
}

TEST(QtMessageBox, ShowsMarkupInItsTextAsTyped)
{
    // Each text holds markup that rich text would render or try to load; shown as plain text,
    // every character stays.
    for (const std::string text : {"<img src=\"missing.png\">.cob could not be read.",
                                   "<b>Installation complete.</b>", "<font color=red>x</font>"}) {
        const SeenBox seen = ShowAndInspect(text);
        EXPECT_EQ(seen.format, Qt::PlainText) << text;
        EXPECT_TRUE(seen.labelShowsPlainText) << text;
        EXPECT_EQ(seen.labelText.toStdString(), text);
    }
}

// The bitmap reader's boxes have no title of their own: they show the
// program's name as the program spells it, not its file's.
TEST(QtMessageBox, ABoxWithoutATitleOfItsOwnShowsTheProgramsTitle)
{
    EXPECT_EQ(ShowAndInspect("Error loading 'a.bmp'", "", QStringLiteral("Frambly")).title, QStringLiteral("Frambly"));
    EXPECT_EQ(ShowAndInspect("Saving", "Saving File...", QStringLiteral("Frambly")).title,
              QStringLiteral("Saving File..."));
}

TEST(QtMessageBox, ALongPathWrapsOnlyAtItsSeparators)
{
    const QString text = QStringLiteral("'/tmp/a-rather-long-folder-name-for-testing/another_deeply-nested.folder-with."
                                        "names/damaged-ball-object-with-a-long-name.cob' is damaged and cannot be read.");
    const QString shown = platform::WithPathsWrappingAtSeparators(text);
    // Stripping the invisible marks must give back the text unchanged, so the wrapping adds break
    // points and nothing else.
    EXPECT_EQ(QString(shown).remove(QChar(0x200B)).remove(QChar(0x2060)), text);
    // Each width moves the break points; at every width, each line but the last that ends before
    // the file name must end in a slash.
    for (const qreal width : {180.0, 260.0, 340.0, 420.0}) {
        QTextLayout layout(shown, QApplication::font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        for (int i = 0; i + 1 < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const QString end = QString(shown.mid(line.textStart(), line.textLength()))
                                    .remove(QChar(0x200B)).remove(QChar(0x2060)).trimmed();
            // Lines that end at or past ".cob'" hold the file name and the sentence after it,
            // where ordinary word breaks are allowed.
            if (line.textStart() + line.textLength() < shown.indexOf(QStringLiteral(".cob'"))) {
                EXPECT_TRUE(end.endsWith(u'/')) << width << ": " << end.toStdString();
            }
        }
    }
}

} // namespace
