/*
 * Measures how long the engine speed takes to climb from a lower to an upper bound. Each reply
 * tick hands RPM_Current to Drive_On_Sample, which arms, starts and stops the measurement, while a
 * 100 ms timer does nothing but count Drive_Ticks. The bounds are read from the two RPM spin boxes
 * in both modes; in speed mode the speed handlers fill those boxes through the ratio captured by
 * Set. Drive_Show_Mode decides which controls are enabled, and thereby whether samples are timed
 * at all. One window instance is created on first use and kept until Drive_Window_Destroy.
 */
#include "tools/views/drive_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>

#include "frame/language.h"
#include "frame/settings.h"
#include "frame/views/message_popups.h"
#include "frame/views/pages/page_layout.h"
#include "frame/views/text_apply.h"
#include "link/live_data.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "tools/osc_scope.h"

// Gate for the reply tick: set by showEvent, cleared by closeEvent and by the destructor, so a
// closed window takes no samples.
bool Drive_Window_Open = false;

namespace {

std::unique_ptr<TForm_ZK_Drive> Window;

constexpr int Speed_Gap = 10;      // km/h between the speed bounds
constexpr int RPM_From_Gap = 200;  // the lower bound's handler keeps this much
constexpr int RPM_To_Gap = 10;     // the upper bound's handler keeps this much
constexpr int RPM_Step = 100;
constexpr int Low_Margin = 200;    // below the lower bound, a new measurement is armed

const QColor Time_Idle{0x00, 0x80, 0x00};
const QColor Time_Running{0xFF, 0x00, 0x00};
// Navy, not aqua: aqua on the result's light red is hard to read in a
// sunny workshop, and the result is the number the fitter came for.
const QColor Time_Done{0x00, 0x00, 0x80};

void Spin(QSpinBox* spin, int min, int max, int step, int value)
{
    // The range must come before the value: QSpinBox clamps to its current range, and the default
    // 0 to 99 would cut 2000 down to 99.
    spin->setRange(min, max);
    spin->setSingleStep(step);
    spin->setValue(value);
}

// When the upper bound is less than gap above the lower, the bound on the other
// side of the one that changed moves by step (0: its spin edit's increment),
// or, when that would leave its range, the changed one moves back. Setting a
// bound runs its own change handler in turn.
void Keep_Gap(QSpinBox* from, QSpinBox* to, int gap, int step, bool from_changed)
{
    // One call moves one bound by one step; the change handlers it triggers do the rest in nested
    // calls. With speeds 90 and 100, raising the lower to 91 leaves 9, so the upper goes to 101
    // and the gap of 10 is met. Raising it to 95 at once takes turns: 101, 94, 102, 93, 103,
    // ending at 93 and 103.
    if (to->value() - from->value() >= gap)
        return;
    const int up = step ? step : to->singleStep();
    const int down = step ? step : from->singleStep();
    const bool upper_fits = to->value() + up <= to->maximum();
    const bool lower_fits = from->value() - down >= from->minimum();
    // The unchanged bound gives way if its range allows. With RPM bounds both at 800 after the
    // upper one changed, the lower cannot drop to 700, so the upper returns to 900.
    if (from_changed ? upper_fits : !lower_fits)
        to->setValue(to->value() + up);
    else
        from->setValue(from->value() - down);
}

}  // namespace

TForm_ZK_Drive::TForm_ZK_Drive() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form_ZK_Drive"));
    Build();
    Timer_ZK_Drive = new TTimer(this);
    Timer_ZK_Drive->setObjectName(QStringLiteral("Timer_ZK_Drive"));
    // One tick is a tenth of a second; Drive_On_Sample divides by 10 on that basis, so the two
    // must change together.
    Timer_ZK_Drive->Set_Interval(100);
    Timer_ZK_Drive->Set_Enabled(false);
    Timer_ZK_Drive->OnTimer = [this] { Timer_ZK_DriveTimer(); };
    Drive_Ratio_Set = false;
    tick_ = Register_Reply_Tick(QStringLiteral("Test drive"), [this] {
        if (Drive_Window_Open)
            Drive_On_Sample(RPM_Current);
    });
}

