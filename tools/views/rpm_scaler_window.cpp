/*
 * Drives a window that searches for a working speed source and, when the mode includes it, a
 * threshold. The Search object decides each step; the window carries it out on Configuration, the
 * ECU and its own labels. The start button copies the ECU image and keeps the threshold and source
 * found there, which the close and the reports use later. From then on each reply tick first
 * checks that the same ECU is answering, then asks Search for one step. A close during a connected
 * run is put off until a tick finds the search ended.
 */
#include "tools/views/rpm_scaler_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QCheckBox>

#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "frame/user_message.h"
#include "config/extended_params.h"
#include "config/give_back.h"
#include "config/param_change.h"
#include "config/temporary_runs.h"
#include "record/type_tables.h"
#include "frame/frame_host.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/views/busy_wheel.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/text_apply.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/request_codes.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"
#include "tools/views/tool_window_parts.h"
#include "tools/views/rpm_window.h"

// The settings a run starts from, taken from what the ECU holds. The program's own Configuration
// stands in only while no ECU is connected; with one connected and its settings unknown, the user
// gets a message and the caller gets nullopt and must not start.
std::optional<Configuration_Class> RPM_Run_Start_Configuration(const ECU_Image& start)
{
    std::optional<Configuration_Class> found = Give_Back_Configuration(start);
    if (!found && ECU_Connected) {
        Show_Msg_OK(false, Lang_Text(QStringLiteral("Msg_RPM_Config_Unknown")), 1);
        return std::nullopt;
    }
    return found ? found : std::optional<Configuration_Class>(Configuration);
}

TForm_RPM_Scaler* Form_RPM_Scaler = nullptr;
bool RPM_Scaler_Running = false;

namespace {

constexpr int Scaler_Client_Width = 420;
constexpr int Scaler_Client_Height = 300;
constexpr std::uint8_t Param_RPM_Source = 'E';

}  // namespace

// Face has no fixed colour: it leaves the switch and takes the palette's button colour, so a panel
// in that state blends with the window. With no default case, a compiler can warn when a new
// colour is left out.
QColor Scaler_Colour_Value(Scaler_Colour c)
{
    switch (c) {
    case Scaler_Colour::Pink: return {255, 206, 187};
    case Scaler_Colour::Yellow: return {255, 255, 155};
    case Scaler_Colour::Pale_Green: return {210, 255, 210};
    case Scaler_Colour::Mid_Green: return {151, 255, 151};
    case Scaler_Colour::Green: return {0, 255, 0};
    case Scaler_Colour::Face: break;
    }
    return QPalette().color(QPalette::Button);
}

