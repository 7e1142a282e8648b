/*
 * Runs a sweep of the ECU's RPM threshold and charts the engine speed read at the thresholds
 * tried, so that a steady range can be picked from the curve. RPM_Sweep_Tick asks Sweep what to do
 * next and turns the answer into changes of Configuration, the controls and a queued command.
 * Speed_Decoded stores the speeds in RPM_Sweep_Values, from which the chart and the range
 * selection are made. A run starts in Button_RPM_StartStopClick and normally ends with the Done
 * action, after the saved threshold and filter switch went back. Changed values are mirrored to
 * the configuration page and the open wizard.
 */
#include "tools/views/rpm_window.h"

#include <utility>
#include "tools/views/rpm_scaler_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>
#include <utility>

#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "frame/user_message.h"
#include "config/extended_params.h"
#include "config/param_change.h"
#include "config/temporary_runs.h"
#include "record/type_tables.h"
#include "config/views/wizard_steps.h"
#include "frame/frame_state.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/views/handler_families.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/text_apply.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/request_codes.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"
#include "tools/views/tool_window_parts.h"

// Made and dropped through Bind_RPM_Window. The hooks bound there use it without a null check, so
// they may stay bound only while it exists.
TForm_RPM* Form_RPM = nullptr;
// Besides the window's visibility this decides whether decoded speeds are recorded and which
// change time RPM_Compute_Tick_Counts starts from. It goes false on close even if the sweep is
// still giving its values back.
bool RPM_Window_Open = false;
// Stays true after a Stop or a close until the restore is done or another ECU answers. The
// button's state is therefore no substitute for it: the button can be up while the sweep still
// owns the threshold.
bool RPM_Form_Running = false;
// One speed per sweep step, counted from 1, and the Index of the step recorded last. The chart
// draws no further than that Index.
RPM_Sweep_Values_Table RPM_Sweep_Values;
RPM_Tick_Counts RPM_Ticks;

namespace {

constexpr int RPM_Client_Width = 640;
constexpr int RPM_Client_Height = 470;
// The first two codes are also the keys of Take_Sweep_Field, which maps them to the automatic
// filter switch and the threshold. A further value swept and restored would need its branch there
// too.
constexpr std::uint8_t Param_Auto_Filter = '\\';
constexpr std::uint8_t Param_RPM_Sensitiv = 0x80;
constexpr std::uint8_t RPM_Window_Param_Source = 'E';
// The curve's colour is also its hit test: Chart_Mouse_Down compares the clicked pixel with it
// exactly. Other parts of the picture must not use this blue, and smoothed edges would no longer
// match.
const QColor Curve_Blue(0, 0, 255);

// The program's controls that a running sweep disables.
const char* const Main_Controls_Off[] = {
    "Button_CFG_Transmitt", "Button_CFG_Receiv", "Button_CFG_Save", "Button_CFG_Load", "Button_CFG_Default",
    "Button_CLB_Transmitt", "Button_CLB_Receiv", "Button_CLB_Save", "Button_CLB_Load", "Button_CLB_Default",
    "Button_ACB_StartStop", "Button_Input",      "Button_WorkMode", "Button_Gas_Fors_All", "Button_Gas_Fors1",
    "Button_Gas_Fors2",     "Button_Gas_Fors3",  "Button_Gas_Fors4",
};

// Thresholds are kept as whole hundredths of a volt and divided only for display: 250 is shown as
// 2.5 V.
QString Volts(int hundredths)
{
    return Ext_Number_Text(hundredths / 100.0);
}

// The wizard's step 5 shows the same values as the page: the window changes
// them while the wizard stays open beside it.
void Show_In_Wizard()
{
    if (Wizard_Steps_View* w = View_Wizard_Steps; Wizard_Open && w)
        IN_Show_RPM_Signal(*w);
}

}  // namespace

// Rounds to the nearest step, where X_Of gives the pixel of a step. With Left 44 and a step width
// of 8, x = 87 gives 43 / 8 + 0.5 = 5.875, so step 5, and x = 88 gives step 6. Positions beside
// the plot are clamped to the first or last step, so the result is always a valid step.
int RPM_Chart_Geometry::Column(int x) const
{
    const int column = static_cast<int>((x - Left) / X_Step + 0.5);
    return std::clamp(column, 1, RPM_Sweep_Steps);
}

int RPM_Chart_Geometry::X_Of(int step) const
{
    return static_cast<int>(step * X_Step) + Left;
}

// Margins are percentages in integer arithmetic. The 630 by 300 picture gives Left 44, Right 612,
// Top 21 and Bottom 279, so the plot is 568 pixels wide and 258 high.
RPM_Chart_Geometry RPM_Chart_For(int width, int height)
{
    RPM_Chart_Geometry g;
    g.Left = width * 7 / 100;
    g.Right = width - width * 3 / 100;
    g.Top = height * 7 / 100;
    g.Bottom = height - height * 7 / 100;
    // The width is kept at 1 or more, so a very narrow picture still gives a positive step width
    // and Column never divides by zero.
    g.X_Step = std::max(1, g.Right - g.Left) / double(RPM_Sweep_Steps);
    return g;
}

