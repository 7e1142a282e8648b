// The wizard's configuration steps: the radio group, the controls of steps
// 5..12 created and placed on their panels, and their design ranges.
#include "config/views/wizard_steps.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

#include "config/views/wizard_steps_parts.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/page_layout.h"
#include "frame/views/pages/page_pictures.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

// The group only keeps the buttons exclusive and numbers them; the buttons themselves are children
// of this box, and the group goes with the box.
Radio_Group::Radio_Group(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    // idClicked comes from clicks, not from setChecked, so Set_Item_Index has to run OnClick
    // itself. A click on the button already chosen comes through here too, with the index
    // unchanged. OnClick is looked up at the click, so it may be set after construction.
    connect(group_, &QButtonGroup::idClicked, this, [this](int) {
        if (OnClick)
            OnClick();
    });
}

// Lays the buttons out once, from the box's present size and Columns; both have to be set before
// the call, and a later change of either moves nothing until the items are set again.
void Radio_Group::Set_Items(const QStringList& items)
{
    // buttons() returns a copy of the list, so taking buttons out of the group does not disturb
    // the loop.
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    items_ = items;
    const int columns = std::max(Columns, 1);
    // Rounds up: 7 items in 2 columns give (7 + 1) / 2 = 4 rows. At least 1, because the pitch and
    // the column of an item divide by it and the list may be empty.
    const int rows = std::max((static_cast<int>(items.size()) + columns - 1) / columns, 1);
    const int top = 20;
    // The rows share the height under the title but lie at most 24 apart: a box 236 high with 4
    // rows would have room for 52 each and takes 24.
    const int pitch = std::min((height() - top - 6) / rows, 24);
    const int column_width = (width() - 16) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        // Fills column by column: with 4 rows, item 5 stands in the second column (5 / 4 = 1),
        // second row (5 % 4 = 1).
        b->setGeometry(10 + (i / rows) * column_width, top + (i % rows) * pitch, column_width - 4,
                       std::max(pitch, 18));
        // The id is the item's index; Item_Index, Set_Item_Index and Button all rest on that.
        group_->addButton(b, i);
        // A child made after its parent is on screen stays hidden until it is shown.
        b->show();
    }
}

int Radio_Group::Item_Index() const
{
    // Qt gives -1 when no button is checked, which is just the "no choice" of this class.
    return group_->checkedId();
}

void Radio_Group::Set_Item_Index(int index)
{
    // Setting the index already chosen runs no OnClick, so code may set it again without starting
    // the handler.
    if (index == Item_Index())
        return;
    // An index without a button, -1 or one past the end, gives null here and goes on to clear the
    // choice.
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group keeps one button checked: let go of it for "none".
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
    // Also runs when the choice was cleared, so a handler must be ready for Item_Index() == -1;
    // On_Group_Click drops that case.
    if (OnClick)
        OnClick();
}

QRadioButton* Radio_Group::Button(int index) const
{
    return qobject_cast<QRadioButton*>(group_->button(index));
}

