/*
 * Turns the numbers carried by the check's programs into what the message panel displays. A
 * message code is searched for in a fixed table to get its language key, and the text function
 * passes that key to the language lookup. The font colour comes from a separate number with its
 * own mapping. No state is kept here, so the calls need no order.
 */
#include "installer/install_check_messages.h"

#include <utility>

#include "frame/language.h"

namespace drova {

namespace {

// Success codes can't be computed from progress codes: 28 pairs with 108, but 30 with 109. Keep
// each number unique, since the search stops at its first match.
constexpr std::pair<int, const char*> Message_Keys[] = {
    {1, "MSG_Start"},
    {2, "MSG_Rep_Start"},
    {3, "MSG_Engine_OFF"},
    {4, "MSG_Failed"},
    {5, "MSG_Stopped"},
    {6, "MSG_Completion"},
    {7, "MSG_Engine_PressColl_OFF"},
    {20, "MSG_Default"},
    {21, "MSG_Petrol_Inject"},
    {22, "MSG_Temp_Sensor"},
    {23, "MSG_Press_Sensor"},
    {24, "MSG_Press_Vap"},
    {25, "MSG_Press_Coll"},
    {26, "MSG_Press_Diff"},
    {27, "MSG_Tightness"},
    {28, "MSG_Injection"},
    {29, "MSG_Injection_Set"},
    {30, "MSG_Temp_Vap"},
    {31, "MSG_RPM_Scaler"},
    {32, "MSG_RPM_Scaler_Only"},
    {33, "MSG_AutoCalibr"},
    {50, "MSG_ERR_Default"},
    {51, "MSG_ERR_Petrol_Inject"},
    {52, "MSG_ERR_TempVap"},
    {53, "MSG_ERR_TempGas"},
    {54, "MSG_ERR_PressVap"},
    {55, "MSG_ERR_PressCol"},
    {56, "MSG_ERR_Press_Vap"},
    {57, "MSG_ERR_Press_Vap_Recom"},
    {58, "MSG_ERR_Press_Coll"},
    {59, "MSG_ERR_Press_Coll_Recom"},
    {60, "MSG_ERR_Press_Diff"},
    {61, "MSG_ERR_Press_Diff_Recom"},
    {62, "MSG_ERR_Tightness"},
    {63, "MSG_ERR_RPM_Scaler"},
    {64, "MSG_ERR_RPM_Scaler_Only"},
    {65, "MSG_ERR_RPM_Scaler_Recom"},
    {66, "MSG_ERR_AutoCalibr"},
    {67, "MSG_ERR_Connect"},
    {100, "MSG_OK_Default"},
    {101, "MSG_OK_Petrol_Inject"},
    {102, "MSG_OK_Temp_Sensor"},
    {103, "MSG_OK_Press_Sensor"},
    {104, "MSG_OK_Press_Vap"},
    {105, "MSG_OK_Press_Coll"},
    {106, "MSG_OK_Press_Diff"},
    {107, "MSG_OK_Tightness"},
    {108, "MSG_OK_Injection"},
    {109, "MSG_OK_Temp_Vap"},
    {110, "MSG_OK_RPM_Scaler"},
    {111, "MSG_OK_RPM_Scaler_Only"},
    {112, "MSG_OK_AutoCalibr"},
};

}  // namespace

QString Wizard_Message_Key(int code)
{
    for (const auto& [number, key] : Message_Keys)
        if (number == code)
            return QLatin1String(key);
    return {};
}

QString Wizard_Message_Text(int code)
{
    const QString key = Wizard_Message_Key(code);
    // Code 0 has no row, so it gives an empty text without asking the language lookup.
    return key.isEmpty() ? QString() : Lang_Text(key);
}

QColor Wizard_Message_Colour(int code)
{
    // 51 needs no case of its own, because the default is already white.
    switch (code) {
    case 52:
    case 54:
        return QColor(0, 0, 255);
    case 53:
        return QColor(255, 255, 0);
    default:
        return QColor(255, 255, 255);
    }
}

}  // namespace drova