// The names come from the same macro list that lists the window's controls, so a control added
// there appears here as well. The vector is built on the first call and shared afterwards.
const std::vector<Control_Name>& RPM_Window_Names()
{
    static const std::vector<Control_Name> names{RPM_WINDOW_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

TForm_RPM::TForm_RPM()
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form_RPM"));
    setFixedSize(RPM_Client_Width, RPM_Client_Height);
    // The controls come first, because Bind_Handlers dereferences them and Read_Only_Edits can
    // find only edits already made and set read-only. The chart geometry likewise needs the
    // picture's size.
    Build_Controls();
    Bind_Handlers();
    Bind_Focus_On_Press(Read_Only_Edits(this), Panel_RPM);
    Chart = RPM_Chart_For(Image_RPM->width(), Image_RPM->height());
    // The callbacks here capture this, so their registrations are kept in members and last no
    // longer than the window. The tick is registered for the window's whole life; RPM_Sweep_Tick
    // itself returns at once while no sweep runs.
    tick_ = Register_Reply_Tick(QStringLiteral("RPM sweep"), [this] { RPM_Sweep_Tick(); });
    // From its first step to the end of its restore the sweep holds values
    // of its own in the ECU and the record.
    temporary_ = Register_Temporary_Run({.Name = QStringLiteral("RPM sweep"),
                                         .Holds = [] { return RPM_Form_Running; },
                                         .Give_Back = [this] { Give_Back_For_Close(); },
                                         .ECU_Report = [this] { return Close_Report(); },
                                         .Keeps_Car_File_Saves = [this] { return page_edits_.Owed(); }});
}

void TForm_RPM::Build_Controls()
{
    Panel_RPM = Tool_Control<QFrame>(this, "Panel_RPM", 0, 0, RPM_Client_Width, RPM_Client_Height);
    QWidget* p = Panel_RPM;
    Image_RPM = Tool_Control<QLabel>(p, "Image_RPM", 5, 5, 630, 300);
    Image_RPM->installEventFilter(this);
    // Moves arrive even without a pressed button; Chart_Mouse_Move drops them unless a selection
    // was begun.
    Image_RPM->setMouseTracking(true);

    int y = 312;
    Label_RPM_Current = Tool_Control<QLabel>(p, "Label_RPM_Current", 5, y, 70, 16);
    Edit_RPM_Current = Tool_Control<QLineEdit>(p, "Edit_RPM_Current", 80, y, 60, 21);
    Label_RPM_Selected = Tool_Control<QLabel>(p, "Label_RPM_Selected", 150, y, 70, 16);
    Edit_RPM_Cursor = Tool_Control<QLineEdit>(p, "Edit_RPM_Cursor", 225, y, 60, 21);
    Label_RPM_RPM = Tool_Control<QLabel>(p, "Label_RPM_RPM", 290, y, 60, 16);
    Label_RPM_Level_From = Tool_Control<QLabel>(p, "Label_RPM_Level_From", 355, y, 40, 16);
    Label_RPM_New_Sensitiv_Min = Tool_Control<QLabel>(p, "Label_RPM_New_Sensitiv_Min", 395, y, 40, 16);
    Edit_RPM_Sensitiv_Cursor = Tool_Control<QLineEdit>(p, "Edit_RPM_Sensitiv_Cursor", 440, y, 50, 21);
    Label_RPM_Level_To = Tool_Control<QLabel>(p, "Label_RPM_Level_To", 495, y, 30, 16);
    Label_RPM_New_Sensitiv_Max = Tool_Control<QLabel>(p, "Label_RPM_New_Sensitiv_Max", 530, y, 40, 16);
    for (QLineEdit* e : {Edit_RPM_Current, Edit_RPM_Cursor, Edit_RPM_Sensitiv_Cursor})
        e->setReadOnly(true);

    y = 342;
    Label_RPM_Sensitiv = Tool_Control<QLabel>(p, "Label_RPM_Sensitiv", 5, y, 150, 16);
    Edit_RPM_Sensitiv = Tool_Control<QLineEdit>(p, "Edit_RPM_Sensitiv", 160, y, 50, 21);
    Edit_RPM_Sensitiv->setReadOnly(true);
    UpDown_RPM_Sensitiv = Tool_Control<Up_Down>(p, "UpDown_RPM_Sensitiv", 210, y, 16, 21);
    UpDown_RPM_Sensitiv->Set_Range(RPM_Sensitiv_Min, RPM_Sensitiv_Max);
    Label_RPM_Prescaler = Tool_Control<QLabel>(p, "Label_RPM_Prescaler", 240, y, 80, 16);
    ComboBox_RPM_Source = Tool_Control<QComboBox>(p, "ComboBox_RPM_Source", 320, y, 70, 21);
    ComboBox_RPM_Source->setEditable(true);
    Label_RPM_Filter = Tool_Control<QLabel>(p, "Label_RPM_Filter", 400, y, 80, 16);
    Edit_RPM_Filter = Tool_Control<QLineEdit>(p, "Edit_RPM_Filter", 480, y, 40, 21);
    Edit_RPM_Filter->setReadOnly(true);
    UpDown_RPM_Filter = Tool_Control<Up_Down>(p, "UpDown_RPM_Filter", 520, y, 16, 21);
    // The position counts tenths: 1 to 100 stands for 0.1 to 10.0 in the edit.
    UpDown_RPM_Filter->Set_Range(1, 100);
    CheckBox_RPM_AutoFilter = Tool_Control<QCheckBox>(p, "CheckBox_RPM_AutoFilter", 545, y, 20, 20);
    Label_RPM_AutoFilter = Tool_Control<QLabel>(p, "Label_RPM_AutoFilter", 567, y + 2, 70, 16);
    Label_RPM_AutoFilter->installEventFilter(this);

    y = 372;
    Label_RPM_Time = Tool_Control<QLabel>(p, "Label_RPM_Time", 5, y, 150, 16);
    Edit_RPM_Timer = Tool_Control<QLineEdit>(p, "Edit_RPM_Timer", 160, y, 50, 21);
    UpDown_RPM_Timer = Tool_Control<Up_Down>(p, "UpDown_RPM_Timer", 210, y, 16, 21);
    UpDown_RPM_Timer->Set_Associate(Edit_RPM_Timer);
    UpDown_RPM_Timer->Set_Range(300, 10000);
    Label_RPM_Time_ms = Tool_Control<QLabel>(p, "Label_RPM_Time_ms", 230, y + 2, 30, 16);
    Gauge_RPM_Diagnistics = Tool_Control<QProgressBar>(p, "Gauge_RPM_Diagnistics", 270, y, 280, 21);
    Gauge_RPM_Diagnistics->setTextVisible(false);
    Edit_RPM_Gauge_Cnt = Tool_Control<QLineEdit>(p, "Edit_RPM_Gauge_Cnt", 560, y, 70, 21);
    Edit_RPM_Gauge_Cnt->setReadOnly(true);

    y = 410;
    Button_RPM_StartStop = Tool_Control<Speed_Button>(p, "Button_RPM_StartStop", 5, y, 150, 30);
    Button_RPM_StartStop->Set_Group_Index(1);
    Button_RPM_StartStop->Set_Allow_All_Up(true);
    Button_RPM_Transmitt = Tool_Control<QPushButton>(p, "Button_RPM_Transmitt", 165, y, 150, 30);
    Button_RPM_Scaler = Tool_Control<QPushButton>(p, "Button_RPM_Scaler", 325, y, 150, 30);

    // Kept hidden: the selection runs with their initial values.
    Panel1 = Tool_Control<QFrame>(p, "Panel1", 480, y, 150, 50);
    Button_RPM_AutoSelect = Tool_Control<QPushButton>(Panel1, "Button_RPM_AutoSelect", 0, 0, 40, 20);
    Edit_RPM_Proc = Tool_Control<QLineEdit>(Panel1, "Edit_RPM_Proc", 45, 0, 30, 20);
    UpDown_RPM_Proc = Tool_Control<Up_Down>(Panel1, "UpDown_RPM_Proc", 75, 0, 16, 20);
    UpDown_RPM_Proc->Set_Associate(Edit_RPM_Proc);
    UpDown_RPM_Proc->Set_Range(1, 100);
    // Select_Flat_Range passes this position on with every selection, so the hidden up-down still
    // has an effect: its 5 is the value in use.
    UpDown_RPM_Proc->Set_Position(5);
    RadioButton_RPM_Min_Diff = Tool_Control<QRadioButton>(Panel1, "RadioButton_RPM_Min_Diff", 0, 25, 20, 20);
    RadioButton_RPM_Min_Point = Tool_Control<QRadioButton>(Panel1, "RadioButton_RPM_Min_Point", 25, 25, 20, 20);
    RadioButton_RPM_Min_Point->setChecked(true);
    Panel1->hide();
    Button_RPM_Clear = Tool_Control<Speed_Button>(p, "Button_RPM_Clear", 480, 445, 20, 20);
    Button_RPM_Clear->hide();
    Label_RPM_Prompt = Tool_Control<QLabel>(p, "Label_RPM_Prompt", 505, 445, 130, 16);
    Label_RPM_Prompt->hide();
}

void TForm_RPM::Bind_Handlers()
{
    // The handler runs with the position already moved. Only a click sets the edited flag; the
    // sweep calls RPM_Sensitiv_Changed directly, so its own thresholds are not taken for an unsent
    // edit when the window closes.
    UpDown_RPM_Sensitiv->OnClick = [this](Up_Down_Button b) {
        edited_sensitiv_ = true;
        RPM_Sensitiv_Changed(b == Up_Down_Button::Up);
    };
    UpDown_RPM_Filter->OnClick = [this](Up_Down_Button) {
        edited_filter_ = true;
        const int position = UpDown_RPM_Filter->Position();
        Configuration.RPM_Filter = position;
        Edit_RPM_Filter->setText(Ext_Number_Text(position / 10.0));
        if (Cfg_View* v = View_CFG) {
            Set_Position(v->UpDown_CFG_RPM_Filter, position);
            Set_Text(v->Edit_CFG_RPM_Filter, Edit_RPM_Filter->text());
        }
        Show_In_Wizard();
    };
    // Reacts to toggled, which a setChecked from code would raise too. The places here that merely
    // show the switch therefore block the box's signals; without that, showing a value would count
    // as an edit and be sent.
    connect(CheckBox_RPM_AutoFilter, &QCheckBox::toggled, this, [this](bool on) { Auto_Filter_Changed(on); });
    connect(ComboBox_RPM_Source, &QComboBox::activated, this, [this] {
        const QString text = ComboBox_RPM_Source->currentText();
        // Index 0 means the text is no known source, which is possible because the box can be
        // edited. The record's source is shown again and nothing is sent.
        if (List_Index_Of(text, RPM_Source_List) == 0) {
            Show_Source(Configuration.RPM_Source);
            return;
        }
        // Written at once: the frame's gas-to-petrol time goes as the ECU holds it.
        Parameter_Changed_Forced_Alone(RPM_Window_Param_Source, [&text] { Take_Source(text); });
        if (Cfg_View* v = View_CFG; v && v->ComboBox_CFG_RPM_Source) {
            // Blocked so that the page's own handler does not take the mirrored text for a second
            // choice and act on it again.
            const QSignalBlocker block(v->ComboBox_CFG_RPM_Source);
            v->ComboBox_CFG_RPM_Source->setCurrentText(text);
        }
        Show_In_Wizard();
    });
    // Leaving the field with an unknown text does not raise activated, so the record's source is
    // put back here as well.
    connect(ComboBox_RPM_Source->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (List_Index_Of(ComboBox_RPM_Source->currentText(), RPM_Source_List) == 0)
            Show_Source(Configuration.RPM_Source);
    });
    // The click only stores the wish; RPM_Compute_Tick_Counts then works out the time really used
    // and writes it back to the up-down and to Settings.
    UpDown_RPM_Timer->OnClick = [this](Up_Down_Button) {
        if (Settings)
            Settings->RPM_Change_Time = UpDown_RPM_Timer->Position();
        RPM_Compute_Tick_Counts();
    };
    // Runs the page's own Transmit handler, so both buttons send in the same way. Without the
    // page, its button or its handler the click does nothing.
    connect(Button_RPM_Transmitt, &QPushButton::clicked, this, [] {
        if (Cfg_View* v = View_CFG; v && v->Button_CFG_Transmitt && v->Button_CFG_Transmitt->OnClick)
            v->Button_CFG_Transmitt->OnClick();
    });
    // The close that follows goes through closeEvent, which gives back threshold and filter edits
    // not yet sent.
    connect(Button_RPM_Scaler, &QPushButton::clicked, this, [this] {
        Run_Hook(View_Steps.Show_RPM_Scaler);
        close();
    });
    Button_RPM_StartStop->OnClick = [this] { Button_RPM_StartStopClick(); };
    Button_RPM_Clear->OnClick = [this] { Clear(); };
    connect(Button_RPM_AutoSelect, &QPushButton::clicked, this, [this] { Select_Flat_Range(1, RPM_Sweep_Steps); });
}

