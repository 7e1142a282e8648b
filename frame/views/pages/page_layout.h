#pragma once
// Creating and placing a page's controls, one way on every page: the page's
// control list creates each control on the sheet, named after its view member
// (ZG_CREATE_CONTROL), then the page's builder moves each to its parent at its
// absolute geometry (Page_Place). Pages keep absolute geometry, as the
// program's logic computes positions from the controls' own ones.

#include <QString>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;
class Up_Down;

// Every page is laid out on a sheet of this size (the page area of the main window).
inline constexpr int Page_Sheet_Width = 772;
inline constexpr int Page_Sheet_Height = 426;

inline constexpr int Page_Row_Height = 21;  // edits, labels and up-downs of one row
inline constexpr int Page_Row_Pitch = 26;   // from one row to the next
inline constexpr int Page_First_Row = 24;   // first row inside a group box, below its caption
inline constexpr int Page_Up_Down_Width = 16;
inline constexpr int Page_Button_Height = 24;

// member := a new Control on sheet named name.
template <class Control>
void Page_Create(Control*& member, const char* name, QWidget* sheet)
{
    member = new Control(sheet);
    member->setObjectName(QString::fromLatin1(name));
}

// X(Kind, Name) of a page's control list, used where `sheet` and `view` are in
// scope: view.Name := a new Kind on sheet named "Name", so that the name in the
// list, the objectName and the member can never differ. Creation follows the
// list, which sets the order of the keyboard focus.
#define ZG_CREATE_CONTROL(Kind, Name) Page_Create(view.Name, #Name, sheet);

// Moves w into parent at the given geometry, above the siblings placed before it; returns w.
QWidget* Page_Place(QWidget* w, QWidget* parent, int x, int y, int width, int height);

// Label, then the value edit, then (when given) its up-down right of the edit.
void Page_Value_Row(QWidget* parent, int x, int y, int label_width, QLabel* label, QLineEdit* edit,
                    Up_Down* up_down, int edit_width);

// A caption-less check box or radio button with its label right of it.
void Page_Check_Row(QWidget* parent, int x, int y, int label_width, QAbstractButton* box, QLabel* label);

// Range and step of an up-down as the page is designed. An associate is given
// only where the edit shows the up-down's own position; where the program shows
// a scaled value there (tenths, volts...), the edit is written by the program
// and an associate would overwrite it with the raw position.
void Page_Up_Down(Up_Down* up_down, int min, int max, int increment, QLineEdit* associate = nullptr);

// An up-down whose edit shows only its position: the edit changes through the
// up-down or the arrow keys, never by typing.
void Page_Up_Down_Read_Only(Up_Down* up_down, int min, int max, int increment, QLineEdit* edit);
