/*
 * Runs the General page's controls: injector test mode, pulse averaging and the two extra windows.
 * Bind_General_Page_Handlers connects the controls once the page's View_GEN exists; from then on a
 * change of a control calls its handler, which updates the settings, other controls, or a window
 * through the View_Steps hooks. Test mode locks the rest of the program while it is on, and its
 * handler undoes each of those locks when switched off. Inject_Set_Panel is the state it shares
 * with Create_Banner.
 */
#include "shell/views/general_page_handlers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "link/views/frame_handlers.h"
#include "frame/language.h"
#include "frame/views/main_controls.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/pages/frame_controls.h"
#include "frame/views/pages/gen_page.h"
#include "link/request_codes.h"
#include "frame/settings.h"
#include "frame/view_steps.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

Panel_Control* Inject_Set_Panel = nullptr;

namespace {

// The General tab is left out on purpose of the lock: it carries the check box that ends test
// mode.
const char* const Other_Sheets[] = {"TabSheet_Configuration", "TabSheet_Calibration", "TabSheet_Oscilloscope",
                                    "TabSheet_AutoCalibration", "TabSheet_Errors", "TabSheet_Settings",
                                    "TabSheet_About"};

void Create_Banner(const Gen_View& v)
{
    QWidget* sheet = Main_Control(QStringLiteral("TabSheet_General"));
    // The pointer doubles as the mark that a banner exists, so a second call makes no second one.
    if (!sheet || Inject_Set_Panel)
        return;
    // Used when either injector panel is missing: full width and the top third of the sheet, so a
    // sheet 600 high gets a banner 200 high.
    QRect area(0, 0, sheet->width(), sheet->height() / 3);
    if (v.Panel_GEN_Petrol_Injectors && v.Panel_GEN_Gas_Injectors) {
        // Over both injector panels, wherever they sit on the sheet.
        const QPoint top_left = v.Panel_GEN_Petrol_Injectors->mapTo(sheet, QPoint(0, 0));
        // The right edge of the gas panel in the sheet's coordinates. With the petrol panel at x
        // 10 and a gas panel 250 wide at x 300, right is 550 and the banner is 540 wide. Its
        // height is the petrol panel's.
        const int right = v.Panel_GEN_Gas_Injectors->mapTo(sheet, QPoint(v.Panel_GEN_Gas_Injectors->width(), 0)).x();
        area = QRect(top_left.x(), top_left.y(), right - top_left.x(), v.Panel_GEN_Petrol_Injectors->height());
    }
    auto* banner = new Panel_Control(sheet);
    banner->setObjectName(QStringLiteral("Inject_Set_Panel"));
    banner->setGeometry(area);
    banner->setText(Lang_Text(QStringLiteral("Panel_GEN_Inject_Set")));
    banner->Set_Colour(QColor(255, 0, 0));
    QPalette palette = banner->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    banner->setPalette(palette);
    QFont font = banner->font();
    font.setPointSize(18);
    font.setBold(true);
    if (Settings)
        font.setFamily(Settings->Font_Name);
    banner->setFont(font);
    // Qt does not show a child added to a window that is already visible, so show() is needed;
    // raise() puts it above the controls made earlier.
    banner->show();
    banner->raise();
    Inject_Set_Panel = banner;
}

}  // namespace

// Does the work of both directions; the parts after the first branch are mirrored by !checked. It
// ends by queueing a request to the ECU, in either direction. Without the page nothing happens and
// no request is queued.
void CheckBox_GEN_Inject_SetClick(bool checked)
{
    if (!View_GEN)
        return;
    const Gen_View& v = *View_GEN;
    if (checked) {
        Gas_Fors_Enable(true);
        // The banner takes its place from the injector panels before the loop below hides them.
        Create_Banner(v);
    } else {
        // Forced cylinders are released before the buttons are disabled. With the engine running
        // the buttons stay enabled.
        Gas_Fors_Set_All(false);
        if (!Engine_Running)
            Gas_Fors_Enable(false);
        delete Inject_Set_Panel;
        // Without the reset Create_Banner would take the freed banner for a live one and make none
        // the next time.
        Inject_Set_Panel = nullptr;
    }
    for (const char* name : Other_Sheets)
        Set_Control_Enabled(Main_Control(QLatin1String(name)), !checked);
    if (View_Frame) {
        Enable_Control(View_Frame->Button_WorkMode, !checked);
        Enable_Control(View_Frame->Button_Input, !checked);
    }
    // The controls are of different classes, and a braced list needs one element type, hence the
    // casts to QWidget.
    for (QWidget* control : {static_cast<QWidget*>(v.Label_GEN_PETROL), static_cast<QWidget*>(v.Label_GEN_GAS),
                             static_cast<QWidget*>(v.CheckBox_GEN_Averaging), static_cast<QWidget*>(v.Label_GEN_Averaging),
                             static_cast<QWidget*>(v.Edit_GEN_Averaging), static_cast<QWidget*>(v.UpDown_GEN_Averaging),
                             static_cast<QWidget*>(v.Button_GEN_Inject), static_cast<QWidget*>(v.Panel_GEN_Gas_Injectors),
                             static_cast<QWidget*>(v.Panel_GEN_Petrol_Injectors)})
        Show_Control(control, !checked);
    // The petrol-mode request carries the test-mode flag to the ECU.
    Queue_Pending_Command(Cmd_Petrol_Mode);
}

