#pragma once
// The ECU's identification: the chain family's probe answer and the script
// family's identification block, the version text as a number, the display
// name of the ECU type, and the protocol-level check.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The chain family answers its probe with the whole identification.
inline constexpr int Chain_Probe_Answer_Len = 43;
// The script family answers its probe with [class, '!', n, sum]; the
// identification then comes as n + 3 bytes.
inline constexpr int Script_Probe_Answer_Len = 4;
// The fixed part of the script family's identification: up to the five block
// lengths, then the sum. A shorter one is refused.
inline constexpr int Script_ID_Min_Len = 45;
// Protocol level of a chain-family answer that is to be ignored.
inline constexpr int Protocol_Level_Ignore = 255;
// Above this level the program is older than the ECU.
inline constexpr int Protocol_Level_Max = 30;

struct ECU_Identification {
    QString Name;     // blanks and control characters trimmed
    QString Date;
    QString Version;  // "x.yy"
    int Protocol_Level = 0;
    int Work_Gas = 0;
    int Work_Petrol = 0;
    std::uint8_t Block_Len_Data = 0;
    std::uint8_t Block_Len_CFG = 0;
    std::uint8_t Block_Len_CLB = 0;
    std::uint8_t Block_Len_MAP = 0;
    std::optional<std::uint8_t> Block_Len_Cyl;  // the script family only
    std::optional<int> Gas_Accidents;           // when the script family's answer holds it
};

// The chain family's 43-byte probe answer [0x35, '!', ...]; none for any other frame.
std::optional<ECU_Identification> Decode_Chain_Probe_Answer(const std::uint8_t* frame, int count);
// The script family's identification [0x17, '0', ...] of count bytes; none
// when it is shorter than its fixed part or has another header. The
// gas-accident counter is read only as far as the frame holds it.
std::optional<ECU_Identification> Decode_Script_ID_Block(const std::uint8_t* frame, int count);
// What a script-family identification sets: the program's name, date and
// version (and ECU_Version), the work hours, the block lengths, the accident
// count; not the firmware gates.
void Take_Script_Identity(const ECU_Identification& id);
// Whether n, from the script family's probe answer, announces an
// identification long enough to decode.
bool Script_ID_Len_Valid(int n);

// Version text "x.yy" -> x * 100 + yy ("2.5" is 205, "4" is 4); 0 when it is no number.
int Parse_Version_Text(const QString& text);
// The display name of an ECU type name (blanks and letter case ignored):
// "Kestra" or "Kestra4" -> names[0], "Kestra6" -> names[1], "ZArivozo4",
// "ZArivozo6", "ZArivozo8" -> names[2..4]; "Unknow" for any other.
QString ECU_Model_Name_Of(const QString& name, const std::array<QString, 5>& names);

// Decode Receiv_Buf into the configuration's identity, the block lengths and
// the link state, then run the gates. False (and nothing changed) for an
// answer that cannot be an identification.
bool Receiv_Probe_Answer();  // chain family
bool Receiv_ID_Block();      // script family

// ECU_Version and ECU_Model_Text from the configuration's Program_Name and
// Program_Version (Program_Name becomes the display name).
void Parse_ECU_Version();
// Trims Program_Name and returns its display name.
QString Get_ECU_Model_Name();
// The name Parse_ECU_Version leaves for a model name: its display name, or
// empty for an empty one. The record is not touched.
QString ECU_Display_Name(const QString& program_name);
// The About page's identity and work counters.
void Show_Work_Hours();
// True after showing "Error_Version" when ECU_Protocol_Level is above 30.
bool Check_Protocol_Level();
