/*
 * Runs the lambda corrector window, which draws the live input and output voltages as traces and
 * edits a corrector held as three packed words, U, H and L. Showing the window unpacks the current
 * words into the controls; user changes stay in the controls and set edited_ until
 * Lambda_Build_Corrector packs them back. While showing_ is set, the window's own writes to its
 * controls do not count as edits. Lambda_Window_Open decides whether layout and incoming samples
 * are handled. Bind_Lambda_Window ties the window to the hooks in View_Steps.
 */
#include "tools/views/lambda_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <cstdlib>

#include "config/config_file.h"
#include "record/configuration_record.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/views/handler_families.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/text_apply.h"
#include "frame/view_steps.h"
#include "link/live_data.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "tools/views/tool_window_parts.h"

// Null while no window has been made, so the hooks test it at the time of the call instead of
// holding a pointer of their own.
TForm_Lambda* Form_Lambda = nullptr;
// Kept apart from Qt's visibility: showEvent sets it before the controls are filled and closeEvent
// clears it first, so handlers that fire while the window is being built or closed do no layout
// work.
bool Lambda_Window_Open = false;

namespace {

constexpr int Client_Width = 600;
constexpr int Client_Height = 430;
constexpr int Draw_Height = 200;
const QColor Trace_Back(0, 255, 255);  // aqua
const QColor Trace_Pen(128, 0, 128);   // purple
const QColor Row_Marked(0, 255, 255);
// Also the resolution of the measured input period: 12 ticks read as 12 * 100 / 1000.0 = 1.2 s.
constexpr int Period_Timer_Ms = 100;

QLineEdit* Read_Only(QLineEdit* edit)
{
    edit->setReadOnly(true);
    return edit;
}

// The range goes in before the position, so the position is set against its final limits. The edit
// may be null where the shown text is not the plain position, as with the first range limit.
void Set_Up_Down(Up_Down* u, QLineEdit* edit, int min, int max, int step, int position)
{
    u->Set_Associate(edit);
    u->Set_Range(min, max);
    u->Set_Increment(step);
    u->Set_Position(position);
}

// Turns a value in hundredths of a volt into a pixel row, counted from the top, with a margin of 2
// at the bottom. With height 140 and scale 1.36, value 0 gives row 138 and value 50 gives 140 - 68
// - 2 = 70.
int Y_Of(int value, int height, double scale)
{
    return height - static_cast<int>(value * scale) - 2;
}

// Clicking a label beside a box or radio acts as clicking the box.
class Click_Label_Filter : public QObject {
public:
    using QObject::QObject;
    std::function<void(QObject*)> Clicked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && Clicked)
            Clicked(watched);
        // False lets the event go on to the watched widget, so a factor edit still handles the
        // mouse itself.
        return false;
    }
};

}  // namespace

const std::vector<Control_Name>& Lambda_Window_Names()
{
    static const std::vector<Control_Name> names{LAMBDA_WINDOW_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// The controls get their starting values before Bind_Handlers runs, so those writes reach no
// handler and mark nothing as edited. The timer stays off until Lambda_Add_Sample has found a
// first period. The layout for the chosen mode is done by showEvent, because Lambda_Show_Mode does
// nothing while the window is closed.
TForm_Lambda::TForm_Lambda()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("Form_Lambda"));
    setFixedSize(Client_Width, Client_Height);
    Build_Controls();
    Timer_Lambda_Period = new TTimer(this);
    Timer_Lambda_Period->Set_Interval(Period_Timer_Ms);
    Timer_Lambda_Period->Set_Enabled(false);
    Timer_Lambda_Period->OnTimer = [this] { ++Period_Meter.Ticks; };
    Bind_Handlers();
    Lambda_Window_Open = false;
    // True forces the reset: the point count may already equal the slider's value, and then the
    // scales would not be worked out.
    Lambda_Reset_Traces(true);
    Show_Zone_Rows(true);
    Unselect_Factor();
    Lambda_Show_Mode();
}

TForm_Lambda::~TForm_Lambda()
{
    Lambda_Window_Open = false;
}

