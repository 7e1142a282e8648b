// The AutoCalibration page's handlers and Start/Stop.
#include "config/views/acb_page_handlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "config/acb_actions.h"
#include "config/acb_adjust.h"
#include "config/acb_page_view.h"
#include "config/acb_script.h"
#include "config/acb_state.h"
#include "config/config_file.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "config/views/calibration_handlers.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/user_message.h"
#include "frame/views/digit_display.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/clb_page.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "link/reply_ticks.h"
#include "link/request_codes.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

// Also in acb_page_display.cpp and acb_page_view_impl.cpp.
void ACB_Enable_Pause(bool on);
void ACB_Enable_Stabil_Time(bool on);
void ACB_Enable_Compar_Range(bool on);
void ACB_Enable_Step_Buttons(bool on);
void Bind_ACB_Page_View(bool on);

namespace {

// Index 1 is the adjustment tab. Without a page the answer is false, so callers take the
// calibration path.
bool Adjustment_Page()
{
    return View_ACB && View_ACB->PageControl_ACB && View_ACB->PageControl_ACB->currentIndex() == 1;
}

// ---- the Start button's lock ----

// Keeps Button_ACB_StartStop disabled while locked: whoever enables it in
// the meantime (a connection, the engine, the script panel) is remembered and
// honoured when the lock ends.
class Start_Lock : public QObject {
public:
    // The button is the parent, so the lock goes when the button goes, and button_ stays valid for
    // as long as the lock lives.
    explicit Start_Lock(QWidget* button) : QObject(button), button_(button) { button->installEventFilter(this); }

    void Set(bool locked)
    {
        // A repeated call must stop here. Locking twice would read the button after the lock
        // itself had disabled it, and the remembered wish to enable it would be lost.
        if (locked == locked_)
            return;
        if (locked)
            wanted_ = Own_Enabled(button_);
        locked_ = locked;
        // A disable that came while locked sent no event: without the ECU it stays off.
        Apply(locked ? false : wanted_ && ECU_Connected);
    }
    bool Locked() const { return locked_; }

protected:
    // Notes what others do to the button. If a connection enables it while locked, wanted_ becomes
    // true and the button goes off again at once; Set(false) later turns it on if the ECU is still
    // connected. Returning false lets the button handle the event itself as well.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == button_ && event->type() == QEvent::EnabledChange && !applying_) {
            wanted_ = Own_Enabled(button_);
            if (locked_ && wanted_)
                Apply(false);
        }
        return false;
    }

private:
    // setEnabled delivers EnabledChange before it returns, so the flag marks exactly the lock's
    // own changes, and the filter does not mistake them for someone else's wish.
    void Apply(bool on)
    {
        applying_ = true;
        button_->setEnabled(on);
        applying_ = false;
    }

    QWidget* button_;
    bool locked_ = false;
    bool wanted_ = false;
    bool applying_ = false;
};

// Turns null by itself when the page's button is deleted, which is why the users below test it.
QPointer<Start_Lock> start_lock;
// A run counts answers, not time: one step of its countdown per answer.
Reply_Tick_List::Registration run_tick;
// The overwrite question is open; the run waits for its answer.
bool start_question_open = false;

// ---- options ----

void CheckBox_ACB_AnimateClick(bool checked)
{
    if (Settings)
        Settings->ACB_Animate = checked;
}

void CheckBox_ACB_Default_CLBClick(bool checked)
{
    if (Settings)
        Settings->ACB_Default_CLB = checked;
}

void Lambda_Choice()
{
    Acb_View* v = View_ACB;
    if (!v || !Settings)
        return;
    // A missing radio button counts as not chosen, which selects the other lambda function.
    const bool normal = v->RadioButton_ACB_Lambda && v->RadioButton_ACB_Lambda->isChecked();
    Settings->ACB_Lambda = normal;
    Show_Control(v->Image_ACB_Lambda_Normal, normal);
    Show_Control(v->Image_ACB_not_Lambda, !normal);
    // A run keeps the value it started with. ACB_Show_Page sets the same pair, so change both
    // together.
    if (!ACB_Running)
        ACB_Default_Last_Gas = normal ? 20 : 12;
}

