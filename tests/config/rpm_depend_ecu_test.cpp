// The RPM-dependence grid through a window of the shared pages, link and port
// against the fake ECU's grid: read in chunks at connect, a refused size,
// an edited cell written after the pause, a read-write cycle that keeps
// every byte, also through a car file's Save and Load, "Clear and Default"
// sending the default size, and an unanswered chunk reported.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <chrono>
#include <random>
#include <QPushButton>

#include "config/param_change.h"
#include "config/rpm_depend.h"
#include "config/rpm_depend_image.h"
#include "config/views/cfg_help_panel.h"
#include "config/views/psw_window.h"
#include "frame/frame_state.h"
#include "frame/settings.h"
#include "frame/views/pages/cfg_page.h"
#include "platform/views/vcl_controls.h"
#include "support/message_capture.h"
#include "support/neutral_ecu_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace {

using namespace test_support;
using test_support::Class_Script;

class RPM_Grid_ECU : public Neutral_ECU_Test {
protected:
    void SetUp() override
    {
        Neutral_ECU_Test::SetUp();
        Param_Change_Reset();
        CFG_Unsaved = false;  // a grid write marks it; the next window must not start with it
    }
    void TearDown() override
    {
        Controls_Ready = false;
        CFG_Unsaved = false;
        Neutral_ECU_Test::TearDown();
    }

    bool Small() const { return memory.Version() < 400; }
    int Cols() const { return Small() ? 8 : 13; }
    int Rows() const { return Small() ? 12 : 24; }

    // Frames with this command since from.
    std::vector<Bytes> Frames(std::uint8_t cmd, std::size_t from = 0) const
    {
        std::vector<Bytes> out;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i)
            if (frames[i].bytes.size() >= 2 && frames[i].bytes[1] == cmd)
                out.push_back(frames[i].bytes);
        return out;
    }

    std::vector<int> Chunk_Lengths(int image) const
    {
        std::vector<int> k;
        for (; image > 0; image -= RPM_Depend_Chunk_Max)
            k.push_back(std::min(image, RPM_Depend_Chunk_Max));
        return k;
    }

    // The whole written image went out in chunks and polling goes on after it.
    bool Grid_Written(std::size_t from)
    {
        const std::size_t chunks = Chunk_Lengths(2 + RPM_Depend_Image_Size(Cols(), Rows())).size();
        if (!Wait_Until([&] { return Frames('6', from).size() >= chunks; }, 10000))
            return false;
        return Write_Done(fake.Received_Count());
    }

    static int Hundredths(const QString& text) { return RPM_Depend_Parse(text, 2).value_or(-1); }
};

TEST_P(RPM_Grid_ECU, ConnectReadsTheGridInChunksThenPolls)
{
    Bytes image = memory.Grid().Image();
    const std::size_t cells = static_cast<std::size_t>(2 * Cols() + Rows());
    image[cells + 3 * static_cast<std::size_t>(Rows()) + 5] = 192;  // cell (3, 5): 1.50
    memory.Grid().Set(Cols(), Rows(), image);

    Start_Connected();
    ASSERT_EQ(Frames('/').size(), 1u);
    EXPECT_EQ(Frames('/')[0], test_support::Make_Frame(Class_Script, '/', {'/', '/'}));
    std::vector<int> asked;
    for (const Bytes& f : Frames('7')) {
        ASSERT_EQ(f.size(), 5u);
        EXPECT_EQ(f[2], f[3]);
        asked.push_back(f[2]);
    }
    EXPECT_EQ(asked, Chunk_Lengths(RPM_Depend_Image_Size(Cols(), Rows())));
    EXPECT_GE(Polls_Since(0), 2);

    ASSERT_EQ(RPM_Grid.Cols, Cols());
    ASSERT_EQ(RPM_Grid.Rows, Rows());
    EXPECT_EQ(Hundredths(RPM_Grid.Cell(3, 5)), 150);
    EXPECT_EQ(Hundredths(RPM_Grid.Cell(0, 0)), 100);
    EXPECT_EQ(RPM_Grid.Col_Headers.front(), QStringLiteral("0"));
    EXPECT_EQ(RPM_Grid.Col_Headers.back(), Small() ? QStringLiteral("4000") : QStringLiteral("6000"));
    // The page shows what was read.
    QTableWidget* grid = window->CFG.Grid_RPM;
    ASSERT_EQ(grid->columnCount(), Cols());
    EXPECT_EQ(Hundredths(grid->item(5, 3)->text()), 150);
}

