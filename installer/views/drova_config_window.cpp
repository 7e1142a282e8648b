#include "installer/views/drova_config_window.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRect>
#include <QSlider>
#include <QTableWidget>
#include <memory>
#include <QPushButton>

#include "config/calibration_editing.h"
#include "config/config_file.h"
#include "config/config_file_hooks.h"
#include "config/configuration_view.h"
#include "config/ecu_password.h"
#include "config/views/car_file_page_view.h"
#include "config/views/cfg_help_panel.h"
#include "config/views/configuration_files.h"
#include "config/views/configuration_handlers.h"
#include "config/views/configuration_page.h"
#include "config/views/configuration_show.h"
#include "config/views/rpm_depend_grid.h"
#include "frame/frame_state.h"
#include "frame/language.h"
#include "config/views/hints.h"
#include "frame/views/image_control.h"
#include "frame/views/key_preview.h"
#include "frame/views/message_popups.h"
#include "frame/views/pages/clb_page.h"
#include "frame/views/pages/page_layout.h"
#include "frame/views/qt_user_dialogs.h"
#include "shell/views/language_apply.h"
#include "frame/views/window_controls.h"
#include "installer/drova_link_state.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_info_windows.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "platform/state_reset.h"

namespace drova {

TForm_CFG* Form_CFG = nullptr;

namespace {

// The section list (its design size, which the help logic places its rows
// by), the work area right of it and the help panel below the work area.
constexpr QRect List_Box(5, 5, 233, 450);
constexpr QRect Options_Box(245, 5, 433, 330);
constexpr int Help_Top = Options_Box.y() + Options_Box.height() + 5;
constexpr int Help_Height = CFG_Client_Height - Help_Top - 5;

// A section row k (1-based) of the list: its pictures and its caption.
constexpr int Row_Pitch = 26;
constexpr int Row_Height = 23;
constexpr int Row_Picture_Left = 8;
constexpr int Row_Picture_Width = 217;
constexpr int Row_Label_Left = 72;
constexpr int Row_Label_Width = 153;

constexpr int CFG_Column_Width = 90;
constexpr int CFG_Button_Height = 30;

QWidget* cfg_owner = nullptr;
bool cfg_open = false;

// The configuration and car-file logic's views of this window.
Configuration_Page& Installer_Configuration_Page()
{
    static Configuration_Page page;
    return page;
}
std::unique_ptr<Car_File_Page_View> car_view;

// The keys the focused control takes itself: typed text, the value edits'
// arrow steps, lists, the comments and the grid.
bool Focus_Takes_Arrows(const QWidget* focus)
{
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus) ||
           qobject_cast<const QComboBox*>(focus) || qobject_cast<const QAbstractItemView*>(focus) ||
           qobject_cast<const QSlider*>(focus);
}

}  // namespace

TForm_CFG::TForm_CFG() : QWidget(nullptr, Info_Window_Flags | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("Form_CFG"));
    setWindowTitle(QStringLiteral("Configuration"));
    Create_Controls();
    Place_Controls();
    Cfg_Page_Design_State(View);
    Register_Control_Window(this);
    keys_ = new Key_Preview(*this, [this](const Key_Event& key) { return Key(key); });
}

TForm_CFG::~TForm_CFG()
{
    cfg_open = false;
}

void TForm_CFG::Create_Controls()
{
    Panel_CFG = new Panel_Control(this);
    Panel_CFG->setObjectName(QStringLiteral("Panel_CFG"));
    Panel_CFG->Set_Bevel(Panel_Control::Bevel::None);
    Cfg_Page_Create(Panel_CFG, View);
    Timer_Led_Automat = Create_Led_Automat_Timer(this);
    Timer_CFG_RPM_Tail = Create_CFG_RPM_Tail_Timer(this);

    // What this window lacks: the service display and the saved maps' number
    // and period. The shared code skips a control that is not there.
    Cfg_View& v = View;
    const auto drop = [](auto*& control) {
        delete control;
        control = nullptr;
    };
    drop(v.Label_CFG_Ct);
    drop(v.Edit_CFG_Ct);
    drop(v.Edit_CFG_Ct_Indic);
    drop(v.Label_CFG_St);
    drop(v.Edit_CFG_St);
    drop(v.Edit_CFG_St_Indic);
    drop(v.Label_CFG_SaveMap_mls);
    drop(v.Edit_CFG_Period_Save_Map);
    drop(v.UpDown_CFG_Period_Save_Map);
    drop(v.Label_CFG_Num_Save_Map);
    drop(v.Edit_CFG_Num_Save_Map);
    drop(v.UpDown_CFG_Num_Save_Map);
}

