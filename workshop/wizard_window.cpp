/*
 * Builds the step-by-step window for a new car's settings and runs its captions, hints,
 * navigation, data entry and status display. Build makes the controls, then FormCreate measures
 * them and fixes the window size. IN_Step picks the visible panel, and edits write straight into
 * the shared Configuration and Settings, so moving between steps needs no separate commit. The
 * link side reports through Link_Event, Engine_Status and Data_Saved, which recolour status panels
 * and enable or disable the buttons. Bind_Wizard_Window creates the single instance, hooks it into
 * View_Steps, and takes it down again.
 */
#include "workshop/wizard_window.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWindow>

#include "config/car_name.h"
#include "config/config_file.h"
#include "config/config_file_keys.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "config/views/wizard_steps.h"
#include "config/wizard_save.h"
#include "frame/frame_host.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "config/views/hints.h"
#include "shell/views/language_apply.h"
#include "frame/view_steps.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "workshop/main_window.h"
#include "workshop/new_car_panel.h"

// The one wizard instance. The constructor sets it and the destructor clears it, so a null here
// means that no wizard exists.
TForm_ZK_Input* Form_ZK_Input = nullptr;

namespace {

// Delay between the closing of injector detection and the redraw of the configuration; see
// Inject_Detect_Closed.
constexpr int Detect_Refresh_Ms = 100;

const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor White(255, 255, 255);

// Takes a language key, not a finished text, and sets both colours together with it, so that a
// state cannot keep the colours of the one before.
void Status_Panel(Panel_Control* panel, const QColor& back, const QColor& text, const QString& key)
{
    panel->Set_Colour(back);
    Set_Palette_Colour(panel, QPalette::WindowText, text);
    panel->setText(Lang_Text(key));
}

// The object name is more than a label: IN_Set_Texts uses it as the language key, and the hints
// and several methods find controls by it. Renaming a control here therefore silently drops its
// text or hint. The Qt parent owns the new widget, and the returned pointer lets the caller chain
// setText.
template <class W>
W* Make(QWidget* parent, W*& member, const char* name, int x, int y, int w, int h)
{
    member = new W(parent);
    member->setObjectName(QString::fromLatin1(name));
    member->setGeometry(x, y, w, h);
    return member;
}

// Hints of the configuration steps: key, controls by name.
struct Wizard_Hint {
    const char* Key;
    // Object names as given to Make or by the code that builds the configuration steps. A name
    // that matches no control is skipped.
    std::vector<const char*> Controls;
    bool Preheating = false;  // " < 5" after the text
};

const std::vector<Wizard_Hint>& Wizard_Hints()
{
    static const std::vector<Wizard_Hint> hints{
        {"RPM_Source_Hint", {"RadioGroup_IN_RPM_Source"}},
        {"RPM_Scaler_Hint", {"Button_CFG_RPM_Scaler"}},
        {"Polarity_Pulse_Hint",
         {"Label_CFG_Polarity_Pulse", "Image_CFG_Plius", "Image_CFG_Minus", "Image_CFG_Polarity",
          "CheckBox_CFG_Polarity_Plius", "CheckBox_CFG_Polarity_Minus"}},
        {"SequentInjection_Hint", {"Label_CFG_SequentInjection", "RadioButton_CFG_SequentInjection"}},
        {"NoSequentInjection_Hint", {"Label_CFG_NoSequentInjection", "RadioButton_CFG_NoSequentInjection"}},
        {"Petrol_Pass_Hint", {"Label_IN_Petrol_Pass_ON", "CheckBox_IN_Petrol_Pass_ON"}},
        {"Petrol_Filter_Hint", {"Label_IN_Petrol_Filter_ON", "CheckBox_IN_Petrol_Filter_ON"}},
        {"Button_Inject_Detect_Hint", {"Button_Inject_Detect"}},
        {"PG_Temper_Hint", {"Label_CFG_PG_Temper", "UpDown_CFG_PG_Temper"}},
        {"PG_Pressure_Hint", {"Label_CFG_PG_Pressure", "UpDown_CFG_PG_Pressure"}},
        {"PG_RPM_Hint", {"Label_CFG_PG_RPM", "UpDown_CFG_PG_RPM"}},
        {"PG_Time_Hint", {"Label_CFG_PG_Time", "UpDown_CFG_PG_Time"}},
        {"PG_Delay_Hint", {"Label_CFG_PG_Delay", "UpDown_CFG_PG_Delay"}},
        {"PG_Preheating_Hint", {"Label_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating"}, true},
        {"GP_Pressure_Hint", {"Label_CFG_GP_Pressure", "UpDown_CFG_GP_Pressure"}},
        {"GP_Time_Hint", {"Label_CFG_GP_Time", "UpDown_CFG_GP_Time"}},
    };
    return hints;
}

// Captions that are values or states, not language texts.
bool Keeps_Its_Text(const QString& name)
{
    // IN_Set_Texts walks all child widgets, so without this list a language change could overwrite
    // a status, a date or an e-mail line that other code has filled in.
    static const QStringList names{"Label_Car_File",         "Label_Date_Current_set", "Label_Date_Save_set",
                                   "Label_IN_About_Technic_Email", "Panel_ConnectStatus", "Panel_EngineStatus",
                                   "Panel_ZK_Input"};
    return names.contains(name);
}

// Adds the signs that belong to a control but not to its language text. For Button_IN_Back, "Back"
// becomes "<&Back", while a text such as "&Back" is returned unchanged, without the arrow. For
// Button_IN_Next, "Next" becomes "&Next>".
QString Caption_Of(const QString& name, const QString& text)
{
    // A text that already carries its accelerator is used as it stands.
    const bool marked = text.contains(QLatin1Char('&'));
    if (name == QLatin1String("Button_IN_Back"))
        return marked ? text : QStringLiteral("<&") + text;
    if (name == QLatin1String("Button_IN_Next"))
        return marked ? text : QLatin1Char('&') + text + QLatin1Char('>');
    if (name == QLatin1String("Button_IN_Cancel") || name == QLatin1String("Button_IN_CFG_Load"))
        return marked ? text : QLatin1Char('&') + text;
    // The comparison sign tells the installer on which side of the entered value the condition
    // holds, so it is kept out of the translations.
    if (name == QLatin1String("Label_CFG_PG_Temper") || name == QLatin1String("Label_CFG_PG_Pressure")
        || name == QLatin1String("Label_CFG_PG_RPM"))
        return text + QStringLiteral(" >");
    if (name == QLatin1String("Label_CFG_PG_Preheating"))
        return text + QStringLiteral(" < 5");
    if (name == QLatin1String("Label_CFG_GP_Pressure") || name == QLatin1String("Label_CFG_GP_TempVap"))
        return text + QStringLiteral(" <");
    return text;
}

}  // namespace

