/*
 * Keeps the built-in English texts of the password window in a table fixed at compile time.
 * PSW_Default_Pairs gives out the whole table without copying it, and PSW_Default_Text has
 * Find_Default_Text search it for one key.
 */
#include "frame/psw_default_text.h"

#include <array>

namespace {

// The count is part of the type: a 25th pair does not compile until 24 is raised, and removing one
// without lowering it leaves an empty pair at the end, which PSW_Default_Pairs would hand out too.
constexpr std::array<Default_Text_Pair, 24> psw_pairs{{
    {"Form_PSW", "Setting password and control"},
    {"Label_PSW_Prompt", "Remaining free symbols"},
    {"Label_PSW_Input", "Enter password"},
    {"Label_PSW_pass2", "Repeat password"},
    {"Label_PSW_Date", "Setting date"},
    {"Label_PSW_Name", "By setting"},
    {"Label_PSW_Phone", "Phone"},
    {"Label_PSW_Comm", "Comments"},
    {"Button_PSW_Clr", "Delete"},
    {"Button_PSW_Set", "Establish"},
    {"Label_PSW_Incorrect", "Invalid password, try once more"},
    {"Label_PSW_Recom1", "otherwise it will be blocked can configure the device"},
    {"Label_PSW_Recom2", "to gain access to configuration management"},
    {"Label_PSW_Save", "Remember the password in your computer"},
    {"Button_PSW_Check", "Check"},
    {"Button_PSW_Default", "Reset your password and set to factory settings"},
    {"Label_PSW_Warning", "The password is not installed or removed"},
    {"Button_PSW_Setting", "Setting"},
    {"Button_PSW_Cancel", "Cancel"},
    {"Label_PSW_Ok", "Correct password"},
    {"Label_PSW_Set", "Password establish"},
    {"Label_PSW_Clr", "Password canceled"},
    {"Label_PSW_Def", "Password canceled and set to factory settings"},
    {"PSW_Not_Connected",
     "Nothing was sent: the password can be set, deleted or reset only while the ECU that keeps it is connected."},
}};

}  // namespace

std::span<const Default_Text_Pair> PSW_Default_Pairs()
{
    return psw_pairs;
}

void PSW_Default_Text(const QString& key, QString& result)
{
    Find_Default_Text(psw_pairs, key, result);
}
