#include "link/chain_dispatch.h"

#include <QByteArray>
#include <QString>

#include "record/config_file_state.h"
#include "frame/language.h"
#include "record/ecu_image.h"
#include "frame/user_message.h"
#include "frame/settings.h"
#include "frame/run_hook.h"
#include "link/config_steps.h"
#include "link/block_decoders.h"
#include "link/chain_writes.h"
#include "link/request_codes.h"
#include "link/exchange_commands.h"
#include "link/exchange_host.h"
#include "link/exchange_scripts.h"
#include "link/exchange_transfer.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/identification.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_data_host.h"
#include "link/request_builders.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"

namespace {

// What a request code asks for, in the words of the refusal.
QString Request_Meaning(std::uint8_t code)
{
    switch (code) {
    case Cmd_RPM_Sensitiv: return Lang_Text(QStringLiteral("Msg_Request_RPM_Sensitiv"));
    case Cmd_Loader_Prelude: return Lang_Text(QStringLiteral("Msg_Request_Loader"));
    case Cmd_Clear_Curve_Map: return Lang_Text(QStringLiteral("Msg_Request_Clear_Curve_Map"));
    case Cmd_Inject_Detect: return Lang_Text(QStringLiteral("Msg_Request_Inject_Detect"));
    case Cmd_RPM_Depend_Write: return Lang_Text(QStringLiteral("Msg_Request_RPM_Depend"));
    case Cmd_Password_Write: return Lang_Text(QStringLiteral("Msg_Request_Password"));
    case Cmd_Password_Default: return Lang_Text(QStringLiteral("Msg_Request_Password_Clear"));
    case Cmd_Command_Flags: return Lang_Text(QStringLiteral("Msg_Request_Command_Flags"));
    default:
        break;
    }
    if (code >= Cmd_Param_First && code <= Cmd_Param_Last)
        return Lang_Text(QStringLiteral("Msg_Request_Parameter")).arg(code);
    return Lang_Text(QStringLiteral("Msg_Request_Code")).arg(code);
}

// A request the family has no frame for: it is not kept waiting (the chain
// would answer the same frame again and again and never move on), and the
// user learns that nothing went to the ECU. The flag word's bits go with it,
// so that no later ECU of the other family gets them unasked.
void Refuse_Chain_Command(std::uint8_t code)
{
    if (code == Cmd_Command_Flags)
        Command_Flags_Answered();
    if (code == Cmd_Inject_Detect)
        Command_Flags &= static_cast<std::uint16_t>(~Flag_Inject_Detect);
    Show_Msg_OK(false,
                Lang_Text(QStringLiteral("Msg_Request_Refused")).arg(Request_Meaning(code)),
                1);
}

void Probe_Answered()
{
    if (!Receiv_Probe_Answer() || ECU_Protocol_Level == Protocol_Level_Ignore)
        return;  // probing goes on
    if (!Read_All_Data) {
        if (ECU_Version > Firmware_Protocol_Level_Above && ECU_Protocol_Level > Protocol_Level_Max) {
            Show_Msg_OK(QStringLiteral("Error_Version"), 0);
            Start_Connect_Script();  // its probe is replaced by the live-data request below
        }
        Read_All_Data = true;
    }
    if (ECU_Link)
        ECU_Link->Set_Connected();
    Request_Work_Data();
}

// Polling again, or the car name first where the ECU keeps one.
void Work_Data_Or_Car_Name()
{
    if (ECU_Version < Firmware_Car_Name)
        Request_Work_Data();
    else
        Request_Car_Name();
}

void Live_Data_Answered()
{
    Take_Live_Data();
    if (!Read_All_Data)
        Request_Work_Data();
    else if (ECU_Version < Firmware_Car_Name)
        Request_CFG_Block();
    else
        Request_Car_Name();
    if (Exchange_Host_Get().Map_View_Shown())
        Request_MAP_Block();
    if (CFG_Corrected)
        Run_Hook(Config_Steps.Resend_Corrected);
}

void Continue_Chain(std::uint8_t answered)
{
    switch (answered) {
    case '!':
        Probe_Answered();
        break;
    case '#':
        Live_Data_Answered();
        break;
    case '$':
        Receiv_CFG_Fixed();
        if (Read_All_Data || (Settings && Settings->Save_Load_Data))
            Request_CLB_Block();
        else
            Work_Data_Or_Car_Name();
        break;
    case '%':
        Receiv_CLB_Block();
        if (Read_All_Data)
            Request_MAP_Gas();
        else
            Work_Data_Or_Car_Name();
        break;
    case '\'':
        Receiv_MAP_Gas();
        if (Read_All_Data)
            Request_MAP_Petrol();
        else
            Request_Work_Data();
        break;
    case '(':
        Receiv_MAP_Petrol();
        if (Read_All_Data && ECU_Version >= Firmware_Cyl_Block) {
            Request_Cyl_Block();
        } else {
            Request_Work_Data();
            Read_All_Data = false;
            ECU_Image_Reads_Ended();
        }
        break;
    case ')':
        Receiv_MAP_Gas();
        Request_Work_Data();
        break;
    case '*':
        Receiv_MAP_Petrol();
        Request_Work_Data();
        break;
    case '+':
        Receiv_Cyl_Block();
        Request_Work_Data();
        Read_All_Data = false;
        ECU_Image_Reads_Ended();
        break;
    case ',':
        Run_Config_Step(Config_Steps.Take_Car_Name,
                        QByteArray(reinterpret_cast<const char*>(Receiv_Buf), Receiv_Quantity));
        if (Read_All_Data)
            Request_CFG_Block();
        else
            Request_Work_Data();
        break;
    case '-':
        Chain_Car_Name_Answered();
        break;
    default:
        if (Is_Chain_Write_Code(answered))
            Chain_Write_Answered(answered);
        else
            Request_Work_Data();  // 0x22, '&' and anything unforeseen: polling
        break;
    }
}

// A frame of a write chain: a car-name position or a parameter.
bool Is_Write_Frame(std::uint8_t command)
{
    return command == '-' || Is_Chain_Write_Code(command);
}

// The last dispatch built the next frame of a write, so the reply now
// received is in the middle of that write. Only a frame the chain built
// counts: after the last frame the write has ended, even when that frame
// goes out again (a calibration that follows the configuration).
bool Write_Running = false;

}  // namespace