const std::vector<Control_Name>& Wizard_Names()
{
    // The names come from the WIZARD_CONTROLS list macro, expanded once on the first call and then
    // shared by reference.
    static const std::vector<Control_Name> names{WIZARD_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// CustomizeWindowHint with no close button hint leaves the title bar without a close button;
// closeEvent handles close requests that arrive in other ways. Build must run before FormCreate,
// which measures the groups that Build makes.
TForm_ZK_Input::TForm_ZK_Input(TForm_ZelmarGAS& main_window)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint),
      main_(main_window)
{
    Form_ZK_Input = this;
    setObjectName(QStringLiteral("Form_ZK_Input"));
    setWindowTitle(QStringLiteral("New car settings"));
    Build();
    FormCreate();
}

TForm_ZK_Input::~TForm_ZK_Input()
{
    // Clears the global only if it still points here, so destroying this object cannot drop a
    // pointer to another one.
    if (Form_ZK_Input == this)
        Form_ZK_Input = nullptr;
    // Steps is released by hand. This runs before the QWidget base destroys the child widgets, so
    // the controls still exist at this point.
    Wizard_Steps_Free(Steps);
}

void TForm_ZK_Input::Build()
{
    // The 100 by 100 size is a placeholder. IN_Init_Form sets the real size once the largest group
    // is known.
    Make(this, Panel_ZK_Input, "Panel_ZK_Input", 0, 0, 100, 100);
    Panel_ZK_Input->Set_Bevel(Panel_Control::Bevel::None);
    QWidget* root = Panel_ZK_Input;
    Make(root, Button_IN_Back, "Button_IN_Back", 0, 0, 89, 30)->setText(QStringLiteral("<&Back"));
    Make(root, Button_IN_Next, "Button_IN_Next", 0, 0, 89, 30)->setText(QStringLiteral("&Next>"));
    Make(root, Button_IN_Cancel, "Button_IN_Cancel", 0, 0, 89, 30)->setText(QStringLiteral("&Cancel"));

    // Names and members are parallel lists and must keep the same order. The position is also the
    // step number less one: Panel_IN_Connect at index 0 is step 1 and Panel_IN_RPM at index 4 is
    // step 5. Inserting a panel shifts the later steps, including the numbers tested in Focus_Ring
    // and IN_Focus_Next.
    const char* panel_names[14] = {"Panel_IN_Connect",       "Panel_IN_Car",         "Panel_IN_Information",
                                   "Panel_IN_Config",        "Panel_IN_RPM",         "Panel_IN_GasType",
                                   "Panel_IN_Inject_Gas",    "Panel_IN_Inject_Petrol", "Panel_IN_Switch_Gas",
                                   "Panel_IN_Switch_Petrol", "Panel_IN_Lambda",      "Panel_IN_MAP",
                                   "Panel_IN_ACB",           "Panel_IN_Level"};
    QWidget** panel_members[14] = {&Panel_IN_Connect,    &Panel_IN_Car,           &Panel_IN_Information,
                                   &Panel_IN_Config,     &Panel_IN_RPM,           &Panel_IN_GasType,
                                   &Panel_IN_Inject_Gas, &Panel_IN_Inject_Petrol, &Panel_IN_Switch_Gas,
                                   &Panel_IN_Switch_Petrol, &Panel_IN_Lambda,     &Panel_IN_MAP,
                                   &Panel_IN_ACB,        &Panel_IN_Level};
    for (int i = 0; i < 14; ++i) {
        // Make writes through the pointer, so the named member and panels_ refer to the same
        // widget. Hiding it explicitly keeps it hidden when the parent is shown, until
        // IN_Show_Step picks it.
        panels_[static_cast<std::size_t>(i)] = Make(root, *panel_members[i], panel_names[i], 7, 7, 100, 100);
        (*panel_members[i])->hide();
    }

    // Step 1: connection and engine.
    Make(Panel_IN_Connect, GroupBox_IN_Connect, "GroupBox_IN_Connect", 0, 0, 360, 120);
    Make(GroupBox_IN_Connect, Label_IN_Prompt_Connect, "Label_IN_Prompt_Connect", 16, 30, 200, 20)
        ->setText(QStringLiteral("Connecting adapter"));
    Make(GroupBox_IN_Connect, Panel_ConnectStatus, "Panel_ConnectStatus", 220, 26, 124, 26);
    Make(GroupBox_IN_Connect, Label_IN_Prompt_Engine, "Label_IN_Prompt_Engine", 16, 76, 200, 20)
        ->setText(QStringLiteral("Engine ON"));
    Make(GroupBox_IN_Connect, Panel_EngineStatus, "Panel_EngineStatus", 220, 72, 124, 26);

    // Step 2: the car.
    Make(Panel_IN_Car, GroupBox_IN_Car, "GroupBox_IN_Car", 0, 0, 480, 300);
    QGroupBox* car = GroupBox_IN_Car;
    Make(car, Label_Car_File, "Label_Car_File", 320, 46, 150, 18);
    // A labelled edit of steps 2 and 3.
    struct Edit_Row {
        QLabel** label;
        const char* label_name;
        QLineEdit** edit;
        const char* edit_name;
    };
    const Edit_Row car_rows[] = {{&Label_Car_Num, "Label_Car_Num", &Edit_Car_Num, "Edit_Car_Num"},
                    {&Label_Car_Model, "Label_Car_Model", &Edit_Car_Model, "Edit_Car_Model"},
                    {&Label_Car_Engine, "Label_Car_Engine", &Edit_Car_Engine, "Edit_Car_Engine"},
                    {&Label_Car_Jet, "Label_Car_Jet", &Edit_Car_Jet, "Edit_Car_Jet"}};
    // Rows are 30 apart, so the four car rows start at 44, 74, 104 and 134, and y ends at 164,
    // where Label_CFG_AutoSave is placed. A fifth row would run into that label. Edits sit 2
    // higher than their labels to line up the text.
    int y = 44;
    for (const auto& row : car_rows) {
        Make(car, *row.label, row.label_name, 16, y, 140, 20);
        Make(car, *row.edit, row.edit_name, 160, y - 2, 150, 22);
        y += 30;
    }
    Make(car, Label_CFG_AutoSave, "Label_CFG_AutoSave", 16, 164, 300, 18);
    Make(car, GroupBox_IN_Car_Date, "GroupBox_IN_Car_Date", 16, 186, 448, 104);
    QGroupBox* dates = GroupBox_IN_Car_Date;
    Make(dates, Label_Date_Current, "Label_Date_Current", 12, 22, 140, 18);
    Make(dates, Label_Date_Current_set, "Label_Date_Current_set", 160, 22, 200, 18);
    Make(dates, Label_Date_Save, "Label_Date_Save", 12, 48, 140, 18);
    Make(dates, Label_Date_Save_set, "Label_Date_Save_set", 160, 48, 200, 18);
    Make(dates, Label_Date_Mounting, "Label_Date_Mounting", 12, 74, 140, 18);
    Make(dates, Edit_Date_Mounting_set, "Edit_Date_Mounting_set", 160, 72, 150, 22);

    // Step 3: the owner and comments.
    Make(Panel_IN_Information, GroupBox_IN_Information, "GroupBox_IN_Information", 0, 0, 480, 300);
    Make(GroupBox_IN_Information, GroupBox_IN_User, "GroupBox_IN_User", 8, 18, 464, 116);
    const Edit_Row user_rows[] = {{&Label_User_Name, "Label_User_Name", &Edit_User_Name, "Edit_User_Name"},
                     {&Label_User_Phone, "Label_User_Phone", &Edit_User_Phone, "Edit_User_Phone"},
                     {&Label_User_Address, "Label_User_Address", &Edit_User_Address, "Edit_User_Address"}};
    // Three rows at 24, 54 and 84; the last edit ends at 104, inside the group's height of 116.
    y = 24;
    for (const auto& row : user_rows) {
        Make(GroupBox_IN_User, *row.label, row.label_name, 12, y, 130, 20);
        Make(GroupBox_IN_User, *row.edit, row.edit_name, 150, y - 2, 300, 22);
        y += 30;
    }
    Make(GroupBox_IN_Information, GroupBox_IN_Comments, "GroupBox_IN_Comments", 8, 140, 464, 152);
    Make(GroupBox_IN_Comments, Memo_Car_Comments, "Memo_Car_Comments", 8, 20, 448, 124);

    // Step 4: start from a file.
    Make(Panel_IN_Config, GroupBox_IN_Config, "GroupBox_IN_Config", 0, 0, 380, 120);
    Make(GroupBox_IN_Config, Label_IN_CFG, "Label_IN_CFG", 16, 28, 350, 20);
    Make(GroupBox_IN_Config, Button_IN_CFG_Load, "Button_IN_CFG_Load", 16, 62, 180, 30);

    // Step 13: the end.
    Make(Panel_IN_ACB, GroupBox_IN_ACB, "GroupBox_IN_ACB", 0, 0, 440, 210);
    Make(GroupBox_IN_ACB, Label_IN_ACB, "Label_IN_ACB", 16, 28, 410, 20);
    Make(GroupBox_IN_ACB, Button_IN_Start_ACB, "Button_IN_Start_ACB", 16, 56, 220, 32);
    // Room for the advice that replaces the wait when the save is not confirmed.
    Make(GroupBox_IN_ACB, Label_IN_ACB_Wait, "Label_IN_ACB_Wait", 16, 98, 410, 76);
    Label_IN_ACB_Wait->setWordWrap(true);
    Label_IN_ACB_Wait->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // These two labels share space with Label_IN_ACB_Wait, which spans 98 to 174 while this one
    // starts at 124. They start hidden, and Data_Saved hides the wait label before it shows them.
    Make(GroupBox_IN_ACB, Label_IN_About_Technic, "Label_IN_About_Technic", 16, 124, 410, 52);
    Label_IN_About_Technic->setWordWrap(true);
    Make(GroupBox_IN_ACB, Label_IN_About_Technic_Email, "Label_IN_About_Technic_Email", 16, 180, 410, 20);
    Label_IN_About_Technic->hide();
    Label_IN_About_Technic_Email->hide();

    // The level sensor's group goes on its own panel: sized with the others, shown by no step.
    Steps = Wizard_Steps_Build({Panel_IN_RPM, Panel_IN_GasType, Panel_IN_Inject_Gas, Panel_IN_Inject_Petrol,
                                Panel_IN_Switch_Gas, Panel_IN_Switch_Petrol, Panel_IN_Lambda, Panel_IN_MAP},
                               Panel_IN_Level);

    // Only prepared here. Data_Saved stops it when the save is confirmed; otherwise
    // Timer_Wait_SaveTimer runs when the interval ends.
    Timer_Wait_Save = new TTimer(this);
    Timer_Wait_Save->setObjectName(QStringLiteral("Timer_Wait_Save"));
    Timer_Wait_Save->Set_Interval(Save_Wait_Ms);
    Timer_Wait_Save->OnTimer = [this] { Timer_Wait_SaveTimer(); };
    // Reports busy during the wait for a save and also during the short delay after injector
    // detection. The lambda reads Timer_Detect_Refresh when called, not when created, so it must
    // not be called before the next statement has made that timer.
    Steps->Wait_Save_Running = [this] { return Timer_Wait_Save->Enabled() || Timer_Detect_Refresh->Enabled(); };
    Timer_Detect_Refresh = new TTimer(this);
    Timer_Detect_Refresh->setObjectName(QStringLiteral("Timer_Detect_Refresh"));
    Timer_Detect_Refresh->Set_Interval(Detect_Refresh_Ms);
    // Switching itself off first makes this a one-shot timer. The wizard may have been closed
    // during the delay, hence the check before redrawing.
    Timer_Detect_Refresh->OnTimer = [this] {
        Timer_Detect_Refresh->Set_Enabled(false);
        if (Wizard_Open)
            IN_Show_Configuration();
    };

    connect(Button_IN_Back, &QPushButton::clicked, this, [this] { Button_IN_BackClick(); });
    connect(Button_IN_Next, &QPushButton::clicked, this, [this] { Button_IN_NextClick(); });
    connect(Button_IN_Cancel, &QPushButton::clicked, this, [this] { Button_IN_CancelClick(); });
    connect(Button_IN_Start_ACB, &QPushButton::clicked, this, [this] { Button_IN_Start_ACBClick(); });
    connect(Button_IN_CFG_Load, &QPushButton::clicked, this, [this] { Button_IN_CFG_LoadClick(); });
    // textChanged also fires when code calls setText, so filling the number from IN_Show_Car_Data
    // runs the same handler as typing does.
    connect(Edit_Car_Num, &QLineEdit::textChanged, this, [this] { Edit_Car_NumChange(); });
    connect(Memo_Car_Comments, &QPlainTextEdit::textChanged, this, [this] { Memo_Car_CommentsChange(); });
    // Each edit stores its text at once; Enter moves on.
    const struct {
        QLineEdit* edit;
        // Pointer to the Configuration member that this edit fills. It is null for the car number,
        // because Edit_Car_NumChange handles that one with its length limit and file name.
        QString Configuration_Class::*field;
        // Target of Enter. The links form two closed rings: the car fields return from the
        // mounting date to the number, and the owner fields return from the address to the name.
        QLineEdit* next;
    } edits[] = {{Edit_Car_Num, nullptr, Edit_Car_Model},
                 {Edit_Car_Model, &Configuration_Class::Car_Model, Edit_Car_Engine},
                 {Edit_Car_Engine, &Configuration_Class::Car_Engine, Edit_Car_Jet},
                 {Edit_Car_Jet, &Configuration_Class::Car_Jet, Edit_Date_Mounting_set},
                 {Edit_Date_Mounting_set, &Configuration_Class::Date_Mounting, Edit_Car_Num},
                 {Edit_User_Name, &Configuration_Class::User_Name, Edit_User_Phone},
                 {Edit_User_Phone, &Configuration_Class::User_Phone, Edit_User_Address},
                 {Edit_User_Address, &Configuration_Class::User_Address, Edit_User_Name}};
    for (const auto& e : edits) {
        if (e.field) {
            // Copied into a local so that the lambda holds the value. Capturing e by reference
            // would leave it pointing into a table that is gone when Build returns.
            auto field = e.field;
            connect(e.edit, &QLineEdit::textChanged, this, [field](const QString& text) { Configuration.*field = text; });
        }
        QLineEdit* next = e.next;
        connect(e.edit, &QLineEdit::returnPressed, this, [next] { next->setFocus(); });
    }
}

// Finds the group on each panel and takes the largest width and height as the common panel size,
// so the window keeps one size through all steps. Call it once, after Build: the margins are added
// to the stored size, so a second call would enlarge the panels again.
void TForm_ZK_Input::FormCreate()
{
    groups_ = {};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        // Direct children come in creation order, so the first is the panel's group. A panel
        // without children gets a null entry, which IN_Show_Step checks for.
        const auto children = panels_[i]->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        groups_[i] = children.isEmpty() ? nullptr : children.first();
        if (groups_[i]) {
            IN_Panel_Width = std::max(IN_Panel_Width, groups_[i]->width());
            IN_Panel_Height = std::max(IN_Panel_Height, groups_[i]->height());
        }
    }
    // Margin around the largest group: if that is 480 by 300, the panels become 496 by 312.
    IN_Panel_Width += 16;
    IN_Panel_Height += 12;
    IN_Init_Form();
}