// ---- factors ----

Up_Down* Factor(int n)
{
    Acb_View* v = View_ACB;
    if (!v)
        return nullptr;
    Up_Down* const f[] = {v->UpDown_ACB_Factor_1, v->UpDown_ACB_Factor_2, v->UpDown_ACB_Factor_3,
                          v->UpDown_ACB_Factor_4, v->UpDown_ACB_Factor_5, v->UpDown_ACB_Factor_6};
    return n >= 1 && n <= 6 ? f[n - 1] : nullptr;
}

// Refreshes the digits from the control's position; nothing is sent to the ECU here, that waits
// for the transmit button. Factor gives null outside 1 to 6, and that test also guards the two
// arrays.
void UpDown_ACB_FactorClick(int n)
{
    Image_Control* images[] = {View_ACB->Image_ACB_Inject_1, View_ACB->Image_ACB_Inject_2, View_ACB->Image_ACB_Inject_3,
                               View_ACB->Image_ACB_Inject_4, View_ACB->Image_ACB_Inject_5, View_ACB->Image_ACB_Inject_6};
    ZelmarGAS_Class* displays[] = {&Digit_ACB_Inject_1, &Digit_ACB_Inject_2, &Digit_ACB_Inject_3,
                                   &Digit_ACB_Inject_4, &Digit_ACB_Inject_5, &Digit_ACB_Inject_6};
    if (Up_Down* f = Factor(n))
        Digit_Show(images[n - 1], *displays[n - 1], QString::number(f->Position()));
}

void Button_ACB_Test_ClearClick()
{
    for (int n = 1; n <= 6; ++n)
        ADJ_Set_Factor(n, 100);
}

// Queues the request and returns. Without an ECU the press is dropped, not kept for later.
void Button_ACB_Test_ReceivClick()
{
    if (ECU_Connected)
        Queue_Pending_Command(Cmd_Receive_Factors);
}

// ---- step times ----

enum class Step_Time { Pause, Stabil };

// Stores a changed time in milliseconds: 7 on the control becomes 7000. The adjustment has one
// value of each kind for the whole run; the calibration has one per step and writes into
// ACB_Current_Step, which ACB_Select_Step sets. The run is then prepared again with the new time.
void Step_Time_Click(Step_Time which, Up_Down* up_down)
{
    if (!Settings || !up_down)
        return;
    Settings_Class& s = *Settings;
    const int ms = up_down->Position() * 1000;
    if (Adjustment_Page()) {
        (which == Step_Time::Pause ? s.ADJ_Pause : s.ADJ_Stabil_Time) = ms;
        ADJ_Prepare_Run();
    } else if (ACB_Current_Step >= 1 && ACB_Current_Step <= 6) {
        auto& steps = which == Step_Time::Pause ? s.ACB_Pause_Step : s.ACB_Stabil_Step;
        steps[ACB_Current_Step] = ms;
        ACB_Prepare_Run();
    }
    Run_Hook(View_Steps.Settings_Mark_Non_Default);
}

void UpDown_ACB_Compar_RangeClick()
{
    Acb_View* v = View_ACB;
    if (!Settings || !v->UpDown_ACB_Compar_Range || ACB_Current_Step < 1 || ACB_Current_Step > 6)
        return;
    // Stored as shown, without the factor of 1000 the times have.
    Settings->ACB_Compar_Step[ACB_Current_Step] = v->UpDown_ACB_Compar_Range->Position();
    Run_Hook(View_Steps.Settings_Mark_Non_Default);
}

// Pressing a step shows its times and frees them for editing; a click that lifts the button leaves
// them shown but locked.
void Step_Button_Click(int n)
{
    Speed_Button* const b[] = {View_ACB->Button_ACB_SCR_Step1, View_ACB->Button_ACB_SCR_Step2,
                               View_ACB->Button_ACB_SCR_Step3, View_ACB->Button_ACB_SCR_Step4,
                               View_ACB->Button_ACB_SCR_Step5, View_ACB->Button_ACB_SCR_Step6};
    ACB_Select_Step(b[n - 1] && b[n - 1]->Down(), n);
}

