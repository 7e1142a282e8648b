#include "installer/views/install_check_view.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>

#include <algorithm>

#include "config/acb_state.h"
#include "config/config_file.h"
#include "config/param_change.h"
#include "config/rpm_depend.h"
#include "record/calibration_curve.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "frame/frame_host.h"
#include "frame/language.h"
#include "frame/views/busy_wheel.h"
#include "frame/views/image_control.h"
#include "installer/drova_link_state.h"
#include "installer/install_check_actions.h"
#include "installer/views/check_calibration.h"
#include "installer/views/check_prescaler.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_config_window.h"
#include "installer/views/drova_main_window.h"
#include "installer/views/drova_panels.h"
#include "installer/views/install_check_dialogs.h"
#include "link/link_state.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "tools/views/rpm_scaler_window.h"

namespace drova {

TForm_RPM_set* Form_RPM_set = nullptr;
TForm_Injection_Set* Form_Injection_Set = nullptr;

namespace {

// The main window's wait dial: 21 green ticks 18 degrees apart, the first
// and last at the bottom, the highlight red, moving clockwise.
const Busy_Wheel_Style Wait_Dial_Style{0, 0, 360, 20, 3, QColor(0, 255, 0), QColor(255, 0, 0)};

}  // namespace

// --- the view ---------------------------------------------------------------

void Drova_Check_View::Show_Message(const QString& text, Msg_Picture picture, const QColor& colour)
{
    Drova_Main_View& v = window_.View;
    Image_Control* const pictures[] = {v.Image_Msg_Blue, v.Image_Msg_Yellow, v.Image_Msg_Red, v.Image_Msg_Green};
    for (int k = 0; k < 4; ++k)
        if (pictures[k])
            pictures[k]->setVisible(k + 1 == static_cast<int>(picture));
    if (QLabel* label = v.Label_MSG) {
        QPalette p = label->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, QPalette::WindowText, colour);
        label->setPalette(p);
        label->raise();
    }
    Set_Message_Text(text);
}

namespace {

// A long message (a failure's detail and what was given back) keeps whole in
// its room: the font shrinks from the window's own, to six tenths at most.
void Fit_Message_Font(QLabel& label)
{
    const QVariant base_kept = label.property("Message_Base_Font");
    const QVariant fitted = label.property("Message_Fitted_Font");
    // A font set since (the window rescaled) is the new base.
    const QFont base = base_kept.isValid() && fitted.isValid() && label.font() == fitted.value<QFont>()
                           ? base_kept.value<QFont>()
                           : label.font();
    QFont font = base;
    const int base_px = base.pixelSize() > 0 ? base.pixelSize() : QFontInfo(base).pixelSize();
    const QRect room = label.contentsRect();
    const int flags = Qt::TextWordWrap | static_cast<int>(label.alignment());
    for (int px = base_px; px >= std::max(6, base_px * 6 / 10); --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).boundingRect(room, flags, label.text()).height() <= room.height())
            break;
    }
    label.setFont(font);
    label.setProperty("Message_Base_Font", base);
    label.setProperty("Message_Fitted_Font", font);
}

}  // namespace

void Drova_Check_View::Set_Message_Text(const QString& text)
{
    if (QLabel* label = window_.View.Label_MSG) {
        // Centred in its room beside the picture's symbol, wrapped as it needs.
        label->setAlignment(Qt::AlignCenter);
        label->setText(text);
        Fit_Message_Font(*label);
    }
}

void Drova_Check_View::Show_Data_Panel(bool shown)
{
    Show_Control(window_.View.Panel_Msg_Data, shown);
}

void Drova_Check_View::Show_Limits(const QString& label_low, const QString& low, const QString& label_high,
                                   const QString& high)
{
    Drova_Main_View& v = window_.View;
    if (v.Label_Msg_Data1)
        v.Label_Msg_Data1->setText(label_low);
    if (v.Label_Msg_Data2)
        v.Label_Msg_Data2->setText(label_high);
    for (Panel_Control* value : {v.Panel_Msg_Data1, v.Panel_Msg_Data2}) {
        if (!value)
            continue;
        // The system's button face with black text, as any value panel.
        value->Set_Colour(QApplication::palette().color(QPalette::Button));
        QPalette p = value->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        value->setPalette(p);
    }
    if (v.Panel_Msg_Data1)
        v.Panel_Msg_Data1->setText(low);
    if (v.Panel_Msg_Data2)
        v.Panel_Msg_Data2->setText(high);
}

void Drova_Check_View::Show_Wait(bool shown)
{
    if (shown)
        Wait_Dial_Tick = -1;
    Show_Control(window_.View.Image_Wait_Time, shown);
    if (shown)
        Draw_Wait_Dial();
}

