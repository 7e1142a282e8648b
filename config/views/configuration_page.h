#pragma once
// The configuration logic's reach into the Configuration page: one
// Configuration_View over the page the running program shows (View_CFG: the
// workshop's tab or the installer's configuration window). Every control is
// looked up at call time and skipped when that program lacks it, so the same
// object serves both programs and may be bound before the page exists.

#include <QColor>
#include <functional>

#include "config/configuration_view.h"

class Configuration_Page : public Configuration_View {
public:
    void Create_Start(const QString& firm_name) override;
    void Fill_Type_Combos(const QStringList& rpm_sources, const QStringList& inject_types,
                          const QStringList& liambda_types, const QStringList& map_types) override;
    void Create_Finish() override;

    void Show_Record() override;
    void Mark_Changed() override;
    void Show_Car_Data() override;

    void Fill_Level_Combo(const QStringList& names) override;
    // The stored Level_Type while no page is shown.
    QString Level_Type_Text() const override;
    void Set_Level_Type_Text(const QString& name) override;
    void Show_Level_Etalon_Zero() override;

    void Inject_Num_Enable(bool on) override;
    void Set_PWM_Freq_Step(int step) override;
    void Inject_Auto_Controls_Enable(bool on) override;
    void Inject_Timing_Controls_Enable(bool on) override;
    void Clear_Inject_Timing() override;
    void Show_Inject_Timing(bool with_accelerator) override;

    bool Lambda_Button_Enabled() const override;
    void Lambda_Button_Disable() override;

    void Select_Pressure_1_Bar(int value) override;
    void Set_Map_Type_Text(const QString& name) override;

    void Show_Influence_Limits(Influence_Group group, int max) override;
    Change_List_Gates Change_Gates() const override;
    void CLB_Idling_Tick() override;
    void Enable_Parameter_Controls(std::uint8_t code, bool on) override;
    void Enable_All_Parameters(bool on) override;
    void Enable_Only_Parameter(std::uint8_t code, bool on, bool others) override;
    void Inject_Auto_Gates() override;
    void Allow_Inject_Corr() override;

    // The change handler of UpDown_CFG_Pressure_1_Bar, run after a MAP type
    // set its position (bound by the page's handlers; unbound: skipped).
    std::function<void()> Pressure_1_Bar_Changed;
};

class QComboBox;
// The combo box shows name without firing its change handler. A fixed list
// that lacks the name shows it as an entry that cannot be chosen.
void Combo_Show_Name(QComboBox* combo, const QString& name);
// The combo box's current entry is one of its list, not a name only shown.
bool Combo_Choice_Offered(const QComboBox* combo);

// Colour of the page's read-only value boxes.
inline const QColor CFG_Read_Only_Colour{149, 255, 149};

// Size of Image_CFG_Level_Sensor_Current as created, for the live level picture.
extern int Level_Image_Width;
extern int Level_Image_Height;

// The sign pictures beside the polarity boxes (Image_CFG_Plius, Image_CFG_Minus).
void Plius_Sign_Draw(const QColor& colour);
void Minus_Sign_Draw(const QColor& colour);
// The same drawings on any picture (the wizard has its own): a 15 x 15 sign,
// the plus with its vertical bar; the pulse line of Image_CFG_Polarity.
class Image_Control;
void Draw_Polarity_Sign(Image_Control* image, const QColor& colour, bool plus);
void Draw_Polarity_Pulse(Image_Control* image, bool positive);

// Level thresholds and flags of the record on the page, and the switch or the
// software-level panel by the level combo box ("SOFTWARE": software panel).
void Level_Sensor_Show();
// on: the software-level panel replaces the switch panel, the live sensor
// value and the threshold bars go out of use; off: the switch panel is back.
void Level_Soft_Panel_Show(bool on);

// Up-down position of the software level sensor's reference.
int Level_Etalon_Position(int level_etalon);
