/*
 * Keeps one window's built-in English texts as a constant table of key and text pairs, offered
 * whole as a view or one text at a time by key. Both ways read the same table, so an edited pair
 * changes both.
 */
#include "frame/lambda_default_text.h"

#include <array>

namespace {

// The lambda corrector window's own texts.
constexpr std::array<Default_Text_Pair, 24> lambda_pairs{{
    {"Form_Lambda", "Lambda sensor corrector"},
    {"Button_CFG_Lambda_Corrector", "Corrector. Mode"},
    {"Button_CFG_Lambda_Translation", "Translation"},
    {"Button_CFG_Lambda_Emulation", "Emulation"},
    {"Button_CFG_Lambda_Correction", "Correction"},
    {"Label_Lambda_Input", "Input signal"},
    {"Label_Lambda_Output", "Output signal"},
    {"Label_Lambda_Period", "Period"},
    {"Lambda_Settings_On", "Show corrector settings"},
    {"Lambda_Settings_Off", "Hide corrector settings"},
    {"GroupBox_Lambda_Mode", "Corrector work mode"},
    {"GroupBox_Lambda_Work", "Work on"},
    {"Label_Lambda_Gas", "Gas"},
    {"Label_Lambda_Petrol", "Petrol"},
    {"GroupBox_Lambda_Set_Emulation", "Settings emulation mode"},
    {"Label_Lambda_Set_Emul_DutyCycle", "Duty Cycle"},
    {"GroupBox_Lambda_Set_Correction", "Settings correction mode"},
    {"Label_Lambda_Set_Corr_Range", "Range"},
    {"Label_Lambda_Set_Corr_Factor", "Factors"},
    {"Label_Lambda_Set_Corr_Same", "Same factors"},
    {"Label_Lambda_Set_Corr_Rich", "make to rich"},
    {"Label_Lambda_Set_Corr_Poor", "make to lean"},
    {"Label_Lambda_Set_Corr_Without", "without correction"},
    {"Liambda_Corr_Hint", "Setting modes corrector lambda sensor (Translation, Emulation, Correction with a choice of up to 3 zones with different parameters)"},
}};

}  // namespace

// The span refers to the table itself, which has static storage, so it stays valid after the
// return. Its length is the declared 24: a 25th pair without raising that number does not compile,
// while a number set too high adds value-initialized pairs at the end.
std::span<const Default_Text_Pair> Lambda_Default_Pairs()
{
    return lambda_pairs;
}

// The text comes back through result; Find_Default_Text does the search, so it also decides what
// an unknown key leaves there.
void Lambda_Default_Text(const QString& key, QString& result)
{
    Find_Default_Text(lambda_pairs, key, result);
}
