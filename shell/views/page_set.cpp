/*
 * Builds a window's pages, makes their timers, binds their handlers and puts the first values on
 * them. Building fills the window's own views and then points the global View_ pointers at them;
 * release clears those pointers again. The timers reach the window through the fields of
 * Page_Views, while most handlers are bound without being passed a view. The steps depend on each
 * other: build first, then bind the handlers, then Page_Set_Start, which reads the settings that
 * later steps show.
 */
#include "shell/views/page_set.h"

#include <QLabel>
#include <QWidget>

#include <utility>
#include <QPushButton>

#include "config/acb_adjust.h"
#include "config/calibration_chart.h"
#include "config/calibration_keys.h"
#include "config/configuration_create.h"
#include "config/param_change.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/calibration_handlers.h"
#include "config/views/cfg_help_panel.h"
#include "config/views/configuration_files.h"
#include "config/views/configuration_handlers.h"
#include "config/views/configuration_show.h"
#include "config/views/gen_cylinders.h"
#include "config/views/hints.h"
#include "config/views/rpm_depend_grid.h"
#include "frame/settings.h"
#include "frame/view_steps.h"
#include "frame/views/handler_families.h"
#include "frame/views/main_controls.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/pages/about_page.h"
#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "frame/views/pages/err_page.h"
#include "frame/views/pages/frame_controls.h"
#include "frame/views/pages/gen_page.h"
#include "frame/views/pages/osc_page.h"
#include "frame/views/pages/stg_page.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/live_work_mode.h"
#include "link/status_messages.h"
#include "link/views/frame_handlers.h"
#include "link/views/port_setup.h"
#include "platform/vcl_timer.h"
#include "shell/views/general_page_handlers.h"
#include "shell/views/language_apply.h"
#include "shell/views/page_hosts.h"
#include "shell/views/program_start.h"
#include "shell/views/settings_page.h"
#include "shell/views/settings_page_handlers.h"
#include "tools/views/osc_page_handlers.h"

namespace {

// Clears a global view pointer only while it still points at the caller's view. If window A built
// its pages and window B built after it, the pointers hold B's views, so releasing A leaves them
// alone.
template <class View>
void Release(View*& bound, View* mine)
{
    if (bound == mine)
        bound = nullptr;
}

}  // namespace

void Page_Set_Build(const Page_Sheets& sheets, const Page_Views& views)
{
    Gen_Page_Build(sheets.General, *views.GEN);
    Cfg_Page_Build(sheets.Configuration, *views.CFG);
    Clb_Page_Build(sheets.Calibration, *views.CLB);
    Osc_Page_Build(sheets.Oscilloscope, *views.OSC);
    Acb_Page_Build(sheets.AutoCalibration, *views.ACB);
    Err_Page_Build(sheets.Errors, *views.ERR);
    Stg_Page_Build(sheets.Settings, *views.STG);
    About_Page_Build(sheets.About, *views.ABOUT);
    Frame_Controls_Build(sheets.Strip, *views.Frame);
    // The global pointers are set only after every builder has returned, so they never lead to a
    // page this call has yet to build. A later build for another window simply replaces them.
    View_GEN = views.GEN;
    View_CFG = views.CFG;
    View_CLB = views.CLB;
    View_OSC = views.OSC;
    View_ACB = views.ACB;
    View_ERR = views.ERR;
    View_STG = views.STG;
    View_ABOUT = views.ABOUT;
    View_Frame = views.Frame;
}

void Page_Set_Release(const Page_Views& views)
{
    Inject_Set_Panel = nullptr;  // a child of the General sheet, going with it
    Release(View_Frame, views.Frame);
    Release(View_GEN, views.GEN);
    Release(View_CFG, views.CFG);
    Release(View_CLB, views.CLB);
    Release(View_OSC, views.OSC);
    Release(View_ACB, views.ACB);
    Release(View_ERR, views.ERR);
    Release(View_STG, views.STG);
    Release(View_ABOUT, views.ABOUT);
}

