#include "installer/views/drova_calibration_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "config/calibration_chart.h"
#include "config/calibration_editing.h"
#include "config/config_file.h"
#include "config/configuration_view.h"
#include "config/ecu_password.h"
#include "config/views/calibration_chart_page.h"
#include "config/views/calibration_handlers.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "config/views/hints.h"
#include "frame/views/image_control.h"
#include "frame/views/key_preview.h"
#include "frame/views/message_popups.h"
#include "frame/views/pages/page_layout.h"
#include "shell/views/language_apply.h"
#include "frame/views/window_controls.h"
#include "installer/drova_link_state.h"
#include "installer/views/drova_config_window.h"
#include "installer/views/drova_info_windows.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "platform/state_reset.h"

namespace drova {

TForm_CLB* Form_CLB = nullptr;

namespace {

// The right-hand column (its left and width): check boxes and point edits
// above, the buttons below (the first one's top, their height and step).
struct Column_Layout {
    int x, width, button_top, button_height, button_step;
};
constexpr Column_Layout Column{685, 90, 180, 30, 35};

bool clb_open = false;

// The map control's questions and messages: under the chart, centred on their
// text at six pixels a character, in the window's client coordinates moved by
// the window's place, or taken as the screen's with Full_Screen; always whole
// on the screen.
QPoint Map_Ctrl_Message_Point(const TForm_CLB& window, int length)
{
    const QWidget* image = window.View.Image_CLB;
    QPoint at(image->x() + (image->width() - 6 * length - 35) / 2, window.View.Panel_Trace->y() + 31);
    if (!(Settings && Settings->Full_Screen))
        at += window.frameGeometry().topLeft();
    return at;
}

void Place_Map_Ctrl_Message(const QString& text)
{
    if (!Form_CLB || !Form_CLB->isVisible())
        return;
    QWidget* shown = nullptr;
    if (Form_MsgOK && Form_MsgOK->isVisible() && Form_MsgOK->Label_MsgOK->text() == text)
        shown = Form_MsgOK;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible() && box->text() == text)
            shown = box;
    if (!shown)
        return;
    shown->move(Map_Ctrl_Message_Point(*Form_CLB, int(text.length())));
    Keep_On_Screen(shown, Form_CLB);
}

}  // namespace

TForm_CLB::TForm_CLB() : QWidget(nullptr, Info_Window_Flags | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("Form_CLB"));
    setWindowTitle(QStringLiteral("Calibration"));
    Create_Controls();
    Place_Controls();
    keys_ = new Key_Preview(*this, [this](const Key_Event& key) { return Key(key); });
    // Texts, hints and fonts by name reach this window as they reach the others.
    Register_Control_Window(this);
}

TForm_CLB::~TForm_CLB()
{
    clb_open = false;
}

void TForm_CLB::Create_Controls()
{
    Panel_CLB = new Panel_Control(this);
    Panel_CLB->setObjectName(QStringLiteral("Panel_CLB"));
    Clb_Page_Create(Panel_CLB, View, false);
    Timer_KnikPoint = Make_Timer(this, "Timer_KnikPoint", 200);
    // One shot: the chart follows the mouse again once it has ticked.
    Timer_KnikPoint->OnTimer = [this] { Timer_KnikPoint->Set_Enabled(false); };

    Clb_View& v = View;
    v.Label_CLB_Point_Num->setText(QStringLiteral("0"));
    QFont big = v.Label_CLB_Point_Num->font();
    big.setPixelSize(24);
    big.setBold(true);
    v.Label_CLB_Point_Num->setFont(big);
    v.Label_CLB_Point_Num->setAlignment(Qt::AlignCenter);
    for (QLineEdit* edit : {v.Edit_y_pos, v.Edit_CLB_Gas, v.Edit_x_pos, v.Edit_CLB_Petrol})
        edit->setFocusPolicy(Qt::NoFocus);
    // Save and Load are the configuration window's car-file actions; until
    // that window is bound they stay off rather than do nothing.
    v.Button_CLB_Save->setEnabled(false);
    v.Button_CLB_Load->setEnabled(false);
    // The map control's method switches are set by the map control alone.
    v.CheckBox_CLB_Map_Ctrl->hide();
    v.CheckBox_CLB_Map_Ctrl2->hide();

    // Built-in English texts until the first activation.
    const std::pair<QWidget*, const char*> texts[] = {
        {v.Label_CLB_Grid, "Grid"},         {v.Label_CLB_Gas_Point, "Gas"},      {v.Label_CLB_Petrol_Point, "Petrol"},
        {v.Label_CLB_Idling, "Idling"},     {v.Button_CLB_Map_Ctrl, "To count"}, {v.Button_CLB_Mapa, "Map"},
        {v.Button_CLB_Trace, "Trace"},      {v.Button_CLB_Transmitt, "&Transmitt"}, {v.Button_CLB_Receiv, "&Receiv"},
        {v.Button_CLB_Save, "&Save"},       {v.Button_CLB_Load, "&Load"},        {v.Button_CLB_Default, "&Default"},
        {v.Label_MAP_Clear, "Clear"},       {v.Button_MAP_Clear_Gas, "Gas"},     {v.Button_MAP_Clear_Petrol, "Petrol"},
        {v.Label_MAP_Top, "Top"},           {v.RadioButton_MAP_TopLayer1, "Gas"}, {v.RadioButton_MAP_TopLayer0, "Petrol"},
        {v.Label_TRC_Inject, "Inject number"}, {v.Button_TRC_Clear, "Clear"},
    };
    for (const auto& [control, text] : texts) {
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(QString::fromLatin1(text));
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(QString::fromLatin1(text));
    }
}

