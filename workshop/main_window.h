#pragma once
// The workshop program's main window: a fixed 780 x 520 client frame with the
// eight pages, the frame strip below them, the port component and the frame's
// timers. It sees every key first (a Key_Preview), rescales its panel with the
// window, and runs the shut-down once, whatever ends the program.

#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>

#include "shell/views/pages_main_window.h"
#include "link/link_timing.h"
#include "workshop/main_pages.h"

class Key_Act;
struct Key_Event;
class QTabWidget;
class TTimer;
class Panel_Control;
class Workshop_Frame_Host;

class TForm_ZelmarGAS : public Pages_Main_Window {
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

    // ---- timers (all start stopped but Timer_Cut_Off): the shared ones
    // (Program_Main_Window, Pages_Main_Window) and the window's own ----
    TTimer* Timer_TT = nullptr;
    TTimer* Timer_Tc = nullptr;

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

    bool New_Car_Panel_Shown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A close while the new-car wizard is open is the wizard's Cancel first.
    void closeEvent(QCloseEvent* event) override;
    // The start panel keeps its own size; no rescale while it is shown.
    bool Rescale_Follows_Resize() const override { return !New_Car_Panel_Shown(); }

private:
    void Build_Frame();
    void Create_Timers();
    void Bind_Timers();
    void FormCreate(const QString& program_path);
    void FormShow() override;
    void FormActivate() override;
    void Bind_Frame_Host(bool on);
    // The workshop's hosts over the pages (its wizard, simulator and title),
    // and the wizard bound after the pages' units.
    std::unique_ptr<Pages_Link_Host> Make_Link_Host() override;
    std::unique_ptr<Pages_Live_Host> Make_Live_Host() override;
    QWidget* Car_File_Dialog_Parent() override;
    void Bind_Own_Units(bool on) override;
    void Bind_Keys();
    void Shut_Down_Steps();

    // After the panel's rescale: the displays, the grid and the cylinders at the new size.
    void After_Rescale();

    bool shown_once_ = false;
    std::unique_ptr<Workshop_Frame_Host> frame_host_;
};

// The main window of the running program; null before its creation.
extern TForm_ZelmarGAS* Form_ZelmarGAS;
