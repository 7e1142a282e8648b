#include "link/script_actions.h"

#include <QByteArray>

#include <algorithm>
#include <iterator>
#include <map>

#include "record/ecu_image.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/user_message.h"
#include "link/config_steps.h"
#include "link/block_decoders.h"
#include "link/block_frames.h"
#include "link/chain_dispatch.h"
#include "link/exchange_host.h"
#include "link/exchange_scripts.h"
#include "link/exchange_transfer.h"
#include "link/frame_buffers.h"
#include "link/identification.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/live_data_host.h"
#include "link/live_status.h"
#include "link/param_codes.h"
#include "link/param_encoders.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "link/request_builders.h"
#include "link/script_library.h"
#include "link/status_messages.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"
#include "record/ecu_image.h"

namespace {

bool Own_Part_Only = false;

// The ECU's car-name answer goes to the car files above the link.
void Take_Car_Name(const QByteArray& answer)
{
    Run_Config_Step(Config_Steps.Take_Car_Name, answer);
}

constexpr std::uint8_t Status_Data_Saved = 0x10;  // byte 6 of a live-data answer

std::map<std::int32_t, std::function<void()>>& Action_Hooks()
{
    static std::map<std::int32_t, std::function<void()>> hooks;
    return hooks;
}

std::map<std::int32_t, std::function<bool()>>& Condition_Hooks()
{
    static std::map<std::int32_t, std::function<bool()>> hooks;
    return hooks;
}

bool Hooked_Action(std::int32_t action)
{
    return (action >= 68 && action <= 75) || (action >= 79 && action <= 83);
}

bool Hooked_Condition(std::int32_t condition)
{
    return condition >= 209 && condition <= 211;
}

// The identification could not be taken: start over from the probe.
void Restart_Connect()
{
    Load_Script_Cells(Script_Connect);
    Script_Pos = 0;
}

// A block that could not be packed goes out as nothing: the user is told,
// the transfer ends and monitoring takes over.
void Block_Written(Param_Send sent)
{
    if (sent == Param_Send::Sent)
        return;
    Report_Send_Refusal(sent);
    End_Of_Transmission(false);
    Load_Script_Cells(Script_Monitoring);
    Script_Pos = 0;
}

void Continue_After_Car_Name()
{
    switch (Transmit_Kind) {
    case Cmd_Transmit_CFG:
        Load_Script_Cells(Script_CFG_Write);
        break;
    case Cmd_Transmit_CLB:
        Load_Script_Cells(Script_CLB_Write);
        break;
    case Cmd_Transmit_Factors:
        Load_Script_Cells(Script_Cyl_Write);
        break;
    case Cmd_Transmit_All:
        Load_Script_Cells(Script_Transmit_All);
        break;
    default:
        Load_Script_Cells(Script_Monitoring);
        break;
    }
    Script_Pos = 0;
}

// The detection script waited in vain: the ECU reports its result only at
// idling speed, which is what the user is asked for.
void Inject_Detect_No_Result()
{
    // Called off, the detection ends before its wait has run out: nobody
    // waits for a result any more.
    const bool called_off = ECU_Link && ECU_Link->Timer_Wait->Enabled();
    if (called_off)
        ECU_Link->Timer_Wait->Set_Enabled(false);
    if (Live_Host().Inject_Detect_No_Result() || called_off)
        return;
    Show_Msg_OK(false,
                Lang_Text(QStringLiteral("Form_Inject_Detect")) + QStringLiteral(": ")
                    + Lang_Text(QStringLiteral("Error_Engine_Idling")),
                1);
}

QByteArray Reply_Bytes()
{
    return QByteArray(reinterpret_cast<const char*>(Receiv_Buf), Receiv_Quantity);
}

// ---- the actions' steps where an action is more than one call ----

void Identify_If_Length_Valid()
{
    if (Script_ID_Len_Valid(Receiv_Buf[2]))
        Request_Identification();
    else
        Restart_Connect();
}

void Take_Identification()
{
    if (!Receiv_ID_Block())
        Restart_Connect();
}

void Set_Link_Connected()
{
    if (ECU_Link)
        ECU_Link->Set_Connected();
}

void Read_All_Data_On()
{
    Read_All_Data = true;
}

void Read_All_Data_Off()
{
    Read_All_Data = false;
    ECU_Image_Reads_Ended();
}

void Take_Car_Name_Reply()
{
    Take_Car_Name(Reply_Bytes());
}

void Open_Block_Transfer()
{
    Set_Script_Transfer_Open(true);
    Send_Block_Announce();
}

void Write_CFG_Block()
{
    Block_Written(Send_CFG_Param_Block());
}

void Write_CLB_Block()
{
    Block_Written(Send_CLB_Param_Block());
}

void Write_Cyl_Block()
{
    Block_Written(Send_Cyl_Param_Block());
}

void Short_Frames()
{
    Sending_Quantity = Short_Frame_Len;
}

void Close_Block_Transfer()
{
    // The end comes after the answer to the transfer's last frame: a grid
    // written chunk by chunk is the ECU's now.
    ECU_Image_Answered(ECU_Part_Grid);
    Set_Script_Transfer_Open(false);
    End_Of_Transmission();
}

void Send_Gas_Forcing()
{
    Send_Gas_Fors(Exchange_Host_Get().Gas_Fors_Buttons_Down());
}

void Send_Petrol_Mode()
{
    Send_Mode_Petrol(Live_Host().Inject_Set_Checked(), Live_Host().ACB_Running());
}

void Send_RPM_Sensitivity()
{
    Report_Send_Refusal(Send_RPM_Sensitiv());
}

// Kept by the scripts, with no step of their own.
void No_Step() {}

void Open_Loader()
{
    Set_Script_Stop_Flag(true);
    Exchange_Host_Get().Show_Loader_Window();
}

void Send_Flag_Word()
{
    Send_Command_Flags();
    Flag_Word_Built((Command_Flags & Flag_Inject_Detect) != 0);
}

void End_Inject_Detect_Request()
{
    Command_Flags &= static_cast<std::uint16_t>(~Flag_Inject_Detect);
}

// The script actions by number, in rising order; the grid's and the
// password's are registered apart (Register_Script_Action).
struct Script_Action {
    std::int32_t Number;
    void (*Run)();
};

constexpr Script_Action Script_Actions[] = {
    {21, Send_Connect_Probe},
    {22, Identify_If_Length_Valid},
    {23, Take_Identification},
    {24, Set_Link_Connected},
    {25, Request_Work_Data_Script},
    {26, Take_Live_Data},
    {27, Read_All_Data_On},
    {28, Read_All_Data_Off},
    {29, Request_Car_Name},
    {30, Take_Car_Name_Reply},
    {31, Request_CFG_Block},
    {32, Receiv_CFG_Block},
    {33, Request_CLB_Block},
    {34, Receiv_CLB_Block},
    {35, Request_MAP_Gas},
    {36, Receiv_MAP_Gas},
    {37, Request_MAP_Petrol},
    {38, Receiv_MAP_Petrol},
    {39, Request_Cyl_Block},
    {40, Receiv_Cyl_Block},
    {41, Request_MAP_Block},
    {42, Receiv_MAP_By_Mode},
    {43, Set_Car_Name_Quantity},
    {44, Prepare_CFG_Block},
    {45, Prepare_CLB_Block},
    {46, Prepare_Cyl_Block},
    {47, Open_Block_Transfer},
    {48, Send_Car_Name_Block},
    {49, Write_CFG_Block},
    {50, Write_CLB_Block},
    {51, Write_Cyl_Block},
    {52, Short_Frames},
    {53, Continue_After_Car_Name},
    {54, Close_Block_Transfer},
    {55, Send_Work_Mode},
    {56, Send_Gas_Forcing},
    {57, Send_Petrol_Mode},
    {58, Send_Mode_Automat},
    {59, Clear_MAP_Gas},
    {60, Clear_MAP_Petrol},
    {61, Send_Clear_Errors},
    {62, Send_RPM_Sensitivity},
    {63, No_Step},
    {64, No_Step},
    {65, Open_Loader},
    {66, Send_Flag_Word},
    {67, End_Inject_Detect_Request},
    {77, Show_Data_Receiving},
    {78, Show_Data_Loaded},
    {150, Start_Inject_Detect},
    {151, Inject_Detect_No_Result},
};

constexpr bool Action_Numbers_Rise(const Script_Action* first, const Script_Action* last)
{
    for (const Script_Action* a = first; a + 1 < last; ++a)
        if (a->Number >= (a + 1)->Number)
            return false;
    return true;
}
static_assert(Action_Numbers_Rise(std::begin(Script_Actions), std::end(Script_Actions)), "looked up by binary search");

bool Hook_Condition(std::int32_t condition, bool unregistered)
{
    const auto it = Condition_Hooks().find(condition);
    return it != Condition_Hooks().end() && it->second ? it->second() : unregistered;
}

}  // namespace

