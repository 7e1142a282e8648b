#pragma once
// Named controls, indexed per window. Each window that shared code reaches by
// name (the workshop's main window; the installer's main, configuration,
// calibration, oscilloscope and settings windows) has an index of its own, so
// two windows of one program may carry controls of the same name: a message
// label on the main window and on the message window, a dial on the main
// window and on the RPM window. Shared code finds a control on the window it
// serves (the window of the view it is given); a table of names that any
// window may carry (texts, hints, fonts, the controls that need an ECU) is
// applied on each window that has them.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// Indexes every descendant of window that has an objectName (window included)
// and adds window to the indexed windows; a later call indexes it again. A
// window leaves them when it is destroyed or unregistered.
void Register_Control_Window(QWidget* window);
void Unregister_Control_Window(QWidget* window);
// The indexed windows, in the order they were first registered.
QList<QWidget*> Control_Windows();
// The indexed window that holds widget (widget itself when it is one); nullptr
// when no indexed window holds it.
QWidget* Control_Window_Of(const QWidget* widget);

// The control of that name on the indexed window that holds on (any widget of
// that window, or the window itself); nullptr when there is none.
QWidget* Window_Control(const QWidget* on, const QString& name);

template <class T>
T* Window_Control_As(const QWidget* on, const QString& name)
{
    return qobject_cast<T*>(Window_Control(on, name));
}

// The controls of that name, one from each indexed window that carries it, in
// window order.
QList<QWidget*> Controls_Named(const QString& name);

// Every name indexed on that window, sorted.
QStringList Window_Control_Names(const QWidget* window);
// Names that clash on that window: carried by more than one control, or
// differing from another only by letter case (the language files look keys
// up upper-cased, so both would take one text).
QStringList Window_Control_Duplicates(const QWidget* window);
// The same for any widget tree, indexed or not.
QStringList Control_Name_Clashes(const QWidget* root);
