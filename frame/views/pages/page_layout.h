#pragma once
// Placing helpers shared by the page builders.
// Pages keep absolute geometry, as the program's logic computes positions
// from the controls' own ones.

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

// Moves w into parent at the given geometry, above the siblings placed before it.
void Page_Place(QWidget* w, QWidget* parent, int x, int y, int width, int height);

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
