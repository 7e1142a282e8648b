// The Configuration page's live values after each answer (engine speed,
// pressures, level sensor and its picture), level LEDs, sensor-dependent
// enabling, polarity pictures and the consequences of a new cylinder count.
#include <QLabel>
#include <QLocale>
#include "frame/views/pages/page_pictures.h"
#include <QPainter>
#include <QSlider>
#include <array>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>

#include "record/configuration_record.h"
#include "config/configuration_show_rules.h"
#include "record/type_tables.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/configuration_page.h"
#include "config/views/configuration_show.h"
#include "link/live_data_host.h"
#include "config/views/gen_cylinders.h"
#include "frame/key_file.h"
#include "platform/regular_file.h"
#include "frame/settings.h"
#include "link/views/frame_handlers.h"
#include "frame/views/image_control.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/frame_controls.h"
#include "frame/view_steps.h"
#include "link/colour_values.h"
#include "link/firmware_gates.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/live_work_mode.h"
#include "link/status_messages.h"
#include "config/views/firmware_gates_view.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"

namespace {

// Level_Led_Lit treats every valid colour other than Led_Off as lit, so an unlit LED has to be
// drawn in exactly this grey.
const QColor Led_Red{255, 0, 0};
const QColor Led_Green{0, 255, 0};
const QColor Led_Yellow{255, 255, 0};
const QColor Led_Off{192, 192, 192};

// The colour last drawn in each LED: red, green 1..5, yellow.
std::array<QColor, 7> Level_Led_Colors;

// The order is the LED index used throughout: 0 red, 1 to 5 green, 6 yellow. It must match
// Level_Led_Colors, or a remembered colour would belong to another picture.
std::array<Image_Control*, 7> Level_Led_Pictures(const Cfg_View& v)
{
    return {v.Image_CFG_Red,    v.Image_CFG_Green1, v.Image_CFG_Green2, v.Image_CFG_Green3,
            v.Image_CFG_Green4, v.Image_CFG_Green5, v.Image_CFG_Yellow};
}

// The index goes into the picture array unchecked, so callers must keep to 0 to 6. Without a page
// nothing is drawn and nothing is remembered.
void Draw_Led(int index, bool lit, const QColor& colour)
{
    if (Cfg_View* v = View_CFG)
        Level_Led_Draw(Level_Led_Pictures(*v)[static_cast<std::size_t>(index)], lit ? colour : Led_Off, index);
}


// The stored automatic-calibration script for the cylinder count, read with a
// reader of its own: the caller may have a key file open in the one store.
void Read_Stored_ACB_Script()
{
    // Needs Settings to exist and ACB_Cylinders to be set already, since the key is made from its
    // group count: 4 groups look for "ACB_Script_4". If the file cannot be read or lacks the key,
    // ACB_Script keeps the value the caller gave it.
    Settings_Class& s = *Settings;
    if (Configuration.CNG_Variator) {
        Settings_Load_ACB_Script(true);  // a fixed script: nothing is read
        return;
    }
    const File_Read file = Read_Regular_File(Settings_File_Name(), Text_File_Max_Bytes);
    if (!file.Ok())
        return;
    const Key_File_Text text = Parse_Key_File(file.bytes);
    const QString key = QStringLiteral("ACB_Script_%1").arg(ACB_Group_Count(s.ACB_Cylinders));
    for (qsizetype i = 0; i < text.Keys.size(); ++i) {
        // Key names match regardless of case, and the first match ends the search, so a later
        // duplicate has no effect.
        if (text.Keys[i].compare(key, Qt::CaseInsensitive) == 0) {
            s.ACB_Script = text.Values.value(i);
            return;
        }
    }
}

// Any number other than 5 is taken as cylinder 6; these are the only two that
// Configuration_Cylinders_Changed passes.
void Cylinder_Controls_Enable(const Acb_View& a, int cylinder, bool on)
{
    const bool fifth = cylinder == 5;
    Enable_Control(fifth ? a.UpDown_ACB_Factor_5 : a.UpDown_ACB_Factor_6, on);
    Enable_Control(fifth ? a.Button_ACB_Clear_Factor_5 : a.Button_ACB_Clear_Factor_6, on);
    Enable_Control(fifth ? a.Label_ACB_Inject_Petrol_5 : a.Label_ACB_Inject_Petrol_6, on);
}

// Sets the cylinder buttons by the count n. Buttons 1 to 4 are only ever switched on here, and
// that only with the ECU connected and no mono injection; otherwise they keep their state.
void Gas_Fors_Follow_Count(int n, bool mono)
{
    if (!View_Frame)
        return;
    const Frame_View& f = *View_Frame;
    if (ECU_Connected && !mono)
        Gas_Fors_Enable_1_4(true);
    const bool pressure_normal = (Msg_Queue.Flags & Status_Bit::Pressure_Normal) != 0;
    // Switching off is immediate, but switching on also needs the connection and normal pressure.
    // When either is missing, the button of a present cylinder is left as it was.
    const auto follow = [&](Speed_Button* button, bool present) {
        if (!present || mono)
            Enable_Control(button, false);
        else if (ECU_Connected && pressure_normal)
            Enable_Control(button, true);
    };
    follow(f.Button_Gas_Fors5, n >= 5);
    follow(f.Button_Gas_Fors6, n >= 6);
    // Buttons 7 and 8 go together and need a count of 8: with 6 or 7 cylinders, 5 and 6 count as
    // present while 7 and 8 are disabled.
    follow(f.Button_Gas_Fors7, n >= 8);
    follow(f.Button_Gas_Fors8, n >= 8);
}

}  // namespace