void TForm_ZK_Input::IN_Init_Form()
{
    IN_Apply_Texts();
    Label_Car_File->clear();
    Label_Date_Current_set->setText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    // Leaves 7 around the panel plus a button row. With panels of 496 by 312 the window is 510 by
    // 363 and the buttons start at 326, which is 7 below the panel's bottom edge at 319.
    Panel_ZK_Input->resize(IN_Panel_Width + 14, IN_Panel_Height + 51);
    const int w = Panel_ZK_Input->width();
    const int top = Panel_ZK_Input->height() - 37;
    // Placed from the right edge in steps of 96, which gives 7 between buttons. At a width of 510
    // they start at 222, 318 and 414, and the last ends 7 short of the edge.
    Button_IN_Back->setGeometry(w - 288, top, 89, 30);
    Button_IN_Next->setGeometry(w - 192, top, 89, 30);
    Button_IN_Cancel->setGeometry(w - 96, top, 89, 30);
    setFixedSize(Panel_ZK_Input->size());
    // Centres the wizard over the main window. This must follow setFixedSize, because it uses the
    // final width and height.
    const QRect main_frame = main_.frameGeometry();
    move(main_frame.center() - QPoint(width() / 2, height() / 2));
    IN_Copy_Enabled(*Steps);
}

// The order matters: fonts first, then texts, then Fit_Captions, since whether a caption fits
// depends on both its font and its words.
void TForm_ZK_Input::IN_Apply_Texts()
{
    Lang_Set_Font_Panel(Panel_ZK_Input);
    Lang_Set_Font_Panel(Panel_ConnectStatus);
    Lang_Set_Font_Panel(Panel_EngineStatus);
    for (QLabel* label : {Label_IN_Prompt_Connect, Label_IN_Prompt_Engine, Label_Car_File, Label_Car_Num,
                          Label_IN_CFG, Label_IN_ACB, Label_IN_ACB_Wait, Label_IN_About_Technic,
                          Label_IN_About_Technic_Email})
        Lang_Set_Font_Label(label);
    // This label belongs to the configuration steps and has no member here, so it is looked up by
    // name and skipped if absent.
    if (auto* prompt = findChild<QLabel*>(QStringLiteral("Label_IN_RPM_Prompt")))
        Lang_Set_Font_Label(prompt);
    Lang_Set_Font_SpeedButton(Button_IN_Start_ACB);
    // The lookups in IN_Set_Texts run between this load and the release below; keep that call
    // inside the pair.
    Lang_Load();
    IN_Set_Texts();
    Lang_Release();
    setWindowTitle(Lang_Text(QStringLiteral("Form_ZK_Input")));
    Lang_Form_Caption(this, QStringLiteral("Form_ZK_Input"));
    // A language's caption wider than its control is set a little smaller.
    Fit_Captions(this);
}

