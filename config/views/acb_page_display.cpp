// The AutoCalibration page's set-up and what it shows: the script and its
// translated name, the group editor's steps, the step times, the lock of the
// controls during a run, the lambda diagram and the live row.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

#include "config/acb_actions.h"
#include "config/acb_adjust.h"
#include "config/acb_page_view.h"
#include "config/acb_script.h"
#include "config/acb_state.h"
#include "config/config_file_store.h"
#include "record/configuration_record.h"
#include "config/views/acb_page_handlers.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/user_message.h"
#include "frame/views/digit_display.h"
#include "frame/views/image_control.h"
#include "frame/views/main_controls.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/frame_controls.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "platform/views/vcl_controls.h"

namespace {

// The prompt's background while it asks for a start; ACB_Page_Setup paints the same 255, 128, 128
// as a literal, so the two must change together.
const QColor Light_Red(255, 128, 128);
// The untranslated value Settings->ACB_SCR_Type holds for the user's own script. Comparisons need
// this form, not the caption in the list, which changes with the language.
const QString Another = QStringLiteral("ANOTHER");
// The built-in script records, then "ANOTHER".
int Builtin_Count() { return ACB_SCR_Count; }
// The built-in records fill rows 0 to ACB_SCR_Count - 1, so the count is also the row of the entry
// added after them: with five records, "ANOTHER" is row 5.
int Another_Item() { return ACB_SCR_Count; }

// Steps count from 1, the array from 0: step 1 is buttons[0]. Any n outside 1 to 6 gives null, so
// test the result before using it directly.
Speed_Button* Step_Button(Acb_View& v, int n)
{
    Speed_Button* const buttons[] = {v.Button_ACB_SCR_Step1, v.Button_ACB_SCR_Step2, v.Button_ACB_SCR_Step3,
                                     v.Button_ACB_SCR_Step4, v.Button_ACB_SCR_Step5, v.Button_ACB_SCR_Step6};
    return n >= 1 && n <= 6 ? buttons[n - 1] : nullptr;
}

QLabel* Step_Label(Acb_View& v, int n)
{
    QLabel* const labels[] = {v.Label_ACB_SCR_Step1, v.Label_ACB_SCR_Step2, v.Label_ACB_SCR_Step3,
                              v.Label_ACB_SCR_Step4, v.Label_ACB_SCR_Step5, v.Label_ACB_SCR_Step6};
    return n >= 1 && n <= 6 ? labels[n - 1] : nullptr;
}

// A label does not paint its Window palette colour by itself; without setAutoFillBackground the
// new colour would not be seen.
void Prompt_Colour(Acb_View& v, const QColor& colour)
{
    if (!v.Label_ACB_Prompt)
        return;
    v.Label_ACB_Prompt->setAutoFillBackground(true);
    Set_Palette_Colour(v.Label_ACB_Prompt, QPalette::Window, colour);
}

// The injector count the scripts know: 7 counts as 6 (the page skips 7).
int Script_Cylinders()
{
    return ACB_Group_Count(Configuration.Inject_Num);
}

// Whether the adjustment tab may be opened: not with mono injection, not with 8 injectors, and not
// on a connected ECU with too old a firmware.
bool Adjustment_Allowed()
{
    if (Configuration.MonoInject || Configuration.Inject_Num == 8)
        return false;
    // The version counts only while an ECU is connected; offline the tab stays open to the user
    // whatever version was read last.
    return !(ECU_Connected && ECU_Version < Firmware_ACB_Adjustment);
}

}  // namespace

// ---- enable and lock family ----

void ACB_Enable_Pause(bool on)
{
    // The casts give the braced list one element type; without them the mix of widget classes does
    // not compile. The lists below follow the same pattern.
    if (Acb_View* v = View_ACB)
        for (QWidget* c : {static_cast<QWidget*>(v->Label_ACB_Pause), static_cast<QWidget*>(v->Label_ACB_Pause_Dim),
                           static_cast<QWidget*>(v->Edit_ACB_Pause), static_cast<QWidget*>(v->UpDown_ACB_Pause)})
            Enable_Control(c, on);
}

void ACB_Enable_Stabil_Time(bool on)
{
    if (Acb_View* v = View_ACB)
        for (QWidget* c : {static_cast<QWidget*>(v->Label_ACB_StabilizationTime),
                           static_cast<QWidget*>(v->Label_ACB_Stabil_Time_Dim),
                           static_cast<QWidget*>(v->Edit_ACB_Stabil_Time), static_cast<QWidget*>(v->UpDown_ACB_Stabil_Time)})
            Enable_Control(c, on);
}

