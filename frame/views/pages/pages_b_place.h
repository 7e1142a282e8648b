#pragma once
// Placing a page's controls: each control is created on its parent at an
// absolute position, named after its view member and stored in that member,
// so the name in the list, the objectName and the member can never differ.

#include <QLineEdit>
#include <QWidget>

#include "frame/views/pages/page_layout.h"
#include "platform/views/vcl_controls.h"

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

// An up-down whose edit shows only its position: the edit changes through the
// up-down or the arrow keys, never by typing.
inline void Page_Up_Down_Read_Only(Up_Down* up_down, int min, int max, int increment, QLineEdit* edit)
{
    if (edit)
        edit->setReadOnly(true);
    Page_Up_Down(up_down, min, max, increment, edit);
}
