#pragma once
// The handler families that every page of the main window follows:
//  1. a click on a label toggles its check box (whose own handler does the work);
//  2. a click on a radio button's label or group checks that radio button once;
//  3. a click on a read-only edit gives the input focus back to its page sheet;
//  4. the arrow keys in a value edit step its up-down;
//  5. hovering a Configuration-page control or a frame button explains it in
//     the Configuration page's help panel (config/views/cfg_help_panel.h);
//  7. paired up-downs that must differ push each other apart.
// (Family 6, the parameter change, belongs to the configuration unit.)

#include <QString>
#include <functional>
#include <vector>

class QLineEdit;
class QWidget;
class Up_Down;
enum class Up_Down_Button;

// The check box a label toggles: "Label_X" -> "CheckBox_X", with the three
// labels named otherwise.
QString Label_Check_Box_Name(const QString& label);
// The 55 labels of family 1.
const std::vector<const char*>& Toggle_Labels();
// Family 2: label or group name -> its radio button.
struct Radio_Selector {
    const char* Selector;
    const char* Radio;
};
const std::vector<Radio_Selector>& Radio_Selectors();

// Family 4. By_Key: the position moves by exactly 1 within the range (the
// Increment is not used), then changed() applies the value. Click: the
// up-down's own click handler runs with the button and applies its stepping.
// Step: the key is one click on the up-down's arrow (it moves by its
// Increment, then its click handler runs).
enum class Value_Key_Form { By_Key, Click, Step };
// Up (+1) or Down (-1) on the up-down's position within its range; false for
// any other key or when the position could not move.
bool Step_UpDown_By_Key(int qt_key, Up_Down* up_down);
void Bind_Value_Edit_Keys(QLineEdit* edit, Up_Down* up_down, Value_Key_Form form,
                          std::function<void()> changed = {});
// An edit whose arrow keys step its value (bound above).
bool Is_Value_Edit(const QWidget* control);

// Family 7: the position the other up-down takes after one of the pair
// stepped: when the changed one reached or passed it (values off the step
// grid pass without ever being equal), the other moves away by its increment
// (the lower one down, the upper one up) until the two are apart again.
int Push_Apart_Position(int changed_position, int other_position, int other_increment, bool other_is_lower);
// The same on the controls: the other up-down moves silently; when it cannot
// get clear within its range it stays and the changed one goes back to
// changed_before. True when the changed one went back.
bool Push_Apart(Up_Down* changed, int changed_before, Up_Down* other, bool other_is_lower);

// Family 3 on a tool window: a press on one of the controls gives the input
// focus to target instead (the edits are never typed into). The binding goes
// with target.
void Bind_Focus_On_Press(const std::vector<QWidget*>& controls, QWidget* target);
// The read-only line edits under root.
std::vector<QWidget*> Read_Only_Edits(QWidget* root);

// Installs families 1, 2 and 3 on the named controls of one window (a label
// and the box it toggles are both of that window), again replacing what was
// installed there; a control the window lacks is skipped. The second form
// does it on every window whose controls are indexed (frame/views/window_controls.h).
void Bind_Handler_Families_On(QWidget* window);
void Bind_Handler_Families();
