#pragma once
// Whether a firmware file of a version may go into the connected ECU, and
// the range of versions told when it may not.

#include <QString>

#include <span>

struct Version_Verdict {
    bool Accepted = false;
    bool Message = false;     // a refusal the user is told about
    bool Range_Line = false;  // the refusal has a second line: From, then the range
    int First = 0;            // the range (three-digit versions); 0 and 0: "From" alone
    int Last = 0;
    // A version no file may load (the program's refused versions): refused
    // as a faulty file, without a second line, after any message above.
    bool File_Error = false;
};

// ecu_version: the ECU's x*100 + yy (0 when none was identified); file_version
// the info record's (0 without one); type_match: the device letters agree;
// refused: versions refused in any case, after the rules.
Version_Verdict Firmware_Version_Verdict(int ecu_version, int file_version, bool type_match, bool check_ticked,
                                         std::span<const int> refused = {});

// "From 4.00 To 4.09" with the given texts, or "From " without a range.
QString Version_Range_Text(const Version_Verdict& v, const QString& from, const QString& to);

// 230 gives "2.30".
QString Version_Dot_Text(int version);
// 7 gives "07"; 10 and above unchanged.
QString Two_Digit_Text(int number);
// The boot loader's version byte as shown: 5 gives "0.05", 120 "1.2".
QString Loader_Version_Text_Of(int version);

// What the Loader button does: firmware from 2.30 opens the loader window,
// except that a connected ECU of the script family first goes to petrol
// through its prelude request; with no ECU ever identified (version 0) and
// none connected the window opens too. Older firmware opens nothing.
enum class Loader_Button_Action { Nothing, Show_Window, Queue_Prelude };
Loader_Button_Action Loader_Button_Decision(int ecu_version, bool connected, bool script_family);