void Level_Leds_Show()
{
    Cfg_View* v = View_CFG;
    if (!v || Work_Mode != 4)
        return;
    // The thresholds come from the bars and not from the record, so a bar being moved affects the
    // LEDs before anything is stored. A missing bar counts as 0.
    const std::array<QSlider*, 5> bars{v->TrackBar_CFG_Level1, v->TrackBar_CFG_Level2, v->TrackBar_CFG_Level3,
                                       v->TrackBar_CFG_Level4, v->TrackBar_CFG_Level5};
    std::array<int, 5> thresholds{};
    for (std::size_t k = 0; k < bars.size(); ++k)
        thresholds[k] = bars[k] ? bars[k]->value() : 0;
    const bool inverted = v->CheckBox_CFG_Level_Invert && v->CheckBox_CFG_Level_Invert->isChecked();
    const Level_Leds_Lit lit = Level_Leds_For(Level_Current, thresholds, inverted);
    // Only red and the greens are set here; the yellow LED keeps its state. Index 0 is red, so
    // green k sits at k + 1.
    Draw_Led(0, lit.Red, Led_Red);
    for (int k = 0; k < 5; ++k)
        Draw_Led(k + 1, lit.Green[static_cast<std::size_t>(k)], Led_Green);
}

void Level_Led_Draw(Image_Control* picture, const QColor& colour, int index)
{
    if (index < 0 || index >= static_cast<int>(Level_Led_Colors.size()))
        return;
    // An equal colour ends the call, which keeps repeated updates with unchanged values cheap.
    // Code that blanks the pictures must therefore call Level_Leds_Forget before drawing again.
    QColor& remembered = Level_Led_Colors[static_cast<std::size_t>(index)];
    if (remembered == colour)
        return;
    // The colour is remembered even if the picture turns out to be missing, so Level_Led_Lit still
    // reports the wanted state.
    remembered = colour;
    Image_Control* red = View_CFG ? View_CFG->Image_CFG_Red : nullptr;
    if (!picture || !red || picture->Picture().isNull())
        return;
    // All LEDs are drawn to the red one's size. With a width of 16 the ellipse runs from 4 to 12,
    // and the thick pen set by Create_Finish covers the rest.
    const int s = red->width();
    picture->Pen_Colour = colour;
    QPainter painter(&picture->Picture());
    painter.setPen(QPen(colour, picture->Pen_Width));
    painter.setBrush(picture->Brush_Colour);
    painter.drawEllipse(QRect(QPoint(s / 4, s / 4), QPoint(s - s / 4, s - s / 4)));
    // Painting is ended before the control is told of the change, so it finds a finished image
    // with no painter still active on it.
    painter.end();
    picture->Picture_Changed();
}

void Level_Leds_Set(bool red, bool green1, bool green2, bool green3, bool green4, bool green5, bool yellow)
{
    Draw_Led(0, red, Led_Red);
    const bool greens[] = {green1, green2, green3, green4, green5};
    for (int k = 0; k < 5; ++k)
        Draw_Led(k + 1, greens[k], Led_Green);
    Draw_Led(6, yellow, Led_Yellow);
}

void Level_Leds_Set(const Level_Led_State& state)
{
    // A negative value means "leave as it is" and is replaced by the LED's present state. Greens
    // is one value for five LEDs, yet with -1 each green keeps its own state. After
    // Level_Leds_Forget a kept LED reads as unlit and is drawn grey.
    const auto lit = [](int wanted, int index) { return wanted < 0 ? Level_Led_Lit(index) : wanted != 0; };
    Level_Leds_Set(lit(state.Red, 0), lit(state.Greens, 1), lit(state.Greens, 2), lit(state.Greens, 3),
                   lit(state.Greens, 4), lit(state.Greens, 5), lit(state.Yellow, 6));
}