void TForm_Lambda::Build_Controls()
{
    QWidget* w = this;
    Panel_Lambda_Draw = Tool_Control<QFrame>(w, "Panel_Lambda_Draw", 0, 0, Client_Width, Draw_Height);
    QWidget* d = Panel_Lambda_Draw;
    Label_Lambda_Input = Tool_Control<QLabel>(d, "Label_Lambda_Input", 5, 2, 290, 16);
    Image_Lambda_Input = Tool_Control<QLabel>(d, "Image_Lambda_Input", 5, 20, 290, 140);
    Label_Lambda_Output = Tool_Control<QLabel>(d, "Label_Lambda_Output", 305, 2, 290, 16);
    Image_Lambda_Output = Tool_Control<QLabel>(d, "Image_Lambda_Output", 305, 20, 290, 140);
    Label_Lambda_Input_Period = Tool_Control<QLabel>(d, "Label_Lambda_Input_Period", 5, 168, 190, 16);
    TrackBar_Lambda_Scan = Tool_Control<QSlider>(d, "TrackBar_Lambda_Scan", 200, 166, 200, 20);
    TrackBar_Lambda_Scan->setOrientation(Qt::Horizontal);
    // The slider value is the number of samples across the trace, so a larger value squeezes more
    // time into the same width.
    TrackBar_Lambda_Scan->setRange(10, 500);
    TrackBar_Lambda_Scan->setValue(300);
    Button_Lambda_Correct_CFG = Tool_Control<Speed_Button>(d, "Button_Lambda_Correct_CFG", 410, 164, 185, 24);
    // A group of its own that may have no button down makes this a toggle: one click leaves it
    // down, the next lets it up.
    Button_Lambda_Correct_CFG->Set_Group_Index(1);
    Button_Lambda_Correct_CFG->Set_Allow_All_Up(true);

    GroupBox_Lambda_Mode = Tool_Control<QGroupBox>(w, "GroupBox_Lambda_Mode", 5, 205, 180, 110);
    QWidget* m = GroupBox_Lambda_Mode;
    RadioButton_Lambda_Translation = Tool_Control<QRadioButton>(m, "RadioButton_Lambda_Translation", 10, 25, 20, 20);
    RadioButton_Lambda_Emulation = Tool_Control<QRadioButton>(m, "RadioButton_Lambda_Emulation", 10, 52, 20, 20);
    RadioButton_Lambda_Correction = Tool_Control<QRadioButton>(m, "RadioButton_Lambda_Correction", 10, 79, 20, 20);
    Label_Lambda_Translation = Tool_Control<QLabel>(m, "Label_Lambda_Translation", 32, 27, 140, 16);
    Label_Lambda_Emulation = Tool_Control<QLabel>(m, "Label_Lambda_Emulation", 32, 54, 140, 16);
    Label_Lambda_Correction = Tool_Control<QLabel>(m, "Label_Lambda_Correction", 32, 81, 140, 16);
    RadioButton_Lambda_Translation->setChecked(true);

    GroupBox_Lambda_Work = Tool_Control<QGroupBox>(w, "GroupBox_Lambda_Work", 5, 320, 180, 70);
    QWidget* k = GroupBox_Lambda_Work;
    CheckBox_Lambda_Gas = Tool_Control<QCheckBox>(k, "CheckBox_Lambda_Gas", 10, 22, 20, 20);
    Label_Lambda_Gas = Tool_Control<QLabel>(k, "Label_Lambda_Gas", 32, 24, 140, 16);
    CheckBox_Lambda_Petrol = Tool_Control<QCheckBox>(k, "CheckBox_Lambda_Petrol", 10, 45, 20, 20);
    Label_Lambda_Petrol = Tool_Control<QLabel>(k, "Label_Lambda_Petrol", 32, 47, 140, 16);
    CheckBox_Lambda_Gas->setChecked(true);

    Panel_Lambda_Setting = Tool_Control<QFrame>(w, "Panel_Lambda_Setting", 190, 205, 405, 220);
    QWidget* s = Panel_Lambda_Setting;
    // This box and the correction box start at the same place in the panel; Lambda_Show_Mode shows
    // one of them at a time and centres it.
    GroupBox_Lambda_Set_Emulation = Tool_Control<QGroupBox>(s, "GroupBox_Lambda_Set_Emulation", 0, 0, 380, 190);
    QWidget* e = GroupBox_Lambda_Set_Emulation;
    Label_Lambda_Set_Emul_Period = Tool_Control<QLabel>(e, "Label_Lambda_Set_Emul_Period", 10, 22, 150, 16);
    Edit_Lambda_Period = Tool_Control<QLineEdit>(e, "Edit_Lambda_Period", 165, 20, 60, 21);
    UpDown_Lambda_Period = Tool_Control<Up_Down>(e, "UpDown_Lambda_Period", 225, 20, 16, 21);
    Set_Up_Down(UpDown_Lambda_Period, Edit_Lambda_Period, Lambda_Period_Min, Lambda_Period_Max, 10, 500);
    TrackBar_Lambda_Period = Tool_Control<QSlider>(e, "TrackBar_Lambda_Period", 250, 20, 120, 20);
    TrackBar_Lambda_Period->setOrientation(Qt::Horizontal);
    // One slider step stands for 10 units of the up-down, so 1 to 400 covers periods of 10 to
    // 4000.
    TrackBar_Lambda_Period->setRange(1, 400);
    TrackBar_Lambda_Period->setValue(50);
    Label_Lambda_Set_Emul_DutyCycle = Tool_Control<QLabel>(e, "Label_Lambda_Set_Emul_DutyCycle", 10, 52, 150, 16);
    Edit_Lambda_DutyCycle = Tool_Control<QLineEdit>(e, "Edit_Lambda_DutyCycle", 165, 50, 60, 21);
    UpDown_Lambda_DutyCycle = Tool_Control<Up_Down>(e, "UpDown_Lambda_DutyCycle", 225, 50, 16, 21);
    Set_Up_Down(UpDown_Lambda_DutyCycle, Edit_Lambda_DutyCycle, Lambda_Duty_Min, Lambda_Duty_Max, 1, 50);
    TrackBar_Lambda_DutyCycle = Tool_Control<QSlider>(e, "TrackBar_Lambda_DutyCycle", 250, 50, 120, 20);
    TrackBar_Lambda_DutyCycle->setOrientation(Qt::Horizontal);
    TrackBar_Lambda_DutyCycle->setRange(Lambda_Duty_Min, Lambda_Duty_Max);
    TrackBar_Lambda_DutyCycle->setValue(50);
    Image_Lambda_Emul = Tool_Control<QLabel>(e, "Image_Lambda_Emul", 10, 80, 360, 100);

    GroupBox_Lambda_Set_Correction = Tool_Control<QGroupBox>(s, "GroupBox_Lambda_Set_Correction", 0, 0, 400, 215);
    QWidget* c = GroupBox_Lambda_Set_Correction;
    Label_Lambda_Set_Corr_Range = Tool_Control<QLabel>(c, "Label_Lambda_Set_Corr_Range", 10, 20, 100, 16);
    Label_Lambda_Range_1 = Tool_Control<QLabel>(c, "Label_Lambda_Range_1", 10, 40, 20, 16);
    Label_Lambda_Range_2 = Tool_Control<QLabel>(c, "Label_Lambda_Range_2", 10, 66, 20, 16);
    Label_Lambda_Range_3 = Tool_Control<QLabel>(c, "Label_Lambda_Range_3", 10, 92, 20, 16);
    Label_Lambda_Range_1->setText(QStringLiteral("1"));
    Label_Lambda_Range_2->setText(QStringLiteral("2"));
    Label_Lambda_Range_3->setText(QStringLiteral("3"));
    Edit_Lambda_Range_10 = Read_Only(Tool_Control<QLineEdit>(c, "Edit_Lambda_Range_10", 30, 38, 40, 21));
    Edit_Lambda_Range_11 = Read_Only(Tool_Control<QLineEdit>(c, "Edit_Lambda_Range_11", 80, 38, 40, 21));
    UpDown_Lambda_Range_1 = Tool_Control<Up_Down>(c, "UpDown_Lambda_Range_1", 120, 38, 16, 21);
    Edit_Lambda_Range_20 = Read_Only(Tool_Control<QLineEdit>(c, "Edit_Lambda_Range_20", 30, 64, 40, 21));
    Edit_Lambda_Range_22 = Read_Only(Tool_Control<QLineEdit>(c, "Edit_Lambda_Range_22", 80, 64, 40, 21));
    UpDown_Lambda_Range_2 = Tool_Control<Up_Down>(c, "UpDown_Lambda_Range_2", 120, 64, 16, 21);
    Edit_Lambda_Range_30 = Read_Only(Tool_Control<QLineEdit>(c, "Edit_Lambda_Range_30", 30, 90, 40, 21));
    Edit_Lambda_Range_33 = Read_Only(Tool_Control<QLineEdit>(c, "Edit_Lambda_Range_33", 80, 90, 40, 21));
    // No edit is associated here because the position counts tenths: 40 has to show as "4", and 45
    // as "4.5". The code writes that text itself. The second limit counts whole units, so its edit
    // can be tied to the up-down directly.
    Set_Up_Down(UpDown_Lambda_Range_1, nullptr, Lambda_Range_1_Min, Lambda_Range_1_Max, 1, 40);
    Set_Up_Down(UpDown_Lambda_Range_2, Edit_Lambda_Range_22, Lambda_Range_2_Min, Lambda_Range_2_Max, 1, 8);
    Edit_Lambda_Range_10->setText(QStringLiteral("0"));
    Edit_Lambda_Range_11->setText(QStringLiteral("4"));
    Edit_Lambda_Range_20->setText(QStringLiteral("4"));
    Edit_Lambda_Range_30->setText(QStringLiteral("8"));
    Edit_Lambda_Range_33->setText(QStringLiteral("25"));

    Label_Lambda_Set_Corr_Factor = Tool_Control<QLabel>(c, "Label_Lambda_Set_Corr_Factor", 150, 20, 100, 16);
    Edit_Lambda_Range_ms_1 = Read_Only(Tool_Control<QLineEdit>(c, "Edit_Lambda_Range_ms_1", 150, 38, 70, 21));
    UpDown_Lambda_Range_ms_1 = Tool_Control<Up_Down>(c, "UpDown_Lambda_Range_ms_1", 220, 38, 16, 21);
    Edit_Lambda_Range_ms_2 = Read_Only(Tool_Control<QLineEdit>(c, "Edit_Lambda_Range_ms_2", 150, 64, 70, 21));
    UpDown_Lambda_Range_ms_2 = Tool_Control<Up_Down>(c, "UpDown_Lambda_Range_ms_2", 220, 64, 16, 21);
    Edit_Lambda_Range_ms_3 = Read_Only(Tool_Control<QLineEdit>(c, "Edit_Lambda_Range_ms_3", 150, 90, 70, 21));
    UpDown_Lambda_Range_ms_3 = Tool_Control<Up_Down>(c, "UpDown_Lambda_Range_ms_3", 220, 90, 16, 21);
    // Factor texts come from Lambda_Factor_Text once a value is shown; until then the "0" written
    // after the up-down is set up stands for position 0.
    for (int row = 1; row <= 3; ++row) {
        Set_Up_Down(Factor_Up_Down(row), Factor_Edit(row), -Lambda_Factor_Limit, Lambda_Factor_Limit,
                    Lambda_Factor_Unit, 0);
        Factor_Edit(row)->setText(QStringLiteral("0"));
    }
    CheckBox_Factor_ALL = Tool_Control<QCheckBox>(c, "CheckBox_Factor_ALL", 150, 120, 20, 20);
    Label_Lambda_Set_Corr_Same = Tool_Control<QLabel>(c, "Label_Lambda_Set_Corr_Same", 172, 122, 150, 16);
    RadioButton_Lambda_Make_Rich = Tool_Control<QRadioButton>(c, "RadioButton_Lambda_Make_Rich", 250, 38, 20, 20);
    RadioButton_Lambda_Make_Without = Tool_Control<QRadioButton>(c, "RadioButton_Lambda_Make_Without", 250, 64, 20, 20);
    RadioButton_Lambda_Make_Poor = Tool_Control<QRadioButton>(c, "RadioButton_Lambda_Make_Poor", 250, 90, 20, 20);
    Label_Lambda_Set_Corr_Rich = Tool_Control<QLabel>(c, "Label_Lambda_Set_Corr_Rich", 272, 40, 122, 16);
    Label_Lambda_Set_Corr_Without = Tool_Control<QLabel>(c, "Label_Lambda_Set_Corr_Without", 272, 66, 122, 16);
    Label_Lambda_Set_Corr_Poor = Tool_Control<QLabel>(c, "Label_Lambda_Set_Corr_Poor", 272, 92, 122, 16);
    Button_Lambda_MAX = Tool_Control<QPushButton>(c, "Button_Lambda_MAX", 330, 120, 60, 24);
    Button_Lambda_MAX->setText(QStringLiteral("MAX"));

    Button_Preview_Calc_CFG = Tool_Control<QPushButton>(w, "Button_Preview_Calc_CFG", 5, 400, 24, 24);
    Button_Preview_Calc_CFG->setText(QStringLiteral("S"));
    Edit_Liambda_Corr_U = Read_Only(Tool_Control<QLineEdit>(w, "Edit_Liambda_Corr_U", 32, 402, 48, 21));
    Edit_Liambda_Corr_H = Read_Only(Tool_Control<QLineEdit>(w, "Edit_Liambda_Corr_H", 84, 402, 48, 21));
    Edit_Liambda_Corr_L = Read_Only(Tool_Control<QLineEdit>(w, "Edit_Liambda_Corr_L", 136, 402, 48, 21));
}