void Drova_Check_View::Wait_Tick()
{
    Wait_Dial_Tick = Busy_Wheel_Next(Wait_Dial_Tick, Wait_Dial_Style.Last_Spoke);
    Draw_Wait_Dial();
}

void Drova_Check_View::Draw_Wait_Dial()
{
    Image_Control* image = window_.View.Image_Wait_Time;
    if (!image)
        return;
    // Painted anew at any size: the tick before the highlighted one is what
    // the wheel moves on from.
    const int before = std::max(Wait_Dial_Tick, 0) - 1;
    image->Set_Painter([before](QImage& picture) {
        const Busy_Wheel_Style& s = Wait_Dial_Style;
        QImage wheel;
        Busy_Wheel(s.Margin, s.Last_Angle, s.First_Angle, s.Last_Spoke, s.Pen_Width, picture.width(), picture.height(),
                   before, s.Spoke_Colour, s.Current_Colour, wheel);
        picture = wheel;
    });
}

void Drova_Check_View::Start_Control(const QString& caption, bool enabled, bool down)
{
    Drova_Main_View& v = window_.View;
    if (QLabel* start = v.Label_Btn(Skin_Button::Start)) {
        start->setText(caption);
        // A longer caption (the wait while a stop gives back) fits its picture.
        window_.Fit_Start_Caption();
        Enable_Control(start, enabled);
    }
    Skin_Button_State(v, static_cast<int>(Skin_Button::Start), !down, down, false);
}

void Drova_Check_View::Press_Gas_Inject(int cylinder)
{
    if (const Drova_Injector_Panels* injectors = window_.View.Injectors)
        if (Speed_Button* button = injectors->Gas_Inject(cylinder))
            button->Set_Down(true);
    Gas_Inject_Any_Down();
}

void Drova_Check_View::Release_Gas_Injects()
{
    Gas_Inject_All_Up();
}

void Drova_Check_View::Configuration_Shown()
{
    Show_Config_Panel();
}

void Drova_Check_View::Calibration_Shown()
{
    Show_Diagram_Controls();
    Draw_Diagram();
}

void Drova_Check_View::Show_Injection_Set()
{
    Show_Check_Dialog(Form_Injection_Set, window_.View.Panel_Start, window_.View.Panel_Msg);
}

void Drova_Check_View::Close_Injection_Set()
{
    if (Form_Injection_Set && Form_Injection_Set->isVisible())
        Form_Injection_Set->Close_Quietly();
}

void Drova_Check_View::Show_RPM_Set(bool with_threshold)
{
    if (!Form_RPM_set)
        return;
    Form_RPM_set->With_Threshold = with_threshold;
    Show_Check_Dialog(Form_RPM_set, window_.View.Panel_Start, window_.View.Panel_Msg);
}

void Drova_Check_View::Close_RPM_Set()
{
    if (Form_RPM_set && Form_RPM_set->isVisible())
        Form_RPM_set->Close_Quietly();
}

void Drova_Check_View::Demo_Restart()
{
    if (window_.Timer_Demo)
        window_.Timer_Demo->Set_Enabled(true);
}

bool Drova_Check_View::Window_Edits_Unsent()
{
    // Closed, a window has given its edits back already.
    if (!Config_Window_Open() && !Calibration_Window_Open())
        return false;
    // A car file loaded there is the window's too, its car and owner with it.
    if (CLB_Curve_Edit_Unsent() || Car_File_Held() || RPM_Depend_Edit_Unsent())
        return true;
    // Against what the ECU holds, a main window's change on its way with it.
    // Nothing known of the ECU's: no edit can be told apart from it.
    const std::optional<Configuration_Class> ecu = ECU_Configuration_Over(Configuration, ECU_Held());
    if (!ecu)
        return false;
    bool unsent = false;
    Configuration_For_Each_ECU_Field([&unsent, &ecu](auto field) {
        if (!(Configuration.*field == (*ecu).*field))
            unsent = true;
    });
    return unsent;
}

void Drova_Check_View::Edit_Windows_Enabled(bool enabled)
{
    for (QWidget* edits : {static_cast<QWidget*>(Form_CFG), static_cast<QWidget*>(Form_CLB)})
        if (edits)
            edits->setEnabled(enabled);
}

// --- wiring -------------------------------------------------------------------