void ACB_Enable_Compar_Range(bool on)
{
    if (Acb_View* v = View_ACB)
        for (QWidget* c : {static_cast<QWidget*>(v->Label_ACB_CompareRange),
                           static_cast<QWidget*>(v->Label_ACB_Compar_Range_Dim),
                           static_cast<QWidget*>(v->Edit_ACB_Compar_Range),
                           static_cast<QWidget*>(v->UpDown_ACB_Compar_Range)})
            Enable_Control(c, on);
}

void ACB_Enable_Lambda_Group(bool on)
{
    if (Acb_View* v = View_ACB)
        for (QWidget* c : {static_cast<QWidget*>(v->GroupBox_Lambda_function),
                           static_cast<QWidget*>(v->RadioButton_ACB_Lambda), static_cast<QWidget*>(v->Label_ACB_Lambda),
                           static_cast<QWidget*>(v->RadioButton_ACB_not_Lambda),
                           static_cast<QWidget*>(v->Label_ACB_not_Lambda),
                           static_cast<QWidget*>(v->Label_ACB_Lambda_Diagram)})
            Enable_Control(c, on);
}

void ACB_Enable_Step_Buttons(bool on)
{
    if (Acb_View* v = View_ACB)
        for (int n = 1; n <= 6; ++n)
            Enable_Control(Step_Button(*v, n), on);
}

void ACB_Show_Step_Buttons(bool on)
{
    if (Acb_View* v = View_ACB)
        for (int n = 1; n <= 6; ++n)
            Show_Control(Step_Button(*v, n), on);
}

// Lifts the step buttons without touching ACB_Current_Step: the step whose times are shown stays
// the current one.
void ACB_Step_Buttons_Up()
{
    if (Acb_View* v = View_ACB)
        for (int n = 1; n <= 6; ++n)
            if (Speed_Button* b = Step_Button(*v, n))
                b->Set_Down(false);
}

// Locks (false) or frees (true) what could change the set-up under a run: the work mode and input
// buttons, the Configuration and Calibration tabs, and the page's own choices. The Start button is
// not in the lists; its state belongs to the lock updated at the end. The step time edits are left
// as they are.
void ACB_Enable_Controls(bool on)
{
    Acb_View* v = View_ACB;
    if (!v)
        return;
    QWidget* const neighbours[] = {
        View_Frame ? View_Frame->Button_WorkMode : nullptr, View_Frame ? View_Frame->Button_Input : nullptr,
        Main_Control(QStringLiteral("TabSheet_Configuration")), Main_Control(QStringLiteral("TabSheet_Calibration"))};
    for (QWidget* c : neighbours)
        Enable_Control(c, on);
    for (QWidget* c : {static_cast<QWidget*>(v->Button_ACB_Script), static_cast<QWidget*>(v->PageControl_ACB),
                       static_cast<QWidget*>(v->CheckBox_ACB_Animate), static_cast<QWidget*>(v->Label_ACB_Animate),
                       static_cast<QWidget*>(v->CheckBox_ACB_Default_CLB),
                       static_cast<QWidget*>(v->Label_ACB_Default_CLB)})
        Enable_Control(c, on);
    ACB_Enable_Lambda_Group(on);
    ACB_Start_Lock_Update();
}

// Opens the group editor for the user's own script, or closes it. Closing also disables the script
// list, the animation box and the default calibration box, so a caller that wants them usable with
// a built-in script must enable them again afterwards, as ACB_Script_Changed does.
void ACB_Enable_Script_Controls(bool on)
{
    Acb_View* v = View_ACB;
    if (!v)
        return;
    for (QWidget* c :
         {static_cast<QWidget*>(v->GroupBox_ACB_SCR_Inject), static_cast<QWidget*>(v->Label_ACB_SCR),
          static_cast<QWidget*>(v->Edit_ACB_SCR_Inject), static_cast<QWidget*>(v->UpDown_ACB_SCR_Inject),
          static_cast<QWidget*>(v->GroupBox_ACB_SCR_Add), static_cast<QWidget*>(v->Button_ACB_SCR_Add_plius),
          static_cast<QWidget*>(v->Button_ACB_SCR_Add_Symbol), static_cast<QWidget*>(v->GroupBox_ACB_SCR_Clear),
          static_cast<QWidget*>(v->Button_ACB_SCR_Clear_All), static_cast<QWidget*>(v->Button_ACB_SCR_Clear_Symbol),
          static_cast<QWidget*>(v->Button_ACB_SCR_Default), static_cast<QWidget*>(v->ComboBox_ACB_Script),
          static_cast<QWidget*>(v->CheckBox_ACB_Animate), static_cast<QWidget*>(v->Label_ACB_Animate),
          static_cast<QWidget*>(v->CheckBox_ACB_Default_CLB), static_cast<QWidget*>(v->Label_ACB_Default_CLB)})
        Enable_Control(c, on);
    ACB_Enable_Step_Buttons(on);
    // The flag also shows or hides all six step buttons, whatever the script's length.
    // ACB_Edit_Script has to follow where a script is shown, to leave one button per group; the
    // adjustment tab skips it and the buttons stay hidden.
    ACB_Show_Step_Buttons(on);
}

