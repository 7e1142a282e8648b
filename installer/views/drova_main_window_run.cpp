// The installer's main window at work: its creation and start-up, the picture
// buttons' actions, the keys, the timers, the rescale and the shut-down.
#include "installer/views/drova_main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "config/acb_actions.h"
#include "config/acb_script.h"
#include "record/calibration_curve.h"
#include "config/calibration_keys.h"
#include "config/config_file_hooks.h"
#include "config/configuration_create.h"
#include "record/configuration_record.h"
#include "config/param_change.h"
#include "config/run_close_guard.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/psw_window.h"
#include "frame/frame_state.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/program_files.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/user_message.h"
#include "frame/view_steps.h"
#include "frame/views/branding_icon.h"
#include "frame/views/image_control.h"
#include "frame/views/key_preview.h"
#include "frame/views/main_controls.h"
#include "frame/views/message_popups.h"
#include "frame/views/program_shut_down.h"
#include "frame/views/text_apply.h"
#include "shell/views/program_start.h"
#include "frame/views/qt_user_dialogs.h"
#include "shell/views/settings_page.h"
#include "shell/views/settings_page_handlers.h"
#include "frame/views/text_apply.h"
#include "frame/work_paths.h"
#include "installer/drova_link_state.h"
#include "installer/views/drova_hosts.h"
#include "installer/views/drova_info_windows.h"
#include "installer/views/drova_live_view.h"
#include "installer/views/drova_osc_window.h"
#include "installer/views/drova_panels.h"
#include "installer/views/install_check_view.h"
#include "installer/views/drova_set_window.h"
#include "installer/views/picture_button.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "link/protocol_families.h"
#include "link/request_codes.h"
#include "link/status_messages.h"
#include "link/views/port_search.h"
#include "link/views/port_setup.h"
#include "platform/com_port.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "tools/views/diagnostic_windows.h"
#include "tools/views/inject_window.h"
#include "tools/views/lambda_rpm_windows.h"
#include "tools/views/loader_window.h"

// The installer's wiring into the shared link, for the window's life.
struct TForm_DrovaGAS::Hosts {
    std::unique_ptr<drova::Drova_Link_Wiring> Link;
    // The panels and the live display follow the record and the curve.
    Reply_Tick_List::Registration Record_Shown;
    Reply_Tick_List::Registration Curve_Shown;
};

TForm_DrovaGAS::TForm_DrovaGAS(const QString& program_path, const Link_Timing& timing) : Program_Main_Window(nullptr)
{
    Form_DrovaGAS = this;
    Use_Design_Font();
    QFont font = QApplication::font();
    font.setBold(true);
    setFont(font);
    setObjectName(QStringLiteral("Form_DrovaGAS"));
    setFocusPolicy(Qt::ClickFocus);
    // A fixed-border window: only maximising changes its size.
    setMinimumSize(Drova_Client_Width, Drova_Client_Height);
    resize(Drova_Client_Width, Drova_Client_Height);

    Build_Window();
    ComPort = new TComPort(this);
    ComPort->setObjectName(QStringLiteral("ComPort"));
    Create_Timers();
    // The link driver with the three frame families, the hosts, the small
    // windows and the per-reply gate.
    hosts_ = std::make_unique<Hosts>();
    hosts_->Link = std::make_unique<drova::Drova_Link_Wiring>(
        *this, *ComPort, timing, drova::Live_Timers{Timer_Error, Timer_Short_Pulse, Timer_Cut_Off});
    Link = &hosts_->Link->Link();
    check_ = std::make_unique<drova::Install_Check_Wiring>(*this, hosts_->Link->Check, Timer_SCR);
    Name_Link_Timers();
    // A close waits for the check's running tool to put the car back.
    Bind_Shut_Down(
        *Link, [this] { Shut_Down_Steps(); }, [this] { check_->Stop_For_Close(); },
        [this] { return check_ && check_->Tool_Running(); });
    Bind_Keys();
    Bind_Timers();
    FormCreate(program_path.isEmpty()
                   ? Program_Start_Path(QCoreApplication::arguments().value(0), QCoreApplication::applicationFilePath())
                   : program_path);
}

TForm_DrovaGAS::~TForm_DrovaGAS()
{
    Shut_Down();
    Bind_Neighbours(false);
    // The check's steps live in the link's gate: they go first.
    check_.reset();
    // The driver unbinds the port's events before the port goes.
    Link = nullptr;
    hosts_.reset();
    if (Form_DrovaGAS == this)
        Form_DrovaGAS = nullptr;
    if (Popup_Main_Window() == this)
        Set_Popup_Main_Window(nullptr);
    if (Main_Controls_Root() == this)
        Main_Controls_Set_Root(nullptr);
    Main_Shown = false;
    Controls_Ready = false;
}

