/*
 * Declares the configuration page as nested X-macro lists, one per group of sections, which
 * CFG_PAGE_CONTROLS joins into one. That list is expanded for the view's members, for creating the
 * controls, for the name table and for making the edits read-only. A page comes about in a fixed
 * order: create, place, then design state, and Cfg_Page_Build runs the three for the workshop.
 * Later code finds a section's box, label and pictures by number through the Cfg_Topic functions
 * and reaches the page through View_CFG.
 */
#pragma once
// Controls of the Configuration page (F2), built once in core code and placed by each
// program's window on its own sheet. A control one program lacks stays null.
//
// The page shows one section at a time: the section labels and pictures on the
// left (Panel_CFG_Options_List) choose which group box is shown over
// Panel_CFG_Options; the help text sits below it in Panel_CFG_Options_Help; the
// page's buttons stand in a column on the right. The section group boxes are
// children of the sheet, centred over Panel_CFG_Options, so the help logic can
// centre them in sheet coordinates.

#include <vector>

#include "frame/views/pages/control_names.h"

// CFG_CHECK declares a label of its own. Where a check box switches a value on and off, the list
// therefore names the check box alone and lets CFG_VALUE supply the label:
// CheckBox_CFG_PG_Preheating stands beside Label_CFG_PG_Preheating. Using CFG_CHECK there as well
// would declare that label twice and stop the build. The same holds for GP_RPM_Petrol_Idle,
// GP_Cut_Off_Mode_Time and Inject_Auto.
class QCheckBox;
// The combo boxes get their lists in the create step, so a program that places them in its own
// layout does not have to fill them again.
class QComboBox;
// Eighteen of the group boxes are sections, and Cfg_Topic_Group gives their order. The others,
// such as GroupBox_CFG_DiffPress or GroupBox_CFG_CollPress_RPM_S, are not in that table, so
// choosing a section does not show or hide them directly. Section 12 is also a QGroupBox in spite
// of its RadioGroup prefix.
class QGroupBox;
// CFG_TOPIC, CFG_VALUE and CFG_CHECK all make names that begin with Label_CFG_, so the part after
// the prefix must differ across the three macros. A plain number after it is a section label:
// Label_CFG_5 is the caption of section 5, while Label_CFG_Level_5 belongs to the gas level.
class QLabel;
// The design state makes every line edit in the list read-only except nine: the four car fields,
// the mounting date, the three owner fields and the search text. A new edit that the user should
// type into must also be added to Is_Typed in cfg_page.cpp, or it stays locked. A null edit is
// skipped.
class QLineEdit;
// Memo_Car_Comments is no QLineEdit, so the read-only pass falls to the empty template overload
// and leaves it open for typing.
class QPlainTextEdit;
// As with the check boxes, the text of the injection and gas type choices is in separate labels,
// so a click on the text reaches the label and not the button. Qt keeps radio buttons exclusive
// within one parent, so the three injection types must share a parent, and so must LPG and CNG.
class QRadioButton;
// There are five sliders and six numbered level edits: Edit_CFG_Level1 to Edit_CFG_Level5 match
// the sliders, while Edit_CFG_Level0 has none. A loop that pairs them has to run from 1 to 5.
class QSlider;
// Grid_RPM is listed with the frame and not with a section. The workshop places the grid after the
// sections, because what is placed later lies on top and the grid has to cover them.
class QTableWidget;
// Cfg_Topic_Group returns this base type, so a caller can show, hide or move a section without
// including the QGroupBox header. The conversion from QGroupBox* needs the full type and therefore
// happens in cfg_page.cpp.
class QWidget;
// Each section has an off and an on picture, and the design state shows one of the two: on for the
// chosen section, off for the rest. Section 13 is the exception, since its off picture is hidden
// again afterwards and neither is seen. Code that changes the chosen section has to switch both
// pictures of the old and the new section.
class Image_Control;
// Panel_CFG_Options is a backdrop for the sections and not their parent, so hiding or moving it
// leaves the section boxes where they are. Panel_CFG_Gas_Level_Soft starts hidden, and the design
// state accepts a null pointer for it.
class Panel_Control;
// The influence and user buttons start hidden, because they go with particular sections. Most
// buttons may be null in the design state, but Button_CFG_User_Find_Again is disabled there
// without a null test, so a program that applies the design state must have it.
class Speed_Button;
// Since the value edits are read-only, a value changes through its up-down or the arrow keys, and
// the range given to the up-down in the create step is what bounds it. CFG_VALUE and
// CFG_EDIT_UP_DOWN give the edit and the up-down the same ending, so Edit_CFG_PG_Time pairs with
// UpDown_CFG_PG_Time.
class Up_Down;

