/*
 * Keeps the loader window's built-in English texts in a table fixed at compile time.
 * Loader_Default_Pairs hands out the whole table, and Loader_Default_Text has Find_Default_Text
 * look up one key in it. Two texts carry place markers that a caller has to fill:
 * Loader_Closed_Mid_Transfer takes the records done, the records in all and the file name, in that
 * order, while in Loader_Closed_Before_Transfer %1 is the file name.
 */
#include "frame/loader_default_text.h"

#include <array>

namespace {

// The window's captions, prompts and messages. The closing text is the
// workshop's main table's too, which answers first there.
constexpr std::array<Default_Text_Pair, 23> loader_pairs{{
    {"Form_Loader", "Loader"},
    {"Label_Connect_Loader", "Connect with loader"},
    {"Panel_Connect_Loader", "Connection, version"},
    {"Panel_Desconnect_Loader", "No connection"},
    {"GroupBox_Loader", "Loaded file inforamation"},
    {"Label_Loader_File_Name", "Name"},
    {"Label_Loader_File_Data", "Data"},
    {"Label_Loader_File_Ver", "Version"},
    {"Label_Loader_Prompt", "The present ECU cannot change the program. Available only from version"},
    {"Label_Loader_Check_Version", "auto checking version"},
    {"Loader_Save_CFG", "Configuration data is saved to a file"},
    {"Loader_File_Error", "Error in file"},
    {"Compatible_File_Error", "Not compatible system and HEX file"},
    {"Loader_Error_Version_From", "It is possible to download the program into ECU to beginning with versions"},
    {"Loader_Error_Version_To", "and up to"},
    {"Button_Loader_Browse", "Browse"},
    {"Button_Loader_Load", "Load"},
    {"Button_Loader_Exit", "Exit"},
    {"Label_Loader_Prompt_off",
     "Turn the ignition off and wait desconnect of the program. PROGRAM DOES NOT CLOSE ! NOT DISCONNECT ADAPTER !"},
    {"Label_Loader_Prompt_on",
     "Switch on the ignition and after the connection, select the file by clicking \"Browse\""},
    {"URL_Msg_Loader_Close", "The window will close after"},
    {"Loader_Closed_Mid_Transfer",
     "The program closed during a firmware transfer: the boot loader took %1 of the %2 records of \"%3\". The ECU "
     "holds no whole program now and stays in its boot loader. To go on: start the program, open the Loader, switch "
     "the ignition on, choose the same file with Browse and press Load. The car's configuration was kept in "
     "\"Temp.cfg\"."},
    {"Loader_Closed_Before_Transfer",
     "The program closed after Load, before the boot loader took any of \"%1\": nothing of the new program was "
     "written. To go on: start the program, open the Loader, switch the ignition on, choose the same file with "
     "Browse and press Load. The car's configuration was kept in \"Temp.cfg\"."},
}};

}  // namespace

// The span points into an array with static storage, so it stays valid for the whole run and
// copies no pair.
std::span<const Default_Text_Pair> Loader_Default_Pairs()
{
    return loader_pairs;
}

// The text comes back through result; for a key found or not, it holds what Find_Default_Text
// leaves there.
void Loader_Default_Text(const QString& key, QString& result)
{
    Find_Default_Text(loader_pairs, key, result);
}
