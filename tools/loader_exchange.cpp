#include "tools/loader_exchange.h"

#include <QRandomGenerator>
#include <cstring>

#include "frame/settings.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/exchange_scripts.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"
#include "tools/loader_version.h"

bool Loader_Connected = false;
bool Loader_Browse_Allowed = false;
bool Loader_Restart_Pending = false;
bool Loader_File_Open = false;
int Loader_Version = 0;
QString Loader_Version_Text;
std::uint8_t Loader_Device_Type = 0;
int Loader_Record_Pos = 0;
std::uint8_t Loader_Record_Class = 0;
int Loader_Record_Len = 0;
int Loader_Progress = 0;
Loader_Image_State Loader_Image;

namespace {

Loader_View default_view;
Loader_View* bound_view = &default_view;

Loader_View& View()
{
    return *bound_view;
}

bool Service_Display_On()
{
    return Settings && Settings->Service_Display;
}

void Stop_Timers()
{
    if (!ECU_Link)
        return;
    ECU_Link->Timer_Sending->Set_Enabled(false);
    ECU_Link->Timer_Connect->Set_Enabled(false);
}

void Set_Progress(int progress)
{
    Loader_Progress = progress;
    View().Show_Progress(progress);
}

void Drop_Image()
{
    Loader_Image = {};
    Loader_File_Open = false;
}

// The transfer from the image's first record.
void Start_Transfer()
{
    Loader_Image.Next = 0;
    Loader_File_Open = true;
    Set_Progress(1);  // the device letter
    Loader_Send_Record_Header();
}

// The first lost answer of a transfer: back to polling; the next poll answer
// starts the image again from its first record.
void Back_To_Polling()
{
    Loader_Show_Disconnected();
    Loader_Send_Poll();
    Loader_Restart_Pending = true;
}

void Poll_Answered()
{
    Loader_Version = Receiv_Buf[2];
    Loader_Version_Text = Loader_Version_Text_Of(Loader_Version);
    Loader_Device_Type = Receiv_Buf[3];
    if (Loader_Connected) {
        Loader_Send_Poll();
        return;
    }
    Loader_Show_Connected();
    if (!Loader_Image.Held()) {
        Loader_Send_Poll();
        return;
    }
    // Nothing goes to a boot loader the image was not checked against.
    if (static_cast<std::uint8_t>(Loader_Image.Bytes[0]) != Loader_Device_Type) {
        Drop_Image();
        Set_Progress(0);
        View().Transfer_Refused();
        Loader_Send_Poll();
        return;
    }
    Start_Transfer();
}

}  // namespace

void Set_Loader_View(Loader_View* view)
{
    bound_view = view ? view : &default_view;
}

std::uint8_t Loader_Random_Bits()
{
    return static_cast<std::uint8_t>(QRandomGenerator::global()->bounded(63));
}

void Loader_State_Reset()
{
    Loader_Connected = false;
    Loader_Browse_Allowed = false;
    Loader_Restart_Pending = false;
    Loader_File_Open = false;
    Loader_Version = 0;
    Loader_Version_Text.clear();
    Loader_Device_Type = 0;
    Loader_Record_Pos = 0;
    Loader_Record_Class = 0;
    Loader_Record_Len = 0;
    Loader_Progress = 0;
    Loader_Image = {};
}

void Register_Loader_Exchange(Link_Driver& driver)
{
    driver.Set_Reply_Handler(Class_Loader, {.Reply = &Loader_Reply_Dispatch,
                                            .Time_Out = &Loader_Time_Out,
                                            .Restart = &Loader_Watchdog_Restart,
                                            .Broken = &Loader_Broken,
                                            .Port_Lost = &Loader_Port_Lost});
}

void Loader_Send_Poll()
{
    Receiv_Quantity = 5;
    Sending_Buf[0] = Class_Loader;
    Sending_Buf[1] = Loader_Poll;
    Sending_Buf[2] = Loader_Poll;
    Sending_Buf[3] = Loader_Poll;
    Sending_Quantity = 5;
    Send_Frame();
}