// A parameter shown as label, value edit and up-down.
#define CFG_VALUE(X, n) X(QLabel, Label_CFG_##n) X(QLineEdit, Edit_CFG_##n) X(Up_Down, UpDown_CFG_##n)
// A value edit with its up-down.
#define CFG_EDIT_UP_DOWN(X, n) X(QLineEdit, Edit_CFG_##n) X(Up_Down, UpDown_CFG_##n)
// A check box without caption and the label beside it.
#define CFG_CHECK(X, n) X(QCheckBox, CheckBox_CFG_##n) X(QLabel, Label_CFG_##n)
// A section of the help list: its two pictures and its label.
#define CFG_TOPIC(X, n) X(Image_Control, Image_CFG_##n##_off) X(Image_Control, Image_CFG_##n##_on) X(QLabel, Label_CFG_##n)

// The page frame: section list, options and help panels, the button column,
// the service display and the RPM-dependence grid.
#define CFG_FRAME_CONTROLS(X)                                                                        \
    X(Panel_Control, Panel_CFG_Options_List)                                                         \
    CFG_TOPIC(X, 1) CFG_TOPIC(X, 2) CFG_TOPIC(X, 3) CFG_TOPIC(X, 4) CFG_TOPIC(X, 5) CFG_TOPIC(X, 6)  \
    CFG_TOPIC(X, 7) CFG_TOPIC(X, 8) CFG_TOPIC(X, 9) CFG_TOPIC(X, 10) CFG_TOPIC(X, 11)                \
    CFG_TOPIC(X, 12) CFG_TOPIC(X, 13) CFG_TOPIC(X, 14) CFG_TOPIC(X, 15) CFG_TOPIC(X, 16)             \
    CFG_TOPIC(X, 17) CFG_TOPIC(X, 18)                                                                \
    X(Panel_Control, Panel_CFG_Options)                                                              \
    X(Panel_Control, Panel_CFG_Options_Help)                                                         \
    X(QLabel, Label_CFG_Help)                                                                        \
    X(Speed_Button, Button_CFG_Receiv)                                                               \
    X(Speed_Button, Button_CFG_Transmitt)                                                            \
    X(Speed_Button, Button_CFG_Load)                                                                 \
    X(Speed_Button, Button_CFG_Save)                                                                 \
    X(Speed_Button, Button_CFG_Default)                                                              \
    X(Speed_Button, Button_CFG_User_Password)                                                        \
    X(Speed_Button, Button_CFG_Infl_Default)                                                         \
    X(Speed_Button, Button_CFG_Infl_Clear)                                                           \
    X(Speed_Button, Button_CFG_User_New)                                                             \
    X(Speed_Button, Button_CFG_User_View)                                                            \
    X(Speed_Button, Button_CFG_User_Find)                                                            \
    X(QLineEdit, Edit_CFG_User_Find)                                                                 \
    X(Speed_Button, Button_CFG_User_Find_Again)                                                      \
    X(QLabel, Label_CFG_Ct)                                                                          \
    X(QLineEdit, Edit_CFG_Ct)                                                                        \
    X(QLineEdit, Edit_CFG_Ct_Indic)                                                                  \
    X(QLabel, Label_CFG_St)                                                                          \
    X(QLineEdit, Edit_CFG_St)                                                                        \
    X(QLineEdit, Edit_CFG_St_Indic)                                                                  \
    X(QLabel, Label_CFG_Depend)                                                                      \
    X(QLineEdit, Edit_CFG_Depend)                                                                    \
    CFG_VALUE(X, Grid_RPM_Cols)                                                                      \
    CFG_VALUE(X, Grid_RPM_Rows)                                                                      \
    X(Panel_Control, Panel_CFG_Depend)                                                               \
    X(Speed_Button, Button_CFG_Depend_Back)                                                          \
    X(QTableWidget, Grid_RPM)