// Walks the child widgets and uses each object name as its language key, so a new control needs no
// code here, just a matching key. It can be run again on a language change, because the texts are
// built from the language entries and not from the captions already shown.
void TForm_ZK_Input::IN_Set_Texts()
{
    for (QWidget* control : findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || Keeps_Its_Text(name))
            continue;
        // Two controls look up under a key other than their name. The scaler button depends on
        // Configuration.RPM_Virtual, so its caption is correct only as of the last run of this
        // method.
        QString key = name;
        if (name == QLatin1String("Label_IN_About_Technic"))
            key = QStringLiteral("Label_Abou_Technic");
        else if (name == QLatin1String("Button_CFG_RPM_Scaler") && Configuration.RPM_Virtual)
            key = QStringLiteral("Button_CFG_RPM_Scaler_V");
        // A choice caption takes precedence over the key worked out above.
        const Choice_Caption* choice = Choice_Caption_Of(name);
        const QString text = choice ? Choice_Caption_Text(*choice) : Lang_Lookup(key);
        // With no translation the control keeps its current caption, for instance the "<&Back" set
        // in Build.
        if (text.isEmpty())
            continue;
        // Group titles skip Caption_Of, as none of its signs apply to them. Widgets of other
        // kinds, such as edits, match no branch and keep their contents.
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(Caption_Of(name, text));
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(Caption_Of(name, text));
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            group->setTitle(text);
    }
    // Without settings the hints are still attached but not shown.
    const bool show = Settings != nullptr && Settings->Show_Hint;
    for (const Wizard_Hint& hint : Wizard_Hints()) {
        QString text = Lang_Lookup(QString::fromLatin1(hint.Key));
        // Repeats the limit that Caption_Of puts on the matching label, so hint and label agree.
        if (hint.Preheating)
            text += QStringLiteral(" < 5");
        for (const char* name : hint.Controls) {
            if (auto* control = findChild<QWidget*>(QString::fromLatin1(name))) {
                Set_Hint(control, Hint_Text(QString(), text));
                Set_Show_Hint(control, show);
            }
        }
    }
    IN_Set_Help_Cursor();
}

