#pragma once
// Program hosts for tests that run shared units without a program window: each
// answers what the test sets and records what it was asked to do. Bound for
// the object's lifetime.

#include <QString>
#include <QStringList>

#include <functional>

#include "record/configuration_record.h"
#include "config/configuration_view.h"
#include "frame/frame_host.h"
#include "link/firmware_gates.h"
#include "link/link_host.h"

namespace test_support {

// The view a test's main window has in front.
enum class Shown_View { None, General, Configuration, Calibration, Oscilloscope, Automatic_Calibration };

struct Test_Frame_Host : Frame_Host {
    int page = -1;
    Shown_View shown = Shown_View::None;
    QStringList page_sheets;
    bool enabled = true;
    bool simulator = false;
    int maximised_height = 0;
    int refreshes = 0;
    QStringList calls;

    Test_Frame_Host() { Set_Frame_Host(this); }
    ~Test_Frame_Host() override
    {
        if (&Frame_Host_Get() == this)
            Set_Frame_Host(nullptr);
    }
    Test_Frame_Host(const Test_Frame_Host&) = delete;
    Test_Frame_Host& operator=(const Test_Frame_Host&) = delete;

    void Set_Window_Position() override { calls << QStringLiteral("position"); }
    void Select_Start_Page() override { calls << QStringLiteral("start page"); }
    void Enable_Main_Window(bool on) override
    {
        enabled = on;
        calls << (on ? QStringLiteral("enable") : QStringLiteral("disable"));
    }
    bool Main_Window_Enabled() const override { return enabled; }
    int Active_Page() const override { return page; }
    bool General_Shown() const override { return shown == Shown_View::General; }
    bool Configuration_Shown() const override { return shown == Shown_View::Configuration; }
    bool Calibration_Shown() const override { return shown == Shown_View::Calibration; }
    bool Oscilloscope_Shown() const override { return shown == Shown_View::Oscilloscope; }
    bool Automatic_Calibration_Shown() const override { return shown == Shown_View::Automatic_Calibration; }
    void Show_Calibration() override { calls << QStringLiteral("show calibration"); }
    void Show_Function_Key_Page(int number) override { calls << QStringLiteral("page key %1").arg(number); }
    QStringList Page_Sheets() const override { return page_sheets; }
    int Maximised_Height() const override { return maximised_height; }
    bool Simulator_Running() const override { return simulator; }
    void Simulator_Refresh() override { ++refreshes; }
};

// Records the identity and gate steps of the link's host by name.
struct Recording_Link_Host : Link_Host {
    QStringList* steps;

    explicit Recording_Link_Host(QStringList& out) : steps(&out) { Set_Link_Host(this); }
    ~Recording_Link_Host() override
    {
        if (&Link_Host_Get() == this)
            Set_Link_Host(nullptr);
    }
    Recording_Link_Host(const Recording_Link_Host&) = delete;
    Recording_Link_Host& operator=(const Recording_Link_Host&) = delete;

    void Show_ECU_Identity() override { *steps << QStringLiteral("Hours"); }
    void Show_Firmware_Gates(const Firmware_Gates&) override { *steps << QStringLiteral("Gates"); }
};

// A Configuration page that counts the shows and recolourings the logic asks
// for and runs what the test hangs on them. The test binds it; it unbinds
// itself when it goes.
struct Recording_Configuration_View : Configuration_View {
    Recording_Configuration_View() = default;
    ~Recording_Configuration_View() override
    {
        if (CFG_View() == this)
            Configuration_Set_View(nullptr);
    }
    Recording_Configuration_View(const Recording_Configuration_View&) = delete;
    Recording_Configuration_View& operator=(const Recording_Configuration_View&) = delete;

    QString Level_Type_Text() const override { return Configuration.Level_Type; }
    void Show_Record() override
    {
        ++Shows;
        if (On_Show)
            On_Show();
    }
    void Mark_Changed() override { ++Marks; }
    void Show_Car_Data() override { ++Car_Data_Shows; }

    int Shows = 0;
    int Marks = 0;
    int Car_Data_Shows = 0;
    std::function<void()> On_Show;
};

}  // namespace test_support
