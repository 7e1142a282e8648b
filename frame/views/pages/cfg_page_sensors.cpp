// Sections 8 to 12 of the Configuration page: the gas-level sensor, the
// pressure sensor, the lambda sensor, the gas type and the sensor check.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include "record/type_tables.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/page_layout.h"
#include "frame/views/pages/cfg_page_sections.h"
#include "platform/views/vcl_controls.h"

namespace {

constexpr int Sensors_Left = 10;

int Sensors_Row(int n)
{
    return Page_First_Row + n * Page_Row_Pitch;
}

// The level sensor: the switch panel's LEDs above one threshold track bar each,
// a 0..5 V scale with the live level picture on the left, the type and its
// options on the right, and either the switch or the software-level panel below.
void Place_Gas_Level(QWidget* sheet, Cfg_View& v)
{
    QGroupBox* g = v.GroupBox_CFG_Gas_Level_Set;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, 300);

    constexpr int led = 20;
    constexpr int led_top = 24;
    constexpr int bar_top = 50;
    constexpr int bar_height = 150;
    QSlider* bars[] = {v.TrackBar_CFG_Level1, v.TrackBar_CFG_Level2, v.TrackBar_CFG_Level3, v.TrackBar_CFG_Level4,
                       v.TrackBar_CFG_Level5};
    QLineEdit* edits[] = {v.Edit_CFG_Level1, v.Edit_CFG_Level2, v.Edit_CFG_Level3, v.Edit_CFG_Level4,
                          v.Edit_CFG_Level5};
    Image_Control* greens[] = {v.Image_CFG_Green1, v.Image_CFG_Green2, v.Image_CFG_Green3, v.Image_CFG_Green4,
                               v.Image_CFG_Green5};
    for (int k = 0; k < 5; ++k) {
        const int centre = 84 + 36 * k;
        Page_Place(greens[k], g, centre - led / 2, led_top, led, led);
        Page_Place(bars[k], g, centre - 12, bar_top, 24, bar_height);
        Page_Place(edits[k], g, centre - 17, bar_top + bar_height + 4, 34, Page_Row_Height);
    }
    Page_Place(v.Image_CFG_Red, g, 40, led_top, led, led);
    Page_Place(v.Image_CFG_Yellow, g, 254, led_top, led, led);
    Page_Place(v.Label_CFG_Level_0, g, 6, bar_top - 6, 32, 17);
    Page_Place(v.Label_CFG_Level_5, g, 6, bar_top + bar_height / 2 - 8, 32, 17);
    Page_Place(v.Label_CFG_Level_10, g, 6, bar_top + bar_height - 12, 32, 17);
    Page_Place(v.Image_CFG_Level_Sensor_Current, g, 40, bar_top, 24, bar_height);
    Page_Place(v.Label_CFG_Pult_Name, g, 40, bar_top + bar_height + 30, 234, 20);

    constexpr int right = 280;
    constexpr int right_width = 140;
    Page_Place(v.Label_CFG_Level_Sensor_type, g, right, 24, right_width, 17);
    Page_Place(v.ComboBox_CFG_Level_Type, g, right, 42, right_width, 22);
    Page_Check_Row(g, right, 70, right_width - 20, v.CheckBox_CFG_Level_Invert, v.Label_CFG_Level_Invert);
    Page_Check_Row(g, right, 96, right_width - 20, v.CheckBox_CFG_Level_90, v.LabelCFG_Level_90);
    Page_Check_Row(g, right, 122, right_width - 20, v.CheckBox_CFG_Level_Low, v.Label_CFG_Level_Low);
    Page_Place(v.Label_CFG_Level_Mode, g, right, 148, right_width, Page_Row_Height);

    // Exactly one of the two panels is shown, in the same place.
    Page_Place(v.Panel_CFG_Gas_Level_Switch, g, right, 174, right_width, 118);
    Page_Place(v.Panel_CFG_Gas_Level_Soft, g, right, 174, right_width, 118);
    v.Panel_CFG_Gas_Level_Switch->Set_Bevel(Panel_Control::Bevel::None);
    v.Panel_CFG_Gas_Level_Soft->Set_Bevel(Panel_Control::Bevel::None);

