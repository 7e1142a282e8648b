#include "config/calibration_transmit.h"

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
int First_Gas_Out_Of_Range()
{
    for (int i = 0; i <= CLB_Last_Index(); ++i) {
        const std::int32_t gas = CLB_Gas_Point[static_cast<std::size_t>(i)];
        if (gas < 0 || gas > CLB_Gas_Range_Max)
            return i;
    }
    return -1;
}

// The first point whose petrol time lies below 0 or does not rise above the
// one before (the slope between them would mean nothing), or -1.
int First_Petrol_Not_Rising()
{
    if (CLB_Petrol_Point[0] < 0)
        return 0;
    for (int i = 1; i <= CLB_Last_Index(); ++i)
        if (CLB_Petrol_Point[static_cast<std::size_t>(i)] <= CLB_Petrol_Point[static_cast<std::size_t>(i - 1)])
            return i;
    return -1;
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

QString Curve_Fault()
{
    const int gas_at = First_Gas_Out_Of_Range();
    if (gas_at >= 0)
        return QStringLiteral("the gas time of point %1 (%2) lies outside 0 to %3.")
            .arg(gas_at)
            .arg(Microseconds_Text(CLB_Gas_Point[static_cast<std::size_t>(gas_at)]))
            .arg(Microseconds_Text(CLB_Gas_Range_Max));
    return Curve_Rise_Fault();
}

QString Curve_Rise_Fault()
{
    const int petrol_at = First_Petrol_Not_Rising();
    if (petrol_at == 0)
        return QStringLiteral("the petrol time of point 0 (%1) lies below %2.")
            .arg(Microseconds_Text(CLB_Petrol_Point[0]), Microseconds_Text(0));
    if (petrol_at > 0)
        return QStringLiteral("the petrol time of point %1 (%2) does not rise above point %3 (%4).")
            .arg(petrol_at)
            .arg(Microseconds_Text(CLB_Petrol_Point[static_cast<std::size_t>(petrol_at)]))
            .arg(petrol_at - 1)
            .arg(Microseconds_Text(CLB_Petrol_Point[static_cast<std::size_t>(petrol_at - 1)]));
    return {};
}

bool Curve_In_Range()
{
    return First_Gas_Out_Of_Range() < 0;
}
