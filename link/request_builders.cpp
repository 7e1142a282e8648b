/*
 * Builds the outgoing requests and hands each one to Send_Frame. Apart from the connect probe,
 * which changes the class byte itself, they all end in Send_Data_2 or Send_Command_3. The expected
 * answer length must be in Receiv_Quantity before the frame is handed over, so callers of
 * Send_Command_3 set it first. The work-mode, forcing and petrol requests share command 0x22 and
 * differ only in their two data bytes.
 */
#include "link/request_builders.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "frame/run_hook.h"
#include "link/config_steps.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/live_data_host.h"
#include "platform/code_page.h"
#include "platform/state_reset.h"

int Port_Probe_Count = 0;
std::function<void()> Port_Search_Open_Next;

namespace {

// Answer to a write of one parameter or a command without data.
constexpr int Short_Answer_Len = 3;
constexpr std::uint8_t Cmd_Mode = 0x22;
// Car-name positions; the ninth is always 0xFF.
constexpr int Car_Name_Len = 8;

// block_len counts the block's data alone; Block_Reply_Len turns it into the length of the whole
// answer.
void Request_Block(std::uint8_t cmd, int block_len)
{
    Receiv_Quantity = Block_Reply_Len(block_len);
    Send_Command_3(cmd);
}

void After_Live_Request()
{
    Transmit_Step = 0;
    // The step may ask the user: it runs from the event loop after the reply
    // handler has returned, never inside it.
    if (Car_Num_Set && CFG_Unsaved)
        QTimer::singleShot(0, QCoreApplication::instance(), [] { Run_Hook(Config_Steps.Live_Request_Step); });
}

}  // namespace

void Send_Data_2(std::uint8_t cmd, std::uint8_t b2, std::uint8_t b3, int answer_len)
{
    Sending_Buf[0] = Sent_Buf[0];
    Sending_Buf[1] = cmd;
    Sending_Buf[2] = b2;
    Sending_Buf[3] = b3;
    Sending_Quantity = Short_Frame_Len;
    Receiv_Quantity = answer_len;
    Send_Frame();
}

void Send_Command_3(std::uint8_t c)
{
    Sending_Buf[0] = Sent_Buf[0];
    Sending_Buf[1] = c;
    Sending_Buf[2] = c;
    Sending_Buf[3] = c;
    Sending_Quantity = Short_Frame_Len;
    Send_Frame();
}

void Send_Connect_Probe()
{
    if (Port_Searching) {
        // From 0, four calls raise the count to 4 and the fifth runs the hook. The probe below
        // still goes out in that same call, after the hook has returned.
        if (Port_Probe_Count < Probes_Per_Port)
            ++Port_Probe_Count;
        else if (Port_Search_Open_Next)
            Port_Search_Open_Next();
    }
    // The flip reads the class left in Sending_Buf by the previous frame, and the answer length
    // has to be chosen after it: 43 bytes for the chain class, 4 for the script class.
    Sending_Buf[0] = Sending_Buf[0] == Class_Chain ? Class_Script : Class_Chain;
    Receiv_Quantity = Sending_Buf[0] == Class_Chain ? 43 : 4;
    Sending_Quantity = Short_Frame_Len;
    Sending_Buf[1] = '!';
    Sending_Buf[2] = '!';
    Sending_Buf[3] = '!';
    Send_Frame();
}

void Request_Work_Data()
{
    Request_Block('#', Block_Len_Data);
    After_Live_Request();
}

void Request_Work_Data_Script()
{
    Request_Block('#', Block_Len_Data);
    After_Live_Request();
}

void Request_Identification()
{
    // Has to run while Receiv_Buf still holds the probe's answer; a byte of 40 there makes 43
    // bytes expected.
    Receiv_Quantity = Receiv_Buf[2] + 3;
    Send_Command_3('0');
}

void Request_CFG_Block()
{
    Request_Block('$', Block_Len_CFG);
}

void Request_CLB_Block()
{
    Request_Block('%', Block_Len_CLB);
}

void Request_Cyl_Block()
{
    Request_Block('+', Block_Len_Cyl);
}

void Request_Car_Name()
{
    Send_Data_2(',', Car_Name_Len, Car_Name_Len, Car_Name_Len + 3);
}