TEST_P(RPM_Grid_ECU, ASizeTheGridCannotTakeReadsNoChunkAndKeepsTheGrid)
{
    memory.Grid().Set(20, 24, Bytes(2 * 20 + 24 + 20 * 24, 0x55));  // 0x55 would read as 0.67
    Start_Connected();
    EXPECT_EQ(Frames('/').size(), 1u);
    EXPECT_TRUE(Frames('7').empty());
    EXPECT_EQ(memory.Grid().Chunks_Read(), 0);
    // The grid the window was built with stays.
    EXPECT_TRUE(RPM_Depend_Size_Valid(RPM_Grid.Cols, RPM_Grid.Rows));
    EXPECT_EQ(int(RPM_Grid.Cells.size()), RPM_Grid.Cols * RPM_Grid.Rows);
    for (const QString& cell : RPM_Grid.Cells)
        EXPECT_EQ(Hundredths(cell), 100);
    EXPECT_EQ(window->CFG.Grid_RPM->columnCount(), RPM_Grid.Cols);
    EXPECT_TRUE(ECU_Connected);
}

TEST_P(RPM_Grid_ECU, AnEditedCellIsWrittenWholeAfterThePause)
{
    Neutral_Host_Window& w = Start_Connected();
    Show(w);
    Settings->Transmit_Now = true;
    Controls_Ready = true;
    w.Show_Sheet(Shown_View::Configuration);
    CFG_Help_Select_Topic(14);
    Cfg_View& v = w.CFG;
    ASSERT_TRUE(v.Panel_CFG_Depend->isVisible());

    // Click cell (2, 4), type 1.5 into the value edit, Enter.
    QTableWidget* grid = v.Grid_RPM;
    const QPoint at = grid->visualItemRect(grid->item(4, 2)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QLineEdit* edit = v.Edit_CFG_Depend;
    ASSERT_TRUE(Wait_Until([&] { return !edit->isReadOnly(); }, 2000));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1.5"));
    const std::size_t from = fake.Received_Count();
    const auto entered = std::chrono::steady_clock::now();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Hundredths(RPM_Grid.Cell(2, 4)), 150);

    ASSERT_TRUE(Grid_Written(from));
    EXPECT_EQ(memory.Grid().Cell(2, 4), 192);
    const auto frames = fake.Received();
    std::vector<Bytes> writes;
    std::chrono::steady_clock::time_point first{};
    for (std::size_t i = from; i < frames.size(); ++i) {
        const std::uint8_t cmd = frames[i].bytes[1];
        if (cmd == '.' && writes.empty())
            first = frames[i].time;
        if (cmd == '.' || cmd == '1' || cmd == '6')
            writes.push_back(frames[i].bytes);
    }
    EXPECT_GE(first - entered, std::chrono::milliseconds(650));
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes[0], test_support::Make_Frame(Class_Script, '.', {std::uint8_t(Cols()), std::uint8_t(Rows())}));
    // Each chunk announced with its own length, the whole written image in them.
    std::vector<int> chunks;
    for (std::size_t i = 1; i + 1 < writes.size(); i += 2) {
        ASSERT_EQ(writes[i][1], '1');
        ASSERT_EQ(writes[i + 1][1], '6');
        EXPECT_EQ(writes[i][3], writes[i + 1].size());
        chunks.push_back(static_cast<int>(writes[i + 1].size()) - 3);
    }
    EXPECT_EQ(chunks, Chunk_Lengths(2 + RPM_Depend_Image_Size(Cols(), Rows())));
    // Header words in the firmware's order: the fake reads them in its own.
    EXPECT_EQ(memory.Grid().Col_Word(0), 0xFFFF);
    EXPECT_EQ(memory.Grid().Col_Word(Cols() - 1), 30000000 / (Small() ? 4000 : 6000));
    EXPECT_EQ(memory.Grid().Cell(0, 0), 128);
}

TEST_P(RPM_Grid_ECU, AReadWriteCycleWithoutAnEditKeepsEveryByte)
{
    std::mt19937 random(11);
    Bytes image(static_cast<std::size_t>(RPM_Depend_Image_Size(Cols(), Rows())));
    for (auto& b : image)
        b = static_cast<std::uint8_t>(random());
    memory.Grid().Set(Cols(), Rows(), image);
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_EQ(RPM_Grid.Cols, Cols()) << Frames('7').size() << " chunks read";

    const std::size_t from = fake.Received_Count();
    w.CFG.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Grid_Written(from));
    EXPECT_EQ(memory.Grid().Image(), image);

    // Nothing changed since: the next transmit leaves the grid out.
    const std::size_t again = fake.Received_Count();
    w.CFG.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(again));
    EXPECT_TRUE(Frames('.', again).empty());
}