TForm_ZK_Drive::~TForm_ZK_Drive()
{
    Timer_ZK_Drive->Set_Enabled(false);
    // Destroying the window does not pass through this class's closeEvent, so the flag is cleared
    // here too.
    Drive_Window_Open = false;
}

void TForm_ZK_Drive::Build()
{
    setFixedSize(300, 200);
    QWidget* sheet = this;
    TForm_ZK_Drive& view = *this;
    DRIVE_WINDOW_CONTROLS(ZG_CREATE_CONTROL)
    // Everything sits on the one panel, so the panel's colour is the window's.
    const auto on_panel = [this](QWidget* w, int x, int y, int width, int height) {
        w->setParent(Panel_ZK_Drive);
        w->setGeometry(x, y, width, height);
    };
    Panel_ZK_Drive->setGeometry(0, 0, 300, 200);
    on_panel(RadioButton_Drive_RPM, 8, 8, 16, 18);
    on_panel(Label_Drive_RPM, 26, 9, 100, 16);
    on_panel(RadioButton_Drive_Speed, 150, 8, 16, 18);
    on_panel(Label_Drive_Speed, 168, 9, 120, 16);
    on_panel(Label_Drive_From, 8, 34, 40, 16);
    on_panel(Label_Drive_To, 8, 60, 40, 16);
    on_panel(SpinEdit_Drive_RPM_From, 50, 30, 80, 22);
    on_panel(SpinEdit_Drive_RPM_To, 50, 56, 80, 22);
    on_panel(SpinEdit_Drive_Speed_From, 168, 30, 60, 22);
    on_panel(SpinEdit_Drive_Speed_To, 168, 56, 60, 22);
    on_panel(Button_Drive_Set, 232, 30, 60, 22);
    on_panel(Label_Drive_Set_Right, 50, 86, 180, 16);
    // An arrow up to Set: its head above its shaft, the two just touching.
    on_panel(Label_Drive_Set_Up1, 262, 70, 10, 16);
    on_panel(Label_Drive_Set_Up2, 262, 55, 10, 15);
    on_panel(Label_Drive_RPM_Current, 8, 86, 40, 16);
    on_panel(Panel_Drive_Time, 8, 110, 284, 80);
    // Re-parented to the time panel, so the coordinates that follow are relative to that panel.
    Label_Drive_Time->setParent(Panel_Drive_Time);
    Label_Drive_Time->setGeometry(8, 8, 268, 18);
    Label_Drive_Current_Time->setParent(Panel_Drive_Time);
    Label_Drive_Current_Time->setGeometry(8, 30, 268, 40);
    Label_Drive_Current_Time->setAlignment(Qt::AlignCenter);
    QFont big = Label_Drive_Current_Time->font();
    big.setPointSize(24);
    big.setBold(true);
    Label_Drive_Current_Time->setFont(big);

    // Start values are set before the signals are connected below, so no change handler runs while
    // the window is being built.
    Spin(SpinEdit_Drive_Speed_From, 20, 200, 1, 60);
    Spin(SpinEdit_Drive_Speed_To, 20, 200, 1, 100);
    Spin(SpinEdit_Drive_RPM_From, 800, 8000, RPM_Step, 2000);
    Spin(SpinEdit_Drive_RPM_To, 800, 8000, RPM_Step, 4000);
    RadioButton_Drive_RPM->setChecked(true);
    Panel_Drive_Time->Set_Colour(Drive_Armed_Colour);
    Label_Drive_Current_Time->setText(QStringLiteral("0"));
    Label_Drive_RPM_Current->setText(QStringLiteral("0"));
    Label_Drive_Set_Right->setText(QStringLiteral("-------------------->"));
    Label_Drive_Set_Up1->setText(QStringLiteral("|"));
    Label_Drive_Set_Up2->setText(QStringLiteral("^"));
    Set_Time_Colour(Time_Idle);

    // Radio buttons act on the one that becomes checked; spin edits on every change.
    for (QRadioButton* radio : {RadioButton_Drive_RPM, RadioButton_Drive_Speed})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Mode_Click();
        });
    connect(SpinEdit_Drive_Speed_From, &QSpinBox::valueChanged, this, [this] { Speed_From_Change(); });
    connect(SpinEdit_Drive_Speed_To, &QSpinBox::valueChanged, this, [this] { Speed_To_Change(); });
    connect(SpinEdit_Drive_RPM_From, &QSpinBox::valueChanged, this, [this] { RPM_From_Change(); });
    connect(SpinEdit_Drive_RPM_To, &QSpinBox::valueChanged, this, [this] { RPM_To_Change(); });
    connect(Button_Drive_Set, &QPushButton::clicked, this, [this] { Button_Drive_SetClick(); });
    Label_Drive_RPM->installEventFilter(this);
    Label_Drive_Speed->installEventFilter(this);
}

