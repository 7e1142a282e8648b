/*
 * Carries the configuration record onto the page's controls and answers the logic's questions
 * about them, through whichever page View_CFG points to at the moment of the call; the methods
 * test that pointer before they use it. Create_Start notes the level picture's size, to which the
 * live level picture is later built, and Create_Finish blanks the LED pictures before lighting
 * them. Lists are replaced through Refill, which keeps the selection, while names from the record
 * go through Combo_Show_Name, which also copes with a name the list lacks. Level_Sensor_Show goes
 * by the level combo box, so the box must show its name before that call.
 */
#include "config/views/configuration_page.h"

#include "frame/views/pages/page_pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>

#include "record/configuration_record.h"
#include "record/type_tables.h"
#include "config/views/configuration_show.h"
#include "config/views/extended_params_page.h"
#include "frame/views/image_control.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/pages/cfg_page.h"
#include "link/live_work_mode.h"
#include "config/views/firmware_gates_view.h"
#include "link/views/param_controls.h"
#include "link/value_codecs.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

int Level_Image_Width = 0;
int Level_Image_Height = 0;

namespace {

// Swaps the list while signals are blocked, so neither the clearing nor the reselection reaches a
// change handler. The selection is restored by text, not by index: with "B" chosen, going from A,
// B to B, C selects index 0. If the new list lacks the old text, findText gives -1 and nothing is
// selected. An entry that Combo_Show_Name had added is cleared along with the rest.
void Refill(QComboBox* combo, const QStringList& names)
{
    if (!combo)
        return;
    const QSignalBlocker quiet(combo);
    const QString current = combo->currentText();
    combo->clear();
    combo->addItems(names);
    combo->setCurrentIndex(combo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Three palette roles are set because widget kinds paint their background from different ones: a
// line edit from Base, a button-like combo box from Button, plain widgets from Window.
void Set_Background(QWidget* w, const QColor& colour)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}


// The position counts tenths. The 'g' format drops trailing zeros, so 186 becomes "18.6" and 30
// becomes "3", with the decimal sign of the default locale.
QString Tenths_Text(int position)
{
    return QLocale().toString(position / 10.0, 'g', 15);
}

// Unlike Tenths_Text this keeps both decimals, so 9.3 is shown as 9.30.
QString Two_Decimals(double value)
{
    return QLocale().toString(value, 'f', 2);
}

}  // namespace

void Draw_Polarity_Sign(Image_Control* image, const QColor& colour, bool vertical_stroke)
{
    if (!image)
        return;
    // Colour and stroke are captured by value, so the painter stays valid after this call has
    // returned.
    image->Set_Painter([colour, vertical_stroke](QImage& picture) {
        Paint_Polarity_Sign(picture, colour, vertical_stroke);
    });
}

namespace {

// Marks the entry that only shows a name the list does not offer.
constexpr int Shown_Only_Role = Qt::UserRole + 0x5A;

// Ordinary entries carry no data under this role, which reads as false. The first marked entry is
// enough, because Combo_Show_Name keeps at most one in a box.
int Shown_Only_Item(const QComboBox* combo)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i, Shown_Only_Role).toBool())
            return i;
    return -1;
}

}  // namespace

// A name the list lacks (the injector type "ANOTHER" or the level sensor
// "SOFTWARE" in a list without them, from a car file or the ECU) is still
// shown: an editable box as its text, a fixed list as an entry of its own
// that can be seen but not chosen. It goes again once a listed name is shown.
void Combo_Show_Name(QComboBox* combo, const QString& name)
{
    if (!combo)
        return;
    // An entry added for an earlier name is dropped before the search unless it is the very name
    // wanted now, so such entries do not pile up. Removal can move the current index, hence the
    // blocked signals.
    const int shown_only = Shown_Only_Item(combo);
    const bool keep = shown_only >= 0 && combo->itemText(shown_only) == name;
    if (shown_only >= 0 && !keep) {
        const QSignalBlocker quiet(combo);
        combo->removeItem(shown_only);
    }
    int index = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An empty name gets no entry; unless the list itself holds an empty text, the box is then
    // left without a selection.
    if (index < 0 && !name.isEmpty() && !combo->isEditable()) {
        index = keep ? shown_only : combo->count();
        if (!keep) {
            // Qt makes the first item added to an empty box current, which would send a change
            // signal of its own without this blocker.
            const QSignalBlocker quiet(combo);
            combo->addItem(name);
            combo->setItemData(index, true, Shown_Only_Role);
            // Clearing the flags needs the standard item model, which a QComboBox has by default.
            // With another model the entry would stay selectable, but its role still makes
            // Combo_Choice_Offered reject it.
            if (auto* model = qobject_cast<QStandardItemModel*>(combo->model()))
                if (QStandardItem* item = model->item(index))
                    item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        }
    }
    // Signals are no longer blocked here: a changed index sends currentIndexChanged, whereas Qt
    // sends activated only for a choice by the user. For an editable box the text must follow this
    // call, because selecting index -1 empties the edit.
    combo->setCurrentIndex(index);
    if (index < 0 && combo->isEditable())
        combo->setEditText(name);
}

