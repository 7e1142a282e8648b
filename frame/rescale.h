#pragma once
// The plan of a rescale of a main window's panel: geometry and fonts
// together, by a ratio m / d, as the window grows or shrinks. The widget
// tree is scaled by frame/views/rescale_panel.h.

#include <QPoint>
#include <QSize>
#include <QString>

// value * m / d rounded to the nearest integer; value itself when d is 0.
int Mul_Div(int value, int m, int d);

// The ratios of one rescale: first by the client height over the panel's
// height (over 10000), so that the panel fills the height; when it is then at
// least as wide as the client area, again by client width over panel width,
// so that it fits. Measured on the panel itself, a window that is restored
// after a width-limited maximise gets its panel back at the design size.
struct Rescale_Plan {
    int M1 = 10000, D1 = 10000;
    bool Second = false;
    int M2 = 1, D2 = 1;
};
Rescale_Plan Plan_Rescale(int panel_height, int client_height, int panel_width, int client_width);

// The largest scale of the panel over its design size: on a larger screen the
// panel keeps this size, centred.
inline constexpr int Rescale_Max_Ratio = 3;
// The room a maximised window gives its panel: its client size, held to the
// largest scale of a design of design_width x design_height.
QSize Rescale_Room(QSize client, int design_width, int design_height);
// Where a panel of this size sits in the client area: centred, never left of
// or above the area's corner.
QPoint Rescale_Panel_Position(QSize client, QSize panel);

// The side in pixels of the boxes of check boxes and radio buttons at the
// scale of a panel height high (designed design_height high); 0 at the design
// size, where the style's own boxes are kept.
int Rescale_Indicator_Box(int height, int design_height);