// Marks the controls that have a hint with the question-mark cursor. When hints are off,
// unsetCursor is used rather than a fixed arrow, so the control takes its parent's cursor again.
void TForm_ZK_Input::IN_Set_Help_Cursor()
{
    const bool help = Settings != nullptr && Settings->Show_Hint;
    for (const Wizard_Hint& hint : Wizard_Hints())
        for (const char* name : hint.Controls)
            if (auto* control = findChild<QWidget*>(QString::fromLatin1(name))) {
                if (help)
                    control->setCursor(Qt::WhatsThisCursor);
                else
                    control->unsetCursor();
            }
}

// Hides all panels first, so at most one is visible. A step outside 1 to IN_Step_Count leaves the
// area empty instead of reading past the arrays.
void TForm_ZK_Input::IN_Show_Step()
{
    for (QWidget* panel : panels_)
        panel->hide();
    if (IN_Step < 1 || IN_Step > IN_Step_Count)
        return;
    const auto i = static_cast<std::size_t>(IN_Step - 1);
    QWidget* panel = panels_[i];
    panel->setGeometry(7, 7, IN_Panel_Width, IN_Panel_Height);
    // Centres the group: one of 360 by 120 on a panel of 496 by 312 goes to 68, 96.
    if (QWidget* group = groups_[i])
        group->move((IN_Panel_Width - group->width()) / 2, (IN_Panel_Height - group->height()) / 2);
    panel->show();
}