// The captions are set between Lang_Load and Lang_Release. The language hook calls
// RPM_Lang_Captions alone and so does neither of these, nor the fonts and the title.
void TForm_RPM::RPM_Lang_Apply()
{
    Lang_Set_Font_Form(this);
    Lang_Set_Font_Form(Panel_RPM);
    Lang_Load();
    RPM_Lang_Captions();
    Lang_Release();
    setWindowTitle(Lang_Text_Menu(QStringLiteral("Form_RPM")));
}

void TForm_RPM::RPM_Lang_Captions()
{
    auto key = [](const char* k) { return Lang_Text(QString::fromLatin1(k)); };
    for (QLabel* l : {Label_RPM_Current, Label_RPM_Selected, Label_RPM_RPM, Label_RPM_Sensitiv, Label_RPM_Level_From,
                      Label_RPM_Level_To, Label_RPM_Prescaler, Label_RPM_Filter, Label_RPM_AutoFilter, Label_RPM_Time,
                      Label_RPM_Time_ms})
        l->setText(Lang_Text(l->objectName()));
    Button_RPM_Transmitt->setText(key("Button_RPM_Transmitt"));
    Button_RPM_Scaler->setText(key("Button_RPM_Scaler"));
    // The caption names what the next press does: Stop while the button is down, Start while it is
    // up.
    Button_RPM_StartStop->setText(key(Button_RPM_StartStop->Down() ? "Button_RPM_Stop" : "Button_RPM_Start"));
}

// Turns the link's timing and the wanted change time into counts of replies. Without Settings it
// assumes 60 and 100 ms. The free function of the same name does the arithmetic; the :: is needed,
// since the member would hide it.
void TForm_RPM::RPM_Compute_Tick_Counts()
{
    const int p_reply = Settings ? Settings->Reply_Delay : 60;
    const int p_comp = Settings ? Settings->Delay_Compensation : 100;
    const int short_ms = Current_Profile().RPM_Short_Wait_Ms;
    // With the window closed the up-down is no user's choice, so the profile's short wait is used.
    // The opening hook must therefore set RPM_Window_Open before it calls RPM_Init.
    const int change = RPM_Window_Open ? UpDown_RPM_Timer->Position() : short_ms;
    RPM_Ticks = ::RPM_Compute_Tick_Counts(p_reply, p_comp, change, short_ms);
    // The time that came out of the calculation is stored, not the one asked for, so Settings, the
    // up-down and the tick counts agree.
    if (Settings)
        Settings->RPM_Change_Time = RPM_Ticks.Change_Time;
    // One click changes the time by one reply period, 60 + 100 = 160 ms with the defaults. The
    // increment is kept at 1 or more, so the arrows still move when both delays are zero.
    UpDown_RPM_Timer->Set_Increment(std::max(1, p_reply + p_comp));
    UpDown_RPM_Timer->Set_Position(RPM_Ticks.Change_Time);
    Gauge_RPM_Diagnistics->setRange(0, RPM_Ticks.Gauge_Max);
    Gauge_RPM_Diagnistics->setValue(0);
    Edit_RPM_Gauge_Cnt->setText(QString::number(RPM_Ticks.Gauge_Max));
}

// Fills the window from the page and the record without sending anything. It runs on opening and
// again at the start of a sweep, where it must come before Sweep.Start, because that takes the
// RPM_Ticks computed here.
void TForm_RPM::RPM_Init()
{
    Controls_Ready = false;
    UpDown_RPM_Timer->Set_Position(RPM_Change_Time_Default);
    RPM_Compute_Tick_Counts();
    Chart = RPM_Chart_For(Image_RPM->width(), Image_RPM->height());
    // The page's up-down supplies its increment along with its position, because the step size
    // depends on where the threshold stands. Without the page only the position can be taken, from
    // the record.
    if (Cfg_View* v = View_CFG; v && v->UpDown_CFG_RPM_Sensitiv) {
        UpDown_RPM_Sensitiv->Set_Increment(v->UpDown_CFG_RPM_Sensitiv->Increment());
        UpDown_RPM_Sensitiv->Set_Position(v->UpDown_CFG_RPM_Sensitiv->Position());
    } else {
        UpDown_RPM_Sensitiv->Set_Position(Configuration.RPM_Sensitiv);
    }
    Edit_RPM_Sensitiv->setText(Volts(UpDown_RPM_Sensitiv->Position()));
    RPM_Cursor_On = false;
    RPM_Selection_On = false;
    RPM_Selecting = false;
    RPM_Draw_Chart();
    {
        const QSignalBlocker block(CheckBox_RPM_AutoFilter);
        CheckBox_RPM_AutoFilter->setChecked(Configuration.RPM_AutoFilter);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Label_RPM_Filter, Edit_RPM_Filter, UpDown_RPM_Filter})
        w->setEnabled(!Configuration.RPM_AutoFilter);
    UpDown_RPM_Filter->Set_Position(Configuration.RPM_Filter);
    Edit_RPM_Filter->setText(Ext_Number_Text(UpDown_RPM_Filter->Position() / 10.0));
    {
        const QSignalBlocker block(ComboBox_RPM_Source);
        ComboBox_RPM_Source->clear();
        // Starts at 1: entry 0 is the list's answer for an unknown text and must not be offered as
        // a choice.
        for (int i = 1; i < RPM_Source_List.size(); ++i)
            ComboBox_RPM_Source->addItem(List_Name_Of(i, RPM_Source_List));
    }
    Show_Source(Configuration.RPM_Source);
    Controls_Ready = true;
}

