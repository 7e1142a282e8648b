/*
 * Compares live readings with fixed limits and words what it finds for the installation check.
 * Readings arrive as integers and are tested as integers; a pressure becomes a decimal only when
 * written into a text. The injector, temperature and sensor pressure tests return on success an
 * empty text, while Check_Press_Value shows its value either way and so carries a separate Passed
 * flag.
 */
#include "installer/install_check_actions.h"

#include <QLocale>

#include <cstdlib>

#include "frame/language.h"
#include "installer/install_check_messages.h"

namespace drova {

QString Check_Number_Text(double value)
{
    // 15 significant digits: 161 / 100.0 reads 1.61, not its binary neighbour.
    return QLocale().toString(value, 'g', 15);
}

QString Petrol_Injectors_Text(const std::array<std::int32_t, 8>& petrol_time_smooth, int inject_num)
{
    const QString lead = Wizard_Message_Text(Msg_Err_Petrol_Inject);
    QString text;
    const auto missing = [&petrol_time_smooth](int cylinder) {
        // Zero alone marks a missing signal. Cylinder 1 sits at index 0, so cylinder must stay
        // within 1 to 8.
        return petrol_time_smooth[static_cast<std::size_t>(cylinder - 1)] == 0;
    };
    for (int cylinder = 1; cylinder <= 4; ++cylinder) {
        if (!missing(cylinder))
            continue;
        if (text.isEmpty())
            text = lead + QLatin1Char(':');
        text += QStringLiteral(" N%1").arg(cylinder);
    }
    const auto extra = [&](int cylinder) {
        if (!missing(cylinder))
            return;
        // Starts the text itself when cylinders 1 to 4 were good: 5 alone gives the lead and ":
        // N5", while 2 and 5 give ": N2 N5".
        text += text.isEmpty() ? lead + QStringLiteral(": N%1").arg(cylinder) : QStringLiteral(" N%1").arg(cylinder);
    };
    if (inject_num >= 5)
        extra(5);
    if (inject_num >= 6)
        extra(6);
    if (inject_num == 8) {
        extra(7);
        extra(8);
    }
    return text;
}

namespace {

bool Outside(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value < low || value > high;
}

}  // namespace

QString Temperatures_Text(std::int32_t temp_vap, std::int32_t temp_gas)
{
    if (Outside(temp_vap, Check_Temp_Min, Check_Temp_Max))
        return Wizard_Message_Text(Msg_Err_TempVap);
    if (Outside(temp_gas, Check_Temp_Min, Check_Temp_Max))
        return Wizard_Message_Text(Msg_Err_TempGas);
    return {};
}

QString Pressures_Text(std::int32_t pressure_vap, std::int32_t pressure_collector)
{
    // Returns at the first fault: with both out of range, only pressure_vap is named.
    if (Outside(pressure_vap, Check_Pressure_Min, Check_Pressure_Max))
        return Wizard_Message_Text(Msg_Err_PressVap);
    if (Outside(pressure_collector, Check_Pressure_Min, Check_Pressure_Max))
        return Wizard_Message_Text(Msg_Err_PressCol);
    return {};
}

Press_Limits Press_Limits_Of(Press_Kind kind)
{
    switch (kind) {
    case Press_Kind::Reducer:
        return {1.2, 1.6, 120, 160, 56, 57};
    case Press_Kind::Manifold:
        return {0.2, 0.6, 20, 60, 58, 59};
    case Press_Kind::Differential:
        break;
    }
    // Differential. The bar and hundredths columns must agree: 0.8 is 80.
    return {0.8, 1.2, 80, 120, 60, 61};
}

QString Press_Value_Text(std::int32_t pressure)
{
    return QStringLiteral(" <<") + Check_Number_Text(pressure / 100.0) + QStringLiteral(" (")
           + Lang_Text(QStringLiteral("Dim_Bar_Long")) + QStringLiteral(")>> ");
}

Press_Result Check_Press_Value(Press_Kind kind, std::int32_t pressure)
{
    const Press_Limits limits = Press_Limits_Of(kind);
    const QString value = Press_Value_Text(pressure);
    // For the reducer 160 passes, and 161 fails with the error, 1.61 and the advice.
    if (!Outside(pressure, limits.Low, limits.High))
        return {true, value};
    return {false, Wizard_Message_Text(limits.Error_Code) + value + Wizard_Message_Text(limits.Advice_Code)};
}

bool Tightness_Holds(std::int32_t reference, std::int32_t now)
{
    // Widened before subtracting, so distant values cannot overflow. From 150, 160 holds and 161
    // does not.
    return std::abs(static_cast<std::int64_t>(reference) - now) <= Tightness_Max_Change;
}

QString Injection_Kind_Text(bool mono, bool no_sequent)
{
    // mono wins when both flags are set.
    const char* key = mono ? "MonoInjection" : no_sequent ? "NoSequentInjection" : "SequentInjection";
    return QStringLiteral("<<") + Lang_Text(QLatin1String(key)) + QStringLiteral(">>");
}

}  // namespace drova
