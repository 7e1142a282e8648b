// The lambda corrector's words travel in a configuration transfer through the
// real port and link to a fake ECU: what the open window shows is what the ECU
// gets at 0xA0..0xA2, and words read from the ECU that the window cannot show
// exactly go back as the same bytes while nothing was edited.
#include <gtest/gtest.h>

#include "config/config_file_transmit.h"
#include "link/request_codes.h"
#include "frame/views/pages/cfg_page.h"
#include "platform/views/vcl_controls.h"
#include "support/neutral_ecu_fixture.h"
#include "tools/views/lambda_window.h"

#include <QRadioButton>
#include <QLineEdit>
#include <QCheckBox>

namespace {

using namespace test_support;
using Lambda_ECU = Neutral_ECU_Test;


TForm_Lambda& Open_Window()
{
    for (QWidget* w = View_CFG->Button_CFG_Lambda; w; w = w->parentWidget())
        w->setEnabled(true);
    View_CFG->Button_CFG_Lambda->click();
    EXPECT_TRUE(Lambda_Window_Open);
    return *Form_Lambda;
}

TEST_P(Lambda_ECU, The_Open_Windows_Words_Reach_The_ECU_In_A_Transfer)
{
    Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    TForm_Lambda& f = Open_Window();
    // Same factors +64 on gas: the window's words, not the record's, are sent.
    f.RadioButton_Lambda_Correction->click();
    f.CheckBox_Factor_ALL->click();
    f.UpDown_Lambda_Range_ms_1->Step(Up_Down_Button::Up);
    f.UpDown_Lambda_Range_ms_1->Step(Up_Down_Button::Up);
    const std::size_t from = fake.Received_Count();
    Configuration_Transmit();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(Configuration.Lambda_Corr_U, 0x9A02);
    EXPECT_EQ(Configuration.Lambda_Corr_H, 0);
    EXPECT_EQ(Configuration.Lambda_Corr_L, 0);
    for (const std::uint8_t code : {0xA0, 0xA1, 0xA2})
        EXPECT_EQ(memory.Get(code), Encoded(code)) << int(code);
    EXPECT_EQ(memory.Get(0xA0)->B2, 0x9A);
    EXPECT_EQ(f.Edit_Liambda_Corr_U->text(), "9A02");
}

TEST_P(Lambda_ECU, Words_Read_From_The_ECU_Go_Back_Unchanged_With_The_Window_Open)
{
    // A high time the window's period and duty cannot give back (151 of 500 ms).
    // Held as written, high byte first; the ECU answers them low byte first.
    Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    memory.Set(0xA0, {0x70, 0x00});
    memory.Set(0xA1, {0, 151});
    memory.Set(0xA2, {349 >> 8, 349 & 0xFF});
    Pending_Command = Cmd_Receive_CFG;
    ASSERT_TRUE(Wait_Until([] { return Lambda_Current_Words() == Lambda_Words{0x7000, 151, 349}; }, 10000));
    TForm_Lambda& f = Open_Window();
    EXPECT_TRUE(f.RadioButton_Lambda_Emulation->isChecked());
    EXPECT_EQ(f.UpDown_Lambda_DutyCycle->Position(), 30);
    const std::size_t from = fake.Received_Count();
    Configuration_Transmit();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(Lambda_Current_Words(), (Lambda_Words{0x7000, 151, 349}));
    for (const std::uint8_t code : {0xA0, 0xA1, 0xA2})
        EXPECT_EQ(memory.Get(code), Encoded(code)) << int(code);
}

INSTANTIATE_TEST_SUITE_P(Script, Lambda_ECU, ::testing::Values(Family{test_support::Class_Script, "4.50"}),
                         [](const auto&) { return "Script"; });

}  // namespace