void TForm_CFG::Place_Controls()
{
    setFixedSize(CFG_Client_Width, CFG_Client_Height);
    Panel_CFG->setGeometry(0, 0, CFG_Client_Width, CFG_Client_Height);
    QWidget* p = Panel_CFG;
    Cfg_View& v = View;

    // The frame first: the sections lie over the work area, the grid over all.
    Page_Place(v.Panel_CFG_Options_List, p, List_Box.x(), List_Box.y(), List_Box.width(), List_Box.height());
    const int* order = CFG_Help_Extended_Order().data();
    const int rows = int(CFG_Help_Extended_Order().size());
    for (int topic = 1; topic <= 18; ++topic) {
        int k = 0;
        while (k < rows && order[k] != (topic == 13 ? 14 : topic))
            ++k;
        const int top = Row_Pitch * (k + 1) - 21;
        for (const bool on : {false, true})
            Page_Place(Cfg_Topic_Picture(v, topic, on), v.Panel_CFG_Options_List, Row_Picture_Left, top,
                       Row_Picture_Width, Row_Height);
        Page_Place(Cfg_Topic_Label(v, topic), v.Panel_CFG_Options_List, Row_Label_Left, top, Row_Label_Width,
                   Row_Height);
    }
    Page_Place(v.Panel_CFG_Options, p, Options_Box.x(), Options_Box.y(), Options_Box.width(), Options_Box.height());
    Page_Place(v.Panel_CFG_Options_Help, p, Options_Box.x(), Help_Top, Options_Box.width(), Help_Height);
    Page_Place(v.Label_CFG_Help, v.Panel_CFG_Options_Help, 4, 4, Options_Box.width() - 8, Help_Height - 8);

    const auto button = [&](QWidget* w, int top) { Page_Place(w, p, CFG_Column_Left, top, CFG_Column_Width, CFG_Button_Height); };
    // Shown with the influence sections.
    button(v.Button_CFG_Infl_Clear, 5);
    button(v.Button_CFG_Infl_Default, 40);
    // Shown with the car sections.
    button(v.Button_CFG_User_View, 5);
    button(v.Button_CFG_User_New, 40);
    button(v.Button_CFG_User_Find_Again, 75);
    button(v.Button_CFG_User_Find, 110);
    Page_Place(v.Edit_CFG_User_Find, p, CFG_Column_Left, 145, CFG_Column_Width, Page_Row_Height);
    // Shown with the grid: the way back to the list, the cell value, the size.
    button(v.Button_CFG_Depend_Back, 75);
    Cfg_Place_Grid_Controls(p, v, CFG_Column_Left, 110, CFG_Column_Width);
    button(v.Button_CFG_User_Password, 250);
    button(v.Button_CFG_Transmitt, 285);
    button(v.Button_CFG_Receiv, 320);
    button(v.Button_CFG_Save, 355);
    button(v.Button_CFG_Load, 390);
    button(v.Button_CFG_Default, 425);

    Cfg_Page_Place_Sections(p, v);
    // Each section's group at the top of the work area, centred across it
    // (the help logic places them so again whenever it lists the sections):
    // a short section leaves no band of nothing above its title.
    for (int topic = 1; topic <= 18; ++topic)
        if (QWidget* group = Cfg_Topic_Group(v, topic))
            group->move(Options_Box.x() + (Options_Box.width() - group->width()) / 2, Options_Box.y());
    // The grid's own layout places it over the list and the work area.
    Page_Place(v.Panel_CFG_Depend, p, List_Box.x(), List_Box.y(), Options_Box.x() + Options_Box.width() - List_Box.x(), List_Box.height());
    Page_Place(v.Grid_RPM, v.Panel_CFG_Depend, 72, 33, 520, 384);
}

Key_Act TForm_CFG::Key(const Key_Event& key)
{
    if (!key.Pressed)
        return {};
    const int k = key.Key.Key;
    if (k != Qt::Key_Up && k != Qt::Key_Down)
        return {};
    // In an edit, the comments, a list or the grid the arrows are that control's.
    if (Focus_Takes_Arrows(key.Focus))
        return {};
    return Key_Act::Window([k] { CFG_Help_Key(QLatin1Char(k == Qt::Key_Up ? 'U' : 'D')); });
}

