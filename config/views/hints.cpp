/*
 * Keeps a control's hint text, its show flag and the key of its "why disabled" text as dynamic
 * properties, and works the tool tip out of these in one place after a setter has changed one of
 * them. Controls are found by object name, so one call reaches that control on several windows,
 * and a name nobody carries is passed over. Texts and visibility are set separately: the Lang_
 * functions write hints from the language tables, while the group functions switch two lists of
 * names on and off without touching the text. Update_Hints brings the two together after a page
 * change, depending on whether the Configuration page is shown.
 */
#include "config/views/hints.h"

#include "frame/views/text_apply.h"

#include <QCursor>
#include <QEvent>
#include <QVariant>
#include <QWidget>

#include <algorithm>

#include "config/views/cfg_help_panel.h"
#include "frame/frame_host.h"
#include "frame/language.h"
#include "frame/views/main_controls.h"
#include "frame/settings.h"
#include "frame/view_steps.h"
#include "frame/work_paths.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"

namespace {

constexpr char Hint_Property[] = "Hint";
constexpr char Show_Hint_Property[] = "ShowHint";
// Holds a language key, not a text, so the reason is translated again at each update of the tool
// tip.
constexpr char Disabled_Hint_Property[] = "Disabled_Hint_Key";

// The setters below end here, so the tool tip follows from the properties whatever order they were
// set in. The hint property itself is only read: a text that explains a disabled control replaces
// it in the tool tip alone.
void Update_Tool_Tip(QWidget* control)
{
    QString hint = Control_Hint(control);
    const QString why = control->property(Disabled_Hint_Property).toString();
    // The control's own flag counts, not its effective state: a control that is grey because its
    // parent is disabled keeps its usual hint.
    if (!why.isEmpty() && !Own_Enabled(control))
        hint = Hint_Text(QString(), Lang_Text(why));
    // An empty tool tip is how Qt shows none. The stored hint survives, so switching the display
    // on again needs no new language lookup.
    control->setToolTip(Control_Show_Hint(control) ? hint : QString());
}

// The tool tip again whenever the control is enabled or disabled.
class Enabling_Watch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            Update_Tool_Tip(static_cast<QWidget*>(watched));
        // Returning false passes the event on, so the control still reacts to being enabled or
        // disabled.
        return false;
    }
};

// On every window that carries a control of that name.
void Set_Hint_By_Name(const QString& name, const QString& hint)
{
    for (QWidget* control : Controls_Named(name))
        Set_Hint(control, hint);
}

// Prefix is read as UTF-8, the control name and the key as Latin-1; a table entry with other
// characters in its name or key would not be matched.
void Apply_Hot_Key_Hint(const Hot_Key_Hint& entry)
{
    Set_Hint_By_Name(QLatin1String(entry.Control),
                     Hint_Text(QString::fromUtf8(entry.Prefix), Lang_Lookup(QLatin1String(entry.Key))));
}

// Each entry's text is looked up and wrapped once, then given to all controls listed under it, so
// a label and its edit can share one hint.
void Apply_Entries(const std::vector<Hint_Entry>& entries)
{
    for (const Hint_Entry& entry : entries) {
        const QString hint = Hint_Text(QString(), Lang_Lookup(QLatin1String(entry.Key)));
        for (const char* control : entry.Controls)
            Set_Hint_By_Name(QLatin1String(control), hint);
    }
}

// Hints of the frame buttons, as Lang_Page_Hints sets them.
void Frame_Button_Hints()
{
    const QString step = Hint_Text(QString(), Lang_Lookup(QStringLiteral("Button_StepbyStep_Hint")));
    Set_Hint_By_Name(QStringLiteral("Button_Input"), step);
    // Takes the buttons out of the full page table, so their prefixes and keys are the same ones
    // Lang_Page_Hints uses. The name start "Button_Gas_Fors" covers both Button_Gas_Fors_All and
    // Button_Gas_Fors1 to Button_Gas_Fors6.
    for (const Hot_Key_Hint& entry : Page_Hot_Key_Hints()) {
        const QString control = QLatin1String(entry.Control);
        if (control.startsWith(QLatin1String("Button_Gas_Fors")) || control == QLatin1String("Button_WorkMode"))
            Apply_Hot_Key_Hint(entry);
    }
}

