#include "installer/views/drova_panels.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <QMouseEvent>

#include "config/acb_script.h"
#include "config/calibration_chart.h"
#include "config/calibration_curve_rules.h"
#include "record/calibration_curve.h"
#include "config/calibration_draw.h"
#include "config/calibration_geometry.h"
#include "config/config_file_transmit.h"
#include "config/configuration_defaults.h"
#include "record/configuration_record.h"
#include "config/configuration_types_apply.h"
#include "config/configuration_view.h"
#include "config/curve_transmit_wait.h"
#include "config/ecu_password.h"
#include "config/param_change.h"
#include "record/type_tables.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/configuration_page.h"
#include "frame/frame_state.h"
#include "frame/gas_forcing.h"
#include "frame/settings.h"
#include "frame/views/gas_forcing_watch.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "installer/main_window_texts.h"
#include "installer/panel_logic.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_config_window.h"
#include "installer/views/skin_painter.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "platform/state_reset.h"

namespace {

Drova_Diagram_Panel* bound_diagram = nullptr;
Drova_Config_Panel* bound_config = nullptr;
Drova_Injector_Panels* bound_injectors = nullptr;
// The forcing buttons' last enabling, once given: a new cylinder count
// enables its own buttons by it.
std::optional<bool> inject_enabled;
// The cylinder count the script's steps were last copied for.
int script_cylinders = 0;

// Parameter codes of the short configuration's controls.
constexpr std::uint8_t Code_Inject = 'F';
constexpr std::uint8_t Code_Level = 'S';
constexpr std::uint8_t Code_Virtual_RPM = 0x9F;

template <class T>
T* Make(QWidget* parent, const char* name)
{
    auto* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// The caption the window's text table gives a control (its language text).
void Caption(QLabel* label)
{
    for (const drova::Caption_Row& row : drova::Main_Caption_Rows())
        if (label->objectName() == QLatin1String(row.Control)) {
            label->setText(drova::Caption_Text(row));
            return;
        }
}

QLabel* Make_Caption(QWidget* parent, const char* name, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = Make<QLabel>(parent, name);
    label->setAlignment(align);
    Caption(label);
    return label;
}

Image_Control* Make_Picture(QWidget* parent, const char* name, std::function<QImage(QSize)> paint)
{
    auto* picture = Make<Image_Control>(parent, name);
    picture->Set_Painter(Skin_Image_Painter(std::move(paint)));
    return picture;
}

Panel_Control* Make_Value_Panel(QWidget* parent, const char* name)
{
    auto* panel = Make<Panel_Control>(parent, name);
    panel->Set_Bevel(Panel_Control::Bevel::Lowered);
    panel->Set_Colour(Qt::white);
    // Dark on the white box, not the skin's light text; grey while it takes no input.
    QPalette palette = panel->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 136, 146));
    panel->setPalette(palette);
    return panel;
}

