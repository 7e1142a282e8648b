#pragma once
// The program's main window among the windows whose controls are indexed by
// name (frame/views/window_controls.h): its frame, status panels and page
// control. Shared code that serves the main window itself finds its controls
// here; code that serves a page finds them on the page's window. Also the
// captions and enabling of any control.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "frame/views/window_controls.h"

// Indexes root as the program's main window (Register_Control_Window). A later
// call replaces it; nullptr unregisters it.
void Main_Controls_Set_Root(QWidget* root);
QWidget* Main_Controls_Root();

// The main window's control of that name, or nullptr.
QWidget* Main_Control(const QString& name);

template <class T>
T* Main_Control_As(const QString& name)
{
    return qobject_cast<T*>(Main_Control(name));
}

// Every name indexed on the main window, sorted.
QStringList Main_Control_Names();

// Names that clash on the main window (should be none).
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