// Writes only the timer fields of views and reads none of the page pointers, so a caller may pass
// an otherwise empty Page_Views. The ticks capture the timer pointers by value, because views may
// be a local of the caller that is gone before the first tick.
void Page_Timers_Create(QObject* owner, Page_Views& views, std::function<void()> show_automatic_calibration)
{
    views.Timer_Error = Make_Timer(owner, "Timer_Error", 2000);
    views.Timer_ACB_View = Make_Timer(owner, "Timer_ACB_View", 2000);
    views.Timer_KnikPoint = Make_Timer(owner, "Timer_KnikPoint", 200);
    views.Timer_Cut_Off = Make_Timer(owner, "Timer_Cut_Off", 2000, true);
    views.Timer_Short_Pulse = Make_Timer(owner, "Timer_Short_Pulse", 10000);
    // The configuration and oscilloscope views' own timers, on this window.
    views.Timer_Led_Automat = Create_Led_Automat_Timer(owner);
    views.Timer_CFG_RPM_Tail = Create_CFG_RPM_Tail_Timer(owner);
    views.Timer_OSC_Record = Create_OSC_Record_Timer(owner);

    // This tick does not stop its timer, unlike the one-shot ones below.
    views.Timer_Error->OnTimer = [] { Show_Next_Status_Message(); };
    // The waiting code tests whether these run.
    views.Timer_KnikPoint->OnTimer = [timer = views.Timer_KnikPoint] { timer->Set_Enabled(false); };
    views.Timer_Cut_Off->OnTimer = [timer = views.Timer_Cut_Off] { timer->Set_Enabled(false); };
    // The timer stops itself before the callback runs, so one start gives one turn of the page.
    // With an empty callback the tick only stops the timer.
    views.Timer_ACB_View->OnTimer = [timer = views.Timer_ACB_View, show = std::move(show_automatic_calibration)] {
        timer->Set_Enabled(false);
        // Back from the Calibration page an animated transfer showed.
        if (show)
            show();
    };
    views.Timer_Short_Pulse->OnTimer = [] { Timer_Short_PulseTimer(); };
}

void Page_Handlers_Bind(Link_Driver& link, const Page_Views& views, QWidget& window)
{
    Hints_Init_Display();
    Bind_Handler_Families();
    Bind_Frame_Handlers();
    Bind_General_Page_Handlers();
    Bind_Configuration_File_Handlers();
    Bind_Configuration_Help();
    Bind_Errors_Settings_About_Handlers();
    Bind_Configuration_Handlers();
    Bind_Calibration_Handlers();
    // The only binding here that takes its controls from views: STG and Frame must be set, or this
    // line dereferences null.
    Bind_Port_Setup_Button(views.STG->Button_Setup_Port, link, &window, views.Frame->Panel_PortStatus,
                           views.STG->Edit_Port_Name);
}

void Page_Set_Start(QWidget& window)
{
    Digit_Create_All(&window);
    Program_Start_Settings();
    Register_ADJ_Actions();
    // Without a registered settings step the language is still applied, directly.
    if (View_Steps.Settings_To_Page)
        View_Steps.Settings_To_Page();
    else
        Apply_Language();
    Settings_Page_Start();
    // The hint switch's handler acts only when the box changes; the start applies the setting itself.
    if (Settings && Settings->Show_Hint)
        Apply_Show_Hint();
    Configuration_Create();
    // The curve is initialised before it is drawn.
    CLB_Init_Curve();
    CLB_Redraw();
    Run_Hook(View_Steps.OSC_Init);
    ACB_Page_Init();
    Run_Hook(View_Steps.RPM_Chart_Clear);
    // A fresh value replaces the whole message state, so nothing received earlier remains when the
    // work mode is shown next.
    Msg_Queue = ZelmarMSG_Class{};
    Show_Work_Mode();
    // Kept last, so that no earlier step of the start leaves a control enabled that needs a
    // connected ECU.
    Pages_Enable_ECU_Controls(false);
}

void Page_Set_Show_Start_Values()
{
    GEN_Cylinders_Build();
    Receiv_Work_Data();
    if (auto* mhz = Main_Control_As<QLabel>(QStringLiteral("Label_ERR_CPU_Freq_MHz")))
        mhz->setText(QStringLiteral("0"));
    // Both labels are looked up by name, and one that is not found is passed over.
    if (QWidget* quartz = Main_Control(QStringLiteral("Label_ERR_Quartz_Freq_Err")))
        quartz->hide();
    // Assigned, not or-ed: 0xC0 sets bits 6 and 7 and clears the others. It precedes the level
    // mode's display and follows Receiv_Work_Data.
    Msg_Queue.Flags = 0xC0;
    Show_Level_Mode();
    Run_Hook(View_Steps.Settings_Mark_Non_Default);
    Update_Hints();
}
