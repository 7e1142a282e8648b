#pragma once
// The named controls of the running program's main window, found by the name
// that the language keys, hints and handler families use. The window indexes
// itself once its pages exist; shared code then reaches a control by name and
// skips it when the window lacks it.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// Indexes every descendant of root that has an objectName (root included).
// A later call replaces the index; nullptr clears it.
void Main_Controls_Set_Root(QWidget* root);
QWidget* Main_Controls_Root();

// The control of that name, or nullptr.
QWidget* Main_Control(const QString& name);

template <class T>
T* Main_Control_As(const QString& name)
{
    return qobject_cast<T*>(Main_Control(name));
}

// Every indexed name, sorted.
QStringList Main_Control_Names();

// Names that more than one control of the window carries (should be none).
QStringList Main_Control_Duplicates();

// The main page shown (0 .. 7) by PageControl_ZelmarGAS; 0 without one.
int Main_Page_Shown();
// The inner page of PageControl_ACB; 0 without one.
int ACB_Page_Shown();

// A tab sheet's caption lives in its page control's tab bar. For a sheet this
// sets the tab text; for a label, button or group box its own caption. Other
// kinds (edits, images, check boxes) take no caption. Returns whether it took one.
bool Set_Control_Caption(QWidget* control, const QString& text);
QString Control_Caption(const QWidget* control);
// Enables a control; a tab sheet's tab follows its sheet.
void Set_Control_Enabled(QWidget* control, bool on);
