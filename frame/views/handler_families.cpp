/*
 * Gives the controls of a window their shared mouse and key reactions through Qt event filters.
 * Bind_Handler_Families_On finds the controls by name and enters them, with a role, in one filter
 * object owned by the window; a mouse event then runs the roles entered for its control. Value
 * edits and focus redirection have small filters of their own, bound by separate calls. The
 * remaining functions work on up-down positions: stepping one by key and keeping a lower and an
 * upper one from meeting.
 */
#include "frame/views/handler_families.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <map>

#include "frame/views/main_controls.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/frame_controls.h"
#include "platform/views/vcl_controls.h"

namespace {

// The sheet of the page control that holds control, or nullptr.
QWidget* Page_Sheet_Of(QWidget* control)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a sheet is the widget whose parent
    // is such a stack and whose grandparent is the tab widget. The walk starts at the control
    // itself and stops at the innermost sheet.
    for (QWidget* w = control; w; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (stack && qobject_cast<QTabWidget*>(stack->parentWidget()))
            return w;
    }
    return nullptr;
}

bool Is_Read_Only_Edit(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->isReadOnly();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        return memo->isReadOnly();
    return false;
}

// One event filter for the families that react to mouse events; a control
// may belong to several (a Configuration label toggles its box and explains it).
class Family_Filter : public QObject {
public:
    enum class Role { Toggle, Radio, Focus_Page };
    using QObject::QObject;

    // The filter is installed with a control's first entry only; later entries are appended and
    // run in the order they were added.
    void Add(QWidget* control, Role role, QWidget* target)
    {
        auto& entries = roles_[control];
        if (entries.empty())
            control->installEventFilter(this);
        entries.push_back({role, target});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = qobject_cast<QWidget*>(watched);
        const auto found = roles_.find(control);
        if (found == roles_.end())
            return false;
        bool consumed = false;
        // Run stands before the || so that every entry gets the event, even after an earlier one
        // has consumed it.
        for (const Entry& entry : found->second)
            consumed = Run(control, entry, event) || consumed;
        return consumed;
    }

private:
    struct Entry {
        Role role;
        // Null for Focus_Page, which looks up its sheet at the press. For the other roles it turns
        // null when the target is deleted, and the cast in Run then makes the click do nothing.
        QPointer<QWidget> target;
    };

    static bool Is_Left_Click(QEvent* event)
    {
        return event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    }

    static bool Run(QWidget* control, const Entry& entry, QEvent* event)
    {
        switch (entry.role) {
        case Role::Toggle:
            // A filter sees mouse events before QWidget drops them for a disabled widget, so the
            // enabled state has to be tested here. toggle() emits toggled but not clicked, so code
            // that listens for clicked does not hear of this change.
            if (Is_Left_Click(event) && control->isEnabled()) {
                if (auto* box = qobject_cast<QCheckBox*>(entry.target.data()))
                    box->toggle();
            }
            return false;
        case Role::Radio:
            if (Is_Left_Click(event) && control->isEnabled()) {
                auto* radio = qobject_cast<QRadioButton*>(entry.target.data());
                // A radio button that is already checked is left alone; the click can only select,
                // never clear.
                if (radio && !radio->isChecked())
                    radio->setChecked(true);
            }
            return false;
        case Role::Focus_Page:
            if (event->type() == QEvent::MouseButtonPress) {
                if (QWidget* sheet = Page_Sheet_Of(control)) {
                    // A widget with NoFocus is raised to ClickFocus, while StrongFocus and
                    // WheelFocus have higher values and stay as they are.
                    sheet->setFocusPolicy(std::max(sheet->focusPolicy(), Qt::ClickFocus));
                    sheet->setFocus(Qt::MouseFocusReason);
                    return true;  // the edit never takes the focus from a click
                }
            }
            return false;
        }
        return false;
    }

    std::map<QWidget*, std::vector<Entry>> roles_;
};

// Sends a press of any mouse button on a bound control to the target's focus and consumes it, so
// the control itself never sees the press. One filter, owned by the target, serves all controls of
// a Bind_Focus_On_Press call.
class Focus_Target_Filter : public QObject {
public:
    explicit Focus_Target_Filter(QWidget* target) : QObject(target), target_(target) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !target_)
            return false;
        target_->setFocusPolicy(std::max(target_->focusPolicy(), Qt::ClickFocus));
        target_->setFocus(Qt::MouseFocusReason);
        return true;
    }

private:
    QPointer<QWidget> target_;
};

// Turns the up and down arrows in an edit into changes of its up-down. Click only calls the
// OnClick handler, Step leaves the change to Up_Down::Step, and the remaining form moves the
// position by one and calls changed only if it really moved.
class Value_Key_Filter : public QObject {
public:
    Value_Key_Filter(QLineEdit* edit, Up_Down* up_down, Value_Key_Form form, std::function<void()> changed)
        : QObject(edit), up_down_(up_down), form_(form), changed_(std::move(changed))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !up_down_)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        const Up_Down_Button button = key == Qt::Key_Up ? Up_Down_Button::Up : Up_Down_Button::Down;
        if (form_ == Value_Key_Form::Click) {
            if (up_down_->OnClick)
                up_down_->OnClick(button);
        } else if (form_ == Value_Key_Form::Step) {
            up_down_->Step(button);
        } else if (Step_UpDown_By_Key(key, up_down_) && changed_) {
            changed_();
        }
        return true;  // the arrow belongs to the value, not to the edit's cursor
    }

