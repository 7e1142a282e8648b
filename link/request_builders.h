#pragma once
// Request builders: each fills Sending_Buf (class from byte 0 of Sent_Buf, so
// the family fixed by the probe stays), sets Sending_Quantity and
// Receiv_Quantity and hands the frame to Send_Frame, which adds the sum.

#include <cstdint>
#include <functional>

// [class, cmd, b2, b3, sum] with an answer of answer_len bytes: every
// fixed-size request with data.
void Send_Data_2(std::uint8_t cmd, std::uint8_t b2, std::uint8_t b3, int answer_len);
// [class, c, c, c, sum]: a request without data. Receiv_Quantity is the caller's.
void Send_Command_3(std::uint8_t c);
// The probe [class, '!', '!', '!', sum]; the class flips on every call
// (0x35 -> 0x17, any other -> 0x35), the answer is 43 or 4 bytes.
void Send_Connect_Probe();
// Port search: how many probes go to one port before the next is opened.
inline constexpr int Probes_Per_Port = 4;
extern int Port_Probe_Count;
// The port search binds its Open_Next_Port here: after the fourth probe on a
// port the next one is opened.
extern std::function<void()> Port_Search_Open_Next;

// Live data '#': the chain family's and the script family's request. While a
// car number is set and a parameter was sent since the last save, the car-file
// step (Configuration_Live_Request_Step) follows from the event loop.
void Request_Work_Data();
void Request_Work_Data_Script();
// The script family's identification '0'; its length comes from the probe
// answer just received (Receiv_Buf[2]).
void Request_Identification();
void Request_CFG_Block();   // '$'
void Request_CLB_Block();   // '%'
void Request_Cyl_Block();   // '+'
void Request_Car_Name();    // ',' 8, 8: the ECU's 8-character car name
void Write_Car_Name();      // '-' index, character: the next car-name position (chain family)
void Send_Clear_Errors();   // '&'
void Request_MAP_Gas();     // '\''
void Request_MAP_Petrol();  // '('
void Request_MAP_Block();   // the map of the current work mode
void Clear_MAP_Gas();       // ')': the ECU clears its gas map and answers with it
void Clear_MAP_Petrol();    // '*'
// Command 0x22: the next work mode (1 -> 2 -> 4 -> 1).
void Send_Work_Mode();
// Command 0x22: gas forcing per injector; bit i of buttons_down is
// Button_Gas_Fors<i+1>; injectors 5..8 only with more than four cylinders.
// Forcing that names no cylinder of the engine would put every cylinder on
// gas: the petrol-mode frame goes instead.
void Send_Gas_Fors(unsigned buttons_down);
// Command 0x22: petrol mode, plus 0x80 while the injector test is on, plus
// 0x40 while an automatic calibration runs on firmware with map pairs.
void Send_Mode_Petrol(bool inject_set_checked, bool acb_running);
// The frame is a petrol-mode frame without the automatic calibration's flag.
bool Is_Plain_Petrol_Mode_Frame(const std::uint8_t* frame);
void Send_Mode_Automat();

// Data bytes of the gas-forcing command for these buttons and cylinders.
struct Gas_Fors_Bytes {
    std::uint8_t B2 = 0;
    std::uint8_t B3 = 0;
};
Gas_Fors_Bytes Gas_Fors_Data(unsigned buttons_down, int inject_num);
// The work mode after mode (1 -> 2 -> 4 -> 1; an unknown mode goes to petrol).
std::uint8_t Next_Work_Mode(std::uint8_t mode);