void TForm_CFG::FormActivate()
{
    Lang_Window_Fonts(this);
    Lang_Load();
    setWindowTitle(Lang_Lookup(QStringLiteral("Form_CFG")));
    Lang_Window_Captions(this);
    Lang_Page_Hints();
    Lang_CFG_Hints();
    Lang_Release();
    Lang_Form_Caption(this, QStringLiteral("Form_CFG"));
    if (View_CFG == &View)
        CFG_Help_Captions();
    if (const QString state = Car_File_State(); !state.isEmpty() && View.Label_Car_File)
        View.Label_Car_File->setText(Lang_Text(state));
    // A caption longer than its place in the narrow column and list takes a smaller font.
    for (QWidget* control : Panel_CFG->findChildren<QWidget*>())
        Fit_Caption_Font(control);
    Apply_Show_Hint();
    // The injection-type detection asked for a new read when it closed.
    if (ECU_Connected && Reread_Wanted) {
        Reread_Wanted = false;
        Queue_Pending_Command(Cmd_Receive_CFG);
    }
}

bool TForm_CFG::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void TForm_CFG::closeEvent(QCloseEvent* event)
{
    cfg_open = false;
    // An edit lives here until Transmit: closed unsent, it goes, and the
    // record is the ECU's again for every other window and write.
    if (View_CFG == &View) {
        Configuration_Edit_Closed();
        // A car file loaded here brought its curve too: it goes with the
        // window, unless the calibration window still shows it as its own.
        if (!Calibration_Window_Open()) {
            CLB_Chart_Closed();
            // So did the file it came from: the car's current file stays as it was.
            Car_File_Held_Drop();
        }
    }
    QWidget::closeEvent(event);
}

void Bind_Config_Window(QWidget* owner)
{
    cfg_owner = owner;
    if (owner) {
        if (!Form_CFG)
            Form_CFG = new TForm_CFG;
        Cfg_View& v = Form_CFG->View;
        View_CFG = &v;
        Configuration_Set_View(&Installer_Configuration_Page());
        car_view = std::make_unique<Car_File_Page_View>(&v, nullptr, nullptr, []() -> QWidget* {
            return Form_CFG && Form_CFG->isVisible() ? static_cast<QWidget*>(Form_CFG) : cfg_owner;
        });
        Car_File_Set_View(car_view.get());
        Bind_Qt_User_Dialogs(Form_CFG);
        // The shared handlers, as the workshop binds them on its page; the
        // calibration window's Save and Load are this window's car-file actions.
        Bind_Configuration_File_Handlers();
        Bind_Configuration_Help();
        Bind_Configuration_Handlers();
        // A car file loaded here becomes the car's file when this Transmit sends it.
        if (v.Button_CFG_Transmitt)
            v.Button_CFG_Transmitt->OnClick = [send = v.Button_CFG_Transmitt->OnClick] { Run_Window_Transmit(send); };
        // "Set all" of the collector-pressure influences stays hidden and does nothing here.
        if (v.Button_CFG_Infl_CollPress_Set) {
            v.Button_CFG_Infl_CollPress_Set->OnClick = nullptr;
            v.Button_CFG_Infl_CollPress_Set->hide();
        }
        if (View_CLB) {
            View_CLB->Button_CLB_Save->setEnabled(true);
            View_CLB->Button_CLB_Load->setEnabled(true);
        }
        Bind_RPM_Depend_Grid(true);
        return;
    }
    if (Form_CFG && View_CFG == &Form_CFG->View) {
        Bind_RPM_Depend_Grid(false);
        if (CFG_View() == &Installer_Configuration_Page())
            Configuration_Set_View(nullptr);
        if (CAR_View() == car_view.get())
            Car_File_Set_View(nullptr);
        View_CFG = nullptr;
    }
    Bind_Qt_User_Dialogs(nullptr);
    car_view.reset();
    delete Form_CFG;
    Form_CFG = nullptr;
    cfg_open = false;
}

void Open_Config_Window()
{
    if (!Form_CFG || !ECU_Connected || Wizard_Running || OLD_Version_Shown || !PSW_Access)
        return;
    cfg_open = true;
    Queue_Pending_Command(Cmd_Receive_CFG);
    Open_Info_Window(Form_CFG);
}

void Close_Config_Window()
{
    if (Form_CFG && Form_CFG->isVisible())
        Form_CFG->close();
    cfg_open = false;
}

bool Config_Window_Open()
{
    return cfg_open && Form_CFG && Form_CFG->isVisible();
}

}  // namespace drova

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("installer/views/drova_config_window", Binding,
    drova::cfg_open);
ZELMAR_STATE_START_VALUES("installer/views/drova_config_window bindings", Binding,
    drova::cfg_owner);
