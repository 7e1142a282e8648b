/*
 * Keeps, for each registered window, a lookup table from object name to widget, so controls can be
 * found by name without walking the widget tree again. Registering a window fills its table from
 * the tree as it stands then; a control added or renamed later is missing under its new name until
 * the window is registered again. Queries either climb from a widget to the nearest registered
 * window or go through all tables in order of registration. Tables and controls are held through
 * QPointer, so destroyed windows are dropped at the next call and destroyed controls come back as
 * null.
 */
#include "frame/views/window_controls.h"

#include <QHash>
#include <QPointer>
#include <QTabBar>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Window_Index {
    QPointer<QWidget> Window;
    QHash<QString, QPointer<QWidget>> Controls;
    // Each name upper-cased, with the spelling that took it first.
    QHash<QString, QString> Spellings;
    QStringList Duplicates;
};

// Held by unique_ptr so that a Window_Index pointer stays good when the vector grows; it dies once
// its entry is erased.
std::vector<std::unique_ptr<Window_Index>> window_indexes;

// Windows that went leave their index.
void Drop_Gone_Windows()
{
    std::erase_if(window_indexes, [](const std::unique_ptr<Window_Index>& index) { return index->Window.isNull(); });
}

// Names match exactly in Controls, while Spellings catches those that differ only in case. With
// widgets named Edit1, edit1 and Edit1 in that order, the second is reported but still gets its
// own entry, the third is reported and dropped, and Duplicates ends as edit1, Edit1.
void Index_Add(Window_Index& index, QWidget* widget)
{
    const QString name = widget->objectName();
    // Qt's own parts (the tab bars' scroll buttons, a spin box's edit) are no controls of ours.
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || qobject_cast<QTabBar*>(widget->parentWidget()))
        return;
    const auto clash = [&] {
        if (!index.Duplicates.contains(name))
            index.Duplicates.append(name);
    };
    const auto found = index.Controls.constFind(name);
    if (found != index.Controls.constEnd()) {
        if (found->data() != widget)
            clash();
        return;  // the first one found keeps the name
    }
    const QString upper = name.toUpper();
    if (const auto spelled = index.Spellings.constFind(upper); spelled != index.Spellings.constEnd())
        clash();
    else
        index.Spellings.insert(upper, name);
    index.Controls.insert(name, widget);
}

// A window's own controls: a window inside it (a dialog or tool window made
// as its child) is a window of its own and keeps its controls to itself.
void Index_Add_Tree(Window_Index& index, QWidget* widget)
{
    for (QObject* child : widget->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow())
            continue;
        Index_Add(index, control);
        Index_Add_Tree(index, control);
    }
}

void Index_Build(Window_Index& index, QWidget* window)
{
    index.Window = window;
    index.Controls.clear();
    index.Spellings.clear();
    index.Duplicates.clear();
    Index_Add(index, window);
    Index_Add_Tree(index, window);
}

Window_Index* Index_Of_Window(const QWidget* window)
{
    for (const std::unique_ptr<Window_Index>& index : window_indexes)
        if (index->Window == window)
            return index.get();
    return nullptr;
}

// The index is looked for before the isWindow test, so a registered window is found at its own
// level, while an unregistered dialog stops the climb instead of answering with its parent's
// controls.
Window_Index* Index_Holding(const QWidget* widget)
{
    Drop_Gone_Windows();
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (Window_Index* index = Index_Of_Window(w))
            return index;
        if (w->isWindow())
            break;  // a window not indexed, whatever its parent
    }
    return nullptr;
}

// Null both for an unknown name and for a control destroyed since the index was built.
QWidget* Index_Find(const Window_Index& index, const QString& name)
{
    const auto found = index.Controls.constFind(name);
    return found == index.Controls.constEnd() ? nullptr : found->data();
}

}  // namespace

void Register_Control_Window(QWidget* window)
{
    if (!window)
        return;
    Drop_Gone_Windows();
    Window_Index* index = Index_Of_Window(window);
    if (!index) {
        window_indexes.push_back(std::make_unique<Window_Index>());
        index = window_indexes.back().get();
    }
    Index_Build(*index, window);
}

void Unregister_Control_Window(QWidget* window)
{
    std::erase_if(window_indexes, [window](const std::unique_ptr<Window_Index>& index) {
        return index->Window.isNull() || index->Window == window;
    });
}

QList<QWidget*> Control_Windows()
{
    Drop_Gone_Windows();
    QList<QWidget*> windows;
    for (const std::unique_ptr<Window_Index>& index : window_indexes)
        windows.append(index->Window.data());
    return windows;
}

QWidget* Control_Window_Of(const QWidget* widget)
{
    const Window_Index* index = Index_Holding(widget);
    return index ? index->Window.data() : nullptr;
}

QWidget* Window_Control(const QWidget* on, const QString& name)
{
    const Window_Index* index = Index_Holding(on);
    return index ? Index_Find(*index, name) : nullptr;
}

QList<QWidget*> Controls_Named(const QString& name)
{
    Drop_Gone_Windows();
    QList<QWidget*> controls;
    for (const std::unique_ptr<Window_Index>& index : window_indexes)
        if (QWidget* control = Index_Find(*index, name))
            controls.append(control);
    return controls;
}

// Takes the registered window itself; unlike Window_Control it does not climb from a child. The
// names are sorted because QHash keys come in no fixed order.
QStringList Window_Control_Names(const QWidget* window)
{
    Drop_Gone_Windows();
    const Window_Index* index = Index_Of_Window(window);
    if (!index)
        return {};
    QStringList names = index->Controls.keys();
    names.sort();
    return names;
}

QStringList Window_Control_Duplicates(const QWidget* window)
{
    Drop_Gone_Windows();
    const Window_Index* index = Index_Of_Window(window);
    return index ? index->Duplicates : QStringList();
}

// Works on a temporary index, so root need not be registered and the registered tables stay as
// they are.
QStringList Control_Name_Clashes(const QWidget* root)
{
    if (!root)
        return {};
    Window_Index index;
    Index_Build(index, const_cast<QWidget*>(root));
    return index.Duplicates;
}