// Sections 1 to 3: switching petrol to gas, gas to petrol, and by engine speed.
#define CFG_SWITCH_CONTROLS(X)                                                                       \
    X(QGroupBox, GroupBox_CFG_SwitchPG)                                                              \
    CFG_VALUE(X, PG_Temper)                                                                          \
    CFG_VALUE(X, PG_Pressure)                                                                        \
    CFG_VALUE(X, PG_RPM)                                                                             \
    CFG_VALUE(X, PG_Time)                                                                            \
    CFG_VALUE(X, PG_Delay)                                                                           \
    X(QCheckBox, CheckBox_CFG_PG_Preheating)                                                         \
    CFG_VALUE(X, PG_Preheating)                                                                      \
    CFG_CHECK(X, PG_Petrol_Valve)                                                                    \
    CFG_CHECK(X, PG_GAS_Accident)                                                                    \
    X(QLabel, Label_CFG_GAS_Accident_Current)                                                        \
    X(QLineEdit, Edit_CFG_GAS_Accident_Current)                                                      \
    X(Speed_Button, Button_CFG_GAS_Accident_Current)                                                 \
    CFG_VALUE(X, GAS_Accident_Count)                                                                 \
    X(QGroupBox, GroupBox_CFG_SwitchGP)                                                              \
    CFG_CHECK(X, GP_Buzzer)                                                                          \
    CFG_VALUE(X, GP_Pressure)                                                                        \
    CFG_VALUE(X, GP_Pressure_High)                                                                   \
    CFG_VALUE(X, GP_TempVap)                                                                         \
    CFG_CHECK(X, GP_Link)                                                                            \
    CFG_VALUE(X, GP_Time)                                                                            \
    X(QGroupBox, GroupBox_CFG_SwitchGP_RPM)                                                          \
    CFG_CHECK(X, GP_RPM_Temp)                                                                        \
    X(QLabel, Label_CFG_GP_RPM_Current)                                                              \
    X(QLineEdit, Edit_CFG_GP_RPM_Current)                                                            \
    CFG_VALUE(X, GP_RPM_Petrol)                                                                      \
    CFG_VALUE(X, GP_RPM_Gas)                                                                         \
    X(QCheckBox, CheckBox_CFG_GP_RPM_Petrol_Idle)                                                    \
    CFG_VALUE(X, GP_RPM_Petrol_Idle)                                                                 \
    X(QCheckBox, CheckBox_CFG_GP_Cut_Off_Mode_Time)                                                  \
    CFG_VALUE(X, GP_Cut_Off_Mode_Time)

