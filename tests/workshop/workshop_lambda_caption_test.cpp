// The workshop's own language applier on its real main window reaches the
// lambda corrector's button: a language pass names the mode of the words
// shown, or of the open window's choice not sent yet, not the button's
// plain caption.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include "config/views/configuration_show.h"
#include "frame/views/pages/cfg_page.h"
#include "main_window_fixture.h"
#include "tools/views/lambda_window.h"
#include "workshop/main_window.h"
#include "workshop/workshop_main_steps.h"

namespace {

class Workshop_Lambda_Caption : public Main_Window_Test {
protected:
    void SetUp() override
    {
        Main_Window_Test::SetUp();
        Start();
        ASSERT_NE(Form_Lambda, nullptr);
    }
};

TEST_F(Workshop_Lambda_Caption, A_Language_Pass_Keeps_The_Mode_On_The_Button)
{
    Lambda_Set_Words({0x5000, 150, 350});
    Configuration_Show();
    Lang_Apply();
    EXPECT_EQ(View_CFG->Button_CFG_Lambda->text(), "Corrector. Mode : Emulation");

    for (QWidget* w = View_CFG->Button_CFG_Lambda; w; w = w->parentWidget())
        w->setEnabled(true);
    View_CFG->Button_CFG_Lambda->click();
    ASSERT_TRUE(Lambda_Window_Open);
    Form_Lambda->RadioButton_Lambda_Correction->setChecked(true);
    Lang_Apply();
    EXPECT_EQ(View_CFG->Button_CFG_Lambda->text(), "Corrector. Mode : Correction");
    EXPECT_TRUE(Form_Lambda->RadioButton_Lambda_Correction->isChecked());
    Form_Lambda->close();
}

}  // namespace
