#include "support/neutral_host_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWindow>

#include "config/configuration_create.h"
#include "config/configuration_view.h"
#include "config/calibration_chart.h"
#include "config/calibration_keys.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/calibration_chart_page.h"
#include "config/views/calibration_handlers.h"
#include "config/views/cfg_help_panel.h"
#include "config/views/configuration_files.h"
#include "config/views/configuration_handlers.h"
#include "config/views/configuration_page.h"
#include "config/views/configuration_show.h"
#include "config/views/psw_window.h"
#include "frame/frame_state.h"
#include "frame/program_profile.h"
#include "frame/views/main_controls.h"
#include "frame/work_paths.h"
#include "link/live_data_host.h"
#include "platform/vcl_timer.h"
#include "record/calibration_curve.h"
#include "shell/views/program_start.h"
#include "shell/views/settings_page.h"
#include "support/program_state.h"
#include "support/qt_wait.h"

namespace test_support {

Neutral_Host_Window::Neutral_Host_Window() : configuration_page_(std::make_unique<Configuration_Page>())
{
    setObjectName(QStringLiteral("Neutral_Host_Window"));
    Frame_State_Reset();
    Work_Paths_Init(QDir::currentPath(), QDir::currentPath() + QLatin1Char('/') + Current_Profile().Standard_Names.value(0));

    Sheet_Configuration = new QWidget(this);
    Sheet_Configuration->setObjectName(QStringLiteral("TabSheet_Configuration"));
    Cfg_Page_Build(Sheet_Configuration, CFG);
    View_CFG = &CFG;
    Sheet_Calibration = new QWidget(this);
    Sheet_Calibration->setObjectName(QStringLiteral("TabSheet_Calibration"));
    Clb_Page_Build(Sheet_Calibration, CLB);
    View_CLB = &CLB;
    Timer_KnikPoint = Make_Timer(this, "Timer_KnikPoint", 200);
    Sheet_AutoCalibration = new QWidget(this);
    Sheet_AutoCalibration->setObjectName(QStringLiteral("TabSheet_AutoCalibration"));
    Acb_Page_Build(Sheet_AutoCalibration, ACB);
    View_ACB = &ACB;
    Timer_Led_Automat = Create_Led_Automat_Timer(this);

    // As a program's start-up binds them: the controls are looked up in this window.
    Main_Controls_Set_Root(this);
    Configuration_Set_View(configuration_page_.get());
    Bind_Configuration_File_Handlers();
    Bind_Configuration_Help();
    Bind_Configuration_Handlers();
    Bind_Calibration_Handlers();
    Bind_Calibration_Chart(&CLB, Timer_KnikPoint, [this] { return Frame_Host.Calibration_Shown(); });
    // Every read, load and write of the curve shows on the chart.
    curve_view_ = CLB_Curve_Notice().Subscribe(QStringLiteral("Calibration chart"), [] { CLB_Draw(); });
    Bind_ACB_Page();
    Bind_PSW_Window(true);
    Set_Live_Data_Host(&Live_Host);
    live_views_ = Subscribe_Live_Views(Live_Host);
    Program_Start_Settings();
    Settings_To_Page();
    Configuration_Create();
    CLB_Init_Curve();
    CLB_Redraw();
}

Neutral_Host_Window::~Neutral_Host_Window()
{
    live_views_.clear();
    if (&::Live_Host() == &Live_Host)
        Set_Live_Data_Host(nullptr);
    Bind_PSW_Window(false);
    curve_view_ = {};
    Bind_Calibration_Chart(nullptr, nullptr, {});
    if (View_CLB == &CLB)
        View_CLB = nullptr;
    Unbind_ACB_Page();
    if (View_ACB == &ACB)
        View_ACB = nullptr;
    if (CFG_View() == configuration_page_.get())
        Configuration_Set_View(nullptr);
    if (View_CFG == &CFG)
        View_CFG = nullptr;
    Main_Controls_Set_Root(nullptr);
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

Neutral_Host_Window& Neutral_Window_Test::Start()
{
    Finish();
    window = std::make_unique<Neutral_Host_Window>();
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