// Rows are numbered from 1 to 3. There is no range check: a number other than 1 or 2 gives the
// third row, so callers must deal with row 0, which means no selection, before asking. Factor_Edit
// follows the same rule.
Up_Down* TForm_Lambda::Factor_Up_Down(int row) const
{
    return row == 1 ? UpDown_Lambda_Range_ms_1 : row == 2 ? UpDown_Lambda_Range_ms_2 : UpDown_Lambda_Range_ms_3;
}

QLineEdit* TForm_Lambda::Factor_Edit(int row) const
{
    return row == 1 ? Edit_Lambda_Range_ms_1 : row == 2 ? Edit_Lambda_Range_ms_2 : Edit_Lambda_Range_ms_3;
}

// Handlers call this even when the program itself moved a control, as Qt's toggled and
// valueChanged do not tell the two apart. showing_ filters out the changes made by
// Lambda_Show_Corrector.
void TForm_Lambda::Edit()
{
    if (!showing_)
        edited_ = true;
}

void TForm_Lambda::Bind_Handlers()
{
    Bind_Focus_On_Press({Edit_Lambda_Range_10, Edit_Lambda_Range_11, Edit_Lambda_Range_20, Edit_Lambda_Range_22,
                         Edit_Lambda_Range_30, Edit_Lambda_Range_33},
                        TrackBar_Lambda_Scan);
    // A change of mode toggles two radios, the one going off and the one coming on. Skipping the
    // first means the layout is done once, when the new radio is already checked.
    auto mode_radio = [this](QRadioButton* radio) {
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (!checked)
                return;
            Edit();
            if (Lambda_Window_Open)
                Lambda_Show_Mode();
        });
    };
    mode_radio(RadioButton_Lambda_Translation);
    mode_radio(RadioButton_Lambda_Emulation);
    mode_radio(RadioButton_Lambda_Correction);

    // At least one of gas and petrol stays on.
    auto work_box = [this](QCheckBox* box, QCheckBox* other) {
        connect(box, &QCheckBox::toggled, this, [this, box, other](bool on) {
            Edit();
            if (!on && !other->isChecked())
                box->setChecked(true);
        });
    };
    work_box(CheckBox_Lambda_Gas, CheckBox_Lambda_Petrol);
    work_box(CheckBox_Lambda_Petrol, CheckBox_Lambda_Gas);

    // One filter serves the labels and the factor edits, and the watched object tells which was
    // clicked. The edits are read-only, so a click on one selects its row instead of starting text
    // input. The window is the filter's parent and deletes it.
    auto* labels = new Click_Label_Filter(this);
    labels->Clicked = [this](QObject* label) {
        if (label == Label_Lambda_Gas)
            CheckBox_Lambda_Gas->toggle();
        else if (label == Label_Lambda_Petrol)
            CheckBox_Lambda_Petrol->toggle();
        else if (label == Label_Lambda_Translation)
            RadioButton_Lambda_Translation->setChecked(true);
        else if (label == Label_Lambda_Emulation)
            RadioButton_Lambda_Emulation->setChecked(true);
        else if (label == Label_Lambda_Correction)
            RadioButton_Lambda_Correction->setChecked(true);
        else if (label == Edit_Lambda_Range_ms_1)
            Select_Factor_Row(1);
        else if (label == Edit_Lambda_Range_ms_2)
            Select_Factor_Row(2);
        else if (label == Edit_Lambda_Range_ms_3)
            Select_Factor_Row(3);
    };
    for (QWidget* label : std::initializer_list<QWidget*>{Label_Lambda_Gas, Label_Lambda_Petrol, Label_Lambda_Translation,
                                                         Label_Lambda_Emulation, Label_Lambda_Correction,
                                                         Edit_Lambda_Range_ms_1, Edit_Lambda_Range_ms_2,
                                                         Edit_Lambda_Range_ms_3})
        label->installEventFilter(labels);

    // By the time of the click the up-down has its new position. Selecting the row then passes
    // through Sign_From_Value and Apply_Sign to Show_Factor, which renews the text and the step
    // size for that position.
    for (int row = 1; row <= 3; ++row)
        Factor_Up_Down(row)->OnClick = [this, row](Up_Down_Button) {
            Edit();
            Select_Factor_Row(row);
        };
    // These use clicked, not toggled, so the setChecked calls in Sign_From_Value and
    // Unselect_Factor do not come back here and apply a sign a second time.
    connect(RadioButton_Lambda_Make_Rich, &QRadioButton::clicked, this, [this] { Edit(); Apply_Sign(1); });
    connect(RadioButton_Lambda_Make_Without, &QRadioButton::clicked, this, [this] { Edit(); Apply_Sign(0); });
    connect(RadioButton_Lambda_Make_Poor, &QRadioButton::clicked, this, [this] { Edit(); Apply_Sign(-1); });
    // This one listens to toggled, so a check mark set by Show_Controls also selects row 1, copies
    // its factor and hides the other rows.
    connect(CheckBox_Factor_ALL, &QCheckBox::toggled, this, [this](bool on) {
        Edit();
        Same_Factors_Changed(on);
    });
    connect(Button_Lambda_MAX, &QPushButton::clicked, this, [this] {
        Edit();
        Button_Lambda_MAXClick();
    });

    UpDown_Lambda_Range_1->OnClick = [this](Up_Down_Button) {
        Edit();
        Range_1_Changed();
    };
    UpDown_Lambda_Range_2->OnClick = [this](Up_Down_Button) {
        Edit();
        Range_2_Changed();
    };
    // The end of one range is the start of the next, so the two starts follow the texts of the
    // ends. textChanged also fires for texts set by code.
    connect(Edit_Lambda_Range_11, &QLineEdit::textChanged, Edit_Lambda_Range_20, &QLineEdit::setText);
    connect(Edit_Lambda_Range_22, &QLineEdit::textChanged, Edit_Lambda_Range_30, &QLineEdit::setText);

    // Period: up-down = track bar x 10, track bar = up-down div 10; duty: both equal.
    connect(TrackBar_Lambda_Period, &QSlider::valueChanged, this, [this](int value) {
        // The comparison drops the last digit of the period, which lets a finer value survive:
        // with 505 in the up-down the slider stands at 50, and 505 / 10 equals 50, so nothing is
        // rewritten. Dragging to 51 gives 510.
        if (UpDown_Lambda_Period->Position() / 10 != value) {
            Edit();
            UpDown_Lambda_Period->Set_Position(value * 10);
        }
        Draw_Emulation();
    });
    UpDown_Lambda_Period->OnClick = [this](Up_Down_Button) {
        Edit();
        TrackBar_Lambda_Period->setValue(UpDown_Lambda_Period->Position() / 10);
        // Drawn here as well, since a slider that already has the value sends no valueChanged.
        Draw_Emulation();
    };
    connect(TrackBar_Lambda_DutyCycle, &QSlider::valueChanged, this, [this](int value) {
        if (UpDown_Lambda_DutyCycle->Position() != value) {
            Edit();
            UpDown_Lambda_DutyCycle->Set_Position(value);
        }
        Draw_Emulation();
    });
    UpDown_Lambda_DutyCycle->OnClick = [this](Up_Down_Button) {
        Edit();
        TrackBar_Lambda_DutyCycle->setValue(UpDown_Lambda_DutyCycle->Position());
        Draw_Emulation();
    };
    // Typed values: the up-down takes them within its range.
    auto typed = [this](QLineEdit* edit, Up_Down* u, QSlider* bar, int bar_divisor) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit, u, bar, bar_divisor] {
            bool ok = false;
            const int value = edit->text().toInt(&ok);
            if (!ok)
                return;
            Edit();
            // Set_Position may rewrite the associated edit while the user is typing in it. The
            // blocker keeps that from sending signals, and the saved cursor position is put back
            // so that typing goes on at the same place.
            const QSignalBlocker block(edit);
            const int cursor = edit->cursorPosition();
            u->Set_Position(value);
            edit->setCursorPosition(cursor);
            bar->setValue(u->Position() / bar_divisor);
            Draw_Emulation();
        });
    };
    typed(Edit_Lambda_Period, UpDown_Lambda_Period, TrackBar_Lambda_Period, 10);
    typed(Edit_Lambda_DutyCycle, UpDown_Lambda_DutyCycle, TrackBar_Lambda_DutyCycle, 1);

    // Changing the scan width starts the traces again, as stored points belong to the old
    // horizontal spacing. The next sample draws them.
    connect(TrackBar_Lambda_Scan, &QSlider::valueChanged, this, [this] { Lambda_Reset_Traces(); });
    Button_Lambda_Correct_CFG->OnClick = [this] { Button_Lambda_Correct_CFGClick(); };
    connect(Button_Preview_Calc_CFG, &QPushButton::clicked, this, [this] { Lambda_Build_Corrector(); });
}

