// A car file saved from what an ECU of either family holds, values the page
// shows coarser included, loads and saves again as the same bytes: loaded
// while the ECU is there, and after its cable is gone.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "frame/settings.h"
#include "frame/views/pages/cfg_page.h"
#include "link/link_state.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "support/family_params.h"
#include "support/message_capture.h"
#include "support/neutral_ecu_fixture.h"
#include "support/record_encoding.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace {

using namespace test_support;

class Car_File_ECU : public Neutral_ECU_Test {
protected:
    QString Car_Path(const QString& name) const { return work.path() + QStringLiteral("/Config/") + name; }

    // The Save button: connected, the save waits for the next answer.
    void Save_As(Neutral_Host_Window& w, const QString& name)
    {
        Settings->CFG_File_Name = name;
        Settings->Show_Dialogs = false;
        w.CFG.Button_CFG_Save->click();
        ASSERT_TRUE(Wait_Until([&] { return Pending_Command == 0 && QFileInfo::exists(Car_Path(name)); }, 5000));
    }

    // The Load button with the file chosen in its dialog.
    void Load(Neutral_Host_Window& w, const QString& name)
    {
        CLB_Gas_Point.fill(7);
        Settings->Show_Dialogs = true;
        Scripted_Dialogs dialogs;
        dialogs.Answer_Path(Car_Path(name));
        w.CFG.Button_CFG_Load->click();
        ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0 && CLB_Gas_Point[0] != 7; }, 5000));
    }
};

TEST_P(Car_File_ECU, A_File_Saved_From_The_ECU_Loads_And_Saves_Again_As_The_Same_Bytes)
{
    Neutral_Host_Window& w = Start(Window_Test_Timing());
    Message_Capture capture;  // the ECU's type indices no list holds are told once
    Seed_Off_Grid(memory, memory.Version());
    Settings->Transmit_Now = false;
    CFG_Unsaved = false;
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));

    ASSERT_TRUE(QDir().mkpath(work.path() + QStringLiteral("/Config")));
    Settings->CFG_File_Path = work.path() + QStringLiteral("/Config");
    Settings->Save_Dir = false;
    Settings->Save_Load_Data = true;  // the save and the load take the curve too
    Car_Num_Set = true;
    Save_As(w, QStringLiteral("ECU1.cfg"));
    const std::string first = Read_Bytes(Car_Path(QStringLiteral("ECU1.cfg"))).toStdString();
    ASSERT_NE(first.find("\r\nGas_Point_0 "), std::string::npos);

    Load(w, QStringLiteral("ECU1.cfg"));
    Save_As(w, QStringLiteral("ECU2.cfg"));
    EXPECT_EQ(Read_Bytes(Car_Path(QStringLiteral("ECU2.cfg"))).toStdString(), first);

    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 10000));
    Load(w, QStringLiteral("ECU1.cfg"));
    Save_As(w, QStringLiteral("ECU3.cfg"));
    EXPECT_EQ(Read_Bytes(Car_Path(QStringLiteral("ECU3.cfg"))).toStdString(), first);
    CFG_Unsaved = false;
}

INSTANTIATE_TEST_SUITE_P(Both, Car_File_ECU, Both_Families(), Family_Name);

}  // namespace