// Run from showEvent, so a changed language or hint setting is picked up at the next opening.
void TForm_ZK_Drive::Lang_Apply()
{
    Lang_Set_Font_Form(this);
    Lang_Set_Font_Panel(Panel_ZK_Drive);
    Lang_Set_Font_Label(Label_Drive_Set_Right);
    Lang_Set_Font_Label(Label_Drive_Current_Time);
    Lang_Set_Font_Label(Label_Drive_RPM_Current);
    Lang_Captions();
}

void TForm_ZK_Drive::Lang_Captions()
{
    const auto caption = [](QWidget* w, const char* key) {
        const QString text = Lang_Text_Menu(QLatin1String(key));
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
        else if (auto* button = qobject_cast<QPushButton*>(w))
            button->setText(text);
    };
    setWindowTitle(Lang_Text_Menu(QStringLiteral("Form_Drive")));
    caption(Label_Drive_Time, "Label_Drive_Time");
    caption(Label_Drive_Speed, "Label_Drive_Speed");
    caption(Label_Drive_RPM, "Label_Drive_RPM");
    caption(Label_Drive_From, "Label_Drive_From");
    caption(Label_Drive_To, "Label_Drive_To");
    caption(Button_Drive_Set, "Button_Drive_Set");
    // Without settings, or with hints off, the empty string removes a tooltip set earlier.
    Button_Drive_Set->setToolTip(Settings && Settings->Show_Hint
                                     ? Wrap_Text(Lang_Text_Menu(QStringLiteral("Button_Drive_Set_Hint")))
                                     : QString());
}

bool TForm_ZK_Drive::eventFilter(QObject* watched, QEvent* event)
{
    // Pressing a mode's label ticks its radio button.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Label_Drive_RPM)
            RadioButton_Drive_RPM->setChecked(true);
        else if (watched == Label_Drive_Speed)
            RadioButton_Drive_Speed->setChecked(true);
    }
    // The press is not consumed: the label still receives it after the radio button was ticked.
    return QWidget::eventFilter(watched, event);
}

void TForm_ZK_Drive::showEvent(QShowEvent* event)
{
    // A window opened while the engine is already above the lower bound must not start timing; the
    // speed has to fall below the arming level first.
    Drive_Need_Low = true;
    Drive_Window_Open = true;
    Lang_Apply();
    Drive_Show_Mode(RadioButton_Drive_Speed->isChecked());
    QWidget::showEvent(event);
}

void TForm_ZK_Drive::closeEvent(QCloseEvent* event)
{
    Drive_Window_Open = false;
    Timer_ZK_Drive->Set_Enabled(false);
    QWidget::closeEvent(event);
}

// More than appearance: Drive_On_Sample reads the panel's enabled state and times nothing while it
// is off.
void TForm_ZK_Drive::Drive_Enable_Time(bool on)
{
    Panel_Drive_Time->setEnabled(on);
    Label_Drive_Time->setEnabled(on);
    Label_Drive_Current_Time->setEnabled(on);
}

void TForm_ZK_Drive::Set_Time_Colour(const QColor& colour)
{
    QPalette p = Label_Drive_Current_Time->palette();
    p.setColor(QPalette::WindowText, colour);
    Label_Drive_Current_Time->setPalette(p);
}

