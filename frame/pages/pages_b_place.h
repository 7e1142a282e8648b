#pragma once
// Placing a page's controls: each control is created on its parent at an
// absolute position, named after its view member and stored in that member,
// so the name in the list, the objectName and the member can never differ.

#include <QLineEdit>
#include <QWidget>

#include "platform/vcl_controls.h"

// Every page is laid out on a sheet of this size (the page area of the main window).
inline constexpr int Page_Sheet_Width = 772;
inline constexpr int Page_Sheet_Height = 426;

template <class Control>
Control* Page_Place(Control*& member, const char* name, QWidget* parent, int x, int y, int width, int height)
{
    member = new Control(parent);
    member->setObjectName(QString::fromLatin1(name));
    member->setGeometry(x, y, width, height);
    return member;
}

// view.Name := a new control named "Name" on parent at (x, y) with the given size.
#define ZG_PLACE(view, Name, parent, x, y, width, height) \
    Page_Place((view).Name, #Name, (parent), (x), (y), (width), (height))

// Range and step of an up-down; with an edit the up-down shows its position there.
inline void Page_Up_Down(Up_Down* up_down, int min, int max, int increment, QLineEdit* edit)
{
    up_down->Set_Range(min, max);
    up_down->Set_Increment(increment);
    if (edit) {
        edit->setReadOnly(true);  // value edits change only through their up-down or arrow keys
        up_down->Set_Associate(edit);
    }
}
