#pragma once
// What the three files of the Configuration page's handlers share: marking a
// code the way a value row does, and connecting a control of the page.

#include <cstdint>
#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class Up_Down;
enum class Up_Down_Button;

namespace cfg_handlers {

// The row's code for sending (0: none), then the page recoloured unless the
// row says no mark.
void Mark(std::uint8_t code, bool recolour = true);

// The gas-temperature influence pair to one value, through their setters.
void Infl_TempGas_Pair_To(int value);

// A check box's click handler: runs on user and programmatic changes.
void On_Check(QCheckBox* box, std::function<void(bool)> handler);
// A radio button's click handler: runs for the one that becomes checked.
void On_Radio(QRadioButton* radio, std::function<void()> handler);
// An up-down's click handler: user steps only.
void On_Click(Up_Down* up_down, std::function<void(Up_Down_Button)> handler);
// An edit's change handler: runs on every new text.
void On_Change(QLineEdit* edit, std::function<void()> handler);

}  // namespace cfg_handlers