private:
    // The filter belongs to the edit, so the up-down may go first; the pointer is then null and
    // the arrows reach the edit again.
    QPointer<Up_Down> up_down_;
    Value_Key_Form form_;
    std::function<void()> changed_;
};

// Each window's filter is its child of this name.
constexpr char Family_Filter_Name[] = "Handler_Families";

// Dynamic property that marks an edit as bound by Bind_Value_Edit_Keys; on a widget without it,
// Is_Value_Edit reads an invalid variant, which counts as false.
constexpr char Value_Edit_Property[] = "Value_Edit";

}  // namespace

QString Label_Check_Box_Name(const QString& label)
{
    // The names that break the prefix rule must be tested before it: by the rule this one would
    // become CheckBox_IN_Panel.
    if (label == QLatin1String("Label_IN_Panel"))
        return QStringLiteral("CheckBox_Show_New_Car");
    if (label == QLatin1String("Label_New_Car"))
        return QStringLiteral("CheckBox_New_Car");
    if (label == QLatin1String("LabelCFG_Level_90"))
        return QStringLiteral("CheckBox_CFG_Level_90");
    // Drops the six characters of the prefix: Label_OSC_RPM gives CheckBox_OSC_RPM. Other names
    // give an empty string.
    if (label.startsWith(QLatin1String("Label_")))
        return QStringLiteral("CheckBox_") + label.mid(6);
    return {};
}

const std::vector<const char*>& Toggle_Labels()
{
    static const std::vector<const char*> labels{
        "Label_GEN_Averaging", "Label_GEN_Inject_Set",
        "Label_CFG_Auto_Corr_Map", "Label_CFG_CNG_Variator", "Label_CFG_GP_Buzzer", "Label_CFG_GP_Link",
        "Label_CFG_GP_RPM_Temp", "Label_CFG_Inject_Auto", "Label_CFG_Inject_Corr", "Label_CFG_Inject_PMC",
        "Label_CFG_Inject_SC", "Label_CFG_Level_Invert", "Label_CFG_Level_Low", "LabelCFG_Level_90",
        "Label_CFG_Liambda_Sensor", "Label_CFG_MAZDA_ON_Inject", "Label_CFG_PG_GAS_Accident",
        "Label_CFG_PG_Petrol_Valve", "Label_CFG_PG_Preheating", "Label_CFG_Petrol_Filter_ON",
        "Label_CFG_Petrol_Pass_ON", "Label_CFG_RPM_AutoFilter", "Label_CFG_RPM_Virtual", "Label_CFG_Save_Map",
        "Label_CFG_Sensor_OFF",
        "Label_CLB_Grid", "Label_CLB_Idling",
        "Label_OSC_RPM", "Label_OSC_Gas", "Label_OSC_Petrol", "Label_OSC_TempGas", "Label_OSC_TempVap",
        "Label_OSC_Differential", "Label_OSC_Collector", "Label_OSC_Liambda", "Label_OSC_File_Both",
        "Label_ACB_Animate", "Label_ACB_Default_CLB",
        "Label_Auto_Position", "Label_English_Menu", "Label_Form_Style", "Label_Full_Screen", "Label_New_Car",
        "Label_SaveLoadData", "Label_Save_Dir", "Label_Save_by_Closed", "Label_Search_Port", "Label_Select_Page",
        "Label_Show_Dialogs", "Label_Show_Hint", "Label_Sim", "Label_Transmit_Now", "Label_UpDate",
        "Label_checkPassword",
        "Label_IN_Panel",
    };
    return labels;
}

const std::vector<Radio_Selector>& Radio_Selectors()
{
    static const std::vector<Radio_Selector> selectors{
        {"Label_CFG_SequentInjection", "RadioButton_CFG_SequentInjection"},
        {"Label_CFG_NoSequentInjection", "RadioButton_CFG_NoSequentInjection"},
        {"Label_CFG_MonoInjection", "RadioButton_CFG_MonoInjection"},
        {"Label_CFG_LPG", "RadioButton_CFG_LPG"},
        {"Label_CFG_CNG", "RadioButton_CFG_CNG"},
        {"Label_ACB_Lambda", "RadioButton_ACB_Lambda"},
        {"Label_ACB_not_Lambda", "RadioButton_ACB_not_Lambda"},
        {"RadioGroup_CFG_Check_Sensors1", "RadioButton_CFG_Check_Sensors1"},
        {"RadioGroup_CFG_Check_Sensors2", "RadioButton_CFG_Check_Sensors2"},
    };
    return selectors;
}

