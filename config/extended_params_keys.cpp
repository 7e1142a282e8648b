/*
 * Moves the extended parameters between the configuration record and the open key/value store, and
 * adds the ECU's current errors there. One table ties each file key to an int or bool field of the
 * record. Reading, saving and listing the order all walk it, so a new row is read and, unless
 * marked as not written, also saved and ordered. Key names follow CNG_On at the moment of each
 * call, so a lambda pair saved in one state is not found when read in the other. The error entries
 * come from a second table, matched against the two error bytes and the feature gates.
 */
#include "config/extended_params_keys.h"

#include "config/car_file_ranges.h"
#include "config/config_file_hooks.h"
#include "record/configuration_record.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "link/link_state.h"
#include "link/live_status.h"

namespace {

using C = Configuration_Class;

// A row sets either Number or Flag and leaves the other null. The walkers take the bool path when
// Flag is set and otherwise use Number unchecked, so a row with neither would go through a null
// member pointer.
struct Ext_Key {
    const char* Key;
    int C::*Number = nullptr;
    bool C::*Flag = nullptr;
    // Only saving and ordering heed this; reading takes the row either way.
    bool Written = true;  // false: the base writer writes it
};

constexpr Ext_Key Number(const char* key, int C::*field, bool written = true)
{
    return Ext_Key{key, field, nullptr, written};
}
constexpr Ext_Key Flag(const char* key, bool C::*field, bool written = true)
{
    return Ext_Key{key, nullptr, field, written};
}

// Placeholders of the lambda pair, named by CNG_On when used.
constexpr const char* Lambda_Support = "<support>";
constexpr const char* Lambda_Influence = "<influence>";

// The file order; it is the format workshops exchange.
constexpr Ext_Key Keys[] = {
    Flag("GP_RPM_Temp", &C::GP_RPM_Temp, false),
    Number("GP_RPM_Petrol", &C::GP_RPM_Petrol, false),
    Number("GP_RPM_Gas", &C::GP_RPM_Gas, false),
    Number("RPM_Sensitiv", &C::RPM_Sensitiv),
    Number("RPM_Filter", &C::RPM_Filter),
    Flag("RPM_AutoFilter", &C::RPM_AutoFilter),
    Number("SaveMap_RPM_From", &C::SaveMap_RPM_From),
    Number("SaveMap_RPM_To", &C::SaveMap_RPM_To),
    Number("RPM_CollPress_1", &C::RPM_CollPress_1),
    Number("RPM_CollPress_2", &C::RPM_CollPress_2),
    Number("RPM_CollPress_3", &C::RPM_CollPress_3),
    Number("Supp_CollPress", &C::Supp_CollPress),
    Number("Infl_CollPress_B0", &C::Infl_CollPress_B0),
    Number("Infl_CollPress_S0", &C::Infl_CollPress_S0),
    Number("Infl_CollPress_B1", &C::Infl_CollPress_B1),
    Number("Infl_CollPress_S1", &C::Infl_CollPress_S1),
    Number("Infl_CollPress_B2", &C::Infl_CollPress_B2),
    Number("Infl_CollPress_S2", &C::Infl_CollPress_S2),
    Number("Infl_CollPress_B3", &C::Infl_CollPress_B3),
    Number("Infl_CollPress_S3", &C::Infl_CollPress_S3),
    Number("Supp_DiffPress", &C::Supp_DiffPress),
    Number("Infl_DiffPress_B", &C::Infl_DiffPress_B),
    Number("Infl_DiffPress_S", &C::Infl_DiffPress_S),
    Number("Supp_TempGas", &C::Supp_TempGas),
    Number("Infl_TempGas_B", &C::Infl_TempGas_B),
    Number("Infl_TempGas_S", &C::Infl_TempGas_S),
    Number(Lambda_Support, &C::Supp_Lambda),
    Number(Lambda_Influence, &C::Infl_Lambda),
    Flag("LPG_on", &C::LPG_on),
    Flag("CNG_Variator", &C::CNG_Variator),
    Number("Petrol_Filter", &C::Petrol_Filter),
    Flag("Petrol_Filter_ON", &C::Petrol_Filter_ON),
    Flag("Petrol_Pass_ON", &C::Petrol_Pass_ON),
    Number("PG_Preheating_ms", &C::PG_Preheating_ms),
    Number("GP_TempVap", &C::GP_TempVap),
    Flag("Inject_Auto", &C::Inject_Auto),
    Number("Inject_AutoTempGas", &C::Inject_AutoTempGas),
    Flag("Auto_Corr_MAP", &C::Auto_Corr_MAP),
    Flag("GP_Link", &C::GP_Link),
    Flag("RPM_Virtual", &C::RPM_Virtual),
    Flag("Inject_PMC", &C::Inject_PMC),
    Flag("Inject_SC", &C::Inject_SC),
    Flag("Inject_Corr", &C::Inject_Corr),
    Number("Inject_Corr_Count", &C::Inject_Corr_Count),
    Number("Inject_Corr_Factor", &C::Inject_Corr_Factor),
    Flag("PG_Petrol_Valve", &C::PG_Petrol_Valve),
    Flag("PG_GAS_Accident", &C::PG_GAS_Accident),
    Flag("MAZDA_ON_Inject", &C::MAZDA_ON_Inject),
    Number("MAZDA_Factor_Inject", &C::MAZDA_Factor_Inject),
    Number("GAS_Accident_Count", &C::GAS_Accident_Count),
    Number("GP_Pressure_High", &C::GP_Pressure_High),
    Flag("GP_RPM_Petrol_Idle_ON", &C::GP_RPM_Petrol_Idle_ON),
    Number("GP_RPM_Petrol_Idle", &C::GP_RPM_Petrol_Idle),
    Flag("GP_Cut_Off_Mode_Time_ON", &C::GP_Cut_Off_Mode_Time_ON),
    Number("GP_Cut_Off_Mode_Time", &C::GP_Cut_Off_Mode_Time),
    Number("Petrol_Filter_Factor", &C::Petrol_Filter_Factor),
};

// The lambda pair works on the supply voltage on CNG firmware, and is filed
// under its own names then.
QString Key_Name(const Ext_Key& k)
{
    // Compares addresses, not text: the rows hold these very pointers, so a row spelling out the
    // same characters might not match. The placeholder text itself never reaches a file.
    if (k.Key == Lambda_Support)
        return CNG_On ? QStringLiteral("Supp_Power") : QStringLiteral("Supp_Lambda");
    if (k.Key == Lambda_Influence)
        return CNG_On ? QStringLiteral("Infl_Power") : QStringLiteral("Infl_Lambda");
    return QString::fromLatin1(k.Key);
}

// One possible line of the error list: it is written when Bit is set in the chosen byte and the
// gate named by When is open.
struct Error_Entry {
    bool Temp;            // ErrTemp_Flags, else ErrPress_Flags
    std::uint8_t Bit;
    // Link_Label rows need GP_Link_Enabled, KS rows need ERR_KS_On.
    enum Gate { Always, Link_Label, KS } When;
    const char* Text_Key;
    const char* Remark;
};

// The row order decides the numbering of the entries. Press bit 0x02 has two rows on purpose of
// its two texts, so that one bit yields two numbered entries with the same remark.
constexpr Error_Entry Error_Entries[] = {
    {true, 0x01, Error_Entry::Always, "Memo_ERR_TempVap_Current_1", "ErrTemp 01"},
    {true, 0x10, Error_Entry::Always, "Memo_ERR_TempGas_Current_1", "ErrTemp 10"},
    {false, 0x01, Error_Entry::Always, "Memo_ERR_PressVap_Current_1", "ErrPress 01"},
    {false, 0x10, Error_Entry::Always, "Memo_ERR_PressCol_Current_1", "ErrPress 10"},
    {false, 0x02, Error_Entry::Link_Label, "Memo_ERR_Link_Inject_1", "ErrPress 02"},
    {false, 0x02, Error_Entry::Link_Label, "Memo_ERR_Link_Inject_2", "ErrPress 02"},
    {false, 0x04, Error_Entry::Link_Label, "Memo_ERR_Press_Leakage_Gas", "ErrPress 04"},
    {false, 0x08, Error_Entry::Link_Label, "Memo_ERR_Short_Circuit", "ErrPress 08"},
    {false, 0x20, Error_Entry::KS, "Memo_ERR_KS_Program", "ErrPress 20"},
    {false, 0x40, Error_Entry::KS, "Memo_ERR_KS_Config", "ErrPress 40"},
    {false, 0x80, Error_Entry::KS, "Memo_ERR_KS_Calibr", "ErrPress 80"},
};

}  // namespace

