#pragma once
// The one gate through which a car number becomes a file name. Car numbers
// come typed by the user, chosen in a file dialog, read from the settings or
// clients database, or sent by the ECU; every one of them passes here before
// it names a file, so none can reach outside the configuration folder, hit a
// device name or make a file that a Windows workshop could not copy.

#include <QByteArray>
#include <QString>

// Characters of the car name the ECU keeps.
inline constexpr int Car_Num_Max_Length = 8;

enum class Car_Name_Fault {
    None,
    Empty,
    Too_Long,          // more than the ECU keeps
    Separator,         // '/' or '\'
    Dot_Name,          // "..", or a leading dot (hidden, never listed)
    Control_Char,
    Forbidden_Char,    // < > : " | ? *
    Reserved_Name,     // CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1..COM9, LPT1..LPT9, COM and LPT with ¹ ² ³,
                       // also with blanks before the extension
    Trailing_Dot_Or_Blank,  // Windows drops them, so the name would change
    Not_In_ECU_Code_Page,   // a car number the ECU cannot keep (Windows-1251, 0xFF ends it)
};

// What the name is for. A car number is also written to the ECU, so it must
// fit there; a file that already exists (the settings' last file, a clients
// database row, a history copy) may be longer.
enum class Car_Name_Use { Car_Number, Existing_File };

// Checks a car number (Car_Number) or a whole file name with its extension
// (Existing_File; the device-name rule looks at the part before the first dot).
Car_Name_Fault Car_Name_Check(const QString& name, Car_Name_Use use);

// The message that refuses a name, in English (names of files are not translated).
QString Car_Name_Fault_Text(Car_Name_Fault fault, const QString& name);

// "<number>.cfg" for a valid car number; empty, with the refusal in *message, otherwise.
QString Car_Number_File_Name(const QString& number, QString* message = nullptr);

// True when a chosen or stored file name may be used in the configuration
// folder; otherwise false with the refusal in *message.
bool Car_File_Name_Valid(const QString& file_name, QString* message = nullptr);

// The car name of the ECU's car-name answer: bytes 2..9, up to the first 0x00
// or 0xFF, one Windows-1251 character a byte. Empty when byte 2 ends it or the
// answer is too short to hold it.
QString Car_Name_From_Answer(const QByteArray& answer);
