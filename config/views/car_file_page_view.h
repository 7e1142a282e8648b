#pragma once
// What the car-file logic shows on a program's windows: the car number and
// file state of the Configuration page's controls, the file of the Settings
// page's, the transfer gauge of the frame strip that a chain-family write
// starts, the search's labels and the overwrite question. Each program makes
// one over the view structs of whichever windows carry those controls; a
// control it lacks is skipped.

#include <functional>

#include "config/config_file_hooks.h"

class QWidget;
struct Cfg_View;
struct Frame_View;
struct Stg_View;

class Car_File_Page_View : public Car_File_View {
public:
    // Any view may be null. question_owner answers the window the overwrite
    // question comes up over (the one the user works in at that moment).
    Car_File_Page_View(const Cfg_View* cfg, const Stg_View* stg, const Frame_View* frame,
                       std::function<QWidget*()> question_owner);

    QString Car_Num_Text() const override;
    void Set_Car_Num_Text(const QString& text) override;
    void Show_Car_File_State(bool visible, const QString& text, const QColor& colour) override;
    void Show_Find_Miss(const QString& text) override;
    void Show_Date_Save(const QString& text) override;
    void Show_CFG_File(const QString& folder, const QString& name) override;

    void Transfer_Gauge_Start(int maximum) override;
    void Transfer_Gauge_Grow(int extra) override;
    bool Error_Status_Visible() const override;

    bool Control_Has_Focus(const QString& name) const override;
    void Enable_Control(const QString& name, bool on) override;
    void Set_Label_Colour(const QString& name, const QColor& colour) override;
    QString Find_Text() const override;

    void Ask_Overwrite(const QString& text, const QString& folder, const QString& name,
                       std::function<void(const Overwrite_Answer&)> answer) override;

private:
    const Cfg_View* cfg_;
    const Stg_View* stg_;
    const Frame_View* frame_;
    std::function<QWidget*()> question_owner_;
};