// Reads the whole state of the controls, including those of modes not chosen at the moment;
// Translation is the answer when neither of the other two radios is checked. Factors go from rows
// 1 to 3 into indexes 0 to 2.
Lambda_Controls TForm_Lambda::Controls() const
{
    Lambda_Controls c;
    c.Mode = RadioButton_Lambda_Emulation->isChecked()    ? Lambda_Mode::Emulation
             : RadioButton_Lambda_Correction->isChecked() ? Lambda_Mode::Correction
                                                          : Lambda_Mode::Translation;
    c.Period = UpDown_Lambda_Period->Position();
    c.Duty = UpDown_Lambda_DutyCycle->Position();
    c.Range_1 = UpDown_Lambda_Range_1->Position();
    c.Range_2 = UpDown_Lambda_Range_2->Position();
    for (int row = 1; row <= 3; ++row)
        c.Factor[row - 1] = Factor_Up_Down(row)->Position();
    c.Same_Factors = CheckBox_Factor_ALL->isChecked();
    c.Gas = CheckBox_Lambda_Gas->isChecked();
    c.Petrol = CheckBox_Lambda_Petrol->isChecked();
    return c;
}

void TForm_Lambda::Show_Hex(const Lambda_Words& w)
{
    Edit_Liambda_Corr_U->setText(Lambda_Hex(w.U));
    Edit_Liambda_Corr_H->setText(Lambda_Hex(w.H));
    Edit_Liambda_Corr_L->setText(Lambda_Hex(w.L));
}

void TForm_Lambda::Lambda_Build_Corrector()
{
    // Without an edit the current words stay exactly as they are. Packing them again from the
    // controls would replace them with what the controls can express, even though the user changed
    // nothing.
    if (edited_) {
        Lambda_Set_Words(Lambda_Pack(Controls()));
        edited_ = false;
    }
    // Reads the words back after the store, so the hex fields show what is held now in both cases.
    Show_Hex(Lambda_Current_Words());
}

