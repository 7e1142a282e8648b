// The automatic calibration's cylinder groups ("14+25+36") come from the
// settings file, which is edited by hand: any bytes load without a fault for
// every cylinder count; a group string the check lets through has digits of
// existing cylinders, each once, in one to six non-empty groups, and the run
// puts them on gas group by group (each step's cylinders are those of the
// groups so far); any other string, should a run still walk it, ends after at
// most one step per character.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

#include "fuzz_target.h"
#include "fuzz_input.h"
#include "fuzz_work_folder.h"
#include "config/acb_script.h"
#include "config/acb_state.h"
#include "frame/key_file.h"
#include "frame/settings.h"
#include "frame/work_paths.h"

namespace fuzz_acb_groups {

namespace {

struct Fixture : Fuzz_Work_Folder {
    Fixture() : Fuzz_Work_Folder("acb_groups", 1, true)
    {
        Settings_Create();
        Settings_Default();
    }
};

// What the check promises about a string it lets through.
void Check_Valid(const QString& groups, int cylinders)
{
    const int usable = cylinders == 7 ? 6 : std::min(cylinders, 8);
    const QStringList parts = groups.split(QLatin1Char('+'));
    if (parts.size() < 1 || parts.size() > 6)
        std::abort();
    bool used[10] = {};
    for (const QString& part : parts) {
        if (part.isEmpty())
            std::abort();
        for (const QChar c : part) {
            const int digit = c.unicode() - '0';
            if (digit < 1 || digit > usable || used[digit])
                std::abort();
            used[digit] = true;
        }
    }
}

// The cylinders a run has on gas at each step, from the string as given.
QStringList Walk(const QString& groups)
{
    ACB_Run_String = groups;
    ACB_Str_Pos = 0;
    ACB_Step = 0;
    QStringList taken;
    for (qsizetype step = 0; !ACB_Next_Group(); ++step) {
        if (step > groups.size())
            std::abort();  // a walk that does not end
        taken << ACB_Group_Cylinders;
    }
    return taken;
}

}  // namespace

ZELMAR_FUZZ_TARGET(acb_groups)(const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;
    const Fuzz_Input<1> in(data, size);
    const int counts[] = {4, 5, 6, 7, 8, 1 + in.Head[0] % 12};
    const int cylinders = counts[in.Head[0] % std::size(counts)];
    fixture.Put(Ini_File_Name,
                QByteArray(reinterpret_cast<const char*>(in.Rest), static_cast<qsizetype>(in.Rest_Size)));

    // As the program reads them: at start-up, after a cylinder count, on Load.
    Settings_Class& s = *Settings;
    s.ACB_Cylinders = cylinders;
    Settings_Default_ACB_Script();
    if (Key_File_Load(Ini_File_Name)) {
        Settings_Load_ACB();
        Key_File_Close();
    }
    QStringList strings{s.ACB_Script};
    if (Key_File_Load(Ini_File_Name)) {
        Settings_Load_ACB_Script(false);
        Key_File_Close();
        strings << s.ACB_Script;
    }
    for (const QString& groups : strings) {
        const QStringList taken = Walk(groups);
        for (int n = 1; n <= 9; ++n) {
            if (!ACB_Group_String_Valid(groups, n))
                continue;
            Check_Valid(groups, n);
            QStringList expected;
            QString so_far;
            for (const QString& group : groups.split(QLatin1Char('+')))
                expected << (so_far += group);
            if (taken != expected)
                std::abort();
        }
    }
    return 0;
}

}  // namespace fuzz_acb_groups
