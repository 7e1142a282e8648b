/*
 * Decides whether a firmware version may be loaded into the connected ECU, words the versions for
 * display and chooses what the loader button does. Versions are whole numbers, a hundred times the
 * printed value, so 235 is family 2, minor 35. The rules give a verdict that carries its own
 * permitted range, the list of refused versions can then overrule it, and the range text is built
 * from that verdict.
 */
#include "tools/loader_version.h"

#include <QLocale>

#include <algorithm>

#include "link/firmware_versions.h"

namespace {

Version_Verdict Refused(int first, int last)
{
    return {.Accepted = false, .Message = true, .Range_Line = true, .First = first, .Last = last};
}

// The versions an ECU family may be loaded with.
Version_Verdict Family_Refusal(int major)
{
    switch (major) {
    case 1:
    case 2: return Refused(230, 300);
    case 3: return Refused(301, 399);
    case 4: return Refused(400, 499);
    case 5: return Refused(500, 599);
    case 6:
    case 7: return Refused(600, 799);
    case 8: return Refused(800, 900);
    // First and Last both 0 mean no known range; Version_Range_Text then leaves the numbers out.
    default: return Refused(0, 0);
    }
}

// The version rules alone.
Version_Verdict Version_Rules_Verdict(int ecu_version, int file_version, bool type_match, bool check_ticked)
{
    const Version_Verdict accepted{.Accepted = true};
    const int major = ecu_version / 100;
    const int minor = ecu_version % 100;
    const int file_major = file_version / 100;
    if (!type_match)
        return Family_Refusal(major);
    // Without the tick the version is accepted unseen, except for families 2, 3 and 8, which are
    // compared in either case.
    if (!check_ticked && major != 2 && major != 3 && major != 8)
        return accepted;
    if (major >= 4 && major <= 8) {
        // The minor numbers 00..09 and 10..99 are two lines that never mix.
        const int split = major * 100 + 10;
        // For ECU 512 the split is 510: file 530 is accepted, while 507 is refused with the range
        // 510 to 599.
        if (file_major == major && (file_version < split) == (ecu_version < split))
            return accepted;
        return minor < 10 ? Refused(major * 100, major * 100 + 9) : Refused(major * 100 + 10, major * 100 + 99);
    }
    if (major < 4) {
        // Below family 3 a file version under 100 passes as well, which includes the 0 of a file
        // without an info record.
        if (file_major == major || (major < 3 && file_major == 0))
            return accepted;
        return major < 3 ? Refused(230, 300) : Refused(301, 399);
    }
    // A family this program does not know: refused, and told so.
    return {.Accepted = false, .Message = true};
}

}  // namespace

Version_Verdict Firmware_Version_Verdict(int ecu_version, int file_version, bool type_match, bool check_ticked,
                                         std::span<const int> refused)
{
    Version_Verdict v = Version_Rules_Verdict(ecu_version, file_version, type_match, check_ticked);
    // Overrules even an accepted version, but leaves the message and range set by the rules as
    // they are.
    if (std::find(refused.begin(), refused.end(), file_version) != refused.end()) {
        v.Accepted = false;
        v.File_Error = true;
    }
    return v;
}

QString Version_Range_Text(const Version_Verdict& v, const QString& from, const QString& to)
{
    QString text = from + QLatin1Char(' ');
    if (v.First != 0 || v.Last != 0)
        text += Version_Dot_Text(v.First) + QLatin1Char(' ') + to + QLatin1Char(' ') + Version_Dot_Text(v.Last);
    return text;
}

QString Version_Dot_Text(int version)
{
    return QString::number(version / 100) + QLatin1Char('.') + Two_Digit_Text(version % 100);
}

QString Two_Digit_Text(int number)
{
    return number < 10 ? QStringLiteral("0") + QString::number(number) : QString::number(number);
}

// Drops trailing zeros, unlike Version_Dot_Text: 230 gives "2.3" here and "2.30" there.
QString Loader_Version_Text_Of(int version)
{
    // Shortest decimal form, with a point whatever the system's locale.
    return QLocale::c().toString(version / 100.0, 'g', 12);
}

Loader_Button_Action Loader_Button_Decision(int ecu_version, bool connected, bool script_family)
{
    // A known version is enough to open the window even when the ECU is no longer connected.
    if (ecu_version >= Firmware_Loader_First)
        return connected && script_family ? Loader_Button_Action::Queue_Prelude : Loader_Button_Action::Show_Window;
    if (ecu_version == 0 && !connected)
        return Loader_Button_Action::Show_Window;
    // Below 2.30, or connected and not yet identified.
    return Loader_Button_Action::Nothing;
}
