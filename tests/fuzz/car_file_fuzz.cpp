// Car files come from other workshops and hand edits: any bytes must load
// without a fault, and what a load put into the record must survive a save and
// a load of the saved file, so that the ECU is sent the same bytes after it:
// every parameter encoder gives the same result before the save and after the
// reload (a file the load refuses, one without any key of a car file, puts
// nothing there). A file that loads saves as it loaded: the saves after each reload
// have the bytes of the first.
//
// The whole logic library links in; the fixture sets up what the program's
// start-up would (settings, work folder with a temperature table, type lists).
// No page is placed, so the readers' calls into the configuration view are
// skipped. The work folder's files are kept in memory: the program's own
// readers and savers run, without a disk write and flush for every save.
#include <QByteArray>
#include <QDir>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_target.h"
#include "fuzz_input.h"
#include "fuzz_work_folder.h"
#include "record/calibration_curve.h"
#include "config/config_file.h"
#include "config/config_file_keys.h"
#include "record/config_file_state.h"
#include "config/configuration_defaults.h"
#include "record/configuration_record.h"
#include "record/type_tables.h"
#include "frame/key_file.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "link/firmware_gates.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "link/param_encoders.h"

namespace fuzz_car_file {

namespace {

struct Fixture : Fuzz_Work_Folder {
    Fixture() : Fuzz_Work_Folder("car_file", 7, true)
    {
        Settings_Create();
        Settings_Default();
        Settings->CFG_File_Path = folder;
        Type_Lists_Fill();
    }
};

// The state a load starts from, from the head of the input; the same before
// both loads. The gates follow the firmware, as they do after an
// identification or an earlier load.
struct Start_State {
    int Version = 0;
    bool Connected = false;
    bool Car_Num = false;
    bool Installer = false;
};

void Start_From(const Start_State& s)
{
    Link_State_Reset();
    CLB_Curve_Reset();
    Config_File_State_Reset();
    // Factors an installer's load keeps for its window go with it, as when the window closes.
    Car_File_Held_Drop();
    Configuration_Reset();
    Configuration_Default();
    Configuration_Initial_Types();
    ECU_Version = s.Version;
    Check_Version_Gates();
    ECU_Connected = s.Connected;
    Car_Num_Set = s.Car_Num;
    Set_Current_Profile(s.Installer ? Program_Profile::Installer() : Program_Profile::Workshop());
    Settings->Save_Load_Data = true;
    Settings->CFG_File_Path = Work_Dir;
}

struct Encoded {
    Encode_Status Status;
    Param_Triple Triple;
};

std::vector<Encoded> Encode_All()
{
    Encode_Context context = Current_Encode_Context(true);
    context.Inputs.Temperature_Table = context.Table ? &*context.Table : nullptr;
    std::vector<Encoded> out;
    for (int i = 0; i < Param_Encoder_Count; ++i) {
        Encoded e{};
        e.Status = Param_Encode(static_cast<Param_Encoder_Id>(i), context.Inputs, e.Triple);
        out.push_back(e);
    }
    return out;
}

// Saves the record into a new file of that name in the work folder: its bytes.
QByteArray Save_As(Fixture& fixture, const QString& name)
{
    const QString path = Work_Dir + name;
    fixture.Remove(path);
    Settings->CFG_File_Name = name;
    if (Configuration_Save_File() != CFG_Save_Result::Saved)
        std::abort();
    const auto saved = fixture.memory.Files.find(QDir::cleanPath(path));
    if (saved == fixture.memory.Files.end())
        std::abort();
    return saved->second;
}

}  // namespace

ZELMAR_FUZZ_TARGET(car_file)(const std::uint8_t* input, std::size_t size)
{
    static Fixture fixture;
    const Fuzz_Input<2> in(input, size);
    const std::uint8_t* head = in.Head;
    const QByteArray bytes(reinterpret_cast<const char*>(in.Rest), static_cast<qsizetype>(in.Rest_Size));

    Start_State start;
    start.Version = head[0] * 4;
    start.Connected = head[1] & 1;
    start.Car_Num = head[1] & 4;
    start.Installer = head[1] & 8;

    const QString in_path = Work_Dir + QStringLiteral("in.cfg");
    fixture.Put(in_path, bytes);

    // The other readers of the same file first: start-up, the car strings.
    Start_From(start);
    Settings->CFG_File_Name = QStringLiteral("in.cfg");
    Configuration_Load_Start_File();
    Car_Data_Load_File(QStringLiteral("in.cfg"));
    if (Key_File_Load(in_path)) {
        Configuration_Find_Text(bytes.left(4).isEmpty() ? QString() : QString::fromLatin1(bytes.left(4)));
        Key_File_Close();
    }

    // The load, the bytes it makes the encoders send, the save.
    Start_From(start);
    CFG_Load_Path = in_path;
    // A file with no key of a car file is refused: nothing of it reaches the record.
    if (!Configuration_Load_File())
        return 0;
    const std::vector<Encoded> before = Encode_All();
    const int version_after_load = ECU_Version;
    const QByteArray first = Save_As(fixture, QStringLiteral("out.cfg"));

    // The saved file, loaded from the same start, sends the same bytes.
    Start_From(start);
    CFG_Load_Path = Work_Dir + QStringLiteral("out.cfg");
    if (!Configuration_Load_File())
        std::abort();
    const std::vector<Encoded> after = Encode_All();
    // Car_ID is filed only for a car whose number is in the ECU (firmware 2.20 on).
    const bool car_id_filed = version_after_load >= Firmware_Car_Name && start.Car_Num;
    for (int i = 0; i < Param_Encoder_Count; ++i) {
        const auto id = static_cast<Param_Encoder_Id>(i);
        if (id == Param_Encoder_Id::Send_Car_ID && !car_id_filed)
            continue;
        if (before[i].Status != after[i].Status || !(before[i].Triple == after[i].Triple)) {
            std::fprintf(stderr, "%s: %02x %02x %02x (status %d) before the save, %02x %02x %02x (status %d) after\n",
                         Param_Encoder_Name(id), before[i].Triple.Code, before[i].Triple.B2, before[i].Triple.B3,
                         static_cast<int>(before[i].Status), after[i].Triple.Code, after[i].Triple.B2,
                         after[i].Triple.B3, static_cast<int>(after[i].Status));
            std::abort();
        }
    }

    // The record the saved file loaded into saves as the same bytes, and so
    // does the record that save loads into: save, load and save is stable.
    const QByteArray second = Save_As(fixture, QStringLiteral("out2.cfg"));
    Start_From(start);
    CFG_Load_Path = Work_Dir + QStringLiteral("out2.cfg");
    if (!Configuration_Load_File())
        std::abort();
    const QByteArray third = Save_As(fixture, QStringLiteral("out3.cfg"));
    for (const auto& [name, bytes] : {std::pair{"second", &second}, std::pair{"third", &third}}) {
        if (*bytes != first) {
            std::fprintf(stderr, "the %s save differs from the first:\n--- first\n%s\n--- %s\n%s\n", name,
                         first.constData(), name, bytes->constData());
            std::abort();
        }
    }
    return 0;
}

}  // namespace fuzz_car_file
