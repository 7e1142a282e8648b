#pragma once
// The RPM-dependence grid as a test shows and reads it on any window whose
// Configuration page is in front: the grid of a firmware that has it, its
// header buttons, and whether a control is the one seen at its own place.

#include <QPoint>
#include <QString>
#include <QWidget>

#include "config/rpm_depend.h"
#include "config/views/cfg_help_panel.h"
#include "frame/views/pages/cfg_page.h"
#include "platform/views/vcl_controls.h"

namespace test_support {

// The grid on, at its default size (or the small one), its section chosen.
inline void Show_RPM_Grid(bool small)
{
    RPM_Depend_On = true;
    RPM_Depend_Small = small;
    RPM_Depend_Default();
    CFG_Help_Set_Extended();  // as firmware with the grid lists its sections
    CFG_Help_Select_Topic(14);
}

inline Speed_Button* Grid_Header(const Cfg_View& v, const QString& name)
{
    return v.Panel_CFG_Depend->findChild<Speed_Button*>(name);
}

// Shown, and the topmost control at its own centre: nothing covers it.
inline bool Visible_On_Top(QWidget* control)
{
    if (!control || !control->isVisible())
        return false;
    QWidget* top = control->window();
    const QPoint centre = control->mapTo(top, control->rect().center());
    QWidget* at = top->childAt(centre);
    return at == control || control->isAncestorOf(at);
}

}  // namespace test_support
