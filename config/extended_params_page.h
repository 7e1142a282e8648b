#pragma once
// Small helpers the extended-parameter routines share for the page's
// controls. Every one accepts null controls.

#include "platform/vcl_controls.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

// The up-down at value (clamped to its range, silently) and the edit showing
// value / divisor; divisor 1 shows the integer.
void Ext_Show_Value(Up_Down* up_down, QLineEdit* edit, int value, int divisor);
void Ext_Show_Text(QLineEdit* edit, int value, int divisor);
// The up-down's position, or fallback when there is no up-down.
int Ext_Position(const Up_Down* up_down, int fallback);
// A check box or radio button shows flag; this fires its click handler as the
// original's controls do on programmatic changes.
void Ext_Check(QAbstractButton* box, bool flag);

// Configuration_Mark_Changed, when bound.
void Ext_Mark_Changed();