namespace {

constexpr int Left = 10;
constexpr int Edit_Width = 50;
constexpr int Button_Width = 90;
constexpr int Group_Width = 440;

// Top of row n, counted from 0. A group of three rows is made Row(3) + 4 high: the top of the row
// after its last, and a small margin.
int Row(int n)
{
    return Page_First_Row + n * Page_Row_Pitch;
}

void Build_RPM(Wizard_Steps_View& v, QWidget* panel)
{
    QGroupBox* g = v.GroupBox_IN_RPM;
    Page_Place(g, panel, 0, 0, Group_Width, 236);
    Page_Place(v.Label_IN_RPM_Prompt, g, Left, 18, Group_Width - 2 * Left, 36);
    v.Label_IN_RPM_Prompt->setWordWrap(true);
    Page_Place(v.RadioGroup_IN_RPM_Source, g, Left, 56, 120, 170);
    constexpr int x = 140;
    constexpr int label_width = 200;
    // The engine speed is only shown, never set, so its row has no up-down.
    Page_Value_Row(g, x, 62, label_width, v.Label_CFG_RPM_Source, v.Edit_CFG_RPM_Source, nullptr, Edit_Width);
    Page_Value_Row(g, x, 88, label_width, v.Label_CFG_RPM_Sensitiv, v.Edit_CFG_RPM_Sensitiv,
                   v.UpDown_CFG_RPM_Sensitiv, Edit_Width);
    Page_Value_Row(g, x, 114, label_width, v.Label_CFG_RPM_Filter, v.Edit_CFG_RPM_Filter, v.UpDown_CFG_RPM_Filter,
                   Edit_Width);
    Page_Check_Row(g, x, 140, label_width + 60, v.CheckBox_CFG_RPM_AutoFilter, v.Label_CFG_RPM_AutoFilter);
    Page_Place(v.Button_CFG_RPM_set, g, x, 180, Button_Width, Page_Button_Height);
    Page_Place(v.Button_CFG_Transmitt, g, x + Button_Width + 5, 180, Button_Width, Page_Button_Height);
    Page_Place(v.Button_CFG_RPM_Scaler, g, x + 2 * (Button_Width + 5), 180, Button_Width, Page_Button_Height);

    // Positions are whole hundredths: 5..2000 stands for 0.05..20, and the start value 90 is shown
    // as 0.9.
    v.UpDown_CFG_RPM_Sensitiv->Set_Range(5, 2000);
    v.UpDown_CFG_RPM_Sensitiv->Set_Increment(10);
    v.UpDown_CFG_RPM_Sensitiv->Set_Position(90);
    // The filter is kept in tenths: 1..100 stands for 0.1..10, and the start value 10 is 1.
    v.UpDown_CFG_RPM_Filter->Set_Range(1, 100);
    v.UpDown_CFG_RPM_Filter->Set_Position(10);
    // The "Set" button stays down while the RPM settings window is open.
    v.Button_CFG_RPM_set->Set_Group_Index(21);
    // A button alone in its group could not be clicked up again without this, and its click
    // handler passes on the up state as well as the down one.
    v.Button_CFG_RPM_set->Set_Allow_All_Up(true);
}

void Build_Gas_Type(Wizard_Steps_View& v, QWidget* panel)
{
    QGroupBox* g = v.GroupBox_IN_GasType;
    Page_Place(g, panel, 0, 0, 300, Row(3) + 4);
    Page_Check_Row(g, Left, Row(0), 250, v.RadioButton_IN_LPG, v.Label_IN_LPG);
    Page_Check_Row(g, Left, Row(1), 250, v.RadioButton_IN_CNG, v.Label_IN_CNG);
    // Indented by 20 under the CNG choice it belongs to, and 20 narrower, so all three rows end at
    // the same x (10 + 250 = 30 + 230).
    Page_Check_Row(g, Left + 20, Row(2), 230, v.CheckBox_IN_CNG_Variator, v.Label_IN_CNG_Variator);
}

void Build_Inject_Petrol(Wizard_Steps_View& v, QWidget* panel)
{
    QGroupBox* g = v.GroupBox_IN_Inject_Petrol;
    Page_Place(g, panel, 0, 0, Group_Width, 236);
    Page_Check_Row(g, Left, Row(0), 190, v.RadioButton_CFG_SequentInjection, v.Label_CFG_SequentInjection);
    Page_Check_Row(g, Left, Row(1), 190, v.RadioButton_CFG_NoSequentInjection, v.Label_CFG_NoSequentInjection);
    Page_Check_Row(g, Left, Row(2), 190, v.RadioButton_CFG_MonoInjection, v.Label_CFG_MonoInjection);

    constexpr int x = 230;
    Page_Place(v.Label_CFG_Polarity_Pulse, g, x, Row(0), 200, Page_Row_Height);
    Page_Place(v.CheckBox_CFG_Polarity_Plius, g, x, Row(1) + 2, 16, 17);
    Page_Place(v.Image_CFG_Plius, g, x + 20, Row(1) + 3, 15, 15);
    Page_Place(v.CheckBox_CFG_Polarity_Minus, g, x, Row(2) + 2, 16, 17);
    Page_Place(v.Image_CFG_Minus, g, x + 20, Row(2) + 3, 15, 15);
    Page_Place(v.Image_CFG_Polarity, g, x + 50, Row(1) - 2, 140, 50);
    // Drawn from creation on: the signs black, the pulse of the record's default polarity.
    v.Image_CFG_Plius->Set_Painter([](QImage& picture) { Paint_Polarity_Sign(picture, Qt::black, true); });
    v.Image_CFG_Minus->Set_Painter([](QImage& picture) { Paint_Polarity_Sign(picture, Qt::black, false); });
    v.Image_CFG_Polarity->Set_Painter([](QImage& picture) { Paint_Polarity_Pulse(picture, false); });

    Page_Check_Row(g, Left, Row(4), 200, v.CheckBox_IN_Petrol_Filter_ON, v.Label_IN_Petrol_Filter_ON);
    // Shares its row with the check box above, whose label names the value, hence no label here.
    // The label width of 220 keeps the edit clear of the 200 wide check row.
    Page_Value_Row(g, Left, Row(4), 220, nullptr, v.Edit_IN_Petrol_Filter, v.UpDown_IN_Petrol_Filter, Edit_Width);
    Page_Check_Row(g, Left, Row(5), 200, v.CheckBox_IN_Petrol_Pass_ON, v.Label_IN_Petrol_Pass_ON);
    Page_Place(v.Button_Inject_Detect, g, Left, Row(6) + 8, 150, Page_Button_Height);

    // Kept in thousandths: 100..2500 stands for 0.1..2.5, and the start value 1000 is shown as 1.
    Page_Up_Down(v.UpDown_IN_Petrol_Filter, 100, 2500, 100);
    v.UpDown_IN_Petrol_Filter->Set_Position(1000);
    // Down while the detection window is open.
    v.Button_Inject_Detect->Set_Group_Index(22);
    v.Button_Inject_Detect->Set_Allow_All_Up(true);
}

void Build_Petrol_To_Gas(Wizard_Steps_View& v, QWidget* panel)
{
    QGroupBox* g = v.GroupBox_IN_Switch_Gas;
    constexpr int label_width = 270;
    Page_Place(g, panel, 0, 0, Group_Width, Row(6) + 4);
    Page_Value_Row(g, Left, Row(0), label_width, v.Label_CFG_PG_Temper, v.Edit_CFG_PG_Temper, v.UpDown_CFG_PG_Temper,
                   Edit_Width);
    Page_Value_Row(g, Left, Row(1), label_width, v.Label_CFG_PG_Pressure, v.Edit_CFG_PG_Pressure,
                   v.UpDown_CFG_PG_Pressure, Edit_Width);
    Page_Value_Row(g, Left, Row(2), label_width, v.Label_CFG_PG_RPM, v.Edit_CFG_PG_RPM, v.UpDown_CFG_PG_RPM,
                   Edit_Width);
    Page_Value_Row(g, Left, Row(3), label_width, v.Label_CFG_PG_Time, v.Edit_CFG_PG_Time, v.UpDown_CFG_PG_Time,
                   Edit_Width);
    Page_Value_Row(g, Left, Row(4), label_width, v.Label_CFG_PG_Delay, v.Edit_CFG_PG_Delay, v.UpDown_CFG_PG_Delay,
                   Edit_Width);
    Page_Check_Row(g, Left, Row(5), label_width - 20, v.CheckBox_CFG_PG_Preheating, v.Label_CFG_PG_Preheating);
    Page_Value_Row(g, Left, Row(5), label_width, nullptr, v.Edit_CFG_PG_Preheating, v.UpDown_CFG_PG_Preheating,
                   Edit_Width);

    // The edit is passed along where its digits are the position itself. Pressures and times are
    // kept in tenths (2..15 is 0.2..1.5), so their up-downs get no edit and the handler writes the
    // text.
    Page_Up_Down(v.UpDown_CFG_PG_Temper, 5, 110, 5, v.Edit_CFG_PG_Temper);
    Page_Up_Down(v.UpDown_CFG_PG_Pressure, 2, 15, 1);
    Page_Up_Down(v.UpDown_CFG_PG_RPM, 700, 8000, 100, v.Edit_CFG_PG_RPM);
    Page_Up_Down(v.UpDown_CFG_PG_Time, 0, 50, 1);
    // The page's range (5..60); IN_Show_Configuration takes it from the page.
    Page_Up_Down(v.UpDown_CFG_PG_Delay, 5, 60, 1, v.Edit_CFG_PG_Delay);
    Page_Up_Down(v.UpDown_CFG_PG_Preheating, 3, 32, 1, v.Edit_CFG_PG_Preheating);
    // 30 here and 20 for the vaporizer start the two temperatures in the order Temperature_Click
    // keeps: petrol-to-gas above the vaporizer's.
    v.UpDown_CFG_PG_Temper->Set_Position(30);
    v.UpDown_CFG_PG_Pressure->Set_Position(10);
    v.UpDown_CFG_PG_Delay->Set_Position(5);
    v.UpDown_CFG_PG_Preheating->Set_Position(10);
}

void Build_Gas_To_Petrol(Wizard_Steps_View& v, QWidget* panel)
{
    QGroupBox* g = v.GroupBox_IN_Switch_Petrol;
    constexpr int label_width = 270;
    Page_Place(g, panel, 0, 0, Group_Width, Row(3) + 4);
    Page_Value_Row(g, Left, Row(0), label_width, v.Label_CFG_GP_Pressure, v.Edit_CFG_GP_Pressure,
                   v.UpDown_CFG_GP_Pressure, Edit_Width);
    Page_Value_Row(g, Left, Row(1), label_width, v.Label_CFG_GP_Time, v.Edit_CFG_GP_Time, v.UpDown_CFG_GP_Time,
                   Edit_Width);
    Page_Value_Row(g, Left, Row(2), label_width, v.Label_CFG_GP_TempVap, v.Edit_CFG_GP_TempVap,
                   v.UpDown_CFG_GP_TempVap, Edit_Width);

    Page_Up_Down(v.UpDown_CFG_GP_Pressure, 1, 6, 1);
    Page_Up_Down(v.UpDown_CFG_GP_Time, 5, 50, 1);
    // Starts at 0 while the petrol-to-gas temperature starts at 5, so the vaporizer's value can
    // still lie below the other at its lowest.
    Page_Up_Down(v.UpDown_CFG_GP_TempVap, 0, 110, 5, v.Edit_CFG_GP_TempVap);
    v.UpDown_CFG_GP_Pressure->Set_Position(2);
    v.UpDown_CFG_GP_Time->Set_Position(5);
    v.UpDown_CFG_GP_TempVap->Set_Position(20);
}

}  // namespace