// ---- the group editor ----

void Step_Times_Off()
{
    ACB_Enable_Pause(false);
    ACB_Enable_Stabil_Time(false);
    ACB_Enable_Compar_Range(false);
}

// The label is the editor's text buffer. ACB_Edit_Script has to follow, since it takes the string
// from there into Settings and rebuilds the step buttons.
void Group_Text(const QString& text)
{
    Set_Text(View_ACB->Label_ACB_SCR, text);
}

void Button_ACB_SCR_Add_SymbolClick()
{
    Acb_View& v = *View_ACB;
    const int digit = v.UpDown_ACB_SCR_Inject ? v.UpDown_ACB_SCR_Inject->Position() : 1;
    // Appends to the last group: "13" with 4 selected becomes "134", "13+" becomes "13+4".
    Group_Text(v.Label_ACB_SCR->text() + QString::number(digit));
    ACB_Edit_Script();
    Step_Times_Off();
}

void Button_ACB_SCR_Add_pliusClick()
{
    Group_Text(View_ACB->Label_ACB_SCR->text() + QLatin1Char('+'));
    ACB_Edit_Script();
    Step_Times_Off();
}

void Button_ACB_SCR_Clear_SymbolClick()
{
    QString text = View_ACB->Label_ACB_SCR->text();
    // Takes off one character, digit or plus: "13+" becomes "13". The last one leaves an empty
    // text, which ACB_Edit_Script handles on its own path.
    if (!text.isEmpty())
        text.chop(1);
    Group_Text(text);
    Step_Times_Off();
    ACB_Edit_Script();
}

void Button_ACB_SCR_Clear_AllClick()
{
    Group_Text(QString());
    ACB_Edit_Script();
    Step_Times_Off();
}

void Button_ACB_SCR_DefaultClick()
{
    if (!Settings)
        return;
    // Settings gets the default first and the label is filled from it; the other way round the old
    // string would be stored again.
    Settings_Default_ACB_Script();
    Group_Text(Settings->ACB_Script);
    ACB_Edit_Script();
}

// ---- script choice, settings file ----

void ComboBox_ACB_ScriptClick()
{
    if (!Settings)
        return;
    // Set before ACB_Script_Changed, whose page refresh takes the radio buttons and images from
    // it.
    Settings->ACB_Lambda = true;
    ACB_Script_Changed();
}

void Button_ACB_SaveClick()
{
    Settings_Open();
    if (Adjustment_Page())
        ADJ_Save_Settings();
    else
        ACB_Save_Settings();
    // A failed save is reported by the close, with the reason in Key_File_Error.
    if (!Settings_Close())
        Show_Msg_OK(false, Key_File_Error, 1);
}

void Button_ACB_LoadClick()
{
    Ini_File_Found = Key_File_Load(Settings_File_Name());
    if (!Ini_File_Found)
        return;
    if (!Adjustment_Page()) {
        Settings_Load_ACB();
        // Closed before the rest, because ACB_Script_Changed loads and closes the same file again
        // when the type is "ANOTHER".
        Key_File_Close();
        // A built-in type needs no check here: ACB_Script_Changed copies its steps afresh from the
        // record.
        if (Settings->ACB_SCR_Type == QStringLiteral("ANOTHER"))
            ACB_Replace_Unusable_Script();
        ACB_Show_Page();
        ACB_Edit_Script();
        ACB_Script_Changed();
    } else {
        Settings_Load_ADJ();
        Key_File_Close();
        ADJ_Show_Page();
        ADJ_Prepare_Run();
    }
}

void Button_ACB_DefaultClick()
{
    if (!Settings)
        return;
    // In milliseconds; ADJ_Show_Page shows 10 for each.
    Settings->ADJ_Pause = 10000;
    Settings->ADJ_Stabil_Time = 10000;
    ADJ_Show_Page();
    ADJ_Prepare_Run();
}