void Level_Leds_Forget()
{
    // An invalid QColor equals none of the LED colours, so the next draw of each LED goes through.
    // The pictures themselves are not touched.
    Level_Led_Colors.fill(QColor());
}

bool Level_Led_Lit(int index)
{
    if (index < 0 || index >= static_cast<int>(Level_Led_Colors.size()))
        return false;
    const QColor& colour = Level_Led_Colors[static_cast<std::size_t>(index)];
    // The validity test is needed because a forgotten colour also differs from Led_Off and would
    // otherwise count as lit.
    return colour.isValid() && colour != Led_Off;
}

namespace {

bool Led_Blink_Phase = false;

}  // namespace

TTimer* Create_Led_Automat_Timer(QObject* owner)
{
    // The timer is a child of owner, which deletes it. Each tick flips the phase, so green 5 is
    // lit on every other tick while yellow stays on and the other LEDs stay off.
    auto* timer = new TTimer(owner);
    timer->setObjectName(QStringLiteral("Timer_Led_Automat"));
    timer->Set_Interval(500);
    timer->OnTimer = [] {
        Led_Blink_Phase = !Led_Blink_Phase;
        Level_Leds_Set(false, false, false, false, false, Led_Blink_Phase, true);
    };
    return timer;
}

void Led_Automat_Blink(TTimer* timer, bool on)
{
    // Starting from false means the first tick lights green 5. Switching off only stops the ticks:
    // the LEDs keep what the last one drew until something else sets them.
    if (on)
        Led_Blink_Phase = false;
    if (timer)
        timer->Set_Enabled(on);
}