// Set by Wizard_Steps_Build and cleared by Wizard_Steps_Free; null while no steps exist.
Wizard_Steps_View* View_Wizard_Steps = nullptr;

// The order matters: create, place, fill the lists, then bind. Each stage uses what the one before
// it left in the controls.
Wizard_Steps_View* Wizard_Steps_Build(const std::array<QWidget*, 8>& panels, QWidget* level_panel)
{
    // On the heap because the handlers keep the view's address: it must not move while the
    // controls live.
    auto* view_ptr = new Wizard_Steps_View;
    View_Wizard_Steps = view_ptr;
    Wizard_Steps_View& view = *view_ptr;
    QWidget* sheet = panels[0];
    // Makes one control per entry of the list in the header. A new control is entered there and
    // then needs a place in one of the Build functions.
    WIZARD_STEPS_CONTROLS(ZG_CREATE_CONTROL)

    Build_RPM(view, panels[0]);
    Build_Gas_Type(view, panels[1]);
    Page_Place(view.RadioGroup_IN_Inject_Gas, panels[2], 0, 0, Group_Width, 236);
    // Has to be set before Wizard_Steps_Fill_Lists, which lays the buttons out by it.
    view.RadioGroup_IN_Inject_Gas->Columns = 2;
    Build_Inject_Petrol(view, panels[3]);
    Build_Petrol_To_Gas(view, panels[4]);
    Build_Gas_To_Petrol(view, panels[5]);
    Page_Place(view.RadioGroup_IN_Lambda, panels[6], 0, 0, 300, 120);
    Page_Place(view.RadioGroup_IN_MAP, panels[7], 0, 0, 300, 76);
    // The level group is made even when no panel is given for it, so filling, binding and
    // Wizard_Steps_Groups need no null check.
    Page_Place(view.RadioGroup_IN_Level, level_panel ? level_panel : panels[7], 0, 0, 300, 196);
    if (!level_panel)
        view.RadioGroup_IN_Level->hide();  // no step shows it

    // The value edits show what the up-downs and the arrow keys set.
    for (QLineEdit* e : {view.Edit_CFG_RPM_Source, view.Edit_CFG_RPM_Sensitiv, view.Edit_CFG_RPM_Filter,
                         view.Edit_IN_Petrol_Filter, view.Edit_CFG_PG_Temper, view.Edit_CFG_PG_Pressure,
                         view.Edit_CFG_PG_RPM, view.Edit_CFG_PG_Time, view.Edit_CFG_PG_Delay,
                         view.Edit_CFG_PG_Preheating, view.Edit_CFG_GP_Pressure, view.Edit_CFG_GP_Time,
                         view.Edit_CFG_GP_TempVap})
        e->setReadOnly(true);
    // A click on an empty spot of a group takes the focus away from a value edit.
    for (QWidget* g : Wizard_Steps_Groups(view))
        g->setFocusPolicy(Qt::ClickFocus);

    Wizard_Steps_Fill_Lists(view);
    // Bound last, so that the start positions and texts set above are not stored into
    // Configuration as if the user had entered them.
    Wizard_Steps_Bind(view);
    return view_ptr;
}

// Frees only the struct; the controls belong to their panels. Their handlers keep its address, so
// no control may fire after this. The global is cleared only if it still points here, as a newer
// view may have taken its place.
void Wizard_Steps_Free(Wizard_Steps_View* view)
{
    if (View_Wizard_Steps == view)
        View_Wizard_Steps = nullptr;
    delete view;
}

std::array<QWidget*, 9> Wizard_Steps_Groups(const Wizard_Steps_View& v)
{
    // The index is the step less 5, so lambda, step 11, is at 6. The level group comes after the
    // eight steps, at 8.
    return {v.GroupBox_IN_RPM,           v.GroupBox_IN_GasType,       v.RadioGroup_IN_Inject_Gas,
            v.GroupBox_IN_Inject_Petrol, v.GroupBox_IN_Switch_Gas,    v.GroupBox_IN_Switch_Petrol,
            v.RadioGroup_IN_Lambda,      v.RadioGroup_IN_MAP,         v.RadioGroup_IN_Level};
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/views/wizard_steps bindings", Binding,
    View_Wizard_Steps);