void Take_Live_Data()
{
    Receiv_Work_Data();
}

bool Is_Write_Start_Command(std::uint8_t code)
{
    return code == Cmd_Transmit_CFG || code == Cmd_Transmit_CLB || code == Cmd_Transmit_Factors
           || code == Cmd_Car_Name || code == Cmd_Transmit_All;
}

void Chain_Transmit_All_Start()
{
    // The calibration write follows when the configuration's has ended.
    Transmit_CLB_After_CFG = true;
    Send_Chain_Parameter('A');
}

bool Serve_Chain_Command(std::uint8_t code)
{
    switch (code) {
    case Cmd_Next_Work_Mode:
        Send_Work_Mode();
        return true;
    case Cmd_Transmit_CFG:
        Send_Chain_Parameter('A');
        return true;
    case Cmd_Receive_CFG:
        Request_CFG_Block();
        return true;
    case Cmd_Transmit_CLB:
        Send_Chain_Parameter('a');
        return true;
    case Cmd_Receive_CLB:
        Request_CLB_Block();
        return true;
    case Cmd_Gas_Fors:
        Send_Gas_Fors(Exchange_Host_Get().Gas_Fors_Buttons_Down());
        return true;
    case Cmd_Petrol_Mode:
        Send_Mode_Petrol(Live_Host().Inject_Set_Checked(), Live_Host().ACB_Running());
        return true;
    case Cmd_Automat_Mode:
        Send_Mode_Automat();
        return true;
    case Cmd_Load_CFG_File:
        Run_Hook(Config_Steps.Load_File);
        Request_Work_Data();
        return true;
    case Cmd_Save_CFG_File:
        Run_Hook(Config_Steps.Save_File);
        Request_Work_Data();
        return true;
    case Cmd_Receive_MAP:
        Request_MAP_Gas();
        return true;
    case Cmd_Clear_MAP_Gas:
        Clear_MAP_Gas();
        return true;
    case Cmd_Clear_MAP_Petrol:
        Clear_MAP_Petrol();
        return true;
    case Cmd_Clear_Errors:
        Send_Clear_Errors();
        return true;
    case Cmd_Transmit_Factors:
        Chain_Factor_Write_Start();
        return true;
    case Cmd_Receive_Factors:
        Request_Cyl_Block();
        return true;
    case Cmd_Car_Name:
        Chain_Car_Name_Start();
        return true;
    case Cmd_Car_Name_Only:
        Chain_Car_Name_Only_Start();
        return true;
    case Cmd_Receive_Car_Name:
        Request_Car_Name();
        return true;
    case Cmd_Transmit_All:
        Chain_Transmit_All_Start();
        return true;
    default:
        if (!Chain_Serves_Parameter(code))
            return false;
        Single_Write_Starts(code);
        Send_Chain_Parameter(code);
        return true;
    }
}

void Reply_Dispatch()
{
    if (ECU_Link) {
        ECU_Link->Timer_Sending->Set_Enabled(false);
        ECU_Link->Timer_Connect->Set_Enabled(false);
    }
    const std::uint8_t answered = Sent_Buf[1];
    const std::uint8_t waiting = Pending_Command;
    // Nothing breaks into a running write, not even the start of the next
    // one: its frames would be mixed with this write's. Nor into the reads
    // after connecting: a request waits until the record holds what the ECU
    // holds, so nothing is sent from the record's defaults. One that must go
    // (a write the program owes, the petrol frame owed from the last
    // connection) goes first; the reads go on after it.
    const bool inside_write = Write_Running && Is_Write_Frame(answered);
    const bool serve = waiting != 0 && !Ask_Hook(Config_Steps.Transmit_Now_Waiting, false) && !inside_write
                       && (!Read_All_Data || Request_Must_Go(waiting));
    if (serve && Is_Write_Start_Command(waiting) && !Transmit_Busy) {
        // The write's starter marked it busy while another write ran, and
        // that write's end cleared the mark again.
        Transmit_Busy = true;
        Transmit_Step = 1;
    }
    // The request is served now, or put aside while the chain builds its frame
    // (Send_Frame keeps the reply delay only while nothing is pending).
    Pending_Command = 0;
    Sending_Ready = 0;
    const bool served = serve && Serve_Chain_Command(waiting);
    if (serve && !served)
        Refuse_Chain_Command(waiting);
    if (!served)
        Continue_Chain(answered);
    if (!serve)
        Restore_Put_Aside(waiting);
    Transfer_Progress();
    Write_Running = Sending_Ready && Is_Write_Frame(Sending_Buf[1]);
    if (ECU_Link)
        ECU_Link->Arm_Watchdog();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/chain_dispatch", Unit,
    Write_Running);