// Fills the global record directly and marks nothing as changed. Influences are clamped by field
// only; fitting them to their supports is left to the limiters, which this does not call.
void CFG_Ext_Read_Keys()
{
    Configuration_Class& c = Configuration;
    for (const Ext_Key& k : Keys) {
        const QString key = Key_Name(k);
        if (k.Flag) {
            if (Key_Read_Bool(key))
                c.*k.Flag = Key_Bool;
        } else if (Key_Read_Int(key)) {
            // The bounds depend on the field, which is why the member pointer goes along with the
            // parsed number.
            c.*k.Number = Car_File_Clamp(k.Number, Key_Int);
        }
    }
}

// Works from the record passed in, not the global one, so a caller can save another record; only
// the lambda names still depend on the global CNG_On.
void CFG_Ext_Write_Keys(const Configuration_Class& c)
{
    for (const Ext_Key& k : Keys) {
        if (!k.Written)
            continue;
        const QString key = Key_Name(k);
        const QString value = k.Flag ? Bool_Text(c.*k.Flag) : QString::number(c.*k.Number);
        // The remark is looked up under the final key name, so on CNG firmware the lambda support
        // takes Supp_Power_Rem instead of Supp_Lambda_Rem.
        Key_Set(key, value, Lang_Lookup(key + QStringLiteral("_Rem")));
    }
}