// These nine names open the list in CFG_Hint_Group, and Page_Hint_Group leaves them out by this
// test. A new frame button has to be added in both places, or the two groups would both switch it.
bool Is_Frame_Button(const QString& name)
{
    return name == QLatin1String("Button_Input") || name == QLatin1String("Button_WorkMode")
        || name == QLatin1String("Button_Gas_Fors_All") || name == QLatin1String("Button_Gas_Fors1")
        || name == QLatin1String("Button_Gas_Fors2") || name == QLatin1String("Button_Gas_Fors3")
        || name == QLatin1String("Button_Gas_Fors4") || name == QLatin1String("Button_Gas_Fors5")
        || name == QLatin1String("Button_Gas_Fors6");
}

// Keeps the order of first insertion; a name that several tables mention gets in once.
void Add_Unique(std::vector<QString>& names, const QString& name)
{
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// The names are resolved at each call, so a control created since the last call is reached by the
// next one.
void Show_Group(const std::vector<QString>& group, bool on)
{
    for (const QString& name : group)
        for (QWidget* control : Controls_Named(name))
            Set_Show_Hint(control, on);
}

void Give_Cursor(const std::vector<const char*>& names, bool help_cursor)
{
    for (const char* name : names) {
        for (QWidget* control : Controls_Named(QLatin1String(name))) {
            if (help_cursor)
                control->setCursor(Qt::WhatsThisCursor);
            else
                control->unsetCursor();
        }
    }
}

}  // namespace

void Set_Hint(QWidget* control, const QString& hint)
{
    if (!control)
        return;
    // Stored even while the hint is switched off, so that a later Set_Show_Hint finds the current
    // text.
    control->setProperty(Hint_Property, hint);
    Update_Tool_Tip(control);
}

void Set_Disabled_Hint_Key(QWidget* control, const QString& key)
{
    if (!control)
        return;
    if (!control->findChild<Enabling_Watch*>(QString(), Qt::FindDirectChildrenOnly))
        control->installEventFilter(new Enabling_Watch(control));
    // The key has to be in place before the update below, which reads it back. With an empty key
    // the update falls through to the usual hint.
    control->setProperty(Disabled_Hint_Property, key);
    Update_Tool_Tip(control);
}

QString Control_Hint(const QWidget* control)
{
    // Gives the usual hint even while the tool tip shows the reason for a disabled control; a
    // control without the property gives an empty string.
    return control ? control->property(Hint_Property).toString() : QString();
}

void Set_Show_Hint(QWidget* control, bool on)
{
    if (!control)
        return;
    control->setProperty(Show_Hint_Property, on);
    Update_Tool_Tip(control);
}

bool Control_Show_Hint(const QWidget* control)
{
    if (!control)
        return false;
    const QVariant on = control->property(Show_Hint_Property);
    // property() returns an invalid variant for a name that was never set, which is how "not set"
    // is told apart from "set to false".
    return !on.isValid() || on.toBool();  // a control outside both groups shows its hint
}

QString Hint_Text(const QString& prefix, const QString& text)
{
    // The prefix is joined on before wrapping, so it uses up part of the first line. A caller that
    // wants it outside the wrapping adds it to the result instead, as the oscilloscope button
    // does.
    return Wrap_Text(prefix + text);
}