void ACB_Show_Calibration_Controls(bool visible)
{
    if (Acb_View* v = View_ACB)
        for (QWidget* c : {static_cast<QWidget*>(v->GroupBox_ACB_SCR_Inject),
                           static_cast<QWidget*>(v->GroupBox_Lambda_function),
                           static_cast<QWidget*>(v->Label_ACB_Script_Mode), static_cast<QWidget*>(v->ComboBox_ACB_Script)})
            Show_Control(c, visible);
}

// Sets the controls for the adjustment tab. It has one pause and one stabilization time for the
// whole run, so those edits are freed, while the compare range, the lambda choice and the script
// editor go off.
void ADJ_Page_Enable_Controls()
{
    Acb_View* v = View_ACB;
    if (!v)
        return;
    for (QWidget* c : {View_Frame ? static_cast<QWidget*>(View_Frame->Button_WorkMode) : nullptr,
                       View_Frame ? static_cast<QWidget*>(View_Frame->Button_Input) : nullptr,
                       Main_Control(QStringLiteral("TabSheet_Configuration")),
                       Main_Control(QStringLiteral("TabSheet_Calibration")), static_cast<QWidget*>(v->Button_ACB_Script),
                       static_cast<QWidget*>(v->PageControl_ACB)})
        Enable_Control(c, true);
    ACB_Step_Buttons_Up();
    ACB_Enable_Pause(true);
    ACB_Enable_Stabil_Time(true);
    ACB_Enable_Compar_Range(false);
    // This takes the animation and default calibration boxes with it and hides the step buttons.
    ACB_Enable_Script_Controls(false);
    ACB_Enable_Lambda_Group(false);
    ACB_Start_Lock_Update();
}

// ---- script names and list ----

QString ACB_Script_Caption(const QString& name)
{
    // The left column must match the record names exactly, since it is compared with them; the
    // right column holds the keys of the language lists. A name without a row here is shown
    // untranslated.
    static const std::pair<const char*, const char*> keys[] = {
        {"Default", "ACB_SCR_Default"},
        {"Only OFFSET calibration", "ACB_SCR_Only_OffSet"},
        {"Fast calibration", "ACB_SCR_Fast_calibration"},
        {"Fast calibration with bad lambda", "ACB_SCR_Fast_Bad_Lambda"},
        {"High R.P.M. calibration", "ACB_SCR_On_raised_RPM"},
        {"ANOTHER", "ACB_SCR_ANOTHER"},
    };
    // The names are English already, so English needs no lookup, and missing settings are treated
    // the same way.
    if (!Settings || Settings->Language == QStringLiteral("English"))
        return name;
    for (const auto& [known, key] : keys) {
        if (name == QLatin1String(known)) {
            // A key without a text in the loaded language falls back to the English name, so the
            // list gets no blank rows.
            const QString text = Lang_Text(QLatin1String(key));
            return text.isEmpty() ? name : text;
        }
    }
    return name;
}

void ACB_Show_Script_Name()
{
    Acb_View* v = View_ACB;
    if (!v || !v->ComboBox_ACB_Script || !Settings)
        return;
    QComboBox* box = v->ComboBox_ACB_Script;
    // The row is set here to mirror the settings; with signals blocked, no listener takes that for
    // a new choice.
    const QSignalBlocker blocker(box);
    // Compares record names, not captions, so the match holds in every language. The count test
    // covers a list that is not filled yet.
    for (int i = 0; i < Builtin_Count(); ++i)
        if (ACB_SCR_Record_Name(i) == Settings->ACB_SCR_Type && i < box->count())
            box->setCurrentIndex(i);
    // "ANOTHER" keeps the selection and shows its own caption.
    if (box->isEditable())
        box->setEditText(ACB_Script_Caption(Settings->ACB_SCR_Type));
    else if (Settings->ACB_SCR_Type == Another && box->count() > Another_Item())
        box->setCurrentIndex(Another_Item());
}

