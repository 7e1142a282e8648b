/*
 * Runs a small stay-on-top window that prints the live readings and their extremes as text for a
 * limited number of seconds. Showing the window clears the table and the second count and starts a
 * one-second timer; Min_Max_Update then writes the memo, but just while the window is shown and
 * that timer is enabled. The timer is therefore both the clock and the switch: once
 * Min_Max_Second_Tick ends the counting, the table stands still until the button or a new opening
 * starts it again.
 */
#include "tools/views/min_max_window.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "record/configuration_record.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/gen_page.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"

bool Min_Max_Shown = false;
int Min_Max_Seconds = 0;
TForm_Min_Max* Form_Min_Max = nullptr;

namespace {

constexpr int Min_Max_Window_Width = 640;
constexpr int Min_Max_Window_Height = 390;
constexpr int Memo_Height = 310;
constexpr int Second_Ms = 1000;

}  // namespace

const std::vector<Control_Name>& Min_Max_Window_Names()
{
    static const std::vector<Control_Name> names{MIN_MAX_WINDOW_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

TForm_Min_Max::TForm_Min_Max() : QWidget(nullptr), Timer_Tmr(new TTimer(this))
{
    setObjectName(QStringLiteral("Form_Min_Max"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    // Qt ends the program when the last window carrying this attribute closes. With it off, this
    // parentless window does not keep the program running once the main window is gone.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Min Max"));
    setFixedSize(Min_Max_Window_Width, Min_Max_Window_Height);

    Panel_Min_Max = new Panel_Control(this);
    Panel_Min_Max->setGeometry(0, 0, Min_Max_Window_Width, Min_Max_Window_Height);
    QWidget* p = Panel_Min_Max;

    Memo_Min_Max = new QPlainTextEdit(p);
    Memo_Min_Max->setGeometry(4, 4, Min_Max_Window_Width - 8, Memo_Height);
    Memo_Min_Max->setReadOnly(true);
    Memo_Min_Max->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo_Min_Max->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    // Both control rows hang from the memo's height: 310 gives tops at 322 and 354, and the second
    // row's 21 pixels end at 375, inside the fixed height of 390.
    const int row1 = Memo_Height + 12;
    const int row2 = row1 + 32;
    Button_Min_Max = new QPushButton(QStringLiteral("Reset"), p);
    Button_Min_Max->setGeometry(8, row1, 75, 25);
    Label5 = new QLabel(QStringLiteral("Sec"), p);
    Label5->setGeometry(96, row1 + 4, 30, 18);
    Edit_Tmr_Sec = new QLineEdit(p);
    Edit_Tmr_Sec->setGeometry(128, row1 + 2, 44, 21);
    UpDown_Tmr_Sec = new Up_Down(p);
    UpDown_Tmr_Sec->setGeometry(172, row1 + 2, 16, 21);
    UpDown_Tmr_Sec->Set_Range(1, 600);
    UpDown_Tmr_Sec->Set_Associate(Edit_Tmr_Sec);
    UpDown_Tmr_Sec->Set_Position(30);
    CheckBox_Min_Max_Stop = new QCheckBox(QStringLiteral("After timer OFF"), p);
    CheckBox_Min_Max_Stop->setGeometry(200, row1 + 2, 130, 21);
    Label6 = new QLabel(QStringLiteral("Timer"), p);
    Label6->setGeometry(340, row1 + 4, 40, 18);
    Edit_Tmr = new QLineEdit(p);
    Edit_Tmr->setGeometry(384, row1 + 2, 56, 21);
    Edit_Tmr->setReadOnly(true);

    CheckBox_Min_Max_Another = new QCheckBox(QStringLiteral("Another"), p);
    CheckBox_Min_Max_Another->setGeometry(8, row2, 80, 21);
    CheckBox_Min_Max_Another->setChecked(true);
    // Both radio buttons have the panel as parent, so Qt keeps them exclusive and Min_Max_Update
    // needs to ask only the Gas one.
    RadioButton_Max_Min_Gas = new QRadioButton(QStringLiteral("Gas"), p);
    RadioButton_Max_Min_Gas->setGeometry(96, row2, 56, 21);
    RadioButton_Max_Min_Petrol = new QRadioButton(QStringLiteral("Petrol"), p);
    RadioButton_Max_Min_Petrol->setGeometry(156, row2, 70, 21);
    RadioButton_Max_Min_Petrol->setChecked(true);
    Label1 = new QLabel(QStringLiteral("Num"), p);
    Label1->setGeometry(236, row2 + 2, 34, 18);
    Edit_Inject_Num = new QLineEdit(p);
    Edit_Inject_Num->setGeometry(272, row2, 36, 21);
    UpDown_Inject_Num = new Up_Down(p);
    UpDown_Inject_Num->setGeometry(308, row2, 16, 21);
    UpDown_Inject_Num->Set_Range(1, 6);
    UpDown_Inject_Num->Set_Associate(Edit_Inject_Num);
    UpDown_Inject_Num->Set_Position(1);
    CheckBox_Min_Max_External = new QCheckBox(QStringLiteral("External"), p);
    CheckBox_Min_Max_External->setGeometry(340, row2, 90, 21);

// Each object name is the member's own name turned into text. The macro dereferences every pointer
// of the control list, so a control added to that list must be created above this point.
#define ZG_SET_NAME(Kind, Name) Name->setObjectName(QStringLiteral(#Name));
    MIN_MAX_WINDOW_CONTROLS(ZG_SET_NAME)
#undef ZG_SET_NAME

    Timer_Tmr->Set_Interval(Second_Ms);
    Timer_Tmr->OnTimer = [this] { Timer_TmrTimer(); };
    connect(Button_Min_Max, &QPushButton::clicked, this, [this] { Button_Min_MaxClick(); });
}

void TForm_Min_Max::Min_Max_Reset()
{
    Table.Reset();
}

void TForm_Min_Max::FormShow()
{
    Min_Max_Shown = true;
    Min_Max_Reset();
    // The counter starts again with the extremes, so a table that froze
    // before it was closed counts its full time again.
    Min_Max_Seconds = 0;
    Edit_Tmr->clear();
    Timer_Tmr->Set_Enabled(true);
    // Rows exist for every cylinder the configuration can have.
    UpDown_Inject_Num->Set_Max(std::clamp(Configuration.Inject_Num, 1, 8));
    UpDown_Inject_Num->Set_Position(UpDown_Inject_Num->Position());
}

// The shown flag falls before the page's box is unticked. If unticking closes the window in turn,
// closeEvent finds the flag already false and does not come here again.
void TForm_Min_Max::FormClose()
{
    Min_Max_Shown = false;
    Timer_Tmr->Set_Enabled(false);
    if (View_GEN && View_GEN->CheckBox_Extremum)
        View_GEN->CheckBox_Extremum->setChecked(false);
}

// Besides clearing the extremes this thaws a table whose time had run out, because Min_Max_Update
// looks at the timer and not at the count.
void TForm_Min_Max::Button_Min_MaxClick()
{
    Timer_Tmr->Set_Enabled(false);
    Min_Max_Reset();
    Min_Max_Seconds = 0;
    Edit_Tmr->clear();
    Timer_Tmr->Set_Enabled(true);
}

void TForm_Min_Max::Timer_TmrTimer()
{
    const bool running =
        Min_Max_Second_Tick(Min_Max_Seconds, UpDown_Tmr_Sec->Position(), CheckBox_Min_Max_Stop->isChecked());
    // Turning the timer off also stops Min_Max_Update, so the last table stays readable in the
    // memo.
    if (!running)
        Timer_Tmr->Set_Enabled(false);
    Edit_Tmr->setText(QString::number(Min_Max_Seconds));
}

void TForm_Min_Max::Min_Max_Update()
{
    if (!Min_Max_Shown || !Timer_Tmr->Enabled())
        return;
    // The options are read from the controls at each answer, so a changed box or cylinder takes
    // effect with the next one.
    Min_Max_Options options;
    options.Another = CheckBox_Min_Max_Another->isChecked();
    options.Another_Gas = RadioButton_Max_Min_Gas->isChecked();
    options.Cylinder = UpDown_Inject_Num->Position();
    options.External = CheckBox_Min_Max_External->isChecked();
    const QStringList lines = Table.Update(options, Min_Max_Live_Readings());
    Memo_Min_Max->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm_Min_Max::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TForm_Min_Max::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (Min_Max_Shown)
        FormClose();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("tools/views/min_max_window", Binding,
    Min_Max_Shown, Min_Max_Seconds);