Install_Check_Wiring::Install_Check_Wiring(TForm_DrovaGAS& window, Reply_Step_Gate::Check_Steps& steps,
                                           TTimer* timer)
    : window_(window),
      steps_(steps),
      view_(window),
      rpm_set_(std::make_unique<TForm_RPM_set>()),
      injection_set_(std::make_unique<TForm_Injection_Set>())
{
    Form_RPM_set = rpm_set_.get();
    Form_Injection_Set = injection_set_.get();
    Check_Reset();
    Bind_Check_View(&view_);
    Bind_Check_Timer(timer);
    Check_Tool_Steps.RPM_Scaler_Running = [] { return RPM_Scaler_Running; };
    calibration_ = std::make_unique<Check_Calibration_Wiring>(window_);
    prescaler_ = std::make_unique<Check_Prescaler_Wiring>(window_);
    steps_.Advance_Wait = [] { Check_Reply_Tick(); };
    steps_.Step_Waits = [] { return Check_Step_Waits(); };
    steps_.Step = [] { Wizard_Run(); };
    steps_.Stopped_Engine_Accepted = [] { return Wizard_Engine_Off_Allowed; };
    steps_.Engine_Off_Failure = [] { Check_Engine_Off(); };
    window_.Start_Check_Action = [] { Start_Press(); };
    window_.installEventFilter(this);
    // While the ECU holds the factory values the check sent in place of what
    // Start found (its give-back not gone yet, or waiting for the RPM
    // setting's answer), a close gives back and waits for it, or says what
    // the ECU holds; no car file takes the record meanwhile.
    temporary_ = Register_Temporary_Run({.Name = QStringLiteral("installation check"),
                                         .Holds = [] { return Check_Holds_Factory_Values(); },
                                         // The RPM setting's close is its Cancel, which gives back.
                                         .Give_Back =
                                             [] {
                                                 if (Form_RPM_set && Form_RPM_set->isVisible())
                                                     Form_RPM_set->close();
                                                 else
                                                     Check_Give_Back_Again();
                                             },
                                         .ECU_Report = [] { return Check_Factory_Values_Report(); },
                                         // Owed, it goes out once the ECU answers again.
                                         .Gives_Back_On_Return = true,
                                         // A running check ends itself on a close; its writes
                                         // stay out of the car file until it has.
                                         .Keeps_Car_File_Saves = [] { return Check_Keeps_Car_File_Saves(); },
                                         // Another ECU answering ends the wait: the checked
                                         // ECU's values are not that one's.
                                         .Not_Given_Back = [] { return Check_Not_Given_Back_Report(); }});
    other_ecu_ = ECU_Image_Other_ECU_Notice().Subscribe(QStringLiteral("installation check"),
                                                        [] { Check_Other_ECU_Answers(); });
}

Install_Check_Wiring::~Install_Check_Wiring()
{
    window_.removeEventFilter(this);
    calibration_->End_Now();
    prescaler_->End_Now();
    Check_Close();
    window_.Start_Check_Action = nullptr;
    steps_ = Reply_Step_Gate::Check_Steps{};
    calibration_.reset();
    prescaler_.reset();
    Check_Tool_Steps = Check_Tools{};
    Bind_Check_Timer(nullptr);
    Bind_Check_View(nullptr);
    Form_RPM_set = nullptr;
    Form_Injection_Set = nullptr;
    Check_Reset();
}

bool Install_Check_Wiring::Tool_Running() const
{
    if (ACB_Running != 0 || (prescaler_ && prescaler_->Search().Running()))
        return true;
    // A tool that has ended (and with it the check) may still owe the ECU
    // the settings it put back: the source waits for its send timer, the
    // threshold for its slot. A close waits for them, or a trial value would
    // stay in the ECU.
    return ECU_Connected && Parameter_Write_Waits();
}

void Install_Check_Wiring::Stop_For_Close()
{
    if (Wizard_Running)
        Wizard_Stop();
}