bool Combo_Choice_Offered(const QComboBox* combo)
{
    if (!combo)
        return false;
    // Index -1 covers both an empty selection and a free text that Combo_Show_Name put into an
    // editable box; neither counts as a choice from the list.
    const int index = combo->currentIndex();
    return index >= 0 && !combo->itemData(index, Shown_Only_Role).toBool();
}

// ---- creation ----

void Configuration_Page::Create_Start(const QString& firm_name)
{
    Plius_Sign_Draw(Qt::black);
    Minus_Sign_Draw(Qt::black);
    if (!View_CFG)
        return;
    Set_Text(View_CFG->Label_CFG_Pult_Name, firm_name);
    // The size is taken once, here. Show_Level_Picture builds each new image to it and hides the
    // picture while either side is 0, as it is until this has run.
    if (Image_Control* level = View_CFG->Image_CFG_Level_Sensor_Current) {
        Level_Image_Width = level->width();
        Level_Image_Height = level->height();
    }
}

void Configuration_Page::Fill_Type_Combos(const QStringList& rpm_sources, const QStringList& inject_types,
                                          const QStringList& liambda_types, const QStringList& map_types)
{
    if (!View_CFG)
        return;
    Refill(View_CFG->ComboBox_CFG_RPM_Source, rpm_sources);
    Refill(View_CFG->ComboBox_CFG_Inject_Type, inject_types);
    Refill(View_CFG->ComboBox_CFG_Liambda_Type, liambda_types);
    Refill(View_CFG->ComboBox_CFG_Map_Type, map_types);
}

void Configuration_Page::Create_Finish()
{
    if (!View_CFG)
        return;
    Cfg_View& v = *View_CFG;
    Image_Control* leds[] = {v.Image_CFG_Red,    v.Image_CFG_Green1, v.Image_CFG_Green2, v.Image_CFG_Green3,
                             v.Image_CFG_Green4, v.Image_CFG_Green5, v.Image_CFG_Yellow};
    // Half the width of the red LED serves for all seven. With a width of 16 the pen is 8, and
    // Level_Led_Draw's ring from 4 to 12 then fills nearly the whole disc.
    const int pen_width = v.Image_CFG_Red ? v.Image_CFG_Red->width() / 2 : 1;
    for (Image_Control* led : leds) {
        if (!led)
            continue;
        led->Pen_Width = pen_width;
        led->Brush_Colour = Digit_Face_Colour();
        if (!led->Picture().isNull())
            led->Picture().fill(Digit_Face_Colour());
        led->Picture_Changed();
    }
    // The pictures have just been blanked, but the remembered colours may still equal the ones
    // about to be drawn, and Level_Led_Draw skips equal colours. Forgetting them first makes all
    // seven LEDs draw again.
    Level_Leds_Forget();
    Level_Leds_Set(true, true, true, true, true, true, true);

    QWidget* read_only[] = {
        v.Edit_CFG_RPM_Source,          v.Edit_CFG_GP_RPM_Current,           v.ComboBox_CFG_RPM_Source,
        v.Edit_CFG_RPM_Sensitiv,        v.Edit_CFG_RPM_Filter,               v.Edit_CFG_Petrol_Filter,
        v.Edit_CFG_Inject_Num,          v.Edit_CFG_Pressure_1_Bar,           v.Edit_CFG_Support_DifferentPressure,
        v.Edit_CFG_Support_CollectorPressure, v.Edit_CFG_Support_TempGas,    v.Edit_CFG_Support_Lambda,
        v.Edit_CFG_Supp_CollPress,      v.Edit_CFG_Supp_DiffPress,           v.Edit_CFG_Supp_TempGas,
        v.Edit_CFG_Supp_Lambda,         v.ComboBox_CFG_Level_Type,           v.ComboBox_CFG_Liambda_Type,
        v.ComboBox_CFG_Inject_Type,     v.ComboBox_CFG_Map_Type};
    for (QWidget* w : read_only)
        Set_Background(w, CFG_Read_Only_Colour);
}

