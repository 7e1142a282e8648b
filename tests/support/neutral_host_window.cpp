#include "support/neutral_host_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QWindow>

#include "config/acb_adjust.h"
#include "config/calibration_chart.h"
#include "config/calibration_keys.h"
#include "config/configuration_create.h"
#include "config/param_change.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/calibration_handlers.h"
#include "config/views/car_file_page_view.h"
#include "config/views/cfg_help_panel.h"
#include "config/views/configuration_files.h"
#include "config/views/configuration_handlers.h"
#include "config/views/configuration_show.h"
#include "config/views/gen_cylinders.h"
#include "config/views/hints.h"
#include "config/views/psw_window.h"
#include "config/views/rpm_depend_grid.h"
#include "frame/frame_state.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/view_steps.h"
#include "frame/views/handler_families.h"
#include "frame/views/main_controls.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/message_popups.h"
#include "frame/work_paths.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/status_messages.h"
#include "link/live_work_mode.h"
#include "link/protocol_families.h"
#include "link/temperature_table.h"
#include "link/views/frame_handlers.h"
#include "link/views/port_setup.h"
#include "platform/com_port.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "shell/views/general_page_handlers.h"
#include "shell/views/language_apply.h"
#include "shell/views/page_bindings.h"
#include "shell/views/program_start.h"
#include "shell/views/settings_page.h"
#include "shell/views/settings_page_handlers.h"
#include "support/program_state.h"
#include "support/qt_wait.h"
#include "tools/views/osc_page_handlers.h"