void TForm_CLB::Place_Controls()
{
    setFixedSize(CLB_Client_Width, CLB_Client_Height);
    Panel_CLB->setGeometry(0, 0, CLB_Client_Width, CLB_Client_Height);
    QWidget* p = Panel_CLB;
    Clb_View& v = View;
    Page_Place(v.Image_CLB, p, 5, 5, 668, 412);

    Page_Place(v.CheckBox_CLB_Grid, p, Column.x, 6, 16, 18);
    Page_Place(v.Label_CLB_Grid, p, Column.x + 18, 7, 72, 16);
    Page_Place(v.Label_CLB_Point_Num, p, Column.x, 28, Column.width, 30);
    Page_Place(v.Label_CLB_Gas_Point, p, Column.x, 60, Column.width, 16);
    Page_Place(v.Edit_y_pos, p, Column.x, 77, 44, 21);
    Page_Place(v.Edit_CLB_Gas, p, Column.x + 46, 77, 44, 21);
    Page_Place(v.Label_CLB_Petrol_Point, p, Column.x, 101, Column.width, 16);
    Page_Place(v.Edit_x_pos, p, Column.x, 118, 44, 21);
    Page_Place(v.Edit_CLB_Petrol, p, Column.x + 46, 118, 44, 21);
    Page_Place(v.CheckBox_CLB_Idling, p, Column.x, 146, 16, 18);
    Page_Place(v.Label_CLB_Idling, p, Column.x + 18, 143, 72, 32);
    Page_Place(v.CheckBox_CLB_Map_Ctrl, p, Column.x, 0, 16, 16);
    Page_Place(v.CheckBox_CLB_Map_Ctrl2, p, Column.x, 0, 16, 16);

    QWidget* column[] = {v.Button_CLB_Map_Ctrl, v.Button_CLB_Mapa,  v.Button_CLB_Trace, v.Button_CLB_Transmitt,
                         v.Button_CLB_Receiv,   v.Button_CLB_Save,  v.Button_CLB_Load,  v.Button_CLB_Default};
    int top = Column.button_top;
    for (QWidget* button : column) {
        Page_Place(button, p, Column.x, top, Column.width, Column.button_height);
        top += Column.button_step;
    }

    // The band under the chart: the map tools or the trace tools.
    QWidget* map = Page_Place(v.Panel_Map, p, 5, 425, 668, 31);
    Page_Place(v.Label_MAP_Clear, map, 8, 8, 60, 16);
    Page_Place(v.Button_MAP_Clear_Gas, map, 70, 3, 90, 25);
    Page_Place(v.Button_MAP_Clear_Petrol, map, 166, 3, 90, 25);
    Page_Place(v.Label_MAP_Top, map, 290, 8, 60, 16);
    Page_Place(v.RadioButton_MAP_TopLayer1, map, 352, 6, 100, 20);
    Page_Place(v.RadioButton_MAP_TopLayer0, map, 460, 6, 100, 20);
    QWidget* trace = Page_Place(v.Panel_Trace, p, 5, 425, 668, 31);
    Page_Place(v.Label_TRC_Inject, trace, 8, 8, 120, 16);
    Page_Place(v.Edit_TRC_Inject, trace, 130, 5, 40, 21);
    Page_Place(v.UpDown_TRC_Inject, trace, 170, 5, 17, 21);
    Page_Place(v.Button_TRC_Clear, trace, 210, 3, 90, 25);
    for (QWidget* panel : {map, trace}) {
        panel->setAutoFillBackground(true);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        panel->setPalette(palette);
    }
}

