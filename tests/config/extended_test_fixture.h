#pragma once
// Every extended-parameter test starts from an empty record on a usable
// pressure sensor (1315 at 1 bar, factor 1.0), no ECU, no page, no neighbours
// and its own settings object; Page_Test adds a real Configuration page.

#include <QLocale>
#include "frame/program_profile.h"
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "record/configuration_record.h"
#include "config/views/configuration_page.h"
#include "config/extended_params.h"
#include "config/param_change.h"
#include "record/type_tables.h"
#include "frame/frame_state.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/settings.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "link/value_codecs.h"
#include "platform/vcl_timer.h"
#include "support/configuration_page_fixture.h"

// Readable failures for texts and key lists.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

class Extended_Test : public ::testing::Test {
protected:
    Settings_Class settings;
    Settings_Class* saved_settings = nullptr;

    void SetUp() override
    {
        Link_State_Reset();
        Frame_State_Reset();
        Live_Status_Reset();
        Value_Codecs_Reset();
        View_CFG = nullptr;
        View_Steps = {};
        Set_Current_Profile(Program_Profile::Workshop());
        Type_Tables_Reset();
        Configuration_Reset();
        Configuration.Pressure_1_Bar = Pressure_1_Bar_Default;
        saved_settings = Settings;
        Settings = &settings;
        Param_Change_Create();
        Param_Change_Reset();
        QLocale::setDefault(QLocale::c());
    }

    void TearDown() override
    {
        Param_Change_Reset();
        Settings = saved_settings;
        View_CFG = nullptr;
        View_Steps = {};
        Set_Current_Profile(Program_Profile::Workshop());
        QLocale::setDefault(QLocale::system());
        Link_State_Reset();
        Frame_State_Reset();
    }

    // The user may edit and every edit would be sent at once.
    void Editing_Connected()
    {
        Controls_Ready = true;
        ECU_Connected = true;
        settings.Transmit_Now = true;
    }
};

// The real page, counting its recolourings.
struct Counting_Configuration_Page : Configuration_Page {
    int Marks = 0;
    void Mark_Changed() override
    {
        ++Marks;
        Configuration_Page::Mark_Changed();
    }
};

class Page_Test : public Extended_Test,
                  protected test_support::Configuration_Page_Fixture<Counting_Configuration_Page> {
protected:
    void SetUp() override
    {
        Extended_Test::SetUp();
        Show_Page();
    }
    void TearDown() override
    {
        Hide_Page();
        Extended_Test::TearDown();
    }
};