    QWidget* sw = v.Panel_CFG_Gas_Level_Switch;
    // The background strip lies behind the sensor label and its voltage.
    Page_Place(v.Label_CFG_Level_Sensor_Current_Fon, sw, 2, 2, right_width - 4, 50);
    Page_Place(v.Label_CFG_Level_Sensor_Current, sw, 6, 6, right_width - 12, 17);
    Page_Place(v.Edit_CFG_Level0, sw, 6, 26, 60, Page_Row_Height);

    QWidget* soft = v.Panel_CFG_Gas_Level_Soft;
    Page_Place(v.Label_CFG_Level_Current, soft, 4, 2, right_width - 8, 17);
    Page_Place(v.Edit_CFG_Level_Current, soft, 4, 20, 90, Page_Row_Height);
    Page_Place(v.Label_CFG_Level_Etalon, soft, 4, 44, right_width - 8, 17);
    Page_Place(v.Edit_CFG_Level_Etalon, soft, 4, 62, 56, Page_Row_Height);
    Page_Place(v.UpDown_CFG_Level_Etalon, soft, 60, 62, Page_Up_Down_Width, Page_Row_Height);
    Page_Place(v.Button_CFG_LevelSensor_Set, soft, 4, 88, 64, Page_Button_Height);
    Page_Place(v.Button_CFG_LevelSensor_Clr, soft, 72, 88, 64, Page_Button_Height);
}

void Place_Pressure_Sensor(QWidget* sheet, Cfg_View& v)
{
    constexpr int label_width = 200;
    constexpr int edit_width = 60;
    QGroupBox* g = v.GroupBox_CFG_PressureSensor;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, Sensors_Row(4) + 4);
    Page_Place(v.Label_CFG_Map_Type, g, Sensors_Left, Sensors_Row(0), label_width, Page_Row_Height);
    Page_Place(v.ComboBox_CFG_Map_Type, g, Sensors_Left + label_width + 4, Sensors_Row(0), 120, 22);
    Page_Value_Row(g, Sensors_Left, Sensors_Row(1), label_width, v.Label_CFG_Pressure_1_Bar, v.Edit_CFG_Pressure_1_Bar,
                   v.UpDown_CFG_Pressure_1_Bar, edit_width);
    Page_Value_Row(g, Sensors_Left, Sensors_Row(2), label_width, v.Label_CFG_PressureVap, v.Edit_CFG_PressureVap, nullptr,
                   edit_width);
    Page_Value_Row(g, Sensors_Left, Sensors_Row(3), label_width, v.Label_CFG_PressureCol, v.Edit_CFG_PressureCol, nullptr,
                   edit_width);
}

// The lambda corrector window opens over this section near the top of
// Panel_CFG_Options, so the section fills the panel with its controls on top.
void Place_Lambda_Sensor(QWidget* sheet, Cfg_View& v)
{
    QGroupBox* g = v.GroupBox_CFG_Liambda_Sensor;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, Cfg_Options_Height);
    Page_Check_Row(g, Sensors_Left, Sensors_Row(0), 170, v.CheckBox_CFG_Liambda_Sensor, v.Label_CFG_Liambda_Sensor);
    Page_Place(v.Label_CFG_Liambda_Type, g, 206, Sensors_Row(0), 80, Page_Row_Height);
    Page_Place(v.ComboBox_CFG_Liambda_Type, g, 290, Sensors_Row(0), 125, 22);
    Page_Place(v.Button_CFG_Lambda, g, Sensors_Left, Sensors_Row(1), 200, Page_Button_Height);
}

