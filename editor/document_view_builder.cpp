/*
 * Lays out the main window's document view on a fixed grid measured in twips, converting each
 * position and size to pixels with one scale taken from the container's font. Placer holds that
 * scale, and FontScale picks the largest factor that the font's height and a few tight captions
 * need, so every control grows by the same factor and the layout keeps its shape. Tab pages carry
 * a tabPage property that Placer reads to shift their children up by the height of the tab row.
 * BuildDocumentView builds the header controls, the five tab pages, the side frames and the tab
 * order, and returns the size the whole view needs.
 */
#include "document_view_builder.h"

#include "agent_combo_box.h"
#include "picture_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace editor {
namespace {

// Twips at 15 a pixel, widened as far as the desktop font needs for the
// captions that have the least room in the positions laid out for a smaller font.
double FontScale(const QWidget* container)
{
    const QFontMetrics metrics(container->font());
    const auto ratio = [&metrics](const char* caption, double pixels) {
        return metrics.horizontalAdvance(QString::fromLatin1(caption)) / pixels;
    };
    // Each ratio is a caption's measured width over the pixels its place has at scale 1. For
    // example, if "Agent Name:" measures 72 pixels its ratio is 72 / 60 = 1.2, and with a font 13
    // pixels high and the other captions fitting, the scale is 1.2. A font 26 pixels high gives
    // 2.0 by itself. The 1.0 floor keeps a small font from shrinking the layout.
    return std::max({1.0, metrics.height() / 13.0, ratio("Agent Name:", 60), ratio("Delay (s):", 44),
                     ratio("Available:", 44), ratio("Author Information...", 86), ratio("Creatures 2 COB", 80),
                     ratio("Install ScriptsRemover ScriptsOther ScriptsPictureOther Data", 300)});
}

class Placer {
public:
    explicit Placer(const QWidget* container) : scale_(FontScale(container)) {}

    // Each value is rounded to the nearest pixel on its own: the default button width of 1095
    // twips gives 73 pixels at scale 1, and 87.6, so 88, at scale 1.2.
    int Pixels(int twips) const { return static_cast<int>(std::lround(twips / 15.0 * scale_)); }

    template <typename Widget>
    Widget* Place(Widget* widget, int left, int top, int width, int height) const
    {
        // The widget must already have its parent, because TopOffset reads the parent to decide
        // whether to subtract the tab row.
        widget->setGeometry(Pixels(left), Pixels(top - TopOffset(widget)), Pixels(width), Pixels(height));
        return widget;
    }

    // Tops on a tab page count from the tab control's top, above its row of tabs.
    static int TopOffset(const QWidget* widget)
    {
        // The offset applies only to direct children of a page built by TabPage; a control inside
        // a group box on a page counts from the box. For example, a script list at top 480 on a
        // page lands at 120 twips, which is 8 pixels at scale 1.
        return widget->parentWidget() != nullptr && widget->parentWidget()->property("tabPage").toBool() ? 360 : 0;
    }

    // A label as wide as its caption needs.
    QLabel* Label(QWidget* parent, const QString& caption, int left, int top) const
    {
        auto* label = new QLabel(caption, parent);
        // Plain text keeps a caption from being read as rich text.
        label->setTextFormat(Qt::PlainText);
        label->move(Pixels(left), Pixels(top - TopOffset(label)));
        // Sizing after the move keeps the computed position and takes the width and height from
        // the caption and the font.
        label->adjustSize();
        return label;
    }

    // The default size, 1095 by 375 twips, is 73 by 25 pixels at scale 1.
    QPushButton* Button(QWidget* parent, const QString& caption, int left, int top, int width = 1095,
                        int height = 375) const
    {
        auto* button = new QPushButton(caption, parent);
        // This keeps the button from becoming the default button that Enter presses once it has
        // the focus.
        button->setAutoDefault(false);
        return Place(button, left, top, width, height);
    }

