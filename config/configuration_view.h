#pragma once
// What the configuration logic asks of the page that shows it, and of the
// units around it. The record and its type rules live in config/; the controls
// belong to the Configuration page (workshop) or TForm_CFG (installer), which
// implements Configuration_View and binds it with Configuration_Set_View.
// While no page is bound (tests, early start-up) only the data changes.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "config/extended_params_limits.h"
#include "frame/run_hook.h"
#include "link/param_codes.h"

class Configuration_View {
public:
    virtual ~Configuration_View() = default;

    // Creation: sign pictures, firm-name label, level picture size.
    virtual void Create_Start(const QString& /*firm_name*/) {}
    // Creation: the type combo boxes get their lists.
    virtual void Fill_Type_Combos(const QStringList& /*rpm_sources*/, const QStringList& /*inject_types*/,
                                  const QStringList& /*liambda_types*/, const QStringList& /*map_types*/)
    {
    }
    // Creation: level LEDs, read-only colours and page layout.
    virtual void Create_Finish() {}

    // The whole record onto the page (after a load, default, receive or repair).
    virtual void Show_Record() {}
    // Values that differ from their defaults get the mark colour.
    virtual void Mark_Changed() {}
    // The car number and the car and owner strings into the page's edits.
    virtual void Show_Car_Data() {}

    // ComboBox_CFG_Level_Type.
    virtual void Fill_Level_Combo(const QStringList& /*names*/) {}
    virtual QString Level_Type_Text() const = 0;
    virtual void Set_Level_Type_Text(const QString& /*name*/) {}
    // "SOFTWARE" chosen: Edit_CFG_Level_Etalon "0", UpDown_CFG_Level_Etalon 0.
    virtual void Show_Level_Etalon_Zero() {}

    // UpDown_CFG_Inject_Num enabled state.
    virtual void Inject_Num_Enable(bool /*on*/) {}
    // UpDown_CFG_Inject_PWM_Freq increment.
    virtual void Set_PWM_Freq_Step(int /*step*/) {}
    // Inject_Auto_Controls_Enable: disabling also unchecks the box.
    virtual void Inject_Auto_Controls_Enable(bool /*on*/) {}
    // Inject_Timing_Controls_Enable.
    virtual void Inject_Timing_Controls_Enable(bool /*on*/) {}
    // A listed type: timing up-downs at 0, start and frequency edits "0".
    virtual void Clear_Inject_Timing() {}
    // "ANOTHER": timing up-downs, frequency text and duty from the record;
    // the accelerator too while with_accelerator.
    virtual void Show_Inject_Timing(bool /*with_accelerator*/) {}

    // Button_CFG_Lambda.
    virtual bool Lambda_Button_Enabled() const { return false; }
    virtual void Lambda_Button_Disable() {}

    // UpDown_CFG_Pressure_1_Bar := value, then its change handler.
    virtual void Select_Pressure_1_Bar(int /*value*/) {}
    virtual void Set_Map_Type_Text(const QString& /*name*/) {}


    // A limiter ran: the group's up-downs get the range up to max (maxima
    // first, then minima) and show the record's values.
    virtual void Show_Influence_Limits(Influence_Group /*group*/, int /*max*/) {}
    // The page's states that decide what travels with a changed code.
    virtual Change_List_Gates Change_Gates() const { return {}; }
    // A calibration block was taken: CheckBox_CLB_Idling is ticked (its click
    // handler runs when that changes its state).
    virtual void CLB_Idling_Tick() {}

    // The controls of parameter codes 65..167: one code's, all of them, or one
    // code's with on and every other with others.
    virtual void Enable_Parameter_Controls(std::uint8_t /*code*/, bool /*on*/) {}
    virtual void Enable_All_Parameters(bool /*on*/) {}
    virtual void Enable_Only_Parameter(std::uint8_t /*code*/, bool /*on*/, bool /*others*/) {}
    // The firmware gates that depend on the record: winter/summer (injection
    // type) and injection correction (lambda type).
    virtual void Inject_Auto_Gates() {}
    virtual void Allow_Inject_Corr() {}
};

// The bound page, or nullptr. Binding a page subscribes it to the record's
// change notice: every read shows on it, no path has to remember it.
Configuration_View* CFG_View();
void Configuration_Set_View(Configuration_View* view);

// The record's change notice that leaves the bound page as it is: at a write's
// start the page holds what the write sends and checks, and a car-file load
// has shown the record on it in its own order.
void Configuration_Changed_Page_As_Is();

// A window that edits the whole record closed without sending: the record and
// the RPM-dependence grid go back to what the ECU holds, every view shows it;
// true when anything went back.
bool Configuration_Edit_Closed();

// The bound page's Show_Record, Mark_Changed and Show_Car_Data; nothing while
// no page is bound.
void CFG_View_Show_Record();
void CFG_View_Mark_Changed();
void CFG_View_Show_Car_Data();


