#pragma once
// Steps 5 to 12 of the new-car wizard: RPM source and filter, gas type,
// injector type, injection kind and polarity, switch-over values, lambda and
// MAP. The wizard window (wizard_window) makes the step panels and calls these;
// the controls and their handlers live here. Every handler stores into
// Configuration and mirrors the value onto the Configuration page, whose own
// handlers then run as they do for a user's change there.

#include <QGroupBox>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

#include "frame/views/pages/control_names.h"

class QButtonGroup;
class QCheckBox;
class QColor;
class QLabel;
class QLineEdit;
class QRadioButton;
class Image_Control;
class Speed_Button;
class Up_Down;

// A group of radio buttons chosen by index:
// -1 is no choice. OnClick runs for a user's click and for Set_Item_Index
// when the index changes.
class Radio_Group : public QGroupBox {
public:
    explicit Radio_Group(QWidget* parent = nullptr);

    // New items (none chosen), laid out in Columns columns.
    void Set_Items(const QStringList& items);
    QStringList Items() const { return items_; }
    int Item_Index() const;
    void Set_Item_Index(int index);
    QRadioButton* Button(int index) const;

    int Columns = 1;
    std::function<void()> OnClick;

private:
    QButtonGroup* group_;
    QStringList items_;
};

// A value row of the wizard: label, edit, up-down (names as on the page).
#define IN_VALUE(X, n) X(QLabel, Label_CFG_##n) X(QLineEdit, Edit_CFG_##n) X(Up_Down, UpDown_CFG_##n)

// X(Kind, Name) of every control of steps 5..12 and the level group, in
// creation order (which is the focus order).
#define WIZARD_STEPS_CONTROLS(X)                                 \
    /* step 5: RPM signal */                                     \
    X(QGroupBox, GroupBox_IN_RPM)                                \
    X(QLabel, Label_IN_RPM_Prompt)                               \
    X(Radio_Group, RadioGroup_IN_RPM_Source)                     \
    X(QLabel, Label_CFG_RPM_Source)                              \
    X(QLineEdit, Edit_CFG_RPM_Source)                            \
    IN_VALUE(X, RPM_Sensitiv)                                    \
    IN_VALUE(X, RPM_Filter)                                      \
    X(QCheckBox, CheckBox_CFG_RPM_AutoFilter)                    \
    X(QLabel, Label_CFG_RPM_AutoFilter)                          \
    X(Speed_Button, Button_CFG_RPM_set)                          \
    X(Speed_Button, Button_CFG_Transmitt)                        \
    X(Speed_Button, Button_CFG_RPM_Scaler)                       \
    /* step 6: gas type */                                       \
    X(QGroupBox, GroupBox_IN_GasType)                            \
    X(QRadioButton, RadioButton_IN_LPG)                          \
    X(QLabel, Label_IN_LPG)                                      \
    X(QRadioButton, RadioButton_IN_CNG)                          \
    X(QLabel, Label_IN_CNG)                                      \
    X(QCheckBox, CheckBox_IN_CNG_Variator)                       \
    X(QLabel, Label_IN_CNG_Variator)                             \
    /* step 7: gas injectors */                                  \
    X(Radio_Group, RadioGroup_IN_Inject_Gas)                     \
    /* step 8: petrol injection */                               \
    X(QGroupBox, GroupBox_IN_Inject_Petrol)                      \
    X(QRadioButton, RadioButton_CFG_SequentInjection)            \
    X(QLabel, Label_CFG_SequentInjection)                        \
    X(QRadioButton, RadioButton_CFG_NoSequentInjection)          \
    X(QLabel, Label_CFG_NoSequentInjection)                      \
    X(QRadioButton, RadioButton_CFG_MonoInjection)               \
    X(QLabel, Label_CFG_MonoInjection)                           \
    X(QLabel, Label_CFG_Polarity_Pulse)                          \
    X(QCheckBox, CheckBox_CFG_Polarity_Plius)                    \
    X(Image_Control, Image_CFG_Plius)                            \
    X(QCheckBox, CheckBox_CFG_Polarity_Minus)                    \
    X(Image_Control, Image_CFG_Minus)                            \
    X(Image_Control, Image_CFG_Polarity)                         \
    X(QCheckBox, CheckBox_IN_Petrol_Filter_ON)                   \
    X(QLabel, Label_IN_Petrol_Filter_ON)                         \
    X(QLineEdit, Edit_IN_Petrol_Filter)                          \
    X(Up_Down, UpDown_IN_Petrol_Filter)                          \
    X(QCheckBox, CheckBox_IN_Petrol_Pass_ON)                     \
    X(QLabel, Label_IN_Petrol_Pass_ON)                           \
    X(Speed_Button, Button_Inject_Detect)                        \
    /* step 9: petrol to gas */                                  \
    X(QGroupBox, GroupBox_IN_Switch_Gas)                         \
    IN_VALUE(X, PG_Temper)                                       \
    IN_VALUE(X, PG_Pressure)                                     \
    IN_VALUE(X, PG_RPM)                                          \
    IN_VALUE(X, PG_Time)                                         \
    IN_VALUE(X, PG_Delay)                                        \
    X(QCheckBox, CheckBox_CFG_PG_Preheating)                     \
    IN_VALUE(X, PG_Preheating)                                   \
    /* step 10: gas to petrol */                                 \
    X(QGroupBox, GroupBox_IN_Switch_Petrol)                      \
    IN_VALUE(X, GP_Pressure)                                     \
    IN_VALUE(X, GP_Time)                                         \
    IN_VALUE(X, GP_TempVap)                                      \
    /* steps 11 and 12, and the level sensor no step shows */    \
    X(Radio_Group, RadioGroup_IN_Lambda)                         \
    X(Radio_Group, RadioGroup_IN_MAP)                            \
    X(Radio_Group, RadioGroup_IN_Level)

