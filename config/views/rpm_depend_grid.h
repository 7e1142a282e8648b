#pragma once
// The RPM-dependence grid on the Configuration page: Grid_RPM shows the
// grid's texts with its cell colours (no Qt editor: values are typed into
// Edit_CFG_Depend and applied to the selected block or the header pressed),
// the header buttons "RPM_Col_<n>" and "RPM_Row_<n>" on the cell borders, the
// corner panel, the size up-downs, the live operating point and its trail.

#include <QColor>
#include <QString>

// Binds the grid's hooks, page events and script steps to the page of
// View_CFG; false unbinds them all.
void Bind_RPM_Depend_Grid(bool on);

// The colour cell (c, r) (0-based) is drawn in now.
QColor RPM_Depend_Cell_Colour(int c, int r, bool selected);