bool Step_UpDown_By_Key(int qt_key, Up_Down* up_down)
{
    if (!up_down || (qt_key != Qt::Key_Up && qt_key != Qt::Key_Down))
        return false;
    // The position is read back after the step, so the result is false when it stays where it was,
    // whatever the reason.
    const int before = up_down->Position();
    up_down->Set_Position(before + (qt_key == Qt::Key_Up ? 1 : -1));
    return up_down->Position() != before;
}

void Bind_Value_Edit_Keys(QLineEdit* edit, Up_Down* up_down, Value_Key_Form form, std::function<void()> changed)
{
    if (!edit || !up_down)
        return;
    edit->setProperty(Value_Edit_Property, true);
    // Qt runs the filter installed last first, and it consumes the arrows; binding an edit again
    // therefore lets the newer binding answer.
    edit->installEventFilter(new Value_Key_Filter(edit, up_down, form, std::move(changed)));
}

bool Is_Value_Edit(const QWidget* control)
{
    return control && control->property(Value_Edit_Property).toBool();
}

// Moves the other position by whole increments until it is strictly beyond the changed one; equal
// positions count as a clash. With changed 10, a lower other at 15 and increment 5, steps is 5 / 5
// + 1 = 2 and the result 5; from 14 it is 4 / 5 + 1 = 1 and the result 9.
int Push_Apart_Position(int changed_position, int other_position, int other_increment, bool other_is_lower)
{
    const int step = other_increment > 0 ? other_increment : 1;  // an increment of 0 must not loop
    if (other_is_lower) {
        if (other_position < changed_position)
            return other_position;
        const int steps = (other_position - changed_position) / step + 1;
        return other_position - steps * step;
    }
    if (other_position > changed_position)
        return other_position;
    const int steps = (changed_position - other_position) / step + 1;
    return other_position + steps * step;
}

// Returns true only when the change was taken back: the other up-down would have to leave its
// range, so the changed one shows changed_before again and the other is not touched. The caller
// must therefore note the position before changing it. False means that the new position stands,
// with the other moved or not.
bool Push_Apart(Up_Down* changed, int changed_before, Up_Down* other, bool other_is_lower)
{
    if (!changed || !other)
        return false;
    const int wanted = Push_Apart_Position(changed->Position(), other->Position(), other->Increment(), other_is_lower);
    if (wanted == other->Position())
        return false;
    if (wanted < other->Min() || wanted > other->Max()) {
        changed->Show_Value(changed_before);
        return true;
    }
    other->Set_Position(wanted);
    return false;
}

void Bind_Focus_On_Press(const std::vector<QWidget*>& controls, QWidget* target)
{
    if (!target)
        return;
    auto* filter = new Focus_Target_Filter(target);
    for (QWidget* control : controls)
        if (control)
            control->installEventFilter(filter);
}

// Takes line edits at any depth under root, by their read-only state at the time of the call;
// plain text memos are not included.
std::vector<QWidget*> Read_Only_Edits(QWidget* root)
{
    std::vector<QWidget*> edits;
    if (!root)
        return edits;
    for (QLineEdit* edit : root->findChildren<QLineEdit*>())
        if (edit->isReadOnly())
            edits.push_back(edit);
    return edits;
}

void Bind_Handler_Families_On(QWidget* window)
{
    if (!window)
        return;
    // Deleting the old filter also detaches it from its controls. Were it kept, a second binding
    // would toggle a box twice per click and leave it unchanged.
    delete window->findChild<QObject*>(QLatin1String(Family_Filter_Name), Qt::FindDirectChildrenOnly);
    auto* family_filter = new Family_Filter(window);
    family_filter->setObjectName(QLatin1String(Family_Filter_Name));
    const auto control = [window](const QString& name) { return Window_Control(window, name); };

    // Family 2 before 1: a radio group's own group box must not toggle anything.
    for (const Radio_Selector& entry : Radio_Selectors()) {
        QWidget* selector = control(QLatin1String(entry.Selector));
        QWidget* radio = control(QLatin1String(entry.Radio));
        if (selector && radio)
            family_filter->Add(selector, Family_Filter::Role::Radio, radio);
    }
    // The table serves all windows: a pair is bound only where both the label and its box are
    // found in this one.
    for (const char* label_name : Toggle_Labels()) {
        const QString label = QLatin1String(label_name);
        QWidget* toggle = control(label);
        QWidget* box = control(Label_Check_Box_Name(label));
        if (toggle && box)
            family_filter->Add(toggle, Family_Filter::Role::Toggle, box);
    }
    // Family 3: value edits and the read-only fields of every page. The two
    // oscilloscope file-name edits have handlers of their own.
    for (const QString& name : Window_Control_Names(window)) {
        QWidget* edit = control(name);
        // A name without a widget gives null here, which counts as not read-only and is skipped
        // too.
        if (!Is_Read_Only_Edit(edit) || name.startsWith(QLatin1String("Edit_OSC_File")))
            continue;
        if (Page_Sheet_Of(edit))
            family_filter->Add(edit, Family_Filter::Role::Focus_Page, nullptr);
    }
}

// May be called again, for instance after controls were added, since the filter of each window is
// replaced.
void Bind_Handler_Families()
{
    for (QWidget* window : Control_Windows())
        Bind_Handler_Families_On(window);
}