// The exact period goes in first. The slider handler then finds its own value equal to the
// position divided by 10 and leaves the position alone: 505 puts the slider at 50 and stays 505.
void TForm_Lambda::Set_Emulation(int period, int duty)
{
    UpDown_Lambda_Period->Set_Position(period);
    TrackBar_Lambda_Period->setValue(UpDown_Lambda_Period->Position() / 10);
    UpDown_Lambda_DutyCycle->Set_Position(duty);
    TrackBar_Lambda_DutyCycle->setValue(UpDown_Lambda_DutyCycle->Position());
}

// Works from the position read back after setting it, so the step and the text match the value the
// up-down holds. The step depends on the value, which is why it is renewed at each change. The
// text is written last and replaces anything Set_Position put there.
void TForm_Lambda::Show_Factor(int row, int position)
{
    Up_Down* u = Factor_Up_Down(row);
    u->Set_Position(position);
    u->Set_Increment(Lambda_Factor_Step(u->Position()));
    Factor_Edit(row)->setText(Lambda_Factor_Text(u->Position()));
}

// Mode comes first, because Lambda_Show_Mode decides whether the gas and petrol box is enabled,
// and that is tested at the end. Numbers are written for the chosen mode only; the controls of the
// other modes keep what they had.
void TForm_Lambda::Show_Controls(const Lambda_Controls& c)
{
    QRadioButton* radio = c.Mode == Lambda_Mode::Emulation    ? RadioButton_Lambda_Emulation
                          : c.Mode == Lambda_Mode::Correction ? RadioButton_Lambda_Correction
                                                              : RadioButton_Lambda_Translation;
    // Checking a radio that is already checked sends no toggled signal, so the layout has to be
    // called directly in that case.
    if (radio->isChecked())
        Lambda_Show_Mode();
    else
        radio->setChecked(true);  // its handler lays the window out
    if (c.Mode == Lambda_Mode::Emulation)
        Set_Emulation(c.Period, c.Duty);
    if (c.Mode == Lambda_Mode::Correction) {
        // Mirror_Ranges copies texts, not positions, so both range ends have to be in place before
        // it runs.
        UpDown_Lambda_Range_1->Set_Position(c.Range_1);
        Edit_Lambda_Range_11->setText(QString::number(c.Range_1 / 10.0));
        UpDown_Lambda_Range_2->Set_Position(c.Range_2);
        Mirror_Ranges();
        for (int row = 1; row <= 3; ++row)
            Show_Factor(row, c.Factor[row - 1]);
        // Comes after the three factors: when this turns the box on, its handler copies row 1 over
        // rows 2 and 3 and must find row 1 already loaded.
        CheckBox_Factor_ALL->setChecked(c.Same_Factors);
    }
    // Going from petrol alone to gas alone shows the need for three steps: unchecking petrol first
    // would find gas off and be undone. With gas set beforehand, petrol goes off and gas stays. If
    // both are off in c, gas ends up checked, because its last uncheck is undone.
    if (GroupBox_Lambda_Work->isEnabled()) {
        CheckBox_Lambda_Gas->setChecked(true);  // one stays on while the other changes
        CheckBox_Lambda_Petrol->setChecked(c.Petrol);
        CheckBox_Lambda_Gas->setChecked(c.Gas);
    }
}

void TForm_Lambda::Lambda_Show_Corrector()
{
    const Lambda_Words w = Lambda_Current_Words();
    // The button on the configuration page follows the words even while this window is closed, so
    // its caption is set before the early return.
    Lambda_Show_Button_Caption(w.U);
    if (!Lambda_Window_Open)
        return;
    // The writes below fire the same signals as a user does. showing_ must cover them as a whole,
    // and edited_ is cleared afterwards because the controls now match the words; edits not built
    // before this call are dropped.
    showing_ = true;
    Show_Controls(Lambda_Unpack(w, Controls()));
    Show_Hex(w);
    showing_ = false;
    edited_ = false;
}

// Lays the window out from the checked radio, not from the stored words, so a choice not yet built
// already shows here and on the configuration page's button.
void TForm_Lambda::Lambda_Show_Mode()
{
    if (!Lambda_Window_Open)
        return;
    // Shown first because an earlier Translation may have hidden it; the Translation branch hides
    // it again.
    Panel_Lambda_Setting->show();
    GroupBox_Lambda_Set_Emulation->hide();
    GroupBox_Lambda_Set_Correction->hide();
    auto centre = [this](QGroupBox* box) {
        // The emulation box, 380 by 190 in a panel of 405 by 220, lands at (12, 15).
        box->move((Panel_Lambda_Setting->width() - box->width()) / 2,
                  (Panel_Lambda_Setting->height() - box->height()) / 2);
        box->show();
    };
    Lambda_Show_Button_Caption(Lambda_Chosen_Mode());
    if (RadioButton_Lambda_Translation->isChecked()) {
        Panel_Lambda_Setting->hide();
    } else if (RadioButton_Lambda_Emulation->isChecked()) {
        centre(GroupBox_Lambda_Set_Emulation);
        Draw_Emulation();
    } else {
        centre(GroupBox_Lambda_Set_Correction);
    }
    // isHidden tells whether the panel itself was hidden above, whatever the state of its parents.
    // Translation therefore disables the gas and petrol choice, while the other modes enable it.
    const bool work = !Panel_Lambda_Setting->isHidden();
    for (QWidget* c : std::initializer_list<QWidget*>{GroupBox_Lambda_Work, CheckBox_Lambda_Gas, CheckBox_Lambda_Petrol,
                                                     Label_Lambda_Gas, Label_Lambda_Petrol})
        c->setEnabled(work);
}

// With Lambda_Factor_Row at 0 no row matches, so the three edits go back to the window's own base
// colour.
void TForm_Lambda::Mark_Factor_Row()
{
    for (int row = 1; row <= 3; ++row)
        Set_Palette_Colour(Factor_Edit(row), QPalette::Base,
                           row == Lambda_Factor_Row ? Row_Marked : palette().color(QPalette::Base));
}

void TForm_Lambda::Unselect_Factor()
{
    Lambda_Factor_Row = 0;
    Mark_Factor_Row();
    for (QRadioButton* r : {RadioButton_Lambda_Make_Rich, RadioButton_Lambda_Make_Without, RadioButton_Lambda_Make_Poor}) {
        // Qt does not let the checked button of an exclusive group be unchecked, as one has to
        // stay on. Exclusivity is lifted for the moment of clearing and then restored, which
        // leaves the group with nothing checked.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
        r->setEnabled(false);
    }
}

void TForm_Lambda::Select_Factor_Row(int row)
{
    // With one factor for the whole range, rows 2 and 3 are hidden copies, so row 1 is taken
    // whatever was asked. The row has to be stored before Sign_From_Value, since Apply_Sign reads
    // it.
    Lambda_Factor_Row = CheckBox_Factor_ALL->isChecked() ? 1 : row;
    Mark_Factor_Row();
    Sign_From_Value(Factor_Up_Down(Lambda_Factor_Row)->Position());
    Factor_Up_Down(Lambda_Factor_Row)->setFocus();
}