void Loader_Send_Record_Header()
{
    if (!Loader_Image.Held() || Loader_Image.Next >= Loader_Image.Records.size()) {
        // The whole image went out: it is never sent again by itself.
        const bool done = Loader_Image.Held();
        Drop_Image();
        Loader_Restart_Pending = false;
        if (done)
            View().Transfer_Done();
        Loader_Send_Poll();
        return;
    }
    const Firmware_Record& record = Loader_Image.Records[Loader_Image.Next];
    Loader_Record_Pos = record.Pos;
    Loader_Record_Class = record.Shape.Class;
    Loader_Record_Len = record.Shape.Len;
    Set_Progress(record.Pos + 1);
    Receiv_Quantity = 3;
    Sending_Buf[0] = Class_Loader;
    Sending_Buf[1] = Loader_Header;
    Sending_Buf[2] = static_cast<std::uint8_t>((Loader_Random_Bits() & 0x3F) | record.Shape.Class);
    Sending_Buf[3] = record.Shape.Frame_Len;
    Sending_Quantity = 5;
    Send_Frame();
}

void Loader_Send_Record_Data()
{
    if (!Loader_Image.Held() || Loader_Image.Next >= Loader_Image.Records.size()) {
        Loader_Send_Poll();
        return;
    }
    const Firmware_Record& record = Loader_Image.Records[Loader_Image.Next];
    const auto* image = reinterpret_cast<const std::uint8_t*>(Loader_Image.Bytes.constData());
    const std::uint8_t* body = image + record.Pos + 1;
    Loader_Record_Len = record.Shape.Sent_Bytes;
    Receiv_Quantity = 3;
    Sending_Buf[0] = Class_Loader;
    Sending_Buf[1] = Loader_Data;
    if (record.Shape.Class == Record_Class_Scrambled) {
        // The stored bytes as they are, then the check byte.
        std::memcpy(Sending_Buf + 2, body + 1, static_cast<std::size_t>(record.Shape.Sent_Bytes));
        Sending_Buf[2 + record.Shape.Sent_Bytes] = body[0];
    } else {
        // The record's own sum byte stays behind: the frame has its own.
        std::memcpy(Sending_Buf + 2, body, static_cast<std::size_t>(record.Shape.Sent_Bytes));
    }
    Sending_Quantity = record.Shape.Frame_Len;
    Set_Progress(record.Pos + 1 + record.Shape.File_Bytes);
    ++Loader_Image.Next;
    Send_Frame();
}

void Loader_Show_Connected()
{
    Loader_Connected = true;
    View().Show_Connected();
}

void Loader_Show_Disconnected()
{
    Loader_Version_Text.clear();
    Loader_Version = 0;
    Loader_Connected = false;
    View().Show_Disconnected();
}

void Loader_Begin(bool ecu_was_connected)
{
    Loader_Version_Text.clear();
    Loader_Mode = true;
    Loader_Browse_Allowed = !ecu_was_connected;
    Loader_Restart_Pending = false;
    Drop_Image();
    if (ECU_Link) {
        ECU_Link->Timer_Sending->Set_Enabled(false);
        ECU_Link->Set_Disconnected();
        // Nothing of the normal exchange runs while the boot loader has the link.
        ECU_Link->Timer_Check_Tx->Set_Enabled(false);
        ECU_Link->Timer_Sending->Set_Enabled(false);
    }
    Loader_Show_Disconnected();
    Loader_Send_Poll();
}

void Loader_Arm_Image(const QByteArray& bytes, const Firmware_Check& check)
{
    Loader_Restart_Pending = false;
    Loader_Image = {bytes, check.Records, 0};
    Loader_Device_Type = check.Device_Type;
    Loader_File_Open = true;
    Set_Progress(1);
    Pending_Command = Cmd_Loader_Start;
}

void Loader_Exit()
{
    Drop_Image();
    Set_Progress(0);
    Loader_Browse_Allowed = false;
    if (Loader_Connected)
        Pending_Command = Cmd_Loader_Leave;
    else
        Loader_Leave();
}

