#pragma once
// The RPM-dependence grid on the Configuration page: Grid_RPM shows the
// grid's texts with its cell colours (no Qt editor: values are typed into
// Edit_CFG_Depend and applied to the selected block or the header pressed),
// the header buttons "RPM_Col_<n>" and "RPM_Row_<n>" on the cell borders, the
// corner panel, the size up-downs, the live operating point and its trail.

#include <QColor>
#include <QString>

class QObject;
class TTimer;

// Binds the grid's hooks, page events, script steps and its step after every
// answer (the live work point, while the grid shows) to the page of View_CFG;
// false unbinds them all.
void Bind_RPM_Depend_Grid(bool on);
// Timer_CFG_RPM_Tail of the window that carries the grid (owner): every
// 500 ms while the grid is shown its trail fades.
TTimer* Create_CFG_RPM_Tail_Timer(QObject* owner);

// The colour cell (c, r) (0-based) is drawn in now.
QColor RPM_Depend_Cell_Colour(int c, int r, bool selected);