// Brings the sign radios into line with the value. For a position of -30 it enables rich and poor,
// checks poor and calls Apply_Sign(-1), which gives -30 again: the value stays, while its text,
// its step and the copies in the other rows are renewed.
void TForm_Lambda::Sign_From_Value(int position)
{
    const int sign = position == 0 ? 0 : position < 0 ? -1 : 1;
    if (sign != 0) {
        RadioButton_Lambda_Make_Rich->setEnabled(true);
        RadioButton_Lambda_Make_Poor->setEnabled(true);
    }
    RadioButton_Lambda_Make_Without->setEnabled(true);
    QRadioButton* radio = sign == 0 ? RadioButton_Lambda_Make_Without
                          : sign < 0 ? RadioButton_Lambda_Make_Poor
                                     : RadioButton_Lambda_Make_Rich;
    radio->setChecked(true);
    Apply_Sign(sign);
}

// Keeps the size of the factor and replaces its sign: 30 with sign -1 becomes -30. Sign 0 sets the
// factor to zero and the size is lost, so rich and poor are disabled until the row has a value
// other than zero. With no row selected it does nothing.
void TForm_Lambda::Apply_Sign(int sign)
{
    const int row = CheckBox_Factor_ALL->isChecked() ? 1 : Lambda_Factor_Row;
    if (row == 0)
        return;
    const int magnitude = std::abs(Factor_Up_Down(row)->Position());
    Show_Factor(row, sign == 0 ? 0 : sign * magnitude);
    if (sign == 0) {
        RadioButton_Lambda_Make_Rich->setEnabled(false);
        RadioButton_Lambda_Make_Poor->setEnabled(false);
    }
    if (CheckBox_Factor_ALL->isChecked())
        Copy_Factor_Row();
}

// Rows 2 and 3 are kept equal to row 1 while hidden, so Controls can read the three rows without a
// special case. The text comes after the position, so row 1's wording is what remains.
void TForm_Lambda::Copy_Factor_Row()
{
    for (int row = 2; row <= 3; ++row) {
        Factor_Up_Down(row)->Set_Increment(UpDown_Lambda_Range_ms_1->Increment());
        Factor_Up_Down(row)->Set_Position(UpDown_Lambda_Range_ms_1->Position());
        Factor_Edit(row)->setText(Edit_Lambda_Range_ms_1->text());
    }
}

// Goes to the limit on the side of the present sign: a negative factor to the minimum, zero or a
// positive one to the maximum. From zero, Sign_From_Value then checks rich and enables rich and
// poor. With no row selected the click does nothing.
void TForm_Lambda::Button_Lambda_MAXClick()
{
    const int row = CheckBox_Factor_ALL->isChecked() ? 1 : Lambda_Factor_Row;
    if (row == 0)
        return;
    Up_Down* u = Factor_Up_Down(row);
    u->Set_Position(u->Position() < 0 ? u->Min() : u->Max());
    Sign_From_Value(u->Position());
}

// Turning it on makes row 1 the active row, and Sign_From_Value carries its factor on to rows 2
// and 3. Turning it off selects nothing and leaves the copied values in those rows, now visible
// and open to change.
void TForm_Lambda::Same_Factors_Changed(bool on)
{
    if (on) {
        Lambda_Factor_Row = 1;
        Mark_Factor_Row();
        Sign_From_Value(UpDown_Lambda_Range_ms_1->Position());
    } else {
        Unselect_Factor();
    }
    Show_Zone_Rows(!on);
}

// The factor edit and up-down of row 1 are left out of the list on purpose: they stay in view as
// the one factor for the whole range.
void TForm_Lambda::Show_Zone_Rows(bool shown)
{
    for (QWidget* c : std::initializer_list<QWidget*>{
             Label_Lambda_Set_Corr_Range, Edit_Lambda_Range_10, Edit_Lambda_Range_20, Edit_Lambda_Range_30,
             Label_Lambda_Range_1, Label_Lambda_Range_2, Label_Lambda_Range_3, Edit_Lambda_Range_11,
             Edit_Lambda_Range_22, Edit_Lambda_Range_33, UpDown_Lambda_Range_1, UpDown_Lambda_Range_2,
             Edit_Lambda_Range_ms_2, UpDown_Lambda_Range_ms_2, Edit_Lambda_Range_ms_3, UpDown_Lambda_Range_ms_3})
        c->setVisible(shown);
}

void TForm_Lambda::Range_1_Changed()
{
    // Position 45 is shown as "4.5".
    const int range_1 = UpDown_Lambda_Range_1->Position();
    Edit_Lambda_Range_11->setText(QString::number(range_1 / 10.0));
    // The limits depend on each other, so moving the first may move the second. Controls are
    // touched only when the answer differs from the present position.
    const int range_2 = Lambda_Range_2_After_Range_1(range_1, UpDown_Lambda_Range_2->Position());
    if (range_2 != UpDown_Lambda_Range_2->Position()) {
        UpDown_Lambda_Range_2->Set_Position(range_2);
        Edit_Lambda_Range_22->setText(QString::number(range_2));
    }
    Mirror_Ranges();
}

void TForm_Lambda::Mirror_Ranges()
{
    Edit_Lambda_Range_20->setText(Edit_Lambda_Range_11->text());
    Edit_Lambda_Range_30->setText(Edit_Lambda_Range_22->text());
}

// The counterpart of Range_1_Changed: here the second limit leads and the first gives way. When
// the first has to move, Range_1_Changed writes its text and checks the pair once more; it does
// not call back here, so the two do not go round in a loop.
void TForm_Lambda::Range_2_Changed()
{
    const int range_2 = UpDown_Lambda_Range_2->Position();
    Edit_Lambda_Range_22->setText(QString::number(range_2));
    const int range_1 = Lambda_Range_1_After_Range_2(UpDown_Lambda_Range_1->Position(), range_2);
    if (range_1 != UpDown_Lambda_Range_1->Position()) {
        UpDown_Lambda_Range_1->Set_Position(range_1);
        Range_1_Changed();
    }
    Mirror_Ranges();
}

// Draws a square wave from left to right; Lambda_Emulation_Wave supplies the widths of the high
// and low parts in pixels and the number of periods. In a picture 100 high, the low level lies at
// row 95 and the high level at row 5.
void TForm_Lambda::Draw_Emulation()
{
    const int width = Image_Lambda_Emul->width();
    const int height = Image_Lambda_Emul->height();
    if (width <= 0 || height <= 0)
        return;
    QPixmap picture(width, height);
    picture.fill(Trace_Back);
    const Lambda_Wave wave =
        Lambda_Emulation_Wave(width, UpDown_Lambda_Period->Position(), UpDown_Lambda_DutyCycle->Position());
    QPainter p(&picture);
    p.setPen(QPen(Trace_Pen, 2));
    // Carries the end of one period over as the start of the next. A period is a rising edge, the
    // high part, a falling edge and the low part, in that order.
    QPoint at(5, height - 5);
    for (int i = 0; i < wave.Periods; ++i) {
        const QPoint top(at.x(), 5);
        const QPoint top_end(at.x() + wave.High, 5);
        const QPoint bottom(top_end.x(), height - 5);
        const QPoint next(bottom.x() + wave.Low, height - 5);
        p.drawLine(at, top);
        p.drawLine(top, top_end);
        p.drawLine(top_end, bottom);
        p.drawLine(bottom, next);
        at = next;
    }
    // Painting is ended before the picture is handed to the label.
    p.end();
    Image_Lambda_Emul->setPixmap(picture);
}