// Sections 4 to 7: RPM signal, petrol injection, MAP recording, gas injection.
#define CFG_ENGINE_CONTROLS(X)                                                                       \
    X(QGroupBox, GroupBox_CFG_RPM_Source)                                                            \
    X(QLabel, Label_CFG_RPM_Source)                                                                  \
    X(QLineEdit, Edit_CFG_RPM_Source)                                                                \
    X(QLabel, Label_CFG_RPM_Prescaler)                                                               \
    X(QComboBox, ComboBox_CFG_RPM_Source)                                                            \
    CFG_VALUE(X, RPM_Sensitiv)                                                                       \
    CFG_VALUE(X, RPM_Filter)                                                                         \
    CFG_CHECK(X, RPM_AutoFilter)                                                                     \
    CFG_CHECK(X, RPM_Virtual)                                                                        \
    X(Speed_Button, Button_CFG_RPM_set)                                                              \
    X(Speed_Button, Button_CFG_RPM_Scaler)                                                           \
    X(QGroupBox, GroupBox_CFG_Petrol_Inject_Type)                                                    \
    X(QLabel, Label_CFG_Polarity_Pulse)                                                              \
    X(Image_Control, Image_CFG_Polarity)                                                             \
    X(QCheckBox, CheckBox_CFG_Polarity_Plius)                                                        \
    X(Image_Control, Image_CFG_Plius)                                                                \
    X(QCheckBox, CheckBox_CFG_Polarity_Minus)                                                        \
    X(Image_Control, Image_CFG_Minus)                                                                \
    X(QRadioButton, RadioButton_CFG_SequentInjection)                                                \
    X(QLabel, Label_CFG_SequentInjection)                                                            \
    X(QRadioButton, RadioButton_CFG_NoSequentInjection)                                              \
    X(QLabel, Label_CFG_NoSequentInjection)                                                          \
    X(QRadioButton, RadioButton_CFG_MonoInjection)                                                   \
    X(QLabel, Label_CFG_MonoInjection)                                                               \
    X(Speed_Button, Button_Inject_Detect)                                                            \
    CFG_CHECK(X, Petrol_Filter_ON)                                                                   \
    CFG_EDIT_UP_DOWN(X, Petrol_Filter)                                                               \
    CFG_VALUE(X, Petrol_Filter_Factor)                                                               \
    CFG_CHECK(X, Petrol_Pass_ON)                                                                     \
    CFG_CHECK(X, MAZDA_ON_Inject)                                                                    \
    CFG_VALUE(X, MAZDA_Factor_Inject)                                                                \
    X(QGroupBox, GroupBox_CFG_Save_Map)                                                              \
    CFG_CHECK(X, Save_Map)                                                                           \
    CFG_CHECK(X, Auto_Corr_Map)                                                                      \
    CFG_VALUE(X, SaveMap_TempVap)                                                                    \
    X(QLabel, Label_CFG_SaveMap_RPM)                                                                 \
    CFG_VALUE(X, SaveMap_RPM_From)                                                                   \
    CFG_VALUE(X, SaveMap_RPM_To)                                                                     \
    X(QLabel, Label_CFG_SaveMap_mls)                                                                 \
    CFG_EDIT_UP_DOWN(X, Period_Save_Map)                                                             \
    CFG_VALUE(X, Num_Save_Map)                                                                       \
    X(QGroupBox, GroupBox_CFG_Injection)                                                             \
    X(QLabel, Label_CFG_Inject_Type)                                                                 \
    X(QComboBox, ComboBox_CFG_Inject_Type)                                                           \
    X(QLabel, Label_CFG_Inject_Number)                                                               \
    CFG_EDIT_UP_DOWN(X, Inject_Num)                                                                  \
    CFG_VALUE(X, Inject_Range)                                                                       \
    CFG_VALUE(X, Inject_Start)                                                                       \
    X(QLabel, Label_CFG_Inject_PWM)                                                                  \
    CFG_VALUE(X, Inject_PWM_DutyCycle)                                                               \
    CFG_VALUE(X, Inject_PWM_Freq)                                                                    \
    CFG_CHECK(X, Inject_PMC)                                                                         \
    CFG_VALUE(X, Inject_PWM_Accelerator)                                                             \
    CFG_CHECK(X, Inject_SC)                                                                          \
    X(QCheckBox, CheckBox_CFG_Inject_Auto)                                                           \
    CFG_VALUE(X, Inject_Auto)                                                                        \
    CFG_CHECK(X, Inject_Corr)                                                                        \
    CFG_VALUE(X, Inject_Corr_Count)                                                                  \
    CFG_VALUE(X, Inject_Corr_Factor)

