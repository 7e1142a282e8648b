/*
 * Runs the window that has the ECU detect the injection type. Showing it calls FormActivate, which
 * resets the state and tries to send the request; if that is not possible yet, a timer retries
 * until it is. Once sent, each reply tick turns the wheel and moves the highlight over the three
 * panels until Inject_Detect_Result marks the type found. The same timer then counts down and
 * closes the window, and FormClose undoes everything on whichever way out. The single timer thus
 * has two jobs, told apart by Inject_Detect_Wait_Idle.
 */
#include "tools/views/inject_detect_window.h"

#include <array>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>

#include "config/views/wizard_steps.h"
#include "frame/language.h"
#include "frame/run_hook.h"
#include "frame/user_message.h"
#include "frame/views/busy_wheel.h"
#include "frame/views/image_control.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/message_popups.h"
#include "frame/views/text_apply.h"
#include "frame/view_steps.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "tools/inject_detect.h"
#include "tools/views/inject_window.h"

// Created and deleted by Bind_Diagnostic_Windows; null outside that span, hence the tests in the
// free functions below.
TForm_Inject_Detect* Form_Inject_Detect = nullptr;
// Run at every close of the window, with or without a result; may be empty.
std::function<void()> Inject_Detect_Reread;

namespace {

constexpr int Detect_Window_Width = 300;
constexpr int Detect_Window_Height = 200;
constexpr int Wheel_Size = 90;

const QColor Waiting_Colour(255, 255, 0);
const QColor Current_Colour(255, 0, 0);
const QColor Found_Colour(0, 255, 0);

QColor Button_Face()
{
    return QApplication::palette().color(QPalette::Button);
}

// The window to centre over. A caller that is missing or hidden falls back to the main window.
QWidget* Caller_Window()
{
    if (Inject_Detect_Caller == Inject_Detect_By_Chart && Form_Inject && Form_Inject->isVisible())
        return Form_Inject;
    if (Inject_Detect_Caller == Inject_Detect_By_Wizard && View_Wizard_Steps && View_Wizard_Steps->Button_Inject_Detect) {
        QWidget* wizard = View_Wizard_Steps->Button_Inject_Detect->window();
        if (wizard && wizard->isVisible())
            return wizard;
    }
    return Popup_Main_Window();
}

// The button that opened the window, to be released when it closes; null when there is none to
// release.
Speed_Button* Caller_Button()
{
    switch (Inject_Detect_Caller) {
    case Inject_Detect_By_Chart:
        return Form_Inject ? Form_Inject->Button_Inject_Detect : nullptr;
    case Inject_Detect_By_Main_Window:
        return View_CFG ? View_CFG->Button_Inject_Detect : nullptr;
    default:
        return nullptr;  // the wizard releases its own
    }
}

}  // namespace

