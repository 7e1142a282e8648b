#include "config/calibration_transmit.h"

#include <algorithm>

#include "config/acb_adjust.h"
#include "record/calibration_curve.h"
#include "config/config_file_transmit.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/user_message.h"
#include "link/block_decoders.h"
#include "link/link_state.h"
#include "link/request_codes.h"

namespace {

// 'a' .. 'r', 's', 't', 'u' and the identifier: what the chain family's gauge counts.
constexpr int CLB_Gauge_Maximum = 24;

// The first point whose gas time the ECU cannot hold, or -1.
int First_Gas_Out_Of_Range(const CLB_Points& gas, int last)
{
    for (int i = 0; i <= last; ++i) {
        const std::int32_t time = gas[static_cast<std::size_t>(i)];
        if (time < 0 || time > CLB_Gas_Range_Max)
            return i;
    }
    return -1;
}

// The first point whose petrol time lies below 0 or does not rise above the
// one before (the slope between them would mean nothing), or -1.
int First_Petrol_Not_Rising(const CLB_Points& petrol, int last)
{
    if (petrol[0] < 0)
        return 0;
    for (int i = 1; i <= last; ++i)
        if (petrol[static_cast<std::size_t>(i)] <= petrol[static_cast<std::size_t>(i - 1)])
            return i;
    return -1;
}

QString Rise_Fault(const CLB_Points& petrol, int last)
{
    const int petrol_at = First_Petrol_Not_Rising(petrol, last);
    if (petrol_at == 0)
        return Lang_Text(QStringLiteral("Msg_CLB_Fault_Petrol_Below"))
            .arg(Microseconds_Text(petrol[0]), Microseconds_Text(0));
    if (petrol_at > 0)
        return Lang_Text(QStringLiteral("Msg_CLB_Fault_Petrol_Not_Rising"))
            .arg(petrol_at)
            .arg(Microseconds_Text(petrol[static_cast<std::size_t>(petrol_at)]))
            .arg(petrol_at - 1)
            .arg(Microseconds_Text(petrol[static_cast<std::size_t>(petrol_at - 1)]));
    return {};
}

}  // namespace

void CLB_Transmit()
{
    if (Current_Profile().Factors_From_Adjustment)
        ADJ_Collect_Factors();
    if (!ECU_Connected)
        return;
    Transfer_Send_Start(Cmd_Transmit_CLB, CLB_Gauge_Maximum, [] {
        Calc_CLB_Slopes();
        if (Current_Profile().CLB_Write_Names_Car)
            Configuration_Queue_Car_Name();
    });
}

bool Curve_Refused()
{
    const QString fault = Curve_Fault();
    if (fault.isEmpty())
        return false;
    Show_Msg_OK(false, Lang_Text(QStringLiteral("Error_CLB_Transmitt")) + QStringLiteral(": ") + fault, 1);
    return true;
}

QString Microseconds_Text(std::int32_t us)
{
    // Built here, not in a text table: a table is written to a code-page file,
    // where the micro sign may not survive. The blank never breaks a line.
    return QString::number(us) + QChar(QChar::Nbsp) + QChar(0x00B5) + QLatin1Char('s');
}

QString Curve_Fault_Of(const CLB_Points& petrol, const CLB_Points& gas, int last)
{
    last = std::clamp(last, 0, CLB_Points_Max - 1);
    const int gas_at = First_Gas_Out_Of_Range(gas, last);
    if (gas_at >= 0)
        return Lang_Text(QStringLiteral("Msg_CLB_Fault_Gas_Range"))
            .arg(gas_at)
            .arg(Microseconds_Text(gas[static_cast<std::size_t>(gas_at)]))
            .arg(Microseconds_Text(CLB_Gas_Range_Max));
    return Rise_Fault(petrol, last);
}

QString Curve_Fault()
{
    return Curve_Fault_Of(CLB_Petrol_Point, CLB_Gas_Point, CLB_Last_Index());
}

QString Curve_Rise_Fault()
{
    return Rise_Fault(CLB_Petrol_Point, CLB_Last_Index());
}

bool Curve_In_Range()
{
    return First_Gas_Out_Of_Range(CLB_Gas_Point, CLB_Last_Index()) < 0;
}

void Tell_Curve_Saved_Not_Sent()
{
    // A curve the ECU holds (read from it, a gas time beyond the chart's axis
    // included) was sent once; only one that differs from it was not. With no
    // ECU's curve known nothing is sent at all.
    if (!CLB_Curve_Held_Known() || !CLB_Curve_Edit_Unsent())
        return;
    const QString fault = Curve_Fault();
    if (fault.isEmpty())
        return;
    Show_Msg_OK(false, Lang_Text(QStringLiteral("Error_CLB_Saved_Not_Sent")) + QStringLiteral(": ") + fault, 1);
}