// Sections 8 to 12: gas level, pressure sensor, lambda, gas type, sensor check.
#define CFG_SENSOR_CONTROLS(X)                                                                       \
    X(QGroupBox, GroupBox_CFG_Gas_Level_Set)                                                         \
    X(QLabel, Label_CFG_Level_Sensor_type)                                                           \
    X(QComboBox, ComboBox_CFG_Level_Type)                                                            \
    CFG_CHECK(X, Level_Invert)                                                                       \
    X(QCheckBox, CheckBox_CFG_Level_90)                                                              \
    X(QLabel, LabelCFG_Level_90)                                                                     \
    CFG_CHECK(X, Level_Low)                                                                          \
    X(QLabel, Label_CFG_Level_Mode)                                                                  \
    X(Image_Control, Image_CFG_Red)                                                                  \
    X(Image_Control, Image_CFG_Green1)                                                               \
    X(Image_Control, Image_CFG_Green2)                                                               \
    X(Image_Control, Image_CFG_Green3)                                                               \
    X(Image_Control, Image_CFG_Green4)                                                               \
    X(Image_Control, Image_CFG_Green5)                                                               \
    X(Image_Control, Image_CFG_Yellow)                                                               \
    X(QSlider, TrackBar_CFG_Level1)                                                                  \
    X(QSlider, TrackBar_CFG_Level2)                                                                  \
    X(QSlider, TrackBar_CFG_Level3)                                                                  \
    X(QSlider, TrackBar_CFG_Level4)                                                                  \
    X(QSlider, TrackBar_CFG_Level5)                                                                  \
    X(QLineEdit, Edit_CFG_Level1)                                                                    \
    X(QLineEdit, Edit_CFG_Level2)                                                                    \
    X(QLineEdit, Edit_CFG_Level3)                                                                    \
    X(QLineEdit, Edit_CFG_Level4)                                                                    \
    X(QLineEdit, Edit_CFG_Level5)                                                                    \
    X(QLabel, Label_CFG_Level_0)                                                                     \
    X(QLabel, Label_CFG_Level_5)                                                                     \
    X(QLabel, Label_CFG_Level_10)                                                                    \
    X(Image_Control, Image_CFG_Level_Sensor_Current)                                                 \
    X(QLabel, Label_CFG_Pult_Name)                                                                   \
    X(Panel_Control, Panel_CFG_Gas_Level_Switch)                                                     \
    X(QLabel, Label_CFG_Level_Sensor_Current_Fon)                                                    \
    X(QLabel, Label_CFG_Level_Sensor_Current)                                                        \
    X(QLineEdit, Edit_CFG_Level0)                                                                    \
    X(Panel_Control, Panel_CFG_Gas_Level_Soft)                                                       \
    X(QLabel, Label_CFG_Level_Current)                                                               \
    X(QLineEdit, Edit_CFG_Level_Current)                                                             \
    CFG_VALUE(X, Level_Etalon)                                                                       \
    X(Speed_Button, Button_CFG_LevelSensor_Set)                                                      \
    X(Speed_Button, Button_CFG_LevelSensor_Clr)                                                      \
    X(QGroupBox, GroupBox_CFG_PressureSensor)                                                        \
    X(QLabel, Label_CFG_Map_Type)                                                                    \
    X(QComboBox, ComboBox_CFG_Map_Type)                                                              \
    CFG_VALUE(X, Pressure_1_Bar)                                                                     \
    X(QLabel, Label_CFG_PressureVap)                                                                 \
    X(QLineEdit, Edit_CFG_PressureVap)                                                               \
    X(QLabel, Label_CFG_PressureCol)                                                                 \
    X(QLineEdit, Edit_CFG_PressureCol)                                                               \
    X(QGroupBox, GroupBox_CFG_Liambda_Sensor)                                                        \
    CFG_CHECK(X, Liambda_Sensor)                                                                     \
    X(QLabel, Label_CFG_Liambda_Type)                                                                \
    X(QComboBox, ComboBox_CFG_Liambda_Type)                                                          \
    X(Speed_Button, Button_CFG_Lambda)                                                               \
    X(QGroupBox, GroupBox_CFG_GasType)                                                               \
    X(QRadioButton, RadioButton_CFG_LPG)                                                             \
    X(QLabel, Label_CFG_LPG)                                                                         \
    X(QRadioButton, RadioButton_CFG_CNG)                                                             \
    X(QLabel, Label_CFG_CNG)                                                                         \
    CFG_CHECK(X, CNG_Variator)                                                                       \
    X(QGroupBox, RadioGroup_CFG_Check_Sensors)                                                       \
    X(QGroupBox, RadioGroup_CFG_Check_Sensors1)                                                      \
    X(QRadioButton, RadioButton_CFG_Check_Sensors1)                                                  \
    X(QGroupBox, RadioGroup_CFG_Check_Sensors2)                                                      \
    X(QRadioButton, RadioButton_CFG_Check_Sensors2)                                                  \
    CFG_CHECK(X, Sensor_OFF)