// Opens or closes the script panel, depending on where the button stands after the click. The page
// is set up again both times, so the editor starts from the selected script.
void Button_ACB_ScriptClick()
{
    Acb_View& v = *View_ACB;
    const bool down = v.Button_ACB_Script && v.Button_ACB_Script->Down();
    ACB_Page_Setup();
    Show_Control(v.Panel_ACB_Script, down);
    if (v.Panel_ACB_Script && down)
        v.Panel_ACB_Script->raise();
    // Start is off while the panel is open, so no run begins on a half-edited script. On closing
    // it comes back if an ECU is connected; while a stopped run is still being released,
    // Start_Lock holds it off.
    if (ECU_Connected && v.Button_ACB_StartStop)
        v.Button_ACB_StartStop->setEnabled(!down);
    if (!Adjustment_Page())
        ACB_Edit_Script();
    // ACB_Edit_Script has just enabled the step buttons; for a built-in script they are display
    // only.
    if (Settings && Settings->ACB_SCR_Type != QStringLiteral("ANOTHER"))
        ACB_Enable_Step_Buttons(false);
    // The labels outside the panel take over the script's name and groups when it closes.
    if (!down && Settings) {
        Set_Text(v.Label_ACB_SCR_Type, ACB_Script_Caption(Settings->ACB_SCR_Type));
        Set_Text(v.Label_ACB_SCR_Order, Settings->ACB_Script);
    }
}

// ---- Start / Stop ----

// The run starts or stops; the language lists stay loaded for its prompts.
void Start_Stop_Now()
{
    Lang_Load();
    ACB_Start_Stop();
    Lang_Release();
    // The map button is lifted first, and CLB_Map_View is called after it.
    if (Clb_View* clb = View_CLB; clb && clb->Button_CLB_Mapa)
        clb->Button_CLB_Mapa->Set_Down(false);
    CLB_Map_View();
    // Last, since the lock depends on ACB_Running and the button as the start or stop left them.
    ACB_Start_Lock_Update();
}

// A group string the calibration cannot run is refused before anything is asked or sent.
bool Group_String_Refused()
{
    // The adjustment runs without a group string, so it has nothing to refuse here.
    if (Adjustment_Page() || !Settings)
        return false;
    const int n = ACB_Group_Count(Configuration.Inject_Num);
    if (ACB_Group_String_Valid(Settings->ACB_Script, n))
        return false;
    const QString text = ACB_Unusable_Script_Text(Settings->ACB_Script);
    if (View_ACB)
        Set_Text(View_ACB->Label_ACB_Prompt, text);
    Show_Msg_OK(false, text, 2);
    return true;
}

}  // namespace

// Down is already the new state when this runs. A press passes the checks and perhaps the
// overwrite question before the run starts; a release goes straight to Start_Stop_Now, so stopping
// is not held up by a question.
void Button_ACB_StartStopClick()
{
    Acb_View* v = View_ACB;
    if (!v || !v->Button_ACB_StartStop)
        return;
    Speed_Button* start = v->Button_ACB_StartStop;
    const bool down = start->Down();
    if (down) {
        // From Stop until the release no run starts; one question at a time.
        if (ACB_Running || start_question_open || Group_String_Refused()) {
            // The press is undone, so the button does not claim a run that did not start; if an
            // earlier run is still being released, the update keeps it locked.
            start->Set_Down(false);
            ACB_Start_Lock_Update();
            return;
        }
        if (Car_Num_Set && Car_Num_Changed && Current_CFG_File_Exists()) {
            start_question_open = true;
            // Disabled but still down while the question is open: the answer looks at Down to see
            // whether the run is still wanted.
            start->setEnabled(false);
            const bool asked = Configuration_Ask_Overwrite([](bool) {
                start_question_open = false;
                // The answer can come after the page has gone, so the view is looked up again
                // instead of being captured.
                Acb_View* view = View_ACB;
                if (!view || !view->Button_ACB_StartStop)
                    return;
                view->Button_ACB_StartStop->setEnabled(ECU_Connected);
                // Whatever the answer about the file, the run the user asked for starts.
                if (view->Button_ACB_StartStop->Down() && !ACB_Running)
                    Start_Stop_Now();
            });
            // No question was put, so nobody will answer: the flag and the button are set back
            // here, and no run starts.
            if (!asked) {
                start_question_open = false;
                start->setEnabled(ECU_Connected);
                start->Set_Down(false);
            }
            return;
        }
    }
    Start_Stop_Now();
}

