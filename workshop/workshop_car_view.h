#pragma once
// What the car-file logic shows on the workshop's main window: the car number
// and file state of the Configuration page, the file of the Settings page,
// the transfer gauge a chain-family write starts, the search's labels and
// the overwrite question.

#include "config/config_file_hooks.h"

class TForm_ZelmarGAS;

class Workshop_Car_View : public Car_File_View {
public:
    explicit Workshop_Car_View(TForm_ZelmarGAS& window) : window_(window) {}

    QString Car_Num_Text() const override;
    void Set_Car_Num_Text(const QString& text) override;
    void Show_Car_File_State(bool visible, const QString& text, const QColor& colour) override;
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
    TForm_ZelmarGAS& window_;
};