const std::vector<Control_Name>& RPM_Scaler_Window_Names()
{
    static const std::vector<Control_Name> names{RPM_SCALER_WINDOW_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

TForm_RPM_Scaler::TForm_RPM_Scaler()
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form_RPM_Scaler"));
    setFixedSize(Scaler_Client_Width, Scaler_Client_Height);
    Build_Controls();
    Button_RPM_StartStop->OnClick = [this] { Button_RPM_StartStopClick(); };
    // This callback and those below capture this, so the registrations must not outlive the
    // window.
    tick_ = Register_Reply_Tick(QStringLiteral("Prescaler search"), [this] { RPM_Scaler_Tick(); });
    // From Start to the end of its restore the search holds settings of its
    // own in the ECU and the record.
    temporary_ = Register_Temporary_Run({.Name = QStringLiteral("Prescaler search"),
                                         .Holds = [this] { return Search.Running(); },
                                         .Give_Back = [this] { Give_Back_For_Close(); },
                                         .ECU_Report = [this] { return Close_Report(); }});
}

// Hands the remembered start values to the search instead of sending them from here. The button is
// held down and disabled so that no click can start or stop anything meanwhile. Without a running
// search there is nothing to give back.
void TForm_RPM_Scaler::Give_Back_For_Close()
{
    if (!Search.Running())
        return;
    Search.Give_Back(start_sensitiv_, start_source_pos_);
    Button_RPM_StartStop->Set_Down(true);
    Button_RPM_StartStop->setEnabled(false);
}

// Sets the values now in Configuration against those remembered at the start. The order of the
// arguments is fixed by the translated texts: current source, current threshold, start source,
// start threshold. Thresholds are kept in hundredths, so 250 is shown from 2.5.
QString TForm_RPM_Scaler::Close_Report() const
{
    const QString start_source = List_Name_Of(start_source_pos_, RPM_Source_List);
    if (!Search.With_Threshold())
        return QStringLiteral("- ") + Lang_Text(QStringLiteral("Msg_RPM_Scaler_Close_Source"))
            .arg(Configuration.RPM_Source, start_source);
    return QStringLiteral("- ") + Lang_Text(QStringLiteral("Msg_RPM_Scaler_Close_Both"))
        .arg(Configuration.RPM_Source, Ext_Number_Text(Configuration.RPM_Sensitiv / 100.0), start_source,
             Ext_Number_Text(start_sensitiv_ / 100.0));
}

void TForm_RPM_Scaler::Build_Controls()
{
    Panel_RPM_Scaler_GEN = Tool_Control<Panel_Control>(this, "Panel_RPM_Scaler_GEN", 0, 0, Scaler_Client_Width, Scaler_Client_Height);
    QWidget* g = Panel_RPM_Scaler_GEN;
    // Takes the member pointers by reference and fills them in. Rows are 36 high and start 40
    // apart, at 5, 45 and 85, which leaves a gap of 4 and puts the comment panel at 125.
    auto row = [&](Panel_Control*& panel, QLabel*& label, QLabel*& data, const char* panel_name,
                   const char* label_name, const char* data_name, int y) {
        panel = Tool_Control<Panel_Control>(g, panel_name, 5, y, 410, 36);
        panel->Set_Bevel(Panel_Control::Bevel::Lowered);
        label = Tool_Control<QLabel>(panel, label_name, 8, 9, 240, 18);
        data = Tool_Control<QLabel>(panel, data_name, 260, 9, 140, 18);
    };
    row(Panel_RPM_RPM, Label_RPM_RPM, Label_RPM_RPM_Data, "Panel_RPM_RPM", "Label_RPM_RPM", "Label_RPM_RPM_Data", 5);
    row(Panel_RPM_Scaler, Label_RPM_Scaler, Label_RPM_Scaler_Data, "Panel_RPM_Scaler", "Label_RPM_Scaler",
        "Label_RPM_Scaler_Data", 45);
    row(Panel_RPM_Sensitiv, Label_RPM_Sensitiv, Label_RPM_Sensitiv_Data, "Panel_RPM_Sensitiv", "Label_RPM_Sensitiv",
        "Label_RPM_Sensitiv_Data", 85);
    Panel_RPM_Comments = Tool_Control<Panel_Control>(g, "Panel_RPM_Comments", 5, 125, 410, 110);
    Panel_RPM_Comments->Set_Bevel(Panel_Control::Bevel::Lowered);
    Label_RPM_Comments = Tool_Control<QLabel>(Panel_RPM_Comments, "Label_RPM_Comments", 8, 5, 394, 100);
    Label_RPM_Comments->setWordWrap(true);
    Button_RPM_StartStop = Tool_Control<Speed_Button>(g, "Button_RPM_StartStop", 5, 245, 150, 40);
    // A group of its own with all-up allowed makes the button latch: a click flips Down, and the
    // click handler reads Down to tell start from stop.
    Button_RPM_StartStop->Set_Group_Index(1);
    Button_RPM_StartStop->Set_Allow_All_Up(true);
    Image_RPM_Scaler_Time = Tool_Control<Image_Control>(g, "Image_RPM_Scaler_Time", 300, 240, 50, 50);
    Label_RPM_Timer_Interval = Tool_Control<QLabel>(g, "Label_RPM_Timer_Interval", 360, 255, 50, 18);
    Image_RPM_Scaler_Time->hide();
    Label_RPM_Timer_Interval->hide();
}

// The three row labels use their object names as language keys, so renaming a control also changes
// its key. The hint for the time before a start is set only while no search runs, or a language
// change would wipe the running search's comment.
void TForm_RPM_Scaler::RPM_Scaler_Lang_Captions()
{
    setWindowTitle(Lang_Text(QStringLiteral("Form_RPM_Scaler")));
    for (QLabel* l : {Label_RPM_RPM, Label_RPM_Scaler, Label_RPM_Sensitiv})
        l->setText(Lang_Text(l->objectName()));
    if (!Search.Running())
        Label_RPM_Comments->setText(Lang_Text(Search.With_Threshold() ? QStringLiteral("Label_RPM_Comment_Set_PreStart")
                                                                      : QStringLiteral("Label_RPM_Comment_Set_PreStart_S")));
    Button_RPM_StartStop->setText(
        Lang_Text(Button_RPM_StartStop->Down() ? QStringLiteral("Button_OSC_Stop") : QStringLiteral("Button_OSC_Start")));
}

void TForm_RPM_Scaler::Show_Panels()
{
    const RPM_Scaler_Panels& p = Search.Panels();
    Panel_RPM_RPM->Set_Colour(Scaler_Colour_Value(p.RPM));
    Panel_RPM_Scaler->Set_Colour(Scaler_Colour_Value(p.Scaler));
    Panel_RPM_Comments->Set_Colour(Scaler_Colour_Value(p.Comments));
    Panel_RPM_Sensitiv->Set_Colour(Scaler_Colour_Value(p.Sensitiv));
}

void TForm_RPM_Scaler::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance after minimising; they
    // must not choose the mode again.
    if (event->spontaneous())
        return;
    // The work starts when the window is shown, not at each activation.
    if (Current_Profile().Prescaler_Search_Disables_Main_Window) {
        // Taken once per hold. A second show would otherwise record the main window as disabled,
        // by this very window, and closing would leave it so.
        if (!holding_main_) {
            main_was_enabled_ = Frame_Host_Get().Main_Window_Enabled();
            holding_main_ = true;
        }
        Frame_Host_Get().Enable_Main_Window(false);
    }
    const Cfg_View* v = View_CFG;
    const bool virtual_signal = v && v->CheckBox_CFG_RPM_Virtual && v->CheckBox_CFG_RPM_Virtual->isChecked();
    // A running search keeps its mode. Otherwise the threshold takes part only with the virtual
    // signal unchecked and RPM_Sensitiv_On set; a checked box gives source only, whatever
    // RPM_Sensitiv_On says.
    const bool with_threshold = Search.Running() ? Search.With_Threshold() : !virtual_signal && RPM_Sensitiv_On;
    // Must come before the captions, which read With_Threshold to pick the hint.
    Search.Choose_Mode(with_threshold);
    Lang_Set_Font_Form(this);
    RPM_Scaler_Lang_Captions();
    for (QWidget* w : std::initializer_list<QWidget*>{Panel_RPM_Sensitiv, Label_RPM_Sensitiv, Label_RPM_Sensitiv_Data})
        w->setEnabled(with_threshold);
    if (!with_threshold)
        Panel_RPM_Sensitiv->Set_Colour(Scaler_Colour_Value(Scaler_Colour::Face));
}