bool Register_Script_Action(std::int32_t action, std::function<void()> step)
{
    if (!Hooked_Action(action))
        return false;
    Action_Hooks()[action] = std::move(step);
    return true;
}

bool Register_Script_Condition(std::int32_t condition, std::function<bool()> test)
{
    if (!Hooked_Condition(condition))
        return false;
    Condition_Hooks()[condition] = std::move(test);
    return true;
}

void Clear_Script_Hooks()
{
    Action_Hooks().clear();
    Condition_Hooks().clear();
}

void Do_Script_Action(std::int32_t action)
{
    if (Hooked_Action(action)) {
        const auto it = Action_Hooks().find(action);
        if (it != Action_Hooks().end() && it->second)
            it->second();
        return;
    }
    const Script_Action* const end = std::end(Script_Actions);
    const Script_Action* const found = std::lower_bound(
        std::begin(Script_Actions), end, action,
        [](const Script_Action& entry, std::int32_t number) { return entry.Number < number; });
    if (found != end && found->Number == action)
        found->Run();
    else
        Report_Script_Error(action);
}

bool Script_Condition_Holds(std::int32_t condition, bool& known)
{
    known = true;
    switch (condition) {
    case 200:
        return Check_Protocol_Level();
    case 201:
        return Exchange_Host_Get().Map_View_Shown();
    case 202:
        return Settings && Settings->Save_Load_Data && !CLB_Curve_Left_Out && !Own_Part_Only;
    case 203:
        return !Live_Host().ACB_Running();
    case 204:
        return (Receiv_Buf[6] & Status_Data_Saved) == 0;
    case 205:
        // The wait has run out, or the detection was called off (its bit taken back).
        return (Command_Flags & Flag_Inject_Detect) == 0 || !(ECU_Link && ECU_Link->Timer_Wait->Enabled());
    case 206: {
        // One shot: every test uses the news up.
        const bool fresh = Saved_Data_Latch;
        Saved_Data_Latch = false;
        return Configuration.Auto_Corr_MAP && fresh;
    }
    case 207:
        return ECU_Data_Saved;
    case 208:
        return RPM_Depend_On;
    case 209:
        return Hook_Condition(condition, true);
    case 210:
    case 211:
        return Hook_Condition(condition, false);
    default:
        known = false;
        return true;
    }
}

void Script_Writes_Own_Part_Only(bool on)
{
    Own_Part_Only = on;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/script_actions", Unit, Own_Part_Only);