void Write_Car_Name()
{
    // Raised before use, so a name starts with Car_Name_Pos at 0 and the first call writes
    // position 1.
    ++Car_Name_Pos;
    const QByteArray name = Encode_Text(Configuration.Car_Num, Code_Page::Windows_1251);
    const int index = Car_Name_Pos;
    // The name is indexed after encoding to one byte per character. "ABC" gives its letters at
    // positions 1 to 3 and 0xFF from 4 on, so a short name is padded and never read past its end.
    const std::uint8_t c = index >= 1 && index <= Car_Name_Len && index <= name.size()
                               ? static_cast<std::uint8_t>(name[index - 1])
                               : 0xFF;
    Send_Data_2('-', static_cast<std::uint8_t>(index), c, Short_Answer_Len);
}

void Send_Clear_Errors()
{
    Receiv_Quantity = Short_Answer_Len;
    Send_Command_3('&');
}

void Request_MAP_Gas()
{
    Request_Block('\'', Block_Len_MAP);
}

void Request_MAP_Petrol()
{
    Request_Block('(', Block_Len_MAP);
}

void Request_MAP_Block()
{
    // Any mode other than 1, 2 or 4 sends no frame at all.
    if (Work_Mode == 4)
        Request_MAP_Gas();
    else if (Work_Mode == 1 || Work_Mode == 2)
        Request_MAP_Petrol();
}

void Clear_MAP_Gas()
{
    Request_Block(')', Block_Len_MAP);
}

void Clear_MAP_Petrol()
{
    Request_Block('*', Block_Len_MAP);
}

std::uint8_t Next_Work_Mode(std::uint8_t mode)
{
    switch (mode) {
    case 1:
        return 2;
    case 2:
        return 4;
    default:
        return 1;
    }
}

void Send_Work_Mode()
{
    // Work_Mode is only read here: a second call before it changes asks for the same mode again
    // instead of skipping one.
    Send_Data_2(Cmd_Mode, 0, Next_Work_Mode(Work_Mode), Short_Answer_Len);
}

Gas_Fors_Bytes Gas_Fors_Data(unsigned buttons_down, int inject_num)
{
    // Buttons 1..4 (and 5..8) are bits 4..7 of their byte; bit 2 marks forcing.
    const auto nibble = [buttons_down](int first) {
        // Buttons 1 and 3 down (0x05) give 0x54 for first = 0; button 6 alone (0x20) gives 0x24
        // for first = 4.
        return static_cast<std::uint8_t>(0x04 | (((buttons_down >> first) & 0x0F) << 4));
    };
    Gas_Fors_Bytes bytes;
    bytes.B3 = nibble(0);
    // Up to four cylinders the second byte stays 0, without even the forcing mark; from five on it
    // is at least 0x04.
    bytes.B2 = inject_num < 5 ? 0 : nibble(4);
    return bytes;
}

void Send_Gas_Fors(unsigned buttons_down)
{
    // The clamp keeps the shift below within the width of its type for any stored count; with 0
    // cylinders the mask is empty and the petrol frame goes.
    const int cylinders = std::clamp(Configuration.Inject_Num, 0, 8);
    // With four cylinders the mask is 0x0F, so button 5 alone (0x10) counts as nothing forced.
    if ((buttons_down & ((1U << cylinders) - 1U)) == 0) {
        Send_Mode_Petrol(Live_Host().Inject_Set_Checked(), Live_Host().ACB_Running());
        return;
    }
    const Gas_Fors_Bytes b = Gas_Fors_Data(buttons_down, Configuration.Inject_Num);
    Send_Data_2(Cmd_Mode, b.B2, b.B3, Short_Answer_Len);
}

void Send_Mode_Petrol(bool inject_set_checked, bool acb_running)
{
    // The flags add to mode 1: 0x81 with the injector test, 0x41 with the calibration, 0xC1 with
    // both.
    std::uint8_t m = 1;
    if (inject_set_checked)
        m |= 0x80;
    if (Map_Ctrl_Supported && acb_running)
        m |= 0x40;
    Send_Data_2(Cmd_Mode, 0, m, Short_Answer_Len);
}

bool Is_Plain_Petrol_Mode_Frame(const std::uint8_t* frame)
{
    // The mask drops 0x80, so 0x01 and 0x81 both pass, while 0x41, automatic mode 2 and a forcing
    // byte such as 0x54 do not. The frame needs at least four readable bytes.
    return frame[1] == Cmd_Mode && frame[2] == 0 && (frame[3] & 0x4F) == 1;
}

void Send_Mode_Automat()
{
    Send_Data_2(Cmd_Mode, 0, 2, Short_Answer_Len);
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/request_builders", Unit,
    Port_Probe_Count);
