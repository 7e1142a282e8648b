#pragma once
// The digit displays of the workshop's main window and the colours that make
// the page labels match them.

#include <QColor>
#include <QString>
#include <vector>

#include "frame/views/digit_display.h"

class QWidget;

// X(display, image, pen width, pen colour, decimals, digit cells, background)
// The background names one of: Face, Inactive_Caption, or an RGB colour.
#define ZELMAR_DIGIT_DISPLAYS(X)                                                         \
    X(Digit_GEN_RPM, Image_GEN_RPM, 12, QColor(0, 0, 255), 0, 4, Face)                   \
    X(Digit_GEN_TempVap, Image_GEN_TempVap, 4, QColor(128, 0, 0), 1, 4, Face)            \
    X(Digit_GEN_TempGas, Image_GEN_TempGas, 4, QColor(128, 0, 0), 1, 4, Face)            \
    X(Digit_GEN_TempInside, Image_GEN_TempInside, 4, QColor(128, 0, 0), 1, 4, Face)      \
    X(Digit_GEN_PressureVap, Image_GEN_PressureVap, 4, QColor(0, 128, 128), 2, 3, Face)  \
    X(Digit_GEN_PressureCollector, Image_GEN_PressureCollector, 4, QColor(0, 128, 128), 2, 3, Face) \
    X(Digit_GEN_PressureDifferential, Image_GEN_PressureDifferential, 4, QColor(0, 128, 128), 2, 3, Face) \
    X(Digit_GEN_Liambda, Image_GEN_Liambda, 4, QColor(128, 0, 128), 2, 3, Face)          \
    X(Digit_GEN_Power, Image_GEN_Power, 4, QColor(0, 0, 128), 2, 4, Face)                \
    X(Digit_CLB_RPM, Image_CLB_RPM, 6, QColor(0, 0, 0), 0, 4, Inactive_Caption)          \
    X(Digit_CLB_PressureDifferential, Image_CLB_PressureDifferential, 6, QColor(0, 128, 128), 2, 3, QColor(192, 192, 192)) \
    X(Digit_CLB_PressureCollector, Image_CLB_PressureCollector, 6, QColor(0, 128, 128), 2, 3, QColor(192, 192, 192)) \
    X(Digit_CLB_TempGas, Image_CLB_TempGas, 6, QColor(128, 0, 0), 1, 4, QColor(192, 192, 192)) \
    X(Digit_CLB_Liambda, Image_CLB_Liambda, 6, QColor(128, 0, 128), 2, 3, QColor(192, 192, 192)) \
    X(Digit_CLB_Petrol, Image_CLB_Petrol, 6, QColor(0, 0, 0), 2, 4, QColor(255, 255, 0)) \
    X(Digit_CLB_Gas, Image_CLB_Gas, 6, QColor(0, 0, 0), 2, 4, QColor(0, 255, 0))         \
    X(Digit_ACB_RPM, Image_ACB_RPM, 5, QColor(0, 0, 255), 0, 4, QColor(41, 214, 192))    \
    X(Digit_ACB_Petrol, Image_ACB_Petrol, 10, QColor(128, 128, 0), 2, 4, Face)           \
    X(Digit_ACB_Gas, Image_ACB_Gas, 10, QColor(137, 103, 1), 2, 4, Face)                 \
    X(Digit_ACB_Gas_Simple, Image_ACB_Gas_Simple, 12, QColor(0, 128, 0), 2, 4, Face)     \
    X(Digit_ACB_Liambda, Image_ACB_Liambda, 5, QColor(128, 0, 128), 2, 3, QColor(0, 255, 255)) \
    X(Digit_ACB_Gas_1, Image_ACB_Gas_1, 4, QColor(0, 128, 0), 2, 4, Face)                \
    X(Digit_ACB_Gas_2, Image_ACB_Gas_2, 4, QColor(0, 128, 0), 2, 4, Face)                \
    X(Digit_ACB_Gas_3, Image_ACB_Gas_3, 4, QColor(0, 128, 0), 2, 4, Face)                \
    X(Digit_ACB_Gas_4, Image_ACB_Gas_4, 4, QColor(0, 128, 0), 2, 4, Face)                \
    X(Digit_ACB_Gas_5, Image_ACB_Gas_5, 4, QColor(0, 128, 0), 2, 4, Face)                \
    X(Digit_ACB_Gas_6, Image_ACB_Gas_6, 4, QColor(0, 128, 0), 2, 4, Face)                \
    X(Digit_ACB_Petrol_1, Image_ACB_Petrol_1, 4, QColor(128, 128, 0), 2, 4, Face)        \
    X(Digit_ACB_Petrol_2, Image_ACB_Petrol_2, 4, QColor(128, 128, 0), 2, 4, Face)        \
    X(Digit_ACB_Petrol_3, Image_ACB_Petrol_3, 4, QColor(128, 128, 0), 2, 4, Face)        \
    X(Digit_ACB_Petrol_4, Image_ACB_Petrol_4, 4, QColor(128, 128, 0), 2, 4, Face)        \
    X(Digit_ACB_Petrol_5, Image_ACB_Petrol_5, 4, QColor(128, 128, 0), 2, 4, Face)        \
    X(Digit_ACB_Petrol_6, Image_ACB_Petrol_6, 4, QColor(128, 128, 0), 2, 4, Face)        \
    X(Digit_ACB_Inject_1, Image_ACB_Inject_1, 4, QColor(226, 29, 191), 2, 3, Face)       \
    X(Digit_ACB_Inject_2, Image_ACB_Inject_2, 4, QColor(226, 29, 191), 2, 3, Face)       \
    X(Digit_ACB_Inject_3, Image_ACB_Inject_3, 4, QColor(226, 29, 191), 2, 3, Face)       \
    X(Digit_ACB_Inject_4, Image_ACB_Inject_4, 4, QColor(226, 29, 191), 2, 3, Face)       \
    X(Digit_ACB_Inject_5, Image_ACB_Inject_5, 4, QColor(226, 29, 191), 2, 3, Face)       \
    X(Digit_ACB_Inject_6, Image_ACB_Inject_6, 4, QColor(226, 29, 191), 2, 3, Face)