double TForm_Lambda::Lambda_Y_Scale_Now() const
{
    // Full scale 1.00 V for "0 - 1 V", 5.00 V without a type.
    const int scale = Configuration.Liambda_Scale > 0 ? Configuration.Liambda_Scale : 1;
    const int full_scale = std::max(1, 500 / scale);
    return double(Image_Lambda_Input->height() - 4) / full_scale;
}

// An unchanged point count leaves the traces as they are, unless at_creation forces the work. The
// horizontal step spreads the points over the image: 290 / 10 = 29 pixels at the shortest scan.
void TForm_Lambda::Lambda_Reset_Traces(bool at_creation)
{
    const int points = TrackBar_Lambda_Scan->value();
    if (points == Traces.Points && !at_creation)
        return;
    Lambda_Y_Scale = Lambda_Y_Scale_Now();
    Lambda_X_Step = double(Image_Lambda_Input->width()) / points;
    Traces.Reset(points);
}

void TForm_Lambda::Lambda_Take_Scale()
{
    // The window is made before any configuration is read, so the sensor's
    // scale is taken again whenever it may have changed. Samples drawn at
    // another scale would mislead: the traces start again.
    const double now = Lambda_Y_Scale_Now();
    if (now == Lambda_Y_Scale)
        return;
    Lambda_Y_Scale = now;
    // The traces hold pixel rows, not voltages, so old points cannot be converted by changing the
    // scale alone. The point count stays, and both images are redrawn at once to remove the old
    // curves.
    Traces.Reset(Traces.Points);
    Draw_Trace(Image_Lambda_Input, Traces.In);
    Draw_Trace(Image_Lambda_Output, Traces.Out);
}

// Uses the size of the input image for both pictures, so the two images must stay equal in size.
// The values in y are pixel rows already made by Y_Of.
void TForm_Lambda::Draw_Trace(QLabel* image, const int* y)
{
    const int width = Image_Lambda_Input->width();
    const int height = Image_Lambda_Input->height();
    QPixmap picture(width, height);
    picture.fill(Trace_Back);
    QPainter p(&picture);
    p.setPen(QPen(Trace_Pen, 2));
    QPoint last(0, y[0]);
    for (int i = 1; i <= Traces.Last; ++i) {
        // The factor i + 1 puts the last point of a full trace at the right edge: with 10 points
        // and a step of 29, index 9 lies at 290. Index 0 is drawn from the left edge.
        const QPoint next(static_cast<int>((i + 1) * Lambda_X_Step), y[i]);
        p.drawLine(last, next);
        last = next;
    }
    p.end();
    image->setPixmap(picture);
}

// Takes one live sample; the caller checks that the window is open. Currents are in hundredths of
// a volt, so 45 is shown as 0.45. Both traces advance together and are redrawn in full.
void TForm_Lambda::Lambda_Add_Sample()
{
    const int height = Image_Lambda_Input->height();
    const QString volt = Lang_Text(QStringLiteral("Dim_Volt_Short"));
    Label_Lambda_Input->setText(Lang_Text(QStringLiteral("Label_Lambda_Input")) + QLatin1Char(' ')
                                + QString::number(Liambda_Current / 100.0) + QLatin1Char(' ') + volt);
    Label_Lambda_Output->setText(Lang_Text(QStringLiteral("Label_Lambda_Output")) + QLatin1Char(' ')
                                 + QString::number(Liambda_Out_Current / 100.0) + QLatin1Char(' ') + volt);
    Traces.Add(Y_Of(Liambda_Current, height, Lambda_Y_Scale), Y_Of(Liambda_Out_Current, height, Lambda_Y_Scale));
    Draw_Trace(Image_Lambda_Input, Traces.In);
    Draw_Trace(Image_Lambda_Output, Traces.Out);
    int ticks = 0;
    // The meter answers true when it has a period to show, with the length in timer ticks. The
    // timer is started here, so ticks begin to count after the first such answer.
    if (Period_Meter.Sample(Liambda_Current, ticks)) {
        Label_Lambda_Input_Period->setText(Lang_Text(QStringLiteral("Label_Lambda_Period")) + QLatin1Char(' ')
                                           + QString::number(ticks * Period_Timer_Ms / 1000.0) + QLatin1Char(' ')
                                           + Lang_Text(QStringLiteral("Dim_Sec_Long")));
        Timer_Lambda_Period->Set_Enabled(true);  // a running timer goes on
    }
}

// Down means traces only: the window shrinks to the height of the trace panel, 200 instead of 430.
// The settings below are cut off, not hidden, so they keep their state.
void TForm_Lambda::Button_Lambda_Correct_CFGClick()
{
    const bool traces_only = Button_Lambda_Correct_CFG->Down();
    Button_Lambda_Correct_CFG->setText(
        Lang_Text(traces_only ? QStringLiteral("Lambda_Settings_On") : QStringLiteral("Lambda_Settings_Off")));
    setFixedSize(Client_Width, traces_only ? Panel_Lambda_Draw->height() : Client_Height);
}

// Writes the captions in the current language. It also puts the plain names back into the input,
// output and period labels, where Lambda_Add_Sample had added live values; the next sample adds
// the voltages again.
void TForm_Lambda::Lang_Captions()
{
    auto key = [](const char* k) { return Lang_Text(QString::fromLatin1(k)); };
    setWindowTitle(key("Form_Lambda"));
    Label_Lambda_Input->setText(key("Label_Lambda_Input"));
    Label_Lambda_Output->setText(key("Label_Lambda_Output"));
    Label_Lambda_Input_Period->setText(key("Label_Lambda_Period") + QStringLiteral(" (") + key("Dim_Sec_Long")
                                       + QLatin1Char(')'));
    // Chosen from the button's state, so a language change does not turn the caption round.
    Button_Lambda_Correct_CFG->setText(key(Button_Lambda_Correct_CFG->Down() ? "Lambda_Settings_On" : "Lambda_Settings_Off"));
    GroupBox_Lambda_Mode->setTitle(key("GroupBox_Lambda_Mode"));
    GroupBox_Lambda_Work->setTitle(key("GroupBox_Lambda_Work"));
    Label_Lambda_Gas->setText(key("Label_Lambda_Gas"));
    Label_Lambda_Petrol->setText(key("Label_Lambda_Petrol"));
    GroupBox_Lambda_Set_Emulation->setTitle(key("GroupBox_Lambda_Set_Emulation"));
    GroupBox_Lambda_Set_Correction->setTitle(key("GroupBox_Lambda_Set_Correction"));
    Label_Lambda_Set_Corr_Factor->setText(key("Label_Lambda_Set_Corr_Factor"));
    Label_Lambda_Set_Corr_Same->setText(key("Label_Lambda_Set_Corr_Same"));
    Label_Lambda_Translation->setText(key("Button_CFG_Lambda_Translation"));
    Label_Lambda_Emulation->setText(key("Button_CFG_Lambda_Emulation"));
    Label_Lambda_Correction->setText(key("Button_CFG_Lambda_Correction"));
    Label_Lambda_Set_Emul_Period->setText(key("Label_Lambda_Period") + QStringLiteral(" (") + key("Dim_MS_Short")
                                          + QLatin1Char(')'));
    Label_Lambda_Set_Emul_DutyCycle->setText(key("Label_Lambda_Set_Emul_DutyCycle") + QStringLiteral(" (%)"));
    Label_Lambda_Set_Corr_Range->setText(key("Label_CFG_Inject_Range"));
    Label_Lambda_Set_Corr_Rich->setText(QStringLiteral("\"+\" - ") + key("Label_Lambda_Set_Corr_Rich"));
    Label_Lambda_Set_Corr_Poor->setText(QStringLiteral("\"-\" - ") + key("Label_Lambda_Set_Corr_Poor"));
    Label_Lambda_Set_Corr_Without->setText(QStringLiteral("\"0\" - ") + key("Label_Lambda_Set_Corr_Without"));
    // A caption wider than its control is set a little smaller instead of being cut.
    Fit_Captions(this);
}

