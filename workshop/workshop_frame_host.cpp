/*
 * Answers the shared units' questions about the main window and carries out their page changes.
 * The page control's current index is the only record of the page in view: the page queries go
 * through Shown to Active_Page, which compares it with the Main_Page numbers. The order of the
 * tabs must therefore match Main_Page. Page changes are skipped when there is no page control.
 */
#include "workshop/workshop_frame_host.h"

#include <QCheckBox>
#include <QTabWidget>

#include "frame/views/main_controls.h"
#include "workshop/form_sim.h"
#include "workshop/main_window.h"
#include "workshop/workshop_main_steps.h"

Workshop_Frame_Host::Workshop_Frame_Host(TForm_ZelmarGAS& window) : Program_Frame_Host(window), window_(window) {}

void Workshop_Frame_Host::Set_Window_Position()
{
    window_.Set_Window_Position();
}

void Workshop_Frame_Host::Select_Start_Page()
{
    window_.Select_Start_Page();
}

int Workshop_Frame_Host::Active_Page() const
{
    // QTabWidget also gives -1 when it has no pages, so a missing control reads like an empty one.
    return window_.PageControl_ZelmarGAS ? window_.PageControl_ZelmarGAS->currentIndex() : -1;
}

bool Workshop_Frame_Host::Shown(Main_Page::Index page) const
{
    return Active_Page() == page;
}

bool Workshop_Frame_Host::General_Shown() const
{
    return Shown(Main_Page::General);
}

bool Workshop_Frame_Host::Configuration_Shown() const
{
    return Shown(Main_Page::Configuration);
}

bool Workshop_Frame_Host::Calibration_Shown() const
{
    return Shown(Main_Page::Calibration);
}

bool Workshop_Frame_Host::Oscilloscope_Shown() const
{
    return Shown(Main_Page::Oscilloscope);
}

bool Workshop_Frame_Host::Automatic_Calibration_Shown() const
{
    return Shown(Main_Page::AutoCalibration);
}

// As a click on the tab: the page's change steps run only if it changes.
void Workshop_Frame_Host::Show_Calibration()
{
    if (window_.PageControl_ZelmarGAS)
        window_.PageControl_ZelmarGAS->setCurrentIndex(Main_Page::Calibration);
}

void Workshop_Frame_Host::Show_Function_Key_Page(int number)
{
    // Key numbers start at 1, which gives General; 2 gives the page after it. A result outside 0
    // to Count - 1 is ignored.
    const int page = Main_Page::General + number - 1;
    if (window_.PageControl_ZelmarGAS && page >= 0 && page < Main_Page::Count)
        window_.PageControl_ZelmarGAS->setCurrentIndex(page);
}

QStringList Workshop_Frame_Host::Page_Sheets() const
{
    QStringList sheets;
    for (const char* name : Main_Page::Sheet_Names)
        sheets << QLatin1String(name);
    return sheets;
}

int Workshop_Frame_Host::Maximised_Height() const
{
    return window_.isMaximized() ? window_.height() : 0;
}

// Here and in Lang_Apply the :: reaches the workshop's free function; without it the method would
// call itself.
void Workshop_Frame_Host::Lang_Apply_Fonts()
{
    ::Lang_Apply_Fonts();
}

void Workshop_Frame_Host::Lang_Apply()
{
    ::Lang_Apply();
}

bool Workshop_Frame_Host::Simulator_Running() const
{
    const auto* box = Main_Control_As<QCheckBox>(QStringLiteral("CheckBox_Sim"));
    return box && box->isChecked();
}

void Workshop_Frame_Host::Simulator_Refresh()
{
    // The change handler is called directly, so it runs without the track bar having moved.
    if (Form_Sim)
        Form_Sim->TrackBar_Sim_T_VapChange();
}

void Workshop_Frame_Host::Apply_Access_Lock(bool access)
{
    Set_Control_Enabled(window_.PageControl_ZelmarGAS, access);
    Set_Control_Enabled(window_.Frame.Button_Input, access);
}

void Workshop_Frame_Host::Access_Window_Closed_Locked()
{
    // A disabled page control still obeys setCurrentIndex, so this works after
    // Apply_Access_Lock(false) as well.
    if (window_.PageControl_ZelmarGAS)
        window_.PageControl_ZelmarGAS->setCurrentIndex(Main_Page::General);
}
