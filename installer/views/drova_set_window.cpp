/*
 * Builds the installer's settings window out of the shared settings page and keeps one instance of
 * it in Form_SET. The constructor creates the whole page in View, deletes the controls the
 * installer lacks and arranges the rest in two columns. Bind_SET_Window makes the window and
 * connects the shared handlers, or disconnects and deletes it; Open_SET_Window only fills and
 * shows a window that is already bound. Texts and hints are renewed each time the window is
 * activated, so they follow the current language.
 */
#include "installer/views/drova_set_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "frame/language.h"
#include "config/views/hints.h"
#include "shell/views/settings_page.h"
#include "shell/views/settings_page_handlers.h"
#include "shell/views/language_apply.h"
#include "frame/views/window_controls.h"
#include "frame/work_paths.h"
#include "installer/views/drova_info_windows.h"
#include "link/views/port_setup.h"
#include "platform/views/vcl_controls.h"

namespace drova {

TForm_SET* Form_SET = nullptr;

namespace {

// The flags give a title bar with close and minimize buttons but no maximize button, in keeping
// with the fixed size set in the constructor.
constexpr Qt::WindowFlags SET_Window_Flags = Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                             Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;

constexpr int Left_X = 8;
constexpr int Right_X = 270;

// A null control is skipped, so a View entry that has been dropped can be passed without harm.
void Move(QWidget* w, int x, int y)
{
    if (w)
        w->move(x, y);
}

// A stand-alone check box with its label, as the page pairs them.
void Move_Check(QCheckBox* box, QLabel* label, int x, int y)
{
    // The label sits 20 to the right of the box and 1 lower: a box at 278, 96 puts its label at
    // 298, 97.
    Move(box, x, y);
    Move(label, x + 20, y + 1);
}

// Takes the pointer by reference, so the entry in View itself becomes null. Deleting a QWidget
// also removes it from its parent, which therefore does not delete it again.
template <class Control>
void Drop(Control*& control)
{
    delete control;
    control = nullptr;
}

}  // namespace

TForm_SET::TForm_SET() : QWidget(nullptr, SET_Window_Flags)
{
    setObjectName(QStringLiteral("Form_SET"));
    setFixedSize(SET_Client_Width, SET_Client_Height);
    Panel_SET = new Panel_Control(this);
    Panel_SET->setObjectName(QStringLiteral("Panel_SET"));
    Panel_SET->setGeometry(0, 0, SET_Client_Width, SET_Client_Height);
    // The order matters: the page is created and laid out in full, then reduced, and only then are
    // the remaining controls moved to this window's positions, which replace those of the page.
    Stg_Page_Create(Panel_SET, View);
    Stg_Page_Place(Panel_SET, View);
    Drop_Lacked_Controls();
    Place_Controls();
    Register_Control_Window(this);
}

TForm_SET::~TForm_SET()
{
    // View is a member and dies with this window, so the global pointer must not keep its address.
    // It is cleared only if it still points here, leaving another page's view alone.
    if (View_STG == &View)
        View_STG = nullptr;
}

// The workshop's file, page and simulator switches are no settings of the installer.
void TForm_SET::Drop_Lacked_Controls()
{
    Stg_View& v = View;
    // The group's children go with it.
    Drop(v.GroupBox_Config_Files);
    // Deleting the group has already freed these controls, so the pointers are only set to null;
    // calling Drop on them would delete them twice.
    v.Label_File_Path = nullptr;
    v.Edit_CFG_File_Path = nullptr;
    v.Label_File_Name = nullptr;
    v.Edit_CFG_File_Name = nullptr;
    v.Button_File_Name = nullptr;
    v.Button_File_Name_Default = nullptr;
    v.CheckBox_Show_Dialogs = nullptr;
    v.Label_Show_Dialogs = nullptr;
    v.CheckBox_Save_Dir = nullptr;
    v.Label_Save_Dir = nullptr;
    v.CheckBox_SaveLoadData = nullptr;
    v.Label_SaveLoadData = nullptr;
    v.CheckBox_Transmit_Now = nullptr;
    v.Label_Transmit_Now = nullptr;
    // These controls are not freed with the group above, so each box and each label is deleted on
    // its own.
    Drop(v.CheckBox_Select_Page);
    Drop(v.Label_Select_Page);
    Drop(v.CheckBox_Save_by_Closed);
    Drop(v.Label_Save_by_Closed);
    Drop(v.CheckBox_Sim);
    Drop(v.Label_Sim);
    Drop(v.CheckBox_New_Car);
    Drop(v.Label_New_Car);
}

// The groups keep their inner layout; the window stacks them in two columns.
void TForm_SET::Place_Controls()
{
    const Stg_View& v = View;
    Move(v.GroupBox_Language, Left_X, 8);
    Move(v.GroupBox_Setup_Ports, Left_X, 88);
    Move(v.GroupBox_Reply_Delay, Left_X, 168);
    Move(v.GroupBox_Priority, Left_X, 224);
    Move(v.GroupBox_Position, Right_X, 8);
    Move_Check(v.CheckBox_Full_Screen, v.Label_Full_Screen, Right_X + 8, 96);
    Move_Check(v.CheckBox_Form_Style, v.Label_Form_Style, Right_X + 8, 120);
    Move_Check(v.CheckBox_Show_Hint, v.Label_Show_Hint, Right_X + 8, 144);
    Move_Check(v.CheckBox_UpDate, v.Label_UpDate, Right_X + 8, 168);
    Move_Check(v.CheckBox_checkPassword, v.Label_checkPassword, Right_X + 8, 192);
    Move(v.Button_INI_Default, Right_X, 252);
    Move(v.Button_INI_Load, Right_X + 85, 252);
    Move(v.Button_INI_Save, Right_X + 170, 252);
}

bool TForm_SET::event(QEvent* event)
{
    // The base class handles the event first and its result is returned unchanged; the refresh on
    // activation is an addition and does not consume the event.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TForm_SET::FormActivate()
{
    Lang_Window_Fonts(this);
    Lang_Load();
    setWindowTitle(Lang_Lookup(QStringLiteral("Form_SET")));
    Lang_Window_Captions(this);
    // Hints by name reach this window's controls too; shown while Show_Hint is on.
    Lang_Page_Hints();
    // The settings file is named after the program file: its buttons say which.
    const std::pair<QPushButton*, const char*> file_buttons[] = {{View.Button_INI_Save, "S"},
                                                                 {View.Button_INI_Load, "L"},
                                                                 {View.Button_INI_Default, "D"}};
    // Set after Lang_Page_Hints, so that these hints with the file name replace any general ones.
    // Each joins the quoted letter, as in "S" - for Save, with the text found under the button's
    // object name plus _Hint, a space and Exe_Name. The lookups have to come before Lang_Release.
    for (const auto& [button, letter] : file_buttons)
        Set_Hint(button, Hint_Text(QStringLiteral("\"%1\" - ").arg(QLatin1String(letter)),
                                   Lang_Lookup(button->objectName() + QStringLiteral("_Hint")) + QLatin1Char(' ') + Exe_Name));
    Lang_Release();
    Lang_Form_Caption(this, QStringLiteral("Form_SET"));
    // Comes last, when all hints of the window are in place.
    Apply_Show_Hint();
}

void Bind_SET_Window(QWidget* owner, Link_Driver* link, Panel_Control* port_status)
{
    // Both owner and link are needed to bind; if either is null the call unbinds instead. Binding
    // again while the window exists changes nothing: the first link, owner and status panel stay
    // in use.
    if (owner && link) {
        if (!Form_SET) {
            Form_SET = new TForm_SET;
            // View_STG is pointed at this window's controls before the shared handlers are
            // connected.
            View_STG = &Form_SET->View;
            Bind_Settings_Page(true);
            Bind_Errors_Settings_About_Handlers();
            Bind_Port_Setup_Button(Form_SET->View.Button_Setup_Port, *link, owner, port_status,
                                   Form_SET->View.Edit_Port_Name);
        }
        return;
    }
    if (Form_SET)
        Bind_Settings_Page(false);
    delete Form_SET;
    Form_SET = nullptr;
}

void Open_SET_Window()
{
    if (!Form_SET)
        return;
    // The page takes the current settings before it appears. An unbound window is not created
    // here; the call just returns.
    Settings_To_Page();
    Open_Info_Window(Form_SET);
}

}  // namespace drova
