#pragma once
// The workshop program's main window: a fixed 780 x 520 client frame with the
// eight pages, the frame strip below them, the port component and the frame's
// timers. It sees every key first (a Key_Preview), rescales its panel with the
// window, and runs the shut-down once, whatever ends the program.

#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>

#include "frame/views/pages/about_page.h"
#include "shell/views/page_hosts.h"
#include "shell/views/program_main_window.h"
#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "frame/views/pages/err_page.h"
#include "frame/views/pages/frame_controls.h"
#include "frame/views/pages/gen_page.h"
#include "frame/views/pages/osc_page.h"
#include "frame/views/pages/stg_page.h"
#include "link/link_timing.h"
#include "workshop/main_pages.h"

class Key_Act;
struct Key_Event;
class QTimer;
class QTabWidget;
class Link_Driver;
class TComPort;
class TTimer;
class Panel_Control;
class Program_Shut_Down;
class Run_Close_Guard;
class Car_File_Page_View;
class Pages_Exchange_Host;
class Workshop_Frame_Host;
class Workshop_Link_Host;
class Workshop_Live_Host;

class TForm_ZelmarGAS : public Program_Main_Window {
    Q_OBJECT

public:
    // program_path names the program file (its base name names the settings
    // file); empty: this process's own file. The work folder is the current one.
    // timing: the link's intervals (tests shorten them).
    explicit TForm_ZelmarGAS(const QString& program_path = QString(),
                             const Link_Timing& timing = Product_Link_Timing);
    ~TForm_ZelmarGAS() override;

    // ---- the frame ----
    Panel_Control* Panel_ZelmarGAS = nullptr;
    QTabWidget* PageControl_ZelmarGAS = nullptr;
    QWidget* TabSheet_General = nullptr;
    QWidget* TabSheet_Configuration = nullptr;
    QWidget* TabSheet_Calibration = nullptr;
    QWidget* TabSheet_Oscilloscope = nullptr;
    QWidget* TabSheet_AutoCalibration = nullptr;
    QWidget* TabSheet_Errors = nullptr;
    QWidget* TabSheet_Settings = nullptr;
    QWidget* TabSheet_About = nullptr;
    QWidget* Tab_Sheet(int page) const;

    Frame_View Frame;
    Gen_View GEN;
    Cfg_View CFG;
    Clb_View CLB;
    Osc_View OSC;
    Acb_View ACB;
    Err_View ERR;
    Stg_View STG;
    About_View ABOUT;

    // ---- timers (all start stopped but Timer_Cut_Off): the shared ones
    // (Program_Main_Window) and the window's own ----
    TTimer* Timer_ACB_View = nullptr;
    TTimer* Timer_KnikPoint = nullptr;
    TTimer* Timer_TT = nullptr;
    TTimer* Timer_Tc = nullptr;
    TTimer* Timer_Led_Automat = nullptr;
    TTimer* Timer_CFG_RPM_Tail = nullptr;
    TTimer* Timer_OSC_Record = nullptr;

    // ---- operations ----
    // After all windows exist: branding icon, remembered passwords, port, updater.
    void Start_Up();
    void Set_Window_Position();
    void Select_Start_Page();
    // F1 .. F8: shows the page, then the page change handler.
    void Show_Page(int page);
    void PageControl_ZelmarGASChange();
    // The help file of the page shown, opened by the desktop.
    void Open_Help_File();
    void Toggle_Maximised();
    // The hot-key table: what a key aimed at this window does now.
    Key_Act Hot_Key_Act(const Key_Event& key);

    // Rescaling: the panel's size relative to the frame's design size.
    void Timer_ResizeTimer();
    QSize Remembered_Size() const { return remembered_size_; }
    bool New_Car_Panel_Shown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The start panel keeps its own size; no rescale while it is shown.
    bool Rescale_Follows_Resize() const override { return !New_Car_Panel_Shown(); }

private:
    void Build_Frame();
    void Create_Timers();
    void Bind_Timers();
    void FormCreate(const QString& program_path);
    void FormShow() override;
    void FormActivate() override;
    void Bind_Link_Units();
    void Unbind_Link_Units();
    // Binds the hosts and the neighbour steps (on), or unbinds what is still ours.
    void Bind_Neighbours(bool on);
    void Bind_Frame_Host(bool on);
    void Bind_Keys();
    void Shut_Down_Steps();

    // The pages and timers the shared hosts show on.
    Page_Views Page_Views_Of() const;

    bool shown_once_ = false;
    QSize remembered_size_;
    std::unique_ptr<Workshop_Link_Host> link_host_;
    std::unique_ptr<Workshop_Live_Host> live_host_;
    std::unique_ptr<Pages_Exchange_Host> exchange_host_;
    std::unique_ptr<Car_File_Page_View> car_view_;
    std::unique_ptr<Workshop_Frame_Host> frame_host_;
};

// The main window of the running program; null before its creation.
extern TForm_ZelmarGAS* Form_ZelmarGAS;