// A mouse action on a control, as the control's own handler: a disabled
// control (or one inside a disabled window) ignores it, as it ignores a click.
class Mouse_Action final : public QObject {
public:
    Mouse_Action(QWidget* control, QEvent::Type type, std::function<void()> act)
        : QObject(control), type_(type), act_(std::move(act))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = qobject_cast<QWidget*>(watched);
        if (event->type() == type_ && control && control->isEnabled()) {
            if (type_ != QEvent::MouseButtonPress && type_ != QEvent::MouseButtonRelease)
                act_();
            else if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                act_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<void()> act_;
};

void On_Mouse(QWidget* control, QEvent::Type type, std::function<void()> act)
{
    if (control)
        new Mouse_Action(control, type, std::move(act));
}

// Unbinds the panel when its first control goes with its window.
template <class View>
void Unbind_With(QObject* control, View*& slot, View* view)
{
    slot = view;
    QObject::connect(control, &QObject::destroyed, [&slot, view] {
        if (slot == view)
            slot = nullptr;
    });
}

void Show_Check(Image_Control* off, Image_Control* on, bool checked)
{
    Show_Control(off, !checked);
    Show_Control(on, checked);
}

// ---- diagram ----

QImage Render_Diagram(QSize size)
{
    // The chart's geometry belongs to the calibration window's chart: it is
    // borrowed for this picture and given back.
    const int saved_width = CLB_Image_Width, saved_height = CLB_Image_Height;
    const int max_x = CLB_Trace_Max_X, max_y = CLB_Trace_Max_Y, min_x = CLB_Trace_Min_X, min_y = CLB_Trace_Min_Y;
    const QString max_text = CLB_Trace_Max_Text;
    // The plot alone fills the picture: at this size the chart's axis texts
    // would cover each other, and the panel's caption names the curve.
    CLB_Set_Geometry(size.width() + 2 * CLB_Margin_X, size.height() + 2 * CLB_Margin_Y);
    CLB_Set_Scale();
    QImage picture = CLB_Render_Plot();
    CLB_Set_Geometry(saved_width, saved_height);
    CLB_Set_Scale();
    CLB_Trace_Max_X = max_x;
    CLB_Trace_Max_Y = max_y;
    CLB_Trace_Min_X = min_x;
    CLB_Trace_Min_Y = min_y;
    CLB_Trace_Max_Text = max_text;
    return picture;
}

void Show_Position(Panel_Control* panel, const Up_Down* up_down)
{
    if (panel && up_down)
        panel->setText(Diagram_Position_Text(up_down->Position()));
}

void Diagram_Step(bool offset, Up_Down_Button button)
{
    Drova_Diagram_Panel* v = bound_diagram;
    if (!v)
        return;
    // The step goes from the ECU's curve: a window's unsent curve (a drag, a
    // car file) gives way and never rides on this write.
    const CLB_Curve_Change change;
    Up_Down* up_down = offset ? v->UpDown_D_Offset : v->UpDown_D_Angl;
    const int from = offset ? Diagram_Offset_Position() : Diagram_Angle_Position();
    const int step = std::max(1, up_down->Increment());
    const int wanted = std::clamp(from + (button == Up_Down_Button::Up ? step : -step), up_down->Min(),
                                  std::max(up_down->Min(), up_down->Max()));
    // An arrow at its end leaves the ECU's curve as it is: moving it to the
    // position would only round it, or pull it back inside the range.
    if (wanted == from) {
        Show_Diagram_Controls();
        Draw_Diagram();
        return;
    }
    up_down->Set_Position(wanted);
    Show_Position(offset ? v->Panel_D_Offset : v->Panel_D_Angl, up_down);
    const std::int32_t time = wanted * 10;
    if (offset)
        Diagram_Offset_Shift(time, v->Parallel_Shift);
    else
        Diagram_Angle_Shift(time);
    Show_Diagram_Controls();
    Draw_Diagram();
    // The curve is written as a whole, 700 ms after the last step of a
    // series: never as a parameter code (129 and 130 are real parameters).
    Curve_Changed();
}

void Parallel_Click()
{
    Drova_Diagram_Panel* v = bound_diagram;
    if (!v)
        return;
    v->Parallel_Shift = !v->Parallel_Shift;
    Show_Check(v->Image_CheckBox_D_Offset, v->Image_CheckBox_D_Offset_Check, v->Parallel_Shift);
}

void Default_Button_State(const Drova_Diagram_Panel& v, Skin_Button_State state)
{
    Show_Control(v.Image_Btn_CLB_Default_Up, state == Skin_Button_State::Up);
    Show_Control(v.Image_Btn_CLB_Default_Down, state == Skin_Button_State::Down);
    Show_Control(v.Image_Btn_CLB_Default_Move, state == Skin_Button_State::Move);
    if (v.Label_Btn_CLB_Default) {
        QPalette palette = v.Label_Btn_CLB_Default->palette();
        palette.setColor(QPalette::WindowText, Skin_Button_Caption_Colour(Skin_Button::CLB_Default, state));
        v.Label_Btn_CLB_Default->setPalette(palette);
    }
}

// ---- short configuration ----

// The lists lack "ANOTHER" and "SOFTWARE", yet a car file or the ECU may
// hold them: they are shown all the same, only not offered.
void Show_Combo(QComboBox* combo, const QString& text)
{
    if (!combo)
        return;
    const QSignalBlocker quiet(combo);
    Combo_Show_Name(combo, text);
}

// The entry the record holds, picked again: there is nothing to apply (its
// defaults would replace what the ECU was tuned to).
bool Picked_Again(const QComboBox* combo, const QString& field)
{
    return combo->currentText() == field;
}

// A name the panel offers is the choice; any other (one only shown, or
// typed) gives way to the stored one.
bool Store_Or_Restore(QComboBox* combo, bool known, QString& field)
{
    const bool stored = known && Combo_Choice_Offered(combo);
    if (stored)
        field = combo->currentText();
    // A name only shown before goes once a listed one is chosen.
    Show_Combo(combo, field);
    return stored;
}

void Inject_Type_Change()
{
    const Configuration_Main_Change main_change;
    QComboBox* combo = bound_config ? bound_config->ComboBox_Inject_Type : nullptr;
    if (!combo || Picked_Again(combo, Configuration.Inject_Type) ||
        !Store_Or_Restore(combo, List_Index_Of(combo->currentText(), Inject_Type_List) > 0, Configuration.Inject_Type))
        return;
    Configuration_Default_Inject();
    Inject_Type_Apply();
    // The write of everything below carries the curve: no separate curve write.
    Curve_Transmit_Reset();
    CFG_View_Mark_Changed();
    if (!ECU_Connected)
        return;
    // New injectors want their own default curve.
    CLB_Default_Points();
    Show_Diagram_Controls();
    Draw_Diagram();
    Configuration_Transmit_All();
}

void Show_Cylinder_Buttons()
{
    Drova_Injector_Panels* v = bound_injectors;
    if (!v)
        return;
    for (int button = 1; button <= Gas_Inject_Buttons; ++button)
        Show_Control(v->Gas_Inject(button), Gas_Fors_Counts(button, Configuration.Inject_Num));
}

void Inject_Num_Click(Up_Down_Button button)
{
    Drova_Config_Panel* v = bound_config;
    if (!v)
        return;
    const Configuration_Main_Change main_change;
    Up_Down* up_down = v->UpDown_Inject_Num;
    // A step goes from the count the record holds, whatever the arrow did at
    // its end; an arrow at its end, or a count the firmware refuses, leaves
    // the count as it is and writes nothing.
    const int before = Configuration.Inject_Num;
    const int step = std::max(1, up_down->Increment());
    const int wanted = std::clamp(before + (button == Up_Down_Button::Up ? step : -step), up_down->Min(),
                                  std::max(up_down->Min(), up_down->Max()));
    const bool stored = wanted != before && Configuration_Set_Inject_Num(Inject_Num_Step(before, wanted));
    up_down->Set_Position(Configuration.Inject_Num);
    v->Panel_Inject_Num->setText(QString::number(up_down->Position()));
    if (!stored || Configuration.Inject_Num == before)
        return;
    Show_Cylinder_Buttons();
    // The calibration script's groups follow the cylinders.
    ACB_Script_Choose();
    Parameter_Changed_Forced(Code_Inject);
}

void Level_Type_Change()
{
    const Configuration_Main_Change main_change;
    QComboBox* combo = bound_config ? bound_config->ComboBox_Level_Type : nullptr;
    if (!combo || Picked_Again(combo, Configuration.Level_Type))
        return;
    Store_Or_Restore(combo, Level_Type_Index_Of(combo->currentText()) > 0, Configuration.Level_Type);
    // The sensor's values come by the configuration window's list, which
    // still names the sensor held before: it names the choice first.
    if (Configuration_View* view = CFG_View())
        view->Set_Level_Type_Text(Configuration.Level_Type);
    Level_Type_Apply();
    Parameter_Changed_Forced(Code_Level);
}

void Virtual_RPM_Click()
{
    Drova_Config_Panel* v = bound_config;
    if (!v)
        return;
    const Configuration_Main_Change main_change;
    Configuration.RPM_Virtual = !Configuration.RPM_Virtual;
    // Without a real signal there is nothing to filter automatically.
    Configuration.RPM_AutoFilter = !Configuration.RPM_Virtual;
    Show_Check(v->Image_CheckBox_Virtual_RPM, v->Image_CheckBox_Virtual_RPM_Check, Configuration.RPM_Virtual);
    Parameter_Changed_Forced(Code_Virtual_RPM);
}

// ---- injectors ----

void Gas_Inject_Click()
{
    Queue_Gas_Forcing(Gas_Inject_Any_Down());
}

void Gas_Inject_All_Click()
{
    Drova_Injector_Panels* v = bound_injectors;
    if (!v || !v->Button_Gas_Inject_All)
        return;
    const bool down = v->Button_Gas_Inject_All->Down();
    for (int button = 1; button <= Gas_Inject_Buttons; ++button)
        if (Speed_Button* b = v->Gas_Inject(button); b && Gas_Fors_Follows_All(button, Configuration.Inject_Num))
            b->Set_Down(down);
    Queue_Gas_Forcing(down);
}

void Toggle(Speed_Button* button)
{
    button->Set_Down(!button->Down());
}

}  // namespace

