#include "frame/views/pages/gen_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "frame/views/image_control.h"
#include "frame/views/pages/page_layout.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

Gen_View* View_GEN = nullptr;

namespace {

constexpr int Caption_Height = 17;

// Engine speed, the per-cylinder panels and the page's switches on the left.
void Build_Left(QWidget* sheet, Gen_View& v)
{
    // The engine-speed display draws with a 12-pixel pen: four digits need ~300 pixels.
    Page_Place(v.Label_GEN_RPM, sheet, 8, 4, 300, Caption_Height);
    Page_Place(v.Image_GEN_RPM, sheet, 8, 22, 300, 96);
    Page_Place(v.Button_GEN_Inject, sheet, 316, 22, 108, 28);
    Page_Place(v.CheckBox_Extremum, sheet, 316, 58, 108, 20);

    // The injector test banner covers both panels from the petrol panel's left
    // to the gas panel's right edge: they stand side by side, equally high.
    Page_Place(v.Label_GEN_PETROL, sheet, 8, 124, 204, Caption_Height);
    Page_Place(v.Panel_GEN_Petrol_Injectors, sheet, 8, 142, 204, 228);
    Page_Place(v.Label_GEN_GAS, sheet, 220, 124, 204, Caption_Height);
    Page_Place(v.Panel_GEN_Gas_Injectors, sheet, 220, 142, 204, 228);

    Page_Check_Row(sheet, 8, 378, 150, v.CheckBox_GEN_Averaging, v.Label_GEN_Averaging);
    Page_Value_Row(sheet, 8, 378, 174, nullptr, v.Edit_GEN_Averaging, v.UpDown_GEN_Averaging, 40);
    Page_Check_Row(sheet, 8, 402, 300, v.CheckBox_GEN_Inject_Set, v.Label_GEN_Inject_Set);

    Page_Up_Down(v.UpDown_GEN_Averaging, 1, 100, 1, v.Edit_GEN_Averaging);
    v.UpDown_GEN_Averaging->Set_Position(20);
    v.Edit_GEN_Averaging->setReadOnly(true);
    // "Diagnostic" stays down while the injection chart is open.
    v.Button_GEN_Inject->Set_Group_Index(20);
    v.Button_GEN_Inject->Set_Allow_All_Up(true);
}

// One band of three displays on the right: a caption over the band, then a
// label over each display.
void Build_Band(QWidget* sheet, int top, QLabel* caption, QLabel* const labels[3], Image_Control* const images[3])
{
    constexpr int left = 432;
    constexpr int width = 108;
    constexpr int gap = 4;
    Page_Place(caption, sheet, left, top, 3 * width + 2 * gap, Caption_Height);
    for (int k = 0; k < 3; ++k) {
        const int x = left + k * (width + gap);
        if (labels[k])
            Page_Place(labels[k], sheet, x, top + 18, width, Caption_Height);
        if (images[k])
            Page_Place(images[k], sheet, x, top + 36, width, 52);
    }
}

void Build_Right(QWidget* sheet, Gen_View& v)
{
    QLabel* const temps[3] = {v.Label_GEN_TempVap, v.Label_GEN_TempGas, v.Label_GEN_TempInside};
    Image_Control* const temp_images[3] = {v.Image_GEN_TempVap, v.Image_GEN_TempGas, v.Image_GEN_TempInside};
    Build_Band(sheet, 4, v.Label_GEN_Temp, temps, temp_images);

    QLabel* const pressures[3] = {v.Label_GEN_PressureVap, v.Label_GEN_PressureCollector,
                                  v.Label_GEN_PressureDifferent};
    Image_Control* const pressure_images[3] = {v.Image_GEN_PressureVap, v.Image_GEN_PressureCollector,
                                               v.Image_GEN_PressureDifferential};
    Build_Band(sheet, 100, v.Label_GEN_Pressure, pressures, pressure_images);

    QLabel* const voltages[3] = {v.Label_GEN_Power, v.Label_GEN_Liambda, nullptr};
    Image_Control* const voltage_images[3] = {v.Image_GEN_Power, v.Image_GEN_Liambda, nullptr};
    Build_Band(sheet, 196, v.Label_GEN_Voltage, voltages, voltage_images);

    // The lambda bar under the lambda display, lean on the left, rich on the right.
    Page_Place(v.TrackBar_GEN_Liambda, sheet, 544, 290, 220, 24);
    Page_Place(v.Label_GEN_Lean, sheet, 544, 316, 100, Caption_Height);
    Page_Place(v.Label_GEN_Rich, sheet, 664, 316, 100, Caption_Height);
    v.Label_GEN_Rich->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v.TrackBar_GEN_Liambda->setOrientation(Qt::Horizontal);
    v.TrackBar_GEN_Liambda->setRange(0, 500);
    v.TrackBar_GEN_Liambda->setEnabled(false);
}

}  // namespace

void Gen_Page_Build(QWidget* sheet, Gen_View& view)
{
    GEN_PAGE_CONTROLS(ZG_CREATE_CONTROL)
    Build_Left(sheet, view);
    Build_Right(sheet, view);
    // Shown only with the service display.
    view.CheckBox_Extremum->hide();
}

const std::vector<Control_Name>& Gen_Page_Names()
{
    static const std::vector<Control_Name> names{GEN_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/views/pages/gen_page bindings", Binding,
    View_GEN);