// Stops as if the user had lifted the button: it is set up first, so the click handler takes its
// stop path. With the button already up nothing happens, so a second call does no harm.
void ACB_Press_Stop()
{
    if (!ACB_Start_Down())
        return;
    View_ACB->Button_ACB_StartStop->Set_Down(false);
    Button_ACB_StartStopClick();
}

// Down means a run is wanted, while ACB_Running lasts until the release is done. Running with the
// button up is therefore the stopping phase, the one in which Start is locked.
bool ACB_Start_Down()
{
    return View_ACB && View_ACB->Button_ACB_StartStop && View_ACB->Button_ACB_StartStop->Down();
}

// Follows the engine: Start is offered while it runs and an ECU is connected; when the engine
// stops, a run is ended too, without going through the click handler.
void ACB_Engine_Changed(bool running)
{
    Acb_View* v = View_ACB;
    if (!v || !v->Button_ACB_StartStop)
        return;
    Speed_Button* start = v->Button_ACB_StartStop;
    if (running) {
        if (ECU_Connected)
            start->setEnabled(true);
        return;
    }
    // Disabled before the stop, so Start_Lock remembers the button as unwanted and does not bring
    // it back after the release while the engine stands.
    start->setEnabled(false);
    if (start->Down()) {
        start->Set_Down(false);
        Start_Stop_Now();
    }
}

bool ACB_Start_Locked()
{
    return start_lock && start_lock->Locked();
}

// Checks at once and again from the event loop. The second check sees the state once the caller
// has finished; with the lock as its context, the timer call is dropped if the button is deleted
// first.
void ACB_Start_Lock_Update()
{
    if (!start_lock)
        return;
    const auto update = [] {
        if (start_lock)
            start_lock->Set(ACB_Running && !ACB_Start_Down());
    };
    update();
    // Releases clear ACB_Running right after they free the controls.
    QTimer::singleShot(0, start_lock.data(), update);
}