void ACB_Fill_Script_List()
{
    Acb_View* v = View_ACB;
    if (!v || !v->ComboBox_ACB_Script || !Settings)
        return;
    QComboBox* box = v->ComboBox_ACB_Script;
    {
        // An empty box changes its current row when it gets its first item, so the refill is kept
        // silent. The rows must go in record order, because ACB_Script_Changed uses the chosen row
        // as the record number.
        const QSignalBlocker blocker(box);
        box->clear();
        for (int row = 0; row < Builtin_Count(); ++row)
            box->addItem(ACB_Script_Caption(ACB_SCR_Record_Name(row)));
        box->addItem(ACB_Script_Caption(Another));
    }
    Set_Text(v->Label_ACB_SCR_Type, ACB_Script_Caption(Settings->ACB_SCR_Type));
    // Clearing the box lost the selection; this restores it from Settings.
    ACB_Show_Script_Name();
}

// ---- steps ----

void ACB_Select_Step(bool enable, int step)
{
    // Makes a step current and shows its times. With enable false the times can be read but not
    // edited. A step outside 1 to 6 changes nothing, so ACB_Current_Step keeps its last valid
    // value, and the time handlers write into the step it names.
    Acb_View* v = View_ACB;
    if (!v || !Settings || step < 1 || step > 6)
        return;
    ACB_Current_Step = static_cast<std::uint8_t>(step);
    ACB_Enable_Pause(enable);
    ACB_Enable_Stabil_Time(enable);
    ACB_Enable_Compar_Range(enable);
    // Times are stored in milliseconds and shown in whole seconds: 10500 shows as 10. Showing does
    // not write back, so the stored 10500 stays until the user clicks the control. The compare
    // range below is shown as stored.
    Set_Position(v->UpDown_ACB_Pause, Settings->ACB_Pause_Step[step] / 1000);
    Set_Position(v->UpDown_ACB_Stabil_Time, Settings->ACB_Stabil_Step[step] / 1000);
    Set_Position(v->UpDown_ACB_Compar_Range, Settings->ACB_Compar_Step[step]);
}

// Brings the calibration controls in line with Settings. It may run during a calibration too, but
// then leaves before the prompt and ACB_Default_Last_Gas.
void ACB_Show_Page()
{
    Acb_View* v = View_ACB;
    if (!v || !Settings)
        return;
    const Settings_Class& s = *Settings;
    ACB_Show_Script_Name();
    ACB_Step_Buttons_Up();
    // Step 1's times are shown but locked until the user presses a step button.
    ACB_Select_Step(false, 1);
    if (v->UpDown_ACB_SCR_Inject)
        v->UpDown_ACB_SCR_Inject->Set_Max(ACB_Group_Count(s.ACB_Cylinders));
    Set_Text(v->Label_ACB_SCR, s.ACB_Script);
    {
        // The boxes' toggled handlers write into Settings; blocked, showing a value does not come
        // back as a user's change.
        const QSignalBlocker animate(v->CheckBox_ACB_Animate);
        const QSignalBlocker clb(v->CheckBox_ACB_Default_CLB);
        Set_Checked(v->CheckBox_ACB_Animate, s.ACB_Animate);
        Set_Checked(v->CheckBox_ACB_Default_CLB, s.ACB_Default_CLB);
    }
    if (v->RadioButton_ACB_Lambda && v->RadioButton_ACB_not_Lambda) {
        // Checking one radio unchecks the other, so both are blocked. Lambda_Choice therefore does
        // not run, and the two images have to be switched by hand below.
        const QSignalBlocker a(v->RadioButton_ACB_Lambda);
        const QSignalBlocker b(v->RadioButton_ACB_not_Lambda);
        (s.ACB_Lambda ? v->RadioButton_ACB_Lambda : v->RadioButton_ACB_not_Lambda)->setChecked(true);
    }
    Show_Control(v->Image_ACB_Lambda_Normal, s.ACB_Lambda);
    Show_Control(v->Image_ACB_not_Lambda, !s.ACB_Lambda);
    Set_Text(v->Label_ACB_SCR_Type, ACB_Script_Caption(s.ACB_SCR_Type));
    Set_Text(v->Label_ACB_SCR_Order, s.ACB_Script);
    // During a run the prompt and the run's target belong to the run.
    if (ACB_Running)
        return;
    // Lambda_Choice sets the same pair, 20 and 12; change both places together.
    ACB_Default_Last_Gas = s.ACB_Lambda ? 20 : 12;
    Set_Text(v->Label_ACB_Prompt, Lang_Text(QStringLiteral("ACB_Prompt_Start")));
    Prompt_Colour(*v, Light_Red);
}

