#pragma once
// What the tool windows share in making their controls and in coming and
// going with the program's main window.

#include <QWidget>

#include "frame/views/pages/page_layout.h"

// A new control on parent, named name, at the given geometry.
template <class T>
T* Tool_Control(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    T* control = nullptr;
    Page_Create(control, name, parent);
    control->setGeometry(x, y, w, h);
    return control;
}

// The window made when on (once), deleted when off; returns on.
template <class W>
bool Tool_Window_Keep(W*& window, bool on)
{
    if (!on) {
        delete window;
        window = nullptr;
        return false;
    }
    if (!window)
        window = new W;
    return true;
}

// Every hook given goes unbound.
template <class... Hook>
void Unbind_Hooks(Hook&... hooks)
{
    ((hooks = nullptr), ...);
}
