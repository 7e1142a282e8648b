/*
 * Puts a window into the look of a connected, running ECU without opening a port, and puts it back
 * afterwards. A description of an ECU is packed into an identification block and goes through the
 * link's own decoder, and simulated sensor values go through the simulator's frame update, so the
 * views are fed from the program's global state. Since those globals are shared with the real
 * link, the Keep functions and States_Of have to run before anything is changed, and
 * Restore_States works from the list that States_Of returned. The temperature table file is
 * supplied for the lifetime of a View_Table object if there is none.
 */
#include "link/views/tour_connected_parts.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QWidget>

#include "record/calibration_curve.h"
#include "record/configuration_record.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "frame/views/port_cell.h"
#include "frame/views/text_apply.h"
#include "link/colour_values.h"
#include "link/frame_buffers.h"
#include "link/identification.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/live_work_mode.h"
#include "link/param_neighbours.h"
#include "link/simulator.h"
#include "link/status_messages.h"
#include "link/temperature_table.h"
#include "link/value_codecs.h"
#include "platform/views/vcl_controls.h"

namespace {

// Fills exactly len bytes: longer text is cut, shorter text is padded with spaces because the
// pointer stays on the terminating zero. "AB" with len 4 gives 'A', 'B' and two spaces. text must
// not be null, and pos + len must stay within the frame.
void Put_Text(std::array<std::uint8_t, Receiv_Buf_Size>& frame, int pos, int len, const char* text)
{
    for (int i = 0; i < len; ++i)
        frame[static_cast<std::size_t>(pos + i)] = *text ? static_cast<std::uint8_t>(*text++) : ' ';
}

// High byte first: 0x012345 is stored as 01, 23, 45. Bits above the 24th are dropped.
void Put_24(std::array<std::uint8_t, Receiv_Buf_Size>& frame, int pos, int value)
{
    frame[static_cast<std::size_t>(pos)] = static_cast<std::uint8_t>(value >> 16);
    frame[static_cast<std::size_t>(pos + 1)] = static_cast<std::uint8_t>(value >> 8);
    frame[static_cast<std::size_t>(pos + 2)] = static_cast<std::uint8_t>(value);
}

}  // namespace

// Show_View_Connected and Identify_View_ECU overwrite Port_Opened, ECU_Connected and
// Map_Ctrl_Supported directly, so these are in the list. A further link global changed for a
// connected view has to be added here as well.
void Keep_Link_State(Kept_Values& k)
{
    k.Keep(Configuration);
    k.Keep(ECU_Version), k.Keep(ECU_Protocol_Level), k.Keep(ECU_Model_Text), k.Keep(ECU_Connected);
    k.Keep(Port_Opened), k.Keep(Pending_Command), k.Keep(Work_Mode), k.Keep(Read_All_Data);
    k.Keep(Map_Ctrl_Supported), k.Keep(Save_Map_Packed), k.Keep(Idle_Point_Supported), k.Keep(RPM_Sensitiv_On);
    k.Keep(Level_Software_On), k.Keep(CNG_On), k.Keep(RPM_Depend_On), k.Keep(RPM_Depend_Small), k.Keep(ERR_KS_On);
    k.Keep(PMC_On), k.Keep(Inject_Detect_On), k.Keep(GP_Link_Enabled), k.Keep(Gas_Accident_Count);
    k.Keep(Block_Len_Data), k.Keep(Block_Len_CFG), k.Keep(Block_Len_CLB), k.Keep(Block_Len_Cyl);
    k.Keep(Block_Len_MAP);
    k.Keep(Receiv_Buf), k.Keep(Receiv_Quantity), k.Keep(Table_File_OK);
    k.Keep(CLB_Slope), k.Keep(CLB_Last_Point), k.Keep(CLB_Petrol_Range), k.Keep(CLB_Gas_Range);
    k.Keep(CLB_Petrol_Abscissa), k.Keep(CLB_Learn_Count), k.Keep(Trace_Points);
}