// Step 1 just waits for the link and the engine, so it is skipped when both are there already. In
// that case the petrol mode command is queued before step 2 appears.
void TForm_ZK_Input::IN_Start()
{
    if (ECU_Connected && Engine_Running) {
        Queue_Pending_Command(Cmd_Petrol_Mode);
        Button_IN_Next->setEnabled(true);
        IN_Step = 2;
    } else {
        IN_Step = 1;
    }
    IN_Show_Step();
}

// Without a link the engine state is unknown, so the engine panel shows "off" as well and Next is
// blocked. With a link the engine panel and Next are left alone, since Engine_Status decides them.
void TForm_ZK_Input::IN_Show_Connect_Status()
{
    if (ECU_Connected) {
        Status_Panel(Panel_ConnectStatus, Lime, Blue, QStringLiteral("Panel_ConnectStatus_Connect"));
        // The plus sign is black from Firmware_NoSequent_Polarity upwards and grey for older
        // firmware.
        IN_Draw_Plus_Sign(*Steps, ECU_Version >= Firmware_NoSequent_Polarity ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80));
        return;
    }
    Status_Panel(Panel_ConnectStatus, Red, White, QStringLiteral("Panel_ConnectStatus_Not_Connect"));
    Button_IN_Next->setEnabled(false);
    Status_Panel(Panel_EngineStatus, Red, White, QStringLiteral("Error_Engine_off"));
}

// Fills steps 2 and 3 from the settings and the record. The setText calls trigger the edits' own
// handlers, which write the same values back into Configuration and so change nothing there.
void TForm_ZK_Input::IN_Show_Car_Data()
{
    const Configuration_Class& c = Configuration;
    // The file the settings name, not a number the record may hold from the ECU.
    // The same number in the file's own letter case is no new number: retyping
    // it would ask again whether to overwrite the file the wizard writes.
    const QString number = Settings ? Car_Num_Of_File_Name(Settings->CFG_File_Name) : QString();
    // A file number "ab12" against "AB12" in the edit counts as equal and leaves the edit alone. A
    // real difference runs Edit_Car_NumChange, which marks the number as changed.
    if (Edit_Car_Num->text().compare(number, Qt::CaseInsensitive) != 0)
        Edit_Car_Num->setText(number);
    Edit_Car_Model->setText(c.Car_Model);
    Edit_Car_Engine->setText(c.Car_Engine);
    Edit_Car_Jet->setText(c.Car_Jet);
    Label_Date_Save_set->setText(c.Date_Save);
    Edit_Date_Mounting_set->setText(c.Date_Mounting);
    Edit_User_Name->setText(c.User_Name);
    Edit_User_Phone->setText(c.User_Phone);
    Edit_User_Address->setText(c.User_Address);
    const QString comments = c.Car_Comments;
    // Without the blocker, setPlainText would run Memo_Car_CommentsChange and store the converted
    // text back into the record merely because it was displayed.
    const QSignalBlocker quiet(Memo_Car_Comments);
    Memo_Car_Comments->setPlainText(Car_Comments_From_File(comments));
}

void TForm_ZK_Input::IN_Show_Configuration()
{
    // The car data is filled here and the other steps by the free function of the same name. The
    // leading :: is needed, as the plain name would call this method again without end.
    IN_Show_Car_Data();
    ::IN_Show_Configuration(*Steps);
}

// Nothing but the number can be entered until a number is given. Edit_Car_Num is left out of the
// list, or an emptied number could not be typed again.
void TForm_ZK_Input::IN_Enable_Car_Fields(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             Label_Car_Model, Edit_Car_Model, Label_Car_Engine, Edit_Car_Engine, Label_Car_Jet, Edit_Car_Jet,
             Label_Date_Mounting, Edit_Date_Mounting_set, Label_User_Name, Edit_User_Name, Label_User_Phone,
             Edit_User_Phone, Label_User_Address, Edit_User_Address, Memo_Car_Comments})
        w->setEnabled(on);
}

// Compares the typed number with the record's number and the files present, then shows the result
// beside the edit. It returns the language key of that result, which is empty when there is
// nothing to say and the label is hidden.
QString TForm_ZK_Input::IN_Car_File_State()
{
    const QString text = Edit_Car_Num->text();
    const Car_File_Look look = Car_File_State_Of(text, Configuration.Car_Num, Wizard_Car_File_Exists(text));
    // Takes back the mark that Edit_Car_NumChange has just set when the look reports the number as
    // the current one.
    if (look.Current)
        Car_Num_Changed = false;
    Label_Car_File->setVisible(!look.Key.isEmpty());
    if (!look.Key.isEmpty()) {
        Label_Car_File->setText(Lang_Text(look.Key));
        Set_Palette_Colour(Label_Car_File, QPalette::WindowText, look.Colour);
    }
    return look.Key;
}

// FormKeyDown asks this to tell a typed letter from a shortcut. A new text field in the wizard has
// to be added here, or typing Y, L, G or J in it would act as a command.
bool TForm_ZK_Input::IN_Edit_Focused() const
{
    const QWidget* focus = QApplication::focusWidget();
    for (const QWidget* w : {static_cast<QWidget*>(Edit_Car_Num), static_cast<QWidget*>(Edit_Car_Model),
                             static_cast<QWidget*>(Edit_Car_Engine), static_cast<QWidget*>(Edit_Car_Jet),
                             static_cast<QWidget*>(Edit_Date_Mounting_set), static_cast<QWidget*>(Edit_User_Name),
                             static_cast<QWidget*>(Edit_User_Phone), static_cast<QWidget*>(Edit_User_Address),
                             static_cast<QWidget*>(Memo_Car_Comments)})
        if (focus == w)
            return true;
    return false;
}