Key_Act TForm_CLB::Key(const Key_Event& key)
{
    const int k = key.Key.Key;
    if (!key.Pressed)
        return k == Qt::Key_P ? Key_Act::Window([] { CLB_Knik_P(false); }) : Key_Act{};
    if (k >= Qt::Key_0 && k <= Qt::Key_8)
        return Key_Act::Window([k] { CLB_Key_Select_Point(k); });
    switch (k) {
    case Qt::Key_Escape:
        return Key_Act::Window([] { CLB_Key_Escape(); });
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return Key_Act::Window([k] { CLB_Key_Move_Point(k); });
    case Qt::Key_O:
        return CLB_Knik_Armed ? Key_Act::Window([] { CLB_Knik_O(); }) : Key_Act{};
    case Qt::Key_P:
        return Key_Act::Window([] { CLB_Knik_P(true); });
    case Qt::Key_D:
        return Key_Act::Click(View.Button_CLB_Default);
    case Qt::Key_L:
        return Key_Act::Click(View.Button_CLB_Load);
    case Qt::Key_R:
        return Key_Act::Click(View.Button_CLB_Receiv);
    case Qt::Key_S:
        return Key_Act::Click(View.Button_CLB_Save);
    case Qt::Key_T:
        return Key_Act::Click(View.Button_CLB_Transmitt);
    default:
        return {};
    }
}

void TForm_CLB::FormActivate()
{
    Lang_Set_Font_Form(this);
    Lang_Set_Font_Label(View.Label_CLB_Point_Num);
    Lang_Load();
    CLB_Lang_Captions();
    Lang_Release();
    Lang_Form_Caption(this, QStringLiteral("Form_CLB"));
    CLB_Redraw();
}

// Captions by the controls' names (the map's top-layer choice by the gas and
// petrol names), then the hints and their display.
void TForm_CLB::CLB_Lang_Captions()
{
    setWindowTitle(Lang_Lookup(QStringLiteral("Form_CLB")));
    Lang_Window_Captions(this);
    View.RadioButton_MAP_TopLayer1->setText(Lang_Lookup(QStringLiteral("Gas")));
    View.RadioButton_MAP_TopLayer0->setText(Lang_Lookup(QStringLiteral("Petrol")));
    CLB_Lang_Hints();
    CLB_Show_Hints();
}

// The action buttons' hints carry their keys, Transmit's and Receive's the
// ECU model known now; the map buttons explain themselves.
void TForm_CLB::CLB_Lang_Hints()
{
    Lang_Page_Hints();
}

void TForm_CLB::CLB_Show_Hints()
{
    Apply_Show_Hint();
    // The map control's method switches are the map control's alone, even in
    // the service display.
    View.CheckBox_CLB_Map_Ctrl->hide();
    View.CheckBox_CLB_Map_Ctrl2->hide();
}

bool TForm_CLB::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void TForm_CLB::closeEvent(QCloseEvent* event)
{
    clb_open = false;
    // An edit lives here until Transmit: closed unsent, it goes, and the
    // curve is the ECU's again for every other window and write.
    if (View_CLB == &View) {
        CLB_Chart_Closed();
        // A car file loaded here brought its configuration too: it goes with
        // the window, unless the configuration window still shows it as its own.
        if (!Config_Window_Open()) {
            Configuration_Edit_Closed();
            Car_File_Held_Drop();
        }
    }
    QWidget::closeEvent(event);
}

void Bind_Calibration_Window(QWidget* owner)
{
    if (owner) {
        if (!Form_CLB)
            Form_CLB = new TForm_CLB;
        View_CLB = &Form_CLB->View;
        Bind_Calibration_Chart(&Form_CLB->View, Form_CLB->Timer_KnikPoint, [] { return Calibration_Window_Open(); });
        Bind_Calibration_Handlers();
        // A car file loaded here becomes the car's file when this Transmit sends it.
        QPushButton* transmit = Form_CLB->View.Button_CLB_Transmitt;
        QObject::disconnect(transmit, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(transmit, &QPushButton::clicked, transmit,
                         [] { Run_Window_Transmit(Button_CLB_TransmittClick); });
        Set_Map_Ctrl_Placement(Place_Map_Ctrl_Message);
        return;
    }
    Set_Map_Ctrl_Placement({});
    if (Form_CLB && View_CLB == &Form_CLB->View) {
        Bind_Calibration_Chart(nullptr, nullptr, {});
        View_CLB = nullptr;
    }
    delete Form_CLB;
    Form_CLB = nullptr;
    clb_open = false;
}

void Open_Calibration_Window()
{
    if (!Form_CLB || !ECU_Connected || Wizard_Running || OLD_Version_Shown || !PSW_Access)
        return;
    clb_open = true;
    // Everything read again: the curve shown is the ECU's.
    Queue_Pending_Command(Cmd_Receive_CLB);
    Open_Info_Window(Form_CLB);
}

void Close_Calibration_Window()
{
    if (Form_CLB && Form_CLB->isVisible())
        Form_CLB->close();
    clb_open = false;
}

bool Calibration_Window_Open()
{
    return clb_open && Form_CLB && Form_CLB->isVisible();
}

}  // namespace drova

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("installer/views/drova_calibration_window", Binding,
    drova::clb_open);
