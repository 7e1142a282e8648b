/*
 * Turns the status byte, the error bytes and the petrol pulse times of live data into status
 * messages, button states and the error list. The status and error checks compare new bytes with
 * remembered ones and act mainly on changes; the last status byte is kept in Msg_Queue.Flags, the
 * error bytes in globals here. Errors go from the stored bytes through ECU_Error_Keys to looked-up
 * text lines for the host. The short-pulse warning is shared by two functions: Short_Pulse_Check
 * raises it and restarts its timer, Timer_Short_PulseTimer takes it down.
 */
#include "link/live_status.h"

#include <QLocale>

#include "record/configuration_record.h"
#include "frame/language.h"
#include "link/colour_values.h"
#include "link/link_state.h"
#include "link/live_data_host.h"
#include "link/status_messages.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"

bool Engine_Running = false;
bool ECU_Data_Saved = false;
bool Saved_Data_Latch = false;
std::uint8_t ErrTemp_Flags = 0;
std::uint8_t ErrPress_Flags = 0;
bool Err_Refresh = false;
QString Short_Pulse_Msg;
int Short_Pulse_Max = 0;

namespace {

// Lang_Lookup is used here between Lang_Load and Lang_Release; Short_Pulse_Check, which has no
// such pair around it, takes Lang_Text instead.
QString Text(const char* key)
{
    return Lang_Lookup(QLatin1String(key));
}

// Below this a petrol pulse is too short for the gas injectors to follow.
constexpr int Short_Pulse_Limit = 1200;  // µs

// Error bits that are always listed, and those of the injector-link check.
constexpr std::uint8_t Fatal_Sensor_Bits = 0x11;
// Must cover the same bits that ECU_Error_Keys lists under gp_link, or a change in one of them
// would not write the list again.
constexpr std::uint8_t Link_Check_Bits = 0x0E;
// Checksum errors of firmware that reports them: alone they do not count as an error.
constexpr std::uint8_t KS_Program_Bit = 0x80;

}  // namespace

void Live_Status_Byte(std::uint8_t status)
{
    Live_Data_Host& host = Live_Host();
    Engine_Running = (status & Status_Bit::Engine_Running) != 0;
    host.Engine_Status(Engine_Running);

    Lang_Load();
    if (status & 0xF0)
        host.Transfer_Gauge_Hide();

    const std::uint8_t flags = Msg_Queue.Flags;
    const bool pressure_normal = (status & Status_Bit::Pressure_Normal) != 0;
    // XOR with the previous byte leaves the bits that changed. From 0x40 to 0xC0 it gives 0x80:
    // the engine has just started, and as the pressure is already normal the gas buttons are
    // enabled too, unless the configuration is MonoInject.
    if ((status ^ flags) & Status_Bit::Engine_Running) {
        if (Engine_Running) {
            Delete_Status_Message(Text("Error_Engine_off"));
            Show_Status_Message(Colour_Value::Lime, Text("Error_Engine_on"));
            host.ACB_Engine(true);
            if (pressure_normal && !Configuration.MonoInject)
                host.Gas_Fors_Enable(true);
        } else {
            Add_Status_Message(Colour_Value::Red, Text("Error_Engine_off"));
            host.Gas_Fors_Enable(false);
            host.ACB_Engine(false);
        }
    }
    // The engine branch and this one each test the other's condition, so the gas buttons are
    // enabled by whichever of running engine and normal pressure comes second.
    if (pressure_normal && !(flags & Status_Bit::Pressure_Normal)) {
        Delete_Status_Message(Text("Error_Low_pressure"));
        Show_Status_Message(Colour_Value::Lime, Text("Error_Normal_pressure"));
        if (Engine_Running && !Configuration.MonoInject)
            host.Gas_Fors_Enable(true);
    }
    // Runs for every answer with low pressure, not just on a change. With the flags at 0 a first
    // byte without the bit shows no change, yet the message must still appear.
    if (!pressure_normal) {
        Add_Status_Message(Colour_Value::Red, Text("Error_Low_pressure"));
        host.Gas_Fors_Enable(false);
    }
    // A calibration run drives the engine itself; its idle request would only confuse.
    if (!host.ACB_Running() && ((status ^ flags) & Status_Bit::Wait_Idle_To_Save)) {
        if (status & Status_Bit::Wait_Idle_To_Save)
            Add_Status_Message(Colour_Value::Red, Text("Error_Not_Save_Data"));
        else
            Delete_Status_Message(Text("Error_Not_Save_Data"));
    }
    // Only the step from clear to set counts, so a bit that stays set over many answers calls
    // Data_Saved once.
    if (((status ^ flags) & Status_Bit::Data_Saved) && (status & Status_Bit::Data_Saved)) {
        Show_Status_Message(Colour_Value::Lime, Text("Error_Save_Data"));
        Saved_Data_Latch = true;
        ECU_Data_Saved = true;
        host.Data_Saved();
    }
    if ((status ^ flags) & Status_Bit::Mazda_Mode) {
        if (status & Status_Bit::Mazda_Mode)
            Add_Status_Message(Colour_Value::Red, Text("Error_Mode_MAZDA"));
        else
            Delete_Status_Message(Text("Error_Mode_MAZDA"));
    }
    // This byte is what the next answer is compared with. Bits 0 and 1, which no Status_Bit mask
    // uses, are stored as 0.
    Msg_Queue.Flags = status & 0xFC;
    Lang_Release();
}

