/*
 * Holds the clients database window's built-in texts, handed out as a whole or looked up one key
 * at a time.
 */
#include "frame/dtb_default_text.h"

#include <array>

namespace {

// The size must match the number of rows: a larger one compiles but leaves pairs with null
// pointers at the end.
constexpr std::array<Default_Text_Pair, 12> dtb_pairs{{
    {"Form_DTB", "Clients database"},
    {"Label_DTB_Comments", "Comments"},
    {"Button_DTB_Car_Num", "Number"},
    {"Button_DTB_Car_Model", "Model"},
    {"Button_DTB_Car_Engine", "Engine"},
    {"Button_DTB_Car_Jet", "Jet"},
    {"Button_DTB_Save_Date", "Save date"},
    {"Button_DTB_Mounting_Date", "Installation date"},
    {"Button_DTB_User_Name", "Name"},
    {"Button_DTB_User_Phone", "Phone"},
    {"Button_DTB_User_Address", "Address"},
    {"Button_DTB_Load", "Load"},
}};

}  // namespace

std::span<const Default_Text_Pair> DTB_Default_Pairs()
{
    return dtb_pairs;
}

void DTB_Default_Text(const QString& key, QString& result)
{
    Find_Default_Text(dtb_pairs, key, result);
}