// Uses the same filter and the same naming as CFG_Ext_Write_Keys; the two must stay alike for the
// order to describe what is saved.
QStringList CFG_Ext_Key_Order()
{
    QStringList out;
    for (const Ext_Key& k : Keys)
        if (k.Written)
            out << Key_Name(k);
    return out;
}

void CFG_Write_Error_Keys()
{
    const std::uint8_t temp = ErrTemp_Flags;
    const std::uint8_t press = ErrPress_Flags;
    // The checksum flag in the temperature byte is no sensor error.
    const bool temp_none = temp == 0 || (ERR_KS_On && temp == 0x80);
    if (temp_none && press == 0)
        return;
    // The injector-link errors exist on firmware whose link option the gates enabled.
    const bool link = GP_Link_Enabled;
    // Counts written entries, not table rows, so the numbers have no gaps. With temp 0x10, press
    // 0x22, the link enabled and ERR_KS_On off, the gas temperature row becomes 1, the two rows of
    // bit 0x02 become 2 and 3, and bit 0x20 is skipped by its gate.
    int n = 0;
    for (const Error_Entry& e : Error_Entries) {
        if (!((e.Temp ? temp : press) & e.Bit))
            continue;
        if ((e.When == Error_Entry::Link_Label && !link) || (e.When == Error_Entry::KS && !ERR_KS_On))
            continue;
        ++n;
        Key_Set(QStringLiteral("Total error %1").arg(n), Lang_Lookup(QString::fromLatin1(e.Text_Key)),
                QString::fromLatin1(e.Remark));
    }
}