QStringList ECU_Error_Keys(std::uint8_t err_temp, std::uint8_t err_press, bool gp_link, bool ks_on)
{
    QStringList keys;
    if (err_temp & 0x01)
        keys << QStringLiteral("Memo_ERR_TempVap_Current_1");
    if (err_temp & 0x10)
        keys << QStringLiteral("Memo_ERR_TempGas_Current_1");
    if (err_press & 0x01)
        keys << QStringLiteral("Memo_ERR_PressVap_Current_1");
    if (err_press & 0x10)
        keys << QStringLiteral("Memo_ERR_PressCol_Current_1");
    if (gp_link) {
        if (err_press & 0x02)
            keys << QStringLiteral("Memo_ERR_Link_Inject_1") << QStringLiteral("Memo_ERR_Link_Inject_2");
        if (err_press & 0x04)
            keys << QStringLiteral("Memo_ERR_Press_Leakage_Gas");
        if (err_press & 0x08)
            keys << QStringLiteral("Memo_ERR_Short_Circuit");
    }
    // The checksum bit alone still counts as no error when ks_on is set: 0x80 with err_press 0
    // gives just Memo_ERR_OK, while 0x81 gives the TempVap line and no OK.
    const bool temp_clear = err_temp == 0 || (ks_on && err_temp == KS_Program_Bit);
    if (temp_clear && err_press == 0)
        keys << QStringLiteral("Memo_ERR_OK");
    return keys;
}

void Check_ECU_Errors(std::uint8_t err_temp, std::uint8_t err_press)
{
    bool changed = ((err_temp ^ ErrTemp_Flags) & Fatal_Sensor_Bits) || ((err_press ^ ErrPress_Flags) & Fatal_Sensor_Bits);
    if (GP_Link_Enabled && ((err_press ^ ErrPress_Flags) & Link_Check_Bits))
        changed = true;
    // The stored bytes move only together with the list, so they describe what is on display. A
    // change from 0x00 to 0x02 in err_press is passed over while GP_Link_Enabled is off and listed
    // when it is on.
    if (changed || Read_All_Data || Err_Refresh) {
        ErrTemp_Flags = err_temp;
        ErrPress_Flags = err_press;
        Show_ECU_Errors();
    }
    // Cleared on every call, so one request forces one new listing.
    Err_Refresh = false;
}

