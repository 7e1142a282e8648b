/*
 * Takes one window through two phases: a wait of PID_Order_Wait_Ms while order detection is
 * flagged as under way, then a running display of one interval per cylinder. Showing the window or
 * pressing its button starts the wait. When the timer ends it, the firing order is worked out from
 * Diag_Timing, the averages are emptied, and from then on PID_Show_Intervals may write the panels.
 * The averaging buffers, the intervals and the flags PID_Running and PID_Detecting_Order are
 * globals shared with the live data, so closing the window resets them as well as the timer.
 */
#include "tools/views/inject_diagnostic_window.h"

#include <array>

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "record/configuration_record.h"
#include "frame/settings.h"
#include "frame/views/text_apply.h"
#include "link/live_data.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "tools/inject_order.h"
#include "tools/views/diagnostic_windows.h"
#include "tools/views/inject_window.h"

TForm_Inject_Diagnostic* Form_Inject_Diagnostic = nullptr;

namespace {

constexpr int Window_Width = 330;
constexpr int Panel_Height = 24;
// Eight rows of 28 pixels plus 110 for the rest give 334. The rows start at 34 and end at 258, and
// the averaging row at 266 still fits below them.
constexpr int Window_Height = 8 * (Panel_Height + 4) + 110;
constexpr int Averaging_Min = 1;
constexpr int Averaging_Max = 100;

}  // namespace

