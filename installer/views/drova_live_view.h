#pragma once
// The installer's live display on its main window: the seven dials with
// their captions, needles and digital read-outs, the lambda trace, the
// per-cylinder petrol and gas times, the switch panel's LEDs and the
// work-mode panel. Its pictures are the skin's (faces, needles, LEDs), drawn
// again at the size a rescale gives them. It shows the live values after
// every answer (the live host's Show_Live_Data).

#include <QColor>
#include <QImage>
#include <QPoint>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "installer/live_display.h"

class Image_Control;
class Panel_Control;
class QLabel;
class QWidget;
class TForm_DrovaGAS;
struct Drova_Main_View;

struct Drova_Live_Dial {
    drova::Live_Dial Dial{};
    Image_Control* Image = nullptr;   // `Image_RPM` ...
    QLabel* Caption = nullptr;        // `Label_RPM` ...
    Panel_Control* Digits = nullptr;  // `Label_RPM_Dig` ...
    std::int32_t Value = 0;           // the value shown
    QImage Face;                      // the face at the picture's size, kept between needles
    // The skin behind the dial (null: a plain dark ground), and the face over
    // it as last composed: for which picture of the skin and where on it.
    Image_Control* Skin = nullptr;
    QImage Backed;
    qint64 Backed_Skin = 0;
    QPoint Backed_At;
    // What the picture shows when drawn: the needle's (held) value, over
    // which composed face; a new needle redraws only its old and new places.
    std::int32_t Needle_Drawn = 0;
    qint64 Drawn_Over = 0;
};

// One cylinder's time: its read-out and its bar (and, for gas, the
// preheating label over the bar).
struct Drova_Injector_Row {
    Panel_Control* Time = nullptr;
    Image_Control* Bar = nullptr;
    QLabel* Preheating = nullptr;
    // The time its read-out shows, in hundredths of a millisecond.
    std::int32_t Shown_Time = std::numeric_limits<std::int32_t>::min();
    // What the bar shows: its share of the scale and colour (its painter
    // reads them), and the share its picture was last drawn with (below 0:
    // the next time draws it anew).
    double Bar_Share = 0;
    QColor Bar_Colour;
    double Drawn_Share = -1;
};

inline constexpr int Live_Injector_Rows_Max = 8;

struct Drova_Live_View {
    std::array<Drova_Live_Dial, drova::Live_Dial_Count> Dials{};
    const Drova_Live_Dial& Dial(drova::Live_Dial dial) const { return Dials[static_cast<std::size_t>(dial)]; }

    QLabel* Label_Lambda = nullptr;
    Panel_Control* Label_lambda_Dig = nullptr;
    Image_Control* Image_Lambda = nullptr;
    // The trace as its picture shows it (its step and points); empty while a
    // whole drawing waits.
    std::vector<std::int32_t> Lambda_Shown;
    std::vector<std::int32_t> Lambda_Now;  // the trace an answer made, beside it
    // How far right of their places the points are drawn after the picture
    // was moved by whole pixels (under a pixel).
    double Lambda_Shift = 0;
    // The lambda its read-out shows.
    std::int32_t Lambda_Value_Shown = std::numeric_limits<std::int32_t>::min();

    // The switch panel's LEDs: each an "on" and an "off" picture at one place
    // (`Image_PG_Red` and `Image_PG_Red_Off` ...), one of them shown.
    std::array<Image_Control*, drova::Pult_Leds> Led_On{};
    std::array<Image_Control*, drova::Pult_Leds> Led_Off{};
    std::array<bool, drova::Pult_Leds> Led_Lit{};
    // The work mode the switch panel and the mode panel show; 0 for none.
    int Mode_Shown = 0;
    // The status bits of the answer before (engine, pressure), for Start.
    std::uint8_t Status_Seen = 0xC0;

    QWidget* Petrol_Area = nullptr;
    QWidget* Gas_Area = nullptr;
    std::array<Drova_Injector_Row, Live_Injector_Rows_Max> Petrol{};
    std::array<Drova_Injector_Row, Live_Injector_Rows_Max> Gas{};
    int Rows_Placed = 0;
};

namespace drova {

// Makes and places the live display's controls in the window's areas (the
// lambda's caption and picture into the window's view too), all LEDs off.
void Create_Live_View(Drova_Live_View& live, Drova_Main_View& view);
// Captions the window's text table does not hold, and the captions' font:
// the largest at which each fits its two lines.
void Live_View_Captions(Drova_Live_View& live);

// After the start-up's settings: the lambda trace emptied at its picture's
// size, and the display shown once (Live_View_Refresh).
void Live_View_Start(TForm_DrovaGAS& window);
// The display from the live values as they are, the switch panel dark.
void Live_View_Refresh(TForm_DrovaGAS& window);
// After every live answer: the switch panel (its mode, and the level in gas
// mode after the lamp test), Start by the engine and the pressure, the dials,
// the lambda trace and the injectors.
void Show_Live_Data(TForm_DrovaGAS& window);
// The injector rows for the record's cylinder count (a read, a file, a write).
void Live_View_Record_Changed(TForm_DrovaGAS& window);
// The link is lost: nothing shown is live. The needles rest at their
// scales' starts, the read-outs and injection times show dashes and the bars
// are empty until the next live answer draws the values again.
void Live_View_Not_Live(TForm_DrovaGAS& window);
inline constexpr char Live_Not_Live_Text[] = "--";
// The work-mode panel of the status bar.
void Show_Mode_Panel(TForm_DrovaGAS& window);
// The link reset: the switch panel dark, its timer stopped; the mode shows
// again with the next answer.
void Pult_Off(TForm_DrovaGAS& window);
// Timer_Pult: green 5 blinks in automatic mode; in any other the timer stops.
void Pult_Timer_Tick(TForm_DrovaGAS& window);
// LEDs by a set (-1 leaves one as it is).
void Pult_Set(Drova_Live_View& live, const Pult_Led_Set& leds);

}  // namespace drova