QColor TForm_ZK_Drive::Panel_Colour() const
{
    return Panel_Drive_Time->Colour();
}

QColor TForm_ZK_Drive::Time_Colour() const
{
    return Label_Drive_Current_Time->palette().color(QPalette::WindowText);
}

// In speed mode the upper speed and the timing stay disabled until a ratio exists, because the
// upper speed could not be converted yet. The RPM boxes are disabled there but still hold the
// bounds in use.
void TForm_ZK_Drive::Drive_Show_Mode(bool s)
{
    SpinEdit_Drive_Speed_From->setEnabled(s);
    SpinEdit_Drive_Speed_To->setEnabled(s && Drive_Ratio_Set);
    for (QWidget* w : std::initializer_list<QWidget*>{Button_Drive_Set, Label_Drive_Set_Right, Label_Drive_Set_Up1,
                                                      Label_Drive_Set_Up2})
        w->setEnabled(s);
    SpinEdit_Drive_RPM_From->setEnabled(!s);
    SpinEdit_Drive_RPM_To->setEnabled(!s);
    Drive_Enable_Time(!(s && !Drive_Ratio_Set));
}

void TForm_ZK_Drive::Mode_Click()
{
    const bool s = RadioButton_Drive_Speed->isChecked();
    Drive_Show_Mode(s);
    if (s) {
        // Both return at once when no ratio has been captured, leaving the RPM bounds as they
        // were.
        Speed_From_Change();
        Speed_To_Change();
    } else {
        // Converted bounds can be any number, so back in RPM mode they are rounded to the nearest
        // hundred: 2437 becomes 2400, 2450 becomes 2500. Each change runs the RPM gap handler.
        for (QSpinBox* spin : {SpinEdit_Drive_RPM_From, SpinEdit_Drive_RPM_To})
            spin->setValue((spin->value() + RPM_Step / 2) / RPM_Step * RPM_Step);
    }
}

// Captures the ratio at the current engine speed and abandons a running measurement. With 60 km/h
// in the lower box at 2400 rpm and an upper speed of 100, the upper bound becomes 100 * 2400 / 60
// = 4000 rpm.
void TForm_ZK_Drive::Button_Drive_SetClick()
{
    Drive_Ticks = 0;
    Drive_Need_Low = true;
    Timer_ZK_Drive->Set_Enabled(false);
    Panel_Drive_Time->Set_Colour(Drive_Result_Colour);
    Set_Time_Colour(Time_Done);
    // Set before Drive_Show_Mode, which enables the upper speed and the time panel on the strength
    // of it.
    Drive_Ratio_Set = true;
    Drive_Show_Mode(RadioButton_Drive_Speed->isChecked());
    SpinEdit_Drive_RPM_From->setValue(Label_Drive_RPM_Current->text().toInt());
    // Read back from the box rather than the label, so the ratio uses the value after clamping to
    // 800..8000.
    Drive_Ratio_RPM = SpinEdit_Drive_RPM_From->value();
    Drive_Ratio_Speed = SpinEdit_Drive_Speed_From->value();
    Speed_To_Change();
}

void TForm_ZK_Drive::Speed_From_Change()
{
    // Guards the division below; a captured speed is at least 20, the spin box's minimum.
    if (!Drive_Ratio_Set || Drive_Ratio_Speed <= 0)
        return;
    // Multiplying first loses a fraction just once: 65 km/h at a ratio of 2500 rpm to 60 km/h
    // gives 162500 / 60 = 2708. Results outside 800..8000 are clamped by the box.
    SpinEdit_Drive_RPM_From->setValue(SpinEdit_Drive_Speed_From->value() * Drive_Ratio_RPM / Drive_Ratio_Speed);
    Keep_Gap(SpinEdit_Drive_Speed_From, SpinEdit_Drive_Speed_To, Speed_Gap, 0, true);
}

void TForm_ZK_Drive::Speed_To_Change()
{
    if (!Drive_Ratio_Set || Drive_Ratio_Speed <= 0)
        return;
    SpinEdit_Drive_RPM_To->setValue(SpinEdit_Drive_Speed_To->value() * Drive_Ratio_RPM / Drive_Ratio_Speed);
    // If this moves a bound, that bound's own handler converts it to engine speed again.
    Keep_Gap(SpinEdit_Drive_Speed_From, SpinEdit_Drive_Speed_To, Speed_Gap, 0, false);
}

