/*
 * Tests the author-information dialog opened over a document whose author block is filled in: what
 * it shows, how OK checks the date, version, revision and texts before storing them, and that a
 * refusal or Cancel leaves the document as it was. The fixture builds the document, opens the
 * dialog on it in its constructor and records message boxes instead of showing them; Open may be
 * called again after the document changes to show a fresh dialog. A refusal is checked as one
 * exclamation box, the focus on the faulty box and an unchanged document record.
 */
#include "editor/dialogs/frm_author_information.h"

#include "core/document/cob.h"
#include "message_recorder.h"
#include "window_child.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using editor::frmAuthorInformation;
using testsupport::ChildOf;

namespace {

// Every field is given a value, so a test can tell a value that was stored from the one shown at
// opening; the comments hold a byte above 127, which the dialog must show as text.
document::COB AuthoredDocument()
{
    document::COB cob;
    cob.Initialise();
    cob.SetCOBType(2);
    cob.SetSelectedAgent(cob.AddAgent());
    cob.SetAuthorBlock(true);
    cob.SetAuthorName("Ann");
    cob.SetAuthorEmail("ann@example.org");
    cob.SetAuthorURL("example.org");
    cob.SetAuthorComments("First \xe9" "dition");
    cob.SetAuthorDay(14);
    cob.SetAuthorMonth(5);
    cob.SetAuthorYear(1999);
    cob.SetAuthorVersion(3);
    cob.SetAuthorRevision(7);
    return cob;
}

class AuthorInformationDialog : public testing::Test {
protected:
    AuthorInformationDialog() { Open(); }

    void Open()
    {
        // Replacing the pointer destroys the previous dialog; whatever OK stores shows up in cob,
        // which the tests read afterwards.
        dialog = std::make_unique<frmAuthorInformation>(cob);
        dialog->show();
    }

    QLineEdit* Box(const char* name) { return ChildOf<QLineEdit>(*dialog, name); }

    // monthIndex is the combo row, 0 for the first month and -1 for none; the month that gets
    // stored is one higher.
    void SetDate(const char* day, int monthIndex, const char* year)
    {
        Box("txtDay")->setText(QString::fromUtf8(day));
        ChildOf<QComboBox>(*dialog, "cboMonth")->setCurrentIndex(monthIndex);
        Box("txtYear")->setText(QString::fromUtf8(year));
    }

    void PressOK() { ChildOf<QPushButton>(*dialog, "cmdOK")->click(); }

    // The dialog refused OK with this message and put the focus on the box at fault.
    void ExpectRefused(const std::string& message, const char* box)
    {
        // Exactly one box must have been shown since the recorder was last cleared.
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, message);
        EXPECT_EQ(boxes.Last().title, "Zephyd");
        EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->focusWidget(), Box(box));
        EXPECT_EQ(cob.Record(), before.Record()) << "nothing is stored while a field is refused";
        EXPECT_FALSE(cob.bChanged());
    }

    platform::MessageRecorder boxes;
    document::COB cob = AuthoredDocument();
    // before is built the same way as cob, so comparing the two records shows whether anything was
    // stored.
    const document::COB before = AuthoredDocument();
    std::unique_ptr<frmAuthorInformation> dialog;
};

} // namespace

TEST_F(AuthorInformationDialog, ShowsTheAuthorBlock)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Author Information"));
    EXPECT_EQ(Box("txtName")->text(), QStringLiteral("Ann"));
    EXPECT_EQ(Box("txtComments")->text(), QStringLiteral("First \u00e9dition"));
    EXPECT_EQ(Box("txtDay")->text(), QStringLiteral("14"));
    EXPECT_EQ(ChildOf<QComboBox>(*dialog, "cboMonth")->currentText(), QStringLiteral("May"));
    EXPECT_EQ(Box("txtYear")->text(), QStringLiteral("1999"));
    EXPECT_EQ(Box("txtVersion")->text(), QStringLiteral("3"));
    EXPECT_EQ(Box("txtRevision")->text(), QStringLiteral("7"));
    EXPECT_TRUE(ChildOf<QCheckBox>(*dialog, "chkAuthorInformationEnabled")->isChecked());
    EXPECT_TRUE(Box("txtYear")->isEnabled());
    EXPECT_EQ(Box("txtDay")->maxLength(), 2);
    EXPECT_EQ(Box("txtYear")->maxLength(), 4);
    EXPECT_EQ(ChildOf<QLabel>(*dialog, "lblDate")->buddy(), Box("txtDay"));
}

