#pragma once
// The workshop main window as the shared units see it: its place, its pages,
// whether it takes input, and the simulator window only this program has.

#include "frame/frame_host.h"

class TForm_ZelmarGAS;

class Workshop_Frame_Host : public Frame_Host {
public:
    explicit Workshop_Frame_Host(TForm_ZelmarGAS& window) : window_(window) {}

    void Set_Window_Position() override;
    void Select_Start_Page() override;
    void Enable_Main_Window(bool on) override;
    bool Main_Window_Enabled() const override;
    int Active_Page() const override;
    int Maximised_Height() const override;
    void Lang_Apply_Fonts() override;
    void Lang_Apply() override;
    bool Simulator_Running() const override;
    void Simulator_Refresh() override;

private:
    TForm_ZelmarGAS& window_;
};