void TForm_RPM_Scaler::closeEvent(QCloseEvent* event)
{
    // Closing mid-search is Stop: the window stays, its button held, until
    // the restore steps have sent the factory threshold and source, then
    // closes by itself. Without an ECU nothing can be sent: the search ends now.
    if (Search.Running() && ECU_Connected) {
        // From state 7 on the tick itself holds the button down and disabled, so only the wish to
        // close is noted.
        if (!Search.Stopped() && Search.State() < 7) {
            Search.Stop();
            Button_RPM_StartStop->Set_Down(true);
            Button_RPM_StartStop->setEnabled(false);
        }
        close_when_ended_ = true;
        event->ignore();
        return;
    }
    // Reached with no search running or no ECU connected. Everything a run may have left is reset,
    // so the next show starts idle.
    close_when_ended_ = false;
    Search.Abort();
    RPM_Scaler_Running = false;
    Button_RPM_StartStop->Set_Down(false);
    Button_RPM_StartStop->setEnabled(true);
    Image_RPM_Scaler_Time->hide();
    Label_RPM_Timer_Interval->hide();
    if (holding_main_) {
        // Back to what it was: never enabled under the wizard or the loader.
        Frame_Host_Get().Enable_Main_Window(main_was_enabled_);
        holding_main_ = false;
    }
    QWidget::closeEvent(event);
}

