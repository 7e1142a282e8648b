#include "link/exchange_scripts.h"

#include <QString>
#include <algorithm>
#include <iterator>

#include "frame/user_message.h"
#include "frame/run_hook.h"
#include "link/config_steps.h"
#include "link/exchange_commands.h"
#include "link/exchange_transfer.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "link/block_frames.h"
#include "link/param_encoders.h"
#include "link/script_actions.h"
#include "link/script_library.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"
#include "record/ecu_image.h"

std::int32_t Script_Buf[Script_Buf_Cells] = {};
std::int32_t Script_Pos = 0;

namespace {

constexpr std::int32_t Stop_Bit = 0x01;          // byte 0 of cell 0
constexpr std::int32_t Error_Shown_Bit = 0x100;  // byte 1 of cell 0

// A script that runs this many cells without building a request loops.
constexpr int Max_Cells_Per_Step = 1000;

bool Transfer_Open = false;
// The connect script runs: from the probe until it hands over to monitoring.
// A request waits for its reads, so nothing goes out from the record's
// defaults. Only one that must go (a write the program owes, the petrol
// frame owed from the last connection) goes first; the reads are then owed,
// and the first hand-over to monitoring does them, all of them, instead.
bool Connect_Running = false;
bool Connect_Reads_Owed = false;
// The script last loaded (0: none yet).
int Loaded_Script = 0;
// The ECU was sent the flag word with the detection bit, and not yet one without it.
bool Detect_Bit_Sent = false;

bool Valid_Pos(long pos)
{
    return pos >= 1 && pos < Script_Buf_Cells;
}

enum class Control {
    None,     // no opcode here: the cell is run as it is
    Landed,   // Script_Pos moved: the cell there runs in this step
    Next,     // go on with the next cell
    Stopped,  // the step ends here
    Broken,   // a target outside the script cells
};

Control Do_Control()
{
    const int p = Script_Pos;
    const auto operand = [p](int i) { return Valid_Pos(p + i) ? Script_Buf[p + i] : 0; };
    switch (Script_Buf[p]) {
    case Op_Jump:
        Script_Pos = operand(1);
        break;
    case Op_Skip:
        Script_Pos = p + operand(1);
        break;
    case Op_Loop: {
        if (!Valid_Pos(p + 3))
            return Control::Broken;
        std::int32_t& counter = Script_Buf[p + 3];
        if (counter < Script_Buf[p + 2]) {
            ++counter;
            Script_Pos = p - operand(1);
        } else {
            counter = 0;
            Script_Pos = p + 4;
        }
        break;
    }
    case Op_Wait:
        if (ECU_Link) {
            ECU_Link->Timer_Wait->Set_Interval(operand(1));
            ECU_Link->Timer_Wait->Set_Enabled(true);
        }
        Script_Pos = p + 2;
        break;
    case Op_Chain:
        if (!Script_Chainable(operand(1))) {
            Report_Script_Error(operand(1));
            Script_Pos = p + 1;
            return Control::Next;
        }
        Load_Script(operand(1));
        break;
    case Op_Send_Param: {
        // A user request put aside by a transfer stays; the parameter's own
        // code is pending only while its frame is built.
        const std::uint8_t waiting = Pending_Command;
        Pending_Command = static_cast<std::uint8_t>(operand(1));
        Report_Send_Refusal(Send_Parameter(Pending_Command));
        Pending_Command = waiting;
        Script_Pos = p + 1;
        return Script_Stop_Flag() ? Control::Stopped : Control::Next;
    }
    default:
        return Control::None;
    }
    return Valid_Pos(Script_Pos) ? Control::Landed : Control::Broken;
}

// Step 2 of a run: the request waiting in Pending_Command.
void Serve_Pending_Command()
{
    const std::uint8_t code = Pending_Command;
    if (code == Cmd_Load_CFG_File || code == Cmd_Save_CFG_File) {
        // One step of the program's own; the script goes on at its next cell.
        Pending_Command = 0;
        if (code == Cmd_Load_CFG_File)
            Run_Hook(Config_Steps.Load_File);
        else
            Run_Hook(Config_Steps.Save_File);
        return;
    }
    const int script = Script_Of_Command(code);
    if (script >= 0) {
        if (Connect_Running)
            Connect_Reads_Owed = true;
        if (script == Script_One_Parameter)
            Prepare_Change_Block();  // the list of the code in Pending_Command
        Load_Script_Cells(script);
        --Script_Pos;  // the loaded script starts at cell 1
    }
    Pending_Command = 0;
}

void Run_Cells()
{
    int cells = 0;
    do {
        ++Script_Pos;
        if (!Valid_Pos(Script_Pos)) {
            // Ran off the buffer: the script ends without a request.
            Report_Script_Error(Script_Pos);
            break;
        }
        if (++cells > Max_Cells_Per_Step) {
            Report_Script_Error(Script_Buf[Script_Pos]);
            break;
        }
        const Control control = Do_Control();
        if (control == Control::Broken) {
            Report_Script_Error(Script_Pos);
            break;
        }
        if (control == Control::Stopped)
            break;
        if (control == Control::Next)
            continue;
        const std::int32_t cell = Script_Buf[Script_Pos];
        if (cell == Op_End)
            Set_Script_Stop_Flag(true);
        else if (cell >= First_Action && cell <= Last_Action)
            Do_Script_Action(cell);
        else if (cell >= First_Condition && cell <= Last_Condition)
            Test_Script_Condition();
        else
            Report_Script_Error(cell);
    } while (!Script_Stop_Flag());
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

bool Script_Connect_Running()
{
    return Connect_Running;
}

bool Script_Transfer_Open()
{
    return Transfer_Open;
}

bool Inject_Detect_Script_Running()
{
    return Loaded_Script == Script_Inject_Detect;
}

void Set_Script_Transfer_Open(bool open)
{
    Transfer_Open = open;
}

void Flag_Word_Built(bool with_detect_bit)
{
    Detect_Bit_Sent = with_detect_bit;
}

bool Inject_Detect_Flag_Word_Owed()
{
    return Detect_Bit_Sent && (Command_Flags & Flag_Inject_Detect) == 0 && !Inject_Detect_Script_Running();
}

void Report_Script_Error(std::int32_t value)
{
    if (Script_Buf[0] & Error_Shown_Bit)
        return;
    Script_Buf[0] |= Error_Shown_Bit;
    const QString text =
        QStringLiteral("Error In Script\n\rScript number : %1\n\rScript : %2").arg(Script_Pos).arg(value);
    Show_Msg_OK(false, text, 0);
}

void Test_Script_Condition()
{
    const int c = Script_Pos;
    bool known = true;
    const bool holds = Script_Condition_Holds(Script_Buf[c], known);
    if (!known)
        Report_Script_Error(Script_Buf[c]);
    if (holds)
        Script_Pos = c + 1;
    else if (Valid_Pos(c + 1))
        Script_Pos = c + Script_Buf[c + 1];
    else
        Script_Pos = Script_Buf_Cells;  // no offset cell: the next step ends the script
    Set_Script_Stop_Flag(false);
}

void Load_Script_Cells(int script)
{
    if (script == Script_Monitoring && Connect_Reads_Owed)
        script = Script_Connect_Reads;
    // The detection's bit rides only on its own flag word: one waiting when
    // it was asked for went without it. Cut off (the link went), the
    // detection leaves no bit in the program's flag word either.
    if (script == Script_Inject_Detect)
        Command_Flags |= Flag_Inject_Detect;
    else if (Loaded_Script == Script_Inject_Detect)
        Command_Flags &= static_cast<std::uint16_t>(~Flag_Inject_Detect);
    if (script == Script_Connect || script == Script_Connect_Reads)
        Connect_Reads_Owed = false;
    Loaded_Script = script;
    const auto cells = Script_Cells(script);
    std::fill(std::begin(Script_Buf) + 1, std::end(Script_Buf), 0);
    std::copy_n(cells.begin(), std::min<std::size_t>(cells.size(), Script_Buf_Cells - 1), std::begin(Script_Buf) + 1);
    Script_Pos = 1;
    if (script == Script_Inject_Detect && ECU_Link)
        Script_Buf[Inject_Detect_Wait_Cell] = ECU_Link->Timing.Inject_Detect_Wait;
    // Monitoring is never inside a transfer; every other script opens its own.
    Connect_Running = script == Script_Connect || script == Script_Connect_Reads;
    if (script == Script_Monitoring || Connect_Running)
        Transfer_Open = false;
}

void Load_Script(int n)
{
    if (!Script_Chainable(n)) {
        Report_Script_Error(n);
        return;
    }
    Load_Script_Cells(n);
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
    Load_Script_Cells(Script_Connect);
    Script_Pos = 0;
    Run_Script();
}

void Run_Script()
{
    // The driver marks the request as answered before a reply is handed on;
    // a run while it still waits rebuilds that request after its time-out.
    const bool for_reply = !(ECU_Link && ECU_Link->Awaiting_Reply());
    if (ECU_Link) {
        ECU_Link->Timer_Sending->Set_Enabled(false);
        if (for_reply)
            ECU_Link->Timer_Connect->Set_Enabled(false);
    }
    if (for_reply && Sent_Buf[1] == Cmd_Flag_Word)
        Command_Flags_Answered();
    // Every frame built so far is answered now: the ECU holds what they
    // carried. A grid goes in chunks, and is the ECU's at the transfer's end.
    if (for_reply)
        ECU_Image_Answered(~unsigned{ECU_Part_Grid});
    // A detection the link cut off: the ECU still detects, and is told to stop.
    if (for_reply && Inject_Detect_Flag_Word_Owed() && ECU_Connected
        && Pending_Command != Cmd_Command_Flags && Next_Command != Cmd_Command_Flags
        && !Request_Places_Taken(Cmd_Command_Flags))
        Queue_Pending_Command(Cmd_Command_Flags);
    const std::uint8_t waiting = Pending_Command;
    // Nor does a request break into the detection: the ECU would be left
    // detecting, its flag word never sent again without the bit.
    if (waiting != 0 && !Transfer_Open && !Inject_Detect_Script_Running()
        && (!Connect_Running || Request_Must_Go(waiting))) {
        Serve_Pending_Command();
        Run_Cells();
    } else {
        // Put aside while the transfer or the connect reads build their
        // frame (Send_Frame keeps the reply delay only while nothing is
        // pending).
        Pending_Command = 0;
        Run_Cells();
        Restore_Put_Aside(waiting);
    }
    Set_Script_Stop_Flag(false);
    if (ECU_Link && for_reply)
        ECU_Link->Arm_Watchdog();
}

bool Script_Time_Out(std::uint8_t command)
{
    if (command == '1') {
        Script_Pos -= 1;  // the engine builds the announcement again
        Run_Script();
        return false;
    }
    if (command >= '2' && command <= '4') {
        Script_Pos -= 2;  // announce again, then pack the block anew
        Run_Script();
        return false;
    }
    return true;
}

void Exchange_Scripts_Reset()
{
    std::fill(std::begin(Script_Buf), std::end(Script_Buf), 0);
    Script_Pos = 0;
    Transfer_Open = false;
    Connect_Running = false;
    Connect_Reads_Owed = false;
    Loaded_Script = 0;
    Detect_Bit_Sent = false;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/exchange_scripts", Unit,
    Script_Buf, Script_Pos, Transfer_Open, Connect_Running, Connect_Reads_Owed, Loaded_Script, Detect_Bit_Sent);