// The pause and stabilization controls serve both tabs. Here they take the adjustment's times, in
// seconds from milliseconds (10000 shows as 10); ACB_Show_Page puts the calibration step's times
// back.
void ADJ_Show_Page()
{
    Acb_View* v = View_ACB;
    if (!v || !Settings)
        return;
    Set_Position(v->UpDown_ACB_Pause, Settings->ADJ_Pause / 1000);
    Set_Position(v->UpDown_ACB_Stabil_Time, Settings->ADJ_Stabil_Time / 1000);
    if (ACB_Running)
        return;
    Set_Text(v->Label_ACB_Prompt, Lang_Text(QStringLiteral("ACB_Prompt_Test_Start")));
    Prompt_Colour(*v, Light_Red);
}


// Applies the chosen row. "ANOTHER" reads the user's script from the settings file and opens the
// editor; a built-in row copies the record's steps into Settings and keeps the editor closed. Both
// then show the page and end in ACB_Edit_Script, which builds the step buttons and prepares the
// run.
void ACB_Script_Changed()
{
    Acb_View* v = View_ACB;
    if (!v || !Settings || !v->ComboBox_ACB_Script)
        return;
    // A run keeps the script it started with; the page only shows it.
    if (ACB_Running) {
        // Puts the list back on the script that runs, undoing the row the user just picked.
        ACB_Show_Script_Name();
        return;
    }
    Settings_Class& s = *Settings;
    s.ACB_Animate = true;
    const int item = v->ComboBox_ACB_Script->currentIndex();
    if (item < 0)
        return;
    if (item == Another_Item()) {
        // If the settings file cannot be loaded, the script and its type stay as they were.
        Ini_File_Found = Key_File_Load(Settings_File_Name());
        if (!Ini_File_Found)
            return;
        Settings_Load_ACB();
        // Closed before the script is checked, because ACB_Replace_Unusable_Script may put up a
        // message.
        Key_File_Close();
        ACB_Replace_Unusable_Script();
        // Set after the load and a possible default script, so the user's choice stands whatever
        // type either of them left in Settings.
        s.ACB_SCR_Type = Another;
        ACB_Show_Page();
        // Shows all six step buttons; ACB_Edit_Script on the next line cuts them down to the
        // groups the script has.
        ACB_Enable_Script_Controls(true);
        ACB_Edit_Script();
        return;
    }
    if (item >= Builtin_Count())
        return;
    s.ACB_SCR_Type = ACB_SCR_Record_Name(item);
    // Must come before ACB_Show_Page, which fills the group label from Settings, and before
    // ACB_Edit_Script, which reads that label.
    ACB_Copy_Script_Steps(item);
    ACB_Show_Page();
    ACB_Enable_Script_Controls(false);
    ACB_Edit_Script();
    // ACB_Edit_Script has just enabled a button for each group. A built-in script shows them but
    // does not let its steps be edited, so this line has to stay after that call.
    ACB_Enable_Step_Buttons(false);
    ACB_Enable_Lambda_Group(true);
    // These went off with the editor above but stay usable with a built-in script.
    for (QWidget* c : {static_cast<QWidget*>(v->Label_ACB_Default_CLB), static_cast<QWidget*>(v->CheckBox_ACB_Default_CLB),
                       static_cast<QWidget*>(v->Label_ACB_Animate), static_cast<QWidget*>(v->CheckBox_ACB_Animate),
                       static_cast<QWidget*>(v->ComboBox_ACB_Script), static_cast<QWidget*>(v->Label_ACB_SCR),
                       static_cast<QWidget*>(v->Button_ACB_Script)})
        Enable_Control(c, true);
}