void Lang_Page_Hints()
{
    for (const Hot_Key_Hint& entry : Page_Hot_Key_Hints())
        Apply_Hot_Key_Hint(entry);
    // The oscilloscope's prefix goes in front of the wrapped text.
    Set_Hint_By_Name(QStringLiteral("Button_OSC_StartStop"),
                     QStringLiteral("\"S\" - ") + Hint_Text(QString(), Lang_Lookup(QStringLiteral("Button_OSC_StartStop_Hint"))));
    // The quoted Exe_Name is part of the wrapped text, so a long name moves the line breaks. The
    // hint has to be set again when Exe_Name changes.
    Set_Hint_By_Name(QStringLiteral("Button_IN_No_New"),
                     Hint_Text(QString(), Lang_Lookup(QStringLiteral("Button_ZelmarGAS_Hint")) + QStringLiteral(" \"")
                                              + Exe_Name + QLatin1Char('"')));
    Apply_Entries(Page_Hint_Entries());
    Lang_Key_Hints();
}

// The chosen keys depend on RPM_Sensitiv_On and CNG_On at the moment of the call, so after a
// change of either the hints stay as they were until this runs again.
void Lang_CFG_Hints()
{
    for (const Hot_Key_Hint& entry : CFG_Hot_Key_Hints())
        Apply_Hot_Key_Hint(entry);
    // The limit is appended to the translated text here, so the language entry itself must not
    // contain it.
    const QString preheating = Hint_Text(QString(), Lang_Lookup(QStringLiteral("PG_Preheating_Hint")) + QStringLiteral(" < 5"));
    Set_Hint_By_Name(QStringLiteral("CheckBox_CFG_PG_Preheating"), preheating);
    Set_Hint_By_Name(QStringLiteral("Label_CFG_PG_Preheating"), preheating);
    const bool sensitivity = RPM_Sensitiv_On;
    Set_Hint_By_Name(QStringLiteral("Button_CFG_RPM_Scaler"),
                     Hint_Text(QString(), Lang_Lookup(sensitivity ? QStringLiteral("RPM_Scaler_Hint")
                                                                  : QStringLiteral("RPM_Scaler_V_Hint"))));
    // With CNG the lambda pair works on the supply voltage.
    const QString supply = Hint_Text(QString(), Lang_Lookup(CNG_On ? QStringLiteral("Supp_Power_Hint")
                                                                   : QStringLiteral("Supp_Lambda_Hint")));
    Set_Hint_By_Name(QStringLiteral("Label_CFG_Supp_Lambda_Dim"), supply);
    Set_Hint_By_Name(QStringLiteral("UpDown_CFG_Supp_Lambda"), supply);
    Set_Hint_By_Name(QStringLiteral("UpDown_CFG_Infl_Lambda"),
                     Hint_Text(QString(), Lang_Lookup(CNG_On ? QStringLiteral("Infl_Power_Hint")
                                                             : QStringLiteral("Infl_Lambda_Hint"))));
    // Runs last, so for a control that is also named above, the table's text would win.
    Apply_Entries(CFG_Hint_Entries());
}

