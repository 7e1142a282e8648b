/*
 * Helpers the pages share to position controls and set up up-downs. The row helpers go through
 * Page_Place, which skips null controls, but the up-down helpers need a real up-down.
 */
#include "frame/views/pages/page_layout.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "platform/views/vcl_controls.h"

QWidget* Page_Place(QWidget* w, QWidget* parent, int x, int y, int width, int height)
{
    if (!w)  // a control this program's window lacks
        return nullptr;
    // Reparent before setting geometry, as setParent may move the widget.
    if (w->parentWidget() != parent)
        w->setParent(parent);
    w->setGeometry(x, y, width, height);
    // Whatever is placed last lies on top where controls overlap.
    w->raise();
    return w;
}

void Page_Value_Row(QWidget* parent, int x, int y, int label_width, QLabel* label, QLineEdit* edit,
                    Up_Down* up_down, int edit_width)
{
    if (label)
        Page_Place(label, parent, x, y, label_width, Page_Row_Height);
    // A null label still reserves its width: x 8, label 174 and edit 40 put the edit at 186 and
    // the up-down at 226.
    const int edit_left = x + label_width + 4;
    Page_Place(edit, parent, edit_left, y, edit_width, Page_Row_Height);
    if (up_down)
        Page_Place(up_down, parent, edit_left + edit_width, y, Page_Up_Down_Width, Page_Row_Height);
}

void Page_Check_Row(QWidget* parent, int x, int y, int label_width, QAbstractButton* box, QLabel* label)
{
    Page_Place(box, parent, x, y + 2, 16, 17);
    Page_Place(label, parent, x + 20, y, label_width, Page_Row_Height);
}

void Page_Up_Down(Up_Down* up_down, int min, int max, int increment, QLineEdit* associate)
{
    up_down->Set_Range(min, max);
    up_down->Set_Increment(increment);
    if (associate)
        up_down->Set_Associate(associate);
}

void Page_Up_Down_Read_Only(Up_Down* up_down, int min, int max, int increment, QLineEdit* edit)
{
    if (edit)
        edit->setReadOnly(true);
    // A null edit still gets the range and step set, just no associate.
    Page_Up_Down(up_down, min, max, increment, edit);
}
