/*
 * Turns one key and a snapshot of the window's state into an action record, without touching a
 * widget. A press passes through filters in a fixed order: function keys, then the focus and grid
 * checks, then digits, then a switch that looks at the page, the enabled flags or the start panel.
 * An empty result means the key does nothing here. Hot_Key_Act in the main window fills the
 * snapshot and carries out the answer. The help file name is built separately from the page
 * numbers.
 */
#include "workshop/hot_keys.h"

#include "workshop/main_pages.h"

namespace {

bool Is_Digit(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

Hot_Key_Result Act(Hot_Key_Action action, int arg = 0, const QString& control = {})
{
    return {action, arg, control};
}

// The button of the Configuration, Calibration or Settings page.
Hot_Key_Result Page_Button(int page, const char* cfg, const char* clb, const char* ini)
{
    // On a page other than these three the name stays null, and the result is then empty, with
    // action None.
    const char* name = page == Main_Page::Configuration ? cfg
                       : page == Main_Page::Calibration ? clb
                       : page == Main_Page::Settings    ? ini
                                                        : nullptr;
    return name ? Act(Hot_Key_Action::Click, 0, QLatin1String(name)) : Hot_Key_Result{};
}

}  // namespace

// The first match wins, so the order of the checks is part of the behaviour. Moving the function
// keys below the focus checks would make them dead in the car edits. With Text_Focus only
// character keys are dropped; the others go on to the switch.
Hot_Key_Result Hot_Key_Press(const Virtual_Key& key, const Hot_Key_State& state)
{
    // The function keys work wherever the focus is: in the car and owner
    // edits and while the grid is shown too. None of them types anything.
    if (key.Key == Qt::Key_F10)
        return Act(Hot_Key_Action::Shut_Down);
    // Qt numbers the function keys consecutively, so the difference is the zero-based page: F3
    // gives 2, Calibration.
    if (key.Key >= Qt::Key_F1 && key.Key <= Qt::Key_F8)
        return Act(Hot_Key_Action::Show_Page, key.Key - Qt::Key_F1);
    // The car and owner edits keep every other key, and so does the grid.
    if (state.Car_Edit_Focus || state.Grid_Shown)
        return {};
    // A typed word never reaches the ECU.
    if (state.Text_Focus && Is_Character_Key(key))
        return {};
    if (Is_Digit(key.Key)) {
        if (key.Key == Qt::Key_9)
            return {};
        // Arg carries a character code, not the number: key 3 gives '0' + 3, which is '3'. The
        // page is not checked here.
        return Act(Hot_Key_Action::CLB_Select_Point, '0' + (key.Key - Qt::Key_0));
    }
    const int page = state.Page;
    switch (key.Key) {
    case Qt::Key_Escape:
        return page == Main_Page::Calibration ? Act(Hot_Key_Action::CLB_Escape) : Hot_Key_Result{};
    case Qt::Key_Left:
    case Qt::Key_Right:
        return page == Main_Page::Calibration ? Act(Hot_Key_Action::CLB_Move_Point, key.Key) : Hot_Key_Result{};
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (page == Main_Page::Configuration) {
            // The arrows step a focused value; they must not switch its section away too.
            if (state.Value_Edit_Focus)
                return {};
            // The letter travels as an int, and the window turns it back into a QChar.
            return Act(Hot_Key_Action::CFG_Help_Key, key.Key == Qt::Key_Up ? 'U' : 'D');
        }
        return page == Main_Page::Calibration ? Act(Hot_Key_Action::CLB_Move_Point, key.Key) : Hot_Key_Result{};
    case Qt::Key_Asterisk:
    case Qt::Key_A:
        return state.Gas_Fors_Enabled[6] ? Act(Hot_Key_Action::Gas_Fors_All) : Hot_Key_Result{};
    // The flags count from 0 but Arg counts from 1: Z tests flag 0 and sends button 1, N tests
    // flag 5 and sends button 6.
    case Qt::Key_Z: return state.Gas_Fors_Enabled[0] ? Act(Hot_Key_Action::Gas_Fors, 1) : Hot_Key_Result{};
    case Qt::Key_X: return state.Gas_Fors_Enabled[1] ? Act(Hot_Key_Action::Gas_Fors, 2) : Hot_Key_Result{};
    case Qt::Key_C:
        // Without an ECU the buttons are disabled and C is the start panel's "Continue".
        return state.Gas_Fors_Enabled[2] ? Act(Hot_Key_Action::Gas_Fors, 3) : Act(Hot_Key_Action::Continue);
    case Qt::Key_V: return state.Gas_Fors_Enabled[3] ? Act(Hot_Key_Action::Gas_Fors, 4) : Hot_Key_Result{};
    case Qt::Key_B: return state.Gas_Fors_Enabled[4] ? Act(Hot_Key_Action::Gas_Fors, 5) : Hot_Key_Result{};
    case Qt::Key_N: return state.Gas_Fors_Enabled[5] ? Act(Hot_Key_Action::Gas_Fors, 6) : Hot_Key_Result{};
    case Qt::Key_D:
        return Page_Button(page, "Button_CFG_Default", "Button_CLB_Default", "Button_INI_Default");
    case Qt::Key_F:
        return state.New_Car_Panel ? Hot_Key_Result{} : Act(Hot_Key_Action::Toggle_Maximised);
    case Qt::Key_H:
        return Act(Hot_Key_Action::Open_Help);
    case Qt::Key_I:
        return Act(Hot_Key_Action::Click, 0, QStringLiteral("Button_About_Diagram"));
    case Qt::Key_L:
        if (state.New_Car_Panel)
            return {};
        return Page_Button(page, "Button_CFG_Load", "Button_CLB_Load", "Button_INI_Load");
    case Qt::Key_M:
        return Act(Hot_Key_Action::Work_Mode);
    case Qt::Key_O:
        return state.Knik_Armed ? Act(Hot_Key_Action::Knik_O) : Hot_Key_Result{};
    case Qt::Key_P:
        return Act(Hot_Key_Action::Knik_P, 1);
    case Qt::Key_R:
        if (page == Main_Page::Configuration || page == Main_Page::Calibration)
            return Act(Hot_Key_Action::Click, 0,
                       page == Main_Page::Configuration ? QStringLiteral("Button_CFG_Receiv")
                                                        : QStringLiteral("Button_CLB_Receiv"));
        return {};
    case Qt::Key_S:
        switch (page) {
        case Main_Page::Configuration: return Act(Hot_Key_Action::Click, 0, QStringLiteral("Button_CFG_Save"));
        case Main_Page::Calibration: return Act(Hot_Key_Action::Click, 0, QStringLiteral("Button_CLB_Save"));
        case Main_Page::Oscilloscope: return Act(Hot_Key_Action::Click, 0, QStringLiteral("Button_OSC_StartStop"));
        case Main_Page::AutoCalibration: return Act(Hot_Key_Action::Click, 0, QStringLiteral("Button_ACB_StartStop"));
        case Main_Page::Settings: return Act(Hot_Key_Action::Click, 0, QStringLiteral("Button_INI_Save"));
        default: return {};
        }
    case Qt::Key_T:
        // The start panel is tested before the page, so T means Continue there even if
        // Configuration or Calibration lies behind it.
        if (state.New_Car_Panel)
            return Act(Hot_Key_Action::Continue);
        if (page == Main_Page::Configuration || page == Main_Page::Calibration)
            return Act(Hot_Key_Action::Click, 0,
                       page == Main_Page::Configuration ? QStringLiteral("Button_CFG_Transmitt")
                                                        : QStringLiteral("Button_CLB_Transmitt"));
        return {};
    default:
        return {};
    }
}

Hot_Key_Result Hot_Key_Release(const Virtual_Key& key, const Hot_Key_State& state)
{
    // Releasing P always ends the bend mode, so it can never stay on.
    (void)state;
    // The state is ignored because focus or page may have changed since the press. A release can
    // therefore arrive although its press was filtered out.
    if (key.Key != Qt::Key_P)
        return {};
    return Act(Hot_Key_Action::Knik_P, 0);
}

QString Help_File_Name(int page, int acb_page, const QString& language)
{
    // Page numbers are zero-based, names one-based: page 4 with inner page 1 and language
    // "English" gives "F5-2_Eng.pdf", while page 0 gives "F1_Eng.pdf". A language shorter than
    // three letters is used whole.
    QString name = QStringLiteral("F%1").arg(page + 1);
    if (page == Main_Page::AutoCalibration)
        name += QStringLiteral("-%1").arg(acb_page + 1);
    return name + QLatin1Char('_') + language.left(3) + QStringLiteral(".pdf");
}
