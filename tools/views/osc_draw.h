#pragma once
// The oscilloscope drawn into its picture: the axes around the plot with their
// scales, units and the lambda band, and the plot itself (grid and the visible
// traces of the sets in use). Both work on an off-screen image of the
// Image_OSC size, so they run the same with or without a screen.
//
// A live answer changes little of a full screen: one new segment at the right,
// one dropped at the left, and a scroll of at most a pixel or two at the long
// time bases. So the plot keeps its grid and its traces as two layers, and a
// new live sample scrolls the traces' layer and draws only the strips at its
// two ends again; the picture then gets only the changed rectangles. A full
// redraw of the same samples gives the same pixels.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "tools/osc_scope.h"

class OSC_Plot_Drawing {
public:
    // The plot: white, the grid when it is on, then the traces, at its place
    // in the picture.
    void Draw(QImage& image);
    // After OSC_Add_Sample: draws what the new sample changed and gives the
    // changed part of the picture. Anything else that changed since this
    // object last drew into this picture (scales, time base, grid, view
    // flags, other drawing) makes it a full Draw.
    QRegion Draw_Sample(QImage& image);

private:
    enum class Sample_Step { Redraw, Append, Scroll };
    Sample_Step Step_Of(const QImage& image, int& shift) const;
    void Draw_Grid();
    void Draw_Traces_In(int x0, int x1);
    void Compose(QImage& image, const QRect& plot_rect);
    void Remember(const QImage& image);

    QImage grid_;    // white and the grid
    QImage traces_;  // the traces alone, on transparent

    // What the picture shows: the frame it was drawn in and the live samples.
    bool valid_ = false;
    bool live_ = false;
    const QImage* picture_ = nullptr;
    qint64 picture_key_ = 0;
    int width_ = 0, height_ = 0, capacity_ = 0, last_index_ = -1;
    bool grid_on_ = false;
    std::array<std::int32_t, OSC_Grid_Columns - 1> grid_x_{};
    std::array<bool, OSC_Channels> view_{};
    std::array<std::int32_t, OSC_Max_Points> x_{};
    std::array<std::array<std::int32_t, OSC_Max_Points>, OSC_Channels> points_{};
};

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
// The page's plot (one drawing, kept between answers).
void OSC_Draw(QImage& image);
QRegion OSC_Draw_Sample(QImage& image);
