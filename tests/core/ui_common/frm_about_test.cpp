/*
 * Tests the about dialog: its texts, a five-click sequence on the icon that slides in one of three
 * pictures, closing by key or button, placement over its owner, the homepage link and the layout
 * of its controls. The helpers find children by object name and click at points on the icon, and a
 * slide is awaited through the slideFinished signal. The random source is a callable passed to the
 * constructor, so a test can fix the picture it chooses.
 */
#include "core/ui_common/frm_about.h"
#include "core/ui_common/home_page.h"
#include "core/ui_common/picture_box.h"
#include "test_sandbox.h"
#include "url_catcher.h"
#include "window_child.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <random>

namespace {

using ui_common::BuildVersion;
using ui_common::frmAbout;
using ui_common::PictureBox;
using testsupport::ChildOf;

// The click that completes step i of the sequence lands at kSequence[i], in the icon's own
// coordinates.
const QPoint kSequence[] = {{14, 25}, {24, 18}, {38, 18}, {48, 25}, {31, 40}};

PictureBox* Picture(frmAbout& about, const char* name)
{
    return ChildOf<PictureBox>(about, name);
}

QString LabelText(frmAbout& about, const char* name)
{
    const QLabel* label = ChildOf<QLabel>(about, name);
    // A missing label gives a marker text, so the comparison fails with a readable value instead
    // of dereferencing null.
    return label != nullptr ? label->text() : QStringLiteral("<missing>");
}

void Click(QWidget* widget, QPoint at)
{
    // The widget gets a move to the point before the press and release, as it would from a real
    // pointer.
    QTest::mouseMove(widget, at);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void ClickSequence(frmAbout& about)
{
    for (const QPoint at : kSequence)
        Click(Picture(about, "picIcon"), at);
}

bool WaitForSlide(frmAbout& about)
{
    // The spy exists only from this call on, so it sees only a slide that finishes afterwards; the
    // wait gives up and returns false after five slide durations.
    QSignalSpy finished(&about, &frmAbout::slideFinished);
    return finished.wait(5 * frmAbout::kSlideMilliseconds);
}

TEST(frmAbout, HitTestOfTheClickSequence)
{
    struct Case {
        int step;
        QPoint at;
        bool hit;
    };
    // Each step accepts points near its own target only: step 0 hits 3 to the right of (14,25) and
    // 5 below it but not 6 to the right, step 4 reaches 13 to the right of (31,40) but not 14, and
    // step 5, past the last, hits nothing.
    const Case cases[] = {
        {0, {14, 25}, true},  {0, {17, 25}, true},  {0, {14, 30}, true},  {0, {20, 25}, false},
        {0, {24, 18}, false}, {1, {24, 18}, true},  {1, {27, 22}, true},  {1, {14, 25}, false},
        {2, {38, 18}, true},  {2, {38, 24}, false}, {3, {48, 25}, true},  {3, {43, 25}, true},
        {3, {42, 25}, false}, {4, {31, 40}, true},  {4, {44, 40}, true},  {4, {45, 40}, false},
        {4, {40, 49}, true},  {4, {41, 49}, false}, {5, {31, 40}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmAbout::IsHit(c.step, c.at), c.hit)
            << "step " << c.step << " at " << c.at.x() << "," << c.at.y();
}

TEST(frmAbout, ShowsTheProgramsTitleAndVersion)
{
    // The minor number is printed with at least two digits, so {1, 5} gives v1.05 while {2, 123}
    // gives v2.123.
    EXPECT_EQ(VersionText(BuildVersion()), QStringLiteral("1.05"));
    EXPECT_EQ(frmAbout::TitleText(QStringLiteral("Zephyd"), {1, 5}), QStringLiteral("Zephyd v1.05"));
    EXPECT_EQ(frmAbout::TitleText(QStringLiteral("Parcelon"), {2, 123}), QStringLiteral("Parcelon v2.123"));
    for (const char* program : {"Zephyd", "Frambly", "Parcelon"}) {
        const QString title = QString::fromLatin1(program);
        frmAbout about(title, BuildVersion());
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About ") + title);
        EXPECT_EQ(LabelText(about, "lblTitle"), title + QStringLiteral(" v1.05"));
        // The contact label holds the same fixed text whatever title the dialog is given.
        EXPECT_EQ(LabelText(about, "lblContact"), QStringLiteral("Visit the Zephyd homepage at:"));
        EXPECT_EQ(LabelText(about, "lblHomepage"), ui_common::HomePageAddress());
        EXPECT_TRUE(LabelText(about, "lblDisclaimer").startsWith(QStringLiteral("Disclaimer: The authors")));
    }
}

TEST(frmAbout, TheFullSequenceSlidesAPictureInAndAClickSlidesTheIconBack)
{
    // The copied engine makes the same first draw the dialog will make, so the expected picture is
    // known in advance: the draw times three, truncated, indexes the three names.
    std::mt19937 engine(20260115);
    std::mt19937 expectedEngine = engine;
    const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(expectedEngine);
    const char* const names[] = {"picBoth", "picUlvarth", "picPemblis"};
    const char* expected = names[static_cast<int>(draw * 3)];

    frmAbout about(QStringLiteral("Zephyd"), BuildVersion(), nullptr,
                   [&engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); });
    about.show();
    // Each of the first four hits advances the step by one; the fifth resets it to 0 and starts
    // the slide.
    for (int i = 0; i < 4; ++i) {
        Click(Picture(about, "picIcon"), kSequence[i]);
        EXPECT_EQ(about.SequenceStep(), i + 1);
    }
    Click(Picture(about, "picIcon"), kSequence[4]);
    EXPECT_EQ(about.SequenceStep(), 0);
    EXPECT_TRUE(about.IsSliding());

    // Clicks while the picture moves are ignored.
    Click(Picture(about, "picIcon"), kSequence[0]);
    EXPECT_EQ(about.SequenceStep(), 0);

    // Once the slide ends, the chosen picture sits at the icon's position and the icon is hidden.
    ASSERT_TRUE(WaitForSlide(about));
    PictureBox* shown = Picture(about, expected);
    EXPECT_EQ(about.ShownPicture(), shown);
    EXPECT_TRUE(Picture(about, "picIcon")->isHidden());
    EXPECT_EQ(shown->pos(), Picture(about, "picIcon")->pos());

    // Any click on the shown picture slides the icon back in, after which the picture is hidden.
    Click(shown, QPoint(10, 10));
    EXPECT_TRUE(about.IsSliding());
    ASSERT_TRUE(WaitForSlide(about));
    EXPECT_EQ(about.ShownPicture(), Picture(about, "picIcon"));
    EXPECT_TRUE(shown->isHidden());
}

TEST(frmAbout, TheRandomNumberChoosesThePicture)
{
    // The number picks by thirds: 0.33 times three truncates to 0, the first picture, while 0.34
    // gives 1 and 0.999 gives 2, the last.
    const std::pair<double, const char*> cases[] = {
        {0.0, "picBoth"}, {0.33, "picBoth"}, {0.34, "picUlvarth"}, {0.66, "picUlvarth"}, {0.999, "picPemblis"}};
    for (const auto& [number, name] : cases) {
        frmAbout about(QStringLiteral("Frambly"), BuildVersion(), nullptr, [number = number] { return number; });
        about.show();
        ClickSequence(about);
        ASSERT_TRUE(WaitForSlide(about)) << number;
        EXPECT_EQ(about.ShownPicture(), Picture(about, name)) << number;
    }
}

TEST(frmAbout, AMissStartsTheSequenceAgain)
{
    frmAbout about(QStringLiteral("Parcelon"), BuildVersion(), nullptr, [] { return 0.5; });
    PictureBox* icon = Picture(about, "picIcon");
    Click(icon, kSequence[0]);
    Click(icon, kSequence[1]);
    Click(icon, kSequence[2]);
    EXPECT_EQ(about.SequenceStep(), 3);
    // (20,25) misses step 3, so the step falls back to 0; the fifth target clicked next is then a
    // miss for step 0 and starts nothing.
    Click(icon, {20, 25});
    EXPECT_EQ(about.SequenceStep(), 0);
    Click(icon, kSequence[4]);
    EXPECT_EQ(about.SequenceStep(), 0);
    EXPECT_FALSE(about.IsSliding());
    ClickSequence(about);
    EXPECT_TRUE(about.IsSliding());
}

TEST(frmAbout, OkEnterAndEscapeClose)
{
    // Return and Escape each close a fresh dialog; the OK button is checked on its own, together
    // with the accepted result.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        frmAbout about(QStringLiteral("Zephyd"), BuildVersion());
        about.show();
        QTest::keyClick(&about, key);
        EXPECT_FALSE(about.isVisible()) << key;
    }
    frmAbout about(QStringLiteral("Zephyd"), BuildVersion());
    about.show();
    ChildOf<QPushButton>(about, "cmdOK")->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

TEST(frmAbout, OpensCentredOnItsOwner)
{
    QWidget owner;
    owner.setGeometry(40, 30, 640, 480);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    frmAbout about(QStringLiteral("Frambly"), BuildVersion(), &owner);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // Frame centres are compared with a tolerance of 4 pixels summed over both axes, leaving room
    // for placement rounding by the window system.
    const QPoint offset = about.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    EXPECT_EQ(about.minimumSize(), about.maximumSize()) << "the dialog has a fixed size";
}

TEST(frmAbout, AClickOnTheAddressOpensTheHomePage)
{
    frmAbout about(QStringLiteral("Zephyd"), BuildVersion());
    const QUrl address(ui_common::HomePageAddress());
    testsupport::UrlCatcher catcher(address.scheme());
    auto* label = ChildOf<QLabel>(about, "lblHomepage");
    QTest::mouseClick(label, Qt::LeftButton);
    // After one left click the catcher holds exactly the homepage address.
    EXPECT_EQ(catcher.Opened(), QList<QUrl>{address});

    // Pressed on the address but let go off it: no click.
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // The release lands 10 pixels past the label's right edge, and the right click that follows
    // opens nothing either, so the list still holds only the first address.
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(label->width() + 10, 2));
    QTest::mouseClick(label, Qt::RightButton);
    EXPECT_EQ(catcher.Opened(), QList<QUrl>{address});
}

// Every control lies inside the dialog and the texts fit their labels; the
// grabs stay in the test's folder (DROVANE_KEEP_SANDBOX keeps them for a look).
TEST(frmAbout, EveryControlFitsTheDialog)
{
    for (const char* program : {"Zephyd", "Frambly", "Parcelon"}) {
        frmAbout about(QString::fromLatin1(program), BuildVersion());
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        const QRect inside = about.rect();
        for (const QWidget* child : about.findChildren<QWidget*>()) {
            // Only visible, direct children of the dialog are checked; hidden pictures and widgets
            // nested deeper are skipped.
            if (child->isHidden() || child->parentWidget() != &about)
                continue;
            EXPECT_TRUE(inside.contains(child->geometry())) << program << " " << child->objectName().toStdString();
            if (const auto* label = qobject_cast<const QLabel*>(child)) {
                const std::string name = label->objectName().toStdString();
                // A wrapping label must be tall enough for its text at its own width; a
                // single-line label must be at least as wide as its size hint.
                if (label->wordWrap())
                    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name;
                else
                    EXPECT_GE(label->width(), label->sizeHint().width()) << name;
            }
        }
        const QImage grab = about.grab().toImage();
        // The grab is in device pixels, so its size is the dialog's size times the pixel ratio.
        EXPECT_EQ(grab.size(), about.size() * grab.devicePixelRatio());
        EXPECT_TRUE(grab.save(QString::fromStdString(testsupport::SandboxPath(std::string("about-") + program + ".png"))));
    }
}

} // namespace
