#pragma once
// The status bar's port cell: "<port> <state>". A cell too narrow for the
// whole text shows the state whole and loses the middle of the port name (its
// start too, when little room is left), so "open" or "closed" can always be
// read; the whole text is the cell's hint. A text a little too wide is drawn
// a little smaller first, down to four fifths of the cell's font: a font
// shrunk further is too small to read.

#include <QString>

class QFontMetrics;
class Panel_Control;

// What a cell of room pixels shows of text, measured by metrics.
QString Port_Cell_Text(const QString& text, const QFontMetrics& metrics, int room);

// The cell shows text, fitted now and again whenever its size or font
// changes; what is kept for the refits is the text the cell last showed, so a
// text written into the cell by other means (a language applied, a view put
// back) is the one fitted.
void Show_Port_Cell(Panel_Control* panel, const QString& text);

// The whole text behind what the cell shows.
QString Port_Cell_Full_Text(const Panel_Control* panel);
// Whether the cell was ever shown through Show_Port_Cell.
bool Is_Port_Cell(const Panel_Control* panel);