void TForm_RPM_Scaler::keyPressEvent(QKeyEvent* event)
{
    if (!RPM_Tools_Exit_Key(*event))
        QWidget::keyPressEvent(event);
}

void TForm_RPM_Scaler::Button_RPM_StartStopClick()
{
    // The click has already flipped the button, so up here means stop. The controls are reset
    // later, by the tick that reports the end.
    if (!Button_RPM_StartStop->Down()) {
        Search.Stop();
        return;
    }
    // Not while the sweep sets thresholds of its own.
    if (RPM_Form_Running || Search.Running()) {
        // Undoes the flip: down if the search runs, up if only the sweep does.
        Button_RPM_StartStop->Set_Down(Search.Running());
        return;
    }
    // Done before RPM_Ticks is handed to the search below.
    if (Form_RPM)
        Form_RPM->RPM_Compute_Tick_Counts();
    // What a close puts back. A source the list does not know goes back as
    // the factory one, the only one the search could send in its place.
    // What the ECU holds: an edit waiting for its window's Transmit was never in it.
    start_image_ = ECU_Image_Copy();
    const std::optional<Configuration_Class> start = RPM_Run_Start_Configuration(start_image_);
    if (!start) {
        Button_RPM_StartStop->Set_Down(false);
        return;
    }
    const Configuration_Class& held = *start;
    start_sensitiv_ = held.RPM_Sensitiv;
    start_source_pos_ = List_Index_Of(held.RPM_Source, RPM_Source_List);
    // Valid positions run from 1 to RPM_Source_Count.
    if (start_source_pos_ < 1 || start_source_pos_ > RPM_Source_Count)
        start_source_pos_ = RPM_Factory_Source_Pos;
    Search.Start(Search.With_Threshold(), RPM_Ticks.Short, RPM_Ticks.Change);
    RPM_Scaler_Running = true;
    RPM_Scaler_Wheel = -1;
    Image_RPM_Scaler_Time->show();
    Label_RPM_Timer_Interval->show();
    Button_RPM_StartStop->setText(Lang_Text(QStringLiteral("Button_RPM_Stop")));
    Show_Panels();
}

// Takes the threshold in hundredths and brings Configuration, the configuration page if bound, and
// this window's label into step. Pending_Command is a single slot, so the command set here
// replaces one still waiting; without an ECU none is queued.
void TForm_RPM_Scaler::Set_Sensitiv(int v)
{
    Configuration.RPM_Sensitiv = v;
    const QString text = Ext_Number_Text(v / 100.0);
    if (Cfg_View* c = View_CFG; c && c->UpDown_CFG_RPM_Sensitiv) {
        c->UpDown_CFG_RPM_Sensitiv->Set_Position(v);
        Set_Text(c->Edit_CFG_RPM_Sensitiv, text);
    }
    if (ECU_Connected)
        Pending_Command = Cmd_RPM_Sensitiv;
    Label_RPM_Sensitiv_Data->setText(text);
}

void TForm_RPM_Scaler::Set_Source(int position)
{
    const QString name = List_Name_Of(position, RPM_Source_List);
    // Written at once: the frame's gas-to-petrol time goes as the ECU holds it.
    Parameter_Changed_Forced_Alone(Param_RPM_Source, [&name] { Take_Source(name); });
    if (Cfg_View* c = View_CFG; c && c->ComboBox_CFG_RPM_Source) {
        // Keeps the box from reporting this as a change made by the user.
        const QSignalBlocker block(c->ComboBox_CFG_RPM_Source);
        c->ComboBox_CFG_RPM_Source->setCurrentText(name);
    }
    Label_RPM_Scaler_Data->setText(name);
}

// Puts the controls back to idle but leaves close_when_ended_ alone, since Close_If_Asked still
// has to read it afterwards.
void TForm_RPM_Scaler::End()
{
    RPM_Scaler_Running = false;
    Image_RPM_Scaler_Time->hide();
    Label_RPM_Timer_Interval->hide();
    Button_RPM_StartStop->setEnabled(true);
    Button_RPM_StartStop->Set_Down(false);
    Button_RPM_StartStop->setText(Lang_Text(QStringLiteral("Button_RPM_Start")));
}