void TForm_DrovaGAS::FormCreate(const QString& program_path)
{
    Frame_State_Reset();
    Work_Paths_Init(QDir::currentPath(), program_path);
    Application_Title = Exe_Name + QStringLiteral("  V") + Current_Profile().Version_Text;
    setWindowTitle(Application_Title);

    remembered_size_ = size();
    client_size_at_create_ = QSize(Drova_Client_Width, Drova_Client_Height);

    ComPort_Error = 0;
    Port_Opened = false;
    ECU_Connected = false;
    Pending_Command = 0;
    Link_State_Reset();
    Inject_Window_Open = false;
    drova::Link_State_Reset();

    // Shared code finds this window's controls by name.
    Main_Controls_Set_Root(this);
    Set_Popup_Main_Window(this);
    Bind_Popup_Message_Sink();
    QObject::connect(View.Button_Select_ComPort, &QPushButton::clicked, this, [] { Port_Search_User_Start(); });
    Bind_Neighbours(true);
}

void TForm_DrovaGAS::Bind_Neighbours(bool on)
{
    // File, font and question dialogs open over this window, never modal.
    Bind_Qt_User_Dialogs(on ? this : nullptr);
    Bind_PSW_Window(on);
    Bind_Lambda_RPM_Windows(on);
    Bind_Diagnostic_Windows(on);
    if (on) {
        Bind_Diagram_Panel(*diagram_);
        Bind_Config_Panel(*config_);
        Bind_Injector_Panels(*injectors_);
    }
    if (on && Form_Inject)
        Form_Inject->installEventFilter(this);
}

void TForm_DrovaGAS::Startup_Wiring()
{
    // 1. Settings, the configuration record and type lists, the oscilloscope,
    //    the status-message queue, the RPM tools' tick counts.
    //    The automatic calibration's registry is the one the installation check runs.
    Program_Start_Settings();
    Configuration_Create();
    Run_Hook(View_Steps.OSC_Init);
    // The settings window shows the file's values from the start: what Save
    // writes is what was read, not the window's design values.
    Settings_To_Page();
    Settings_Page_Start();
    Msg_Queue = ZelmarMSG_Class{};
    Run_Hook(View_Steps.RPM_Compute_Tick_Counts);
    // 2. The captions, and the switch panel's name in white.
    Lang_Main_Captions();
    View.Label_Pult_Zelmar->setText(Settings->Name_Pult);
    QPalette name = View.Label_Pult_Zelmar->palette();
    name.setColor(QPalette::WindowText, Qt::white);
    View.Label_Pult_Zelmar->setPalette(name);
    // 3, 4. The short configuration's lists came with its panel; the curve,
    // the panels from the record, the ECU controls off until an ECU connects.
    CLB_Init_Curve();
    ACB_Script_List();
    Show_Record_Panels();
    Enable_ECU_Controls(false);
    // From now on every read, load or write of the record or the curve shows
    // in the panels: no path has to remember them.
    hosts_->Record_Shown = Configuration_Notice().Subscribe(QStringLiteral("Drova panels"), [this] {
        Show_Record_Panels();
        drova::Live_View_Record_Changed(*this);
    });
    hosts_->Curve_Shown = CLB_Curve_Notice().Subscribe(QStringLiteral("Drova panels"), [] {
        Show_Diagram_Controls();
        Draw_Diagram();
    });
    // The switch panel dark, the lambda trace empty, the dials at rest.
    drova::Live_View_Start(*this);
    // 5. The message panel's first text.
    Msg_Queue.Flags = 0xC0;
    drova::Wizard_Show_Message(drova::Wizard_Message_Text(drova::Msg_Start), drova::Msg_Picture::Blue,
                               drova::Wizard_Message_Colour(drova::Msg_Colour_White));
    // 6. Where the window opens.
    Set_Window_Position();
}

void TForm_DrovaGAS::FormShow()
{
    const bool first = !Main_Shown;
    Main_Shown = true;
    PSW_Title();
    // What the start could not take from the last car file: told now that there is a window to tell it on.
    if (first)
        Car_File_Tell_Waiting();
    Popup_Main_Window_Shown();
    if (!first)
        return;
    // The window itself takes the keys at first: a combo box focused at the
    // start would take the letters for its entries instead of the hot keys.
    setFocus();
    // A copy under a name of its own brands from its icon; then the
    // passwords, the port (or its search) and the updater.
    Program_Start_Link(*this, *Link);
}