// Sections 13 to 15: influences and supports of both protocol families.
#define CFG_INFLUENCE_CONTROLS(X)                                                                    \
    X(QGroupBox, GroupBox_CFG_Influence)                                                             \
    X(QLabel, Label_CFG_Infl_Support)                                                                \
    CFG_VALUE(X, Influence_DifferentPressure)                                                        \
    CFG_EDIT_UP_DOWN(X, Support_DifferentPressure)                                                   \
    X(QLabel, Label_CFG_Support_DifferentPressure_Dim)                                               \
    X(QLabel, Label_CFG_Influence_CollectorPressure)                                                 \
    CFG_EDIT_UP_DOWN(X, Support_CollectorPressure)                                                   \
    X(QLabel, Label_CFG_Support_CollectorPressure_Dim)                                               \
    X(QLabel, Label_CFG_InflCollPress_Small)                                                         \
    CFG_EDIT_UP_DOWN(X, Influence_CollectorPressure)                                                 \
    X(QLabel, Label_CFG_InflCollPress_Big)                                                           \
    CFG_EDIT_UP_DOWN(X, Influence_CollectorPressure_Big)                                             \
    CFG_VALUE(X, Influence_TempGas)                                                                  \
    CFG_EDIT_UP_DOWN(X, Support_TempGas)                                                             \
    X(QLabel, Label_CFG_Support_TempGas_Dim)                                                         \
    CFG_VALUE(X, Influence_Lambda)                                                                   \
    CFG_EDIT_UP_DOWN(X, Support_Lambda)                                                              \
    X(QLabel, Label_CFG_Support_Lambda_Dim)                                                          \
    X(QLabel, Label_CFG_Lean)                                                                        \
    X(QLabel, Label_CFG_Rich)                                                                        \
    X(QGroupBox, GroupBox_CFG_CollPress)                                                             \
    X(QLabel, Label_CFG_Support)                                                                     \
    CFG_EDIT_UP_DOWN(X, Supp_CollPress)                                                              \
    X(QLabel, Label_CFG_Supp_CollPress_Dim)                                                          \
    X(QLabel, Label_CFG_Influence)                                                                   \
    X(QLabel, Label_CFG_Infl_RPM)                                                                    \
    X(QLabel, Label_CFG_Infl_Smaller)                                                                \
    X(QLabel, Label_CFG_Infl_Bigger)                                                                 \
    X(QLineEdit, Edit_CFG_RPM_CollPress_1R)                                                          \
    X(Up_Down, UpDown_CFG_RPM_CollPress_1)                                                           \
    X(QLineEdit, Edit_CFG_RPM_CollPress_2L)                                                          \
    X(QLabel, Label_CFG_RPM_CollPress_1p)                                                            \
    X(QLineEdit, Edit_CFG_RPM_CollPress_2R)                                                          \
    X(Up_Down, UpDown_CFG_RPM_CollPress_2)                                                           \
    X(QLineEdit, Edit_CFG_RPM_CollPress_3L)                                                          \
    X(QLabel, Label_CFG_RPM_CollPress_2p)                                                            \
    X(QLineEdit, Edit_CFG_RPM_CollPress_3R)                                                          \
    X(Up_Down, UpDown_CFG_RPM_CollPress_3)                                                           \
    X(QLineEdit, Edit_CFG_RPM_CollPress_4R)                                                          \
    X(QGroupBox, GroupBox_CFG_CollPress_RPM_S)                                                       \
    CFG_EDIT_UP_DOWN(X, Infl_CollPress_S0)                                                           \
    CFG_EDIT_UP_DOWN(X, Infl_CollPress_S1)                                                           \
    CFG_EDIT_UP_DOWN(X, Infl_CollPress_S2)                                                           \
    CFG_EDIT_UP_DOWN(X, Infl_CollPress_S3)                                                           \
    X(QGroupBox, GroupBox_CFG_CollPress_RPM_B)                                                       \
    CFG_EDIT_UP_DOWN(X, Infl_CollPress_B0)                                                           \
    CFG_EDIT_UP_DOWN(X, Infl_CollPress_B1)                                                           \
    CFG_EDIT_UP_DOWN(X, Infl_CollPress_B2)                                                           \
    CFG_EDIT_UP_DOWN(X, Infl_CollPress_B3)                                                           \
    X(QLabel, Label_CFG_Influence_Control)                                                           \
    CFG_EDIT_UP_DOWN(X, Infl_CollPress)                                                              \
    X(Speed_Button, Button_CFG_Infl_CollPress_Set)                                                   \
    X(QGroupBox, GroupBox_CFG_Infl_Supp2)                                                            \
    X(QLabel, Label_CFG_Support2)                                                                    \
    X(QLabel, Label_CFG_Infl_Smaller2)                                                               \
    X(QLabel, Label_CFG_Infl_Bigger2)                                                                \
    X(QGroupBox, GroupBox_CFG_DiffPress)                                                             \
    CFG_EDIT_UP_DOWN(X, Supp_DiffPress)                                                              \
    X(QLabel, Label_CFG_Supp_DiffPress_Dim)                                                          \
    CFG_EDIT_UP_DOWN(X, Infl_DiffPress_S)                                                            \
    CFG_EDIT_UP_DOWN(X, Infl_DiffPress_B)                                                            \
    X(QGroupBox, GroupBox_CFG_TempGas)                                                               \
    CFG_EDIT_UP_DOWN(X, Supp_TempGas)                                                                \
    X(QLabel, Label_CFG_Supp_TempGas_Dim)                                                            \
    CFG_EDIT_UP_DOWN(X, Infl_TempGas_S)                                                              \
    CFG_EDIT_UP_DOWN(X, Infl_TempGas_B)                                                              \
    X(QGroupBox, GroupBox_CFG_Lambda)                                                                \
    CFG_EDIT_UP_DOWN(X, Supp_Lambda)                                                                 \
    X(QLabel, Label_CFG_Supp_Lambda_Dim)                                                             \
    CFG_EDIT_UP_DOWN(X, Infl_Lambda)