// What the ECU may hold that no text shows exactly: column 3 at period 12001
// (2499 rpm; "2499" packs to 12004), the last column at 8000 rpm and one
// faster still, a column of code 0, the last row at 25.5 ms, cells of byte
// 255 (2.00), 254, 0 and 4 (between two hundredths); the rest at random.
Bytes ECU_Only_Image(int cols, int rows, bool high_first)
{
    std::mt19937 random(5);
    Bytes image(static_cast<std::size_t>(RPM_Depend_Image_Size(cols, rows)));
    for (auto& b : image)
        b = static_cast<std::uint8_t>(random());
    auto word = [&](int i, int code) {
        const auto hi = static_cast<std::uint8_t>(code >> 8);
        const auto lo = static_cast<std::uint8_t>(code & 0xFF);
        image[static_cast<std::size_t>(2 * i)] = high_first ? hi : lo;
        image[static_cast<std::size_t>(2 * i + 1)] = high_first ? lo : hi;
    };
    word(0, 0);
    word(2, 12001);
    word(cols - 2, 3000);
    word(cols - 1, 3750);
    image[static_cast<std::size_t>(2 * cols + rows - 1)] = 255;
    const std::size_t cells = static_cast<std::size_t>(2 * cols + rows);
    for (const auto& [at, byte] : {std::pair{0, 255}, std::pair{1, 254}, std::pair{2, 0}, std::pair{3, 4}})
        image[cells + static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(byte);
    return image;
}

TEST_P(RPM_Grid_ECU, AGridReadFromTheECUGoesBackByteForByteAfterASaveAndALoad)
{
    const Bytes image = ECU_Only_Image(Cols(), Rows(), Small());
    memory.Grid().Set(Cols(), Rows(), image);
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_EQ(RPM_Grid.Cols, Cols());
    EXPECT_EQ(RPM_Grid.Col_Headers[2], QStringLiteral("2499"));
    EXPECT_EQ(RPM_Grid.Col_Headers[static_cast<std::size_t>(Cols() - 1)], QStringLiteral("8000"));
    EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Row_Headers.back(), 1), 255);
    EXPECT_EQ(Hundredths(RPM_Grid.Cell(0, 0)), 200);

    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
    Settings->CFG_File_Path = Path(QStringLiteral("Config"));
    Settings->CFG_File_Name = QStringLiteral("GRID1.cfg");
    Settings->Save_Dir = false;
    Settings->Show_Dialogs = false;
    const QString file = Path(QStringLiteral("Config/GRID1.cfg"));
    w.CFG.Button_CFG_Save->click();
    ASSERT_TRUE(Wait_Until([&] { return test_support::Read_Bytes(file).contains("\r\nCell_0_0 "); }, 5000));

    // Another grid in the program and in the ECU: the file alone brings the bytes back.
    RPM_Depend_Default();
    memory.Grid().Set(Cols(), Rows(), test_support::Fake_ECU_Grid(memory.Version()).Image());
    Settings->Show_Dialogs = true;
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer_Path(file);
    w.CFG.Button_CFG_Load->click();
    ASSERT_TRUE(Wait_Until([] { return RPM_Grid.Col_Headers[2] == QStringLiteral("2499"); }, 5000));

    const std::size_t from = fake.Received_Count();
    w.CFG.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Grid_Written(from));
    EXPECT_EQ(memory.Grid().Image(), image);
}

TEST_P(RPM_Grid_ECU, ClearAndDefaultSendsTheGridAtItsDefaultSize)
{
    if (Small())
        GTEST_SKIP() << "the small grid has one size";
    Neutral_Host_Window& w = Start_Connected();
    w.CFG.UpDown_CFG_Grid_RPM_Cols->Step(Up_Down_Button::Down);
    ASSERT_EQ(RPM_Grid.Cols, Cols() - 1);
    PSW_Show();
    ASSERT_TRUE(Form_PSW);
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer(Dialog_Answer::Yes);
    const std::size_t from = fake.Received_Count();
    Form_PSW->Button_PSW_Default->click();
    EXPECT_EQ(RPM_Grid.Cols, Cols());
    EXPECT_EQ(RPM_Grid.Rows, Rows());
    ASSERT_TRUE(Grid_Written(from));
    EXPECT_EQ(memory.Grid().Cols(), Cols());
    EXPECT_EQ(memory.Grid().Rows(), Rows());
}

TEST_P(RPM_Grid_ECU, AnUnansweredChunkIsReportedAsDataNotTransmitted)
{
    Neutral_Host_Window& w = Start_Connected();
    test_support::Message_Capture messages;
    memory.Drop_Next('6', -1);
    w.CFG.Button_CFG_Transmitt->click();  // the grid was read: its first write differs
    ASSERT_TRUE(Wait_Until([&] { return messages.Texts.contains(QStringLiteral("Error_Data_Transmitt")); }, 10000))
        << messages.Messages.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Script, RPM_Grid_ECU,
                         ::testing::Values(Family{Class_Script, "2.58"}, Family{Class_Script, "4.52"}));

}  // namespace