void TForm_RPM::Show_Source(const QString& source)
{
    const QSignalBlocker block(ComboBox_RPM_Source);
    ComboBox_RPM_Source->setCurrentText(source);
}

// Called through the hook with a threshold changed elsewhere. It only shows the values: neither
// Configuration nor the edited flag changes, so closing this window does not take that edit back.
void TForm_RPM::Show_Sensitiv(int increment, int position, const QString& text)
{
    UpDown_RPM_Sensitiv->Set_Increment(increment);
    UpDown_RPM_Sensitiv->Set_Position(position);
    Edit_RPM_Sensitiv->setText(text);
}

void TForm_RPM::Show_Filter(int position, const QString& text)
{
    UpDown_RPM_Filter->Set_Position(position);
    Edit_RPM_Filter->setText(text);
}

// Shows the switch without raising toggled, then lets the manual filter follow: it can be set only
// while the automatic one is off. Configuration is left to the caller.
void TForm_RPM::Show_Auto_Filter(bool on)
{
    {
        const QSignalBlocker block(CheckBox_RPM_AutoFilter);
        CheckBox_RPM_AutoFilter->setChecked(on);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Label_RPM_Filter, Edit_RPM_Filter, UpDown_RPM_Filter})
        w->setEnabled(!on);
}

// Carries the up-down's position to the record, this edit, the page and the wizard. Clicks and
// sweep steps both come through here. It sends nothing: the sweep queues its command itself, and a
// user's change waits for Transmit.
void TForm_RPM::RPM_Sensitiv_Changed(bool going_up)
{
    Up_Down* u = UpDown_RPM_Sensitiv;
    // The step size is chosen anew from the position just reached and the direction, and the page
    // gets the same increment, so the next click there moves the threshold by as much as one here.
    u->Set_Increment(RPM_Sensitiv_Step(u->Position(), u->Increment(), going_up));
    Configuration.RPM_Sensitiv = u->Position();
    Edit_RPM_Sensitiv->setText(Volts(u->Position()));
    if (Cfg_View* v = View_CFG; v && v->UpDown_CFG_RPM_Sensitiv) {
        v->UpDown_CFG_RPM_Sensitiv->Set_Increment(u->Increment());
        v->UpDown_CFG_RPM_Sensitiv->Set_Position(u->Position());
        Set_Text(v->Edit_CFG_RPM_Sensitiv, Edit_RPM_Sensitiv->text());
    }
    Show_In_Wizard();
}

// Reached only by a user's toggle, as shown values are set with signals blocked. Unlike the
// threshold and the manual filter, the change is reported through Parameter_Changed at once. The
// sweep must not come this way, or its own switching would count as an edit.
void TForm_RPM::Auto_Filter_Changed(bool on)
{
    edited_auto_filter_ = true;
    Configuration.RPM_AutoFilter = on;
    Parameter_Changed(Param_Auto_Filter);
    for (QWidget* w : std::initializer_list<QWidget*>{Label_RPM_Filter, Edit_RPM_Filter, UpDown_RPM_Filter})
        w->setEnabled(!on);
    if (Cfg_View* v = View_CFG; v && v->CheckBox_CFG_RPM_AutoFilter) {
        const QSignalBlocker block(v->CheckBox_CFG_RPM_AutoFilter);
        v->CheckBox_CFG_RPM_AutoFilter->setChecked(on);
    }
    Show_In_Wizard();
}

// Off remembers each control's state and disables it; on puts the states back and forgets them.
// Two calls with off in a row would remember the disabled state as the one to restore. On with
// nothing remembered does nothing, as when a sweep ends before its first threshold.
void TForm_RPM::RPM_Enable_Controls(bool on)
{
    if (!on) {
        // Each control goes back to the state it had, not simply to enabled.
        enabled_before_.clear();
        std::vector<QWidget*> controls{UpDown_RPM_Timer,        UpDown_RPM_Sensitiv, Label_RPM_AutoFilter,
                                       CheckBox_RPM_AutoFilter, UpDown_RPM_Filter,   Button_RPM_Transmitt};
        // On whichever of the program's windows each is placed.
        const auto add_named = [&controls](const QString& name) {
            for (QWidget* control : Controls_Named(name))
                controls.push_back(control);
        };
        for (const char* name : Main_Controls_Off)
            add_named(QString::fromLatin1(name));
        // Five cylinders add Button_Gas_Fors5, six add both further buttons; up to four the fixed
        // list is enough.
        const int cylinders = Configuration.Inject_Num;
        if (cylinders > 4)
            add_named(QStringLiteral("Button_Gas_Fors5"));
        if (cylinders == 6)
            add_named(QStringLiteral("Button_Gas_Fors6"));
        for (QWidget* w : controls)
            if (w) {
                // Own_Enabled rather than isEnabled: in Qt the latter is also false when only a
                // parent is disabled, and restoring that would leave the control off after the
                // parent came back.
                enabled_before_.emplace_back(w, Own_Enabled(w));
                w->setEnabled(false);
            }
        return;
    }
    // Goes by the remembered list, not by the cylinder count again, so the same controls come back
    // even if Configuration changed during the sweep.
    for (const auto& [w, was] : enabled_before_)
        w->setEnabled(was);
    enabled_before_.clear();
}

void TForm_RPM::Clear()
{
    RPM_Cursor_On = false;
    RPM_Selection_On = false;
    RPM_Selecting = false;
    // The cursor's fields belonged to the chart cleared: they go with it.
    for (QLineEdit* e : {Edit_RPM_Cursor, Edit_RPM_Sensitiv_Cursor})
        e->clear();
    for (QLabel* l : {Label_RPM_New_Sensitiv_Min, Label_RPM_New_Sensitiv_Max, Label_RPM_Prompt})
        l->clear();
    RPM_Sweep_Values.Clear();
    RPM_Draw_Chart();
}

// The bar is capped at its maximum and the remaining count at 0, so a sweep that takes more
// replies than estimated shows a full bar and 0, not a negative rest. With a maximum of 200 and 50
// done, the edit shows 150.
void TForm_RPM::Show_Gauge()
{
    Gauge_RPM_Diagnistics->setRange(0, Sweep.Gauge_Max());
    Gauge_RPM_Diagnistics->setValue(std::min(Sweep.Gauge(), Sweep.Gauge_Max()));
    Edit_RPM_Gauge_Cnt->setText(QString::number(std::max(0, Sweep.Gauge_Max() - Sweep.Gauge())));
}

