#include "workshop/workshop_main_steps.h"

#include <QWidget>

#include "config/views/acb_page_handlers.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "link/views/frame_handlers.h"
#include "frame/views/pages/cfg_page.h"
#include "shell/views/language_apply.h"
#include "frame/views/window_controls.h"
#include "config/views/firmware_gates_view.h"

namespace {

const char* const ECU_Controls[] = {
    "CheckBox_CLB_Idling",   "Label_CLB_Idling",       "Button_WorkMode",        "Button_CFG_Receiv",
    "Button_CFG_Transmitt",  "Button_CLB_Receiv",      "Button_CLB_Transmitt",   "Button_ACB_StartStop",
    "Button_ACB_Test_Transmitt", "Button_ACB_Test_Receiv", "Button_ERR_Clear",
};

}  // namespace

void Lang_Main_Captions()
{
    Lang_Windows_Captions();
}

void Lang_Apply()
{
    const bool english = !Settings || Settings->Language == QLatin1String("English");
    for (const char* name : {"CheckBox_English_Menu", "Label_English_Menu"})
        for (QWidget* control : Controls_Named(QLatin1String(name)))
            control->setVisible(!english);
    if (english) {
        Lang_Main_Captions();
    } else {
        Lang_Load();
        Lang_Main_Captions();
        Lang_Release();
    }
    ACB_Fill_Script_List();
    // A caption wider than its control (fonts differ between machines) is
    // set a little smaller instead of being cut off.
    for (QWidget* window : Control_Windows())
        Fit_Captions(window);
}

void Lang_Apply_Fonts()
{
    Lang_Windows_Fonts();
}

void Enable_ECU_Controls(bool on)
{
    for (const char* name : ECU_Controls)
        for (QWidget* control : Controls_Named(QLatin1String(name)))
            control->setEnabled(on);
    if (on)
        Allow_Password_SC();
    else if (View_CFG && View_CFG->Button_CFG_User_Password)
        View_CFG->Button_CFG_User_Password->setEnabled(false);
    Gas_Fors_Enable(on);
}