namespace test_support {

namespace {

// The sheets in the order the frame host's page numbers count them.
constexpr Shown_View Sheet_Views[] = {Shown_View::General,      Shown_View::Configuration,
                                      Shown_View::Calibration,  Shown_View::Oscilloscope,
                                      Shown_View::Automatic_Calibration};

}  // namespace

void Neutral_Frame_Host::Show_Calibration()
{
    Test_Frame_Host::Show_Calibration();
    window_.Show_Sheet(Shown_View::Calibration);
}

void Neutral_Frame_Host::Show_Function_Key_Page(int number)
{
    Test_Frame_Host::Show_Function_Key_Page(number);
    if (number >= 1 && number <= int(std::size(Sheet_Views)))
        window_.Show_Sheet(Sheet_Views[number - 1]);
}

void Neutral_Frame_Host::Enable_Main_Window(bool on)
{
    Test_Frame_Host::Enable_Main_Window(on);
    window_.setEnabled(on);
}

bool Neutral_Frame_Host::Main_Window_Enabled() const
{
    return window_.isEnabled();
}

void Neutral_Frame_Host::Apply_Access_Lock(bool access)
{
    Set_Control_Enabled(window_.Sheets, access);
    Set_Control_Enabled(window_.Frame.Button_Input, access);
}

void Neutral_Frame_Host::Access_Window_Closed_Locked()
{
    window_.Show_Sheet(Shown_View::General);
}

void Neutral_Frame_Host::Lang_Apply()
{
    Lang_Load();
    Lang_Windows_Captions();
    Lang_Release();
}

void Neutral_Frame_Host::Lang_Apply_Fonts()
{
    Lang_Windows_Fonts();
}

Neutral_Host_Window::Neutral_Host_Window(const Link_Timing& timing, const QString& program)
{
    setObjectName(QStringLiteral("Neutral_Host_Window"));
    resize(780, 520);
    Frame_State_Reset();
    const QString name = program.isEmpty() ? Current_Profile().Standard_Names.value(0) : program;
    Work_Paths_Init(QDir::currentPath(), QDir::currentPath() + QLatin1Char('/') + name);
    Frame_Host.page_sheets = {QStringLiteral("TabSheet_General"),     QStringLiteral("TabSheet_Configuration"),
                              QStringLiteral("TabSheet_Calibration"), QStringLiteral("TabSheet_Oscilloscope"),
                              QStringLiteral("TabSheet_AutoCalibration"), QStringLiteral("TabSheet_Errors"),
                              QStringLiteral("TabSheet_Settings"),    QStringLiteral("TabSheet_About")};
    Build_Pages();

    ComPort = new TComPort(this);
    ComPort->setObjectName(QStringLiteral("ComPort"));
    Link = new Link_Driver(*ComPort, timing, this);
    Register_Protocol_Families(*Link);
    Bind_Shut_Down(*Link, [this] { Shut_Down_Steps(); });
    Create_Timers();

    // As a program's start-up binds them: the controls are looked up in this window.
    Link->Bind_Events();
    Link_Host = std::make_unique<Pages_Link_Host>(Views());
    Live_Host = std::make_unique<Pages_Live_Host>(Views());
    Exchange_Host = std::make_unique<Pages_Exchange_Host>(Views());
    car_view_ = std::make_unique<Car_File_Page_View>(&CFG, &STG, &Frame, [this]() -> QWidget* { return this; });
    Bind(true);

    ComPort_Error = 0;
    Port_Opened = false;
    ECU_Connected = false;
    Pending_Command = 0;
    Reread_Wanted = false;
    Link_State_Reset();
    Temperature_Table_Reset();
    Work_Mode = 2;  // automatic

    Main_Controls_Set_Root(this);
    Set_Popup_Main_Window(this);
    Bind_Popup_Message_Sink();
    Hints_Init_Display();
    Bind_Handler_Families();
    Bind_Frame_Handlers();
    Bind_General_Page_Handlers();
    Bind_Configuration_File_Handlers();
    Bind_Configuration_Help();
    Bind_Errors_Settings_About_Handlers();
    Bind_Configuration_Handlers();
    Bind_Calibration_Handlers();
    Bind_Port_Setup_Button(STG.Button_Setup_Port, *Link, this, Frame.Panel_PortStatus, STG.Edit_Port_Name);

    Digit_Create_All(this);
    Program_Start_Settings();
    Register_ADJ_Actions();
    Settings_To_Page();
    Settings_Page_Start();
    Configuration_Create();
    CLB_Init_Curve();
    CLB_Redraw();
    Run_Hook(View_Steps.OSC_Init);
    ACB_Page_Init();
    Run_Hook(View_Steps.RPM_Chart_Clear);
    Show_Work_Mode();
    Pages_Enable_ECU_Controls(false);
    GEN_Cylinders_Build();
    Receiv_Work_Data();
    Show_Level_Mode();
    Update_Hints();
}

Neutral_Host_Window::~Neutral_Host_Window()
{
    Shut_Down();
    Bind(false);
    delete Link;
    Link = nullptr;
    Link_Host.reset();
    Live_Host.reset();
    Exchange_Host.reset();
    car_view_.reset();
    if (Popup_Main_Window() == this)
        Set_Popup_Main_Window(nullptr);
    Main_Controls_Set_Root(nullptr);
    if (View_Frame == &Frame) View_Frame = nullptr;
    if (View_GEN == &GEN) View_GEN = nullptr;
    if (View_CFG == &CFG) View_CFG = nullptr;
    if (View_CLB == &CLB) View_CLB = nullptr;
    if (View_OSC == &OSC) View_OSC = nullptr;
    if (View_ACB == &ACB) View_ACB = nullptr;
    if (View_ERR == &ERR) View_ERR = nullptr;
    if (View_STG == &STG) View_STG = nullptr;
    if (View_ABOUT == &ABOUT) View_ABOUT = nullptr;
    Main_Shown = false;
    Controls_Ready = false;
}

void Neutral_Host_Window::Build_Pages()
{
    Panel_Strip = new Panel_Control(this);
    Panel_Strip->setObjectName(QStringLiteral("Panel_Strip"));
    Panel_Strip->Set_Bevel(Panel_Control::Bevel::None);
    Panel_Strip->setGeometry(0, 0, 780, 520);
    Sheets = new QStackedWidget(Panel_Strip);
    Sheets->setObjectName(QStringLiteral("Sheets"));
    Sheets->setGeometry(0, 0, 780, 420);
    QWidget** sheets[] = {&Sheet_General, &Sheet_Configuration, &Sheet_Calibration, &Sheet_Oscilloscope,
                          &Sheet_AutoCalibration, &Sheet_Errors, &Sheet_Settings, &Sheet_About};
    for (int page = 0; page < int(std::size(sheets)); ++page) {
        auto* sheet = new QWidget;
        sheet->setObjectName(Frame_Host.page_sheets.value(page));
        Sheets->addWidget(sheet);
        *sheets[page] = sheet;
    }
    Gen_Page_Build(Sheet_General, GEN);
    Cfg_Page_Build(Sheet_Configuration, CFG);
    Clb_Page_Build(Sheet_Calibration, CLB);
    Osc_Page_Build(Sheet_Oscilloscope, OSC);
    Acb_Page_Build(Sheet_AutoCalibration, ACB);
    Err_Page_Build(Sheet_Errors, ERR);
    Stg_Page_Build(Sheet_Settings, STG);
    About_Page_Build(Sheet_About, ABOUT);
    Frame_Controls_Build(Panel_Strip, Frame);
    View_GEN = &GEN;
    View_CFG = &CFG;
    View_CLB = &CLB;
    View_OSC = &OSC;
    View_ACB = &ACB;
    View_ERR = &ERR;
    View_STG = &STG;
    View_ABOUT = &ABOUT;
    View_Frame = &Frame;
}

void Neutral_Host_Window::Create_Timers()
{
    Timer_Sending = Name_Timer(Link->Timer_Sending, "Timer_Sending");
    Timer_Connect = Name_Timer(Link->Timer_Connect, "Timer_Connect");
    Timer_Check_Tx = Name_Timer(Link->Timer_Check_Tx, "Timer_Check_Tx");
    Timer_Wait = Name_Timer(Link->Timer_Wait, "Timer_Wait");
    Timer_Error = Make_Timer(this, "Timer_Error", 2000);
    Param_Change_Create();
    Timer_Transmit_Now = ::Timer_Transmit_Now;
    Timer_Transmit_Save = ::Timer_Transmit_Save;
    Timer_ACB_View = Make_Timer(this, "Timer_ACB_View", 2000);
    Timer_KnikPoint = Make_Timer(this, "Timer_KnikPoint", 200);
    Timer_Cut_Off = Make_Timer(this, "Timer_Cut_Off", 2000, true);
    Timer_Short_Pulse = Make_Timer(this, "Timer_Short_Pulse", 10000);
    Timer_TT = Make_Timer(this, "Timer_TT", 100);
    Timer_Led_Automat = Create_Led_Automat_Timer(this);
    Timer_CFG_RPM_Tail = Create_CFG_RPM_Tail_Timer(this);
    Timer_OSC_Record = Create_OSC_Record_Timer(this);

    Timer_Error->OnTimer = [] { Show_Next_Status_Message(); };
    Timer_KnikPoint->OnTimer = [this] { Timer_KnikPoint->Set_Enabled(false); };
    Timer_Cut_Off->OnTimer = [this] { Timer_Cut_Off->Set_Enabled(false); };
    Timer_ACB_View->OnTimer = [this] {
        Timer_ACB_View->Set_Enabled(false);
        Show_Sheet(Shown_View::Automatic_Calibration);
    };
    Timer_Short_Pulse->OnTimer = [] { Timer_Short_PulseTimer(); };
}

Page_Views Neutral_Host_Window::Views()
{
    Page_Views views;
    views.Frame = &Frame;
    views.GEN = &GEN;
    views.CFG = &CFG;
    views.CLB = &CLB;
    views.OSC = &OSC;
    views.ACB = &ACB;
    views.ERR = &ERR;
    views.STG = &STG;
    views.ABOUT = &ABOUT;
    views.Timer_ACB_View = Timer_ACB_View;
    views.Timer_Led_Automat = Timer_Led_Automat;
    views.Timer_KnikPoint = Timer_KnikPoint;
    views.Timer_OSC_Record = Timer_OSC_Record;
    views.Timer_Error = Timer_Error;
    views.Timer_Short_Pulse = Timer_Short_Pulse;
    views.Timer_Cut_Off = Timer_Cut_Off;
    return views;
}

void Neutral_Host_Window::Bind(bool on)
{
    Bind_Pages(on, *this, Views(), {Link_Host.get(), Live_Host.get(), Exchange_Host.get(), car_view_.get()},
               [] { Reread_Wanted = true; });
    if (!on)
        GEN_Cylinders_Free();  // the rows are children of this window's General page
}

void Neutral_Host_Window::Start_Up()
{
    Program_Start_Link(*this, *Link);
}

void Neutral_Host_Window::Show_Sheet(Shown_View view)
{
    Frame_Host.shown = view;
    for (int page = 0; page < int(std::size(Sheet_Views)); ++page)
        if (Sheet_Views[page] == view) {
            Frame_Host.page = page;
            Sheets->setCurrentIndex(page);
        }
}

void Neutral_Host_Window::FormShow()
{
    Main_Shown = true;
    PSW_Title();  // the owner's name joins the caption once the window shows
    Popup_Main_Window_Shown();
}

void Neutral_Host_Window::FormActivate()
{
    Controls_Ready = true;
}

void Neutral_Host_Window::Shut_Down_Steps()
{
    if (ComPort && ComPort->Connected())
        ComPort->Port_Close();
    for (TTimer* timer : {::Timer_Transmit_Now, ::Timer_Transmit_Save})
        if (timer)
            timer->Set_Enabled(false);
}

void Neutral_Window_Test::SetUp()
{
    ASSERT_TRUE(work.isValid());
    old_dir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    Program_State_Reset();
}

void Neutral_Window_Test::TearDown()
{
    Finish();
    Program_State_Reset();
    QDir::setCurrent(old_dir);
}

Neutral_Host_Window& Neutral_Window_Test::Start(const Link_Timing& timing, const QString& program)
{
    Finish();
    window = std::make_unique<Neutral_Host_Window>(timing, program);
    return *window;
}

void Neutral_Window_Test::Show(Neutral_Host_Window& w)
{
    w.show();
    ASSERT_TRUE(Wait_Until([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }, 2000));
    w.activateWindow();
    Wait_Until([&] { return w.isActiveWindow(); }, 2000);
}

void Neutral_Window_Test::Write_File(const QString& name, const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(Path(name)).absolutePath());
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace test_support