// Derives the editor's state from the text in Label_ACB_SCR: which buttons may be pressed, the
// step buttons, ACB_Step_Count and the string in Settings. The label is the source, so callers set
// it first. The same call serves built-in scripts, whose label ACB_Show_Page has filled.
void ACB_Edit_Script()
{
    Acb_View* v = View_ACB;
    if (!v || !Settings || !v->Label_ACB_SCR)
        return;
    // The run parses its own copy; editing waits for the release.
    if (ACB_Running)
        return;
    const QString text = v->Label_ACB_SCR->text();
    const int cylinders = Script_Cylinders();
    // With no groups there is nothing to run: a digit may be added, a plus may not.
    // Button_ACB_Script goes off, so an open script panel cannot be closed on an empty script.
    if (text.isEmpty()) {
        Enable_Control(v->Button_ACB_SCR_Add_Symbol, true);
        Enable_Control(v->Button_ACB_SCR_Add_plius, false);
        Enable_Control(v->Button_ACB_Script, false);
        ACB_Enable_Step_Buttons(false);
        ACB_Show_Step_Buttons(false);
        ACB_Step_Count = 0;
        Settings->ACB_Script.clear();
        ACB_Prepare_Run();
        return;
    }
    const int selected = v->UpDown_ACB_SCR_Inject ? v->UpDown_ACB_SCR_Inject->Position() : 1;
    // A cylinder may stand in the string once. With "13+4" shown and 3 selected, the add button
    // goes off; with 2 selected it stays on.
    Enable_Control(v->Button_ACB_SCR_Add_Symbol, !text.contains(QChar(u'0' + selected)));
    // A plus makes sense while a cylinder is left for the group after it. With four cylinders
    // "13+4" allows one, since 2 is free; "13+42" does not, and neither does "13+", which already
    // ends in one.
    bool digit_left = false;
    for (int d = 1; d <= cylinders && d <= 9; ++d)
        digit_left = digit_left || !text.contains(QChar(u'0' + d));
    Enable_Control(v->Button_ACB_SCR_Add_plius, digit_left && !text.endsWith(QLatin1Char('+')));

    // Groups accumulate: step k puts the cylinders of groups 1..k on gas.
    ACB_Enable_Step_Buttons(false);
    // Starts from no buttons, so those of a longer script shown before do not stay behind.
    ACB_Show_Step_Buttons(false);
    QString cylinders_so_far;
    int steps = 0;
    // For "13+4+2" the buttons read 13, 134 and 1342, three steps. Empty parts are skipped, so a
    // plus just typed at the end does not count as a step.
    for (const QString& group : text.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        cylinders_so_far += group;
        ++steps;
        // Groups past the sixth have no button or label; they are still counted here, and the
        // stored step count is capped below.
        if (steps > 6)
            continue;
        Enable_Control(Step_Label(*v, steps), true);
        if (Speed_Button* b = Step_Button(*v, steps)) {
            b->setText(cylinders_so_far);
            b->show();
            b->setEnabled(true);
        }
    }
    ACB_Step_Count = static_cast<std::uint8_t>(std::min(steps, 6));
    Enable_Control(v->Button_ACB_Script, true);
    // The label keeps a trailing plus so the user can go on with the next group, but Settings gets
    // the string without it: "13+" is stored as "13".
    QString stored = text;
    if (stored.endsWith(QLatin1Char('+')))
        stored.chop(1);
    Settings->ACB_Script = stored;
    // At six groups the editor takes no more input, neither a new group nor another cylinder for
    // the last one; the clear buttons are the way back.
    if (steps < 6) {
        Enable_Control(v->UpDown_ACB_SCR_Inject, true);
    } else {
        Enable_Control(v->Button_ACB_SCR_Add_plius, false);
        Enable_Control(v->Button_ACB_SCR_Add_Symbol, false);
        Enable_Control(v->UpDown_ACB_SCR_Inject, false);
    }
    // Last, once the string and the step count are stored.
    ACB_Prepare_Run();
}

// ---- page set-up ----