namespace {

// The focus rings of steps 2 and 3, in Next order.
std::vector<QWidget*> Focus_Ring(const TForm_ZK_Input& w)
{
    if (IN_Step == 2)
        return {w.Edit_Car_Num, w.Edit_Car_Model, w.Edit_Car_Engine, w.Edit_Car_Jet, w.Edit_Date_Mounting_set};
    // The comments box is not part of the ring, so the arrow keys do not move to it.
    if (IN_Step == 3)
        return {w.Edit_User_Name, w.Edit_User_Phone, w.Edit_User_Address};
    return {};
}

void Move_Focus(const TForm_ZK_Input& w, int direction)
{
    const std::vector<QWidget*> ring = Focus_Ring(w);
    if (ring.empty())
        return;
    const auto n = static_cast<int>(ring.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (ring[static_cast<std::size_t>(i)] == QApplication::focusWidget())
            at = i;
    // When no ring member has the focus, either direction starts at the first. Otherwise it wraps
    // round: with five fields, going back from 0 gives (0 - 1 + 5) % 5 = 4. Adding n avoids the
    // negative remainder that C++ would give.
    const int next = at < 0 ? 0 : (at + direction + n) % n;
    ring[static_cast<std::size_t>(next)]->setFocus();
}

}  // namespace

void TForm_ZK_Input::IN_Focus_Next()
{
    // Step 5 has no ring of edits; its single target is the RPM source choice, which is built with
    // the configuration steps.
    if (IN_Step == 5) {
        if (auto* source = findChild<QWidget*>(QStringLiteral("RadioGroup_IN_RPM_Source")))
            source->setFocus();
        return;
    }
    Move_Focus(*this, 1);
}

void TForm_ZK_Input::IN_Focus_Prev()
{
    Move_Focus(*this, -1);
}

void TForm_ZK_Input::Sync_RPM_Set()
{
    // The wizard's "Set" button starts as the page's (opening the wizard closes the RPM window).
    auto* own = findChild<Speed_Button*>(QStringLiteral("Button_CFG_RPM_set"));
    // Copies the button state one way, from the main window to the wizard, and does nothing if
    // either button does not exist.
    if (own && main_.CFG.Button_CFG_RPM_set)
        own->Set_Down(main_.CFG.Button_CFG_RPM_set->Down());
}

// Runs on each change of the number, typed or set by code. It updates the flags, the file name in
// the settings, the enabled fields and the file state label, in that order.
void TForm_ZK_Input::Edit_Car_NumChange()
{
    const QString text = Edit_Car_Num->text();
    Car_Num_Set = !text.isEmpty();
    Car_Num_Changed = Car_Num_Set;
    if (text.size() > Car_Num_Max_Length) {
        // This setText enters the method again with the shortened text, and that inner call does
        // the full work. The outer call must return at once, or it would carry on with the
        // overlong number.
        Edit_Car_Num->setText(text.left(Car_Num_Max_Length));  // changes again
        return;
    }
    // An empty number names no file; one the validator refuses is told when it would be written.
    if (Car_Num_Set && Settings) {
        const QString name = Car_Number_File_Name(text);
        // A refused number leaves the previous file name in the settings, so the name there may
        // belong to an earlier text than the one in the edit.
        if (!name.isEmpty())
            Settings->CFG_File_Name = name;
    }
    IN_Enable_Car_Fields(Car_Num_Set);
    // Must come after Car_Num_Changed is set above, because it may clear the flag again.
    IN_Car_File_State();
}

void TForm_ZK_Input::Memo_Car_CommentsChange()
{
    Store_Car_Comments(Memo_Car_Comments->toPlainText());
}

// Arrows and Escape work everywhere, even inside an edit; the letters act only while no edit has
// the focus, so they can still be typed. The click helper tests the enabled state, so a blocked
// Back, Next or Cancel cannot be reached by keyboard.
void TForm_ZK_Input::FormKeyDown(int key)
{
    const bool edit = IN_Edit_Focused();
    const auto click = [](QPushButton* b) {
        if (b->isEnabled())
            b->click();
    };
    if (key == Qt::Key_Left || (!edit && key == Qt::Key_Y))
        click(Button_IN_Back);
    else if (key == Qt::Key_Right || (!edit && key == Qt::Key_L))
        click(Button_IN_Next);
    else if (key == Qt::Key_Up)
        IN_Focus_Prev();
    else if (key == Qt::Key_Down)
        IN_Focus_Next();
    else if (!edit && key == Qt::Key_G)
        Button_IN_CFG_LoadClick();
    else if (key == Qt::Key_Escape || (!edit && key == Qt::Key_J))
        click(Button_IN_Cancel);
}

// Entry point for link events. Connected changes the panel but does not release Next; that waits
// for Engine_Status to report a running engine.
void TForm_ZK_Input::Link_Event(Wizard_Link_Event event)
{
    switch (event) {
    case Wizard_Link_Event::Connected:
        Status_Panel(Panel_ConnectStatus, Lime, Blue, QStringLiteral("Panel_ConnectStatus_Connect"));
        break;
    case Wizard_Link_Event::Disconnected:
        Cancel_For_Lost_Link();
        break;
    case Wizard_Link_Event::Step_Back:
        // From step 2 this goes to step 1 and then disables Back; at step 1 the step stays as it
        // is. Next is enabled again because the step being left may have blocked it.
        if (IN_Step > 1) {
            Button_IN_Next->setEnabled(true);
            --IN_Step;
            IN_Show_Step();
        }
        if (IN_Step == 1)
            Button_IN_Back->setEnabled(false);
        break;
    case Wizard_Link_Event::Copy_Enabled:
        IN_Copy_Enabled(*Steps);
        break;
    }
}

void TForm_ZK_Input::Engine_Status(bool running)
{
    if (running)
        Status_Panel(Panel_EngineStatus, Lime, Blue, QStringLiteral("Error_Engine_on"));
    else
        Status_Panel(Panel_EngineStatus, Red, White, QStringLiteral("Error_Engine_off"));
    // The engine gates Next at step 1 alone. At later steps a stopped engine changes the panel's
    // look but leaves Next as it is.
    if (IN_Step == 1)
        Button_IN_Next->setEnabled(running);
}

// Called when the save is confirmed. It ends the wait and gives the buttons back: Start only if
// the link is still up, Back only beyond step 1.
void TForm_ZK_Input::Data_Saved()
{
    // Stopped first, so that the timeout does not run after a save that has succeeded.
    Timer_Wait_Save->Set_Enabled(false);
    Button_IN_Start_ACB->setEnabled(ECU_Connected);
    Label_IN_ACB_Wait->hide();
    Button_IN_Back->setEnabled(IN_Step > 1);
    Button_IN_Cancel->setEnabled(true);
    if (Settings && Settings->Tech_Box_Show) {
        Label_IN_About_Technic->show();
        Label_IN_About_Technic_Email->setText(Settings->Tech_Box_Name);
        Label_IN_About_Technic_Email->show();
    }
}

void TForm_ZK_Input::Show_Current_RPM(int rpm)
{
    IN_Show_Current_RPM(*Steps, rpm);
}

void TForm_ZK_Input::Inject_Detect_Result()
{
    // Detection can report after the wizard has been closed; the result is then not drawn.
    if (Wizard_Open)
        IN_Show_Injection_Kind(*Steps);
}

// Releases the detect button and schedules a redraw of the configuration. The button is released
// even when the wizard is closed, so it is not found pressed on the next opening.
void TForm_ZK_Input::Inject_Detect_Closed()
{
    if (auto* detect = findChild<QAbstractButton*>(QStringLiteral("Button_Inject_Detect"))) {
        // The button is reset to match a detection that has already ended, so its signals are held
        // back and no handler takes this for a click.
        const QSignalBlocker quiet(detect);
        detect->setChecked(false);
    }
    if (!Wizard_Open)
        return;  // cancelled or disconnected meanwhile: nothing to show
    // While this timer runs, Wait_Save_Running answers true, so the steps see the wizard as busy
    // until the redraw.
    Timer_Detect_Refresh->Set_Interval(Detect_Refresh_Ms);
    Timer_Detect_Refresh->Set_Enabled(true);
}

void TForm_ZK_Input::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The native window exists only once the widget has been created on screen, so the key filter
    // is installed here and not in the constructor. If Qt has made a new native window since, the
    // filter moves over to it.
    QWindow* native = windowHandle();
    if (native && native != key_window_) {
        if (key_window_)
            key_window_->removeEventFilter(this);
        native->installEventFilter(this);
        key_window_ = native;
    }
}