// Acts in RPM mode only. In speed mode the box holds a converted value, and moving it to keep a
// gap would break its match with the road speed.
void TForm_ZK_Drive::RPM_From_Change()
{
    if (RadioButton_Drive_RPM->isChecked())
        Keep_Gap(SpinEdit_Drive_RPM_From, SpinEdit_Drive_RPM_To, RPM_From_Gap, RPM_Step, true);
}

void TForm_ZK_Drive::RPM_To_Change()
{
    if (RadioButton_Drive_RPM->isChecked())
        Keep_Gap(SpinEdit_Drive_RPM_From, SpinEdit_Drive_RPM_To, RPM_To_Gap, RPM_Step, false);
}

void TForm_ZK_Drive::Timer_ZK_DriveTimer()
{
    // The label is not touched here; the new time appears with the next sample.
    ++Drive_Ticks;
}

// The three tests run in this order on every sample. With bounds 2000 and 4000, 1790 arms, 2010
// starts the count and 4010 stops it. From 1800 to 2000 nothing changes, so a speed wavering
// around the lower bound does not restart the measurement. A jump from 1700 to 4100 starts and
// stops in the same call and shows zero.
void TForm_ZK_Drive::Drive_On_Sample(int rpm)
{
    // Updated even while timing is disabled, because Set takes its engine speed from this label.
    Label_Drive_RPM_Current->setText(QString::number(rpm));
    if (!Panel_Drive_Time->isEnabled())
        return;
    const int lower = SpinEdit_Drive_RPM_From->value();
    const int upper = SpinEdit_Drive_RPM_To->value();
    if (rpm + Low_Margin < lower) {
        // A timer still running here means the upper bound was not reached, so the count is
        // dropped. After a finished run the timer is stopped and the last time stays readable.
        if (Timer_ZK_Drive->Enabled())
            Drive_Ticks = 0;  // cancelled
        Set_Time_Colour(Drive_Ticks == 0 ? Time_Idle : Time_Running);
        Drive_Need_Low = false;
        Timer_ZK_Drive->Set_Enabled(false);
        Panel_Drive_Time->Set_Colour(Drive_Armed_Colour);
    }
    // Drive_Need_Low is set again at the start, so later samples above the bound do not reset the
    // count.
    if (rpm > lower && !Drive_Need_Low) {
        Drive_Ticks = 0;
        Drive_Need_Low = true;
        Timer_ZK_Drive->Set_Enabled(true);
        Panel_Drive_Time->Set_Colour(Drive_Timing_Colour);
        Set_Time_Colour(Time_Running);
    }
    if (rpm > upper) {
        Timer_ZK_Drive->Set_Enabled(false);
        Panel_Drive_Time->Set_Colour(Drive_Result_Colour);
        Set_Time_Colour(Time_Done);
    }
    // 87 ticks show as 8.7 seconds.
    Label_Drive_Current_Time->setText(OSC_Fixed(Drive_Ticks / 10.0, 4, 1));
}

TForm_ZK_Drive& Drive_Window()
{
    if (!Window)
        Window = std::make_unique<TForm_ZK_Drive>();
    return *Window;
}

void Drive_Window_Show()
{
    TForm_ZK_Drive& w = Drive_Window();
    // Opened again while open: it stays where the user put it.
    const bool opening = !w.isVisible();
    if (opening)
        Centre_Over(&w, Popup_Main_Window());
    w.show();
    // Its frame is known only once shown.
    if (opening)
        Centre_Over(&w, Popup_Main_Window());
    w.raise();
    w.activateWindow();
}

void Drive_Window_Destroy()
{
    // The captured ratio and the bounds go with the window; the next Drive_Window call builds one
    // with start values, and references taken earlier are no longer valid.
    Window.reset();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("tools/views/drive_window", Binding,
    Drive_Window_Open);
