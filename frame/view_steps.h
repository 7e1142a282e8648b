#pragma once
// Steps that shared logic and views hand to windows which bind themselves
// (the lambda corrector, RPM and prescaler windows, the grid's page part, the
// oscilloscope's settings) or to one program's own windows (the workshop's
// new-car wizard and start panel). Each window binds its steps as it is made;
// an unbound step is skipped and an unbound question gets its fallback
// (Run_Hook / Ask_Hook), so a program without the window runs on.
//
// Each program's wiring test makes its real windows and checks that every step
// listed here is either bound by them or named as lacked by design.

#include <QChar>
#include <QString>
#include <functional>
#include <string_view>
#include <vector>

#include "frame/run_hook.h"

class Configuration_Class;

// Who opens the injection-type detection (Inject_Detect_Window_Show's caller),
// and whose button it releases when it closes.
enum Inject_Detect_Callers { Inject_Detect_By_Chart = 1, Inject_Detect_By_Main_Window = 2, Inject_Detect_By_Wizard = 3 };

// X(name, signature)
#define ZELMAR_VIEW_STEPS(X)                                                                  \
    /* start-up of units (main window creation, in this order) */                                \
    X(OSC_Init, void())                                                                          \
    X(RPM_Chart_Clear, void()) /* the RPM window's 73 chart points */                            \
    X(Settings_To_Page, void()) /* Settings page from Settings (applies the language) */         \
    X(Settings_Mark_Non_Default, void())                                                         \
    /* new-car panel and wizard (an unbound show/hide uses the frame's own) */                   \
    X(IN_Hide_New_Car_Panel, void())                                                             \
    X(Open_Step_By_Step, void()) /* wizard: Form_ZK_Input and its start steps */                 \
    X(Wizard_Inject_Detect_Result, void()) /* the detected type into the wizard's radios */       \
    X(Wizard_Inject_Detect_Closed, void()) /* its Button_Inject_Detect up, Timer_Wait_Save */     \
    X(Close_RPM_Window, void()) /* Button_CFG_RPM_set up, RPM window closed */                   \
    /* RPM-dependence grid */                                                                    \
    X(RPM_Depend_Show, void(bool)) /* grid panel shown or hidden */                              \
    X(RPM_Depend_Shown, bool())    /* the grid panel is shown (it has its own keys) */          \
    X(RPM_Depend_Layout, void())                                                                 \
    /* RPM settings window */                                                                    \
    X(RPM_Window_Open, bool())                                                                   \
    X(RPM_Lang_Captions, void()) /* its texts, while open */                                     \
    X(RPM_Window_Sensitiv, void(int increment, int position, const QString& text))               \
    X(RPM_Window_Filter, void(int position, const QString& text))                                \
    X(RPM_Window_AutoFilter, void(bool on))                                                      \
    X(RPM_Measuring, bool()) /* the sweep or the prescaler search tries settings */             \
    X(Open_RPM_Window, void()) /* Button_CFG_RPM_set down: shown, texts, initialised */          \
    X(RPM_Window_Source, void(const QString&)) /* its source combo, while open */               \
    X(Show_RPM_Scaler, void()) /* the prescaler and threshold search window */                   \
    X(Inject_Detect_Window_Show, void(int caller, bool down)) /* Button_Inject_Detect */        \
    /* calibration chart */                                                                      \
    /* automatic calibration and per-cylinder adjustment */                                      \
    /* oscilloscope */                                                                           \
    X(OSC_Redraw_Axes, void()) /* OSC_Draw_Axes and OSC_Draw */                                  \
    X(OSC_Save_Settings, void())                                                                 \
    X(OSC_Show_Settings, void())                                                                 \
    X(OSC_Rebuild, void())                                                                       \
    /* waits counted in replies, recomputed when the reply delay changes */                      \
    X(RPM_Compute_Tick_Counts, void())                                                           \
    X(Loader_Show, void(bool check_version)) /* Form_Loader shown */                             \
    /* lambda corrector */                                                                       \
    X(Lambda_Window_Open, bool())                                                                \
    X(Lambda_Build_Corrector, void()) /* its controls into the three corrector words */          \
    X(Lambda_Set_Defaults, void())                                                               \
    X(Lambda_Translation_Mode, void())                                                           \
    X(Lambda_Read_Keys, void())                                                                  \
    X(Lambda_Write_Keys, void(const Configuration_Class&)) /* the record's words given */       \
    X(Lambda_Window_Show, void(int top, int left))                                               \
    X(Lambda_Scale_Changed, void()) /* the lambda type's scale changed: the traces' scale again */ \
    X(Lambda_Show_Corrector, void()) /* the record's words on its window and button */           \
    /* tool windows */                                                                           \
    X(Inject_Window_Show, void(bool)) /* Button_GEN_Inject down / up */                          \
    X(Min_Max_Window_Show, void(bool))

struct View_Step_Table {
#define ZELMAR_HOOK_MEMBER(name, ...) std::function<__VA_ARGS__> name;
    ZELMAR_VIEW_STEPS(ZELMAR_HOOK_MEMBER)
#undef ZELMAR_HOOK_MEMBER
};

extern View_Step_Table View_Steps;

// Every hook by name, and whether it is bound now.
struct Hook_State {
    std::string_view Name;
    bool Bound = false;
};
std::vector<Hook_State> View_Step_States();