void ACB_Page_Setup()
{
    Acb_View* v = View_ACB;
    if (!v || !v->PageControl_ACB)
        return;
    // Index 1 is the adjustment tab. If it is not allowed, the page returns to index 0 with
    // signals blocked, because currentChanged is bound to this function and would enter it again.
    if (v->PageControl_ACB->currentIndex() == 1 && !Adjustment_Allowed()) {
        const QSignalBlocker blocker(v->PageControl_ACB);
        v->PageControl_ACB->setCurrentIndex(0);
    }
    const bool adjustment = v->PageControl_ACB->currentIndex() == 1;
    ACB_Show_Calibration_Controls(!adjustment);
    // The Default button resets the two adjustment times, so it is of use on that tab alone.
    Enable_Control(v->Button_ACB_Default, adjustment);
    // A run's prompt, waits and sums stay as they are.
    if (ACB_Running)
        return;
    Prompt_Colour(*v, QColor(255, 128, 128));
    if (!adjustment) {
        // Applies the selected script again: a built-in one is copied afresh, "ANOTHER" is read
        // from the settings file. It can return early, with no row selected or no file, so the
        // prompt and the preparation are repeated here.
        ACB_Script_Changed();
        Set_Text(v->Label_ACB_Prompt, Lang_Text(QStringLiteral("ACB_Prompt_Start")));
        ACB_Prepare_Run();
    } else {
        ADJ_Page_Enable_Controls();
        Set_Text(v->Label_ACB_Prompt, Lang_Text(QStringLiteral("ACB_Prompt_Test_Start")));
        ADJ_Show_Page();
        ADJ_Prepare_Run();
    }
}

// Refreshes the script after the cylinder count changed. ACB_Show_Page goes first because
// ACB_Edit_Script reads the groups back from the label it fills.
void ACB_Cylinders_Changed()
{
    ACB_Show_Page();
    if (Settings && Settings->ACB_SCR_Type == Another) {
        // The count's own stored script was read already, without closing a
        // file the caller holds open.
        if (!ACB_Running)
            ACB_Enable_Script_Controls(true);
    } else {
        ACB_Script_Changed();
    }
    ACB_Edit_Script();
}

// One text for both the prompt and the message box; for the groups 15 it ends in : "15".
QString ACB_Unusable_Script_Text(const QString& groups)
{
    return Lang_Text(QStringLiteral("ACB_Prompt_Failed")) + QLatin1Char(' ')
           + Lang_Text(QStringLiteral("ACB_Script_Hint")) + QStringLiteral(": \"") + groups + QLatin1Char('"');
}

// Swaps a group string that does not fit the current injector count for the default script and
// tells the user which string was dropped. A valid string is left alone.
void ACB_Replace_Unusable_Script()
{
    if (!Settings || ACB_Group_String_Valid(Settings->ACB_Script, Script_Cylinders()))
        return;
    // Built before the default is set, since that overwrites the string the message quotes.
    const QString text = ACB_Unusable_Script_Text(Settings->ACB_Script);
    Settings_Default_ACB_Script();
    Show_Msg_OK(false, text, 2);
}

void ACB_Page_Init()
{
    Acb_View* v = View_ACB;
    if (!v)
        return;
    if (v->Image_ACB_Liambda_Diagram) {
        // Taken before the first drawing, which makes its bitmap in this size.
        ACB_Lambda_W = v->Image_ACB_Liambda_Diagram->width();
        ACB_Lambda_H = v->Image_ACB_Liambda_Diagram->height();
    }
    ACB_Draw_Lambda();
    // The scale is worked out when a lambda sensor is configured, and the diagram is then drawn
    // again with it; without a sensor the first drawing stands.
    if (Configuration.Liambda_Sensor) {
        ACB_Lambda_Scale();
        ACB_Draw_Lambda();
    }
    ACB_Fill_Script_List();
    ACB_Show_Page();
    Up_Down* const factors[] = {v->UpDown_ACB_Factor_1, v->UpDown_ACB_Factor_2, v->UpDown_ACB_Factor_3,
                                v->UpDown_ACB_Factor_4, v->UpDown_ACB_Factor_5, v->UpDown_ACB_Factor_6};
    // The limits go in before any factor is shown; the cleared value, 100, lies in the middle.
    for (Up_Down* f : factors)
        if (f)
            f->Set_Range(80, 120);
    // Reset first: with the "Default" configuration, or a file that cannot be loaded, these are
    // the factors shown.
    ADJ_Reset_Factors();
    if (Settings && Settings->CFG_File_Name != QStringLiteral("Default")) {
        const QString path = Join_Path(Settings->CFG_File_Path, Settings->CFG_File_Name);
        if (Key_File_Load(Find_File_Any_Case(path))) {
            ADJ_Read_Factors();
            Key_File_Close();
        }
    }
    ADJ_Show_Factors();
    if (v->PageControl_ACB && v->PageControl_ACB->currentIndex() == 1)
        ADJ_Prepare_Run();
    else
        ACB_Prepare_Run();
}

