/*
 * Turns clicks on the frame strip and the new-car panel into ECU requests, setting changes and
 * window steps. Bind_Frame_Handlers ties the controls to small free functions, which reach the
 * buttons through View_Frame, so View_Frame has to be set first or nothing is bound. The forcing
 * buttons work as one group: the single buttons hold the state, the All button sums them up, and
 * Configuration.Inject_Num decides which of them count, follow All or get enabled.
 */
#include "link/views/frame_handlers.h"

#include <QCheckBox>
#include <QPushButton>

#include "record/configuration_record.h"
#include "frame/frame_host.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/user_message.h"
#include "frame/views/gas_forcing_watch.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/gen_page.h"
#include "frame/views/pages/frame_controls.h"
#include "link/request_codes.h"
#include "frame/settings.h"
#include "frame/view_steps.h"
#include "link/live_work_mode.h"
#include "link/views/port_search.h"
#include "platform/views/vcl_controls.h"

namespace {

bool Simulator_Running()
{
    return Frame_Host_Get().Simulator_Running();
}

// Read from the box at each call. Without the page or the box test mode counts as off, so
// Gas_Fors_Enable(false) then does disable the buttons.
bool Inject_Test_Mode()
{
    const QCheckBox* box = View_GEN ? View_GEN->CheckBox_GEN_Inject_Set : nullptr;
    return box && box->isChecked();
}

void Enable(Speed_Button* button, bool on)
{
    if (button)
        button->setEnabled(on);
}


}  // namespace

std::uint8_t Sim_Next_Work_Mode(std::uint8_t mode)
{
    switch (mode) {
    case 1: return 2;
    case 2: return 4;
    case 4: return 1;
    default: return mode;
    }
}

// Reads the single buttons but writes the All button, so it also serves to bring All back in step.
// A pressed button that Gas_Fors_Counts rejects for the current Inject_Num is ignored.
bool Gas_Fors_Any_Down()
{
    if (!View_Frame)
        return false;
    bool any = false;
    for (int button = 1; button <= 8; ++button) {
        const Speed_Button* b = View_Frame->Gas_Fors(button);
        if (b && b->Down() && Gas_Fors_Counts(button, Configuration.Inject_Num))
            any = true;
    }
    if (View_Frame->Button_Gas_Fors_All)
        View_Frame->Button_Gas_Fors_All->Set_Down(any);
    return any;
}

// Leaves the All button itself alone. Buttons that Gas_Fors_Follows_All rejects for the current
// Inject_Num keep their state, up or down.
void Gas_Fors_Set_All(bool down)
{
    if (!View_Frame)
        return;
    for (int button = 1; button <= 8; ++button) {
        Speed_Button* b = View_Frame->Gas_Fors(button);
        if (b && Gas_Fors_Follows_All(button, Configuration.Inject_Num))
            b->Set_Down(down);
    }
}

void Gas_Fors_Enable_1_4(bool on)
{
    if (!View_Frame)
        return;
    for (int button = 1; button <= 4; ++button)
        Enable(View_Frame->Gas_Fors(button), on);
    Enable(View_Frame->Button_Gas_Fors_All, on);
}

void Gas_Fors_Enable_5_6(bool on)
{
    if (!View_Frame)
        return;
    Enable(View_Frame->Button_Gas_Fors5, on);
    Enable(View_Frame->Button_Gas_Fors6, on);
}

void Gas_Fors_Enable_7_8(bool on)
{
    if (!View_Frame)
        return;
    Enable(View_Frame->Button_Gas_Fors7, on);
    Enable(View_Frame->Button_Gas_Fors8, on);
}

void Gas_Fors_Enable(bool on)
{
    // While the simulator runs, a request to disable is dropped just like one to enable.
    if (!View_Frame || Simulator_Running())
        return;
    if (!on) {
        if (Inject_Test_Mode())
            return;  // test mode keeps the buttons in reach
        Gas_Fors_Enable_1_4(false);
        Gas_Fors_Enable_5_6(false);
        Gas_Fors_Enable_7_8(false);
        return;
    }
    // Inject_Num 5 enables 1 to 5 and disables 6 to 8; 6 adds button 6; 7 and 8 come on together,
    // and only at exactly 8. Buttons 1 to 4 and All are enabled for any number.
    const int inject_num = Configuration.Inject_Num;
    Gas_Fors_Enable_1_4(true);
    if (inject_num >= 5) {
        Enable(View_Frame->Button_Gas_Fors5, true);
    } else {
        Gas_Fors_Enable_5_6(false);
    }
    Enable(View_Frame->Button_Gas_Fors6, inject_num >= 6);
    Gas_Fors_Enable_7_8(inject_num == 8);
}

void Button_Gas_Fors1Click()
{
    // Queues true while a counted button is still down and false once the last one has gone up.
    Queue_Gas_Forcing(Gas_Fors_Any_Down());
}