// Covers the simulator's own buffer and factors besides the live values, because
// Feed_Running_Engine drives the simulator.
void Keep_Live_Values(Kept_Values& k)
{
    k.Keep(RPM_Current), k.Keep(TempVap_Current), k.Keep(TempGas_Current), k.Keep(TempInside_Current);
    k.Keep(PressureVap_Current), k.Keep(PressureCollector_Current), k.Keep(PressureDifferential_Current);
    k.Keep(Liambda_Current), k.Keep(Liambda_Out_Current), k.Keep(Liambda_Bar), k.Keep(Power_Current);
    k.Keep(Level_Code), k.Keep(Level_Current), k.Keep(Level_Soft_Raw), k.Keep(Level_Soft_Count);
    k.Keep(Petrol_Time), k.Keep(Gas_Time), k.Keep(Petrol_Time_Smooth), k.Keep(Gas_Time_Smooth);
    k.Keep(Petrol_Time_Avg), k.Keep(Gas_Time_Avg), k.Keep(Petrol_Time_Avg_10), k.Keep(Gas_Time_Avg_10);
    k.Keep(Gas_Flags), k.Keep(Diag_Petrol_Time), k.Keep(Diag_Gas_Time), k.Keep(Diag_Timing);
    k.Keep(Petrol_Samples), k.Keep(Gas_Samples), k.Keep(PID_Average_Bufs), k.Keep(PID_Intervals);
    k.Keep(Cut_Off_Petrol), k.Keep(Auto_Gas_Partial);
    k.Keep(Engine_Running), k.Keep(ECU_Data_Saved), k.Keep(Saved_Data_Latch), k.Keep(ErrTemp_Flags);
    k.Keep(ErrPress_Flags), k.Keep(Err_Refresh), k.Keep(Short_Pulse_Msg), k.Keep(Short_Pulse_Max);
    k.Keep(Level_Mode), k.Keep(Work_Mode_Shown), k.Keep(Msg_Queue), k.Keep(Status_Panel_Shown);
    k.Keep(Sim_Buf), k.Keep(Sim_Factor_Temp), k.Keep(Sim_Factor_Press), k.Keep(Sim_Factor_Manifold);
    k.Keep(Sim_Factor_Lambda), k.Keep(Sim_Sweep_Up), k.Keep(Sim_Batch);
}

// Takes in all descendants of top, however deeply nested, but not top itself.
std::vector<Widget_State> States_Of(QWidget* top)
{
    std::vector<Widget_State> states;
    for (QWidget* c : top->findChildren<QWidget*>()) {
        // isHidden rather than !isVisible: a child of a window not yet shown is invisible without
        // being hidden itself, and would otherwise be hidden for good on restoring.
        Widget_State s{c, c->testAttribute(Qt::WA_Disabled), c->isHidden(), false, {}, c->palette(), {}};
        auto* panel = dynamic_cast<Panel_Control*>(c);
        if (panel)
            s.Colour = panel->Colour();
        // Tested before the other kinds, since a port cell is written back through Show_Port_Cell,
        // which is given the full text.
        if (panel && Is_Port_Cell(panel)) {
            s.Text = Port_Cell_Full_Text(panel);
            s.Port_Cell = true;
        } else if (auto* label = qobject_cast<QLabel*>(c))
            s.Text = label->text();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(c))
            s.Text = memo->toPlainText();
        if (auto* button = qobject_cast<QAbstractButton*>(c))
            s.Checked = button->isChecked();
        states.push_back(s);
    }
    return states;
}

void Restore_States(const std::vector<Widget_State>& states)
{
    for (const Widget_State& s : states) {
        // The pointer may have become null since the state was taken; such an entry is skipped.
        if (!s.Widget)
            continue;
        // Keeps setChecked and the text setters from triggering the program's handlers through
        // this widget's signals. The block ends with each pass of the loop.
        const QSignalBlocker quiet(s.Widget);
        if (auto* button = qobject_cast<QAbstractButton*>(s.Widget.data()); button && button->isCheckable())
            button->setChecked(s.Checked);
        // A memo is rewritten only when its text differs, because setPlainText also discards its
        // undo history and cursor position.
        if (s.Port_Cell)
            Show_Port_Cell(dynamic_cast<Panel_Control*>(s.Widget.data()), s.Text);
        else if (auto* label = qobject_cast<QLabel*>(s.Widget.data())) {
            label->setText(s.Text);
            // A status cell fitted to the connected view's text fits the one put back.
            if (Caption_Was_Fitted(label))
                Fit_Caption_Font(label);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(s.Widget.data()); memo && memo->toPlainText() != s.Text)
            memo->setPlainText(s.Text);
        if (auto* panel = dynamic_cast<Panel_Control*>(s.Widget.data()); panel && panel->Colour() != s.Colour)
            panel->Set_Colour(s.Colour);
        // Compared after the panel colour was set, so the saved palette has the last word.
        if (s.Widget->palette() != s.Palette)
            s.Widget->setPalette(s.Palette);
        s.Widget->setEnabled(!s.Disabled);
        s.Widget->setHidden(s.Hidden);
    }
}

