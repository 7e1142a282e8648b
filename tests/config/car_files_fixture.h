#pragma once
// Car-file tests work in a temporary work folder with fresh settings, a fixed
// clock, a scripted random source and every pop-up captured.

#include <QDateTime>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <deque>
#include <functional>

#include "record/calibration_curve.h"
#include "config/config_file.h"
#include "config/config_file_hooks.h"
#include "frame/program_profile.h"
#include "record/config_file_state.h"
#include "config/config_file_store.h"
#include "config/configuration_defaults.h"
#include "record/configuration_record.h"
#include "config_fixture.h"
#include "frame/key_file.h"
#include "frame/settings.h"
#include "frame/view_steps.h"
#include "frame/work_paths.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "support/message_capture.h"
#include "support/test_files.h"

class Car_Files_Test : public Config_Test {
protected:
    void SetUp() override
    {
        Config_Test::SetUp();
        ASSERT_TRUE(temp.isValid());
        work = temp.path() + QLatin1Char('/');
        Work_Paths_Init(work, work + QStringLiteral("ZelmarGAS"));
        Settings_Create();
        Settings_Default();
        cfg = work + QStringLiteral("Config");
        ASSERT_TRUE(QDir().mkpath(cfg));
        Settings->CFG_File_Path = cfg;
        Settings->CFG_File_Name = QStringLiteral("Default");

        Config_File_State_Reset();
        CLB_Curve_Reset();  // a save writes the curve: each test starts from the same one
        Pending_Command = 0;
        Frame_Buffers_Reset();  // no connection: the family of Sent_Buf is none
        View_Steps = {};
        Car_File_Set_View(nullptr);
        Set_Current_Profile(Program_Profile::Workshop());
        CAR_Sources.Now = [this] { return now; };
        CAR_Sources.Random = [this](int n) {
            int value = 0;
            if (!draws.empty()) {
                value = draws.front();
                draws.pop_front();
            }
            EXPECT_LT(value, n) << "scripted draw out of range";
            return value;
        };
        Key_File_Close();
    }

    void TearDown() override
    {
        Key_File_Close();
        View_Steps = {};
        CAR_Sources = {};
        Car_File_Set_View(nullptr);
        Set_Current_Profile(Program_Profile::Workshop());
        Config_Test::TearDown();
    }

    QString Cfg_Path(const QString& name) const { return Join_Path(cfg, name); }

    // The record as a new configuration gets it.
    static void Defaults()
    {
        Configuration_Default();
        Configuration_Initial_Types();
    }

    // Names every file below the work folder, for "nothing was created" checks.
    QStringList Tree() const { return test_support::Tree_Below(temp.path()); }

    QTemporaryDir temp;
    QString work;
    QString cfg;
    // What the car-file logic told the user, as texts.
    test_support::Message_Capture capture;
    QStringList& messages = capture.Texts;
    QDateTime now{QDate(2011, 1, 1), QTime(9, 3, 56)};
    std::deque<int> draws;
};

// A window that remembers what the car-file logic told it and answers the
// overwrite question as the test says: at once, or later through Answer_Later.
struct Recording_Car_View : Car_File_View {
    QString car_num_text;
    bool state_visible = false;
    QString state_text;
    QColor state_colour;
    QString date_save;
    QString shown_folder, shown_name;
    int gauge_maximum = -1;
    bool error_status_visible = false;
    QStringList questions;
    bool answer_now = true;
    Overwrite_Answer answer;
    std::function<void(const Overwrite_Answer&)> pending;
    QString find_text;
    QMap<QString, QColor> label_colours;
    QString focused;
    QMap<QString, bool> enabled;

    QString Car_Num_Text() const override { return car_num_text; }
    void Set_Car_Num_Text(const QString& text) override { car_num_text = text; }
    void Show_Car_File_State(bool visible, const QString& text, const QColor& colour) override
    {
        state_visible = visible;
        state_text = text;
        state_colour = colour;
    }
    void Show_Date_Save(const QString& text) override { date_save = text; }
    void Show_CFG_File(const QString& folder, const QString& name) override
    {
        shown_folder = folder;
        shown_name = name;
    }
    void Transfer_Gauge_Start(int maximum) override
    {
        gauge_maximum = maximum;
        error_status_visible = false;
    }
    void Transfer_Gauge_Grow(int extra) override { gauge_maximum += extra; }
    bool Error_Status_Visible() const override { return error_status_visible; }
    bool Control_Has_Focus(const QString& name) const override { return name == focused; }
    void Enable_Control(const QString& name, bool on) override { enabled[name] = on; }
    void Set_Label_Colour(const QString& name, const QColor& colour) override { label_colours[name] = colour; }
    QString Find_Text() const override { return find_text; }
    void Ask_Overwrite(const QString& text, const QString&, const QString&,
                       std::function<void(const Overwrite_Answer&)> done) override
    {
        questions << text;
        if (answer_now)
            done(answer);
        else
            pending = std::move(done);
    }
    void Answer_Later(const Overwrite_Answer& given)
    {
        auto done = std::move(pending);
        pending = {};
        done(given);
    }
};