// Unlike the other hints these are not passed through Hint_Text, so they stay on one line unless
// the language text has breaks of its own. They end with the ECU model and have to be set again
// when ECU_Model_Text changes.
void Lang_Key_Hints()
{
    const QString model = QLatin1Char(' ') + ECU_Model_Text;
    Set_Hint_By_Name(QStringLiteral("Button_CFG_Transmitt"),
                     QStringLiteral("\"T\" - ") + Lang_Lookup(QStringLiteral("Button_CFG_Transmitt_Hint")) + model);
    Set_Hint_By_Name(QStringLiteral("Button_CFG_Receiv"),
                     QStringLiteral("\"R\" - ") + Lang_Lookup(QStringLiteral("Button_CFG_Receiv_Hint")) + model);
    Set_Hint_By_Name(QStringLiteral("Button_CLB_Transmitt"),
                     QStringLiteral("\"T\" - ") + Lang_Lookup_Menu(QStringLiteral("Button_CLB_Transmitt_Hint")) + model);
    Set_Hint_By_Name(QStringLiteral("Button_CLB_Receiv"),
                     QStringLiteral("\"R\" - ") + Lang_Lookup_Menu(QStringLiteral("Button_CLB_Receiv_Hint")) + model);
    Set_Hint_By_Name(QStringLiteral("Button_ACB_Test_Receiv"),
                     Lang_Lookup_Menu(QStringLiteral("Button_ACB_Test_Receiv_Hint")) + model);
    Set_Hint_By_Name(QStringLiteral("Button_ACB_Test_Transmitt"),
                     Lang_Lookup_Menu(QStringLiteral("Button_ACB_Test_Transmitt_Hint")) + model);
    // model already begins with a blank, so with ECU_Model_Text "X" this is two blanks and then X.
    const QString two_blanks_model = QLatin1Char(' ') + model;
    const QString letter_t =
        QStringLiteral("\"T\" - ") + Lang_Lookup_Menu(QStringLiteral("Label_About_Letter_T")) + two_blanks_model;
    const QString letter_r =
        QStringLiteral("\"R\" - ") + Lang_Lookup_Menu(QStringLiteral("Label_About_Letter_R")) + two_blanks_model;
    // The program's name comes with the connection: the two lines fit it then.
    for (QWidget* label : Controls_Named(QStringLiteral("Label_About_Letter_T"))) {
        // The caption goes in before the font is fitted, because the fit is for the new text.
        Set_Control_Caption(label, letter_t);
        Fit_Caption_Font(label);
    }
    for (QWidget* label : Controls_Named(QStringLiteral("Label_About_Letter_R"))) {
        Set_Control_Caption(label, letter_r);
        Fit_Caption_Font(label);
    }
}

void Lang_Frame_Hints()
{
    if (!Settings || !Settings->English_Menu)
        return;
    // Saved before the switch below; the last line of this function puts it back. An early return
    // added in between would leave the user's language set to English.
    Saved_Language = Settings->Language;
    if (!Frame_Host_Get().Configuration_Shown())
        Settings->Language = QStringLiteral("English");
    // Has to follow the change of Settings->Language, so that the texts loaded are those of the
    // language just chosen.
    Lang_Load();
    Frame_Button_Hints();
    Lang_Release();
    Settings->Language = Saved_Language;
}

const std::vector<QString>& CFG_Hint_Group()
{
    // Built once, at the first call, and then kept: later changes to the hint tables would not
    // reach the group.
    static const std::vector<QString> group = [] {
        std::vector<QString> names{QStringLiteral("Button_Input"),     QStringLiteral("Button_Gas_Fors_All"),
                                   QStringLiteral("Button_Gas_Fors1"), QStringLiteral("Button_Gas_Fors2"),
                                   QStringLiteral("Button_Gas_Fors3"), QStringLiteral("Button_Gas_Fors4"),
                                   QStringLiteral("Button_Gas_Fors5"), QStringLiteral("Button_Gas_Fors6"),
                                   QStringLiteral("Button_WorkMode"),  QStringLiteral("Button_CFG_Transmitt"),
                                   QStringLiteral("Button_CFG_Receiv")};
        // Set but never switched on.
        const QStringList never{QStringLiteral("Button_CFG_Lambda"), QStringLiteral("CheckBox_CFG_GP_Link"),
                                QStringLiteral("Label_CFG_GP_Link"), QStringLiteral("CheckBox_CFG_RPM_Virtual"),
                                QStringLiteral("Label_CFG_RPM_Virtual")};
        // Filters twice: names in the list above are dropped, and names already taken from an
        // earlier source are not repeated. That lets the tables below overlap freely.
        auto add = [&](const QString& name) {
            if (!never.contains(name))
                Add_Unique(names, name);
        };
        for (const Hot_Key_Hint& entry : CFG_Hot_Key_Hints())
            add(QLatin1String(entry.Control));
        for (const char* name : {"CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating", "Button_CFG_RPM_Scaler",
                                 "Label_CFG_Supp_Lambda_Dim", "UpDown_CFG_Supp_Lambda", "UpDown_CFG_Infl_Lambda"})
            add(QLatin1String(name));
        for (const Hint_Entry& entry : CFG_Hint_Entries())
            for (const char* name : entry.Controls)
                add(QLatin1String(name));
        for (const char* name : {"Edit_CFG_GAS_Accident_Current", "Edit_CFG_GAS_Accident_Count",
                                 "UpDown_CFG_GAS_Accident_Count", "UpDown_CFG_PG_Preheating", "Label_CFG_Level_Mode"})
            add(QLatin1String(name));
        return names;
    }();
    return group;
}