// The car's fields and the owner's, with their labels: on this page and on
// the workshop's new-car wizard, under the same names.
#define CAR_FIELD_CONTROLS(X)                                                                        \
    X(QLabel, Label_Car_Num)                                                                         \
    X(QLineEdit, Edit_Car_Num)                                                                       \
    X(QLabel, Label_Car_Model)                                                                       \
    X(QLineEdit, Edit_Car_Model)                                                                     \
    X(QLabel, Label_Car_Engine)                                                                      \
    X(QLineEdit, Edit_Car_Engine)                                                                    \
    X(QLabel, Label_Car_Jet)                                                                         \
    X(QLineEdit, Edit_Car_Jet)
// Kept apart from the car's fields because the page puts the two in different boxes: the car in
// GroupBox_IN_Car, section 16, and the owner in GroupBox_IN_User, section 18. An entry added here
// appears on the wizard as well, and both places then have to position it. A new line edit also
// needs an entry in Is_Typed to be typed on this page. As the same names occur in two places, a
// search by name should start from the page or the wizard and not from a common parent.
#define CAR_OWNER_CONTROLS(X)                                                                        \
    X(QLabel, Label_User_Name)                                                                       \
    X(QLineEdit, Edit_User_Name)                                                                     \
    X(QLabel, Label_User_Phone)                                                                      \
    X(QLineEdit, Edit_User_Phone)                                                                    \
    X(QLabel, Label_User_Address)                                                                    \
    X(QLineEdit, Edit_User_Address)

// Sections 16 to 18: the car, the comments and the owner.
#define CFG_CAR_CONTROLS(X)                                                                          \
    X(QGroupBox, GroupBox_IN_Car)                                                                    \
    CAR_FIELD_CONTROLS(X)                                                                            \
    X(QLabel, Label_Date_Mounting)                                                                   \
    X(QLineEdit, Edit_Date_Mounting_set)                                                             \
    X(QLabel, Label_Date_Save)                                                                       \
    X(QLabel, Label_Date_Save_set)                                                                   \
    X(QLabel, Label_Car_File)                                                                        \
    X(QGroupBox, GroupBox_IN_Comments)                                                               \
    X(QPlainTextEdit, Memo_Car_Comments)                                                             \
    X(Speed_Button, Button_CFG_Clear_Comments)                                                       \
    X(QGroupBox, GroupBox_IN_User)                                                                   \
    CAR_OWNER_CONTROLS(X)                                                                            \
    X(QLabel, Label_User_Not_Found)

// X(Kind, Name) for every control of the page, in creation order.
#define CFG_PAGE_CONTROLS(X)  \
    CFG_FRAME_CONTROLS(X)     \
    CFG_SWITCH_CONTROLS(X)    \
    CFG_ENGINE_CONTROLS(X)    \
    CFG_SENSOR_CONTROLS(X)    \
    CFG_INFLUENCE_CONTROLS(X) \
    CFG_CAR_CONTROLS(X)

// One raw pointer for each control of the page. The controls are children of the sheet, so Qt
// deletes them with it; the view owns nothing, must not delete them and holds stale pointers once
// the sheet is gone. Null is allowed for some members only. The design state tests the controls it
// hides as a list and the line edits, but it uses the eighteen section boxes, all 36 section
// pictures, Label_CFG_13 and Button_CFG_User_Find_Again without a test, so these must exist before
// Cfg_Page_Design_State runs.
struct Cfg_View {
    // The nested lists unfold here into single members. CFG_VALUE(X, PG_Time) gives
    // Label_CFG_PG_Time, Edit_CFG_PG_Time and UpDown_CFG_PG_Time, and CFG_TOPIC(X, 4) gives
    // Image_CFG_4_off, Image_CFG_4_on and Label_CFG_4. Members follow the order of the lists:
    // frame, switching, engine, sensors, influences, car. A name that two lists produce is a
    // compile error at this line, though the cause lies in the lists above.
    CFG_PAGE_CONTROLS(ZG_VIEW_MEMBER)
};

