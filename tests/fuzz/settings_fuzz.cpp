// The settings file is edited by hand and copied between machines: any bytes
// must load without a fault and leave values the program can work with, and
// what a load took must be written back so that the next load takes the same:
// a save after the second load writes the same file as the save after the first.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"
#include "fuzz_work_folder.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/work_paths.h"

namespace fuzz_settings {

namespace {

// The work folder's files are kept in memory: the program's own readers and
// savers run, without a disk write and flush for every save.
Fuzz_Work_Folder& Fixture()
{
    static Fuzz_Work_Folder fixture("settings", 3, true);
    return fixture;
}

// The ranges the rest of the program relies on after any load.
bool Usable(const Settings_Class& s)
{
    return s.GEN_Averaging_Num >= 1 && s.GEN_Averaging_Num <= 100 && s.PID_Averaging_Num >= 1 &&
           s.PID_Averaging_Num <= 100 && s.Hint_Length >= 1 && s.Page_Number >= 0 && s.Page_Number <= 7 &&
           s.Reply_Delay >= 0 && s.Delay_Compensation >= 0 && s.Reply_Delay + s.Delay_Compensation >= 1 &&
           s.OSC_Max_mls >= 1 && s.OSC_Max_mls <= 32 && s.OSC_Max_RPM >= 500 && s.OSC_Max_RPM <= 8000 &&
           s.OSC_Max_Deg >= 1 && s.OSC_Max_Deg <= 1540 && s.OSC_Max_Bar >= 1 && s.OSC_Max_Bar <= 255;
}

// A fresh start-up's load of the file as it is now, then a save of everything.
QByteArray Load_And_Save()
{
    Settings_Create();
    Settings_Default();
    Settings_Load();
    if (!Usable(*Settings))
        std::abort();
    Settings_Read_Language_Font();
    Listed_Language(Settings->Language);
    Wrap_Text(Settings->Firm_Address);
    if (!Settings_Save_All(Settings->Page_Number))
        std::abort();
    return Fixture().Get(Settings_File_Name());
}

}  // namespace

ZELMAR_FUZZ_TARGET(settings)(const std::uint8_t* data, std::size_t size)
{
    Fuzz_Work_Folder& fixture = Fixture();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Branded builds read the contact texts from the file, standard ones not.
    Work_Paths_Init(fixture.folder, fixture.folder + ((size & 1) ? QStringLiteral("/Branded") : QStringLiteral("/ZelmarGAS")));
    Set_Current_Profile((size & 2) ? Program_Profile::Installer() : Program_Profile::Workshop());
    fixture.Put(Ini_File_Name, bytes);

    const QByteArray first = Load_And_Save();
    const QByteArray second = Load_And_Save();
    if (first != second) {
        std::fprintf(stderr, "first save:\n%s\nsecond save:\n%s\n", first.constData(), second.constData());
        std::abort();
    }
    Settings_Exit_Write(Settings->Page_Number);
    Load_And_Save();
    return 0;
}

}  // namespace fuzz_settings
