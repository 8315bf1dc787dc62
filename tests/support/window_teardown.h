#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace testsupport {

// Brings forward the tab pages that hold widget.
inline void ShowTabPagesHolding(QWidget* widget)
{
    for (QWidget* page = widget; page != nullptr; page = page->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr))
            if (tabs->indexOf(page) >= 0)
                tabs->setCurrentWidget(page);
    }
}

// The children that take the focus from the Tab key, those on every tab page included.
inline QList<QWidget*> FocusableChildren(QWidget& window)
{
    QList<QWidget*> focusable;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        ShowTabPagesHolding(widget);
        if (widget->isVisibleTo(&window))
            focusable << widget;
    }
    return focusable;
}

// Destroys a window made by `make` once for each of its focusable children,
// with the window shown and active and that child holding the focus after a
// key press, as when a program ends while its user is typing in a box. The
// base class destructors then close the window, the child loses the focus
// and the children are deleted; none of that may reach a slot or member of
// the window itself, whose own destructor has already run. A sanitized build
// (and Qt's own check in a debug build) stops at the first such call.
inline void DestroyWithTheFocusOnEachChild(const std::function<std::unique_ptr<QWidget>()>& make)
{
    int count = 1;
    for (int child = 0; child < count; ++child) {
        std::unique_ptr<QWidget> window = make();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        const QList<QWidget*> focusable = FocusableChildren(*window);
        count = static_cast<int>(focusable.size());
        if (child < count) {
            QWidget* target = focusable[child];
            ShowTabPagesHolding(target);
            target->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            if (qobject_cast<QLineEdit*>(target) || qobject_cast<QPlainTextEdit*>(target))
                QTest::keyClicks(target, QStringLiteral("7"));
        }
        window.reset();
        QApplication::processEvents();
    }
}

// One window of a program's table of windows for DestroyWithTheFocusOnEachChild:
// its name and how it is made from a fixture the test holds for its life.
template <typename Fixture>
struct TeardownWindow {
    const char* name;
    std::unique_ptr<QWidget> (*make)(Fixture&);
};

template <typename Fixture>
void PrintTo(const TeardownWindow<Fixture>& window, std::ostream* out)
{
    *out << window.name;
}

template <typename Fixture>
class WindowTeardownTest : public testing::TestWithParam<TeardownWindow<Fixture>> {
protected:
    void DestroyWithEachChildFocused()
    {
        Fixture fixture;
        DestroyWithTheFocusOnEachChild([&] { return this->GetParam().make(fixture); });
    }
};

template <typename Fixture>
std::string TeardownWindowName(const testing::TestParamInfo<TeardownWindow<Fixture>>& info)
{
    return info.param.name;
}

} // namespace testsupport
