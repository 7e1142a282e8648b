#include "link/exchange_scripts.h"

#include <QString>
#include <algorithm>
#include <array>
#include <initializer_list>

#include "frame/message_popups.h"
#include "frame/settings.h"
#include "link/chain_dispatch.h"
#include "link/frame_buffers.h"
#include "link/identification.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/request_builders.h"
#include "link/status_messages.h"
#include "platform/vcl_timer.h"

std::int32_t Script_Buf[Script_Buf_Cells] = {};
std::int32_t Script_Pos = 0;

namespace {

constexpr std::int32_t Stop_Bit = 0x01;         // byte 0 of cell 0
constexpr std::int32_t Error_Shown_Bit = 0x100; // byte 1 of cell 0

// Control opcodes.
constexpr int Op_Jump = 1;
constexpr int Op_Skip = 2;
constexpr int Op_Loop = 3;
constexpr int Op_Wait = 4;
constexpr int Op_Chain = 5;
constexpr int Op_Send_Param = 6;

constexpr int First_Action = 20;
constexpr int Last_Action = 199;
constexpr int First_Condition = 200;
constexpr int Last_Condition = 254;

// A script that runs this many cells without building a request is broken.
constexpr int Max_Cells_Per_Step = 1000;

using Cells = std::initializer_list<std::int32_t>;

// Probe, identification (once more after "Error_Version"), connected, first
// live data, then monitoring. The full read of names, blocks and grid joins
// when its decoders exist.
constexpr Cells Connect_Cells{21, 22, 23, 200, 4, 21, 22, 23, 77, 24, 25, 27, 26, 28, 78, Op_Chain, 0};
// Live data, again and again.
constexpr Cells Monitoring_Cells{52, 25, 26, Op_Jump, 2};
constexpr Cells Work_Mode_Cells{55, Op_Chain, 0};
constexpr Cells Automat_Cells{58, Op_Chain, 0};
constexpr Cells Clear_Errors_Cells{61, Op_Chain, 0};

void Write_Cells(Cells cells)
{
    std::fill(std::begin(Script_Buf) + 1, std::end(Script_Buf), 0);
    std::copy(cells.begin(), cells.end(), std::begin(Script_Buf) + 1);
    Script_Pos = 1;
}

bool Valid_Pos(long pos)
{
    return pos >= 1 && pos < Script_Buf_Cells;
}

void Report_Script_Error(std::int32_t value)
{
    if (Script_Buf[0] & Error_Shown_Bit)
        return;
    Script_Buf[0] |= Error_Shown_Bit;
    const QString text = QStringLiteral("Error In Script\n\rScript number : %1\n\rScript : %2")
                             .arg(Script_Pos)
                             .arg(value);
    Show_Msg_OK(false, text, 0);
}

// The identification could not be taken: start over from the probe.
void Restart_Connect()
{
    Write_Cells(Connect_Cells);
    Script_Pos = 0;
}

void Do_Script_Action(std::int32_t action)
{
    switch (action) {
    case 21:
        Send_Connect_Probe();
        break;
    case 22:
        if (Script_ID_Len_Valid(Receiv_Buf[2]))
            Request_Identification();
        else
            Restart_Connect();
        break;
    case 23:
        if (!Receiv_ID_Block())
            Restart_Connect();
        break;
    case 24:
        if (ECU_Link)
            ECU_Link->Set_Connected();
        break;
    case 25:
        Request_Work_Data_Script();
        break;
    case 26:
        Take_Live_Data();
        break;
    case 27:
        Read_All_Data = true;
        break;
    case 28:
        Read_All_Data = false;
        break;
    case 52:
        Sending_Quantity = Short_Frame_Len;
        break;
    case 55:
        Send_Work_Mode();
        break;
    case 58:
        Send_Mode_Automat();
        break;
    case 61:
        Send_Clear_Errors();
        break;
    case 63:
    case 64:
        break;
    case 77:
        Show_Data_Receiving();
        break;
    case 78:
        Show_Data_Loaded();
        break;
    default:
        Report_Script_Error(action);
        break;
    }
}

bool Condition_Holds(std::int32_t condition)
{
    switch (condition) {
    case 200:
        return Check_Protocol_Level();
    case 202:
        return Settings && Settings->Save_Load_Data;
    case 204:
        return (Receiv_Buf[6] & 0x10) == 0;
    case 205:
        return !(ECU_Link && ECU_Link->Timer_Wait->Enabled());
    case 208:
        return RPM_Depend_On;
    default:
        Report_Script_Error(condition);
        return false;
    }
}

void Test_Script_Condition()
{
    const int c = Script_Pos;
    const bool holds = Condition_Holds(Script_Buf[c]);
    if (!Valid_Pos(c + 1)) {
        Report_Script_Error(Script_Buf[c]);
        Set_Script_Stop_Flag(true);
        return;
    }
    Script_Pos = holds ? c + 1 : c + Script_Buf[c + 1];
    Set_Script_Stop_Flag(false);
}

// Runs the control opcode at Script_Pos, if there is one; false when its
// operands or its target lie outside the script cells.
bool Do_Control()
{
    const int p = Script_Pos;
    const std::int32_t op = Script_Buf[p];
    const auto operand = [p](int i) { return Valid_Pos(p + i) ? Script_Buf[p + i] : 0; };
    switch (op) {
    case Op_Jump:
        Script_Pos = operand(1);
        break;
    case Op_Skip:
        Script_Pos = p + operand(1);
        break;
    case Op_Loop:
        if (!Valid_Pos(p + 3))
            return false;
        if (Script_Buf[p + 3] < Script_Buf[p + 2]) {
            ++Script_Buf[p + 3];
            Script_Pos = p - operand(1);
        } else {
            Script_Buf[p + 3] = 0;
            Script_Pos = p + 4;
        }
        break;
    case Op_Wait:
        if (ECU_Link) {
            ECU_Link->Timer_Wait->Set_Interval(operand(1));
            ECU_Link->Timer_Wait->Set_Enabled(true);
        }
        Script_Pos = p + 2;
        break;
    case Op_Chain:
        Load_Script(operand(1));
        break;
    case Op_Send_Param:  // single parameters come with their encoders
        Report_Script_Error(op);
        Script_Pos = p + 2;
        break;
    default:
        return true;
    }
    return Valid_Pos(Script_Pos);
}

}  // namespace

