// The main window's hot keys: the shared key preview (frame/views/key_preview.h)
// asks this window's table what a key does; a key that stands for a control
// acts through it only while it is enabled.
#include "frame/view_steps.h"
#include "workshop/main_window.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QEvent>

#include "config/views/cfg_help_panel.h"
#include "link/views/frame_handlers.h"
#include "frame/views/handler_families.h"
#include "frame/views/key_preview.h"
#include "frame/views/main_controls.h"
#include "workshop/hot_keys.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "config/calibration_editing.h"
#include "config/calibration_chart.h"

namespace {

// The car and owner edits keep every key to themselves.
const char* const Car_Edits[] = {"Edit_CFG_User_Find", "Edit_Car_Num",      "Edit_Car_Model",  "Edit_Car_Engine",
                                 "Edit_Car_Jet",       "Edit_Date_Mounting_set", "Edit_User_Name", "Edit_User_Phone",
                                 "Edit_User_Address",  "Memo_Car_Comments"};

bool Is_Car_Edit(const QWidget* focus)
{
    if (!focus)
        return false;
    for (const char* name : Car_Edits)
        if (focus->objectName() == QLatin1String(name))
            return true;
    return false;
}

}  // namespace

void TForm_ZelmarGAS::Bind_Keys()
{
    new Key_Preview(*this, [this](const Key_Event& key) { return Hot_Key_Act(key); });
}

bool TForm_ZelmarGAS::eventFilter(QObject* watched, QEvent* event)
{
    // No rescale ran while the start panel was shown: a window maximised at
    // start (Full_Screen) is rescaled once the panel is left.
    if (watched == Frame.Panel_New_Car && event->type() == QEvent::Hide && Timer_Resize && size() != remembered_size_)
        Timer_Resize->Set_Enabled(true);
    return QWidget::eventFilter(watched, event);
}

Key_Act TForm_ZelmarGAS::Hot_Key_Act(const Key_Event& key)
{
    Hot_Key_State state;
    state.Page = PageControl_ZelmarGAS->currentIndex();
    state.New_Car_Panel = New_Car_Panel_Shown();
    state.Text_Focus = key.Text_Focus;
    state.Car_Edit_Focus = Is_Car_Edit(key.Focus);
    state.Value_Edit_Focus = Is_Value_Edit(key.Focus);
    state.Grid_Shown = Ask_Hook(View_Steps.RPM_Depend_Shown, false);
    for (int button = 1; button <= 6; ++button)
        state.Gas_Fors_Enabled[button - 1] = Frame.Gas_Fors(button) && Frame.Gas_Fors(button)->isEnabled();
    state.Gas_Fors_Enabled[6] = Frame.Button_Gas_Fors_All && Frame.Button_Gas_Fors_All->isEnabled();
    state.Knik_Armed = CLB_Knik_Armed;

    const Hot_Key_Result result = key.Pressed ? Hot_Key_Press(key.Key, state) : Hot_Key_Release(key.Key, state);
    const int arg = result.Arg;
    switch (result.Action) {
    case Hot_Key_Action::None:
        return {};
    case Hot_Key_Action::Show_Page:
        return Key_Act::Window([this, arg] { Show_Page(arg); });
    case Hot_Key_Action::Shut_Down:
        // As closing the window: a running calibration is stopped first.
        return Key_Act::Window([this] { close(); });
    case Hot_Key_Action::Click:
        // As a click: a toggle toggles.
        return Key_Act::Click(Main_Control_As<QAbstractButton>(result.Control));
    case Hot_Key_Action::Gas_Fors:
        return Key_Act::Click(Frame.Gas_Fors(arg));
    case Hot_Key_Action::Gas_Fors_All:
        return Key_Act::Click(Frame.Button_Gas_Fors_All);
    case Hot_Key_Action::Continue:
        return Key_Act::Through(Frame.Button_IN_No_New, [] { Button_IN_No_NewClick(); });
    case Hot_Key_Action::Toggle_Maximised:
        return Key_Act::Window([this] { Toggle_Maximised(); });
    case Hot_Key_Action::Open_Help:
        return Key_Act::Window([this] { Open_Help_File(); });
    case Hot_Key_Action::Work_Mode:
        return Key_Act::Click(Frame.Button_WorkMode);
    case Hot_Key_Action::CLB_Escape:
        return Key_Act::Window([] { CLB_Key_Escape(); });
    case Hot_Key_Action::CLB_Move_Point:
        return Key_Act::Window([arg] { CLB_Key_Move_Point(arg); });
    case Hot_Key_Action::CFG_Help_Key:
        return Key_Act::Window([arg] { CFG_Help_Key(QChar(arg)); });
    case Hot_Key_Action::CLB_Select_Point:
        return Key_Act::Window([arg] { CLB_Key_Select_Point(arg); });
    case Hot_Key_Action::Knik_O:
        return Key_Act::Window([] { CLB_Knik_O(); });
    case Hot_Key_Action::Knik_P:
        return Key_Act::Window([arg] { CLB_Knik_P(arg != 0); });
    }
    return {};
}
