#pragma once
// Small helpers the extended-parameter routines share for the page's
// controls. Every one accepts null controls.

#include "config/extended_params_limits.h"
#include "platform/views/vcl_controls.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

// The up-down at value (silently; one its range cannot hold is shown as it
// is, marked, Up_Down::Show_Value) and the edit showing value / divisor;
// divisor 1 shows the integer.
void Ext_Show_Value(Up_Down* up_down, QLineEdit* edit, int value, int divisor);
void Ext_Show_Text(QLineEdit* edit, int value, int divisor);
// The up-down's value (a shown value outside its range included), or
// fallback when there is no up-down.
int Ext_Position(const Up_Down* up_down, int fallback);
// A check box or radio button shows flag; its change handler runs as after a
// click, so the page's rules follow a value set in code too.
void Ext_Check(QAbstractButton* box, bool flag);

// The group's up-downs get the range up to max and show the record's values.
void Ext_Show_Influence_Limits(Influence_Group group, int max);