// The button's state has already changed when this runs, so up means Stop and down means Start.
// Give_Back_For_Close relies on that: it releases the button first and then calls this for the
// Stop.
void TForm_RPM::Button_RPM_StartStopClick()
{
    if (!Button_RPM_StartStop->Down()) {
        // Stop: the threshold jumps to its top; the restore follows the current wait.
        Sweep.Stop();
        UpDown_RPM_Sensitiv->Set_Position(RPM_Sensitiv_Max);
        // The edit shows the up-down, as it does at every other step.
        Edit_RPM_Sensitiv->setText(Volts(UpDown_RPM_Sensitiv->Position()));
        Button_RPM_StartStop->setText(Lang_Text(QStringLiteral("Button_RPM_Start")));
        return;
    }
    // Pressed again while a stopped sweep is still restoring. A new start now would save the
    // sweep's own threshold as the one to give back.
    if (RPM_Form_Running)
        return;
    // What it gives back is what the ECU holds: an edit still waiting for its
    // window's Transmit (the page's, or this window's own threshold, which
    // always waits) was never in the ECU, and goes to it only by that.
    // An edit in its quiet time before it goes at once is on its way to the
    // ECU: that one is what the sweep gives back. Without the ECU's
    // configuration known nothing could go back: no start.
    start_image_ = ECU_Image_Copy();
    const std::optional<Configuration_Class> start = RPM_Run_Start_Configuration(start_image_);
    if (!start) {
        Button_RPM_StartStop->Set_Down(false);
        return;
    }
    const Configuration_Class& held = *start;
    // Must come before the sweep first writes to Configuration below; afterwards the page's unsent
    // threshold would already be replaced by the sweep's lowest one.
    page_edits_.Take(Configuration, held, start_image_);
    RPM_Init();
    Button_RPM_StartStop->setText(Lang_Text(QStringLiteral("Button_RPM_Stop")));
    RPM_Init();
    Clear();
    const bool on_its_way = Transmit_Now_Waiting();
    // The values to give back are fixed before RPM_Sensitiv_Changed overwrites the record. Say the
    // ECU holds 100 and Configuration has 150: if 150 is on its way under the threshold's code,
    // 150 is saved; if it only waits for Transmit, 100 is.
    Sweep.Start(RPM_Ticks,
                on_its_way && Changed_Param_Code == Param_RPM_Sensitiv ? Configuration.RPM_Sensitiv : held.RPM_Sensitiv,
                on_its_way && Changed_Param_Code == Param_Auto_Filter ? Configuration.RPM_AutoFilter
                                                                      : held.RPM_AutoFilter);
    Show_Gauge();
    // Puts the lowest threshold in the record and the controls without sending it. The
    // First_Threshold action later queues the command for this value, which is why that action
    // sets no position itself.
    UpDown_RPM_Sensitiv->Set_Increment(1);
    UpDown_RPM_Sensitiv->Set_Position(RPM_Sensitiv_Min);
    RPM_Sensitiv_Changed(true);
    // Set last: RPM_Sweep_Tick does nothing until then, so no step can run on a half-prepared
    // start.
    RPM_Form_Running = true;
}

// Carries out at most one action per call, so that one frame is on its way before the next is
// asked for. Configuration must hold the new value before its command is queued.
void TForm_RPM::RPM_Sweep_Tick()
{
    if (!RPM_Form_Running || !ECU_Connected)
        return;
    // After a lost link nothing goes until the ECU answering was read again:
    // one of the same identity may be another car's.
    const ECU_Answering answering = ECU_Image_Answering(start_image_);
    if (answering == ECU_Answering::Other) {
        End_On_Another_ECU();
        return;
    }
    // Sweep.Tick is not called while waiting, so the counts stand still and the sweep goes on from
    // the same step once this ECU has been read.
    if (answering == ECU_Answering::Unread)
        return;
    const RPM_Sweep::Action action = Sweep.Tick(ECU_Connected);
    Show_Gauge();
    switch (action) {
    case RPM_Sweep::Action::None:
        break;
    case RPM_Sweep::Action::Auto_Filter_On:
        // The sweep's own value, not the user's edit: it renews no identifier.
        Show_Auto_Filter(true);
        if (Cfg_View* v = View_CFG; v && v->CheckBox_CFG_RPM_AutoFilter) {
            const QSignalBlocker block(v->CheckBox_CFG_RPM_AutoFilter);
            v->CheckBox_CFG_RPM_AutoFilter->setChecked(true);
        }
        Configuration.RPM_AutoFilter = true;
        Show_In_Wizard();
        Send_Sweep_Value(Param_Auto_Filter);
        break;
    case RPM_Sweep::Action::Petrol_Mode:
        Pending_Command = Cmd_Petrol_Mode;
        break;
    case RPM_Sweep::Action::First_Threshold:
        // Controls are locked only here, with the first threshold about to go; the states
        // remembered now are put back in Done or when another ECU answers.
        RPM_Enable_Controls(false);
        Pending_Command = Cmd_RPM_Sensitiv;
        break;
    case RPM_Sweep::Action::Next_Threshold:
        UpDown_RPM_Sensitiv->Set_Position(Sweep.Position());
        RPM_Sensitiv_Changed(true);
        Pending_Command = Cmd_RPM_Sensitiv;
        break;
    case RPM_Sweep::Action::Restore_Threshold:
        Button_RPM_StartStop->Set_Down(false);
        // Off until Done: both saved values must be back before a new sweep may take the ECU's
        // values as its start.
        Button_RPM_StartStop->setEnabled(false);
        UpDown_RPM_Sensitiv->Set_Position(Sweep.Saved_Sensitiv());
        RPM_Sensitiv_Changed(true);
        // What was found goes back as it was, also a threshold outside the
        // up-down's range (0 V): its position stops at the range's end, the
        // record and the edits keep the value.
        Configuration.RPM_Sensitiv = Sweep.Saved_Sensitiv();
        Edit_RPM_Sensitiv->setText(Volts(Configuration.RPM_Sensitiv));
        if (Cfg_View* v = View_CFG; v && v->Edit_CFG_RPM_Sensitiv)
            Set_Text(v->Edit_CFG_RPM_Sensitiv, Edit_RPM_Sensitiv->text());
        Show_In_Wizard();
        Send_Restored(Param_RPM_Sensitiv);
        break;
    case RPM_Sweep::Action::Restore_Auto_Filter: {
        Configuration.RPM_AutoFilter = Sweep.Saved_Auto_Filter();
        Show_Auto_Filter(Configuration.RPM_AutoFilter);
        if (Cfg_View* v = View_CFG; v && v->CheckBox_CFG_RPM_AutoFilter) {
            const QSignalBlocker block(v->CheckBox_CFG_RPM_AutoFilter);
            v->CheckBox_CFG_RPM_AutoFilter->setChecked(Configuration.RPM_AutoFilter);
            // The page's own filter follows its box, as the page's click leaves it.
            if (Own_Enabled(v->Label_CFG_RPM_AutoFilter))
                for (QWidget* w : {static_cast<QWidget*>(v->Label_CFG_RPM_Filter),
                                   static_cast<QWidget*>(v->Edit_CFG_RPM_Filter),
                                   static_cast<QWidget*>(v->UpDown_CFG_RPM_Filter)})
                    Enable_Control(w, !Configuration.RPM_AutoFilter);
        }
        Show_In_Wizard();
        Send_Restored(Param_Auto_Filter);
        break;
    }
    case RPM_Sweep::Action::Done:
        Edit_RPM_Gauge_Cnt->setText(QStringLiteral("0"));
        RPM_Enable_Controls(true);
        Show_Auto_Filter(Configuration.RPM_AutoFilter);  // the filter follows the restored switch
        // Cleared after the controls are back and before the button is enabled, so the next press
        // is accepted as a new start.
        RPM_Form_Running = false;
        Button_RPM_StartStop->setEnabled(true);
        Button_RPM_StartStop->setText(Lang_Text(QStringLiteral("Button_RPM_Start")));
        // Once the controls are the page's again: one it still keeps off
        // would take its edit for none.
        page_edits_.Owe([this] { Show_Record_Values(); });
        break;
    }
}

