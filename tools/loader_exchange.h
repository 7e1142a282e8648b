#pragma once
// The exchange with the ECU's boot loader (frames of class 0xF1) while the
// loader window holds the link: poll, record header and record data, the
// answers, the time-out rules, the watchdog and a lost port. It sends only
// the image that was checked against the connected boot loader, from memory.
//
// Poll   F1 81 81 81 sum             answer F1 81 version letter sum
// Header F1 83 R D sum               answer F1 83 sum
// Data   F1 86 record bytes sum      answer F1 86 sum
// R is a random 0..62 OR-ed with the record class, D the data frame's length.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "link/request_codes.h"
#include "tools/loader_file.h"

class Link_Driver;

inline constexpr std::uint8_t Loader_Poll = 0x81;
inline constexpr std::uint8_t Loader_Header = 0x83;
inline constexpr std::uint8_t Loader_Data = 0x86;

// Boot loaders below this version need an ignition cycle before a transfer.
inline constexpr int Loader_Version_Ignition_Cycle = 5;

// What the exchange shows on the loader window; the window binds itself.
class Loader_View {
public:
    virtual ~Loader_View() = default;
    // The state flags below are already set when these are called.
    virtual void Show_Connected() {}
    virtual void Show_Disconnected() {}
    // Gauge progress in image bytes consumed, out of the image's size.
    virtual void Show_Progress(int /*progress*/) {}
    // The whole image went out.
    virtual void Transfer_Done() {}
    // The boot loader now answering is not the one the image was checked for.
    virtual void Transfer_Refused() {}
    // Service display: the last time-out ("Error init", "Error block"), empty to clear.
    virtual void Service_Error(const QString& /*text*/) {}
    // Loader_Leave's window part: the main window back, the window closed.
    virtual void Leave() {}
};
void Set_Loader_View(Loader_View* view);

// Window state.
extern bool Loader_Connected;        // the boot loader answered since the last not-connected state
extern bool Loader_Browse_Allowed;   // file choice may be enabled at the next connection
extern bool Loader_Restart_Pending;  // a lost answer of this transfer: the next poll answer restarts it
extern bool Loader_File_Open;        // a transfer reads the image now
extern int Loader_Version;           // from the last poll answer; 0 while not connected
extern QString Loader_Version_Text;
extern std::uint8_t Loader_Device_Type;  // the boot loader's letter from the last poll answer
extern int Loader_Record_Pos;            // image position of the current record's header byte
extern std::uint8_t Loader_Record_Class;
extern int Loader_Record_Len;            // bytes of the record before any check byte
extern int Loader_Progress;              // image bytes consumed (the gauge)

// The checked image a Load arms: held until it has gone out whole or Exit.
// While held, the next poll answer after a lost connection starts it again
// from its first record; the end drops it, so a finished image never goes
// out again by itself.
struct Loader_Image_State {
    QByteArray Bytes;
    std::vector<Firmware_Record> Records;
    std::size_t Next = 0;  // index of the record the next header announces
    bool Held() const { return !Bytes.isEmpty(); }
};
extern Loader_Image_State Loader_Image;

// Enters the boot loader's entry into the driver's reply table.
void Register_Loader_Exchange(Link_Driver& driver);

// The window opens: the normal exchange stops (the ECU shows disconnected,
// a waiting request is dropped), Loader_Mode is set and the first poll goes out.
void Loader_Begin(bool ecu_was_connected);
// Arms a checked image; the next answer starts its transfer.
void Loader_Arm_Image(const QByteArray& bytes, const Firmware_Check& check);
// Exit: the image is dropped at once; with the boot loader connected the
// window leaves at its next answer, else now.
void Loader_Exit();
// The window's link handed back: Loader_Mode off, the normal connection starts.
void Loader_Leave();
// The program closes while the window holds the link: nothing more goes to
// the boot loader, and nothing reconnects (Loader_Mode off, the image
// dropped). What a transfer cut short had sent, for the close to tell.
struct Loader_Cut_Short {
    bool Cut = false;     // an image was armed or going out
    int Records_Sent = 0;  // whose data frame went out
    int Records = 0;
};
Loader_Cut_Short Loader_Program_Closes();

void Loader_Send_Poll();
void Loader_Send_Record_Header();
void Loader_Send_Record_Data();
void Loader_Show_Connected();
void Loader_Show_Disconnected();

// The driver's steps for class 0xF1.
void Loader_Reply_Dispatch();
bool Loader_Time_Out(std::uint8_t command);
void Loader_Watchdog_Restart();
void Loader_Broken();
void Loader_Port_Lost();

// Every value above back to its start value.
void Loader_State_Reset();

// The header's random bits; tests may fix them.
std::uint8_t Loader_Random_Bits();