void Bind_ACB_Page()
{
    // Registered before the page is looked for, so a run gets its ticks even without one. Outside
    // a run the answers pass unused.
    run_tick = Register_Reply_Tick(QStringLiteral("Automatic calibration"), [] {
        if (ACB_Running)
            ACB_Timer_Tick();
    });
    Acb_View* view = View_ACB;
    if (!view)
        return;
    Acb_View& v = *view;
    if (v.Button_ACB_StartStop)
        start_lock = new Start_Lock(v.Button_ACB_StartStop);
    On_Click(v.Button_ACB_StartStop, Button_ACB_StartStopClick);
    On_Click(v.Button_ACB_Script, Button_ACB_ScriptClick);
    On_Click(v.Button_ACB_Test_Clear, Button_ACB_Test_ClearClick);
    On_Click(v.Button_ACB_Test_Receiv, Button_ACB_Test_ReceivClick);
    On_Click(v.Button_ACB_Test_Transmitt, [] { ADJ_Transmit_Factors(); });
    On_Click(v.Button_ACB_SCR_Add_Symbol, Button_ACB_SCR_Add_SymbolClick);
    On_Click(v.Button_ACB_SCR_Add_plius, Button_ACB_SCR_Add_pliusClick);
    On_Click(v.Button_ACB_SCR_Clear_Symbol, Button_ACB_SCR_Clear_SymbolClick);
    On_Click(v.Button_ACB_SCR_Clear_All, Button_ACB_SCR_Clear_AllClick);
    On_Click(v.Button_ACB_SCR_Default, Button_ACB_SCR_DefaultClick);
    On_Click(v.Button_ACB_Save, Button_ACB_SaveClick);
    On_Click(v.Button_ACB_Load, Button_ACB_LoadClick);
    On_Click(v.Button_ACB_Default, Button_ACB_DefaultClick);
// A macro, because the cylinder number is pasted into the member names, which a loop cannot do. It
// needs the local v.
#define ACB_BIND_CYLINDER(n)                                                                    \
    On_Click(v.Button_ACB_Clear_Factor_##n, [] { ADJ_Set_Factor(n, 100); });                   \
    if (v.UpDown_ACB_Factor_##n)                                                                \
        v.UpDown_ACB_Factor_##n->OnClick = [](Up_Down_Button) { UpDown_ACB_FactorClick(n); };   \
    On_Click(v.Button_ACB_SCR_Step##n, [] { Step_Button_Click(n); });
    ACB_BIND_CYLINDER(1)
    ACB_BIND_CYLINDER(2)
    ACB_BIND_CYLINDER(3)
    ACB_BIND_CYLINDER(4)
    ACB_BIND_CYLINDER(5)
    ACB_BIND_CYLINDER(6)
#undef ACB_BIND_CYLINDER
    if (v.UpDown_ACB_Pause)
        v.UpDown_ACB_Pause->OnClick = [](Up_Down_Button) { Step_Time_Click(Step_Time::Pause, View_ACB->UpDown_ACB_Pause); };
    if (v.UpDown_ACB_Stabil_Time)
        v.UpDown_ACB_Stabil_Time->OnClick = [](Up_Down_Button) {
            Step_Time_Click(Step_Time::Stabil, View_ACB->UpDown_ACB_Stabil_Time);
        };
    if (v.UpDown_ACB_Compar_Range)
        v.UpDown_ACB_Compar_Range->OnClick = [](Up_Down_Button) { UpDown_ACB_Compar_RangeClick(); };
    // A new number in this edit can change whether the digit may be added, so the editor's buttons
    // are worked out again.
    if (v.Edit_ACB_SCR_Inject)
        QObject::connect(v.Edit_ACB_SCR_Inject, &QLineEdit::textChanged, v.Edit_ACB_SCR_Inject,
                         [] { ACB_Edit_Script(); });
    // Check boxes act on every change (VCL's OnClick), radios on the one checked.
    if (v.CheckBox_ACB_Animate)
        QObject::connect(v.CheckBox_ACB_Animate, &QCheckBox::toggled, v.CheckBox_ACB_Animate,
                         CheckBox_ACB_AnimateClick);
    if (v.CheckBox_ACB_Default_CLB)
        QObject::connect(v.CheckBox_ACB_Default_CLB, &QCheckBox::toggled, v.CheckBox_ACB_Default_CLB,
                         CheckBox_ACB_Default_CLBClick);
    for (QRadioButton* radio : {v.RadioButton_ACB_Lambda, v.RadioButton_ACB_not_Lambda})
        if (radio)
            QObject::connect(radio, &QRadioButton::toggled, radio, [](bool checked) {
                if (checked)
                    Lambda_Choice();
            });
    // The activated signal comes from the user's choice, also of the same row, and not from
    // setCurrentIndex; choosing "ANOTHER" again therefore reads the file again.
    if (v.ComboBox_ACB_Script)
        QObject::connect(v.ComboBox_ACB_Script, &QComboBox::activated, v.ComboBox_ACB_Script,
                         [] { ComboBox_ACB_ScriptClick(); });
    if (v.PageControl_ACB)
        QObject::connect(v.PageControl_ACB, &QTabWidget::currentChanged, v.PageControl_ACB,
                         [] { ACB_Page_Setup(); });
    Bind_ACB_Page_View(true);
}

void Unbind_ACB_Page()
{
    // Ends the ticks, so an answer that arrives later no longer drives a run.
    run_tick.Reset();
    Bind_ACB_Page_View(false);
    // An unanswered question must not outlast the page; left set, the flag would refuse every
    // later start.
    start_question_open = false;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/views/acb_page_handlers", Binding,
    start_lock, start_question_open);