// The page in three steps, so that each program places the same controls in
// its own layout. Create: every control a child of sheet, named after its
// member, with its range, list, picture and toggle group, but no geometry.
void Cfg_Page_Create(QWidget* sheet, Cfg_View& view);
// Place: the workshop's layout on its 772 x 426 sheet.
void Cfg_Page_Place_Workshop(QWidget* sheet, Cfg_View& view);
// The section group boxes with everything in them, on sheet (both programs lay
// out a section alike; the help logic centres each over Panel_CFG_Options).
void Cfg_Page_Place_Sections(QWidget* sheet, Cfg_View& view);
// The grid's value edit and its size controls in a button column of that
// width from (left, top), 80 pixels high.
void Cfg_Place_Grid_Controls(QWidget* sheet, Cfg_View& view, int left, int top, int width);
// The state before a configuration is first shown (after placing, since a
// control moved to another parent is shown again): the first section chosen,
// service controls hidden, value edits read-only.
void Cfg_Page_Design_State(Cfg_View& view);
// All three, as the workshop makes its page.
void Cfg_Page_Build(QWidget* sheet, Cfg_View& view);
// Kind and name of every control of the page.
const std::vector<Control_Name>& Cfg_Page_Names();

// The page as the running program shows it; null until a window places it.
extern Cfg_View* View_CFG;

// Geometry of the page frame on its 772 x 426 sheet.
inline constexpr int Cfg_Options_Left = 240;
// Zero puts the options area at the sheet's upper edge. It is still a named constant, so code that
// centres a section can add it: a box 300 high, centred in the 330 of the area, starts at 0 + (330
// - 300) / 2 = 15.
inline constexpr int Cfg_Options_Top = 0;
// The area runs from 240 to 673, which leaves 99 of the sheet's 772 pixels for the button column
// on the right. A wider area takes its space from that column. A section box 401 wide, centred
// here, starts at 240 + (433 - 401) / 2 = 256; a box wider than 433 would stick out on both sides.
inline constexpr int Cfg_Options_Width = 433;
// Leaves 96 of the sheet's 426 pixels below the area, where the help text goes. A section box
// taller than 330 would reach above the sheet's upper edge when centred, because the area starts
// at 0.
inline constexpr int Cfg_Options_Height = 330;
// Narrower than Cfg_Options_Left by 7 pixels. The two are separate numbers, so a wider list does
// not push the options area to the right; beyond 240 a list that starts at the sheet's left edge
// would run under it.
inline constexpr int Cfg_Options_List_Width = 233;
// A row of the section list: its picture (a bar with the section's symbol)
// and its caption over the picture, right of the symbol.
inline constexpr int Cfg_Section_Picture_Left = 8;
// The picture covers 8 to 225, which leaves the same 8 pixels on the right of the 233-wide list as
// on its left. If the list's width changes, this number has to be changed with it to keep the
// margins equal.
inline constexpr int Cfg_Section_Picture_Width = 217;
// Comes to 8 + 36 = 44. The 36 pixels keep the caption clear of the symbol at the left end of the
// bar. Being derived from the picture's left edge, the caption follows when the bar is moved.
inline constexpr int Cfg_Section_Label_Left = Cfg_Section_Picture_Left + 36;
// Comes to 8 + 217 - 4 - 44 = 177, so the caption ends at 221, 4 pixels before the bar does. The
// left edge cancels out, since it is also part of Cfg_Section_Label_Left: moving the bar keeps
// this width, and only the bar's own width changes it. The bar must stay wider than 40 pixels, or
// the result is zero or negative.
inline constexpr int Cfg_Section_Label_Width = Cfg_Section_Picture_Left + Cfg_Section_Picture_Width - 4
                                                - Cfg_Section_Label_Left;

// Help section 1..18: the group box it shows, its list label and its two
// pictures (nullptr outside that range).
QWidget* Cfg_Topic_Group(const Cfg_View& view, int topic);
// Looks the number up in a table filled from the view on each call, so it gives the view's present
// pointer. Sections count from 1 and the table from 0: topic 4 reads entry 3, Label_CFG_4. Topics
// 0 and 19 give nullptr, and so does a valid topic whose label the view lacks, so a null result
// does not prove that the number was out of range. Topic 13 returns its label even though the
// design state hides it.
QLabel* Cfg_Topic_Label(const Cfg_View& view, int topic);
// The flag chooses between the two picture tables: topic 4 gives Image_CFG_4_on when it is true
// and Image_CFG_4_off when it is false. The function only looks the picture up and does not change
// what is visible, so a caller that marks a section must show one picture and hide the other.
// Outside 1 to 18 the result is nullptr. The design state uses the result without a test, which
// works because its loop stays within 1 to 18, provided that the view has all the pictures.
Image_Control* Cfg_Topic_Picture(const Cfg_View& view, int topic, bool on);