// Works from the stored bytes alone, so the list can be written again without a new answer.
void Show_ECU_Errors()
{
    Lang_Load();
    QStringList lines;
    for (const QString& key : ECU_Error_Keys(ErrTemp_Flags, ErrPress_Flags, GP_Link_Enabled, ERR_KS_On))
        lines << Lang_Lookup(key);
    Live_Host().ECU_Error_Lines(lines);
    Lang_Release();
}

// Times from 1 to 1199 µs go on to the warning; 0 and negative times are ignored and do not end a
// warning that is showing.
void Short_Pulse_Check(int petrol_time)
{
    if (petrol_time <= 0 || petrol_time >= Short_Pulse_Limit)
        return;
    TTimer* timer = Live_Host().Timer_Short_Pulse();
    const bool running = timer && timer->Enabled();
    if (Configuration.Petrol_Filter_ON && petrol_time <= Configuration.Petrol_Filter) {
        // The ECU filters these pulses out itself.
        if (running) {
            timer->Set_Enabled(false);
            Delete_Status_Message(Short_Pulse_Msg);
        }
        return;
    }
    // Whole tenths, rounded down: 950 µs gives 9 and is shown as 0.9 in the locale's format. A
    // later pulse of 700 µs gives 7, which is not above the maximum, so the text stays.
    const int tenths_ms = petrol_time / 100;
    QString text = Short_Pulse_Msg;
    // A first pulse below 0.1 ms still needs a text of its own, not an empty one.
    if (tenths_ms > Short_Pulse_Max || Short_Pulse_Msg.isEmpty()) {
        Short_Pulse_Max = std::max(Short_Pulse_Max, tenths_ms);
        text = Lang_Text(QStringLiteral("Error_Short_Pulse_ON")) + QLatin1Char(' ') +
               QLocale().toString(Short_Pulse_Max / 10.0, 'f', 1) + QLatin1Char(' ') +
               Lang_Text(QStringLiteral("Dim_MS_Short"));
    }
    // Switching the timer off and on starts its interval afresh, so the warning lasts while short
    // pulses keep coming.
    if (running) {
        timer->Set_Enabled(false);
        // Messages are deleted by their text, so the old one must go before Short_Pulse_Msg is
        // overwritten.
        if (text != Short_Pulse_Msg) {
            Delete_Status_Message(Short_Pulse_Msg);
            Short_Pulse_Msg = text;
            Add_Status_Message(Colour_Value::Red, text);
        }
        timer->Set_Enabled(true);
    } else {
        if (timer)
            timer->Set_Enabled(true);
        Short_Pulse_Msg = text;
        Add_Status_Message(Colour_Value::Red, text);
    }
}

// The timer is switched off first because it would otherwise fire again. Short_Pulse_Msg and
// Short_Pulse_Max are kept, so the next warning starts from the largest pulse seen so far.
void Timer_Short_PulseTimer()
{
    if (TTimer* timer = Live_Host().Timer_Short_Pulse())
        timer->Set_Enabled(false);
    Delete_Status_Message(Short_Pulse_Msg);
}

void Start_Inject_Detect()
{
    ECU_Data_Saved = false;
    Live_Data_Host& host = Live_Host();
    host.Inject_Detect_Show(host.CFG_Injection_Kind());
}

void Live_Status_Reset()
{
    Engine_Running = false;
    ECU_Data_Saved = false;
    Saved_Data_Latch = false;
    ErrTemp_Flags = 0;
    ErrPress_Flags = 0;
    Err_Refresh = false;
    Short_Pulse_Msg.clear();
    Short_Pulse_Max = 0;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/live_status", Unit,
    Engine_Running, ECU_Data_Saved, Saved_Data_Latch, ErrTemp_Flags, ErrPress_Flags, Err_Refresh, Short_Pulse_Msg,
    Short_Pulse_Max);