Speed_Button* Drova_Injector_Panels::Gas_Inject(int cylinder) const
{
    return cylinder >= 1 && cylinder <= Gas_Inject_Buttons ? Button_Gas_Inject[static_cast<std::size_t>(cylinder - 1)]
                                                           : nullptr;
}

// ---- create ----

Drova_Diagram_Panel Create_Diagram_Panel(QWidget* parent)
{
    Drova_Diagram_Panel v;
    v.Label_Diagram = Make_Caption(parent, "Label_Diagram", Qt::AlignCenter);
    v.Image_Diagram = Make<Image_Control>(parent, "Image_Diagram");
    v.Image_CheckBox_D_Offset = Make_Picture(parent, "Image_CheckBox_D_Offset",
                                             [](QSize s) { return Paint_Skin_Check(false, s); });
    v.Image_CheckBox_D_Offset_Check = Make_Picture(parent, "Image_CheckBox_D_Offset_Check",
                                                   [](QSize s) { return Paint_Skin_Check(true, s); });
    v.Image_CheckBox_D_Offset_Check->hide();
    v.Label_D_Offset = Make_Caption(parent, "Label_D_Offset");
    v.Panel_D_Offset = Make_Value_Panel(parent, "Panel_D_Offset");
    v.UpDown_D_Offset = Make<Up_Down>(parent, "UpDown_D_Offset");
    v.Label_D_Angl = Make_Caption(parent, "Label_D_Angl");
    v.Panel_D_Angl = Make_Value_Panel(parent, "Panel_D_Angl");
    v.UpDown_D_Angl = Make<Up_Down>(parent, "UpDown_D_Angl");
    for (Up_Down* up_down : {v.UpDown_D_Offset, v.UpDown_D_Angl}) {
        up_down->Set_Range(0, 0);
        up_down->Set_Increment(5);
    }
    for (Panel_Control* panel : {v.Panel_D_Offset, v.Panel_D_Angl})
        panel->setText(Diagram_Position_Text(0));

    const auto state_picture = [](Skin_Button_State state) {
        return [state](QSize s) { return Paint_Skin_Button(Skin_Button::CLB_Default, state, s); };
    };
    v.Image_Btn_CLB_Default_Up = Make_Picture(parent, "Image_Btn_CLB_Default_Up", state_picture(Skin_Button_State::Up));
    v.Image_Btn_CLB_Default_Down =
        Make_Picture(parent, "Image_Btn_CLB_Default_Down", state_picture(Skin_Button_State::Down));
    v.Image_Btn_CLB_Default_Move =
        Make_Picture(parent, "Image_Btn_CLB_Default_Move", state_picture(Skin_Button_State::Move));
    // The caption lies over its pictures and takes the mouse for them.
    v.Label_Btn_CLB_Default = Make_Caption(parent, "Label_Btn_CLB_Default", Qt::AlignCenter);
    v.Label_Btn_CLB_Default->raise();
    Default_Button_State(v, Skin_Button_State::Up);
    return v;
}