void TForm_Lambda::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. The window was open already, and loading it again would drop edits.
    if (event->spontaneous())
        return;
    // The window's work starts when it is shown, not at each activation: a
    // focus change must not throw away edits not yet sent.
    Lambda_Window_Open = true;
    Period_Meter.Ticks = 1;
    // The service controls follow the settings, read after the window was made.
    const bool service = Settings && Settings->Service_Display;
    for (QWidget* w : std::initializer_list<QWidget*>{Button_Preview_Calc_CFG, Edit_Liambda_Corr_U,
                                                     Edit_Liambda_Corr_H, Edit_Liambda_Corr_L})
        w->setVisible(service);
    // The font is set before the captions, because fitting a caption to its control depends on the
    // font.
    Lang_Set_Font_Form(this);
    Lang_Captions();
    Lambda_Take_Scale();
    Lambda_Show_Corrector();
}

void TForm_Lambda::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A closed window needs no new captions, as showEvent writes them again.
    if (event->type() == QEvent::LanguageChange && Lambda_Window_Open)
        Lang_Captions();
}

void TForm_Lambda::closeEvent(QCloseEvent* event)
{
    // Cleared before the rest so that the window counts as closed from here on. Edits not built
    // remain in the controls for now, but the next show loads the words over them; the caption
    // therefore goes back to the stored U word. The timer starts again with the next period found.
    Lambda_Window_Open = false;
    Timer_Lambda_Period->Set_Enabled(false);
    Lambda_Show_Button_Caption(Configuration.Lambda_Corr_U);
    QWidget::closeEvent(event);
}

// Gives the choice as a number that Lambda_Show_Button_Caption accepts in place of the U word. For
// correction this is the one-factor value, whether or not the rows hold different factors.
int TForm_Lambda::Lambda_Chosen_Mode() const
{
    if (RadioButton_Lambda_Translation->isChecked())
        return Lambda_Mode_Translation;
    return RadioButton_Lambda_Emulation->isChecked() ? Lambda_Mode_Emulation : Lambda_Mode_One_Factor;
}

// An open window may show a mode that is not built yet, and then the button follows the radios;
// otherwise it follows the stored word.
void Lambda_Refresh_Button_Caption()
{
    if (Form_Lambda && Lambda_Window_Open)
        Lambda_Show_Button_Caption(Form_Lambda->Lambda_Chosen_Mode());
    else
        Lambda_Show_Button_Caption(Lambda_Current_Words().U);
}

void Lambda_Show_Button_Caption(int u)
{
    Cfg_View* v = View_CFG;
    // The configuration page or its button may not exist, and then there is no caption to set.
    if (!v || !v->Button_CFG_Lambda)
        return;
    v->Button_CFG_Lambda->setText(Lang_Text(QStringLiteral("Button_CFG_Lambda_Corrector")) + QStringLiteral(" : ")
                                  + Lang_Text(Lambda_Mode_Key(u)));
}

void Lambda_Show_Corrector()
{
    if (Form_Lambda)
        Form_Lambda->Lambda_Show_Corrector();
    else
        Lambda_Show_Button_Caption(Configuration.Lambda_Corr_U);
}

void Bind_Lambda_Window(bool on)
{
    View_Step_Table& h = View_Steps;
    // False means there is no window from here on. The hooks are cleared with it, so a hook added
    // below must also be added to this list.
    if (!Tool_Window_Keep(Form_Lambda, on)) {
        Unbind_Hooks(h.Lambda_Window_Open, h.Lambda_Build_Corrector, h.Lambda_Set_Defaults, h.Lambda_Translation_Mode,
                     h.Lambda_Read_Keys, h.Lambda_Write_Keys, h.Lambda_Window_Show, h.Lambda_Scale_Changed,
                     h.Lambda_Show_Corrector);
        Lambda_Window_Open = false;
        return;
    }
    h.Lambda_Window_Open = [] { return Lambda_Window_Open; };
    h.Lambda_Show_Corrector = [] { Lambda_Show_Corrector(); };
    h.Lambda_Build_Corrector = [] {
        if (Form_Lambda && Lambda_Window_Open)
            Form_Lambda->Lambda_Build_Corrector();
    };
    h.Lambda_Set_Defaults = [] {
        // The defaults are worked out from the present U word. The words are stored first and then
        // shown, which also drops edits in an open window.
        Lambda_Set_Words(Lambda_Default_Words(Configuration.Lambda_Corr_U));
        Lambda_Show_Corrector();
    };
    h.Lambda_Translation_Mode = [] {
        if (!Form_Lambda)
            return;
        // Closed first, so that the radio's handler finds the window closed and leaves the layout
        // and the button caption alone.
        Form_Lambda->close();
        Form_Lambda->RadioButton_Lambda_Translation->setChecked(true);
    };
    h.Lambda_Read_Keys = [] { Lambda_Read_Keys_From_File(); };
    h.Lambda_Write_Keys = [](const Configuration_Class& c) {
        // A save of the record as shown (c is the record itself) takes the open
        // window's corrector first; one of what the ECU holds leaves it the window's.
        if (Form_Lambda && Lambda_Window_Open && !Car_File_Saving_ECU_Values())
            Form_Lambda->Lambda_Build_Corrector();
        Lambda_Write_Keys_To_File(c);
    };
    h.Lambda_Scale_Changed = [] {
        if (Form_Lambda)
            Form_Lambda->Lambda_Take_Scale();
    };
    h.Lambda_Window_Show = [](int top, int left) {
        if (!Form_Lambda)
            return;
        // The hook takes top before left, while Qt's move takes x first. On a window already open,
        // show sends no new show event, so its edits stay and raise just brings it to the front.
        Form_Lambda->move(left, top);
        Form_Lambda->show();
        Form_Lambda->raise();
    };
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("tools/views/lambda_window", Binding,
    Lambda_Window_Open);