void TForm_RPM_Scaler::Close_If_Asked()
{
    if (!close_when_ended_)
        return;
    // Cleared before close(), which runs closeEvent at once; with the search ended, that close
    // goes through.
    close_when_ended_ = false;
    close();
}

// The remembered values belong to the ECU the run began on, so they are not sent to this one. The
// search is aborted and the window made idle before the message, which names the start values
// instead.
void TForm_RPM_Scaler::End_On_Another_ECU()
{
    Search.Abort();
    // A setting of the search still waiting goes to no ECU; petrol owed still goes.
    if (Pending_Command == Cmd_RPM_Sensitiv)
        Pending_Command = 0;
    End();
    Label_RPM_Comments->clear();
    const QString start_source = List_Name_Of(start_source_pos_, RPM_Source_List);
    const QString found = Search.With_Threshold()
                              ? Lang_Text(QStringLiteral("Msg_RPM_Scaler_Found_Both"))
                                    .arg(start_source, Ext_Number_Text(start_sensitiv_ / 100.0))
                              : Lang_Text(QStringLiteral("Msg_RPM_Scaler_Found_Source")).arg(start_source);
    Show_Msg_OK(false,
                Lang_Text(QStringLiteral("Msg_RPM_Scaler_Other_ECU"))
                    .arg(found),
                1);
    Close_If_Asked();
}

void TForm_RPM_Scaler::RPM_Scaler_Tick()
{
    if (!Search.Running())
        return;
    // After a lost link nothing goes until the ECU answering was read again.
    const ECU_Answering answering = ECU_Image_Answering(start_image_);
    // Another ECU ends the run; one not yet read only pauses it, with neither wheel nor search
    // moving on.
    if (answering == ECU_Answering::Other) {
        End_On_Another_ECU();
        return;
    }
    if (answering == ECU_Answering::Unread)
        return;
    RPM_Scaler_Wheel = Busy_Wheel_Tick(Image_RPM_Scaler_Time, Busy_Wheel_RPM_Scaler, RPM_Scaler_Wheel);
    const RPM_Scaler_Search::Step step = Search.Tick(RPM_Current);
    Label_RPM_Timer_Interval->setText(QString::number(Search.Countdown()));
    switch (step.What) {
    // Nothing changed in this tick, so comment and panels stay as they are.
    case RPM_Scaler_Search::Kind::None:
        return;
    case RPM_Scaler_Search::Kind::Petrol_Mode:
        if (ECU_Connected)
            Pending_Command = Cmd_Petrol_Mode;
        break;
    case RPM_Scaler_Search::Kind::Set_Sensitiv:
        Set_Sensitiv(step.Value);
        break;
    case RPM_Scaler_Search::Kind::Set_Source:
        Set_Source(step.Value);
        break;
    case RPM_Scaler_Search::Kind::Checked:
        Label_RPM_RPM_Data->setText(QString::number(step.Value));
        break;
    case RPM_Scaler_Search::Kind::Ended:
        End();
        break;
    }
    // The same limit as in closeEvent; change both together. Running is asked first so that a
    // search ended in this tick does not disable the button End has just enabled.
    if (Search.Running() && Search.State() >= 7) {
        Button_RPM_StartStop->Set_Down(true);
        Button_RPM_StartStop->setEnabled(false);
    }
    // An empty key leaves the last comment standing.
    if (!Search.Comment_Key().isEmpty())
        Label_RPM_Comments->setText(Lang_Text(Search.Comment_Key()));
    Show_Panels();
    // Comes last, so the final comment and colours are set before the window may close.
    if (!Search.Running())
        Close_If_Asked();
}

void Bind_RPM_Scaler_Window(bool on)
{
    View_Step_Table& h = View_Steps;
    // Without a kept window the show hook has to go too, because it uses Form_RPM_Scaler without a
    // null check.
    if (!Tool_Window_Keep(Form_RPM_Scaler, on)) {
        Unbind_Hooks(h.Show_RPM_Scaler);
        RPM_Scaler_Running = false;
        return;
    }
    h.Show_RPM_Scaler = [] {
        Form_RPM_Scaler->show();
        Form_RPM_Scaler->raise();
    };
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("tools/views/rpm_scaler_window", Binding,
    RPM_Scaler_Running);