Drova_Config_Panel Create_Config_Panel(QWidget* parent)
{
    Drova_Config_Panel v;
    v.Label_Config = Make_Caption(parent, "Label_Config", Qt::AlignCenter);
    v.Label_Inject_Type = Make_Caption(parent, "Label_Inject_Type");
    v.ComboBox_Inject_Type = Make<Choice_Combo>(parent, "ComboBox_Inject_Type");
    // Every type but the last, "ANOTHER": its own timing is set in the configuration window.
    for (int i = 1; i < Inject_Type_Count; ++i)
        v.ComboBox_Inject_Type->addItem(List_Name_Of(i, Inject_Type_List));
    v.Label_Inject_Num = Make_Caption(parent, "Label_Inject_Num");
    v.Panel_Inject_Num = Make_Value_Panel(parent, "Panel_Inject_Num");
    v.UpDown_Inject_Num = Make<Up_Down>(parent, "UpDown_Inject_Num");
    v.UpDown_Inject_Num->Set_Range(Inject_Num_Min, Inject_Num_Max);
    v.UpDown_Inject_Num->Set_Position(Inject_Num_Min);
    v.Panel_Inject_Num->setText(QString::number(Inject_Num_Min));
    v.Label_Level_Type = Make_Caption(parent, "Label_Level_Type");
    v.ComboBox_Level_Type = Make<Choice_Combo>(parent, "ComboBox_Level_Type");
    // The software level sensor needs the configuration window's reference level.
    for (const Level_Sensor_Box_Class& box : Level_Sensor_Box_List)
        if (box.Name != Level_Type_Software)
            v.ComboBox_Level_Type->addItem(box.Name);
    v.Label_ACB_Script_Mode = Make_Caption(parent, "Label_ACB_Script_Mode");
    v.ComboBox_ACB_Script = Make<Choice_Combo>(parent, "ComboBox_ACB_Script");
    v.Image_CheckBox_Virtual_RPM = Make_Picture(parent, "Image_CheckBox_Virtual_RPM",
                                                [](QSize s) { return Paint_Skin_Check(false, s); });
    v.Image_CheckBox_Virtual_RPM_Check = Make_Picture(parent, "Image_CheckBox_Virtual_RPM_Check",
                                                      [](QSize s) { return Paint_Skin_Check(true, s); });
    v.Image_CheckBox_Virtual_RPM_Check->hide();
    v.Label_Virtual_RPM = Make_Caption(parent, "Label_Virtual_RPM");
    return v;
}

