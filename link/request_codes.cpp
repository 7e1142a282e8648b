/*
 * Keeps a queue of two places, Pending_Command to be served first and Next_Command behind it, and
 * tracks who started the current single-value write. Request_Must_Go decides whether a waiting
 * code may be overwritten, and the queueing functions consult it before they displace one. Once
 * Pending_Command has been zeroed, Next_Command_Move_Up refills it. The write's origin is set by
 * Single_Write_Starts and lasts until Car_ID_Frame_Sent.
 */
#include "link/request_codes.h"

#include <QString>

#include "frame/language.h"
#include "frame/user_message.h"
#include "link/frame_buffers.h"
#include "record/config_file_state.h"
#include "platform/state_reset.h"

std::uint8_t Give_Back_Param_Code = 0;
bool Give_Back_Write = false;
std::uint8_t User_Edit_Param_Code = 0;

namespace {

// The single-value write on its way, until its '_' frame went.
enum class Single_Write { None, Users, Programs };
Single_Write Single_Write_On_Its_Way = Single_Write::None;

}  // namespace

void Single_Write_Starts(std::uint8_t code)
{
    // 0 in User_Edit_Param_Code means no edit, so without the first test a code of 0 would match
    // it and pass as the user's.
    const bool users = code != 0 && code == User_Edit_Param_Code;
    Single_Write_On_Its_Way = users ? Single_Write::Users : Single_Write::Programs;
    // Used up here, so a later program write of the same code is not taken for the edit.
    if (users)
        User_Edit_Param_Code = 0;
}

bool Car_ID_Frame_Of_ECU()
{
    return !Transmit_Busy && Single_Write_On_Its_Way == Single_Write::Programs;
}

void Car_ID_Frame_Sent()
{
    Single_Write_On_Its_Way = Single_Write::None;
}

bool Request_Must_Go(std::uint8_t code)
{
    switch (code) {
    case Cmd_Transmit_CFG:
    case Cmd_Transmit_CLB:
    case Cmd_Load_CFG_File:
    case Cmd_Save_CFG_File:
    case Cmd_Clear_MAP_Gas:
    case Cmd_Clear_MAP_Petrol:
    case Cmd_Clear_Errors:
    case Cmd_Transmit_Factors:
    case Cmd_Car_Name:
    case Cmd_Car_Name_Only:
    case Cmd_RPM_Sensitiv:
    case Cmd_Clear_Curve_Map:
    case Cmd_RPM_Depend_Write:
    case Cmd_Password_Write:
    case Cmd_Password_Default:
    case Cmd_Command_Flags:
    case Cmd_Inject_Detect:  // writes the configuration; the ECU saves what it finds
    case Cmd_Transmit_All:
        return true;
    case Cmd_Petrol_Mode:
        // Read at each call, so a waiting petrol request can become replaceable once it is no
        // longer owed. Queue_Petrol_Mode_Owed therefore sets the flag before it queues.
        return Petrol_Mode_Owed;
    default:
        return code >= Cmd_Param_First && code <= Cmd_Param_Last;
    }
}

bool Queue_Pending_Command(std::uint8_t code)
{
    if (!ECU_Connected)
        return false;
    // A repeat of the waiting code merges with it. With 3 (a read) waiting, 14 takes its place;
    // with 2 (a write) waiting, 14 goes on to Next_Command.
    if (Pending_Command == 0 || Pending_Command == code || !Request_Must_Go(Pending_Command)) {
        Pending_Command = code;
        return true;
    }
    // With 2 pending and 14 next, 8 is refused, but 14 again is accepted because it is already
    // there. A replaceable code in Next_Command is simply overwritten.
    if (Request_Places_Taken(code)) {
        Tell_User({.Translate = false,
                   .Key_Or_Text = Lang_Text(QStringLiteral("Msg_Requests_Full")),
                   .Severity = 1});
        return false;
    }
    Next_Command = code;
    return true;
}

bool Request_Places_Taken(std::uint8_t code)
{
    return Pending_Command != 0 && Pending_Command != code && Request_Must_Go(Pending_Command) && Next_Command != 0
           && Next_Command != code && Request_Must_Go(Next_Command);
}

void Call_Off_Inject_Detect()
{
    Command_Flags &= static_cast<std::uint16_t>(~Flag_Inject_Detect);
    if (Pending_Command == Cmd_Inject_Detect)
        Pending_Command = 0;
    if (Next_Command == Cmd_Inject_Detect)
        Next_Command = 0;
    // Needed when the detection held the first place: with 24 pending and 14 next, 14 moves up
    // instead of staying behind an empty slot.
    Next_Command_Move_Up();
}

void Put_Request_First(std::uint8_t code)
{
    // With 14 pending and nothing next, putting 2 first leaves 2 pending and 14 next. A
    // replaceable pending request is just overwritten.
    if (Pending_Command != 0 && Pending_Command != code && Request_Must_Go(Pending_Command)
        && (Next_Command == 0 || !Request_Must_Go(Next_Command)))
        Next_Command = Pending_Command;
    Pending_Command = code;
}

void Restore_Put_Aside(std::uint8_t waiting)
{
    if (waiting == 0 || Pending_Command == waiting)
        return;
    // Into an empty slot even a replaceable request comes back; once a newer one is there, the
    // replaceable one gives way to it.
    if (Pending_Command == 0) {
        Pending_Command = waiting;
        return;
    }
    // A request made meanwhile: one put aside that must go keeps its place.
    if (!Request_Must_Go(waiting))
        return;
    // With 2 put aside and 11 queued since, 2 returns to the front and 11 moves to Next_Command if
    // that place is free or replaceable.
    const std::uint8_t later = Pending_Command;
    Pending_Command = waiting;
    if (Next_Command == 0 || !Request_Must_Go(Next_Command))
        Next_Command = later;
}

void Next_Command_Move_Up()
{
    // A request still pending blocks the move, so whoever takes one must zero Pending_Command
    // before calling this.
    if (Pending_Command != 0 || Next_Command == 0)
        return;
    Pending_Command = Next_Command;
    Next_Command = 0;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/request_codes", Unit,
    Give_Back_Param_Code, Give_Back_Write, User_Edit_Param_Code, Single_Write_On_Its_Way);