TEST_F(AuthorInformationDialog, AMonthOutsideTheYearSelectsNothing)
{
    // Months 0, 13 and 255 lie outside 1 to 12 and leave the combo at -1, with nothing selected.
    for (const int month : {0, 13, 255}) {
        cob.SetAuthorMonth(month);
        Open();
        EXPECT_EQ(ChildOf<QComboBox>(*dialog, "cboMonth")->currentIndex(), -1) << month;
    }
}

TEST_F(AuthorInformationDialog, WithoutABlockTheFieldsAreEmptyAndOff)
{
    cob.SetAuthorBlock(false);
    Open();
    EXPECT_TRUE(Box("txtName")->text().isEmpty());
    EXPECT_TRUE(Box("txtDay")->text().isEmpty());
    EXPECT_EQ(ChildOf<QComboBox>(*dialog, "cboMonth")->currentIndex(), -1);
    EXPECT_FALSE(Box("txtName")->isEnabled());
    EXPECT_FALSE(ChildOf<QLabel>(*dialog, "lblRevision")->isEnabled());
    // Checking the box enables the fields, the month combo included.
    ChildOf<QCheckBox>(*dialog, "chkAuthorInformationEnabled")->click();
    EXPECT_TRUE(Box("txtName")->isEnabled());
    EXPECT_TRUE(ChildOf<QComboBox>(*dialog, "cboMonth")->isEnabled());
}

TEST_F(AuthorInformationDialog, DatesAreCheckedAsCalendarDates)
{
    struct Case {
        const char* day;
        int monthIndex;
        const char* year;
        bool accepted;
    };
    // Refused are a day past the month's end, the 29th of February outside a leap year, an empty
    // day or year, no month, year 0 and day 0; a two-digit year is taken as given and stored as
    // 99.
    const Case cases[] = {
        {"31", 1, "2000", false}, {"29", 1, "2000", true}, {"29", 1, "1999", false}, {"31", 11, "9999", true},
        {"", 1, "2000", false},   {"1", -1, "2000", false}, {"1", 0, "", false},      {"1", 0, "0", false},
        {"0", 0, "2000", false},  {"1", 0, "99", true},
    };
    for (const Case& c : cases) {
        // The document and the recorder are reset for each case, so what an accepted case stored
        // does not carry over to the next one.
        cob = AuthoredDocument();
        boxes.Clear();
        Open();
        Box("txtName")->setText(QStringLiteral("Bea"));
        SetDate(c.day, c.monthIndex, c.year);
        PressOK();
        SCOPED_TRACE(std::string(c.day) + "/" + std::to_string(c.monthIndex + 1) + "/" + c.year);
        if (c.accepted) {
            EXPECT_TRUE(boxes.Empty());
            EXPECT_EQ(cob.AuthorDay(), std::atoi(c.day));
            EXPECT_EQ(cob.AuthorMonth(), c.monthIndex + 1);
            EXPECT_EQ(cob.AuthorYear(), std::atoi(c.year));
            EXPECT_EQ(cob.AuthorName(), "Bea");
            EXPECT_TRUE(cob.bChanged());
        } else {
            // Every refused date gives the same message and puts the focus on the day box.
            ExpectRefused("Date must be a valid date.", "txtDay");
        }
    }
}

TEST_F(AuthorInformationDialog, VersionAndRevisionMustBeBytes)
{
    struct Case {
        const char* version;
        const char* revision;
        const char* message;
        const char* box;
    };
    // Both fields must be whole numbers from 0 to 255: an empty or non-numeric text gives one
    // message, a number past 255 another, each naming its field.
    const Case cases[] = {
        {"", "1", "Version must be a valid number.", "txtVersion"},
        {"256", "1", "Version must be a number from 0 to 255.", "txtVersion"},
        {"300", "1", "Version must be a number from 0 to 255.", "txtVersion"},
        {"x1", "1", "Version must be a valid number.", "txtVersion"},
        {"2", "", "Revision must be a valid number.", "txtRevision"},
        {"2", "1000", "Revision must be a number from 0 to 255.", "txtRevision"},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        Open();
        Box("txtVersion")->setText(QString::fromUtf8(c.version));
        Box("txtRevision")->setText(QString::fromUtf8(c.revision));
        PressOK();
        SCOPED_TRACE(std::string(c.version) + " / " + c.revision);
        ExpectRefused(c.message, c.box);
    }
}