// Block layout: name in bytes 3 to 18, date 19 to 28, version 29 to 32, the two 24-bit work
// counters at 33 and 36, block lengths from 39 on.
void Identify_View_ECU(const View_ECU& ecu)
{
    std::array<std::uint8_t, Receiv_Buf_Size> id{};
    id[0] = Class_Script;
    id[1] = '0';
    id[2] = 12;  // protocol level
    Put_Text(id, 3, 16, ecu.Name);
    Put_Text(id, 19, 10, ecu.Date);
    Put_Text(id, 29, 4, ecu.Version);
    Put_24(id, 33, ecu.Work_Gas);
    Put_24(id, 36, ecu.Work_Petrol);
    for (std::size_t i = 0; i < ecu.Block_Lens.size(); ++i)
        id[39 + i] = ecu.Block_Lens[i];
    // A block the decoder rejects leaves the identity as it was.
    if (const auto decoded = Decode_Script_ID_Block(id.data(), Script_ID_Min_Len + 1))
        Take_Script_Identity(*decoded);
    // Set after the identity is taken, and also when decoding failed, so the description of the
    // ECU decides.
    Map_Ctrl_Supported = ecu.Map_Control;
}

// Settings must exist. The identification comes before the connect status, which reads
// Configuration.Program_Name.
void Show_View_Connected(const View_ECU& ecu)
{
    Link_Host& link = Link_Host_Get();
    link.Show_Port_Status({Settings->Port_Name + QLatin1Char(' ') + Lang_Text(QStringLiteral("Panel_PortStatus_Open")),
                           Colour_Value::Lime, Colour_Value::Black});
    Port_Opened = true;
    Identify_View_ECU(ecu);
    ECU_Connected = true;
    link.Show_Connect_Status({Configuration.Program_Name, Colour_Value::Lime, Colour_Value::Blue});
    link.Show_Connection(true);
    link.Show_Exchange_Colour(Colour_Value::Lime);
}

// Starts from a reset simulator and applies the values one at a time, in a fixed order.
void Feed_Running_Engine()
{
    Simulator_Reset();
    const Sim_Default_Positions p = Sim_Default_Data();
    std::uint8_t hi = 0;
    std::uint8_t lo = 0;
    Encode_Temperature(68, hi, lo);  // a warm reducer
    // Combined at once, because the next Encode_Temperature call reuses hi and lo.
    const int vap = hi * 256 + lo;
    Encode_Temperature(35, hi, lo);  // inside the ECU
    const int inside = hi * 256 + lo;
    // Integer division: 30,000,000 / 1800 gives 16666.
    const int rpm = 30'000'000 / 1800;
    const int petrol[Sim_Cylinders] = {3620, 3580, 3650, 3600, 3600, 3600};
    const std::function<void()> moves[] = {
        [&] { Sim_RPM_Write(rpm); },
        [&] { Sim_T_Gas_Write(p.T_Gas); },
        [&] { Sim_T_Vap_Write(vap); },
        [&] { Sim_T_Inside_Write(inside); },
        [&] { Sim_PressVap_Write(p.PressVap, p.PressCollect); },
        [&] { Sim_PressCollect_Write(p.PressVap, p.PressCollect); },
        [&] { Sim_Power_Write(Sim_Range::Power_Start); },
        [&] { Sim_Liambda_Write(Sim_Range::Liambda_Start); },
        [&] {
            // Cylinders count from 1, the array from 0.
            for (int c = 1; c <= Sim_Cylinders; ++c)
                Sim_Fors_Write(c, petrol[c - 1]);
        },
        // Apply: the factors again from the values now decoded.
        [&] { Sim_RPM_Write(rpm); },
        [&] { Sim_Liambda_Write(Sim_Range::Liambda_Start); },
        [&] { Sim_PressVap_Write(p.PressVap, p.PressCollect); },
        [&] { Sim_PressCollect_Write(p.PressVap, p.PressCollect); },
        [&] { Sim_T_Vap_Write(vap); },
        [&] { Sim_T_Gas_Write(p.T_Gas); },
    };
    // The frame is updated after each single move, so the next one already finds the values
    // decoded from those before it; the second round of writes depends on this.
    for (const auto& move : moves) {
        move();
        Sim_Update_Frame();
    }
}

View_Table::View_Table()
{
    // An existing table is left untouched, and the destructor will not delete it.
    if (QFileInfo::exists(Table_File_Name))
        return;
    QFile file(Table_File_Name);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray bytes;
    for (int i = 0; i < Temperature_Table_Entries; ++i) {
        // Entries fall by 10 from 1500 and are stored low byte first: entry 0 is 1500, bytes DC
        // 05; entry 1 is 1490, bytes D2 05.
        const int e = 1500 - 10 * i;
        bytes.append(static_cast<char>(e & 0xFF)).append(static_cast<char>((e >> 8) & 0xFF));
    }
    // A short write does not count as written, and the partial file is removed at once.
    written_ = file.write(bytes) == bytes.size();
    file.close();
    if (!written_)
        file.remove();
}
View_Table::~View_Table()
{
    // Removes only a table this object wrote itself.
    if (written_)
        QFile::remove(Table_File_Name);
}
