#pragma once
// The installer's skin, drawn in code: the main window's picture buttons in
// their up, down and hover states, the message pictures, the dial faces,
// the injectors, the switch panel with its LEDs, the check pictures, the
// section bars of the configuration window and both windows' backgrounds.
//
// Each picture is a pure function of what it shows and the size asked for: a
// window asks again at its new size after a rescale instead of stretching the
// old picture. The pictures share one look: a dark plate, white and amber
// markings, amber for what is pressed or lit. Where a picture is partly
// covered by a caption label or by other pictures, the places it leaves for
// them are given here too, so the window puts them where the picture expects.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "frame/views/image_control.h"
#include "installer/dial_scales.h"

// The main window's picture buttons, by their numbers.
enum class Skin_Button {
    About = 1,
    Scheme,
    Setting,
    Loader,
    Injection,
    Start,
    Pult_Gas,
    Pult_Petrol,
    OSC,
    CLB_Default,
    Errors,
    Password,
};
inline constexpr int Skin_Button_Count = 12;
enum class Skin_Button_State { Up, Down, Move };

// The name a button's pictures carry after `Image_Btn_` ("About", "Pult_Gas").
QString Skin_Button_Name(Skin_Button button);
QSize Skin_Button_Design_Size(Skin_Button button);
QImage Paint_Skin_Button(Skin_Button button, Skin_Button_State state, QSize size);
// The part of the picture left free for the caption label's text, and the
// colour that text reads best in for each state.
QRect Skin_Button_Caption_Rect(Skin_Button button, QSize size);
QColor Skin_Button_Caption_Colour(Skin_Button button, Skin_Button_State state);
// The caption a button carries whatever the language: the switch panel's
// keys their letters ("G", "P"); empty for the others.
QString Skin_Button_Fixed_Caption(Skin_Button button);

// The gas-forcing buttons under the gas injectors: a plate like the picture
// buttons' while up, lit amber with dark figures while down (forced), dim
// while off. A style sheet for those buttons.
QString Skin_Forcing_Button_Style();
// The colour a forcing button's face shows up and down (enabled).
QColor Skin_Forcing_Button_Face(bool down);

// The message panel's pictures, by the wizard's picture numbers 1..4.
enum class Skin_Message { Blue = 1, Yellow, Red, Green };
QSize Skin_Message_Design_Size();
QImage Paint_Skin_Message(Skin_Message message, QSize size);
// Where the message's text goes, right of the picture's symbol.
QRect Skin_Message_Text_Rect(QSize size);

// A dial's face: the scale's ticks and numbers, its unit and warning band,
// centred on (width div 2, width div 2) like the needle.
QSize Skin_Dial_Design_Size(Dial_Scale_Kind kind);
QImage Paint_Dial_Face(Dial_Scale_Kind kind, QSize size);
// The needle of a value over a face (or a clear picture) of the dial's size:
// the triangle the live display computes, in the given colour, with a light
// edge that keeps a dark colour visible on the face, and the hub.
void Paint_Dial_Needle(QImage& picture, Dial_Scale_Kind kind, std::int32_t value, const QColor& colour);
// All that Paint_Dial_Needle draws on a picture of this size, as bands of
// rows that hold the needle, and the hub: a new needle changes no pixel
// outside the old needle's region and its own. A slanting needle's
// rectangle would be mostly face.
QRegion Dial_Needle_Region(QSize picture, Dial_Scale_Kind kind, std::int32_t value);

enum class Skin_Injector { Petrol, Gas };
QSize Skin_Injector_Design_Size();
QImage Paint_Skin_Injector(Skin_Injector injector, QSize size);

// The switch panel: the in-car switch with its name plate, the recesses of
// its seven LEDs (index 0 red, 1..5 green, 6 yellow) and of its two keys.
QSize Skin_Pult_Design_Size();
QImage Paint_Skin_Pult(QSize size);
inline constexpr int Skin_Pult_Led_Count = 7;
QRect Skin_Pult_Led_Rect(int index, QSize pult_size);
QRect Skin_Pult_Key_Rect(Skin_Button key, QSize pult_size);  // Pult_Gas or Pult_Petrol
QRect Skin_Pult_Name_Rect(QSize pult_size);                  // `Label_Pult_Zelmar`

enum class Skin_Led { Red, Green, Yellow };
// The LED of a switch-panel index.
Skin_Led Skin_Pult_Led_Colour(int index);
QSize Skin_Led_Design_Size();
QImage Paint_Skin_Led(Skin_Led led, bool on, QSize size);

QSize Skin_Check_Design_Size();
QImage Paint_Skin_Check(bool checked, QSize size);

// The background of a window, with its areas recessed.
enum class Skin_Window { DrovaGAS, CFG };
QSize Skin_Window_Design_Size(Skin_Window window);
QImage Paint_Skin_Window(Skin_Window window, QSize size);

// The configuration window's section list: the bar under a section's caption,
// lit for the section shown.
QSize Skin_Section_Design_Size();
QImage Paint_Skin_Section(bool on, QSize size);
QRect Skin_Section_Caption_Rect(QSize size);

// Every distinct picture of the skin, by name, with its design size.
struct Skin_Picture {
    QString Name;
    QSize Design_Size;
    std::function<QImage(QSize)> Paint;
};
const std::vector<Skin_Picture>& Skin_Pictures();
// A picture control's painter for a skin picture: the control asks for it
// again at its new size whenever it is rescaled.
Image_Control::Painter Skin_Image_Painter(std::function<QImage(QSize)> paint);

// A design size at a scale, as a rescaled window asks for it.
QSize Skin_Scaled(QSize design, double scale);
// Writes every picture at its design size times scale as <name>.png into dir
// (made when missing), for a person to review. Empty on success, else what
// failed.
QString Skin_Dump_All(const QString& dir, double scale);