Drova_Injector_Panels Create_Injector_Panels(QWidget* petrol, QWidget* gas)
{
    Drova_Injector_Panels v;
    v.Label_Petrol = Make_Caption(petrol, "Label_Petrol", Qt::AlignCenter);
    v.Image_Petrol_Inject = Make_Picture(petrol, "Image_Petrol_Inject",
                                         [](QSize s) { return Paint_Skin_Injector(Skin_Injector::Petrol, s); });
    v.Label_Gas = Make_Caption(gas, "Label_Gas", Qt::AlignCenter);
    v.Image_Gas_Inject = Make_Picture(gas, "Image_Gas_Inject",
                                      [](QSize s) { return Paint_Skin_Injector(Skin_Injector::Gas, s); });
    // Each button is a group of its own that may be released, so any
    // combination of cylinders can be down.
    const auto make_button = [gas](const QString& name, const QString& caption, int group) {
        auto* button = new Speed_Button(gas);
        button->setObjectName(name);
        button->setText(caption);
        button->Set_Group_Index(group);
        button->Set_Allow_All_Up(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(Skin_Forcing_Button_Style());
        return button;
    };
    v.Button_Gas_Inject_All = make_button(QStringLiteral("Button_Gas_Inject_All"), QStringLiteral("*"), 9);
    for (int i = 1; i <= Gas_Inject_Buttons; ++i)
        v.Button_Gas_Inject[static_cast<std::size_t>(i - 1)] =
            make_button(QStringLiteral("Button_Gas_Inject%1").arg(i), QString::number(i), i);
    return v;
}

// ---- place ----

void Place_Diagram_Panel(const Drova_Diagram_Panel& v)
{
    v.Label_Diagram->setGeometry(4, 1, 245, 16);
    v.Image_Diagram->setGeometry(4, 18, 245, 78);
    const QSize check = Skin_Check_Design_Size();
    v.Image_CheckBox_D_Offset->setGeometry(QRect(QPoint(4, 104), check));
    v.Image_CheckBox_D_Offset_Check->setGeometry(QRect(QPoint(4, 104), check));
    // The captions and the Default button share the row's width: a longer
    // language's "offset" and "default" need more than the boxes.
    v.Label_D_Offset->setGeometry(22, 103, 70, 16);
    v.Panel_D_Offset->setGeometry(94, 100, 42, 22);
    v.UpDown_D_Offset->setGeometry(136, 100, 14, 22);
    v.Label_D_Angl->setGeometry(22, 128, 70, 16);
    v.Panel_D_Angl->setGeometry(94, 125, 42, 22);
    v.UpDown_D_Angl->setGeometry(136, 125, 14, 22);
    const QRect button(QPoint(154, 112), Skin_Button_Design_Size(Skin_Button::CLB_Default));
    for (QWidget* w : std::initializer_list<QWidget*>{v.Image_Btn_CLB_Default_Up, v.Image_Btn_CLB_Default_Down,
                                                      v.Image_Btn_CLB_Default_Move})
        w->setGeometry(button);
    v.Label_Btn_CLB_Default->setGeometry(
        Skin_Button_Caption_Rect(Skin_Button::CLB_Default, button.size()).translated(button.topLeft()));
}

void Place_Config_Panel(const Drova_Config_Panel& v)
{
    v.Label_Config->setGeometry(4, 1, 245, 16);
    v.Label_Inject_Type->setGeometry(4, 25, 84, 16);  // a gap before the list, whatever the rounding of a rescale
    v.ComboBox_Inject_Type->setGeometry(90, 22, 159, 22);
    v.Label_Inject_Num->setGeometry(4, 53, 168, 16);
    v.Panel_Inject_Num->setGeometry(190, 50, 42, 22);
    v.UpDown_Inject_Num->setGeometry(232, 50, 16, 22);
    v.Label_Level_Type->setGeometry(4, 81, 84, 16);
    v.ComboBox_Level_Type->setGeometry(90, 78, 159, 22);
    v.Label_ACB_Script_Mode->setGeometry(4, 106, 245, 16);
    v.ComboBox_ACB_Script->setGeometry(2, 124, 249, 22);  // its longest name needs the width
    const QSize check = Skin_Check_Design_Size();
    v.Image_CheckBox_Virtual_RPM->setGeometry(QRect(QPoint(6, 158), check));
    v.Image_CheckBox_Virtual_RPM_Check->setGeometry(QRect(QPoint(6, 158), check));
    v.Label_Virtual_RPM->setGeometry(26, 157, 222, 17);
}

void Place_Injector_Panels(const Drova_Injector_Panels& v)
{
    const QSize injector = Skin_Injector_Design_Size();
    v.Label_Petrol->setGeometry(4, 1, Panel_Petrol_Width - 8, 16);
    v.Image_Petrol_Inject->setGeometry(QRect(QPoint(4, 20), injector));
    v.Label_Gas->setGeometry(4, 1, Panel_Gas_Width - 8, 16);
    v.Image_Gas_Inject->setGeometry(QRect(QPoint(4, 20), injector));
    const int top = 163, height = 20, width = 24, step = 25;
    v.Button_Gas_Inject_All->setGeometry(4, top, width, height);
    for (int i = 1; i <= Gas_Inject_Buttons; ++i)
        v.Gas_Inject(i)->setGeometry(30 + (i - 1) * step, top, width, height);
}

// ---- bind ----

void Bind_Diagram_Panel(Drova_Diagram_Panel& v)
{
    Unbind_With(v.Image_Diagram, bound_diagram, &v);
    v.Image_Diagram->Set_Painter([](QImage& picture) { picture = Render_Diagram(picture.size()); });
    // A double click on the diagram opens the calibration window.
    On_Mouse(v.Image_Diagram, QEvent::MouseButtonDblClick, [] { drova::Open_Calibration_Window(); });
    On_Mouse(v.Label_Diagram, QEvent::MouseButtonDblClick, [] { drova::Open_Calibration_Window(); });
    v.UpDown_D_Offset->OnClick = [](Up_Down_Button button) { Diagram_Step(true, button); };
    v.UpDown_D_Angl->OnClick = [](Up_Down_Button button) { Diagram_Step(false, button); };
    On_Mouse(v.Image_CheckBox_D_Offset, QEvent::MouseButtonPress, Parallel_Click);
    On_Mouse(v.Image_CheckBox_D_Offset_Check, QEvent::MouseButtonPress, Parallel_Click);
    QLabel* button = v.Label_Btn_CLB_Default;
    const auto state = [](Skin_Button_State s) {
        return [s] {
            if (bound_diagram)
                Default_Button_State(*bound_diagram, s);
        };
    };
    On_Mouse(button, QEvent::MouseButtonPress, [state] {
        state(Skin_Button_State::Down)();
        CLB_Default_Action();
    });
    On_Mouse(button, QEvent::MouseButtonRelease, state(Skin_Button_State::Up));
    On_Mouse(button, QEvent::Enter, state(Skin_Button_State::Move));
    On_Mouse(button, QEvent::Leave, state(Skin_Button_State::Up));
}

void Bind_Config_Panel(Drova_Config_Panel& v)
{
    Unbind_With(v.ComboBox_Inject_Type, bound_config, &v);
    script_cylinders = 0;
    QObject::connect(v.ComboBox_Inject_Type, &QComboBox::activated, v.ComboBox_Inject_Type,
                     [](int) { Inject_Type_Change(); });
    QObject::connect(v.ComboBox_Level_Type, &QComboBox::activated, v.ComboBox_Level_Type,
                     [](int) { Level_Type_Change(); });
    v.UpDown_Inject_Num->OnClick = Inject_Num_Click;
    QObject::connect(v.ComboBox_ACB_Script, &QComboBox::activated, v.ComboBox_ACB_Script,
                     [](int) { ACB_Script_Choose(); });
    On_Mouse(v.Image_CheckBox_Virtual_RPM, QEvent::MouseButtonPress, Virtual_RPM_Click);
    // A double click on the caption opens the configuration window.
    On_Mouse(v.Label_Config, QEvent::MouseButtonDblClick, [] { drova::Open_Config_Window(); });
    On_Mouse(v.Image_CheckBox_Virtual_RPM_Check, QEvent::MouseButtonPress, Virtual_RPM_Click);
}

void Bind_Injector_Panels(Drova_Injector_Panels& v)
{
    Unbind_With(v.Button_Gas_Inject_All, bound_injectors, &v);
    inject_enabled.reset();
    if (QWidget* window = v.Button_Gas_Inject_All->window())
        Watch_Gas_Forcing(*window, [] { Gas_Inject_Release(); });
    v.Button_Gas_Inject_All->OnClick = Gas_Inject_All_Click;
    for (Speed_Button* button : v.Button_Gas_Inject)
        button->OnClick = Gas_Inject_Click;
}

Drova_Diagram_Panel* Bound_Diagram_Panel()
{
    return bound_diagram;
}

Drova_Config_Panel* Bound_Config_Panel()
{
    return bound_config;
}

Drova_Injector_Panels* Bound_Injector_Panels()
{
    return bound_injectors;
}

// ---- display ----

void Show_Diagram_Controls()
{
    Drova_Diagram_Panel* v = bound_diagram;
    if (!v)
        return;
    const bool ready = Controls_Ready;
    Controls_Ready = false;
    const int maximum = Configuration.Inject_Range * 100;
    const std::pair<Up_Down*, int> rows[] = {{v->UpDown_D_Offset, Diagram_Offset_Position()},
                                             {v->UpDown_D_Angl, Diagram_Angle_Position()}};
    for (const auto& [up_down, position] : rows) {
        // A curve past the injection range is shown as it is, not at the range's end.
        up_down->Set_Range(0, std::max(maximum, position));
        up_down->Set_Increment(5);
        up_down->Set_Position(position);
    }
    Show_Position(v->Panel_D_Offset, v->UpDown_D_Offset);
    Show_Position(v->Panel_D_Angl, v->UpDown_D_Angl);
    Controls_Ready = ready;
}

void Draw_Diagram()
{
    Drova_Diagram_Panel* v = bound_diagram;
    if (!v)
        return;
    v->Image_Diagram->Set_Painter([](QImage& picture) { picture = Render_Diagram(picture.size()); });
}

void Show_Record_Panels()
{
    Show_Config_Panel();
    Show_Diagram_Controls();
    Draw_Diagram();
}

void Show_Config_Panel()
{
    Drova_Config_Panel* v = bound_config;
    if (!v)
        return;
    Show_Combo(v->ComboBox_Inject_Type, Configuration.Inject_Type);
    Show_Combo(v->ComboBox_Level_Type, Configuration.Level_Type);
    // The configuration window's count control holds the firmware's range.
    if (View_CFG && View_CFG->UpDown_CFG_Inject_Num) {
        const Up_Down* source = View_CFG->UpDown_CFG_Inject_Num;
        v->UpDown_Inject_Num->Set_Range(source->Min(), source->Max());
        v->UpDown_Inject_Num->Set_Increment(source->Increment());
    }
    v->UpDown_Inject_Num->Set_Position(Configuration.Inject_Num);
    v->Panel_Inject_Num->setText(QString::number(v->UpDown_Inject_Num->Position()));
    Show_Check(v->Image_CheckBox_Virtual_RPM, v->Image_CheckBox_Virtual_RPM_Check, Configuration.RPM_Virtual);
    Show_Cylinder_Buttons();
    if (inject_enabled)
        Gas_Inject_Enable(*inject_enabled);
    // The script's steps follow the engine's cylinders, as after a step of the count.
    ACB_Script_Select();
    const bool new_count = script_cylinders != 0 && script_cylinders != Configuration.Inject_Num;
    script_cylinders = Configuration.Inject_Num;
    if (new_count)
        ACB_Script_Choose();
}

void Gas_Inject_Enable(bool on)
{
    Drova_Injector_Panels* v = bound_injectors;
    inject_enabled = on;
    if (!v)
        return;
    // Never on a locked ECU (its password not given).
    on = on && PSW_Access;
    Enable_Control(v->Button_Gas_Inject_All, on);
    // A button past the engine's cylinders stays off: its key would force a
    // cylinder the engine lacks (and, with none of its own down, send petrol).
    for (int button = 1; button <= Gas_Inject_Buttons; ++button)
        Enable_Control(v->Gas_Inject(button), on && Gas_Fors_Counts(button, Configuration.Inject_Num));
}

void Enable_Config_Panel(bool on)
{
    if (Drova_Config_Panel* v = bound_config)
        for (QWidget* w : std::initializer_list<QWidget*>{v->ComboBox_Inject_Type, v->ComboBox_Level_Type,
                                                          v->Panel_Inject_Num, v->UpDown_Inject_Num})
            Enable_Control(w, on);
}

void Enable_Panel_ECU_Controls(bool on)
{
    if (Drova_Config_Panel* v = bound_config)
        for (QWidget* w : std::initializer_list<QWidget*>{v->Label_Virtual_RPM, v->Image_CheckBox_Virtual_RPM,
                                                          v->Image_CheckBox_Virtual_RPM_Check})
            Enable_Control(w, on);
    if (Drova_Diagram_Panel* v = bound_diagram)
        for (QWidget* w : std::initializer_list<QWidget*>{v->Panel_D_Offset, v->Label_D_Offset, v->UpDown_D_Offset,
                                                          v->Panel_D_Angl, v->Label_D_Angl, v->UpDown_D_Angl,
                                                          v->Label_Btn_CLB_Default})
            Enable_Control(w, on);
    Gas_Inject_Enable(on);
}

void Enable_Main_Parameter_Controls(std::uint8_t code, bool on)
{
    if (Drova_Diagram_Panel* v = bound_diagram)
        Enable_Control(v->Label_Btn_CLB_Default, on);
    Drova_Config_Panel* v = bound_config;
    if (!v)
        return;
    // 129 and 130 are the ECU's RPM filter and gas-to-petrol speeds: the
    // diagram's offset and angle are not theirs and stay as they are.
    switch (code) {
    case Code_Inject:
        Enable_Control(v->ComboBox_Inject_Type, on);
        Enable_Control(v->UpDown_Inject_Num, on);
        break;
    case Code_Level:
        Enable_Control(v->ComboBox_Level_Type, on);
        break;
    case Code_Virtual_RPM:
        for (QWidget* w : std::initializer_list<QWidget*>{v->Label_Virtual_RPM, v->Image_CheckBox_Virtual_RPM,
                                                          v->Image_CheckBox_Virtual_RPM_Check})
            Enable_Control(w, on);
        break;
    default:
        break;
    }
}

// ---- actions ----

void CLB_Default_Action()
{
    CLB_Default_Points();
    Show_Diagram_Controls();
    Draw_Diagram();
    Curve_Changed();
}

bool Gas_Inject_Any_Down()
{
    Drova_Injector_Panels* v = bound_injectors;
    if (!v)
        return false;
    const bool any = Gas_Fors_Any_Counted(Gas_Inject_Buttons_Down(), Configuration.Inject_Num);
    if (v->Button_Gas_Inject_All)
        v->Button_Gas_Inject_All->Set_Down(any);
    return any;
}

unsigned Gas_Inject_Buttons_Down()
{
    unsigned down = 0;
    if (Drova_Injector_Panels* v = bound_injectors)
        for (int button = 1; button <= Gas_Inject_Buttons; ++button)
            if (const Speed_Button* b = v->Gas_Inject(button); b && b->Down())
                down |= 1U << (button - 1);
    return down;
}

void Gas_Inject_All_Up()
{
    Gas_Forced_By_Hand = false;
    if (Drova_Injector_Panels* v = bound_injectors) {
        v->Button_Gas_Inject_All->Set_Down(false);
        for (Speed_Button* b : v->Button_Gas_Inject)
            b->Set_Down(false);
    }
}

bool Gas_Inject_Forced()
{
    return Gas_Forced_By_Hand;
}

bool Gas_Inject_Release()
{
    if (!Release_Gas_Forced_By_Hand())
        return false;
    Gas_Inject_All_Up();
    return true;
}

// ---- calibration script ----

void ACB_Script_List()
{
    Drova_Config_Panel* v = bound_config;
    if (!v || !v->ComboBox_ACB_Script)
        return;
    {
        const QSignalBlocker quiet(v->ComboBox_ACB_Script);
        v->ComboBox_ACB_Script->clear();
        for (int row = 0; row < ACB_SCR_Count; ++row)
            v->ComboBox_ACB_Script->addItem(ACB_Script_Caption(ACB_SCR_Record_Name(row)));
    }
    ACB_Script_Select();
}

void ACB_Script_Select()
{
    Drova_Config_Panel* v = bound_config;
    if (!v || !v->ComboBox_ACB_Script || !Settings)
        return;
    // A script of none of the rows (a workshop's "ANOTHER") is shown by its
    // name; the run then takes the steps the settings hold.
    Show_Combo(v->ComboBox_ACB_Script, ACB_Script_Caption(Settings->ACB_SCR_Type));
    for (int row = 0; row < ACB_SCR_Count && row < v->ComboBox_ACB_Script->count(); ++row)
        if (ACB_SCR_Record_Name(row) == Settings->ACB_SCR_Type) {
            const QSignalBlocker quiet(v->ComboBox_ACB_Script);
            v->ComboBox_ACB_Script->setCurrentIndex(row);
        }
}

void ACB_Script_Choose()
{
    Drova_Config_Panel* v = bound_config;
    if (!v || !v->ComboBox_ACB_Script || !Settings || !Combo_Choice_Offered(v->ComboBox_ACB_Script))
        return;
    const int row = v->ComboBox_ACB_Script->currentIndex();
    if (row >= ACB_SCR_Count)
        return;
    Settings->ACB_SCR_Type = ACB_SCR_Record_Name(row);
    ACB_Copy_Script_Steps(row);
}

Key_Act Gas_Inject_Key(const Virtual_Key& key)
{
    Drova_Injector_Panels* v = bound_injectors;
    const Inject_Key target = Inject_Key_Of(key);
    if (!v || target.What == Inject_Key::None)
        return {};
    if (target.What == Inject_Key::All)
        return Key_Act::Through(v->Button_Gas_Inject_All, [b = v->Button_Gas_Inject_All] {
            Toggle(b);
            Gas_Inject_All_Click();
        });
    Speed_Button* button = v->Gas_Inject(target.Button_Number);
    return Key_Act::Through(button, [button] {
        Toggle(button);
        Gas_Inject_Click();
    });
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("installer/views/drova_panels", Binding,
    inject_enabled, script_cylinders);
ZELMAR_STATE_START_VALUES("installer/views/drova_panels bindings", Binding,
    bound_diagram, bound_config, bound_injectors);
