/*
 * Drives a simulated engine from a window of sliders: a moved bar writes its value into the
 * simulated frame, has the frame updated and then shows the resulting text in its read-only edit.
 * The petrol bar also drags the six cylinder bars along, and a timer can sweep it up and down
 * unattended. The main window's CheckBox_Sim and this window follow each other: ticking the box
 * shows the window and fills a whole frame, closing the window unticks the box. Sim_Window_Create
 * has to run first; until then Form_Sim is null and the other free functions that use it do
 * nothing.
 */
#include "workshop/form_sim.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>

#include "config/calibration_transmit.h"
#include "frame/language.h"
#include "frame/views/main_controls.h"
#include "frame/views/message_popups.h"
#include "link/link_state.h"
#include "link/simulator.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "workshop/hot_keys.h"

TForm_Sim* Form_Sim = nullptr;

namespace {

// One column per value: caption, edit, bar below.
constexpr int Column_Left = 6;
// The pitch is 4 pixels more than the width, which is the gap between two neighbouring columns.
constexpr int Column_Pitch = 48;
constexpr int Column_Width = 44;
constexpr int Caption_Top = 4;
constexpr int Edit_Top = 22;
constexpr int Bar_Top = 46;
constexpr int Bar_Height = 190;
constexpr int Row_Height = 20;
constexpr int Bottom_Top = 246;
// Sixteen columns, 0 to 15: ten values, then the six cylinders; 6 + 16 * 48 gives 774 pixels. A
// further value needs this count raised, or its column falls outside the fixed-size window.
constexpr int Client_Width = Column_Left + 16 * Column_Pitch;
// The bottom row ends at 246 + 20 = 266, so 8 pixels stay free below it.
constexpr int Client_Height = 274;

// T needs a constructor that takes only the parent. The parent owns the control, so nothing here
// is deleted by hand. The name is read as Latin-1, unlike the captions, which are UTF-8.
template <class T>
T* Make(QWidget* parent, const char* name)
{
    auto* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// The bar takes the middle half of its column: for column 1 it starts at 6 + 48 + 11 = 65 and is
// 22 wide. The range has to be set before any position, because a QSlider clamps to its range,
// which is 0 to 99 until changed.
QSlider* Make_Bar(QWidget* parent, const char* name, int column, int min, int max)
{
    auto* bar = new QSlider(Qt::Vertical, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setGeometry(Column_Left + column * Column_Pitch + Column_Width / 4, Bar_Top, Column_Width / 2, Bar_Height);
    bar->setRange(min, max);
    return bar;
}

QLineEdit* Make_Value(QWidget* parent, const char* name, int column)
{
    auto* edit = Make<QLineEdit>(parent, name);
    edit->setGeometry(Column_Left + column * Column_Pitch, Edit_Top, Column_Width, Row_Height);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QLabel* Make_Caption(QWidget* parent, const char* name, int column, const char* text)
{
    auto* label = Make<QLabel>(parent, name);
    label->setText(QString::fromUtf8(text));
    // A caption wider than its column ("Lambda") takes the gaps beside it,
    // centred over the column, instead of losing its first letter.
    const int width = std::max(Column_Width, label->fontMetrics().horizontalAdvance(label->text()) + 2);
    // For column 8 the centre is 6 + 384 + 22 = 412, so a 50 pixel caption runs from 387 and
    // reaches 3 pixels past the column on both sides.
    const int centre = Column_Left + column * Column_Pitch + Column_Width / 2;
    label->setGeometry(centre - width / 2, Caption_Top, width, 16);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

void Place(QWidget* control, int left, int width)
{
    control->setGeometry(left, Bottom_Top, width, Row_Height);
}

// A position outside the bar's range is clamped by setValue, so the change handler sees the
// clamped value. The handler has finished when this returns, as the signal is delivered directly
// within the GUI thread.
void Set_Bar(QSlider* bar, int position)
{
    // A bar that does not move fires no change handler.
    bar->setValue(position);
}

// A main window without a control of this name is left as it is.
void Main_Enable(const char* name)
{
    if (QWidget* control = Main_Control(QLatin1String(name)))
        control->setEnabled(true);
}

}  // namespace

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<Control_Name>& Form_Sim_Names()
{
    static const std::vector<Control_Name> names{FORM_SIM_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// The window has no Qt parent, so Sim_Window_Destroy has to delete it. Build runs before Bind on
// purpose of order: the start positions it sets meet no connected handler, and no frame is written
// while the window is being made.
TForm_Sim::TForm_Sim(QWidget* main_window, std::function<void()> shut_down)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint),
      main_window_(main_window),
      shut_down_(std::move(shut_down))
{
    setObjectName(QStringLiteral("Form_Sim"));
    setWindowTitle(QStringLiteral("Sim"));
    setFixedSize(Client_Width, Client_Height);
    Build();
    Bind();
}

void TForm_Sim::Build()
{
    Label_Sim_RPM = Make_Caption(this, "Label_Sim_RPM", 0, "RPM");
    Edit_Sim_RPM = Make_Value(this, "Edit_Sim_RPM", 0);
    TrackBar_Sim_RPM = Make_Bar(this, "TrackBar_Sim_RPM", 0, Sim_Range::RPM_Min, Sim_Range::RPM_Max);
    Label_Sim_T_Vap = Make_Caption(this, "Label_Sim_T_Vap", 1, "T vap");
    Edit_Sim_T_Vap = Make_Value(this, "Edit_Sim_T_Vap", 1);
    TrackBar_Sim_T_Vap = Make_Bar(this, "TrackBar_Sim_T_Vap", 1, 0, Sim_Range::Code_Max);
    Label_Sim_T_Gas = Make_Caption(this, "Label_Sim_T_Gas", 2, "T gas");
    Edit_Sim_T_Gas = Make_Value(this, "Edit_Sim_T_Gas", 2);
    TrackBar_Sim_T_Gas = Make_Bar(this, "TrackBar_Sim_T_Gas", 2, 0, Sim_Range::Code_Max);
    Label_Sim_T_Inside = Make_Caption(this, "Label_Sim_T_Inside", 3, "T in");
    Edit_Sim_T_Inside = Make_Value(this, "Edit_Sim_T_Inside", 3);
    TrackBar_Sim_T_Inside = Make_Bar(this, "TrackBar_Sim_T_Inside", 3, 0, Sim_Range::Code_Max);
    Label_Sim_PressVap = Make_Caption(this, "Label_Sim_PressVap", 4, "P vap");
    Edit_Sim_PressVap = Make_Value(this, "Edit_Sim_PressVap", 4);
    TrackBar_Sim_PressVap = Make_Bar(this, "TrackBar_Sim_PressVap", 4, 0, Sim_Range::Code_Max);
    Label_Sim_PressCollect = Make_Caption(this, "Label_Sim_PressCollect", 5, "P col");
    Edit_Sim_PressCollect = Make_Value(this, "Edit_Sim_PressCollect", 5);
    TrackBar_Sim_PressCollect = Make_Bar(this, "TrackBar_Sim_PressCollect", 5, 0, Sim_Range::Code_Max);
    Label_Sim_PressDiff = Make_Caption(this, "Label_Sim_PressDiff", 6, "P diff");
    Edit_Sim_PressDiff = Make_Value(this, "Edit_Sim_PressDiff", 6);
    Label_Sim_power = Make_Caption(this, "Label_Sim_power", 7, "Power");
    Edit_Sim_power = Make_Value(this, "Edit_Sim_power", 7);
    TrackBar_Sim_power = Make_Bar(this, "TrackBar_Sim_power", 7, 0, Sim_Range::Code_Max);
    Label_Sim_Liambda = Make_Caption(this, "Label_Sim_Liambda", 8, "Lambda");
    Edit_Sim_Liambda = Make_Value(this, "Edit_Sim_Liambda", 8);
    TrackBar_Sim_Liambda = Make_Bar(this, "TrackBar_Sim_Liambda", 8, 0, Sim_Range::Code_Max);
    Label_Sim_Petrol = Make_Caption(this, "Label_Sim_Petrol", 9, "Petrol");
    Edit_Sim_Petrol = Make_Value(this, "Edit_Sim_Petrol", 9);
    TrackBar_Sim_Petrol = Make_Bar(this, "TrackBar_Sim_Petrol", 9, 0, Sim_Range::Petrol_Max);

    // The members are separate pointers made by the macro, so these tables of their addresses let
    // one loop fill all six sets.
    QLabel** fors_labels[Sim_Cylinders] = {&Label_Sim_Fors1, &Label_Sim_Fors2, &Label_Sim_Fors3,
                                           &Label_Sim_Fors4, &Label_Sim_Fors5, &Label_Sim_Fors6};
    QLineEdit** fors_edits[Sim_Cylinders] = {&Edit_Sim_Fors1, &Edit_Sim_Fors2, &Edit_Sim_Fors3,
                                             &Edit_Sim_Fors4, &Edit_Sim_Fors5, &Edit_Sim_Fors6};
    QSlider** fors_bars[Sim_Cylinders] = {&TrackBar_Sim_Fors1, &TrackBar_Sim_Fors2, &TrackBar_Sim_Fors3,
                                          &TrackBar_Sim_Fors4, &TrackBar_Sim_Fors5, &TrackBar_Sim_Fors6};
    for (int c = 1; c <= Sim_Cylinders; ++c) {
        // Cylinder 1 goes to column 10, right after Petrol in column 9, and cylinder 6 to column
        // 15, the last one. The joined names are temporaries that end with their statement; that
        // is enough, because setObjectName stores its own QString.
        const int column = 9 + c;
        const QByteArray n = QByteArray::number(c);
        *fors_labels[c - 1] = Make_Caption(this, ("Label_Sim_Fors" + n).constData(), column, n.constData());
        *fors_edits[c - 1] = Make_Value(this, ("Edit_Sim_Fors" + n).constData(), column);
        *fors_bars[c - 1] = Make_Bar(this, ("TrackBar_Sim_Fors" + n).constData(), column, 0, Sim_Range::Petrol_Max);
    }

    CheckBox_Sim_Auto = Make<QCheckBox>(this, "CheckBox_Sim_Auto");
    CheckBox_Sim_Auto->setText(QStringLiteral("Auto"));
    Place(CheckBox_Sim_Auto, 6, 60);
    Label_Sim_Speed = Make<QLabel>(this, "Label_Sim_Speed");
    Label_Sim_Speed->setText(QStringLiteral("ms"));
    Place(Label_Sim_Speed, 70, 24);
    Edit_Sim_Speed = Make<QLineEdit>(this, "Edit_Sim_Speed");
    Place(Edit_Sim_Speed, 94, 44);
    UpDown_Sim_Speed = Make<Up_Down>(this, "UpDown_Sim_Speed");
    Place(UpDown_Sim_Speed, 138, 16);
    Label_Sim_Step = Make<QLabel>(this, "Label_Sim_Step");
    Label_Sim_Step->setText(QStringLiteral("µs"));
    Place(Label_Sim_Step, 164, 24);
    Edit_Sim_Step = Make<QLineEdit>(this, "Edit_Sim_Step");
    Place(Edit_Sim_Step, 188, 44);
    UpDown_Sim_Step = Make<Up_Down>(this, "UpDown_Sim_Step");
    Place(UpDown_Sim_Step, 232, 16);
    CheckBox_Sim_Back = Make<QCheckBox>(this, "CheckBox_Sim_Back");
    CheckBox_Sim_Back->setText(QStringLiteral("Back"));
    CheckBox_Sim_Back->setChecked(true);
    Place(CheckBox_Sim_Back, 262, 60);
    Button_Sim_Apply = Make<QPushButton>(this, "Button_Sim_Apply");
    Button_Sim_Apply->setText(QStringLiteral("Apply"));
    Place(Button_Sim_Apply, 330, 70);

    // The sweep takes its numbers from the text of the two edits through Edit_Number, not from the
    // positions of these up-downs.
    UpDown_Sim_Speed->Set_Range(Sim_Range::Speed_Min, Sim_Range::Speed_Max);
    UpDown_Sim_Speed->Set_Increment(10);
    UpDown_Sim_Speed->Set_Associate(Edit_Sim_Speed);
    UpDown_Sim_Speed->Set_Position(Sim_Range::Speed_Start);
    UpDown_Sim_Step->Set_Range(Sim_Range::Step_Min, Sim_Range::Step_Max);
    UpDown_Sim_Step->Set_Increment(10);
    UpDown_Sim_Step->Set_Associate(Edit_Sim_Step);
    UpDown_Sim_Step->Set_Position(Sim_Range::Step_Start);

    // These four bars are set here and not in Sim_Default, so they keep the user's last positions
    // when the window is closed and opened again.
    TrackBar_Sim_RPM->setValue(Sim_Range::RPM_Start);
    TrackBar_Sim_Liambda->setValue(Sim_Range::Liambda_Start);
    TrackBar_Sim_T_Inside->setValue(Sim_Range::T_Inside_Start);
    TrackBar_Sim_power->setValue(Sim_Range::Power_Start);

    Timer_Sim_Auto_Fors = new TTimer(this);
    Timer_Sim_Auto_Fors->setObjectName(QStringLiteral("Timer_Sim_Auto_Fors"));
    Timer_Sim_Auto_Fors->Set_Interval(Sim_Range::Speed_Start);
}

void TForm_Sim::Bind()
{
    // The new value carried by the signal is dropped and the handler reads its bar itself. That is
    // what lets Apply and CheckBox_SimClick call the same handlers without any bar having moved.
    const auto on_move = [this](QSlider* bar, void (TForm_Sim::*handler)()) {
        connect(bar, &QSlider::valueChanged, this, [this, handler] { (this->*handler)(); });
    };
    on_move(TrackBar_Sim_RPM, &TForm_Sim::TrackBar_Sim_RPMChange);
    on_move(TrackBar_Sim_T_Vap, &TForm_Sim::TrackBar_Sim_T_VapChange);
    on_move(TrackBar_Sim_T_Gas, &TForm_Sim::TrackBar_Sim_T_GasChange);
    on_move(TrackBar_Sim_T_Inside, &TForm_Sim::TrackBar_Sim_T_InsideChange);
    on_move(TrackBar_Sim_PressVap, &TForm_Sim::TrackBar_Sim_PressVapChange);
    on_move(TrackBar_Sim_PressCollect, &TForm_Sim::TrackBar_Sim_PressCollectChange);
    on_move(TrackBar_Sim_power, &TForm_Sim::TrackBar_Sim_powerChange);
    on_move(TrackBar_Sim_Liambda, &TForm_Sim::TrackBar_Sim_LiambdaChange);
    on_move(TrackBar_Sim_Petrol, &TForm_Sim::TrackBar_Sim_PetrolChange);
    for (int c = 1; c <= Sim_Cylinders; ++c)
        connect(Fors_Bar(c), &QSlider::valueChanged, this, [this, c] { TrackBar_Sim_ForsChange(c); });
    connect(Button_Sim_Apply, &QPushButton::clicked, this, [this] { Button_Sim_ApplyClick(); });
    // Bound to toggled rather than clicked, so that a setChecked from code counts too: Sim_Default
    // stops a running sweep just by clearing the box.
    connect(CheckBox_Sim_Auto, &QCheckBox::toggled, this, [this] { CheckBox_Sim_AutoClick(); });
    Timer_Sim_Auto_Fors->OnTimer = [this] { Timer_Sim_Auto_ForsTimer(); };
}

// Cylinders count from 1; any number outside 1 to 6 gives null.
QSlider* TForm_Sim::Fors_Bar(int cylinder) const
{
    QSlider* const bars[Sim_Cylinders] = {TrackBar_Sim_Fors1, TrackBar_Sim_Fors2, TrackBar_Sim_Fors3,
                                          TrackBar_Sim_Fors4, TrackBar_Sim_Fors5, TrackBar_Sim_Fors6};
    return cylinder >= 1 && cylinder <= Sim_Cylinders ? bars[cylinder - 1] : nullptr;
}

QLineEdit* TForm_Sim::Fors_Edit(int cylinder) const
{
    QLineEdit* const edits[Sim_Cylinders] = {Edit_Sim_Fors1, Edit_Sim_Fors2, Edit_Sim_Fors3,
                                             Edit_Sim_Fors4, Edit_Sim_Fors5, Edit_Sim_Fors6};
    return cylinder >= 1 && cylinder <= Sim_Cylinders ? edits[cylinder - 1] : nullptr;
}

// Clearing the box comes first, so the sweep is already off when the petrol bar is put back and no
// tick moves it again. Bars already in place run no handler, which is why CheckBox_SimClick calls
// the handlers itself afterwards.
void TForm_Sim::Sim_Default()
{
    const Sim_Default_Positions p = Sim_Default_Data();
    CheckBox_Sim_Auto->setChecked(false);
    Set_Bar(TrackBar_Sim_T_Vap, p.T_Vap);
    Set_Bar(TrackBar_Sim_T_Gas, p.T_Gas);
    Set_Bar(TrackBar_Sim_PressVap, p.PressVap);
    Set_Bar(TrackBar_Sim_PressCollect, p.PressCollect);
    Set_Bar(TrackBar_Sim_Petrol, p.Petrol);
}

// The pattern of the handlers below: write the position, update the frame, then fetch the text.
// The text function is given no position, so the edit shows what the simulator holds and not the
// raw bar value.
void TForm_Sim::TrackBar_Sim_RPMChange()
{
    Sim_RPM_Write(TrackBar_Sim_RPM->value());
    Sim_Update_Frame();
    Edit_Sim_RPM->setText(Sim_RPM_Text());
}

void TForm_Sim::TrackBar_Sim_T_VapChange()
{
    Sim_T_Vap_Write(TrackBar_Sim_T_Vap->value());
    Sim_Update_Frame();
    Edit_Sim_T_Vap->setText(Sim_T_Vap_Text());
}

void TForm_Sim::TrackBar_Sim_T_GasChange()
{
    Sim_T_Gas_Write(TrackBar_Sim_T_Gas->value());
    Sim_Update_Frame();
    Edit_Sim_T_Gas->setText(Sim_T_Gas_Text());
}

void TForm_Sim::TrackBar_Sim_T_InsideChange()
{
    Sim_T_Inside_Write(TrackBar_Sim_T_Inside->value());
    Sim_Update_Frame();
    Edit_Sim_T_Inside->setText(Sim_T_Inside_Text());
}

// Both pressure handlers pass both bar positions and refresh the difference edit, which has no bar
// of its own, so it stays current whichever of the two moves.
void TForm_Sim::TrackBar_Sim_PressVapChange()
{
    Sim_PressVap_Write(TrackBar_Sim_PressVap->value(), TrackBar_Sim_PressCollect->value());
    Sim_Update_Frame();
    Edit_Sim_PressVap->setText(Sim_PressVap_Text());
    Edit_Sim_PressDiff->setText(Sim_PressDiff_Text());
}

void TForm_Sim::TrackBar_Sim_PressCollectChange()
{
    Sim_PressCollect_Write(TrackBar_Sim_PressVap->value(), TrackBar_Sim_PressCollect->value());
    Sim_Update_Frame();
    Edit_Sim_PressCollect->setText(Sim_PressCollect_Text());
    Edit_Sim_PressDiff->setText(Sim_PressDiff_Text());
}

void TForm_Sim::TrackBar_Sim_powerChange()
{
    Sim_Power_Write(TrackBar_Sim_power->value());
    Sim_Update_Frame();
    Edit_Sim_power->setText(Sim_Power_Text());
}

void TForm_Sim::TrackBar_Sim_LiambdaChange()
{
    Sim_Liambda_Write(TrackBar_Sim_Liambda->value());
    Sim_Update_Frame();
    Edit_Sim_Liambda->setText(Sim_Liambda_Text());
}

// The cylinder must be 1 to 6, since the results of Fors_Bar and Fors_Edit are used without a null
// check. While Sim_Batch is set the value and the text are still written, and only the frame
// update is left to TrackBar_Sim_PetrolChange.
void TForm_Sim::TrackBar_Sim_ForsChange(int cylinder)
{
    const int position = Fors_Bar(cylinder)->value();
    Sim_Fors_Write(cylinder, position);
    if (!Sim_Batch)
        Sim_Update_Frame();
    Fors_Edit(cylinder)->setText(Sim_Petrol_Text(position));
}

void TForm_Sim::TrackBar_Sim_PetrolChange()
{
    const int position = TrackBar_Sim_Petrol->value();
    // The six cylinder bars follow; one frame for the whole move.
    Sim_Batch = 1;
    // The cylinder handlers run inside this loop, so the flag must stay set until it ends. With
    // cylinder 3 already at the new position five handlers run, and the single update after the
    // loop covers them all.
    for (int c = 1; c <= Sim_Cylinders; ++c)
        Set_Bar(Fors_Bar(c), position);
    Sim_Batch = 0;
    Sim_Update_Frame();
    Edit_Sim_Petrol->setText(Sim_Petrol_Text(position));
}

// Sends the listed values again from where their bars stand, moved or not. Petrol and the
// cylinders are not among them.
void TForm_Sim::Button_Sim_ApplyClick()
{
    TrackBar_Sim_RPMChange();
    TrackBar_Sim_LiambdaChange();
    TrackBar_Sim_PressVapChange();
    TrackBar_Sim_PressCollectChange();
    TrackBar_Sim_T_VapChange();
    TrackBar_Sim_T_GasChange();
}

// Blanks around the number are accepted, so " 40 " gives 40, while "12.5" fails. On failure value
// is left untouched and the caller must not go on with it.
bool TForm_Sim::Edit_Number(const QLineEdit* edit, int& value)
{
    bool ok = false;
    const QString text = edit->text().trimmed();
    const int number = text.toInt(&ok);
    if (ok) {
        value = number;
        return true;
    }
    // The sweep ticks many times a second: the same bad text is told once.
    if (text != last_bad_number_) {
        // Stored before the message is shown, so a tick that arrives while the message is up finds
        // the text already told. The speed and step edits share this one memory.
        last_bad_number_ = text;
        Show_Msg_OK(false, Lang_Text(QStringLiteral("Msg_Not_An_Integer")).arg(text), 1);
    }
    return false;
}

void TForm_Sim::CheckBox_Sim_AutoClick()
{
    if (CheckBox_Sim_Auto->isChecked()) {
        // The sweep starts from the bottom. If the bar was elsewhere, its handler takes the
        // cylinder bars down with it.
        Set_Bar(TrackBar_Sim_Petrol, 0);
        int speed = 0;
        // Without a readable speed the timer is not switched on.
        if (!Edit_Number(Edit_Sim_Speed, speed))
            return;
        Timer_Sim_Auto_Fors->Set_Interval(speed);
        Button_Sim_ApplyClick();
    }
    Timer_Sim_Auto_Fors->Set_Enabled(CheckBox_Sim_Auto->isChecked());
}

// Both edits are read again at each tick, so a number typed during the sweep counts without
// restarting it. A bad step skips the move but leaves the timer running, so the sweep goes on once
// the text is a number; a bad speed keeps the last interval.
void TForm_Sim::Timer_Sim_Auto_ForsTimer()
{
    int step = 0;
    if (!Edit_Number(Edit_Sim_Step, step))
        return;
    Set_Bar(TrackBar_Sim_Petrol, Sim_Sweep_Next(TrackBar_Sim_Petrol->value(), step, CheckBox_Sim_Back->isChecked()));
    int speed = 0;
    if (Edit_Number(Edit_Sim_Speed, speed))
        Timer_Sim_Auto_Fors->Set_Interval(speed);
}

// A main window that is maximised, minimised, full-screen or null leads to the centring branch.
// CheckBox_SimClick calls this after show(), as frameGeometry has no window decoration to count
// before that.
void TForm_Sim::Place_By_Main_Window()
{
    if (main_window_ && main_window_->windowState() == Qt::WindowNoState) {
        const QRect main = main_window_->frameGeometry();
        move(main.left(), main.top() + main.height());
        // Below a main window near the screen's bottom it would be out of reach.
        Keep_On_Screen(this, main_window_);
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out task bars and may not start at 0, hence the added left and
        // top. On an area 1920 wide from 0, a window 780 wide is placed at 570.
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - frameGeometry().width()) / 2,
             area.top() + (area.height() - frameGeometry().height()) / 2);
    }
}

// Reached from two sides. If the user closes the window, clearing CheckBox_Sim runs
// CheckBox_SimClick(false), which asks for a close again, and closing_ stops that from repeating
// the steps below. If the box was unticked first, clearing it changes nothing and fires no signal.
void TForm_Sim::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (closing_)
        return;
    closing_ = true;
    // Unchecking the box runs its handler, which would close this window again.
    if (auto* box = Main_Control_As<QCheckBox>(QStringLiteral("CheckBox_Sim")))
        box->setChecked(false);
    // The window is only hidden by closing and its timer would tick on, so the sweep has to be
    // stopped here. The Auto box itself is cleared by Sim_Default at the next opening.
    Timer_Sim_Auto_Fors->Set_Enabled(false);
    // The button is released before its handler is called, so the handler finds it up.
    if (auto* map = Main_Control_As<Speed_Button>(QStringLiteral("Button_CLB_Mapa"))) {
        map->Set_Down(false);
        if (map->OnClick)
            map->OnClick();
    }
    closing_ = false;
}

void TForm_Sim::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
    if (!main_window_)
        return;
    // By the key's place, as the main window's own keys, whatever the layout.
    const Virtual_Key key = To_Virtual_Key(event->key(), event->modifiers(), event->nativeScanCode());
    // F switches between normal and maximised; from any state other than normal, minimised
    // included, it leads to normal. The F of the keypad flag is excluded.
    if (key.Key == Qt::Key_F && !key.Keypad) {
        if (main_window_->windowState() == Qt::WindowNoState)
            main_window_->showMaximized();
        else
            main_window_->showNormal();
    } else if (main_window_->isMinimized()) {
        // Any other key brings a minimised main window back as it was; a
        // maximised one is never shrunk by a key meant for this window.
        main_window_->setWindowState(main_window_->windowState() & ~Qt::WindowMinimized);
    }
    // Tested apart from the chain above, so F10 on a minimised main window first restores it and
    // then shuts down.
    if (key.Key == Qt::Key_F10 && shut_down_)
        shut_down_();
}

// A second call changes nothing and its shut_down is dropped. The main window's controls must
// exist by now, or the box stays unbound. With Form_Sim as the connection's context, deleting the
// window also removes the connection.
void Sim_Window_Create(QWidget* main_window, std::function<void()> shut_down)
{
    if (Form_Sim)
        return;
    Form_Sim = new TForm_Sim(main_window, std::move(shut_down));
    if (auto* box = Main_Control_As<QCheckBox>(QStringLiteral("CheckBox_Sim")))
        QObject::connect(box, &QCheckBox::toggled, Form_Sim, [](bool checked) { CheckBox_SimClick(checked); });
}

// Deleting does not run TForm_Sim::closeEvent, so the main window's box and map button stay as
// they are. The null pointer allows a new Sim_Window_Create and makes a second call harmless.
void Sim_Window_Destroy()
{
    delete Form_Sim;
    Form_Sim = nullptr;
}

void Sim_Window_Close()
{
    if (Form_Sim && Form_Sim->isVisible())
        Form_Sim->close();
}

// Stops just the timer: the window stays open and its Auto box keeps its tick.
void Sim_Window_Stop()
{
    if (Form_Sim)
        Form_Sim->Timer_Sim_Auto_Fors->Set_Enabled(false);
}

void CheckBox_SimClick(bool checked)
{
    if (!Form_Sim)
        return;
    if (!checked) {
        Sim_Window_Close();
        return;
    }
    Form_Sim->show();
    // Its curve data are what the simulated gas times are computed from.
    CLB_Transmit();
    Main_Enable("Button_WorkMode");
    Main_Enable("Button_CLB_Mapa");
    // The defaults go first, so the calls below send the final positions. Those calls are needed
    // because a bar that was already in place has written nothing, and the frame would miss its
    // value.
    Form_Sim->Sim_Default();
    Form_Sim->TrackBar_Sim_RPMChange();
    Form_Sim->TrackBar_Sim_T_GasChange();
    Form_Sim->TrackBar_Sim_T_VapChange();
    Form_Sim->TrackBar_Sim_T_InsideChange();
    Form_Sim->TrackBar_Sim_PressVapChange();
    Form_Sim->TrackBar_Sim_powerChange();
    Form_Sim->TrackBar_Sim_LiambdaChange();
    Form_Sim->TrackBar_Sim_PetrolChange();
    Form_Sim->Place_By_Main_Window();
}