// The controls of steps 5..12 (names as on the Configuration page where they match).
struct Wizard_Steps_View {
    WIZARD_STEPS_CONTROLS(ZG_VIEW_MEMBER)

    // While IN_Show_Configuration fills the controls the record is the
    // source: no handler stores or mirrors anything.
    bool Filling = false;
    // The wizard waits for the ECU's save or refreshes after a detection (the
    // injection-kind radios then leave the page alone); unbound: neither.
    std::function<bool()> Wait_Save_Running;
};

// Makes the controls on the panels of steps 5..12 (panels[0] is step 5) and
// binds their handlers; RadioGroup_IN_Level goes on level_panel (without one,
// hidden on the step-12 panel). The view lives as long as the panels.
Wizard_Steps_View* Wizard_Steps_Build(const std::array<QWidget*, 8>& panels, QWidget* level_panel = nullptr);
void Wizard_Steps_Free(Wizard_Steps_View* view);

// The steps of the wizard's window while it is built: the tool windows it
// opens lift its buttons when they close.
extern Wizard_Steps_View* View_Wizard_Steps;

// The group of each step 5..12 (index 0 is step 5), then RadioGroup_IN_Level.
std::array<QWidget*, 9> Wizard_Steps_Groups(const Wizard_Steps_View& v);

// Every wizard control of the steps from Configuration (the car and owner
// data are the wizard's own IN_Show_Car_Data).
void IN_Show_Configuration(Wizard_Steps_View& v);
// Enabled states of the firmware-dependent controls from the main window, and the version gates.
void IN_Copy_Enabled(Wizard_Steps_View& v);
void IN_Copy_Petrol_Options(Wizard_Steps_View& v);
// Step 5's source, threshold, filter and automatic filter from Configuration,
// for a tool window (the RPM settings window) that changes them while the
// wizard is open: its filter follows the automatic filter as its own click
// leaves it.
void IN_Show_RPM_Signal(Wizard_Steps_View& v);
// The three injection-kind radios of step 8 from Configuration.
void IN_Show_Injection_Kind(Wizard_Steps_View& v);
void IN_Show_Defaults(Wizard_Steps_View& v);
// Edit_CFG_RPM_Source: the current engine speed (step 5).
void IN_Show_Current_RPM(Wizard_Steps_View& v, int rpm);

// The pulse picture and the 15 x 15 signs beside the polarity boxes.
void IN_Draw_Polarity_Plus(Wizard_Steps_View& v);
void IN_Draw_Polarity_Minus(Wizard_Steps_View& v);
void IN_Draw_Plus_Sign(Wizard_Steps_View& v, const QColor& colour);
void IN_Draw_Minus_Sign(Wizard_Steps_View& v, const QColor& colour);