#define ZELMAR_DECLARE_DIGIT(display, image, pen_width, pen, decimals, cells, background) \
    extern ZelmarGAS_Class display;
ZELMAR_DIGIT_DISPLAYS(ZELMAR_DECLARE_DIGIT)
#undef ZELMAR_DECLARE_DIGIT

// One row of the table above, for code that walks every display.
struct Digit_Display_Entry {
    QString Display;
    QString Image;
    ZelmarGAS_Class* Object;
    int Pen_Width;
    QColor Pen_Colour;
    int Decimals;
    int Digit_Cells;
    QColor Background;
};
// Face is the system's button-face colour; the inactive caption colour is the
// usual Windows default, since Qt has no such role.
QColor Digit_Face_Colour();
QColor Digit_Inactive_Caption_Colour();
std::vector<Digit_Display_Entry> Digit_Display_List();

// The text and background colour one control takes so that it matches its display.
struct Digit_Label_Colour {
    QString Control;
    QColor Text;
    QColor Background;  // invalid: the control keeps its own background
};
// The labels of the General page (coloured before the displays) and those of
// the Oscilloscope and AutoCalibration pages (coloured after the Calibration
// displays).
std::vector<Digit_Label_Colour> Digit_General_Label_Colours();
std::vector<Digit_Label_Colour> Digit_Later_Label_Colours();

// Creates the displays of the main window: each display is reset, its image
// (an Image_Control found by name under main_window) cleared and its layout
// taken; the labels are coloured. An image or label the window lacks is left out.
void Digit_Create_All(QWidget* main_window);
// After the window was rescaled: every display whose image changed size gets
// a picture of the new size, its layout for it and a pen grown or shrunk with
// the image's height, and shows its last text again.
void Digit_Rescale_All(QWidget* main_window);

// A display with no value to show: a dash in every digit cell (the point
// kept), the display's own mark for a number it cannot show.
void Digit_Show_No_Value(Image_Control* image, ZelmarGAS_Class& display);