void Configuration_Page::Show_Record()
{
    Configuration_Show();
}

void Configuration_Page::Mark_Changed()
{
    Configuration_Mark_Changed();
}

void Configuration_Page::Show_Car_Data()
{
    Car_Data_Show();
}

void Plius_Sign_Draw(const QColor& colour)
{
    Draw_Polarity_Sign(View_CFG ? View_CFG->Image_CFG_Plius : nullptr, colour, true);
}

void Minus_Sign_Draw(const QColor& colour)
{
    Draw_Polarity_Sign(View_CFG ? View_CFG->Image_CFG_Minus : nullptr, colour, false);
}

// ---- level type ----

void Configuration_Page::Fill_Level_Combo(const QStringList& names)
{
    if (View_CFG)
        Refill(View_CFG->ComboBox_CFG_Level_Type, names);
}

QString Configuration_Page::Level_Type_Text() const
{
    // The box wins over the record when it exists, so a type picked but not yet stored is what the
    // caller gets.
    if (!View_CFG || !View_CFG->ComboBox_CFG_Level_Type)
        return Configuration.Level_Type;
    return View_CFG->ComboBox_CFG_Level_Type->currentText();
}

void Configuration_Page::Set_Level_Type_Text(const QString& name)
{
    if (View_CFG)
        Combo_Show_Name(View_CFG->ComboBox_CFG_Level_Type, name);
}

void Configuration_Page::Show_Level_Etalon_Zero()
{
    if (!View_CFG)
        return;
    Set_Text(View_CFG->Edit_CFG_Level_Etalon, QStringLiteral("0"));
    Set_Position(View_CFG->UpDown_CFG_Level_Etalon, 0);
}

// The cast cuts the fraction off: a reference of 1000 gives 186.4135 and so position 186, which
// Tenths_Text shows as 18.6.
int Level_Etalon_Position(int level_etalon)
{
    return static_cast<int>(level_etalon * 0.1864135);
}

void Level_Soft_Panel_Show(bool on)
{
    if (!View_CFG)
        return;
    Cfg_View& v = *View_CFG;
    Show_Control(v.Panel_CFG_Gas_Level_Soft, on);
    Show_Control(v.Panel_CFG_Gas_Level_Switch, !on);
    Show_Control(v.Label_CFG_Level_Sensor_Current, !on);
    Show_Control(v.Edit_CFG_Level0, !on);
    Show_Control(v.Label_CFG_Level_0, !on);
    QSlider* bars[] = {v.TrackBar_CFG_Level1, v.TrackBar_CFG_Level2, v.TrackBar_CFG_Level3, v.TrackBar_CFG_Level4,
                       v.TrackBar_CFG_Level5};
    for (QSlider* bar : bars)
        Enable_Control(bar, !on);
    // The old threshold texts belong to the switch sensor and are emptied. Level_Sensor_Show calls
    // this first and fills them afterwards; in the other order its values would be lost.
    if (on) {
        QLineEdit* edits[] = {v.Edit_CFG_Level0, v.Edit_CFG_Level1, v.Edit_CFG_Level2,
                              v.Edit_CFG_Level3, v.Edit_CFG_Level4, v.Edit_CFG_Level5};
        for (QLineEdit* edit : edits)
            Set_Text(edit, QString());
        Set_Text(v.Label_CFG_Level_5, QString());
        Set_Text(v.Label_CFG_Level_10, QString());
    } else {
        // These captions fit the 0 to 5 scale on which CFG_Show_Values writes Edit_CFG_Level0.
        Set_Text(v.Label_CFG_Level_5, QStringLiteral("2.5"));
        Set_Text(v.Label_CFG_Level_10, QStringLiteral("5.0"));
    }
}