void Tour_Check_Panel(const std::function<void(const QString&, QWidget*)>& visit, TForm_DrovaGAS& window)
{
    Check_View& view = Check_View_Get();
    // A pressure test with its limits, the wait dial turning.
    Wizard_Show_Message(Wizard_Message_Text(25), Msg_Picture::Yellow, Wizard_Message_Colour(Msg_Colour_Progress));
    Set_Msg_Panel_Text(Wizard_Msg_Text + QStringLiteral("  0.4 bar +/- 0.2."));
    view.Show_Data_Panel(true);
    view.Show_Limits(QStringLiteral("From (bar)"), QStringLiteral("0.2"), QStringLiteral("To (bar)"),
                     QStringLiteral("0.6"));
    view.Show_Wait(true);
    for (int tick = 0; tick < 5; ++tick)
        view.Wait_Tick();
    view.Start_Control(Lang_Text(QStringLiteral("Stop")), true, true);
    visit(QStringLiteral("drova_main_check"), &window);
    // The prescaler search: the source and threshold being tried.
    Wizard_Show_Message(Wizard_Message_Text(31), Msg_Picture::Yellow, Wizard_Message_Colour(Msg_Colour_Progress));
    Show_Scaler_Panels(window, true);
    if (window.View.Panel_Msg_Data1)
        window.View.Panel_Msg_Data1->setText(QStringLiteral("1:4"));
    if (window.View.Panel_Msg_Data2)
        window.View.Panel_Msg_Data2->setText(Check_Number_Text(0.06));
    visit(QStringLiteral("drova_main_check_prescaler"), &window);
    // The automatic calibration: its prompt, gauge and averages.
    {
        Drova_ACB_View acb(window);
        acb.Begin();
        acb.Prompt(Wizard_Message_Text(33));
        acb.Gauge(37, 100);
        acb.Petrol_Gas_Averages(QStringLiteral("3.02"), QStringLiteral("4.61"));
        visit(QStringLiteral("drova_main_check_calibration"), &window);
        // Stopped: what Start found goes back, the gauge busy, Start says to wait.
        view.Show_Data_Panel(false);
        Wizard_Show_Message(Wizard_Message_Text(Msg_Err_AutoCalibr), Msg_Picture::Red,
                            Wizard_Message_Colour(Msg_Colour_Failure));
        acb.Giving_Back(Wizard_Msg_Text + QLatin1Char(' ') + Lang_Text(QStringLiteral("MSG_ACB_Giving_Back")));
        visit(QStringLiteral("drova_main_check_giving_back"), &window);
        acb.End();
    }
    // A failed search: the check waits for the RPM set by hand.
    view.Show_Data_Panel(false);
    view.Show_Wait(false);
    view.Start_Control(Lang_Text(QStringLiteral("Start")), true, false);
    Wizard_Show_Message(Lang_Text(QStringLiteral("MSG_ERR_RPM_Scaler")) + QLatin1Char(' ')
                            + Lang_Text(QStringLiteral("MSG_RPM_Set_By_Hand")),
                        Msg_Picture::Yellow, Wizard_Message_Colour(Msg_Colour_Progress));
    visit(QStringLiteral("drova_main_check_rpm_by_hand"), &window);
    // A failure with its detail and a give-back that could not go, the
    // longest the programs show.
    view.Show_Data_Panel(false);
    view.Show_Wait(false);
    Wizard_Show_Message(Wizard_Message_Text(Msg_Failed) + QLatin1Char(' ') + Wizard_Message_Text(56)
                            + QStringLiteral(" <<1.61 (bar)>> ") + Wizard_Message_Text(57) + QLatin1Char(' ')
                            + Lang_Text(QStringLiteral("MSG_Configuration_Not_Back")),
                        Msg_Picture::Red, Wizard_Message_Colour(Msg_Colour_Failure));
    view.Start_Control(Lang_Text(QStringLiteral("Start")), true, false);
    visit(QStringLiteral("drova_main_check_failed"), &window);
    Wizard_Show_Message(Wizard_Message_Text(Msg_Start), Msg_Picture::Blue, Wizard_Message_Colour(Msg_Colour_White));
}

void Tour_Check_Dialogs(const std::function<void(const QString&, QWidget*)>& visit)
{
    if (Form_RPM_set) {
        // As after a search with the threshold, on firmware that has one.
        const bool threshold_on = RPM_Sensitiv_On;
        RPM_Sensitiv_On = true;
        Form_RPM_set->With_Threshold = true;
        Form_RPM_set->FormActivate();
        visit(QStringLiteral("form_rpm_set"), Form_RPM_set);
        RPM_Sensitiv_On = threshold_on;
        Frame_Host_Get().Enable_Main_Window(true);
    }
    if (Form_Injection_Set) {
        Form_Injection_Set->FormActivate();
        visit(QStringLiteral("form_injection_set"), Form_Injection_Set);
        Frame_Host_Get().Enable_Main_Window(true);
    }
}

bool Install_Check_Wiring::eventFilter(QObject* watched, QEvent* event)
{
    // The window closes (its button, F10, a signal): the check ends first,
    // so that the close finds the petrol frame owed and sends it. A tool
    // that runs is stopped by the close itself, which waits for it to put
    // back the curve, or the factory threshold and source.
    if (watched == &window_ && event->type() == QEvent::Close && Wizard_Running && !Tool_Running())
        Check_Close();
    return QObject::eventFilter(watched, event);
}

}  // namespace drova
