// Drova with files it cannot read (a folder, a FIFO, an oversized file, a link
// to /dev/zero): its settings file or the language file the settings name is
// told on the shown window and left as it is; the car file it started with is
// told once, and no save after a write tries it again.
#include "drova_link_fixture.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "config/config_file.h"
#include "config/curve_transmit_wait.h"
#include "frame/key_file.h"
#include "frame/settings.h"
#include "frame/views/message_popups.h"
#include "record/config_file_state.h"
#include "support/log_capture.h"
#include "support/unreadable_start_files.h"

namespace drova_test {
namespace {

using test_support::Unreadable_Kind;
using test_support::Unreadable_Start_Case;

class Drova_Unreadable_Start : public Drova_Window_Test,
                               public ::testing::WithParamInterface<Unreadable_Start_Case> {};

TEST_P(Drova_Unreadable_Start, Is_Told_On_The_Shown_Window_And_Left_As_It_Is)
{
    test_support::Expect_Told_And_Left_As_It_Was(
        GetParam(), work.path(),
        {QStringLiteral("Drova"), [this] { Start(); }, [this] { Show(*window); }, [this] { Finish(); }});
}

INSTANTIATE_TEST_SUITE_P(Files, Drova_Unreadable_Start, ::testing::ValuesIn(test_support::Unreadable_Start_Cases),
                         [](const auto& info) { return test_support::Unreadable_Start_Name(info.param); });

// The fitter's path: the last car file cannot be read, the ECU is connected,
// the start's word is answered, then Angl ▲ writes the curve. The write goes;
// the save it owes is not tried (no refusal in the log) and nothing is told
// again while the polls go on.
class Drova_Unreadable_Car_File : public Drova_Link_Test, public ::testing::WithParamInterface<Unreadable_Kind> {
protected:
    void TearDown() override
    {
        Curve_Transmit_Reset();
        Drova_Link_Test::TearDown();
    }

    QToolButton* Arrow(Up_Down* up_down, Qt::ArrowType arrow) const
    {
        for (QToolButton* b : up_down->findChildren<QToolButton*>())
            if (b->arrowType() == arrow)
                return b;
        return nullptr;
    }
};

TEST_P(Drova_Unreadable_Car_File, The_Save_After_A_Write_Is_Told_Once_And_Not_Tried_Again)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
    const QString car_file = Path(QStringLiteral("Config/AB123.cfg"));
    test_support::Make_Unreadable(car_file, GetParam());
    Write_File(QStringLiteral("Drova.ini"), "Port_Name          " + Port_Path().toUtf8() +
                                                " {}\r\nReply_Delay        5 {}\r\nSave_Dir           True {}\r\n"
                                                "CFG_File_Path      " + Path(QStringLiteral("Config")).toUtf8() +
                                                " {}\r\nCFG_File_Name      AB123.cfg {}\r\n");
    Make_ECU(Family{Class_Script, "4.30"});
    memory->Set_Car_Name("AB123");  // the car of the file, as the ECU names it
    Make_Windows();
    ASSERT_TRUE(Start_Connected());
    ASSERT_EQ(messages->Texts.size(), 1) << messages->Texts.join('\n').toStdString();
    EXPECT_TRUE(messages->Texts[0].contains(car_file)) << messages->Texts[0].toStdString();

    test_support::Log_Capture log;
    Up_Down* angl = window->View.Diagram->UpDown_D_Angl;
    const std::int32_t last = CLB_Gas_Point[8];
    std::size_t from = fake.Received_Count();
    QTest::mouseClick(Arrow(angl, Qt::UpArrow), Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&] { return CLB_Gas_Point[8] != last && Pending_Command == 0 && !Transmit_Busy &&
                                        !Curve_Transmit_Waiting() && Polls_Since(from) >= 2; },
                           15000))
        << Written_Since(from);
    EXPECT_NE(Written_Since(from), "") << "the write went";
    from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 12; }, 20000));

    int refusals = 0;
    for (const QString& line : log.Lines)
        refusals += line.contains(QStringLiteral("not overwritten"));
    EXPECT_EQ(refusals, 0) << log.Lines.join('\n').toStdString();
    EXPECT_EQ(messages->Texts.size(), 1) << messages->Texts.join('\n').toStdString();
    EXPECT_TRUE(Car_File_Saves_Held());
    EXPECT_TRUE(CFG_Unsaved) << "the save stays owed";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Drova_Unreadable_Car_File,
                         ::testing::Values(Unreadable_Kind::Folder, Unreadable_Kind::Fifo, Unreadable_Kind::Oversized,
                                           Unreadable_Kind::Zero_Link),
                         [](const auto& info) { return std::string(test_support::Unreadable_Kind_Name(info.param)); });

}  // namespace
}  // namespace drova_test
