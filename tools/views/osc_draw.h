#pragma once
// The oscilloscope drawn into its picture: the axes around the plot with their
// scales, units and the lambda band, and the plot itself (grid and the visible
// traces of the sets in use). Both work on an off-screen image of the
// Image_OSC size, so they run the same with or without a screen.

#include <QColor>
#include <QFont>
#include <QString>
#include <vector>

class QImage;

// One text around the plot: where it starts, the room it has before the next
// thing drawn to its right (a tick, the plot, the next column), and its colour.
struct OSC_Axis_Text {
    int X = 0;
    int Y = 0;
    int Room = 0;
    QString Text;
    QColor Colour;
};
// The unit texts and the scale labels of the current scales and geometry, for
// an image image_width wide.
std::vector<OSC_Axis_Text> OSC_Axis_Texts(int image_width);
// The bold axis font, as large as the design font and no larger than lets
// every text keep to its room (never below a legible size).
QFont OSC_Axis_Font(const QFont& base, const std::vector<OSC_Axis_Text>& texts);
inline constexpr int OSC_Axis_Font_Min_Pixels = 7;

// Frame, scale labels and unit texts over the whole image (white first).
void OSC_Draw_Axes(QImage& image);
// The plot: white, the grid when it is on, then the traces.
void OSC_Draw(QImage& image);