void Loader_Leave()
{
    Loader_Connected = false;
    Loader_Mode = false;
    Drop_Image();
    View().Leave();
    // The normal connection starts at once, whatever ECU was seen before:
    // left to the watchdog, the boot loader's answers would keep the
    // exchange to themselves.
    if (Port_Opened) {
        Sending_Quantity = 5;
        Start_Connect_Script();
    }
}

Loader_Cut_Short Loader_Program_Closes()
{
    Loader_Cut_Short cut;
    if (!Loader_Mode)
        return cut;
    if (Loader_Image.Held()) {
        cut.Cut = true;
        cut.Records = static_cast<int>(Loader_Image.Records.size());
        cut.Records_Sent = Loader_File_Open ? static_cast<int>(Loader_Image.Next) : 0;
    }
    Stop_Timers();
    Pending_Command = 0;
    Loader_Connected = false;
    Loader_Browse_Allowed = false;
    Loader_Mode = false;
    Drop_Image();
    return cut;
}

void Loader_Reply_Dispatch()
{
    if (!Loader_Mode)
        return;  // a late answer after the window left: the watchdog reconnects
    if (Service_Display_On())
        View().Service_Error(QString());
    Stop_Timers();
    const std::uint8_t request = Pending_Command;
    Pending_Command = 0;
    if (request == Cmd_Loader_Start && Loader_Image.Held()) {
        Start_Transfer();
    } else if (request == Cmd_Loader_Leave) {
        Loader_Leave();
        return;
    } else {
        // Any other waiting code is not ours: dropped, the exchange goes on.
        switch (Sent_Buf[1]) {
        case Loader_Poll: Poll_Answered(); break;
        case Loader_Header: Loader_Send_Record_Data(); break;
        case Loader_Data: Loader_Send_Record_Header(); break;
        default: Loader_Send_Poll(); break;
        }
    }
    if (Loader_Mode && ECU_Link)
        ECU_Link->Arm_Watchdog();
}

bool Loader_Time_Out(std::uint8_t command)
{
    if (!Loader_Mode)
        return false;
    if (command == Loader_Poll)
        return true;
    if (command != Loader_Header && command != Loader_Data)
        return false;
    if (command == Loader_Header && Service_Display_On())
        View().Service_Error(QStringLiteral("Error init"));
    if (!Loader_File_Open) {
        // No transfer runs any more (Exit, or its end): only polls go out.
        Loader_Send_Poll();
        return false;
    }
    if (!Loader_Restart_Pending) {
        Back_To_Polling();
        return false;
    }
    if (command == Loader_Header)
        return true;
    // Repaired in place: the record again from its header.
    if (Service_Display_On())
        View().Service_Error(QStringLiteral("Error block"));
    if (Loader_Image.Next > 0)
        --Loader_Image.Next;
    Set_Progress(Loader_Record_Pos);
    Loader_Send_Record_Header();
    return false;
}

void Loader_Watchdog_Restart()
{
    if (Loader_Connected)
        Loader_Show_Disconnected();
    Loader_Send_Poll();
}

void Loader_Broken()
{
    if (!Loader_File_Open)
        return;
    // The image stays held: the next poll answer starts it again.
    Loader_File_Open = false;
    Loader_Restart_Pending = true;
    Set_Progress(0);
}

void Loader_Port_Lost()
{
    // As a lost answer: a running transfer starts again once the boot loader answers.
    Loader_Broken();
    Loader_Show_Disconnected();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("tools/loader_exchange", Unit,
    Loader_Connected, Loader_Browse_Allowed, Loader_Restart_Pending, Loader_File_Open, Loader_Version,
    Loader_Version_Text, Loader_Device_Type, Loader_Record_Pos, Loader_Record_Class, Loader_Record_Len,
    Loader_Progress, Loader_Image);
ZELMAR_STATE_START_VALUES("tools/loader_exchange bindings", Binding,
    bound_view);