// The reverse of the single-button handler: here the All button's state is copied to the others.
// Without a connected ECU neither the buttons nor the queue are touched.
void Button_Gas_Fors_AllClick()
{
    if (!ECU_Connected || !View_Frame || !View_Frame->Button_Gas_Fors_All)
        return;
    const bool down = View_Frame->Button_Gas_Fors_All->Down();
    Gas_Fors_Set_All(down);
    Queue_Gas_Forcing(down);
}

bool Gas_Fors_Release()
{
    if (!Release_Gas_Forced_By_Hand())
        return false;
    Gas_Fors_Set_All(false);
    // Called for its side effect: Gas_Fors_Set_All does not touch the All button, so its state is
    // worked out again here.
    Gas_Fors_Any_Down();
    return true;
}

void Button_WorkModeClick()
{
    Queue_Pending_Command(Cmd_Next_Work_Mode);
    // The command is queued either way. With the simulator the mode is also stepped here, before
    // the refresh, so that the refresh finds the new mode.
    if (Simulator_Running()) {
        Work_Mode_Shown = 0;
        Work_Mode = Sim_Next_Work_Mode(Work_Mode);
        Frame_Host_Get().Simulator_Refresh();
    }
}

void Button_InputClick()
{
    Run_Hook(View_Steps.Close_RPM_Window);
    Frame_Host_Get().Set_Window_Position();
    Frame_Host_Get().Select_Start_Page();
    // The hook replaces the plain hide, which runs only when no hook is set.
    if (View_Steps.IN_Hide_New_Car_Panel)
        View_Steps.IN_Hide_New_Car_Panel();
    else if (View_Frame && View_Frame->Panel_New_Car)
        View_Frame->Panel_New_Car->hide();
    // The wizard disables the main window and enables it again when it closes.
    Run_Hook(View_Steps.Open_Step_By_Step);
}

void Button_IN_No_NewClick()
{
    Frame_Host_Get().Set_Window_Position();
    Frame_Host_Get().Select_Start_Page();
    // This path opens no wizard that would enable the main window on closing, so it is enabled
    // here.
    Frame_Host_Get().Enable_Main_Window(true);
    if (View_Steps.IN_Hide_New_Car_Panel)
        View_Steps.IN_Hide_New_Car_Panel();
    else if (View_Frame && View_Frame->Panel_New_Car)
        View_Frame->Panel_New_Car->hide();
}

// The setting in memory changes even while the file is held; the && then stops before
// Key_File_Write, so there is neither a write nor a message. After a failed write the new value
// stays in memory.
void CheckBox_Show_New_CarClick(bool checked)
{
    if (!Settings)
        return;
    Settings->Show_New_Car = checked;
    // Written at once: it decides whether the next start shows the panel. A
    // settings file the start could not read is left as it is.
    if (!Settings_File_Held() && !Key_File_Write(Settings_File_Name(), QStringLiteral("Show_New_Car"), Bool_Text(checked),
                        Lang_Text(QStringLiteral("Show_New_Car_Rem")))
)
        Show_Msg_OK(false, Key_File_Error, 1);
}

void Button_Select_ComPortClick()
{
    Port_Search_User_Start();
}

// Meant to run once per frame view: assigning OnClick replaces the earlier handler, but
// QObject::connect adds one, so a second run would handle one click twice. Each connected control
// is also the context object, which ends the connection when it is destroyed.
void Bind_Frame_Handlers()
{
    Frame_View* v = View_Frame;
    if (!v)
        return;
    for (int button = 1; button <= 8; ++button)
        if (Speed_Button* b = v->Gas_Fors(button))
            b->OnClick = [] { Button_Gas_Fors1Click(); };
    v->Button_Gas_Fors_All->OnClick = [] { Button_Gas_Fors_AllClick(); };
    if (QWidget* window = v->Button_Gas_Fors_All->window())
        Watch_Gas_Forcing(*window, [] { Gas_Fors_Release(); });
    QObject::connect(v->Button_WorkMode, &QPushButton::clicked, v->Button_WorkMode, [] { Button_WorkModeClick(); });
    v->Button_Input->OnClick = [] { Button_InputClick(); };
    v->Button_IN_New->OnClick = [] { Button_InputClick(); };
    v->Button_IN_No_New->OnClick = [] { Button_IN_No_NewClick(); };
    // Unlike clicked, toggled also fires when code changes the box, so such a change reaches the
    // settings file too.
    QObject::connect(v->CheckBox_Show_New_Car, &QCheckBox::toggled, v->CheckBox_Show_New_Car,
                     [](bool checked) { CheckBox_Show_New_CarClick(checked); });
    QObject::connect(v->Button_Select_ComPort, &QPushButton::clicked, v->Button_Select_ComPort,
                     [] { Button_Select_ComPortClick(); });
}