// Ends the run without any restore: the saved values belong to the ECU the sweep began on and are
// only told to the user. Button, controls and flags are settled before the message is shown, so a
// tick that comes while it stands finds no sweep running.
void TForm_RPM::End_On_Another_ECU()
{
    Sweep.Abort();
    // The page's edits were set aside against the first ECU's values, so they are not put back
    // over what was read from this one.
    page_edits_.Drop();
    // A threshold of the sweep still waiting goes to no ECU.
    if (Pending_Command == Cmd_RPM_Sensitiv)
        Pending_Command = 0;
    if (Next_Command == Cmd_RPM_Sensitiv)
        Next_Command = 0;
    RPM_Form_Running = false;
    Button_RPM_StartStop->Set_Down(false);
    Button_RPM_StartStop->setEnabled(true);
    Button_RPM_StartStop->setText(Lang_Text(QStringLiteral("Button_RPM_Start")));
    RPM_Enable_Controls(true);
    // The window shows what the reading of this ECU brought.
    Show_Record_Values();
    // The saved values are read after Sweep.Abort, so Abort has to leave them in place.
    Show_Msg_OK(false,
                Lang_Text(QStringLiteral("Msg_RPM_Sweep_Other_ECU"))
                    .arg(Volts(Sweep.Saved_Sensitiv()), Lang_Text(Sweep.Saved_Auto_Filter() ? QStringLiteral("Msg_Filter_On")
                                                                                          : QStringLiteral("Msg_Filter_Off"))),
                1);
}

// The edit is written from the record, not from the up-down, whose position stops at the ends of
// its range. A threshold of 0 is thus shown as it is.
void TForm_RPM::Show_Record_Values()
{
    UpDown_RPM_Sensitiv->Set_Position(Configuration.RPM_Sensitiv);
    Edit_RPM_Sensitiv->setText(Volts(Configuration.RPM_Sensitiv));
    Show_Auto_Filter(Configuration.RPM_AutoFilter);
    Show_In_Wizard();
}

// Has two ways: an ordinary end sends through Send_Sweep_Value, a give-back for closing queues the
// command directly. The record already holds the restored value when this is called.
void TForm_RPM::Send_Restored(std::uint8_t code)
{
    // For a close the restore does not wait for the change timer: each value
    // is queued at once and none replaces the other.
    if (!Sweep.Given_Back()) {
        Send_Sweep_Value(code);
        return;
    }
    // Taken once queued (the frame is made later): a request refused leaves
    // no change of the window's marked. What is on its way goes on beside it;
    // a car file loaded and not sent does not go with it.
    Edits_On_Their_Way_Taken();
    if (!Queue_Pending_Command(code))
        return;
    // Lives to the end of the function, so it spans the take of the field below.
    const Configuration_Main_Change alone;
    Take_Sweep_Field(code);
}

// The sweep's own values go alone: while the page's edits wait for Transmit,
// the automatic filter's frame carries the ECU's own values beside it (the
// delay and the other switches), and the edits stay the page's.
void TForm_RPM::Send_Sweep_Value(std::uint8_t code)
{
    Parameter_Changed_Forced_Alone(code, [code] { Take_Sweep_Field(code); });
}

// Takes over the one field that belongs to the code, so the page's other edits are not taken
// along. Any other code takes nothing.
void TForm_RPM::Take_Sweep_Field(std::uint8_t code)
{
    if (code == Param_Auto_Filter)
        Configuration_Main_Take(&Configuration_Class::RPM_AutoFilter);
    else if (code == Param_RPM_Sensitiv)
        Configuration_Main_Take(&Configuration_Class::RPM_Sensitiv);
}

// Speeds up the restore of a running sweep; with none running there is nothing to give back. The
// Stop is played only the first time, while Sweep.Give_Back is called on every request.
void TForm_RPM::Give_Back_For_Close()
{
    if (!RPM_Form_Running)
        return;
    if (!Sweep.Given_Back() && Button_RPM_StartStop->Down()) {
        // As the button's Stop, for what the window shows.
        Button_RPM_StartStop->Set_Down(false);
        Button_RPM_StartStopClick();
    }
    Sweep.Give_Back();
    // No new sweep may start while the closing waits for the restore. Done or the answer of
    // another ECU enables the button again.
    Button_RPM_StartStop->setEnabled(false);
}

// Names first what the record holds at this moment, which during a sweep is the sweep's own value,
// then what was saved at the start. The four texts go in with one arg call, so a percent sign in
// one of them is not taken for a place marker.
QString TForm_RPM::Close_Report() const
{
    const auto filter = [](bool on) { return Lang_Text(on ? QStringLiteral("Msg_Filter_On") : QStringLiteral("Msg_Filter_Off")); };
    return QStringLiteral("- ") + Lang_Text(QStringLiteral("Msg_RPM_Sweep_Close"))
        .arg(Volts(Configuration.RPM_Sensitiv), filter(Configuration.RPM_AutoFilter), Volts(Sweep.Saved_Sensitiv()),
             filter(Sweep.Saved_Auto_Filter()));
}

// Records only while the window is open and the button is down. Speeds decoded during the restore,
// or after a close, therefore leave the curve as it was.
void TForm_RPM::Speed_Decoded()
{
    if (!RPM_Window_Open || !Button_RPM_StartStop->Down())
        return;
    Edit_RPM_Current->setText(QString::number(RPM_Current));
    // The step is derived from the threshold in the record, so each speed lands at the threshold
    // set at that time. Several readings at one threshold go to the same step.
    RPM_Sweep_Values.Index = RPM_Sensitivity_To_Index(Configuration.RPM_Sensitiv, RPM_Sweep_Values.Index);
    RPM_Sweep_Values.Store(RPM_Sweep_Values.Index, RPM_Current);
    RPM_Draw_Chart();
}