// As in the main window, a refused text stays as typed, the character to mend
// selected, whatever the document holds (an empty field included).
TEST_F(AuthorInformationDialog, ATextTheFileCannotHoldIsRefusedAndKeptToBeMended)
{
    const char* const cases[] = {"txtName", "txtEmail", "txtURL", "txtComments"};
    // The typed text mixes characters the file's code page can hold with some it cannot; the
    // message names a single character, and that same character is left selected in the box.
    const QString typed = QString::fromUtf8("Mi\xc5\x81\xc3\xb3" "d\xc5\xba \xe2\x82\xac");
    for (const bool storedEmpty : {false, true}) {
        for (const char* box : cases) {
            SCOPED_TRACE(std::string(box) + (storedEmpty ? ", nothing stored" : ""));
            boxes.Clear();
            if (storedEmpty)
                cob.SetAuthorName(""), cob.SetAuthorEmail(""), cob.SetAuthorURL(""), cob.SetAuthorComments("");
            const document::COB shown = cob;
            Open();
            Box(box)->setText(typed);
            PressOK();
            // Pending events are processed so that any queued focus or selection change has taken
            // effect before it is checked.
            QCoreApplication::processEvents();
            ASSERT_EQ(boxes.Messages().size(), 1u);
            EXPECT_EQ(boxes.Last().text, "The character \"\xc5\x81\" (U+0141) cannot be stored: the games' files hold "
                                         "only Western European (Windows-1252) characters.");
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->focusWidget(), Box(box));
            EXPECT_EQ(Box(box)->text(), typed);
            EXPECT_EQ(Box(box)->selectedText(), QString::fromUtf8("\xc5\x81"));
            EXPECT_EQ(cob.Record(), shown.Record()) << "nothing is stored while a field is refused";
            EXPECT_FALSE(cob.bChanged());
        }
    }
    // Mended, OK stores it.
    Box("txtComments")->setText(QString::fromUtf8("\xc3\x93" "d \xe2\x82\xac"));
    boxes.Clear();
    PressOK();
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(cob.AuthorComments(), "\xd3" "d \x80");
}

TEST_F(AuthorInformationDialog, OKStoresEveryField)
{
    Box("txtEmail")->setText(QStringLiteral("bea@example.org"));
    // Blanks around the version are accepted, so " 255 " is stored as 255, the top of the range;
    // the untouched comments keep their stored bytes.
    Box("txtVersion")->setText(QStringLiteral(" 255 "));
    Box("txtRevision")->setText(QStringLiteral("0"));
    PressOK();
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(cob.AuthorEmail(), "bea@example.org");
    EXPECT_EQ(cob.AuthorComments(), "First \xe9" "dition");
    EXPECT_EQ(cob.AuthorVersion(), 255);
    EXPECT_EQ(cob.AuthorRevision(), 0);
    EXPECT_TRUE(cob.AuthorBlock());
    EXPECT_TRUE(cob.bChanged());
}

TEST_F(AuthorInformationDialog, ABlockSwitchedOnNeedsAValidDate)
{
    // A block switched on from off starts with empty fields, so the first OK refuses the empty
    // date and the block stays off.
    cob.SetAuthorBlock(false);
    Open();
    ChildOf<QCheckBox>(*dialog, "chkAuthorInformationEnabled")->click();
    PressOK();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Date must be a valid date.");
    EXPECT_FALSE(cob.AuthorBlock());
    // Month row 2 is stored as month 3.
    SetDate("2", 2, "2001");
    Box("txtVersion")->setText(QStringLiteral("1"));
    Box("txtRevision")->setText(QStringLiteral("0"));
    PressOK();
    EXPECT_TRUE(cob.AuthorBlock());
    EXPECT_EQ(cob.AuthorMonth(), 3);
}

TEST_F(AuthorInformationDialog, AClearBoxSwitchesTheBlockOffAndKeepsTheFields)
{
    Box("txtName")->setText(QStringLiteral("Bea"));
    Box("txtDay")->setText(QString());
    // Unchecking the box and pressing OK stores only that the block is off: the changed name and
    // the cleared day are neither refused nor stored, yet the document still counts as changed.
    ChildOf<QCheckBox>(*dialog, "chkAuthorInformationEnabled")->click();
    PressOK();
    EXPECT_TRUE(boxes.Empty());
    EXPECT_FALSE(cob.AuthorBlock());
    EXPECT_EQ(cob.AuthorName(), "Ann");
    EXPECT_EQ(cob.AuthorDay(), 14);
    EXPECT_TRUE(cob.bChanged());
}

TEST_F(AuthorInformationDialog, CancelAfterARefusedFieldStoresNothing)
{
    Box("txtName")->setText(QStringLiteral("Bea"));
    Box("txtVersion")->clear();
    // The cleared version is refused, then Cancel closes the dialog, and the name typed before it
    // is not stored in the document.
    PressOK();
    ChildOf<QPushButton>(*dialog, "cmdCancel")->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(cob.Record(), before.Record());
    EXPECT_FALSE(cob.bChanged());
}
