/*
 * Turns a car number into a file name, refuses names that cannot serve as one, and reads a number
 * back out of an ECU answer. Car_Name_Check holds the rules and returns the first fault it meets.
 * The two functions that accept or refuse a name call it and, when the caller passed a message
 * pointer, have Car_Name_Fault_Text word the refusal. Car_Name_From_Answer only decodes: its
 * result has not been through the check. Nothing here keeps state or touches the disk.
 */
#include "config/car_name.h"

#include <QStringList>

#include "frame/language.h"
#include "platform/code_page.h"

namespace {

// The category test adds the controls 0x80 to 0x9F to the two ranges before it. The check and the
// message share this test, so a refused control is also one the message spells out.
bool Is_Control(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control;
}

// The slashes are absent because Car_Name_Check tests them first and gives them their own fault.
bool Is_Forbidden(QChar c)
{
    static const QString forbidden = QStringLiteral("<>:\"|?*");
    return forbidden.contains(c);
}

// Windows opens the device instead of a file for these names, whatever the
// extension and with blanks before it ("NUL .cfg" is NUL too). COM and LPT
// take the superscript digits as well.
bool Is_Reserved(const QString& name)
{
    // Cutting at the first dot and upper-casing makes "nul.tar.cfg" compare as "NUL".
    QString stem = name.section(QLatin1Char('.'), 0, 0).toUpper();
    while (stem.endsWith(QLatin1Char(' ')))
        stem.chop(1);
    static const QStringList fixed{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                   QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (fixed.contains(stem))
        return true;
    // The length test also guards stem[3] below; "COM" and "COM10" both leave here as ordinary
    // names.
    if (stem.size() != 4 || !(stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))))
        return false;
    const QChar digit = stem[3];
    return (digit >= QLatin1Char('1') && digit <= QLatin1Char('9')) || digit == QChar(0xB9) || digit == QChar(0xB2) ||
           digit == QChar(0xB3);
}

}  // namespace

Car_Name_Fault Car_Name_Check(const QString& name, Car_Name_Use use)
{
    if (name.isEmpty())
        return Car_Name_Fault::Empty;
    // The leftmost bad character decides the fault: "a?/b" is Forbidden_Char, not Separator.
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return Car_Name_Fault::Separator;
        if (Is_Control(c))
            return Car_Name_Fault::Control_Char;
        if (Is_Forbidden(c))
            return Car_Name_Fault::Forbidden_Char;
    }
    if (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("..")))
        return Car_Name_Fault::Dot_Name;
    // A car number is tested before its extension is added, so "12 " is refused, while "12 .cfg"
    // as an existing file passes this rule.
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return Car_Name_Fault::Trailing_Dot_Or_Blank;
    if (Is_Reserved(name))
        return Car_Name_Fault::Reserved_Name;
    if (use == Car_Name_Use::Car_Number && name.size() > Car_Num_Max_Length)
        return Car_Name_Fault::Too_Long;
    // The ECU keeps the number one Windows-1251 byte a character, and 0xFF
    // ends it there ('я'): a number it cannot hold would come back as another
    // car's and select that car's file.
    if (use == Car_Name_Use::Car_Number &&
        (!Can_Encode(name, Code_Page::Windows_1251) || Encode_Text(name, Code_Page::Windows_1251).contains('\xFF')))
        return Car_Name_Fault::Not_In_ECU_Code_Page;
    return Car_Name_Fault::None;
}

QString Car_Name_Fault_Text(Car_Name_Fault fault, const QString& name)
{
    // Control characters would not show; name them by code.
    QString shown;
    // A tab becomes <09>: two hex digits, padded with a zero.
    for (const QChar c : name)
        shown += Is_Control(c) ? QStringLiteral("<%1>").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    const QString quoted = QLatin1Char('"') + shown + QLatin1Char('"');
    switch (fault) {
    case Car_Name_Fault::None:
        return {};
    case Car_Name_Fault::Empty:
        return Lang_Text(QStringLiteral("Msg_Car_Num_Empty"));
    case Car_Name_Fault::Too_Long:
        return Lang_Text(QStringLiteral("Msg_Car_Num_Too_Long"))
            .arg(quoted)
            .arg(Car_Num_Max_Length);
    case Car_Name_Fault::Separator:
        return Lang_Text(QStringLiteral("Msg_Car_Num_Separator")).arg(quoted);
    case Car_Name_Fault::Dot_Name:
        return Lang_Text(QStringLiteral("Msg_Car_Num_Dots")).arg(quoted);
    case Car_Name_Fault::Control_Char:
        return Lang_Text(QStringLiteral("Msg_Car_Num_Control")).arg(quoted);
    case Car_Name_Fault::Forbidden_Char:
        return Lang_Text(QStringLiteral("Msg_Car_Num_Forbidden"))
            .arg(quoted);
    case Car_Name_Fault::Reserved_Name:
        return Lang_Text(QStringLiteral("Msg_Car_Num_Device")).arg(quoted);
    case Car_Name_Fault::Trailing_Dot_Or_Blank:
        return Lang_Text(QStringLiteral("Msg_Car_Num_Trailing")).arg(quoted);
    case Car_Name_Fault::Not_In_ECU_Code_Page:
        // The second argument is 'я', whose Windows-1251 byte is the 0xFF that the check refuses.
        return Lang_Text(QStringLiteral("Msg_Car_Num_Code_Page"))
            .arg(quoted, QString(QChar(0x044F)));
    }
    return {};
}

// An empty result can only mean refusal, since a valid number gives at least one character plus
// ".cfg". *message is written only then.
QString Car_Number_File_Name(const QString& number, QString* message)
{
    const Car_Name_Fault fault = Car_Name_Check(number, Car_Name_Use::Car_Number);
    if (fault != Car_Name_Fault::None) {
        if (message)
            *message = Car_Name_Fault_Text(fault, number);
        return {};
    }
    return number + QStringLiteral(".cfg");
}

// *message keeps its old content when the name is valid, so read it only after false.
bool Car_File_Name_Valid(const QString& file_name, QString* message)
{
    const Car_Name_Fault fault = Car_Name_Check(file_name, Car_Name_Use::Existing_File);
    if (fault != Car_Name_Fault::None && message)
        *message = Car_Name_Fault_Text(fault, file_name);
    return fault == Car_Name_Fault::None;
}

QString Car_Name_From_Answer(const QByteArray& answer)
{
    QByteArray bytes;
    for (int i = 2; i <= 9 && i < answer.size(); ++i) {
        // Where plain char is signed, 0xFF would read as -1 and never equal the end mark.
        const auto b = static_cast<unsigned char>(answer[i]);
        if (b == 0x00 || b == 0xFF)
            break;
        bytes.append(static_cast<char>(b));
    }
    return Decode_Text(bytes, Code_Page::Windows_1251);
}
