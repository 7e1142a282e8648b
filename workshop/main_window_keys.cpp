// The main window sees every key aimed at it first: an event filter on its
// native window, which each key event reaches exactly once before the focused
// control. It never consumes the key.
#include "frame/waiting_hooks.h"
#include "workshop/main_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

#include "config/views/cfg_help_panel.h"
#include "frame/views/frame_handlers.h"
#include "frame/views/handler_families.h"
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

// A control where a typed letter means something of its own: text, or an
// entry chosen by its first letter in a list or combo box.
bool Accepts_Typed_Text(const QWidget* focus)
{
    if (!focus)
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(focus))
        return !edit->isReadOnly();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(focus))
        return !memo->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(focus))
        return !text->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(focus))
        return !spin->isReadOnly();
    if (qobject_cast<const QComboBox*>(focus) || qobject_cast<const QAbstractItemView*>(focus))
        return true;
    return focus->testAttribute(Qt::WA_InputMethodEnabled);
}

bool Is_Car_Edit(const QWidget* focus)
{
    if (!focus)
        return false;
    for (const char* name : Car_Edits)
        if (focus->objectName() == QLatin1String(name))
            return true;
    return false;
}

bool Is_Arrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

void TForm_ZelmarGAS::Watch_Keys()
{
    QWindow* native = windowHandle();
    if (!native || native == key_window_)
        return;
    if (key_window_)
        key_window_->removeEventFilter(this);
    native->installEventFilter(this);
    key_window_ = native;
}

bool TForm_ZelmarGAS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == key_window_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        Key_Preview(static_cast<QKeyEvent*>(event));
    // No rescale ran while the start panel was shown: a window maximised at
    // start (Full_Screen) is rescaled once the panel is left.
    if (watched == Frame.Panel_New_Car && event->type() == QEvent::Hide && Timer_Resize && size() != remembered_size_)
        Timer_Resize->Set_Enabled(true);
    return QWidget::eventFilter(watched, event);
}

void TForm_ZelmarGAS::Key_Preview(QKeyEvent* event)
{
    // A held key acts once; only the arrows repeat, to move a curve point along.
    if (event->isAutoRepeat() && !Is_Arrow(event->key()))
        return;
    // The wizard, the loader or a tool search holds the window: its keys are theirs.
    if (!isEnabled())
        return;
    const Virtual_Key key = To_Virtual_Key(event->key(), event->modifiers(), event->nativeScanCode());
    if (key.Key == 0)
        return;

    Hot_Key_State state;
    state.Page = PageControl_ZelmarGAS->currentIndex();
    state.New_Car_Panel = New_Car_Panel_Shown();
    const QWidget* focus = focusWidget();
    state.Text_Focus = Accepts_Typed_Text(focus);
    state.Car_Edit_Focus = Is_Car_Edit(focus);
    state.Value_Edit_Focus = Is_Value_Edit(focus);
    state.Grid_Shown = Ask_Hook(Waiting_Hooks.RPM_Depend_Shown, false);
    for (int button = 1; button <= 6; ++button)
        state.Gas_Fors_Enabled[button - 1] = Frame.Gas_Fors(button) && Frame.Gas_Fors(button)->isEnabled();
    state.Gas_Fors_Enabled[6] = Frame.Button_Gas_Fors_All && Frame.Button_Gas_Fors_All->isEnabled();
    state.Knik_Armed = CLB_Knik_Armed;

    const Hot_Key_Result result =
        event->type() == QEvent::KeyPress ? Hot_Key_Press(key, state) : Hot_Key_Release(key, state);
    switch (result.Action) {
    case Hot_Key_Action::None:
        break;
    case Hot_Key_Action::Show_Page:
        Show_Page(result.Arg);
        break;
    case Hot_Key_Action::Shut_Down:
        // As closing the window: a running calibration is stopped first.
        close();
        break;
    case Hot_Key_Action::Click:
        // As a click: a disabled button ignores its key, a toggle toggles.
        if (auto* button = Main_Control_As<QAbstractButton>(result.Control))
            button->click();
        break;
    case Hot_Key_Action::Gas_Fors:
        if (Speed_Button* button = Frame.Gas_Fors(result.Arg))
            button->click();
        break;
    case Hot_Key_Action::Gas_Fors_All:
        Frame.Button_Gas_Fors_All->click();
        break;
    case Hot_Key_Action::Continue:
        Button_IN_No_NewClick();
        break;
    case Hot_Key_Action::Toggle_Maximised:
        Toggle_Maximised();
        break;
    case Hot_Key_Action::Open_Help:
        Open_Help_File();
        break;
    case Hot_Key_Action::Work_Mode:
        Button_WorkModeClick();
        break;
    case Hot_Key_Action::CLB_Escape:
        CLB_Key_Escape();
        break;
    case Hot_Key_Action::CLB_Move_Point:
        CLB_Key_Move_Point(result.Arg);
        break;
    case Hot_Key_Action::CFG_Help_Key:
        CFG_Help_Key(QChar(result.Arg));
        break;
    case Hot_Key_Action::CLB_Select_Point:
        CLB_Key_Select_Point(result.Arg);
        break;
    case Hot_Key_Action::Knik_O:
        CLB_Knik_O();
        break;
    case Hot_Key_Action::Knik_P:
        CLB_Knik_P(result.Arg != 0);
        break;
    }
}
