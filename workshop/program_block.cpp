#include "workshop/program_block.h"

#include <QApplication>

#include "frame/frame_state.h"
#include "frame/views/history_window.h"
#include "frame/views/message_popups.h"
#include "frame/views/program_shut_down.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "workshop/main_window.h"
#include "link/exchange_log.h"
#include "link/link_driver.h"
#include "link/views/port_search.h"
#include "workshop/exchange_log_window.h"
#include "workshop/form_sim.h"

std::unique_ptr<TForm_ZelmarGAS> Create_Workshop_Windows(const QString& program_path)
{
    // The windows in their order; each is created when its own unit is built:
    //   TForm_ZelmarGAS (main), TForm_Sim, TForm_ZK_Input, TForm_DTB, TForm_Loader,
    //   TForm_RPM, TForm_Inject, TForm_ZK_Error, TForm_ZK_Drive, TForm_RPM_Scaler,
    //   TForm_Inject_Detect, TForm_History, TForm_MsgOK, TForm_Inject_Diagnostic,
    //   TForm_Port, TForm_PSW, TForm_Lambda, TForm_Min_Max, TForm_MSG.
    // Not yet here: ZK_Input, DTB, Loader, RPM, ZK_Drive, RPM_Scaler, PSW,
    // Lambda. Inject, Inject_Detect, Inject_Diagnostic and Min_Max come with
    // the main window's neighbours (Bind_Diagnostic_Windows).
    auto main_window = std::make_unique<TForm_ZelmarGAS>(program_path);
    TForm_ZelmarGAS* window = main_window.get();
    Sim_Window_Create(window, [window] {
        window->Shut_Down();
        window->close();
    });
    Exchange_Log_Attach(*window->Link);
    Exchange_Log_Window_Attach();  // TForm_ZK_Error
    History_Window_Create();
    Message_Popups_Create();  // TForm_MsgOK and TForm_MSG
    Port_Search_Attach(*window->Link);  // TForm_Port
    return main_window;
}

void Destroy_Workshop_Windows(std::unique_ptr<TForm_ZelmarGAS>& main_window)
{
    // The units bound to the main window's link go before it.
    Port_Search_Detach();
    Exchange_Log_Window_Detach();
    Exchange_Log_Detach();
    main_window.reset();
    Sim_Window_Destroy();
    Message_Popups_Destroy();
    History_Window_Destroy();
}

int Run_Workshop(QApplication& app)
{
    const QStringList arguments = QCoreApplication::arguments();
    Command_Word = arguments.value(1);
    Application_Title = QStringLiteral("ZelmarGAS");

    std::unique_ptr<TForm_ZelmarGAS> main_window = Create_Workshop_Windows(QString());
    if (Settings_Opens_Error_Log_Window(Command_Word))
        Log_Exchange_Error(Log_Opened, 0, 0, 0, 0);  // the window opens with its first entry
    main_window->Start_Up();

    const int code = Run_Program_Main_Window(app, *main_window);
    Destroy_Workshop_Windows(main_window);
    return code;
}