void TForm_DrovaGAS::FormActivate()
{
    Controls_Ready = true;
}

// ---------------------------------------------------------------- buttons

void TForm_DrovaGAS::Picture_Button_Down(Skin_Button button)
{
    drova::Skin_Button_State(View, int(button), false, true, false);
    Picture_Button_Action(button);
}

void TForm_DrovaGAS::Picture_Button_Up(Skin_Button button)
{
    // Injection stays down while its window is open, Start while the check runs.
    if (button == Skin_Button::Injection && Inject_Window_Open)
        return;
    if (button == Skin_Button::Start && drova::Wizard_Running)
        return;
    drova::Skin_Button_State(View, int(button), true, false, false);
}

void TForm_DrovaGAS::Click_Picture_Button(Skin_Button button)
{
    Picture_Button_Down(button);
    Picture_Button_Up(button);
}

void TForm_DrovaGAS::Picture_Button_Action(Skin_Button button)
{
    switch (button) {
    case Skin_Button::About:
        drova::Open_Info_Window(drova::Form_About);
        break;
    case Skin_Button::Scheme:
        Open_Wiring_Diagram(Configuration.Program_Name);
        break;
    case Skin_Button::Setting:
        drova::Open_SET_Window();
        break;
    case Skin_Button::Loader:
        Loader_Action();
        break;
    case Skin_Button::Injection:
        Injection_Action();
        break;
    case Skin_Button::Start:
        if (Start_Check_Action)
            Start_Check_Action();
        break;
    // A mode of the switch panel ends forcing: the buttons come up with it.
    case Skin_Button::Pult_Gas:
        if (Work_Mode != 4 && Queue_Pending_Command(Cmd_Automat_Mode))
            Gas_Inject_All_Up();
        break;
    case Skin_Button::Pult_Petrol:
        // What was forced by hand goes back owed, as a button let go does.
        if (!Gas_Inject_Release() && Queue_Pending_Command(Cmd_Petrol_Mode))
            Gas_Inject_All_Up();
        break;
    case Skin_Button::OSC:
        drova::Open_OSC_Window();
        break;
    case Skin_Button::CLB_Default:
        CLB_Default_Action();
        break;
    case Skin_Button::Errors:
        drova::Open_Info_Window(drova::Form_ERR);
        break;
    case Skin_Button::Password:
        PSW_Show();
        break;
    }
}

void TForm_DrovaGAS::Enable_ECU_Controls(bool on)
{
    drova::Enable_ECU_Controls(*this, on);
}

void TForm_DrovaGAS::Loader_Action()
{
    Button_HEX_LoaderClick();
}

void TForm_DrovaGAS::Injection_Action()
{
    Inject_Window_Open = !Inject_Window_Open;
    Inject_Window_Show(Inject_Window_Open);
}

// ---------------------------------------------------------------- keys

void TForm_DrovaGAS::Bind_Keys()
{
    new Key_Preview(*this, [this](const Key_Event& key) { return Hot_Key_Act(key); });
}

Key_Act TForm_DrovaGAS::Hot_Key_Act(const Key_Event& key)
{
    if (!key.Pressed)
        return {};
    if (key.Key.Key == Qt::Key_F10)
        return Key_Act::Window([this] { close(); });  // as the close button: a run ends on petrol first
    // A letter typed into a text control is the control's.
    if (key.Text_Focus && Is_Character_Key(key.Key))
        return {};
    const auto through = [this](Skin_Button button) {
        return Key_Act::Through(View.Label_Btn(button), [this, button] { Click_Picture_Button(button); });
    };
    // The injector keys, each through its forcing button.
    if (Key_Act injector = Gas_Inject_Key(key.Key); injector.Bound())
        return injector;
    switch (key.Key.Key) {
    case Qt::Key_F:
        return Key_Act::Window([this] { Toggle_Maximised(); });
    case Qt::Key_G:
        return through(Skin_Button::Pult_Gas);
    case Qt::Key_P:
        return through(Skin_Button::Pult_Petrol);
    case Qt::Key_S:
        return through(Skin_Button::Start);
    case Qt::Key_I:
        return through(Skin_Button::Scheme);
    default:
        return {};
    }
}