// Draws the whole picture anew. On the way it sets Chart, Y_Scale and the first and last usable
// step, which the mouse handlers and the range selection use, so it has to run after every change
// of the values.
void TForm_RPM::RPM_Draw_Chart()
{
    const int width = Image_RPM->width();
    const int height = Image_RPM->height();
    if (width <= 0 || height <= 0)
        return;
    Chart = RPM_Chart_For(width, height);
    const RPM_Chart_Geometry& g = Chart;
    // Index is brought into the valid steps, so an empty table still gives one point and the
    // drawing below needs no special case.
    const int last = std::clamp(RPM_Sweep_Values.Index, 1, RPM_Sweep_Steps);
    int highest = 0;
    // Becomes the last step with a speed other than 0: for 850, 0, 840, 0 it is 3. With no speed
    // at all it stays 0, and then no selection can be started on the chart.
    RPM_Last_Index = 0;
    int max_index = 1;
    for (int i = 1; i <= last; ++i) {
        const int v = RPM_Sweep_Values.At(i);
        if (v > highest) {
            highest = v;
            max_index = i;
        }
        if (v != 0)
            RPM_Last_Index = i;
    }
    RPM_First_Index = 1;
    (void)max_index;
    // The scale follows the highest speed; with none it keeps the last.
    if (highest > 0)
        Y_Scale = double(g.Bottom - g.Top) / highest;
    // Whole tenths of the highest speed: 873 rpm gives marks from 87 to 870. Below 10 rpm the
    // result is 0 and the marks are left out, as all would fall on the axis.
    const int grid = highest / 10;

    QPixmap picture(width, height);
    picture.fill(Qt::white);
    QPainter p(&picture);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    if (RPM_Selection_On) {
        p.setPen(QPen(Qt::red, 1));
        p.drawRect(QRect(QPoint(RPM_Selection_X1, g.Top - 6), QPoint(RPM_Selection_X2, g.Bottom - 6)));
    }
    // Y grows downwards, so the height is taken from Bottom. With a plot 258 high and a highest
    // speed of 860 the scale is 0.3, and 430 rpm lies 129 pixels above the axis.
    auto point_of = [&](int step) {
        return QPoint(g.X_Of(step), g.Bottom - static_cast<int>(RPM_Sweep_Values.At(step) * Y_Scale));
    };
    QPolygon curve;
    for (int i = 1; i <= last; ++i)
        curve << point_of(i);
    // Drawn without antialiasing, QPainter's default, so the pixels have exactly Curve_Blue. The
    // thicker dots make a point easier to hit with the mouse.
    p.setPen(QPen(Curve_Blue, 2));
    p.drawPolyline(curve);
    p.setPen(QPen(Curve_Blue, 4));
    for (const QPoint& at : curve)
        p.drawEllipse(at, 2, 2);
    // Dotted lines from a point to both axes. One always marks the step reached, a second the
    // cursor while it is on.
    auto guide = [&](int step) {
        const QPoint at = point_of(std::clamp(step, 1, RPM_Sweep_Steps));
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(QPoint(at.x(), g.Bottom), at);
        p.drawLine(at, QPoint(g.Left, at.y()));
    };
    guide(last);
    if (RPM_Cursor_On)
        guide(RPM_Cursor_Index);
    p.setPen(QPen(Qt::black, 1));
    if (grid > 0)
        for (int k = 1; k <= 10; ++k) {
            const int y = g.Bottom - static_cast<int>(k * grid * Y_Scale);
            p.drawLine(g.Left - 3, y, g.Left, y);
            const QString text = QString::number(k * grid);
            // Right-aligned by reckoning 7 pixels per digit: with Left 44, "870" starts at 17 and
            // "1000" at 10.
            p.drawText(g.Left - 6 - 7 * int(text.size()), y + 5, text);
        }
    p.drawText(std::max(0, g.Left - 41), std::max(10, g.Top - 20 + 10), QStringLiteral("R.P.M."));
    // The axis runs by steps, not by volts: 10 steps reach 0.1 V, 9 more reach 1 V, and from 5 V
    // on 10 steps make 5 V. Equal distances are thus unequal voltages, and these pairs must agree
    // with Step_Index_To_Sensitivity.
    const std::pair<int, const char*> labels[] = {{10, "0.1"}, {19, "1"},  {29, "2"},  {39, "3"},
                                                  {43, "5"},   {53, "10"}, {63, "15"}, {73, "20"}};
    for (int i = 1; i <= RPM_Sweep_Steps; ++i)
        p.drawLine(g.X_Of(i), g.Bottom, g.X_Of(i), g.Bottom + 3);
    for (const auto& [step, text] : labels) {
        p.drawLine(g.X_Of(step), g.Bottom, g.X_Of(step), g.Bottom + 6);
        p.drawText(g.X_Of(step) - 8, g.Bottom + 18, QString::fromLatin1(text));
    }
    p.drawText(g.Left - 8, g.Bottom + 18, QStringLiteral("0"));
    p.drawText(g.Right + 4, g.Bottom + 4, QStringLiteral("V"));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(g.Left, g.Top, g.Left, g.Bottom);
    p.drawLine(g.Left, g.Bottom, g.Right, g.Bottom);
    p.end();
    Image_RPM->setPixmap(picture);
}

// Shows the speed and threshold of one step, with the thresholds of its two neighbours as the
// limits. It does not redraw: the caller does that once its other state is set.
void TForm_RPM::Show_Cursor(int column)
{
    RPM_Cursor_On = true;
    RPM_Cursor_Index = column;
    Edit_RPM_Cursor->setText(QString::number(RPM_Sweep_Values.At(column)));
    Edit_RPM_Sensitiv_Cursor->setText(Volts(Step_Index_To_Sensitivity(column)));
    // At the ends of the chart this asks for step 0 and for the one after the last, so the
    // conversion is also used just outside the valid steps.
    Label_RPM_New_Sensitiv_Min->setText(Volts(Step_Index_To_Sensitivity(column - 1)));
    Label_RPM_New_Sensitiv_Max->setText(Volts(Step_Index_To_Sensitivity(column + 1)));
}

// Looks for a flat part of the curve between two steps and puts the cursor in its middle. The free
// function of the same name does the search; this one shows the result.
void TForm_RPM::Select_Flat_Range(int a, int b)
{
    RPM_Cursor_On = false;
    const RPM_Flat_Range r = ::Select_Flat_Range(RPM_Sweep_Values, a, b, UpDown_RPM_Proc->Position());
    Label_RPM_Prompt->setText(QStringLiteral("Num %1 [Min %2 P %3 Max %4]")
                                  .arg(r.Count)
                                  .arg(Volts(Step_Index_To_Sensitivity(r.Start)))
                                  .arg(r.Length)
                                  .arg(Volts(Step_Index_To_Sensitivity(r.End))));
    // With no flat part found the fields show 0 and the method ends here, with the cursor off.
    if (!r.Found()) {
        for (QLineEdit* e : {Edit_RPM_Cursor, Edit_RPM_Sensitiv_Cursor})
            e->setText(QStringLiteral("0"));
        for (QLabel* l : {Label_RPM_New_Sensitiv_Min, Label_RPM_New_Sensitiv_Max})
            l->setText(QStringLiteral("0"));
        return;
    }
    // Show_Cursor writes the neighbouring steps into the two limit labels. The range's ends have
    // to be written after it, or they would be overwritten.
    Show_Cursor(r.Middle());
    Label_RPM_New_Sensitiv_Min->setText(Volts(Step_Index_To_Sensitivity(r.Start)));
    Label_RPM_New_Sensitiv_Max->setText(Volts(Step_Index_To_Sensitivity(r.End)));
    RPM_Selection_On = true;
    // The rectangle reaches 2 pixels beyond the first and last point, so it encloses them instead
    // of cutting through.
    RPM_Selection_X1 = static_cast<int>(r.Start * Chart.X_Step) + Chart.Left - 2;
    RPM_Selection_X2 = static_cast<int>(r.End * Chart.X_Step) + Chart.Left + 2;
    RPM_Selecting = false;
    RPM_Draw_Chart();
}

// The left button sets or clears the cursor, the right one begins a range. Both work on the
// picture and the limits left by the last RPM_Draw_Chart.
void TForm_RPM::Chart_Mouse_Down(Qt::MouseButton button, QPoint at)
{
    const int column = Chart.Column(at.x());
    if (button == Qt::LeftButton) {
        const QImage image = Image_RPM->pixmap().toImage();
        // valid keeps a click outside the picture, or one on an empty label, from reading a pixel
        // that is not there.
        const bool on_curve = image.valid(at) && QColor(image.pixel(at)) == Curve_Blue;
        if (on_curve)
            Show_Cursor(column);
        else
            RPM_Cursor_On = false;
        RPM_Draw_Chart();
        return;
    }
    // Strictly between the first and last measured step: with 1 and 40 a range may begin on 2 to
    // 39.
    if (button == Qt::RightButton && column > RPM_First_Index && column < RPM_Last_Index && at.y() > 0
        && at.y() < Chart.Bottom) {
        // Nothing is drawn yet: the rectangle appears with the first valid move, so a mere right
        // click leaves no frame of zero width.
        RPM_Selection_On = false;
        RPM_Selecting = true;
        RPM_Selection_X1 = at.x();
        RPM_Selection_X2 = at.x();
    }
}