bool Script_Stop_Flag()
{
    return (Script_Buf[0] & Stop_Bit) != 0;
}

void Set_Script_Stop_Flag(bool on)
{
    Script_Buf[0] = on ? (Script_Buf[0] | Stop_Bit) : (Script_Buf[0] & ~Stop_Bit);
}

int Script_Of_Command(std::uint8_t code)
{
    switch (code) {
    case 1:
        return Script_Work_Mode;
    case 8:
        return Script_Automat;
    case 14:
        return Script_Clear_Errors;
    default:
        return -1;
    }
}

void Load_Script(int n)
{
    switch (n) {
    case Script_Monitoring:
        Write_Cells(Monitoring_Cells);
        break;
    case Script_Work_Mode:
        Write_Cells(Work_Mode_Cells);
        break;
    case Script_Automat:
        Write_Cells(Automat_Cells);
        break;
    case Script_Clear_Errors:
        Write_Cells(Clear_Errors_Cells);
        break;
    default:
        Report_Script_Error(n);
        break;
    }
}

void Add_Script_Cell(std::int32_t value)
{
    if (!Valid_Pos(Script_Pos + 1))
        return;
    Script_Buf[Script_Pos + 1] = value;
    ++Script_Pos;
}

void Start_Connect_Script()
{
    Write_Cells(Connect_Cells);
    Script_Pos = 0;
    Run_Script();
}

void Run_Script()
{
    if (ECU_Link) {
        ECU_Link->Timer_Sending->Set_Enabled(false);
        ECU_Link->Timer_Connect->Set_Enabled(false);
    }
    if (Pending_Command != 0) {
        const int script = Script_Of_Command(Pending_Command);
        if (script >= 0)
            Load_Script(script);
        // Any other code only repeats the current cell, that is the last request.
        Pending_Command = 0;
        if (Script_Pos > 0)
            --Script_Pos;
    }
    int cells = 0;
    do {
        ++Script_Pos;
        if (!Valid_Pos(Script_Pos) || !Do_Control() || ++cells > Max_Cells_Per_Step) {
            Report_Script_Error(Valid_Pos(Script_Pos) ? Script_Buf[Script_Pos] : Script_Pos);
            break;
        }
        const std::int32_t cell = Script_Buf[Script_Pos];
        if (cell == 0)
            Set_Script_Stop_Flag(true);
        else if (cell >= First_Action && cell <= Last_Action)
            Do_Script_Action(cell);
        else if (cell >= First_Condition && cell <= Last_Condition)
            Test_Script_Condition();
        else
            Report_Script_Error(cell);
    } while (!Script_Stop_Flag());
    Set_Script_Stop_Flag(false);
    if (ECU_Link)
        ECU_Link->Arm_Watchdog();
}