bool TForm_ZK_Input::eventFilter(QObject* watched, QEvent* event)
{
    // Filtering at the native window sees a key before it goes to the focused widget, so shortcuts
    // work whichever control has the focus. The key is not consumed: the base call returns false
    // and the widget still receives it.
    if (watched == key_window_ && event->type() == QEvent::KeyPress)
        FormKeyDown(static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(watched, event);
}

void TForm_ZK_Input::closeEvent(QCloseEvent* event)
{
    // No close button: a close request is Cancel, while Cancel may be used.
    event->ignore();
    // The event is already ignored, so closing is left to the Cancel handler. While asking_ is
    // set, a further close request does not start a second Cancel.
    if (isVisible() && Button_IN_Cancel->isEnabled() && !asking_)
        Button_IN_CancelClick();
}

// With on set, main_window must not be null, since the callbacks use it and the wizard without a
// check. Binding again reuses the existing wizard and simply sets the callbacks anew.
void Bind_Wizard_Window(bool on, TForm_ZelmarGAS* main_window)
{
    if (on) {
        // The result of new is not kept here because the constructor stores itself in
        // Form_ZK_Input, which is read next.
        if (!Form_ZK_Input && main_window)
            new TForm_ZK_Input(*main_window);
        TForm_ZK_Input* w = Form_ZK_Input;
        View_Steps.IN_Hide_New_Car_Panel = [main_window] { IN_Hide_New_Car_Panel(*main_window); };
        View_Steps.Open_Step_By_Step = [w] { w->Open(); };
        View_Steps.Wizard_Inject_Detect_Result = [w] { w->Inject_Detect_Result(); };
        View_Steps.Wizard_Inject_Detect_Closed = [w] { w->Inject_Detect_Closed(); };
        return;
    }
    // The callbacks hold plain pointers to the wizard and the main window, so they are cleared
    // before the wizard is deleted.
    View_Steps.IN_Hide_New_Car_Panel = nullptr;
    View_Steps.Open_Step_By_Step = nullptr;
    View_Steps.Wizard_Inject_Detect_Result = nullptr;
    View_Steps.Wizard_Inject_Detect_Closed = nullptr;
    Wizard_Open = false;
    // The destructor resets Form_ZK_Input, so a later bind creates a new wizard. Deleting a null
    // pointer is harmless, so unbinding twice works.
    delete Form_ZK_Input;
}