void Sensor_Controls_Enable(bool on)
{
    Cfg_View* page = View_CFG;
    if (!page)
        return;
    const Cfg_View& v = *page;
    QWidget* const controls[] = {
        // differential pressure, manifold pressure and gas temperature of the chain family
        v.Label_CFG_Influence_DifferentPressure, v.Edit_CFG_Influence_DifferentPressure,
        v.UpDown_CFG_Influence_DifferentPressure, v.Edit_CFG_Support_DifferentPressure,
        v.UpDown_CFG_Support_DifferentPressure, v.Label_CFG_Support_DifferentPressure_Dim,
        v.Label_CFG_Influence_CollectorPressure, v.Edit_CFG_Support_CollectorPressure,
        v.UpDown_CFG_Support_CollectorPressure, v.Label_CFG_Support_CollectorPressure_Dim,
        v.Label_CFG_InflCollPress_Small, v.Edit_CFG_Influence_CollectorPressure, v.UpDown_CFG_Influence_CollectorPressure,
        v.Label_CFG_InflCollPress_Big, v.Edit_CFG_Influence_CollectorPressure_Big,
        v.UpDown_CFG_Influence_CollectorPressure_Big, v.Label_CFG_Influence_TempGas, v.Edit_CFG_Influence_TempGas,
        v.UpDown_CFG_Influence_TempGas, v.Edit_CFG_Support_TempGas, v.UpDown_CFG_Support_TempGas,
        v.Label_CFG_Support_TempGas_Dim,
        // switching thresholds that need a sensor
        v.Label_CFG_PG_Temper, v.Edit_CFG_PG_Temper, v.UpDown_CFG_PG_Temper, v.Label_CFG_GP_Pressure,
        v.Edit_CFG_GP_Pressure, v.UpDown_CFG_GP_Pressure, v.Label_CFG_SaveMap_TempVap, v.Edit_CFG_SaveMap_TempVap,
        v.UpDown_CFG_SaveMap_TempVap,
        // the script family's RPM-dependent manifold influences
        v.Label_CFG_Infl_RPM, v.Label_CFG_Infl_Smaller, v.Label_CFG_Infl_Bigger, v.GroupBox_CFG_CollPress_RPM_S,
        v.GroupBox_CFG_CollPress_RPM_B, v.Edit_CFG_RPM_CollPress_1R, v.Edit_CFG_RPM_CollPress_2L,
        v.Edit_CFG_RPM_CollPress_2R, v.Edit_CFG_RPM_CollPress_3L, v.Edit_CFG_RPM_CollPress_3R,
        v.Edit_CFG_RPM_CollPress_4R, v.UpDown_CFG_RPM_CollPress_1, v.UpDown_CFG_RPM_CollPress_2,
        v.UpDown_CFG_RPM_CollPress_3, v.Edit_CFG_Infl_CollPress_S0, v.UpDown_CFG_Infl_CollPress_S0,
        v.Edit_CFG_Infl_CollPress_S1, v.UpDown_CFG_Infl_CollPress_S1, v.Edit_CFG_Infl_CollPress_S2,
        v.UpDown_CFG_Infl_CollPress_S2, v.Edit_CFG_Infl_CollPress_S3, v.UpDown_CFG_Infl_CollPress_S3,
        v.Edit_CFG_Infl_CollPress_B0, v.UpDown_CFG_Infl_CollPress_B0, v.Edit_CFG_Infl_CollPress_B1,
        v.UpDown_CFG_Infl_CollPress_B1, v.Edit_CFG_Infl_CollPress_B2, v.UpDown_CFG_Infl_CollPress_B2,
        v.Edit_CFG_Infl_CollPress_B3, v.UpDown_CFG_Infl_CollPress_B3, v.Edit_CFG_Supp_CollPress,
        v.UpDown_CFG_Supp_CollPress,
        // the script family's differential pressure and gas temperature
        v.Edit_CFG_Infl_DiffPress_S, v.UpDown_CFG_Infl_DiffPress_S, v.Edit_CFG_Infl_DiffPress_B,
        v.UpDown_CFG_Infl_DiffPress_B, v.Edit_CFG_Supp_DiffPress, v.UpDown_CFG_Supp_DiffPress,
        v.Edit_CFG_Infl_TempGas_S, v.UpDown_CFG_Infl_TempGas_S, v.Edit_CFG_Infl_TempGas_B,
        v.UpDown_CFG_Infl_TempGas_B, v.Edit_CFG_Supp_TempGas, v.UpDown_CFG_Supp_TempGas,
        // preheating and the vaporiser temperature
        v.CheckBox_CFG_PG_Preheating, v.Label_CFG_PG_Preheating, v.Edit_CFG_PG_Preheating,
        v.UpDown_CFG_PG_Preheating, v.Label_CFG_GP_TempVap, v.Edit_CFG_GP_TempVap, v.UpDown_CFG_GP_TempVap};
    // This sets the whole list alike, without regard to firmware or record, so the narrower rules
    // below have to come after it.
    for (QWidget* control : controls)
        Enable_Control(control, on);
    if (on) {
        const Firmware_Gates gates = Gates_By_Version(ECU_Version);
        // Preheating needs both the record's setting and the firmware's gate, while the vaporiser
        // temperature needs the gate alone. Run before the loop, these would be overridden by it.
        Enable_PG_Preheating(Configuration.PG_Preheating && gates.PG_Preheating);
        Enable_GP_TempVap(gates.GP_TempVap);
        Allow_Inject_Auto();
        Allow_Inject_AutoTempGas();
    } else {
        // The automatic injection controls are not in the list above, so they are switched off
        // explicitly; the other branch lets the Allow functions decide.
        Enable_Inject_Auto(false);
        Enable_Inject_AutoTempGas(false);
    }
}

void Draw_Polarity_Pulse(Image_Control* image, bool positive)
{
    if (!image)
        return;
    image->Set_Painter([positive](QImage& picture) { Paint_Polarity_Pulse(picture, positive); });
}

// Both pulse directions are painted on the same picture, so the last of the two calls decides what
// is seen.
void Polarity_Plius_Draw()
{
    Draw_Polarity_Pulse(View_CFG ? View_CFG->Image_CFG_Polarity : nullptr, true);
}

void Polarity_Minus_Draw()
{
    Draw_Polarity_Pulse(View_CFG ? View_CFG->Image_CFG_Polarity : nullptr, false);
}

// Passes a new Inject_Num on to everything that depends on it. The record must already hold the
// new count, and the calibration page is told last, once limits and script are up to date.
void Configuration_Cylinders_Changed()
{
    const Configuration_Class& c = Configuration;
    const int n = c.Inject_Num;

    // The automatic calibration's groups follow the count.
    if (View_ACB && View_ACB->UpDown_ACB_SCR_Inject)
        View_ACB->UpDown_ACB_SCR_Inject->Set_Max(ACB_Group_Count(n));
    if (Settings) {
        // The count comes first because the script is chosen by it. The default is set next and
        // the stored script read over it, so a failed read leaves the default standing.
        Settings->ACB_Cylinders = n;
        Settings_Default_ACB_Script();
        Read_Stored_ACB_Script();
    }

    Gas_Fors_Follow_Count(n, c.MonoInject);

    if (View_ACB) {
        Cylinder_Controls_Enable(*View_ACB, 5, n >= 5);
        Cylinder_Controls_Enable(*View_ACB, 6, n >= 6);
    }

    GEN_Cylinders_Follow_Count();

    // The caption is written only now, after the default and the stored script have been settled.
    if (View_ACB && Settings)
        Set_Text(View_ACB->Label_ACB_SCR, Settings->ACB_Script);
    // The AutoCalibration page re-reads the script and its choice.
    ACB_Cylinders_Changed();
}