// ---------------------------------------------------------------- timers

void TForm_DrovaGAS::Name_Link_Timers()
{
    // The link's timers are the link driver's.
    Timer_Sending = Name_Timer(Link->Timer_Sending, "Timer_Sending");
    Timer_Connect = Name_Timer(Link->Timer_Connect, "Timer_Connect");
    Timer_Check_Tx = Name_Timer(Link->Timer_Check_Tx, "Timer_Check_Tx");
    Timer_Wait = Name_Timer(Link->Timer_Wait, "Timer_Wait");
}

void TForm_DrovaGAS::Create_Timers()
{
    Timer_Error = Make_Timer(this, "Timer_Error", 2000);
    Timer_Resize = Make_Timer(this, "Timer_Resize", 10);
    Param_Change_Create();
    Timer_Transmit_Now = ::Timer_Transmit_Now;
    Timer_Transmit_Save = ::Timer_Transmit_Save;
    Timer_Cut_Off = Make_Timer(this, "Timer_Cut_Off", 1000, true);
    Timer_SCR = Make_Timer(this, "Timer_SCR", 1000);
    Timer_Pult = Make_Timer(this, "Timer_Pult", 500);
    Timer_Demo = Make_Timer(this, "Timer_Demo", 3000);
    Timer_Short_Pulse = Make_Timer(this, "Timer_Short_Pulse", 10000);
}

void TForm_DrovaGAS::Bind_Timers()
{
    Timer_Error->OnTimer = [] { Show_Next_Status_Message(); };
    Bind_Rescale(*View.Panel_DrovaGAS, [this] { After_Rescale(); });
    // Each stops itself; the code that started it tests whether it runs.
    for (TTimer* timer : {Timer_Cut_Off, Timer_SCR})
        timer->OnTimer = [timer] { timer->Set_Enabled(false); };
    Timer_Pult->OnTimer = [this] { drova::Pult_Timer_Tick(*this); };
    Timer_Demo->OnTimer = [this] {
        Timer_Demo->Set_Enabled(false);
        Key_Act::Through(View.Label_Btn(Skin_Button::Start), [this] { Click_Picture_Button(Skin_Button::Start); })
            .Run();
    };
    Timer_Short_Pulse->OnTimer = [] { Timer_Short_PulseTimer(); };
}

// ---------------------------------------------------------------- rescale

// The pictures paint themselves anew at their new sizes.
void TForm_DrovaGAS::After_Rescale()
{
    // Texts measured against their room once more at the new size: a font
    // rounded up grows faster than its cell.
    Fit_Config_Captions();
    // The cells' margins grow with the bar, so neighbouring texts keep their gap.
    const int margin = std::max(Drova_Status_Margin, int(std::lround(double(Drova_Status_Margin)
                                                                      * View.Panel_DrovaGAS->height()
                                                                      / Drova_Client_Height)));
    for (Panel_Control* cell : {View.Panel_ConnectStatus, View.Panel_ProgramVersion, View.Panel_ProgramDate,
                                View.Panel_WorkGasStatus, View.Panel_WorkPetrolStatus, View.Panel_ErrorStatus,
                                View.Panel_ModeStatus}) {
        if (!cell)
            continue;
        cell->setMargin(margin);
        if (cell != View.Panel_ErrorStatus)  // the messages keep their own font
            Fit_Caption_Font(cell);
    }
}

// ---------------------------------------------------------------- shut-down

void TForm_DrovaGAS::Shut_Down_Steps()
{
    // The link driver is no child of the window: its timers are retired here,
    // before the port's close event could re-arm the send timer.
    if (Link)
        for (TTimer* timer : Link->findChildren<TTimer*>())
            timer->Retire();
    Exit_Steps steps;
    steps.Unit_Keys = [] { Run_Hook(View_Steps.OSC_Save_Settings); };
    Shut_Down_Port_And_Settings(steps);
}

// ---------------------------------------------------------------- events

bool TForm_DrovaGAS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == View.Panel_DrovaGAS && event->type() == QEvent::MouseMove)
        drova::Skin_Button_Hover(View, 0, Inject_Window_Open, drova::Wizard_Running);
    // The injection window closed by its own close button: the button comes up.
    if (Form_Inject && watched == Form_Inject && event->type() == QEvent::Hide && Inject_Window_Open) {
        Inject_Window_Open = false;
        drova::Skin_Button_State(View, int(Skin_Button::Injection), true, false, false);
    }
    return QWidget::eventFilter(watched, event);
}
