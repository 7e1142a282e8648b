// The Oscilloscope page's keys written by the workshop's shut-down: its exit
// saves them into the settings file with the rest.
#include "main_window_fixture.h"

#include "frame/views/pages/osc_page.h"
#include "platform/views/vcl_controls.h"
#include "support/osc_keys_table.h"
#include "workshop/main_window.h"
#include <QCheckBox>

namespace {

class OSC_Page : public Main_Window_Test {};

TEST_F(OSC_Page, Its_Keys_Are_In_The_Settings_File_After_Exit_In_Order_With_Remarks)
{
    TForm_ZelmarGAS& w = Start();
    w.OSC.UpDown_OSC_Scale_mls->Step(Up_Down_Button::Down);
    w.OSC.CheckBox_OSC_RPM->setChecked(true);
    Finish();
    test_support::Expect_OSC_Keys_In_Order(Path(QStringLiteral("ZelmarGAS.ini")));
}

}  // namespace
