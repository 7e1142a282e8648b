/*
 * Carries values between the car-file logic and the controls that show them. The view structs give
 * direct access to the page and frame controls, while the focus, enabling and label colour calls
 * find theirs by name through Main_Control. No copy of what is shown is kept: reads ask the
 * control at that moment and give empty text or false when it is absent. The two file-state labels
 * are tied together, since setting the car file's state also clears the search's miss.
 */
#include "config/views/car_file_page_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "config/views/config_file_overwrite_dialog.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/frame_controls.h"
#include "frame/views/pages/stg_page.h"
#include "platform/views/vcl_controls.h"

// The structs are held by pointer and not owned, so they must outlive this object.
Car_File_Page_View::Car_File_Page_View(const Cfg_View* cfg, const Stg_View* stg, const Frame_View* frame,
                                       std::function<QWidget*()> question_owner)
    : cfg_(cfg), stg_(stg), frame_(frame), question_owner_(std::move(question_owner))
{
}

QString Car_File_Page_View::Car_Num_Text() const
{
    const QLineEdit* edit = cfg_ ? cfg_->Edit_Car_Num : nullptr;
    return edit ? edit->text() : QString();
}

void Car_File_Page_View::Set_Car_Num_Text(const QString& text)
{
    if (cfg_)
        Set_Text(cfg_->Edit_Car_Num, text);
}

namespace {

// Hiding leaves the old text and colour in place, which is why a caller that hides may pass empty
// ones.
void Show_State(QLabel* label, bool visible, const QString& text, const QColor& colour)
{
    if (!label)
        return;
    if (visible) {
        label->setText(text);
        Set_Palette_Colour(label, QPalette::WindowText, colour);
    }
    label->setVisible(visible);
}

}  // namespace

void Car_File_Page_View::Show_Car_File_State(bool visible, const QString& text, const QColor& colour)
{
    if (!cfg_)
        return;
    Show_State(cfg_->Label_Car_File, visible, text, colour);
    // Whatever the number's state is now, the search's miss is over.
    Show_State(cfg_->Label_User_Not_Found, false, {}, {});
}

void Car_File_Page_View::Show_Find_Miss(const QString& text)
{
    const QColor red(255, 0, 0);
    // Must come first: this call hides the search's label, which the next step shows again.
    Show_Car_File_State(true, text, red);
    if (cfg_)
        Show_State(cfg_->Label_User_Not_Found, true, text, red);
}

void Car_File_Page_View::Show_Date_Save(const QString& text)
{
    if (QLabel* label = cfg_ ? cfg_->Label_Date_Save_set : nullptr)
        label->setText(text);
}

void Car_File_Page_View::Show_CFG_File(const QString& folder, const QString& name)
{
    if (!stg_)
        return;
    Set_Text(stg_->Edit_CFG_File_Path, folder);
    Set_Text(stg_->Edit_CFG_File_Name, name);
}

void Car_File_Page_View::Transfer_Gauge_Start(int maximum)
{
    if (!frame_)
        return;
    const Frame_View& f = *frame_;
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

// The value stays while the maximum rises, so the bar steps back: 50 of 100 grown by 100 becomes
// 50 of 200, a quarter instead of a half.
void Car_File_Page_View::Transfer_Gauge_Grow(int extra)
{
    if (QProgressBar* gauge = frame_ ? frame_->Gauge_Transmit : nullptr)
        gauge->setMaximum(gauge->maximum() + extra);
}

bool Car_File_Page_View::Error_Status_Visible() const
{
    const Panel_Control* panel = frame_ ? frame_->Panel_ErrorStatus : nullptr;
    // isHidden asks about the panel's own state, so a panel that was shown still counts while its
    // window is hidden.
    return panel && !panel->isHidden();
}

bool Car_File_Page_View::Control_Has_Focus(const QString& name) const
{
    const QWidget* control = Main_Control(name);
    return control && control->hasFocus();
}

void Car_File_Page_View::Enable_Control(const QString& name, bool on)
{
    if (QWidget* control = Main_Control(name))
        control->setEnabled(on);
}

void Car_File_Page_View::Set_Label_Colour(const QString& name, const QColor& colour)
{
    Set_Palette_Colour(Main_Control(name), QPalette::WindowText, colour);
}

QString Car_File_Page_View::Find_Text() const
{
    const QLineEdit* edit = cfg_ ? cfg_->Edit_CFG_User_Find : nullptr;
    return edit ? edit->text() : QString();
}

void Car_File_Page_View::Ask_Overwrite(const QString& text, const QString& folder, const QString& name,
                                       std::function<void(const Overwrite_Answer&)> answer)
{
    // The owner is asked for anew at each question; without a function the dialog gets no parent.
    Ask_Overwrite_With_Dialogs(question_owner_ ? question_owner_() : nullptr, text, folder, name, std::move(answer));
}