namespace {

constexpr int Level_Code_Scale = 1023;  // the sensor's 10-bit code
constexpr int Work_Mode_Gas = 4;
constexpr std::uint8_t Level_Mode_Work = 8;
constexpr int Led_Yellow_Index = 6;

QString Live_Fixed(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}

// A line across the picture at the level's height, with an arrow head at
// its left end, in gas mode; no picture otherwise.
void Show_Level_Picture(Cfg_View& v, int scale)
{
    // The whole image is made anew at each call, so no earlier line has to be wiped out.
    Image_Control* image = v.Image_CFG_Level_Sensor_Current;
    if (!image)
        return;
    // The scale becomes the divisor below and can be 0, because for the software sensor it is the
    // record's reference.
    if (Work_Mode != Work_Mode_Gas || scale == 0 || Level_Image_Width <= 0 || Level_Image_Height <= 0) {
        Show_Control(image, false);
        return;
    }
    Show_Control(image, true);
    QImage& picture = image->Picture();
    picture = QImage(Level_Image_Width, Level_Image_Height, QImage::Format_RGB32);
    picture.fill(Colour_From_Value(Colour_Value::Btn_Face));
    // For a height of 100, a Level_Current of 512 and a scale of 1023 this gives 51200 / 1023, cut
    // to row 50, counted from the top. The product is formed in long long so that a large count
    // cannot overflow an int.
    const int y = static_cast<int>(static_cast<long long>(Level_Image_Height) * Level_Current / scale);
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(0, 255, 0), 3));
    painter.drawLine(0, y, Level_Image_Width, y);
    painter.drawLine(0, y, 9, y - 3);
    painter.drawLine(0, y, 9, y + 3);
    painter.end();
    image->Picture_Changed();
}

}  // namespace

void CFG_Show_Values()
{
    Cfg_View* page = View_CFG;
    if (!page)
        return;
    Cfg_View& v = *page;
    // The scale says which Level_Current belongs to the full picture height: the highest sensor
    // code, or the reference when the record names the software sensor.
    int scale = Level_Code_Scale;
    if (Configuration.Level_Type == Level_Type_Software) {
        Set_Text(v.Edit_CFG_Level_Current, Level_Counter_Hours_Text(Level_Soft_Raw));
        scale = Configuration.Level_Etalon;
        // While the sensor works its LEDs tell the count against the reference.
        if (Work_Mode == Work_Mode_Gas && Level_Mode[0] == Level_Mode_Work) {
            // Here the soft count and the reference decide, not the threshold bars that
            // Level_Leds_Show reads. Yellow is put out explicitly because the result covers only
            // red and the greens.
            const Level_Leds_Lit lit = Level_Leds_By_Reference(Level_Soft_Count, Configuration.Level_Etalon);
            Draw_Led(Led_Yellow_Index, false, Led_Yellow);
            for (int k = 0; k < 5; ++k)
                Draw_Led(k + 1, lit.Green[static_cast<std::size_t>(k)], Led_Green);
            Draw_Led(0, lit.Red, Led_Red);
        }
    }
    // Code 1023 is shown as 5.00 and code 512 as 2.50.
    Set_Text(v.Edit_CFG_Level0, Live_Fixed(Level_Code * 5.0 / Level_Code_Scale, 2));
    Show_Level_Picture(v, scale);
    // Both pressures are held in hundredths of the shown unit, so 95 appears as 0.95.
    Set_Text(v.Edit_CFG_PressureVap, Live_Fixed(PressureVap_Current / 100.0, 2));
    Set_Text(v.Edit_CFG_PressureCol, Live_Fixed(PressureCollector_Current / 100.0, 2));
    const QString rpm = QString::number(RPM_Current);
    Set_Text(v.Edit_CFG_RPM_Source, rpm);
    Set_Text(v.Edit_CFG_GP_RPM_Current, rpm);
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/views/configuration_page_parts", Binding,
    Level_Led_Colors, Led_Blink_Phase);
