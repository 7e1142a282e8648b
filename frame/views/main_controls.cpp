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

namespace {

QPointer<QWidget> root_widget;
QHash<QString, QPointer<QWidget>> control_index;
QStringList duplicates;

void Add(QWidget* widget)
{
    const QString name = widget->objectName();
    // Qt's own parts (the tab bars' scroll buttons, a spin box's edit) are no controls of ours.
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || qobject_cast<QTabBar*>(widget->parentWidget()))
        return;
    if (control_index.contains(name) && control_index.value(name) != widget) {
        if (!duplicates.contains(name))
            duplicates.append(name);
        return;  // the first one found keeps the name
    }
    control_index.insert(name, widget);
}

// The page control that shows sheet as one of its tabs, or nullptr.
QTabWidget* Owning_Tab_Widget(const QWidget* sheet)
{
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
    return tabs ? std::max(0, tabs->currentIndex()) : 0;
}

}  // namespace

void Main_Controls_Set_Root(QWidget* root)
{
    root_widget = root;
    control_index.clear();
    duplicates.clear();
    if (!root)
        return;
    Add(root);
    for (QWidget* child : root->findChildren<QWidget*>())
        Add(child);
}

QWidget* Main_Controls_Root()
{
    return root_widget;
}

QWidget* Main_Control(const QString& name)
{
    const auto found = control_index.constFind(name);
    return found == control_index.constEnd() ? nullptr : found->data();
}

QStringList Main_Control_Names()
{
    QStringList names = control_index.keys();
    names.sort();
    return names;
}

QStringList Main_Control_Duplicates()
{
    return duplicates;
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
    if (QTabWidget* tabs = Owning_Tab_Widget(control))
        tabs->setTabEnabled(tabs->indexOf(control), on);
    control->setEnabled(on);
}
