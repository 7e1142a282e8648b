/*
 * Passes the car-file logic's calls on to the widgets of the main window and reads back what the
 * user typed there. No state is kept besides the window reference, so each call looks at the
 * control as it is now. Controls are reached in two ways: as members of the window's page groups,
 * or by name through Main_Control. Where a control is tested for null, a missing one gives an
 * empty or false answer, or the step is left out.
 */
#include "workshop/workshop_car_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "config/views/config_file_overwrite_dialog.h"
#include "frame/views/main_controls.h"
#include "workshop/main_window.h"
#include "link/link_state.h"
#include "workshop/wizard_window.h"
#include "platform/views/vcl_controls.h"

QString Workshop_Car_View::Car_Num_Text() const
{
    const QLineEdit* edit = window_.CFG.Edit_Car_Num;
    return edit ? edit->text() : QString();
}

void Workshop_Car_View::Set_Car_Num_Text(const QString& text)
{
    Set_Text(window_.CFG.Edit_Car_Num, text);
}

void Workshop_Car_View::Show_Car_File_State(bool visible, const QString& text, const QColor& colour)
{
    QLabel* label = window_.CFG.Label_Car_File;
    if (!label)
        return;
    // Hiding leaves the old text and colour on the label; the next call that shows it sets both
    // anew.
    if (visible) {
        label->setText(text);
        Set_Palette_Colour(label, QPalette::WindowText, colour);
    }
    label->setVisible(visible);
}

void Workshop_Car_View::Show_Date_Save(const QString& text)
{
    if (QLabel* label = window_.CFG.Label_Date_Save_set)
        label->setText(text);
}

void Workshop_Car_View::Show_CFG_File(const QString& folder, const QString& name)
{
    Set_Text(window_.STG.Edit_CFG_File_Path, folder);
    Set_Text(window_.STG.Edit_CFG_File_Name, name);
}

// Nothing in this class shows the button or the status panel again; the panel comes back through
// Workshop_Exchange_Host::Error_Status_Visible.
void Workshop_Car_View::Transfer_Gauge_Start(int maximum)
{
    const Frame_View& f = window_.Frame;
    if (f.Gauge_Transmit) {
        f.Gauge_Transmit->setRange(0, maximum);
        f.Gauge_Transmit->setValue(0);
        f.Gauge_Transmit->show();
    }
    if (f.Button_Input)
        f.Button_Input->hide();
    if (f.Panel_ErrorStatus)
        f.Panel_ErrorStatus->hide();
}

void Workshop_Car_View::Transfer_Gauge_Grow(int extra)
{
    // Only the end of the range moves, so the filled share drops: a gauge at 50 of 100 given 100
    // extra stands at 50 of 200.
    if (QProgressBar* gauge = window_.Frame.Gauge_Transmit)
        gauge->setMaximum(gauge->maximum() + extra);
}

bool Workshop_Car_View::Error_Status_Visible() const
{
    const Panel_Control* panel = window_.Frame.Panel_ErrorStatus;
    // isHidden() asks about the panel's own state: one whose parent is not visible can still count
    // as shown, which isVisible() would deny.
    return panel && !panel->isHidden();
}

bool Workshop_Car_View::Control_Has_Focus(const QString& name) const
{
    const QWidget* control = Main_Control(name);
    return control && control->hasFocus();
}

void Workshop_Car_View::Enable_Control(const QString& name, bool on)
{
    if (QWidget* control = Main_Control(name))
        control->setEnabled(on);
}

void Workshop_Car_View::Set_Label_Colour(const QString& name, const QColor& colour)
{
    Set_Palette_Colour(Main_Control(name), QPalette::WindowText, colour);
}

QString Workshop_Car_View::Find_Text() const
{
    const QLineEdit* edit = window_.CFG.Edit_CFG_User_Find;
    return edit ? edit->text() : QString();
}

void Workshop_Car_View::Ask_Overwrite(const QString& text, const QString& folder, const QString& name,
                                      std::function<void(const Overwrite_Answer&)> answer)
{
    // While the wizard is open the main window is disabled: the question is the wizard's.
    QWidget* owner = Wizard_Open && Form_ZK_Input ? static_cast<QWidget*>(Form_ZK_Input) : &window_;
    Ask_Overwrite_With_Dialogs(owner, text, folder, name, std::move(answer));
}