const std::vector<Control_Name>& Inject_Diagnostic_Names()
{
    static const std::vector<Control_Name> names{INJECT_DIAGNOSTIC_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// Resetting Count is enough to drop the samples; their storage is left as it is.
void PID_Clear_Buffers()
{
    for (Sample_Buffer& buffer : PID_Average_Bufs)
        buffer.Count = 0;
    PID_Intervals.fill(0);
}

TForm_Inject_Diagnostic::TForm_Inject_Diagnostic() : QWidget(nullptr), Timer_PID(new TTimer(this))
{
    setObjectName(QStringLiteral("Form_Inject_Diagnostic"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Injectors order"));
    setFixedSize(Window_Width, Window_Height);

    Label_PID_Order = new QLabel(this);
    Label_PID_Order->setGeometry(8, 8, Window_Width - 16, 20);
    std::array<Panel_Control*, 8> panels{};
    for (int k = 0; k < 8; ++k) {
        auto* panel = new Panel_Control(this);
        panel->setGeometry(8, 34 + k * (Panel_Height + 4), Window_Width - 16, Panel_Height);
        panel->Set_Bevel(Panel_Control::Bevel::Lowered);
        panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        panels[static_cast<std::size_t>(k)] = panel;
    }
    Panel_PID_1 = panels[0];
    Panel_PID_2 = panels[1];
    Panel_PID_3 = panels[2];
    Panel_PID_4 = panels[3];
    Panel_PID_5 = panels[4];
    Panel_PID_6 = panels[5];
    Panel_PID_7 = panels[6];
    Panel_PID_8 = panels[7];
    const int bottom = 34 + 8 * (Panel_Height + 4) + 8;
    Label_PID_Averaging = new QLabel(QStringLiteral("Averaging"), this);
    Label_PID_Averaging->setGeometry(8, bottom + 3, 80, 18);
    Edit_PID_Averaging = new QLineEdit(this);
    Edit_PID_Averaging->setGeometry(92, bottom, 44, 22);
    Edit_PID_Averaging->setReadOnly(true);
    UpDown_PID_Averaging = new Up_Down(this);
    UpDown_PID_Averaging->setGeometry(136, bottom, 16, 22);
    UpDown_PID_Averaging->Set_Range(Averaging_Min, Averaging_Max);
    UpDown_PID_Averaging->Set_Associate(Edit_PID_Averaging);
    Button_DIP_Detect = new QPushButton(QStringLiteral("Detect"), this);
    Button_DIP_Detect->setGeometry(Window_Width - 108, bottom - 2, 100, 26);

#define ZG_SET_NAME(Kind, Name) Name->setObjectName(QStringLiteral(#Name));
    // The macro calls setObjectName through every pointer in the list, so a control added to the
    // list must be created above this point.
    INJECT_DIAGNOSTIC_CONTROLS(ZG_SET_NAME)
#undef ZG_SET_NAME

    Timer_PID->Set_Interval(PID_Order_Wait_Ms);
    Timer_PID->OnTimer = [this] { Timer_PIDTimer(); };
    UpDown_PID_Averaging->OnClick = [this](Up_Down_Button) { UpDown_PID_AveragingClick(); };
    connect(Button_DIP_Detect, &QPushButton::clicked, this, [this] { PID_Start(); });
}

// Gives the separately named panels an index. Outside 1..8 the result is null, and the callers
// here use it unchecked because their loops stay in that range.
Panel_Control* TForm_Inject_Diagnostic::Panel(int k) const
{
    const std::array<Panel_Control*, 8> panels{Panel_PID_1, Panel_PID_2, Panel_PID_3, Panel_PID_4,
                                               Panel_PID_5, Panel_PID_6, Panel_PID_7, Panel_PID_8};
    return k >= 1 && k <= 8 ? panels[static_cast<std::size_t>(k - 1)] : nullptr;
}

void TForm_Inject_Diagnostic::FormShow()
{
    for (int k = 5; k <= 8; ++k) {
        Panel(k)->setText(QLatin1Char(' ') + QString::number(k));
        Panel(k)->setEnabled(false);
    }
    for (int k = 1; k <= 8; ++k)
        Lang_Set_Font_Panel(Panel(k));
    if (Settings)
        UpDown_PID_Averaging->Set_Position(Settings->PID_Averaging_Num);
    PID_Start();
}

// Serves both the first run on showing and a repeat from the button. The panels fall back to bare
// cylinder numbers, which stay until the timer has fired.
void TForm_Inject_Diagnostic::PID_Start()
{
    PID_Clear_Buffers();
    for (int k = 1; k <= 8; ++k)
        Panel(k)->setText(QString::number(k));
    PID_Detecting_Order = true;
    Timer_PID->Set_Enabled(true);
    Label_PID_Order->setText(QStringLiteral("Wait, detection of inject order"));
}

void TForm_Inject_Diagnostic::Timer_PIDTimer()
{
    // Switching the timer off makes it a single shot and also opens the gate in
    // PID_Show_Intervals.
    Timer_PID->Set_Enabled(false);
    PID_Detecting_Order = false;
    Injector_Order = Detect_Injector_Order(Diag_Timing);
    Label_PID_Order->setText(Injector_Order_Text(Injector_Order));
    // Samples gathered during the wait are dropped here, so the averages start after the order is
    // known.
    PID_Prepare();
}

void TForm_Inject_Diagnostic::PID_Prepare()
{
    PID_Clear_Buffers();
    const int count = Configuration.Inject_Num;
    // Panels 1 to 4 are left out because they are never hidden.
    for (int k = 5; k <= 8; ++k)
        Panel(k)->setVisible(Inject_Cylinder_Shown(k, count));
}

// A new averaging number must not mix with samples taken under the old one, so the buffers start
// again from empty, even when there are no Settings to store it in.
void TForm_Inject_Diagnostic::UpDown_PID_AveragingClick()
{
    if (Settings)
        Settings->PID_Averaging_Num = UpDown_PID_Averaging->Position();
    PID_Clear_Buffers();
    PID_Prepare();
}

void TForm_Inject_Diagnostic::PID_Show_Intervals()
{
    // An enabled timer means the order is still being detected, so the panels keep their plain
    // numbers.
    if (Timer_PID->Enabled())
        return;
    const int count = Configuration.Inject_Num;
    for (int k = 1; k <= 8; ++k) {
        if (!Inject_Cylinder_Shown(k, count))
            continue;
        Panel(k)->setText(PID_Interval_Text(k, PID_Intervals[static_cast<std::size_t>(k - 1)], Diag_Timing[0]));
    }
}

void TForm_Inject_Diagnostic::FormClose()
{
    // Stopped first, so that closing within the two seconds leaves no detection to run on a closed
    // window.
    Timer_PID->Set_Enabled(false);
    PID_Clear_Buffers();
    PID_Running = false;
    PID_Detecting_Order = false;
    // The window can be closed by its own frame, without the opener's button, which would then
    // stay down.
    if (Form_Inject && Form_Inject->Button_Inject_Diagnostic)
        Form_Inject->Button_Inject_Diagnostic->Set_Down(false);
}

void TForm_Inject_Diagnostic::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TForm_Inject_Diagnostic::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    FormClose();
}

void Inject_Diagnostic_Show(bool on)
{
    // Set before the window is shown, and only if there is a window whose closing can clear it
    // again.
    if (on && Form_Inject_Diagnostic)
        PID_Running = true;
    Show_Tool_Window(Form_Inject_Diagnostic, on);
}
