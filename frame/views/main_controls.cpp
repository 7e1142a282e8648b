/*
 * Keeps one window as the main root and answers lookups by name through the shared control index,
 * then sets or reads captions and the enabled state of any control. The root is held in a guarded
 * pointer, so it becomes null by itself when the window is destroyed, and named lookups then give
 * nullptr. The caption and enabling functions do not need the root; they first ask whether the
 * control is a tab sheet, because a sheet's text and tab belong to the QTabWidget.
 */
#include "frame/views/main_controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

#include "platform/state_reset.h"

namespace {

QPointer<QWidget> root_widget;

// The page control that shows sheet as one of its tabs, or nullptr.
QTabWidget* Owning_Tab_Widget(const QWidget* sheet)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a sheet's parent is that stack and
    // its grandparent is the tab widget.
    const auto* stack = qobject_cast<const QStackedWidget*>(sheet->parentWidget());
    if (!stack)
        return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    if (!tabs || tabs->indexOf(const_cast<QWidget*>(sheet)) < 0)
        return nullptr;
    return tabs;
}

int Current_Index(const QString& page_control)
{
    const auto* tabs = Main_Control_As<QTabWidget>(page_control);
    // currentIndex is -1 when there are no tabs; that is reported as page 0.
    return tabs ? std::max(0, tabs->currentIndex()) : 0;
}

}  // namespace

void Main_Controls_Set_Root(QWidget* root)
{
    // The old window leaves the index before the new one enters. Setting the same root again skips
    // this and only registers it once more.
    if (root_widget && root_widget != root)
        Unregister_Control_Window(root_widget);
    root_widget = root;
    Register_Control_Window(root);
}

QWidget* Main_Controls_Root()
{
    return root_widget;
}

QWidget* Main_Control(const QString& name)
{
    return root_widget ? Window_Control(root_widget, name) : nullptr;
}

QStringList Main_Control_Names()
{
    return Window_Control_Names(root_widget);
}

QStringList Main_Control_Duplicates()
{
    return Window_Control_Duplicates(root_widget);
}

int Main_Page_Shown()
{
    return Current_Index(QStringLiteral("PageControl_ZelmarGAS"));
}

int ACB_Page_Shown()
{
    return Current_Index(QStringLiteral("PageControl_ACB"));
}

bool Set_Control_Caption(QWidget* control, const QString& text)
{
    if (!control)
        return false;
    if (QTabWidget* tabs = Owning_Tab_Widget(control)) {
        tabs->setTabText(tabs->indexOf(control), text);
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
        return true;
    }
    // QCheckBox is also a QAbstractButton, so it has to be caught before the button test below,
    // which would give it a text.
    if (qobject_cast<QCheckBox*>(control))
        return false;  // the label beside it carries the text
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
        return true;
    }
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
        return true;
    }
    return false;
}

// Uses the same order of tests as the setter, except that a check box is not singled out and
// returns its own button text.
QString Control_Caption(const QWidget* control)
{
    if (!control)
        return {};
    if (QTabWidget* tabs = Owning_Tab_Widget(control))
        return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(control)));
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return {};
}

void Set_Control_Enabled(QWidget* control, bool on)
{
    if (!control)
        return;
    // The tab is switched along with the sheet, since a disabled sheet alone would leave its tab
    // selectable.
    if (QTabWidget* tabs = Owning_Tab_Widget(control))
        tabs->setTabEnabled(tabs->indexOf(control), on);
    control->setEnabled(on);
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/views/main_controls", Binding,
    root_widget);
