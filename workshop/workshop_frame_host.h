#pragma once
// The workshop main window as the shared units see it: its place, its pages,
// whether it takes input, and the simulator window only this program has.

#include "shell/views/program_main_window.h"
#include "workshop/main_pages.h"

class TForm_ZelmarGAS;

class Workshop_Frame_Host : public Program_Frame_Host {
public:
    explicit Workshop_Frame_Host(TForm_ZelmarGAS& window);

    void Set_Window_Position() override;
    void Select_Start_Page() override;
    int Active_Page() const override;
    // Each view is one of its pages (main_pages.h).
    bool General_Shown() const override;
    bool Configuration_Shown() const override;
    bool Calibration_Shown() const override;
    bool Oscilloscope_Shown() const override;
    bool Automatic_Calibration_Shown() const override;
    void Show_Calibration() override;
    void Show_Function_Key_Page(int number) override;
    QStringList Page_Sheets() const override;
    int Maximised_Height() const override;
    void Lang_Apply_Fonts() override;
    void Lang_Apply() override;
    bool Simulator_Running() const override;
    void Simulator_Refresh() override;
    // The pages and the step-by-step button; a close of the password window
    // without access shows the first page.
    void Apply_Access_Lock(bool access) override;
    void Access_Window_Closed_Locked() override;

private:
    bool Shown(Main_Page::Index page) const;

    TForm_ZelmarGAS& window_;
};