void Level_Sensor_Show()
{
    if (!View_CFG)
        return;
    Cfg_View& v = *View_CFG;
    const Configuration_Class& c = Configuration;
    if (v.CheckBox_CFG_Level_90)
        v.CheckBox_CFG_Level_90->setChecked(c.Level_90);
    if (v.CheckBox_CFG_Level_Invert)
        v.CheckBox_CFG_Level_Invert->setChecked(c.Level_Invert);
    // The bars take the record's thresholds for either sensor type. A changed value sends
    // valueChanged, so slots connected to it run before the panel choice below empties the edits.
    QSlider* bars[] = {v.TrackBar_CFG_Level1, v.TrackBar_CFG_Level2, v.TrackBar_CFG_Level3, v.TrackBar_CFG_Level4,
                       v.TrackBar_CFG_Level5};
    const int levels[] = {c.Level1, c.Level2, c.Level3, c.Level4, c.Level5};
    for (int k = 0; k < 5; ++k)
        if (bars[k])
            bars[k]->setValue(levels[k]);

    // The name shown in the box decides, even one that is only shown and cannot be chosen; the
    // record is asked only when the box is missing. CFG_Show_Values goes by
    // Configuration.Level_Type instead.
    const QString type = v.ComboBox_CFG_Level_Type ? v.ComboBox_CFG_Level_Type->currentText() : c.Level_Type;
    const bool soft = type == Level_Type_Software;
    Level_Soft_Panel_Show(soft);
    if (!soft)
        return;

    Set_Position(v.UpDown_CFG_Level_Etalon, Level_Etalon_Position(c.Level_Etalon));
    // The up-down may have clamped the reference; the edit shows what it holds.
    const int position = v.UpDown_CFG_Level_Etalon ? v.UpDown_CFG_Level_Etalon->Position()
                                                   : Level_Etalon_Position(c.Level_Etalon);
    Set_Text(v.Edit_CFG_Level_Etalon, Tenths_Text(position));
    // In any other mode the caption stays hidden and the five edits stay empty, as
    // Level_Soft_Panel_Show left them.
    const bool work = Level_Mode[0] == 8;
    Show_Control(v.Label_CFG_Level_0, work);
    if (!work)
        return;
    // The position is in tenths, so dividing by 60, 30, 20, 15 and 12 gives 1/6, 1/3, 1/2, 2/3 and
    // 5/6 of the reference. Position 186, a reference of 18.6, yields 3.10, 6.20, 9.30, 12.40 and
    // 15.50, with Level5 the lowest.
    Set_Text(v.Edit_CFG_Level5, Two_Decimals(position / 60.0));
    Set_Text(v.Edit_CFG_Level4, Two_Decimals(position / 30.0));
    Set_Text(v.Edit_CFG_Level3, Two_Decimals(position / 20.0));
    Set_Text(v.Edit_CFG_Level2, Two_Decimals(position / 15.0));
    Set_Text(v.Edit_CFG_Level1, Two_Decimals(position / 12.0));
    // The middle caption repeats the half, 9.30 in that example, and the end caption the full
    // reference, 18.6. Both are copied from the edits, so they must be set after them.
    Set_Text(v.Label_CFG_Level_5, v.Edit_CFG_Level3 ? v.Edit_CFG_Level3->text() : QString());
    Set_Text(v.Label_CFG_Level_10, v.Edit_CFG_Level_Etalon ? v.Edit_CFG_Level_Etalon->text() : QString());
}

// ---- injectors ----

void Configuration_Page::Inject_Num_Enable(bool on)
{
    if (View_CFG)
        Enable_Control(View_CFG->UpDown_CFG_Inject_Num, on);
}

void Configuration_Page::Set_PWM_Freq_Step(int step)
{
    if (View_CFG && View_CFG->UpDown_CFG_Inject_PWM_Freq)
        View_CFG->UpDown_CFG_Inject_PWM_Freq->Set_Increment(step);
}

// Switching off also removes the tick, and switching on does not bring it back; the caller has to
// restore it if it is wanted.
void Configuration_Page::Inject_Auto_Controls_Enable(bool on)
{
    if (!View_CFG)
        return;
    Cfg_View& v = *View_CFG;
    Enable_Control(v.CheckBox_CFG_Inject_Auto, on);
    Enable_Control(v.Label_CFG_Inject_Auto, on);
    Enable_Control(v.Edit_CFG_Inject_Auto, on);
    Enable_Control(v.UpDown_CFG_Inject_Auto, on);
    // The box's click handler runs, as for any change of the box.
    if (!on && v.CheckBox_CFG_Inject_Auto)
        v.CheckBox_CFG_Inject_Auto->setChecked(false);
}