    // The default size, 615 by 285 twips, is 41 by 19 pixels at scale 1.
    QLineEdit* Field(QWidget* parent, int left, int top, int width = 615, int height = 285) const
    {
        return Place(new QLineEdit(parent), left, top, width, height);
    }

private:
    double scale_;
};

QWidget* TabPage()
{
    auto* page = new QWidget;
    // The property is set before any child is placed, because Place and Label read it at placement
    // time; the page has no parent until addTab adopts it.
    page->setProperty("tabPage", true);
    return page;
}

QListWidget* ScriptListBox(const Placer& at, QWidget* page)
{
    auto* list = at.Place(new QListWidget(page), 120, 480, 4215, 2985);
    // Extended selection lets several scripts be chosen at once with Shift and Ctrl; uniform item
    // sizes spare the list from measuring each row.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setUniformItemSizes(true);
    return list;
}

// A frame with two or three labelled boxes at the frame's rows.
void BuildNumberFrame(const Placer& at, QGroupBox* frame, std::initializer_list<std::pair<QLabel**, QString>> labels,
                      std::initializer_list<QLineEdit**> fields)
{
    // Labels and fields are paired only by their place in the two lists, so both lists must be in
    // the same row order.
    int row = 0;
    for (const auto& [label, caption] : labels)
        *label = at.Label(frame, caption, 120, 285 + 360 * row++);
    row = 0;
    for (QLineEdit** field : fields)
        *field = at.Field(frame, 840, 240 + 360 * row++);
}

void BuildScriptTabs(const Placer& at, DocumentView& v)
{
    v.tabInstallScripts = TabPage();
    v.lstInstallScripts = ScriptListBox(at, v.tabInstallScripts);
    v.cmdAddInstallScript = at.Button(v.tabInstallScripts, QStringLiteral("&Add"), 4440, 480);
    v.cmdDeleteInstallScript = at.Button(v.tabInstallScripts, QStringLiteral("&Delete"), 4440, 960);
    v.cmdEditInstallScript = at.Button(v.tabInstallScripts, QStringLiteral("&Edit..."), 4440, 1440);
    v.cmdInjectInstallScript = at.Button(v.tabInstallScripts, QStringLiteral("&Inject"), 4440, 1920);

    v.tabRemoverScripts = TabPage();
    v.lstRemoverScripts = ScriptListBox(at, v.tabRemoverScripts);
    v.cmdImportRemoverScript = at.Button(v.tabRemoverScripts, QStringLiteral("I&mport..."), 4440, 480);
    v.cmdDeleteRemoverScript = at.Button(v.tabRemoverScripts, QStringLiteral("&Delete"), 4440, 960);
    v.cmdEditRemoverScript = at.Button(v.tabRemoverScripts, QStringLiteral("&Edit..."), 4440, 1440);
    v.cmdInjectRemoverScript = at.Button(v.tabRemoverScripts, QStringLiteral("&Inject"), 4440, 1920);
    v.cmdExportRemoverScript = at.Button(v.tabRemoverScripts, QStringLiteral("E&xport..."), 4440, 2400);

    v.tabObjectScripts = TabPage();
    v.lstObjectScripts = ScriptListBox(at, v.tabObjectScripts);
    v.cmdAddObjectScript = at.Button(v.tabObjectScripts, QStringLiteral("&Add"), 4440, 480);
    v.cmdDeleteObjectScript = at.Button(v.tabObjectScripts, QStringLiteral("&Delete"), 4440, 960);
    v.cmdEditObjectScript = at.Button(v.tabObjectScripts, QStringLiteral("&Edit..."), 4440, 1440);
    v.cmdInjectObjectScript = at.Button(v.tabObjectScripts, QStringLiteral("&Inject"), 4440, 1920);
}

void BuildPictureTab(const Placer& at, DocumentView& v)
{
    v.tabPicture = TabPage();
    v.picPicture = at.Place(new PictureView(v.tabPicture), 120, 480, 4215, 3135);
    v.lblPictureWidth = at.Label(v.tabPicture, QStringLiteral("Width"), 4440, 480);
    v.txtPictureWidth = at.Field(v.tabPicture, 4440, 720, 1095, 285);
    v.lblPictureHeight = at.Label(v.tabPicture, QStringLiteral("Height"), 4440, 1080);
    v.txtPictureHeight = at.Field(v.tabPicture, 4440, 1320, 1095, 285);
    // These fields only show the picture's size, so the user cannot type in them.
    v.txtPictureWidth->setReadOnly(true);
    v.txtPictureHeight->setReadOnly(true);
    v.cmdPictureImport = at.Button(v.tabPicture, QStringLiteral("&Import..."), 4440, 1800);
    v.cmdPictureExport = at.Button(v.tabPicture, QStringLiteral("&Export..."), 4440, 2280);
}

void BuildOtherDataTab(const Placer& at, DocumentView& v)
{
    v.tabOtherData = TabPage();
    // The frame is a direct child of the page and so shifts up by the tab row; its own children
    // count from the frame's top and do not shift.
    v.fraRequiredFiles = at.Place(new QGroupBox(QStringLiteral("Required Files"), v.tabOtherData), 120, 360, 3735, 1815);
    v.cboRequiredFilesText = at.Field(v.fraRequiredFiles, 120, 240, 2295, 285);
    // The list's top at 525 meets the edit line's bottom at 240 + 285, so the line sits directly
    // over the list.
    v.cboRequiredFiles = at.Place(new QListWidget(v.fraRequiredFiles), 120, 525, 2295, 1065);
    v.cmdAddRequiredFile = at.Button(v.fraRequiredFiles, QStringLiteral("&Add"), 2520, 240);
    v.cmdDeleteRequiredFile = at.Button(v.fraRequiredFiles, QStringLiteral("&Delete"), 2520, 720);
}

void BuildSideFrames(const Placer& at, QWidget* container, DocumentView& v)
{
    v.fraQuantity = at.Place(new QGroupBox(QStringLiteral("Quantity"), container), 6000, 1200, 1575, 975);
    BuildNumberFrame(at, v.fraQuantity,
                     {{&v.lblQuantityAvailable, QStringLiteral("Available:")},
                      {&v.lblQuantityUsed, QStringLiteral("Used:")}},
                     {&v.txtQuantityAvailable, &v.txtQuantityUsed});
    v.txtQuantityAvailable->setAlignment(Qt::AlignRight);
    v.txtQuantityUsed->setAlignment(Qt::AlignRight);

    // Injections takes the same rectangle as Quantity, so the two frames overlap exactly.
    v.fraInjections = at.Place(new QGroupBox(QStringLiteral("Injections"), container), 6000, 1200, 1575, 975);
    BuildNumberFrame(at, v.fraInjections,
                     {{&v.lblInjectionsAmount, QStringLiteral("Am&ount:")},
                      {&v.lblInjectionDelay, QStringLiteral("De&lay (s):")}},
                     {&v.txtInjectionAmount, &v.txtInjectionDelay});
    // The buddies let the Alt mnemonics in Amount and Delay move the focus into their fields; the
    // Quantity captions have no mnemonic and get no buddy.
    v.lblInjectionsAmount->setBuddy(v.txtInjectionAmount);
    v.lblInjectionDelay->setBuddy(v.txtInjectionDelay);

    v.fraExpiration = at.Place(new QGroupBox(QStringLiteral("Expiration"), container), 6000, 2280, 1575, 1335);
    BuildNumberFrame(at, v.fraExpiration,
                     {{&v.lblExpirationDay, QStringLiteral("Day:")},
                      {&v.lblExpirationMonth, QStringLiteral("Month:")},
                      {&v.lblExpirationYear, QStringLiteral("Year:")}},
                     {&v.txtExpirationDay, &v.txtExpirationMonth, &v.txtExpirationYear});

    v.cmdEmbeddedFiles = at.Button(container, QStringLiteral("Embedded Files..."), 6000, 3720, 1575, 375);
    v.cmdAuthorInformation = at.Button(container, QStringLiteral("Author &Information..."), 6000, 4200, 1575, 375);
    v.chkCreatures2COB = at.Place(new QCheckBox(QStringLiteral("Creatures 2 COB"), container), 6000, 4680, 1575, 255);
}

// Tab follows the fields' order on screen: the name and the agent's own
// fields first (description, quantities or injections, expiry), then the tab
// control (its tab bar, then the page shown, in the order it was built), the
// buttons of the right column and last Add and Delete. A layout's hidden and
// disabled controls are passed over.
void SetTabOrder(const DocumentView& v)
{
    QWidget* const order[] = {
        v.txtCOBName,         v.cboAgentName,       v.txtDescription,       v.txtQuantityAvailable, v.txtQuantityUsed,
        v.txtInjectionAmount, v.txtInjectionDelay,  v.txtExpirationDay,     v.txtExpirationMonth,   v.txtExpirationYear,
        v.tabMain,            v.cmdEmbeddedFiles,   v.cmdAuthorInformation, v.chkCreatures2COB,     v.cmdAddAgent,
        v.cmdDeleteAgent};
    // Each call links one neighbouring pair, so the chain runs from the name box to Delete. Every
    // entry must already exist, which holds because BuildDocumentView calls this last.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace

QSize BuildDocumentView(QWidget* container, DocumentView& v)
{
    const Placer at(container);
    v.lblCOBName = at.Label(container, QStringLiteral("Agent &Name:"), 120, 180);
    v.txtCOBName = at.Field(container, 1080, 135, 6495, 285);
    v.cboAgentName = at.Place(new AgentComboBox(container), 1080, 120, 4095, 315);
    v.cboAgentName->setEditable(true);
    v.cboAgentName->setInsertPolicy(QComboBox::NoInsert);
    // A name is kept as typed: the box finishes no word from the other agents' names.
    v.cboAgentName->setCompleter(nullptr);
    v.cmdAddAgent = at.Button(container, QStringLiteral("A&dd"), 5280, 75);
    v.cmdDeleteAgent = at.Button(container, QStringLiteral("D&elete"), 6480, 75);
    v.lblDescription = at.Label(container, QStringLiteral("&Description:"), 120, 480);
    v.txtDescription = at.Place(new QPlainTextEdit(container), 1080, 480, 6495, 525);
    v.txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With this set, Tab leaves the description instead of typing a tab character, which the tab
    // order depends on.
    v.txtDescription->setTabChangesFocus(true);
    v.lblDescription->setBuddy(v.txtDescription);

    v.tabMain = at.Place(new QTabWidget(container), 120, 1200, 5655, 3735);
    BuildScriptTabs(at, v);
    BuildPictureTab(at, v);
    BuildOtherDataTab(at, v);
    // The order of these calls fixes each page's index in tabMain.
    v.tabMain->addTab(v.tabInstallScripts, QStringLiteral("Install Scripts"));
    v.tabMain->addTab(v.tabRemoverScripts, QStringLiteral("Remover Scripts"));
    v.tabMain->addTab(v.tabObjectScripts, QStringLiteral("Other Scripts"));
    v.tabMain->addTab(v.tabPicture, QStringLiteral("Picture"));
    v.tabMain->addTab(v.tabOtherData, QStringLiteral("Other Data"));
    // A click on a tab leaves the focus on the tab bar, not in the first box of
    // the page; the tab bar is the control's one stop in the tab order. (The
    // tab control hands its policy on to the tab bar, so it is set first.)
    v.tabMain->setFocusPolicy(Qt::NoFocus);
    v.tabMain->tabBar()->setFocusPolicy(Qt::StrongFocus);

    BuildSideFrames(at, container, v);
    SetTabOrder(v);
    // The view's full size is 7695 by 5040 twips, which is 513 by 336 pixels at scale 1, grown by
    // the same scale as every control.
    return QSize(at.Pixels(7695), at.Pixels(5040));
}

} // namespace editor
