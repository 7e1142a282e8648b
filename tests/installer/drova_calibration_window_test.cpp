// Drova's calibration window through its real windows on the fake ECU: the
// diagram's double click opens it; a mouse drag and the keys edit the curve
// and write nothing; 'T' writes exactly the curve shown, the curve alone even
// with Save_Load_Data on; a new connection closes the window.
#include <QTest>

#include "config/calibration_curve.h"
#include "config/config_file_state.h"
#include "config/curve_transmit_wait.h"
#include "drova_link_fixture.h"
#include "frame/settings.h"
#include "frame/views/image_control.h"
#include "installer/views/drova_calibration_window.h"

namespace drova_test {
namespace {

using Pair = test_support::Fake_ECU_Memory::Pair;

class Calibration_Window : public Drova_Link_Test {
protected:
    void TearDown() override
    {
        Curve_Transmit_Reset();
        Drova_Link_Test::TearDown();
    }

    drova::TForm_CLB& Open(const Family& f)
    {
        Make_ECU(f);
        EXPECT_TRUE(Start_Connected());
        const std::size_t from = fake.Received_Count();
        QTest::mouseDClick(window->View.Diagram->Image_Diagram, Qt::LeftButton);
        EXPECT_NE(drova::Form_CLB, nullptr);
        EXPECT_TRUE(drova::Form_CLB->isVisible());
        // The read of everything that the opening queues.
        EXPECT_TRUE(Wait_Until(
            [&] { return Pending_Command == 0 && !Read_All_Data && !Transmit_Busy && Polls_Since(from) >= 2; }, 10000));
        return *drova::Form_CLB;
    }

    // What the ECU holds of the curve: the points' codes of the family.
    std::vector<std::optional<Pair>> ECU_Curve() const
    {
        std::vector<std::optional<Pair>> curve;
        for (const std::uint8_t code : Curve_Codes())
            curve.push_back(memory->Get(code));
        return curve;
    }

    static std::vector<std::uint8_t> Curve_Codes()
    {
        std::vector<std::uint8_t> codes;
        for (std::uint8_t code = 'a'; code <= 'r'; ++code)
            codes.push_back(code);
        for (std::uint8_t code = 'v'; code <= '~'; ++code)
            codes.push_back(code);
        return codes;
    }

    bool Polls_Pass(int count)
    {
        const std::size_t from = fake.Received_Count();
        return Wait_Until([&] { return Polls_Since(from) >= count; }, 5000);
    }
};

TEST_F(Calibration_Window, A_Drag_And_The_Keys_Write_Nothing_And_T_Writes_The_Curve_Shown_Alone)
{
    const Family f{Class_Script, "4.30"};
    drova::TForm_CLB& clb = Open(f);
    const std::uint8_t family = f.cls;
    Settings->Save_Load_Data = true;
    Settings->Transmit_Now = true;
    const auto ecu_before = ECU_Curve();
    const auto gas_before = CLB_Gas_Point;
    std::size_t from = fake.Received_Count();

    // A drag across the chart with either button, and a point moved by keys.
    Image_Control* chart = clb.View.Image_CLB;
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        const QPoint start(chart->width() / 3, chart->height() / 2);
        QTest::mousePress(chart, button, {}, start);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(chart, start + QPoint(step * 6, -step * 12));
        QTest::qWait(250);  // past the break point's timer
        QTest::mouseMove(chart, start + QPoint(40, -80));
        QTest::mouseRelease(chart, button, {}, start + QPoint(40, -80));
    }
    QTest::keyClick(clb.windowHandle(), Qt::Key_3);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(clb.windowHandle(), Qt::Key_Up);
    QTest::keyClick(clb.windowHandle(), Qt::Key_Escape);
    EXPECT_NE(CLB_Gas_Point, gas_before) << "the keys moved a point";
    ASSERT_TRUE(Polls_Pass(3));
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(ECU_Curve(), ecu_before) << "nothing written: " << Commands_Since(from);

    // 'T': the curve shown, and no configuration before it.
    from = fake.Received_Count();
    const std::size_t blocks_before = memory->Blocks().size();
    QTest::keyClick(clb.windowHandle(), Qt::Key_T);
    EXPECT_FALSE(Transmit_CLB_After_CFG);
    ASSERT_TRUE(Wait_Until([&] { return Pending_Command == 0 && !Transmit_Busy && Polls_Since(from) >= 2; }, 10000));
    for (const std::uint8_t code : Curve_Codes()) {
        EXPECT_EQ(memory->Get(code), test_support::Record_Pair(code, family)) << char(code);
    }
    EXPECT_NE(ECU_Curve(), ecu_before);
    const auto blocks = memory->Blocks();
    for (std::size_t i = blocks_before; i < blocks.size(); ++i) {
        EXPECT_NE(blocks[i].at(1), '2') << "a configuration block was written";
    }
}

TEST_F(Calibration_Window, A_Curve_Out_Of_The_ECUs_Range_Is_Refused_With_A_Message)
{
    drova::TForm_CLB& clb = Open(Family{Class_Script, "4.30"});
    const auto ecu_before = ECU_Curve();
    CLB_Gas_Point[static_cast<std::size_t>(CLB_Last_Index())] = CLB_Gas_Range_Max + 1;
    messages->Messages.clear();
    const std::size_t from = fake.Received_Count();
    clb.View.Button_CLB_Transmitt->click();
    EXPECT_EQ(Pending_Command, 0);
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_TRUE(messages->Messages.front().contains(QStringLiteral("32000"))) << messages->Messages.front().toStdString();
    ASSERT_TRUE(Polls_Pass(2));
    EXPECT_EQ(ECU_Curve(), ecu_before) << Commands_Since(from);
}

TEST_F(Calibration_Window, A_New_Connection_Closes_The_Window)
{
    drova::TForm_CLB& clb = Open(Family{Class_Script, "4.30"});
    ASSERT_TRUE(drova::Calibration_Window_Open());
    window->Enable_ECU_Controls(true);
    EXPECT_FALSE(clb.isVisible());
    EXPECT_FALSE(drova::Calibration_Window_Open());
}

}  // namespace
}  // namespace drova_test