const std::vector<Control_Name>& Inject_Detect_Names()
{
    static const std::vector<Control_Name> names{INJECT_DETECT_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

TForm_Inject_Detect::TForm_Inject_Detect() : QWidget(nullptr), Timer_Inject_Detect(new TTimer(this))
{
    setObjectName(QStringLiteral("Form_Inject_Detect"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    // Keeps this window out of Qt's decision to quit when the last window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Injection type detection"));
    setFixedSize(Detect_Window_Width, Detect_Window_Height);

    Image_Wait_Inject_Detect = new Image_Control(this);
    Image_Wait_Inject_Detect->setGeometry(8, 8, Wheel_Size, Wheel_Size);
    const int panel_left = Wheel_Size + 20;
    // The panels fill what the wheel leaves: left edge 90 + 20 = 110, width 300 - 110 - 8 = 182.
    const int panel_width = Detect_Window_Width - panel_left - 8;
    Panel_WID_Sequent = new Panel_Control(this);
    Panel_WID_Sequent->setGeometry(panel_left, 8, panel_width, 26);
    Panel_WID_NoSequent = new Panel_Control(this);
    Panel_WID_NoSequent->setGeometry(panel_left, 40, panel_width, 26);
    Panel_WID_Mono = new Panel_Control(this);
    Panel_WID_Mono->setGeometry(panel_left, 72, panel_width, 26);
    for (Panel_Control* panel : {Panel_WID_Sequent, Panel_WID_NoSequent, Panel_WID_Mono})
        panel->Set_Bevel(Panel_Control::Bevel::Raised);
    Label_Wait_Inject_Detect = new QLabel(this);
    Label_Wait_Inject_Detect->setGeometry(8, Wheel_Size + 20, Detect_Window_Width - 16, 20);
    Label_Wait_Inject_Detect->setAlignment(Qt::AlignCenter);
    Label_Wait_Inject_Detect->hide();
    Label_Inject_Detect = new QLabel(this);
    // Covers the same area as the wheel and the panels, so Inject_Detect_Request shows either this
    // text or those.
    Label_Inject_Detect->setGeometry(8, 8, Detect_Window_Width - 16, Detect_Window_Height - 16);
    Label_Inject_Detect->setAlignment(Qt::AlignCenter);
    Label_Inject_Detect->setWordWrap(true);
    Label_Inject_Detect->hide();

#define ZG_SET_NAME(Kind, Name) Name->setObjectName(QStringLiteral(#Name));
    INJECT_DETECT_CONTROLS(ZG_SET_NAME)
#undef ZG_SET_NAME

    Timer_Inject_Detect->Set_Interval(Inject_Detect_Tick_Ms);
    Timer_Inject_Detect->OnTimer = [this] { Timer_Inject_DetectTimer(); };
    tick_ = Register_Reply_Tick(QStringLiteral("Injection-type detection"), [this] {
        // Answers that arrive while the window waits to send, or is closed, move nothing.
        if (Inject_Detect_Running && isVisible())
            Inject_Detect_Tick();
    });
}

void TForm_Inject_Detect::Inject_Detect_Color_Panels(const QColor& colour)
{
    for (Panel_Control* panel : {Panel_WID_Sequent, Panel_WID_NoSequent, Panel_WID_Mono})
        panel->Set_Colour(colour);
}

void TForm_Inject_Detect::Inject_Detect_Lang_Captions()
{
    // The lookups below belong between this load and the release at the end.
    Lang_Load();
    setWindowTitle(Lang_Lookup_Menu(QStringLiteral("Form_Inject_Detect")));
    Panel_WID_Sequent->setText(Lang_Lookup(QStringLiteral("Label_CFG_SequentInjection")));
    Panel_WID_NoSequent->setText(Lang_Lookup(QStringLiteral("Label_CFG_NoSequentInjection")));
    Panel_WID_Mono->setText(Lang_Lookup(QStringLiteral("Label_CFG_MonoInjection")));
    Inject_Detect_Idle_Text = Lang_Lookup(QStringLiteral("Dim_RPM_Short")) + QStringLiteral("\n")
                              + Lang_Lookup(QStringLiteral("Error_Engine_Idling")) + QLatin1Char(' ')
                              + Lang_Lookup(QStringLiteral("Label_CFG_SaveMap_RPM_From")) + QLatin1Char(' ')
                              + QString::number(Inject_Detect_Idle_Min) + QLatin1Char(' ')
                              + Lang_Lookup(QStringLiteral("Label_CFG_SaveMap_RPM_To")) + QLatin1Char(' ')
                              + QString::number(Inject_Detect_Idle_Max);
    Lang_Release();
}

// Runs once per opening and clears what the previous one left behind, since the same window object
// is shown again and again.
void TForm_Inject_Detect::FormActivate()
{
    Inject_Detect_Running = false;
    result_shown_ = false;
    // The detection script waits for a new data-saved report.
    ECU_Data_Saved = false;
    Centre_Over(this, Caller_Window());
    Inject_Detect_Wheel = -1;
    Inject_Detect_Cycle = -1;
    // An earlier countdown may have left the timer at Inject_Detect_Last_Tick_Ms.
    Timer_Inject_Detect->Set_Interval(Inject_Detect_Tick_Ms);
    Inject_Detect_Color_Panels(Button_Face());
    Lang_Set_Font_Form(this);
    Lang_Set_Font_Label(Label_Wait_Inject_Detect);
    Lang_Set_Font_Label(Label_Inject_Detect);
    for (Panel_Control* panel : {Panel_WID_Sequent, Panel_WID_NoSequent, Panel_WID_Mono})
        Lang_Set_Font_Panel(panel);
    Inject_Detect_Lang_Captions();
    Label_Wait_Inject_Detect->hide();
    Inject_Detect_Request(Inject_Detect_Can_Start(RPM_Current, PMC_On));
}

// Switches the whole window between two opposite states. Sent: wheel and panels visible, timer
// off. Not sent: prompt visible, timer on to try again. A false ok sends nothing and goes straight
// to waiting.
void TForm_Inject_Detect::Inject_Detect_Request(bool ok)
{
    // Nothing goes to an ECU that is not there: the window waits as for idling
    // speed and asks once one answers.
    const bool sent = ok && Inject_Detect_Send_Request();
    if (sent && ECU_Link)
        asked_in_connection_ = ECU_Link->Counters.Connections;
    Inject_Detect_Wait_Idle = !sent;
    Inject_Detect_Running = sent;
    Timer_Inject_Detect->Set_Enabled(!sent);
    Image_Wait_Inject_Detect->setVisible(sent);
    for (Panel_Control* panel : {Panel_WID_Sequent, Panel_WID_NoSequent, Panel_WID_Mono})
        panel->setVisible(sent);
    Label_Inject_Detect->setVisible(!sent);
    if (!sent)
        Label_Inject_Detect->setText(Inject_Detect_Prompt(RPM_Current));
}

// While waiting, each tick tries to start or refreshes the prompt with the current engine speed.
// After a result, each tick lowers the countdown.
void TForm_Inject_Detect::Timer_Inject_DetectTimer()
{
    if (Inject_Detect_Wait_Idle) {
        if (Inject_Detect_Can_Start(RPM_Current, PMC_On))
            Inject_Detect_Request(true);
        else
            Label_Inject_Detect->setText(Inject_Detect_Prompt(RPM_Current));
        return;
    }
    // The changed interval itself marks the final phase: the tick that brings the countdown below
    // 1 sets it, and the tick after that closes the window.
    if (Timer_Inject_Detect->Interval() == Inject_Detect_Last_Tick_Ms) {
        close();
        return;
    }
    --Inject_Detect_Countdown;
    if (Inject_Detect_Countdown < 1)
        Timer_Inject_Detect->Set_Interval(Inject_Detect_Last_Tick_Ms);
}

void TForm_Inject_Detect::Inject_Detect_Tick()
{
    // The link went while the ECU detected (or before the request went):
    // its script is gone, and the ECU is told to stop at this connection's
    // first answer. No result will come: the user is told and the window goes.
    if (!result_shown_ && ECU_Link && ECU_Link->Counters.Connections != asked_in_connection_) {
        // The text is already looked up, so it is passed with translation off.
        Tell_User({.Translate = false,
                   .Key_Or_Text = Lang_Text(QStringLiteral("Msg_Inject_Detect_Lost")),
                   .Severity = 1});
        close();
        return;
    }
    Inject_Detect_Wheel = Busy_Wheel_Tick(Image_Wait_Inject_Detect, Busy_Wheel_Inject_Detect, Inject_Detect_Wheel);
    // Sending the request turned the timer off, so an enabled one here means a result is on show.
    // Returning early keeps the cycling colours from painting over the found panel.
    if (Timer_Inject_Detect->Enabled()) {
        Label_Wait_Inject_Detect->setText(QString::number(Inject_Detect_Countdown));
        return;
    }
    Inject_Detect_Cycle = Inject_Detect_Next_Cycle(Inject_Detect_Cycle);
    Inject_Detect_Color_Panels(Waiting_Colour);
    const std::array<Panel_Control*, 3> panels{Panel_WID_Sequent, Panel_WID_NoSequent, Panel_WID_Mono};
    // Cycle values 1 to 3 pick a panel; with any other value all three stay in the waiting colour.
    if (Inject_Detect_Cycle >= 1 && Inject_Detect_Cycle <= 3)
        panels[static_cast<std::size_t>(Inject_Detect_Cycle - 1)]->Set_Colour(Current_Colour);
}

// Reached through the free function of the same name, which checks that the window is visible.
// Another result during the countdown repaints the panels and starts the count afresh.
void TForm_Inject_Detect::Inject_Detect_Result(Inject_Detect_Kind kind)
{
    // Tells FormClose that there is nothing left to call off, and the tick to ignore a
    // reconnection.
    result_shown_ = true;
    Inject_Detect_Color_Panels(Button_Face());
    switch (kind) {
    case Inject_Detect_Kind::Sequent:
        Panel_WID_Sequent->Set_Colour(Found_Colour);
        break;
    case Inject_Detect_Kind::NoSequent:
        Panel_WID_NoSequent->Set_Colour(Found_Colour);
        break;
    case Inject_Detect_Kind::Mono:
        Panel_WID_Mono->Set_Colour(Found_Colour);
        break;
    }
    if (Inject_Detect_Caller == Inject_Detect_By_Wizard)
        Run_Hook(View_Steps.Wizard_Inject_Detect_Result);
    Label_Wait_Inject_Detect->show();
    Inject_Detect_Countdown = Inject_Detect_Countdown_Start;
    Timer_Inject_Detect->Set_Interval(Inject_Detect_Tick_Ms);
    // Starts the countdown and also switches Inject_Detect_Tick from animation to showing the
    // number.
    Timer_Inject_Detect->Set_Enabled(true);
}

// Every close ends here through closeEvent, be it by the user, the countdown, a lost connection or
// the opener's button.
void TForm_Inject_Detect::FormClose()
{
    if (Inject_Detect_Reread)
        Inject_Detect_Reread();
    // Closed before the ECU answered: no later flag word may ask again.
    if (!result_shown_)
        Call_Off_Inject_Detect();
    // The window is hidden, not deleted, and the timer handler does not check visibility, so flags
    // and timer have to be cleared here.
    Inject_Detect_Running = false;
    Inject_Detect_Wait_Idle = false;
    Timer_Inject_Detect->Set_Enabled(false);
    Label_Wait_Inject_Detect->hide();
    if (Speed_Button* button = Caller_Button())
        button->Set_Down(false);
    // The wizard hears of the close last, when the detection state is already cleared.
    if (Inject_Detect_Caller == Inject_Detect_By_Wizard)
        Run_Hook(View_Steps.Wizard_Inject_Detect_Closed);
}

void TForm_Inject_Detect::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The work starts when the window appears; regaining the focus later
    // must not send the request again.
    FormActivate();
}

void TForm_Inject_Detect::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    FormClose();
}

// Opens or closes the window on behalf of a caller. If it is already open it is just raised and
// keeps its first caller, so the right button is released at the end.
void Inject_Detect_Window_Show(int caller, bool down)
{
    if (!Form_Inject_Detect)
        return;
    if (!down) {
        if (Form_Inject_Detect->isVisible())
            Form_Inject_Detect->close();
        return;
    }
    if (Form_Inject_Detect->isVisible()) {
        Form_Inject_Detect->raise();
        return;
    }
    // Stored before show(), because showEvent runs FormActivate, which already needs the caller to
    // place the window.
    Inject_Detect_Caller = caller;
    Form_Inject_Detect->show();
    // Its frame is known only once shown.
    Centre_Over(Form_Inject_Detect, Caller_Window());
}

void Inject_Detect_Result(Inject_Detect_Kind kind)
{
    // A result that arrives after the window was closed is dropped.
    if (Form_Inject_Detect && Form_Inject_Detect->isVisible())
        Form_Inject_Detect->Inject_Detect_Result(kind);
}