const std::vector<QString>& Page_Hint_Group()
{
    static const std::vector<QString> group = [] {
        std::vector<QString> names;
        // The frame buttons belong to CFG_Hint_Group, although the page table also carries their
        // texts. Without this test, switching the page group would switch them too.
        auto add = [&](const QString& name) {
            if (!Is_Frame_Button(name))
                Add_Unique(names, name);
        };
        for (const Hot_Key_Hint& entry : Page_Hot_Key_Hints())
            add(QLatin1String(entry.Control));
        add(QStringLiteral("Button_OSC_StartStop"));
        add(QStringLiteral("Button_IN_No_New"));
        for (const Hint_Entry& entry : Page_Hint_Entries())
            for (const char* name : entry.Controls)
                add(QLatin1String(name));
        for (const char* name : {"Button_CLB_Transmitt", "Button_CLB_Receiv", "Button_ACB_Test_Receiv",
                                 "Button_ACB_Test_Transmitt", "Label_OSC_Step_Grid"})
            add(QLatin1String(name));
        return names;
    }();
    return group;
}

void Hints_Init_Display()
{
    Show_Group(CFG_Hint_Group(), false);
    Show_Group(Page_Hint_Group(), false);
    // Comes after both groups are switched off, so a name that is also in a group still ends up
    // on.
    for (const char* name : {"Image_CFG_Polarity", "Image_CFG_Plius", "Image_CFG_Minus", "UpDown_CFG_Infl_DiffPress_S",
                             "UpDown_CFG_Influence_DifferentPressure", "Button_MAP_Clear_Petrol", "Button_MAP_Clear_Gas"})
        for (QWidget* control : Controls_Named(QLatin1String(name)))
            Set_Show_Hint(control, true);
}

// Applies the user's setting to both groups and both cursor lists, whichever page is shown.
// Without Settings, hints count as switched off.
void Apply_Show_Hint()
{
    const bool on = Settings && Settings->Show_Hint;
    Show_Group(Page_Hint_Group(), on);
    Set_CFG_Show_Hint(on);
    Set_Label_Cursor(on);
}

void Set_CFG_Show_Hint(bool on)
{
    Show_Group(CFG_Hint_Group(), on);
}

void Set_Label_Cursor(bool help_cursor)
{
    Set_CFG_Label_Cursor(help_cursor);
    Give_Cursor(Page_Cursor_Controls(), help_cursor);
}

void Set_CFG_Label_Cursor(bool help_cursor)
{
    Give_Cursor(CFG_Cursor_Labels(), help_cursor);
}

void Update_Hints()
{
    Lang_Frame_Hints();
    if (Frame_Host_Get().Configuration_Shown()) {
        // The help cursor and the hints give way to the help panel here. The frame buttons are in
        // the Configuration group, so their hints go off as well while this page is shown.
        Set_Label_Cursor(false);
        Set_CFG_Show_Hint(false);
        CFG_Help_Select_Topic(CFG_Help_Topic);
    } else {
        const bool on = Settings && Settings->Show_Hint;
        Set_CFG_Label_Cursor(on);
        Set_CFG_Show_Hint(on);
    }
}
