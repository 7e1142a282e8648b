#pragma once
// The spoked busy wheel that tool windows animate while they wait: one spoke
// is highlighted and moves on at every tick of the window's timer.

#include <QColor>
#include <QImage>
#include <QPoint>

#include "frame/views/image_control.h"

// How one window draws its wheel.
struct Busy_Wheel_Style {
    int Margin;
    double Last_Angle;   // degrees
    double First_Angle;  // degrees
    int Last_Spoke;      // N: spokes 0 .. N
    int Pen_Width;
    QColor Spoke_Colour;
    QColor Current_Colour;
};

extern const Busy_Wheel_Style Busy_Wheel_Port_Search;
extern const Busy_Wheel_Style Busy_Wheel_Inject_Detect;
extern const Busy_Wheel_Style Busy_Wheel_RPM_Scaler;

// The spoke highlighted after `current`: the next one, 0 after the last.
int Busy_Wheel_Next(int current, int last_spoke);

// Outer end of spoke i on a wheel of the given width: screen y grows
// downward, so from 360 to 0 degrees spoke 0 points down and the spokes
// follow clockwise.
QPoint Busy_Wheel_Spoke_End(int spoke, int margin, double last_angle, double first_angle, int last_spoke, int width);

// Draws the wheel on a new bitmap (white) with the next spoke highlighted and
// returns that spoke, which the caller keeps for its next tick.
int Busy_Wheel(int margin, double last_angle, double first_angle, int last_spoke, int pen_width, int width,
               int height, int current, QColor spoke_colour, QColor current_colour, QImage& bitmap);

// One tick of a window's wheel: draws it onto the image at (0, 0) and returns
// the spoke now highlighted.
int Busy_Wheel_Tick(Image_Control* image, const Busy_Wheel_Style& style, int current);
