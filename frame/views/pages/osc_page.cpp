#include "frame/views/pages/osc_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "frame/views/image_control.h"
#include "frame/views/pages/page_layout.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

Osc_View* View_OSC = nullptr;

namespace {

// The plot keeps its design size: rows, scales and the time base are computed from it.
constexpr int Plot_Image_Width = 767;
constexpr int Plot_Image_Height = 305;

// Channel groups in a band under the plot.
constexpr int Band_Y = 308;
constexpr int OSC_Group_Width = 128;
constexpr int Scale_Row = 16;
constexpr int First_Channel_Row = 40;
constexpr int Channel_Row_Step = 24;

void Read_Only(std::initializer_list<QLineEdit*> edits)
{
    for (QLineEdit* edit : edits)
        edit->setReadOnly(true);
}

// What the controls are, apart from where they stand.
void Set_Up_Osc_Controls(Osc_View& v)
{
    // Rows, scales and the time base belong to the design size: a rescaled
    // page shows the same picture stretched over the whole image.
    v.Image_OSC->Stretch_Picture = true;

    Read_Only({v.Edit_OSC_RPM, v.Edit_OSC_Gas, v.Edit_OSC_Petrol, v.Edit_OSC_TempVap, v.Edit_OSC_TempGas,
               v.Edit_OSC_Differential, v.Edit_OSC_Collector, v.Edit_OSC_Liambda});
    Page_Up_Down_Read_Only(v.UpDown_OSC_Scale_mls, 1, 32, 1, v.Edit_OSC_Scale_mls);
    Page_Up_Down_Read_Only(v.UpDown_OSC_Scale_RPM, 500, 8000, 100, v.Edit_OSC_Scale_RPM);
    // These two edits show the position divided by 10 and 100, which their handlers write.
    Page_Up_Down_Read_Only(v.UpDown_OSC_Scale_Degree, 1, 1540, 10, nullptr);
    Page_Up_Down_Read_Only(v.UpDown_OSC_Scale_Bar, 1, 255, 10, nullptr);
    Read_Only({v.Edit_OSC_Scale_Degree, v.Edit_OSC_Scale_Bar});

    // The grid step and the seconds per grid column.
    v.TrackBar_OSC_Step_Grid->setOrientation(Qt::Horizontal);
    v.TrackBar_OSC_Step_Grid->setRange(1, 7);
    v.TrackBar_OSC_Step_Grid->setPageStep(1);
    v.TrackBar_OSC_Step_Grid->setValue(2);
    Read_Only({v.Edit_OSC_One_Pixel});

    // The two record-file slots, unusable until a file is attached.
    for (QSlider* bar : {v.TrackBar_OSC_1, v.TrackBar_OSC_2}) {
        bar->setOrientation(Qt::Horizontal);
        bar->setRange(0, 0);
        bar->setEnabled(false);
    }
    for (Up_Down* up_down : {v.UpDown_OSC_FromFile_1, v.UpDown_OSC_FromFile_2}) {
        Page_Up_Down_Read_Only(up_down, 0, 32000, 1, nullptr);
        up_down->Set_Wrap(true);
        up_down->setEnabled(false);
    }
    Read_Only({v.Edit_OSC_FileName_1, v.Edit_OSC_FileName_2});

    // Each toggle stays down until pressed again.
    v.Button_OSC_StartStop->Set_Group_Index(3);
    v.Button_OSC_StartStop->Set_Allow_All_Up(true);
    v.Button_OSC_Record->Set_Group_Index(4);
    v.Button_OSC_Record->Set_Allow_All_Up(true);
    // Running and recording show at a glance, even while Record is greyed.
    v.Button_OSC_StartStop->Set_Sunken_When_Down(true);
    v.Button_OSC_Record->Set_Sunken_When_Down(true);
    // Shown while a record is written: red, then green for each block written.
    v.Label_OSC_Record->setText(QStringLiteral("rec"));
    v.Label_OSC_Record->setAlignment(Qt::AlignCenter);
    v.Label_OSC_Record->hide();
    v.CheckBox_OSC_File_Both->setEnabled(false);
    v.Label_OSC_File_Both->setEnabled(false);
}

void Place_Channel_Groups(QWidget* sheet, Osc_View& v)
{
    // The scale row of a group: unit label, value edit, up-down.
#define OSC_SCALE(group, Unit)                                                   \
    Page_Place(v.Label_OSC_Scale_##Unit, group, 4, Scale_Row + 3, 30, 16);      \
    Page_Place(v.Edit_OSC_Scale_##Unit, group, 36, Scale_Row, 72, 22);          \
    Page_Place(v.UpDown_OSC_Scale_##Unit, group, 108, Scale_Row, 16, 22)
    // A channel row: view box, its label, the live or replayed value.
#define OSC_CHANNEL(group, Channel, y)                                  \
    Page_Place(v.CheckBox_OSC_##Channel, group, 4, (y) + 3, 14, 16);   \
    Page_Place(v.Label_OSC_##Channel, group, 19, (y) + 3, 65, 16);     \
    Page_Place(v.Edit_OSC_##Channel, group, 84, (y), 40, 22)

    QWidget* rpm = Page_Place(v.GroupBox_OSC_RPM, sheet, 2, Band_Y, OSC_Group_Width, 66);
    OSC_SCALE(rpm, RPM);
    OSC_CHANNEL(rpm, RPM, First_Channel_Row);

    QWidget* injection = Page_Place(v.GroupBox_OSC_Injection, sheet, 132, Band_Y, OSC_Group_Width, 92);
    OSC_SCALE(injection, mls);
    OSC_CHANNEL(injection, Gas, First_Channel_Row);
    OSC_CHANNEL(injection, Petrol, First_Channel_Row + Channel_Row_Step);

    QWidget* temperature = Page_Place(v.GroupBox_OSC_Temperature, sheet, 262, Band_Y, OSC_Group_Width, 92);
    OSC_SCALE(temperature, Degree);
    OSC_CHANNEL(temperature, TempVap, First_Channel_Row);
    OSC_CHANNEL(temperature, TempGas, First_Channel_Row + Channel_Row_Step);

    QWidget* pressure = Page_Place(v.GroupBox_OSC_Pressure, sheet, 392, Band_Y, OSC_Group_Width, 92);
    OSC_SCALE(pressure, Bar);
    OSC_CHANNEL(pressure, Differential, First_Channel_Row);
    OSC_CHANNEL(pressure, Collector, First_Channel_Row + Channel_Row_Step);

    QWidget* voltage = Page_Place(v.GroupBox_OSC_Voltage, sheet, 522, Band_Y, OSC_Group_Width, 44);
    OSC_CHANNEL(voltage, Liambda, Scale_Row);
#undef OSC_CHANNEL
#undef OSC_SCALE
}

// Under the voltage group: the grid step and the seconds per grid column.
void Place_Time_Base(QWidget* sheet, Osc_View& v)
{
    Page_Place(v.Label_OSC_Step_Grid, sheet, 522, 357, OSC_Group_Width, 16);
    Page_Place(v.TrackBar_OSC_Step_Grid, sheet, 522, 379, 70, 18);
    Page_Place(v.Edit_OSC_One_Pixel, sheet, 594, 377, 32, 22);
    Page_Place(v.Label_OSC_Scale_Sec, sheet, 628, 380, 22, 16);
}

// The bottom row: the two record-file slots.
void Place_File_Slots(QWidget* sheet, Osc_View& v)
{
#define OSC_SLOT(n, x)                                               \
    Page_Place(v.Edit_OSC_FileName_##n, sheet, (x), 402, 100, 22);   \
    Page_Place(v.TrackBar_OSC_##n, sheet, (x) + 102, 404, 190, 18);  \
    Page_Place(v.UpDown_OSC_FromFile_##n, sheet, (x) + 294, 402, 26, 22)
    OSC_SLOT(1, 2);
    OSC_SLOT(2, 326);
#undef OSC_SLOT
}

// Right of the groups: run, record and replay, then the two view switches.
void Place_Buttons(QWidget* sheet, Osc_View& v)
{
    constexpr int X = 654;
    Page_Place(v.Button_OSC_StartStop, sheet, X, 308, 58, 22);
    Page_Place(v.Button_OSC_Record, sheet, X + 60, 308, 56, 22);
    Page_Place(v.Button_OSC_FromFile, sheet, X, 331, 58, 22);
    Page_Place(v.Button_OSC_Clear, sheet, X + 60, 331, 56, 22);
    Page_Place(v.Button_OSC_Test_Drive, sheet, X, 354, 90, 22);
    Page_Place(v.Label_OSC_Record, sheet, X + 92, 357, 24, 16);
    Page_Place(v.CheckBox_OSC_File_Both, sheet, X, 380, 14, 16);
    Page_Place(v.Label_OSC_File_Both, sheet, X + 16, 380, 100, 16);
    Page_Place(v.CheckBox_OSC_View_Grid, sheet, X, 402, 116, 20);
}

}  // namespace

void Osc_Page_Create(QWidget* sheet, Osc_View& view)
{
    OSC_PAGE_CONTROLS(ZG_CREATE_CONTROL)
    Set_Up_Osc_Controls(view);
}

void Osc_Page_Place(QWidget* sheet, Osc_View& view)
{
    Page_Place(view.Image_OSC, sheet, 2, 2, Plot_Image_Width, Plot_Image_Height);
    Place_Channel_Groups(sheet, view);
    Place_Time_Base(sheet, view);
    Place_File_Slots(sheet, view);
    Place_Buttons(sheet, view);
}

void Osc_Page_Build(QWidget* sheet, Osc_View& view)
{
    Osc_Page_Create(sheet, view);
    Osc_Page_Place(sheet, view);
}

const std::vector<Control_Name>& Osc_Page_Names()
{
    static const std::vector<Control_Name> names{OSC_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/views/pages/osc_page bindings", Binding,
    View_OSC);
