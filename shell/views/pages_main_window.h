#pragma once
// A program's main window that holds the shared pages (General to About and
// the frame strip): the pages' views and timers, the hosts through which the
// link, the live data, the exchange and the car files show on them, and
// their binding (shell/views/page_bindings.h). The window gives the sheets
// and decides which page is in front; a program's window adds its own
// windows by overriding the hosts and Bind_Own_Units.

#include <functional>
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
#include "shell/views/page_hosts.h"
#include "shell/views/page_set.h"
#include "shell/views/program_main_window.h"

class Car_File_Page_View;

class Pages_Main_Window : public Program_Main_Window {
public:
    explicit Pages_Main_Window(QWidget* parent = nullptr);
    ~Pages_Main_Window() override;

    Frame_View Frame;
    Gen_View GEN;
    Cfg_View CFG;
    Clb_View CLB;
    Osc_View OSC;
    Acb_View ACB;
    Err_View ERR;
    Stg_View STG;
    About_View ABOUT;

    // The pages' timers (the shared ones are Program_Main_Window's).
    TTimer* Timer_ACB_View = nullptr;
    TTimer* Timer_KnikPoint = nullptr;
    TTimer* Timer_Led_Automat = nullptr;
    TTimer* Timer_CFG_RPM_Tail = nullptr;
    TTimer* Timer_OSC_Record = nullptr;

    // The pages and timers the shared hosts show on.
    Page_Views Pages() const;

protected:
    // Builds the pages on the window's sheets and the strip on its panel.
    void Build_Pages(const Page_Sheets& sheets);
    // The link's timers named, the single-parameter timers and the pages'
    // timers made; show_automatic_calibration turns the window to that page.
    void Create_Page_Timers(std::function<void()> show_automatic_calibration);
    // The link's events, the hosts made and bound with the pages' steps,
    // then the window's own units.
    void Bind_Page_Units();
    // The same unbound, and the link gone (before the port).
    void Unbind_Page_Units();

    virtual std::unique_ptr<Pages_Link_Host> Make_Link_Host();
    virtual std::unique_ptr<Pages_Live_Host> Make_Live_Host();
    // The window a car file's questions stand in front of.
    virtual QWidget* Car_File_Dialog_Parent() { return this; }
    // The window's own units, bound and unbound after the pages'.
    virtual void Bind_Own_Units(bool /*on*/) {}

private:
    void Bind_Hosts(bool on);

    std::unique_ptr<Pages_Link_Host> link_host_;
    std::unique_ptr<Pages_Live_Host> live_host_;
    std::unique_ptr<Pages_Exchange_Host> exchange_host_;
    std::unique_ptr<Car_File_Page_View> car_view_;
};