void CheckBox_GEN_AveragingClick(bool checked)
{
    // The choice is stored even when the page is absent; the edit and its arrows are usable only
    // while averaging is on.
    if (Settings)
        Settings->GEN_Averaging = checked;
    if (View_GEN) {
        Enable_Control(View_GEN->Edit_GEN_Averaging, checked);
        Enable_Control(View_GEN->UpDown_GEN_Averaging, checked);
    }
    if (checked)
        Clear_Pulse_Samples();  // averaging starts afresh
}

void UpDown_GEN_AveragingClick()
{
    Up_Down* up_down = View_GEN ? View_GEN->UpDown_GEN_Averaging : nullptr;
    if (!up_down || !Settings)
        return;
    Settings->GEN_Averaging_Num = up_down->Position();
    up_down->Set_Position(up_down->Position());  // the edit shows it
}

// An empty hook means the program offers no such window, and the click then does nothing.
void Button_GEN_InjectClick(bool down)
{
    if (View_Steps.Inject_Window_Show)
        View_Steps.Inject_Window_Show(down);
}

void CheckBox_ExtremumClick(bool checked)
{
    if (View_Steps.Min_Max_Window_Show)
        View_Steps.Min_Max_Window_Show(checked);
}

void GEN_Show_Not_Live()
{
    if (!View_GEN)
        return;
    const Gen_View& v = *View_GEN;
    // Each image is paired with the digit object that GEN_Show_Values uses for it. A display added
    // there needs its pair here, or it would keep its last value after the link is lost. Lambda is
    // included whether or not a sensor is configured.
    const std::pair<Image_Control*, ZelmarGAS_Class*> displays[] = {
        {v.Image_GEN_RPM, &Digit_GEN_RPM},
        {v.Image_GEN_TempGas, &Digit_GEN_TempGas},
        {v.Image_GEN_TempVap, &Digit_GEN_TempVap},
        {v.Image_GEN_TempInside, &Digit_GEN_TempInside},
        {v.Image_GEN_PressureVap, &Digit_GEN_PressureVap},
        {v.Image_GEN_PressureCollector, &Digit_GEN_PressureCollector},
        {v.Image_GEN_PressureDifferential, &Digit_GEN_PressureDifferential},
        {v.Image_GEN_Power, &Digit_GEN_Power},
        {v.Image_GEN_Liambda, &Digit_GEN_Liambda},
    };
    for (const auto& [image, display] : displays)
        Digit_Show_No_Value(image, *display);
}

// To be called once per page: the connections are lambdas, which Qt cannot recognise as
// duplicates, so a second call would run the check box handlers twice.
void Bind_General_Page_Handlers()
{
    if (!View_GEN)
        return;
    const Gen_View& v = *View_GEN;
    if (v.CheckBox_GEN_Inject_Set)
        QObject::connect(v.CheckBox_GEN_Inject_Set, &QCheckBox::toggled, v.CheckBox_GEN_Inject_Set,
                         [](bool on) { CheckBox_GEN_Inject_SetClick(on); });
    if (v.CheckBox_GEN_Averaging)
        QObject::connect(v.CheckBox_GEN_Averaging, &QCheckBox::toggled, v.CheckBox_GEN_Averaging,
                         [](bool on) { CheckBox_GEN_AveragingClick(on); });
    if (v.UpDown_GEN_Averaging)
        v.UpDown_GEN_Averaging->OnClick = [](Up_Down_Button) { UpDown_GEN_AveragingClick(); };
    if (Speed_Button* inject = v.Button_GEN_Inject) {
        // A toggle: down shows the injection chart window, up closes it.
        inject->Set_Group_Index(1);
        inject->Set_Allow_All_Up(true);
        // Down() is read at the time of the click, after the button has changed state.
        inject->OnClick = [inject] { Button_GEN_InjectClick(inject->Down()); };
    }
    if (v.CheckBox_Extremum)
        QObject::connect(v.CheckBox_Extremum, &QCheckBox::toggled, v.CheckBox_Extremum,
                         [](bool on) { CheckBox_ExtremumClick(on); });
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("shell/views/general_page_handlers bindings", Binding,
    Inject_Set_Panel);
