// The extended parameters' neighbours, program profile, number texts and
// control helpers.
#include "config/extended_params_page.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>

#include "config/configuration_record.h"
#include "config/extended_params.h"
#include "config/type_tables.h"
#include "link/link_state.h"
#include "platform/vcl_controls.h"

Extended_Neighbours EXT_Neighbours;

namespace {

// The third lambda type's scale starts at 0,4 V.
constexpr int Lambda_Type_Offset = 3;
constexpr double Lambda_Type_Offset_Volts = 0.4;

}  // namespace

QString Ext_Number_Text(double value)
{
    // Fifteen significant digits hide binary noise: 29 / 100.0 shows as 0.29 in the locale's
    // decimal sign, with no trailing zeros.
    return QLocale().toString(value, 'g', 15);
}

// Turns a stored threshold into the text shown. With CNG_On the value is plain hundredths;
// otherwise the sensor's scale divides it as well, and the third type adds its offset.
QString Supp_Lambda_Text(int value)
{
    const Configuration_Class& c = Configuration;
    if (CNG_On)
        return Ext_Number_Text(value / 100.0);
    // A lambda type outside the list has no scale; show plain volts then.
    const int scale = c.Liambda_Scale > 0 ? c.Liambda_Scale : 1;
    // With a scale of 5, a value of 250 gives 250 / 500 = 0.5, and 0.9 for the third lambda type.
    double volts = value / (scale * 100.0);
    if (List_Index_Of(c.Liambda_Type, Liambda_Type_List) == Lambda_Type_Offset)
        volts += Lambda_Type_Offset_Volts;
    return Ext_Number_Text(volts);
}

void Ext_Show_Text(QLineEdit* edit, int value, int divisor)
{
    if (!edit)
        return;
    // The cast keeps the fraction: 25 with divisor 10 shows 2.5, where an integer division would
    // give 2.
    edit->setText(divisor == 1 ? QString::number(value) : Ext_Number_Text(static_cast<double>(value) / divisor));
}

void Ext_Show_Value(Up_Down* up_down, QLineEdit* edit, int value, int divisor)
{
    if (up_down)
        up_down->Set_Position(value);
    // The text comes from value itself, not from the up-down's clamped position.
    Ext_Show_Text(edit, value, divisor);
}

int Ext_Position(const Up_Down* up_down, int fallback)
{
    return up_down ? up_down->Position() : fallback;
}

void Ext_Check(QAbstractButton* box, bool flag)
{
    if (box)
        box->setChecked(flag);
}

void Ext_Mark_Changed()
{
    if (EXT_Neighbours.Configuration_Mark_Changed)
        EXT_Neighbours.Configuration_Mark_Changed();
}