void Place_Gas_Type(QWidget* sheet, Cfg_View& v)
{
    QGroupBox* g = v.GroupBox_CFG_GasType;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, Sensors_Row(3) + 4);
    Page_Check_Row(g, Sensors_Left, Sensors_Row(0), 380, v.RadioButton_CFG_LPG, v.Label_CFG_LPG);
    Page_Check_Row(g, Sensors_Left, Sensors_Row(1), 380, v.RadioButton_CFG_CNG, v.Label_CFG_CNG);
    Page_Check_Row(g, Sensors_Left, Sensors_Row(2), 380, v.CheckBox_CFG_CNG_Variator, v.Label_CFG_CNG_Variator);
}

// Each check method is a captioned group around its radio button, which
// says when the sensors are checked.
void Place_Sensor_Check(QWidget* sheet, Cfg_View& v)
{
    QGroupBox* g = v.RadioGroup_CFG_Check_Sensors;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, 163);
    constexpr int Method_Width = 405;
    Page_Place(v.RadioGroup_CFG_Check_Sensors1, g, Sensors_Left, 24, Method_Width, 48);
    Page_Place(v.RadioButton_CFG_Check_Sensors1, v.RadioGroup_CFG_Check_Sensors1, 10, 22, Method_Width - 20, 20);
    Page_Place(v.RadioGroup_CFG_Check_Sensors2, g, Sensors_Left, 78, Method_Width, 48);
    Page_Place(v.RadioButton_CFG_Check_Sensors2, v.RadioGroup_CFG_Check_Sensors2, 10, 22, Method_Width - 20, 20);
    Page_Check_Row(g, Sensors_Left, 134, 380, v.CheckBox_CFG_Sensor_OFF, v.Label_CFG_Sensor_OFF);
}

void Setup_Gas_Level(Cfg_View& v)
{
    QSlider* bars[] = {v.TrackBar_CFG_Level1, v.TrackBar_CFG_Level2, v.TrackBar_CFG_Level3, v.TrackBar_CFG_Level4,
                       v.TrackBar_CFG_Level5};
    for (QSlider* bar : bars) {
        bar->setOrientation(Qt::Vertical);
        bar->setRange(0, 1023);
        // 0 V at the top, as the level picture beside them draws it.
        bar->setInvertedAppearance(true);
    }
    // Made before any ECU is read: the firmware's gates offer "SOFTWARE" later.
    v.ComboBox_CFG_Level_Type->addItems(Level_Type_Names(false));
    // The edit shows tenths of the position, written by the program.
    Page_Up_Down(v.UpDown_CFG_Level_Etalon, 0, 1200, 1);
}

void Setup_Pressure_Sensor(Cfg_View& v)
{
    v.ComboBox_CFG_Map_Type->addItems(MAP_Type_Names());
    Page_Up_Down(v.UpDown_CFG_Pressure_1_Bar, 500, 3000, 5);
}

void Setup_Lambda_Sensor(Cfg_View& v)
{
    v.ComboBox_CFG_Liambda_Type->addItems(Liambda_Type_List.mid(1));
}

void Setup_Sensor_Check(Cfg_View& v)
{
    // In separate groups the two would not exclude each other by themselves.
    auto* methods = new QButtonGroup(v.RadioGroup_CFG_Check_Sensors);
    methods->setExclusive(true);
    methods->addButton(v.RadioButton_CFG_Check_Sensors1);
    methods->addButton(v.RadioButton_CFG_Check_Sensors2);
}

}  // namespace

void Cfg_Setup_Sensors(Cfg_View& v)
{
    Setup_Gas_Level(v);
    Setup_Pressure_Sensor(v);
    Setup_Lambda_Sensor(v);
    Setup_Sensor_Check(v);
}

void Cfg_Place_Sensors(QWidget* sheet, Cfg_View& v)
{
    Place_Gas_Level(sheet, v);
    Place_Pressure_Sensor(sheet, v);
    Place_Lambda_Sensor(sheet, v);
    Place_Gas_Type(sheet, v);
    Place_Sensor_Check(sheet, v);
}
