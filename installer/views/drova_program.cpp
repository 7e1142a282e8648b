/*
 * Builds the installer's windows, runs the program on them, and takes the same windows through a
 * picture tour. Create_Drova_Windows and Destroy_Drova_Windows are a pair that both Run_Drova and
 * Render_Drova_Screens use, so the tour shows windows wired as in a normal run. The returned
 * unique_ptr owns the main window, while the history, message and port-search parts are made and
 * ended by free functions around it. For the tour, Render_Drova_Screens fills a Screens_Program
 * with callbacks that share one local window pointer and hands it to Render_Screens.
 */
#include "installer/views/drova_program.h"

#include <QApplication>

#include "frame/frame_state.h"
#include "frame/views/history_window.h"
#include "frame/views/message_popups.h"
#include "frame/views/program_shut_down.h"
#include "shell/views/settings_page.h"
#include "frame/views/window_screens.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_info_windows.h"
#include "installer/views/drova_main_window.h"
#include "installer/views/drova_osc_window.h"
#include "installer/views/drova_config_window.h"
#include "installer/views/drova_set_window.h"
#include "installer/views/drova_tour_connected.h"
#include "installer/views/install_check_view.h"
#include "link/views/port_search.h"
#include "tools/views/osc_page_handlers.h"
#include "tools/views/tool_window_tour.h"

std::unique_ptr<TForm_DrovaGAS> Create_Drova_Windows(const QString& program_path, const Link_Timing& timing)
{
    // The windows in their order. The main window makes its neighbours (the
    // loader, RPM, injection, detection, prescaler, lambda and password
    // windows) as it binds them; the configuration, calibration,
    // oscilloscope, settings and injection-settings windows come with their
    // own pieces of the program.
    auto main_window = std::make_unique<TForm_DrovaGAS>(program_path, timing);
    History_Window_Create();
    Message_Popups_Create();  // TForm_MsgOK and TForm_MSG
    // The port search is given the link reached through the main window, so that window has to
    // exist first. Startup_Wiring comes last, when the history, message and port windows are
    // already there.
    Port_Search_Attach(*main_window->Link);  // TForm_Port
    main_window->Startup_Wiring();
    return main_window;
}

void Destroy_Drova_Windows(std::unique_ptr<TForm_DrovaGAS>& main_window)
{
    // Detached while the main window and its link still exist; after the reset the port search
    // would be left with a link reached through a destroyed window.
    Port_Search_Detach();
    main_window.reset();
    Message_Popups_Destroy();
    History_Window_Destroy();
}

int Run_Drova(QApplication& app)
{
    Application_Title = QStringLiteral("DrovaGAS");
    std::unique_ptr<TForm_DrovaGAS> main_window = Create_Drova_Windows(QString());
    const int code = Run_Program_Main_Window(app, *main_window);
    // The windows are destroyed here, while the caller's QApplication is still alive, because Qt
    // widgets must not outlive it. The exit code waits in a local meanwhile.
    Destroy_Drova_Windows(main_window);
    return code;
}

int Render_Drova_Screens(const Screens_Request& request)
{
    // Declared before program because its callbacks hold this pointer by reference. Create fills
    // it, the tours dereference it without a check, and Destroy empties it, so a tour may run only
    // between those two.
    std::unique_ptr<TForm_DrovaGAS> window;
    Screens_Program program;
    program.Design_Size = QSize(Drova_Client_Width, Drova_Client_Height);
    program.Create = [&window]() -> QWidget* {
        window = Create_Drova_Windows(QStringLiteral("Drova"));
        return window.get();
    };
    program.Destroy = [&window] { Destroy_Drova_Windows(window); };
    program.Tour_Main = [&window](const Tour_Visit& visit) {
        visit(QStringLiteral("drova_main"), window.get());
        // The plain main window is pictured before this call, which shows a connected engine for
        // its own picture and then puts the former state back.
        Drova_Tour_Connected(*window, visit);
        drova::Tour_Check_Panel(visit, *window);
    };
    program.Tour_Tools = [&window](const Tour_Visit& visit) {
        Tour_Shared_Tool_Windows(visit, window->isVisible());
        // The small windows fill themselves as they do when they come to the front.
        if (drova::Form_ERR) {
            drova::Form_ERR->FormActivate();
            visit(QStringLiteral("form_err"), drova::Form_ERR);
        }
        if (drova::Form_OLD_Version) {
            drova::Form_OLD_Version->FormActivate();
            visit(QStringLiteral("form_old_version"), drova::Form_OLD_Version);
        }
        if (drova::Form_About) {
            drova::Form_About->FormActivate();
            visit(QStringLiteral("form_about"), drova::Form_About);
        }
        if (drova::Form_CLB) {
            drova::Form_CLB->FormActivate();
            visit(QStringLiteral("form_clb"), drova::Form_CLB);
        }
        if (drova::Form_CFG) {
            drova::Form_CFG->FormActivate();
            visit(QStringLiteral("form_cfg"), drova::Form_CFG);
        }
        if (drova::Form_OSC) {
            drova::Form_OSC->FormActivate();
            visit(QStringLiteral("form_osc"), drova::Form_OSC);
            OSC_Tour_Recording([&](const QString& stage) {
                // Runs once per recording stage, and the stage name is appended to the picture
                // name: a stage "x" would be visited as "form_osc_x".
                Tour_Settle();
                visit(QStringLiteral("form_osc_") + stage, drova::Form_OSC);
            });
        }
        if (drova::Form_SET) {
            // The controls are filled from the settings before the window is activated and
            // pictured, the same order in which Open_SET_Window prepares it.
            Settings_To_Page();
            drova::Form_SET->FormActivate();
            visit(QStringLiteral("form_set"), drova::Form_SET);
        }
        drova::Tour_Check_Dialogs(visit);
    };
    program.Rescaled = [&window] { return window->Remembered_Size() == window->size(); };
    return Render_Screens(request, program);
}