// ---- lambda diagram ----

void ACB_Draw_Lambda()
{
    // Redraws the whole diagram from ACB_Lambda_Trace into a new bitmap and hands it to the image
    // control. Nothing is kept between calls, so it may be called at any time, also before the
    // first sample.
    Acb_View* v = View_ACB;
    if (!v || !v->Image_ACB_Liambda_Diagram)
        return;
    // At least one pixel each way: a QImage of zero size is null and cannot be painted on.
    const int w = std::max(ACB_Lambda_W, 1);
    const int h = std::max(ACB_Lambda_H, 1);
    QImage bitmap(w, h, QImage::Format_RGB32);
    bitmap.fill(QColor(0, 255, 255));
    {
        // The inner block ends the painter before the bitmap is handed over; an image should not
        // be copied while a painter is still active on it.
        QPainter painter(&bitmap);
        painter.setPen(QPen(QColor(128, 0, 128), 2, Qt::SolidLine));
        // A scale that is zero or no number (a lambda type of scale 0) leaves
        // the trace flat at the bottom instead of drawing garbage.
        const bool flat = !std::isfinite(ACB_Lambda_Y_Scale) || ACB_Lambda_Y_Scale <= 0;
        const auto y_of = [&](int i) {
            if (flat)
                return h - 2;
            // Keeps samples beyond the scale at the edge of the diagram. Y grows downwards, so 0
            // is the top.
            return std::clamp(ACB_Lambda_Trace[static_cast<std::size_t>(i)], 0, h);
        };
        const double step = std::isfinite(ACB_Lambda_X_Step) ? ACB_Lambda_X_Step : 0.0;
        QPoint last(0, y_of(0));
        double x = step;
        // Stops at the samples present or at the intervals the diagram has, whichever is fewer.
        const int count = std::min<int>(ACB_Lambda_Count, ACB_Lambda_Intervals());
        for (int i = 1; i <= count; ++i) {
            x += step;
            // The running x stays a double and is cut for each point, so the lost fractions do not
            // add up: a step of 2.5 gives 5, 7 and 10.
            const QPoint next(static_cast<int>(std::trunc(x)), y_of(i));
            painter.drawLine(last, next);
            last = next;
        }
    }
    Image_Control* image = v->Image_ACB_Liambda_Diagram;
    image->Picture() = bitmap;
    image->Picture_Changed();
}

// ---- live row ----

void ACB_Show_Values()
{
    // Refreshes the live row. Speed, lambda trace and gas time are shown with or without a run;
    // the averages below need the Start button to be down.
    Acb_View* v = View_ACB;
    if (!v)
        return;
    Digit_Show(v->Image_ACB_RPM, Digit_ACB_RPM, QString::number(RPM_Current));
    if (Configuration.Liambda_Sensor)
        Digit_Show(v->Image_ACB_Liambda, Digit_ACB_Liambda, QString::number(Liambda_Current));
    // Added before the drawing, so the newest sample is in the picture.
    ACB_Add_Lambda_Sample();
    ACB_Draw_Lambda();
    Digit_Show(v->Image_ACB_Gas_Simple, Digit_ACB_Gas_Simple, QString::number(Gas_Time_Avg_10));
    if (!ACB_Start_Down())
        return;
    const bool adjustment = v->PageControl_ACB && v->PageControl_ACB->currentIndex() == 1;
    if (!adjustment) {
        // The run leaves sums and counts as shared state; the averages are formed here for showing
        // and stored nowhere.
        ACB_View().Petrol_Gas_Averages(ACB_Average_Text(ACB_Petrol_Sum, ACB_Petrol_Count),
                                       ACB_Average_Text(ACB_Gas_Sum, ACB_Gas_Count));
        return;
    }
    // The factors themselves are the adjustment's, on every answer; the page shows the times.
    if (ACB_Group_Cylinders.isEmpty())
        return;
    // The adjustment shows the first cylinder of the current group; for "3" this is 3, and the
    // time goes to that cylinder's petrol or gas field, depending on the phase.
    const int n = ACB_Group_Cylinders.at(0).digitValue();
    if (ACB_Petrol_Phase)
        ACB_View().Cylinder_Petrol_Text(n, ACB_Average_Text(ACB_Petrol_Sum, ACB_Petrol_Count));
    else
        ACB_View().Cylinder_Gas_Text(n, ACB_Average_Text(ACB_Gas_Sum, ACB_Gas_Count));
}
