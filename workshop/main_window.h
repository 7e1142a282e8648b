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
#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "frame/views/pages/err_page.h"
#include "frame/views/pages/frame_controls.h"
#include "frame/views/pages/gen_page.h"
#include "frame/views/pages/osc_page.h"
#include "frame/views/pages/stg_page.h"
#include "link/link_timing.h"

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
class Workshop_Exchange_Host;
class Workshop_Frame_Host;
class Workshop_Link_Host;
class Workshop_Live_Host;

inline constexpr int Page_Count = 8;

class TForm_ZelmarGAS : public QWidget {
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

    TComPort* ComPort = nullptr;
    // The link on ComPort; its timers are the window's link timers
    // (Timer_Sending, Timer_Connect, Timer_Check_Tx, Timer_Wait, Timer_Tc).
    Link_Driver* Link = nullptr;

    // ---- timers (all start stopped but Timer_Cut_Off) ----
    TTimer* Timer_Sending = nullptr;
    TTimer* Timer_Connect = nullptr;
    TTimer* Timer_Check_Tx = nullptr;
    TTimer* Timer_Error = nullptr;
    TTimer* Timer_Transmit_Now = nullptr;
    TTimer* Timer_Transmit_Save = nullptr;
    TTimer* Timer_Wait = nullptr;
    TTimer* Timer_ACB_View = nullptr;
    TTimer* Timer_KnikPoint = nullptr;
    TTimer* Timer_Cut_Off = nullptr;
    TTimer* Timer_Resize = nullptr;
    TTimer* Timer_TT = nullptr;
    TTimer* Timer_Tc = nullptr;
    TTimer* Timer_Short_Pulse = nullptr;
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
    // The shut-down of the program; runs once, whatever triggers it. A
    // close while an automatic calibration or adjustment runs waits for the
    // run to put the car back first (config/run_close_guard.h).
    void Shut_Down();
    bool Is_Shut_Down() const;

    // The hot-key table: what a key aimed at this window does now.
    Key_Act Hot_Key_Act(const Key_Event& key);

    // Rescaling: the panel's size relative to the frame's design size.
    void Timer_ResizeTimer();
    QSize Remembered_Size() const { return remembered_size_; }
    bool New_Car_Panel_Shown() const;

signals:
    // The window closed (shut-down done): the program ends.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build_Frame();
    void Create_Timers();
    void Bind_Timers();
    void FormCreate(const QString& program_path);
    void FormShow();
    void FormActivate();
    void Bind_Link_Units();
    void Unbind_Link_Units();
    // Binds the hosts and the neighbour steps (on), or unbinds what is still ours.
    void Bind_Neighbours(bool on);
    void Bind_Frame_Host(bool on);
    void Bind_Keys();
    void Bind_Shut_Down();
    void Shut_Down_Steps();

    std::unique_ptr<Program_Shut_Down> shut_down_;
    std::unique_ptr<Run_Close_Guard> close_guard_;
    bool shown_once_ = false;
    QSize remembered_size_;
    QSize client_size_at_create_;
    std::unique_ptr<Workshop_Link_Host> link_host_;
    std::unique_ptr<Workshop_Live_Host> live_host_;
    std::unique_ptr<Workshop_Exchange_Host> exchange_host_;
    std::unique_ptr<Car_File_Page_View> car_view_;
    std::unique_ptr<Workshop_Frame_Host> frame_host_;
};

// The main window of the running program; null before its creation.
extern TForm_ZelmarGAS* Form_ZelmarGAS;