void Configuration_Page::Inject_Timing_Controls_Enable(bool on)
{
    if (!View_CFG)
        return;
    Cfg_View& v = *View_CFG;
    QWidget* timing[] = {v.Label_CFG_Inject_Start,         v.Edit_CFG_Inject_Start,
                         v.UpDown_CFG_Inject_Start,        v.Label_CFG_Inject_PWM,
                         v.Label_CFG_Inject_PWM_DutyCycle, v.Edit_CFG_Inject_PWM_DutyCycle,
                         v.UpDown_CFG_Inject_PWM_DutyCycle, v.Label_CFG_Inject_PWM_Freq,
                         v.Edit_CFG_Inject_PWM_Freq,       v.UpDown_CFG_Inject_PWM_Freq};
    for (QWidget* w : timing)
        Enable_Control(w, on);
    // The accelerator exists only on firmware with the PMC option.
    const bool accelerator = on && Own_Enabled(v.Label_CFG_Inject_PMC);
    Enable_Control(v.Label_CFG_Inject_PWM_Accelerator, accelerator);
    Enable_Control(v.Edit_CFG_Inject_PWM_Accelerator, accelerator);
    Enable_Control(v.UpDown_CFG_Inject_PWM_Accelerator, accelerator);
}

void Configuration_Page::Clear_Inject_Timing()
{
    if (!View_CFG)
        return;
    Cfg_View& v = *View_CFG;
    Set_Position(v.UpDown_CFG_Inject_Start, 0);
    Set_Position(v.UpDown_CFG_Inject_PWM_Freq, 0);
    Set_Position(v.UpDown_CFG_Inject_PWM_DutyCycle, 0);
    Set_Position(v.UpDown_CFG_Inject_PWM_Accelerator, 0);
    Set_Text(v.Edit_CFG_Inject_Start, QStringLiteral("0"));
    Set_Text(v.Edit_CFG_Inject_PWM_Freq, QStringLiteral("0"));
}

void Configuration_Page::Show_Inject_Timing(bool with_accelerator)
{
    if (!View_CFG)
        return;
    Cfg_View& v = *View_CFG;
    const Configuration_Class& c = Configuration;
    Set_Position(v.UpDown_CFG_Inject_Start, c.Inject_Start);
    Set_Position(v.UpDown_CFG_Inject_PWM_Freq, c.Inject_Period);
    // The up-down holds the stored Inject_Period, but the edit shows the text worked out by
    // PWM_Freq_Text, so the two need not show the same number.
    Set_Text(v.Edit_CFG_Inject_PWM_Freq, PWM_Freq_Text());
    Set_Position(v.UpDown_CFG_Inject_PWM_DutyCycle, Get_PWM_Duty());
    if (with_accelerator)
        Set_Position(v.UpDown_CFG_Inject_PWM_Accelerator, c.Inject_Accelerator);
}

// ---- lambda and MAP sensors ----

bool Configuration_Page::Lambda_Button_Enabled() const
{
    return View_CFG && Own_Enabled(View_CFG->Button_CFG_Lambda);
}

void Configuration_Page::Lambda_Button_Disable()
{
    if (View_CFG)
        Enable_Control(View_CFG->Button_CFG_Lambda, false);
}

void Configuration_Page::Select_Pressure_1_Bar(int value)
{
    if (!View_CFG || !View_CFG->UpDown_CFG_Pressure_1_Bar)
        return;
    // The position is set before the handler runs, so the handler finds the new value. Without the
    // up-down neither step happens.
    View_CFG->UpDown_CFG_Pressure_1_Bar->Set_Position(value);
    if (Pressure_1_Bar_Changed)
        Pressure_1_Bar_Changed();
}

void Configuration_Page::Set_Map_Type_Text(const QString& name)
{
    if (View_CFG)
        Combo_Show_Name(View_CFG->ComboBox_CFG_Map_Type, name);
}

void Configuration_Page::Show_Influence_Limits(Influence_Group group, int max)
{
    Ext_Show_Influence_Limits(group, max);
}

Change_List_Gates Configuration_Page::Change_Gates() const
{
    return Current_Change_List_Gates();
}

// The leading :: picks the free function of the same name; without it the method would call itself
// without end. The same holds for the other forwarding methods below that use it.
void Configuration_Page::CLB_Idling_Tick()
{
    ::CLB_Idling_Tick();
}

void Configuration_Page::Enable_Parameter_Controls(std::uint8_t code, bool on)
{
    ::Enable_Parameter_Controls(code, on);
}

void Configuration_Page::Enable_All_Parameters(bool on)
{
    ::Enable_All_Parameters(on);
}

void Configuration_Page::Enable_Only_Parameter(std::uint8_t code, bool on, bool others)
{
    ::Enable_Only_Parameter(code, on, others);
}

void Configuration_Page::Inject_Auto_Gates()
{
    Allow_Inject_Auto();
    Allow_Inject_AutoTempGas();
}

void Configuration_Page::Allow_Inject_Corr()
{
    ::Allow_Inject_Corr();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/views/configuration_page", Binding,
    Level_Image_Width, Level_Image_Height);