void TForm_RPM::Chart_Mouse_Move(QPoint at)
{
    if (!RPM_Selecting)
        return;
    const int column = Chart.Column(at.x());
    // A move outside the measured part is ignored, so the edge stays where it last was valid and
    // the range cannot run past the data. The other edge is fixed by the press.
    if (column > RPM_First_Index && column < RPM_Last_Index && at.y() > 0 && at.y() < Chart.Bottom) {
        RPM_Selection_X2 = at.x();
        RPM_Selection_On = true;
        RPM_Draw_Chart();
    }
}

// The range may have been dragged leftwards, so the edges are sorted before they become steps.
// Where the button is let go does not matter; the last valid move counts.
void TForm_RPM::Chart_Mouse_Up(Qt::MouseButton button, QPoint)
{
    if (button != Qt::RightButton || !RPM_Selecting)
        return;
    const int x1 = std::min(RPM_Selection_X1, RPM_Selection_X2);
    const int x2 = std::max(RPM_Selection_X1, RPM_Selection_X2);
    Select_Flat_Range(Chart.Column(x1), Chart.Column(x2));
    RPM_Selecting = false;
}

// Returns false throughout: it only watches, and the label and the picture still get their events.
bool TForm_RPM::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label_RPM_AutoFilter && event->type() == QEvent::MouseButtonRelease) {
        // The label acts as the box's caption. While the sweep has the box disabled a click on it
        // must not get past that lock; otherwise toggle raises the same signal as a click on the
        // box.
        if (CheckBox_RPM_AutoFilter->isEnabled())
            CheckBox_RPM_AutoFilter->toggle();
        return false;
    }
    if (watched != Image_RPM)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(event);
        Chart_Mouse_Down(m->button(), m->position().toPoint());
    } else if (event->type() == QEvent::MouseMove) {
        Chart_Mouse_Move(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* m = static_cast<QMouseEvent*>(event);
        Chart_Mouse_Up(m->button(), m->position().toPoint());
    }
    return false;
}

void TForm_RPM::keyPressEvent(QKeyEvent* event)
{
    if (!RPM_Tools_Exit_Key(*event))
        QWidget::keyPressEvent(event);
}

// F10 closes the main window, and with it the program's own closing steps run. The key counts as
// handled even when there is no main window, so it is not passed on.
bool RPM_Tools_Exit_Key(const QKeyEvent& event)
{
    if (event.key() != Qt::Key_F10)
        return false;
    if (QWidget* root = Main_Controls_Root())
        root->window()->close();
    return true;
}

// Releases the button here, on the page and in the open wizard, then takes back edits that were
// never sent. It does not call the Stop handler, so a running sweep still goes through its
// remaining thresholds.
void TForm_RPM::closeEvent(QCloseEvent* event)
{
    // A running sweep goes on to its end, without recording.
    Button_RPM_StartStop->Set_Down(false);
    if (Cfg_View* v = View_CFG; v && v->Button_CFG_RPM_set)
        v->Button_CFG_RPM_set->Set_Down(false);
    if (Wizard_Steps_View* w = View_Wizard_Steps; Wizard_Open && w && w->Button_CFG_RPM_set)
        w->Button_CFG_RPM_set->Set_Down(false);
    RPM_Window_Open = false;
    // Sensitivity and filter wait for Transmit: closed unsent, they go, and no
    // later write of another window carries them. A running sweep gives its
    // own values back itself.
    bool given_back = false;
    // exchange clears the flag even when a running sweep keeps the field from being given back, so
    // the edit is not taken back at some later close. The give-back call stands before the ||, so
    // an earlier success cannot skip it.
    if (std::exchange(edited_sensitiv_, false) && !RPM_Form_Running)
        given_back = Configuration_Give_Back_Field(&Configuration_Class::RPM_Sensitiv) || given_back;
    // No check for a running sweep: the sweep changes the threshold and the automatic switch but
    // not this field, so nothing else would give it back.
    if (std::exchange(edited_filter_, false))
        given_back = Configuration_Give_Back_Field(&Configuration_Class::RPM_Filter) || given_back;
    if (std::exchange(edited_auto_filter_, false) && !RPM_Form_Running)
        given_back = Configuration_Give_Back_Field(&Configuration_Class::RPM_AutoFilter) || given_back;
    // One notice for up to three fields, sent once all of them are back, so listeners see no
    // half-restored record.
    if (given_back)
        Configuration_Changed();
    Show_In_Wizard();
    QWidget::closeEvent(event);
}

// Keeps the window and its hooks together. When the window is not kept, the hooks are unbound and
// the flags cleared, since later calls would otherwise reach a window that is gone.
void Bind_RPM_Window(bool on)
{
    View_Step_Table& h = View_Steps;
    if (!Tool_Window_Keep(Form_RPM, on)) {
        Unbind_Hooks(h.RPM_Window_Open, h.RPM_Lang_Captions, h.RPM_Window_Sensitiv, h.RPM_Window_Filter,
                     h.RPM_Window_AutoFilter, h.RPM_Measuring, h.Open_RPM_Window, h.Close_RPM_Window,
                     h.RPM_Window_Source, h.RPM_Compute_Tick_Counts, h.RPM_Chart_Clear);
        RPM_Window_Open = false;
        RPM_Form_Running = false;
        return;
    }
    h.RPM_Window_Open = [] { return RPM_Window_Open; };
    h.RPM_Lang_Captions = [] { Form_RPM->RPM_Lang_Captions(); };
    h.RPM_Window_Sensitiv = [](int increment, int position, const QString& text) {
        Form_RPM->Show_Sensitiv(increment, position, text);
    };
    h.RPM_Window_Filter = [](int position, const QString& text) { Form_RPM->Show_Filter(position, text); };
    h.RPM_Window_AutoFilter = [](bool on) { Form_RPM->Show_Auto_Filter(on); };
    // Only while settings are tried: the restore's frames and the search's
    // result go out without the bit, so the ECU is left not measuring.
    h.RPM_Measuring = [] {
        return (RPM_Form_Running && Form_RPM->Sweep.Measuring())
               || (RPM_Scaler_Running && Form_RPM_Scaler && Form_RPM_Scaler->Search.Measuring())
               || (RPM_Scaler_Windowless && RPM_Scaler_Windowless->Measuring());
    };
    h.Open_RPM_Window = [] {
        // Set before RPM_Init, which otherwise would compute the ticks from the short wait of a
        // closed window.
        RPM_Window_Open = true;
        Form_RPM->show();
        Form_RPM->raise();
        Form_RPM->RPM_Lang_Apply();
        Form_RPM->RPM_Init();
    };
    h.Close_RPM_Window = [] { Form_RPM->close(); };
    h.RPM_Window_Source = [](const QString& source) { Form_RPM->Show_Source(source); };
    h.RPM_Compute_Tick_Counts = [] { Form_RPM->RPM_Compute_Tick_Counts(); };
    h.RPM_Chart_Clear = [] {
        RPM_Sweep_Values.Clear();
        Form_RPM->RPM_Draw_Chart();
    };
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("tools/views/rpm_window", Binding,
    RPM_Window_Open, RPM_Form_Running, RPM_Sweep_Values, RPM_Ticks);
