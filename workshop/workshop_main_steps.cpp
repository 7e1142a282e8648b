/*
 * Puts the chosen language on the workshop's windows and passes font and ECU-control steps to the
 * shared units. A language change sets the captions first and fits them to their controls last,
 * since the fit depends on the final text.
 */
#include "workshop/workshop_main_steps.h"

#include <QWidget>

#include "config/views/acb_page_handlers.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "link/views/frame_handlers.h"
#include "frame/views/pages/cfg_page.h"
#include "shell/views/language_apply.h"
#include "shell/views/page_hosts.h"
#include "frame/views/window_controls.h"
#include "config/views/firmware_gates_view.h"

void Lang_Main_Captions()
{
    Lang_Windows_Captions();
}

void Lang_Apply()
{
    // Without Settings the language counts as English, and Lang_Load is not called.
    const bool english = !Settings || Settings->Language == QLatin1String("English");
    // Controls_Named can give several controls for one name, so each match is switched.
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
    Pages_Enable_ECU_Controls(on);
}
