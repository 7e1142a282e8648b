#pragma once
// Every configuration test starts from a fresh record, the full type lists,
// start values of the link flags, the curve and factors, and no page bound.

#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>

#include "record/configuration_record.h"
#include "config/configuration_view.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "link/param_neighbours.h"
#include "record/type_tables.h"
#include "frame/frame_state.h"

class Config_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        Link_State_Reset();
        Frame_State_Reset();
        Configuration_Set_View(nullptr);
        View_Steps = {};
        Type_Tables_Reset();
        Configuration_Reset();
        // The curve, the injector factors and the live error flags too: an
        // earlier test of the process may have left them.
        Param_Neighbours_Reset();
        Live_Status_Reset();
    }
    void TearDown() override
    {
        Configuration_Set_View(nullptr);
        View_Steps = {};
    }
};

// A page that remembers what it was told, for the control side of the logic.
struct Recording_View : Configuration_View {
    QString level_text;
    QStringList level_combo;
    int inject_num_enabled = -1;
    int timing_enabled = -1;
    int auto_enabled = -1;
    int pwm_step = 0;
    bool lambda_button = false;
    QString map_text;
    int pressure_selected = 0;

    QString Level_Type_Text() const override { return level_text; }
    void Set_Level_Type_Text(const QString& name) override { level_text = name; }
    void Fill_Level_Combo(const QStringList& names) override { level_combo = names; }
    void Inject_Num_Enable(bool on) override { inject_num_enabled = on; }
    void Set_PWM_Freq_Step(int step) override { pwm_step = step; }
    void Inject_Auto_Controls_Enable(bool on) override { auto_enabled = on; }
    void Inject_Timing_Controls_Enable(bool on) override { timing_enabled = on; }
    bool Lambda_Button_Enabled() const override { return lambda_button; }
    void Lambda_Button_Disable() override { lambda_button = false; }
    void Select_Pressure_1_Bar(int value) override { pressure_selected = value; }
    void Set_Map_Type_Text(const QString& name) override { map_text = name; }
};
