// The configuration record's effects on real pages: the General page's
// per-cylinder rows, the level-sensor panels and the injector controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

#include "config/configuration_defaults.h"
#include "config/level_types.h"
#include "record/calibration_curve.h"
#include "config/configuration_create.h"
#include "config/views/configuration_page.h"
#include "config/views/configuration_show.h"
#include "config/configuration_types_apply.h"
#include "config/views/gen_cylinders.h"
#include "config_fixture.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/gen_page.h"
#include "frame/view_steps.h"
#include "link/live_data.h"
#include "link/live_data_host.h"
#include "shell/views/gen_display.h"
#include "link/live_work_mode.h"
#include "platform/views/vcl_controls.h"
#include "support/neutral_host_window.h"
#include "support/window_page_probes.h"

namespace {

// Puts the real General and configuration pages on two bare widgets, with no window around them,
// and binds them through the globals View_GEN and View_CFG and through Configuration_Set_View. The
// tests change the record or the live values, call the logic, and read the result from the
// widgets. The sheets are never shown, so checks use isHidden, which reports a widget's own state;
// isVisible would be false throughout.
class Page_Config_Test : public Config_Test {
protected:
    // The sheets are held by pointer so that a test can destroy one early, as a closing window
    // does. The views only point at widgets the sheets own.
    std::unique_ptr<QWidget> gen_sheet = std::make_unique<QWidget>();
    std::unique_ptr<QWidget> cfg_sheet = std::make_unique<QWidget>();
    Gen_View gen;
    Cfg_View cfg;
    Configuration_Page page;

    void SetUp() override
    {
        // The base set-up unbinds the configuration view, so it has to run before this class binds
        // its own page.
        Config_Test::SetUp();
        // Texts such as "14.29" are compared literally, so the decimal point must not depend on
        // the machine's locale.
        QLocale::setDefault(QLocale::c());
        gen_sheet->resize(772, 426);
        cfg_sheet->resize(772, 426);
        Gen_Page_Build(gen_sheet.get(), gen);
        Cfg_Page_Build(cfg_sheet.get(), cfg);
        // GEN_Cylinders_Build does nothing while View_GEN is null, so the binding comes before any
        // row is built.
        View_GEN = &gen;
        View_CFG = &cfg;
        Configuration_Set_View(&page);
        View_Steps = {};
        Level_Mode = {0, 0};
        // The live times are globals shared by the whole process, so values from an earlier test
        // would otherwise reach the digits and gauges.
        Petrol_Time.fill(0);
        Gas_Time.fill(0);
        Petrol_Time_Smooth.fill(0);
        Gas_Time_Smooth.fill(0);
    }
    void TearDown() override
    {
        // Rows are freed while the page is still bound. The sheets themselves go later, with the
        // fixture object, after the global pointers have been cleared.
        GEN_Cylinders_Free();
        CLB_Curve_Reset();
        View_Steps = {};
        View_GEN = nullptr;
        View_CFG = nullptr;
        QLocale::setDefault(QLocale::system());
        Config_Test::TearDown();
    }

    template <class Kind>
    int Children(QWidget* panel) const
    {
        // Only direct children count, so a widget nested inside a row's control does not raise the
        // number. Subclasses of Kind are counted as well.
        return int(panel->findChildren<Kind*>(QString(), Qt::FindDirectChildrenOnly).size());
    }

    // The count goes into the record unchecked, so tests can pass damaged values and see what
    // GEN_Cylinders_Build makes of them. Calling it again replaces the earlier rows.
    void Build_Rows(int inject_num)
    {
        Configuration.Inject_Num = inject_num;
        GEN_Cylinders_Build();
    }
};

// ---- per-cylinder rows ----

TEST_F(Page_Config_Test, RowsOnePerCylinderInsideTheirPanels)
{
    // The counts follow each other without a call to GEN_Cylinders_Free, so each build also has to
    // remove the rows of the one before.
    for (int n : {4, 6, 8}) {
        SCOPED_TRACE(n);
        Build_Rows(n);
        ASSERT_EQ(GEN_Cylinders_Count(), n);
        EXPECT_EQ(Children<Image_Control>(gen.Panel_GEN_Gas_Injectors), n);
        EXPECT_EQ(Children<QProgressBar>(gen.Panel_GEN_Gas_Injectors), n);
        // The labels counted here are the "Preheating" ones, one for each gas row. The petrol
        // panel has none, which also shows that an Image_Control is not counted as a label.
        EXPECT_EQ(Children<QLabel>(gen.Panel_GEN_Gas_Injectors), n);
        EXPECT_EQ(Children<Image_Control>(gen.Panel_GEN_Petrol_Injectors), n);
        EXPECT_EQ(Children<QProgressBar>(gen.Panel_GEN_Petrol_Injectors), n);
        EXPECT_EQ(Children<QLabel>(gen.Panel_GEN_Petrol_Injectors), 0);

        // Starting at -1 lets the first row sit at y = 0 and still pass the stacking check.
        int last_bottom = -1;
        for (int k = 0; k < n; ++k) {
            const GEN_Cylinder_Row& row = GEN_Cylinder_Rows()[size_t(k)];
            const QString number = QString::number(k + 1);
            EXPECT_EQ(row.Gas_Image->objectName(), QStringLiteral("Image_GEN_Gas_") + number);
            EXPECT_EQ(row.Petrol_Gauge->objectName(), QStringLiteral("Gauge_GEN_Petrol_") + number);
            EXPECT_EQ(row.Preheating_Label->text(), QStringLiteral("Preheating"));
            EXPECT_TRUE(row.Preheating_Label->isHidden());
            for (QWidget* w : {static_cast<QWidget*>(row.Gas_Image), static_cast<QWidget*>(row.Gas_Gauge),
                               static_cast<QWidget*>(row.Petrol_Image), static_cast<QWidget*>(row.Petrol_Gauge)}) {
                EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
                EXPECT_FALSE(w->isHidden());
            }
            // Rows stack downwards without overlapping; gauges sit right of the digits.
            EXPECT_GT(row.Gas_Image->y(), last_bottom);
            last_bottom = row.Gas_Image->geometry().bottom();
            EXPECT_GT(row.Gas_Gauge->x(), row.Gas_Image->geometry().right());
            // The label covers exactly the gas gauge, so showing it during preheating takes no
            // extra room in the row.
            EXPECT_EQ(row.Preheating_Label->geometry(), row.Gas_Gauge->geometry());
            // The picture is as large as its control, so the digits are shown without scaling.
            EXPECT_EQ(row.Gas_Image->Picture().size(), row.Gas_Image->size());
            EXPECT_EQ(row.Gas_Gauge->maximum(), GEN_Gas_Gauge_Max);
            EXPECT_EQ(row.Petrol_Gauge->maximum(), GEN_Petrol_Gauge_Default);
        }
    }
    EXPECT_EQ(gen.Panel_GEN_Gas_Injectors->Colour(), QColor(0, 255, 0));
    EXPECT_EQ(gen.Panel_GEN_Petrol_Injectors->Colour(), QColor(255, 255, 0));
}

TEST_F(Page_Config_Test, RowsRebuiltForANewCountLeaveNoneBehind)
{
    // The count is limited to 4 to 8 and not rounded to a usual engine size: 0 and -3 give 4, 12
    // gives 8, but 5 stays 5. The order shrinks, grows and shrinks the set, so rows left from a
    // larger build would show up in the counts.
    struct Case {
        int inject_num;
        int rows;
    };
    // A damaged count is built as the nearest valid one.
    const Case cases[] = {{8, 8}, {4, 4}, {6, 6}, {0, 4}, {-3, 4}, {12, 8}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inject_num);
        Build_Rows(c.inject_num);
        EXPECT_EQ(GEN_Cylinders_Count(), c.rows);
        // No event loop runs between the build and these counts, so the old widgets must be off
        // the panels by the time GEN_Cylinders_Build returns; deleting them later would leave them
        // counted.
        EXPECT_EQ(Children<Image_Control>(gen.Panel_GEN_Gas_Injectors), c.rows);
        EXPECT_EQ(Children<QLabel>(gen.Panel_GEN_Gas_Injectors), c.rows);
        EXPECT_EQ(Children<QProgressBar>(gen.Panel_GEN_Petrol_Injectors), c.rows);
    }
}

TEST_F(Page_Config_Test, PetrolGaugeFollowsTheCalibrationRangeNeverAnEmptyOne)
{
    struct Case {
        int range;
        int maximum;
    };
    // Zero and negative ranges fall back to the default maximum. A QProgressBar with the range 0
    // to 0 turns into a busy indicator and would show no injection time.
    const Case cases[] = {{20000, 20000}, {25000, 25000}, {0, GEN_Petrol_Gauge_Default}, {-1, GEN_Petrol_Gauge_Default}};
    for (const Case& c : cases) {
        // The range is set before the build because the test expects the gauge maximum to be taken
        // when the rows are made.
        CLB_Petrol_Range = c.range;
        Build_Rows(4);
        EXPECT_EQ(GEN_Cylinder_Rows()[0].Petrol_Gauge->maximum(), c.maximum) << c.range;
    }
}

TEST_F(Page_Config_Test, ShowPutsSmoothedTimesInMillisecondsAndRawTimesOnTheGauges)
{
    Build_Rows(8);
    struct Case {
        int smooth;      // µs
        const char* shown;
    };
    // Microseconds are shown as milliseconds with two decimals, P standing for the point. Digits
    // beyond that are cut, not rounded: 12345 is 12.345 ms and gives "12P34", and 999 gives "
    // 0P99". There is room for two digits before the point, so 99999 still fits and 100000 does
    // not.
    const Case cases[] = {
        {0, " 0P00"}, {9, " 0P00"}, {12345, "12P34"}, {999, " 0P99"}, {32000, "32P00"}, {99999, "99P99"},
        {100000, "--P--"},  // does not fit: the overflow mark, never a wrong value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smooth);
        Gas_Time_Smooth.fill(c.smooth);
        Petrol_Time_Smooth.fill(c.smooth);
        GEN_Cylinders_Show(false);
        for (const GEN_Cylinder_Row& row : GEN_Cylinder_Rows()) {
            EXPECT_EQ(row.Gas_Digits.Last_Drawn, QString::fromLatin1(c.shown));
            EXPECT_EQ(row.Petrol_Digits.Last_Drawn, QString::fromLatin1(c.shown));
        }
    }

    // Each cylinder its own value; gauges clamp to their range.
    for (int k = 0; k < 8; ++k) {
        // The smoothed and raw times get different values, so a mix-up would show: cylinder 4 has
        // 4000 for its gas digits but 15000 for its gas gauge.
        Gas_Time_Smooth[size_t(k)] = 1000 * (k + 1);
        Gas_Time[size_t(k)] = 5000 * k;
        Petrol_Time[size_t(k)] = k == 7 ? -5 : 5000 * k;
    }
    GEN_Cylinders_Show(false);
    const auto& rows = GEN_Cylinder_Rows();
    EXPECT_EQ(rows[2].Gas_Digits.Last_Drawn, QStringLiteral(" 3P00"));
    EXPECT_EQ(rows[7].Gas_Digits.Last_Drawn, QStringLiteral(" 8P00"));
    EXPECT_EQ(rows[3].Gas_Gauge->value(), 15000);
    // QProgressBar::setValue ignores a value outside its range, so the limit has to be applied
    // before the call. Passed on as it is, 35000 would leave this gauge at the 0 of the earlier
    // show.
    EXPECT_EQ(rows[7].Gas_Gauge->value(), GEN_Gas_Gauge_Max);  // 35000 µs
    EXPECT_EQ(rows[5].Petrol_Gauge->value(), 25000);
    EXPECT_EQ(rows[6].Petrol_Gauge->value(), GEN_Petrol_Gauge_Default);  // 30000 µs
    EXPECT_EQ(rows[7].Petrol_Gauge->value(), 0);

    // Something was drawn in black on the white digit picture.
    const QImage& picture = rows[0].Gas_Image->Picture();
    bool black = false;
    for (int y = 0; y < picture.height() && !black; ++y)
        for (int x = 0; x < picture.width() && !black; ++x)
            black = picture.pixelColor(x, y) == Qt::black;
    EXPECT_TRUE(black);
}

TEST_F(Page_Config_Test, PreheatingLightensTheGasGaugesAndShowsTheLabels)
{
    Build_Rows(6);
    // Going on, off and on again proves that both looks are restored, not only set once on fresh
    // rows.
    for (bool preheating : {true, false, true}) {
        SCOPED_TRACE(preheating);
        GEN_Cylinders_Show(preheating);
        for (const GEN_Cylinder_Row& row : GEN_Cylinder_Rows()) {
            EXPECT_EQ(row.Gas_Gauge->palette().color(QPalette::Highlight),
                      preheating ? QColor(155, 255, 155) : QColor(0, 128, 0));
            // Preheating concerns the gas side alone, so the petrol gauges keep their colour in
            // both states.
            EXPECT_EQ(row.Petrol_Gauge->palette().color(QPalette::Highlight), QColor(128, 128, 0));
            EXPECT_EQ(row.Preheating_Label->isHidden(), !preheating);
        }
    }
}

TEST_F(Page_Config_Test, RowsWithoutAPageOrAfterItsEndAreSkipped)
{
    Build_Rows(4);
    // Deleting the sheet deletes its panels and the row widgets with it, while View_GEN is still
    // set and the row list still has four entries. Show and Free must notice that the widgets are
    // gone instead of using their old addresses.
    gen_sheet.reset();  // the window closes first
    GEN_Cylinders_Show(true);
    GEN_Cylinders_Free();
    EXPECT_EQ(GEN_Cylinders_Count(), 0);

    // Without a bound page the build creates nothing, and the count stays 0.
    View_GEN = nullptr;
    GEN_Cylinders_Build();
    EXPECT_EQ(GEN_Cylinders_Count(), 0);
}

// ---- level sensor panels ----

TEST_F(Page_Config_Test, LevelPanelsSwitchByTheChosenType)
{
    // The flag is on before the list is created so that "SOFTWARE" is among the offered types; the
    // creation test, which leaves it alone, finds six types without it.
    Level_Software_On = true;
    Level_Sensor_Box_Create_List(7);
    for (const Level_Sensor_Box_Class& box : Level_Sensor_Box_List) {
        SCOPED_TRACE(box.Name.toStdString());
        page.Set_Level_Type_Text(box.Name);
        // Stops here if the combo does not hold the name, since the checks below would then
        // describe another type.
        ASSERT_EQ(cfg.ComboBox_CFG_Level_Type->currentText(), box.Name);
        // Two steps in this order: Level_Type_Apply moves the chosen type's values into the
        // record, then Level_Sensor_Show brings the page in line with them.
        Level_Type_Apply();
        Level_Sensor_Show();
        const bool soft = box.Name == QLatin1String("SOFTWARE");
        // The two panels exclude each other: the software type has its own, and the remaining
        // types share the switch panel with its sliders and thresholds.
        EXPECT_EQ(!cfg.Panel_CFG_Gas_Level_Soft->isHidden(), soft);
        EXPECT_EQ(!cfg.Panel_CFG_Gas_Level_Switch->isHidden(), !soft);
        EXPECT_EQ(cfg.TrackBar_CFG_Level1->isEnabled(), !soft);
        EXPECT_EQ(cfg.Edit_CFG_Level0->isHidden(), soft);
        EXPECT_EQ(cfg.CheckBox_CFG_Level_Invert->isChecked(), box.Invert);
        EXPECT_EQ(cfg.CheckBox_CFG_Level_90->isChecked(), box.Level_90);
        EXPECT_EQ(cfg.TrackBar_CFG_Level5->value(), box.Level5);
        if (!soft) {
            EXPECT_EQ(cfg.Label_CFG_Level_5->text(), QStringLiteral("2.5"));
            EXPECT_EQ(cfg.Label_CFG_Level_10->text(), QStringLiteral("5.0"));
        }
    }
}

TEST_F(Page_Config_Test, SoftwareLevelShowsItsReferenceAndTheWorkScale)
{
    Level_Software_On = true;
    Level_Sensor_Box_Create_List(7);
    page.Set_Level_Type_Text(QStringLiteral("SOFTWARE"));
    // A text left over from before makes the clearing visible; an empty field would pass even if
    // nothing were written.
    cfg.Edit_CFG_Level2->setText(QStringLiteral("old"));

    // The position counts tenths of what the field shows: 240 reads "24", and the upper limit of
    // 1200 reads "120".
    Configuration.Level_Etalon = 1288;  // position 240
    Level_Mode = {4, 4};
    Level_Sensor_Show();
    EXPECT_EQ(cfg.UpDown_CFG_Level_Etalon->Position(), 240);
    EXPECT_EQ(cfg.Edit_CFG_Level_Etalon->text(), QStringLiteral("24"));
    EXPECT_TRUE(cfg.Label_CFG_Level_0->isHidden());
    EXPECT_EQ(cfg.Edit_CFG_Level2->text(), QString());
    EXPECT_EQ(cfg.Label_CFG_Level_5->text(), QString());

    // In this mode the reference of 24 becomes the full scale. The five thresholds divide it into
    // sixths, numbered from the top: Level5 is 24 / 6 = 4.00 and Level1 is 5 * 4 = 20.00. The
    // middle label shows half, 12.00. In mode 4, above, the same fields are blank.
    Level_Mode = {8, 8};
    Level_Sensor_Show();
    EXPECT_FALSE(cfg.Label_CFG_Level_0->isHidden());
    EXPECT_EQ(cfg.Edit_CFG_Level5->text(), QStringLiteral("4.00"));
    EXPECT_EQ(cfg.Edit_CFG_Level4->text(), QStringLiteral("8.00"));
    EXPECT_EQ(cfg.Edit_CFG_Level3->text(), QStringLiteral("12.00"));
    EXPECT_EQ(cfg.Edit_CFG_Level2->text(), QStringLiteral("16.00"));
    EXPECT_EQ(cfg.Edit_CFG_Level1->text(), QStringLiteral("20.00"));
    EXPECT_EQ(cfg.Label_CFG_Level_5->text(), QStringLiteral("12.00"));
    EXPECT_EQ(cfg.Label_CFG_Level_10->text(), QStringLiteral("24"));

    // A reference beyond the up-down's range shows what the up-down holds.
    Configuration.Level_Etalon = 65535;
    Level_Sensor_Show();
    EXPECT_EQ(cfg.UpDown_CFG_Level_Etalon->Position(), 1200);
    EXPECT_EQ(cfg.Edit_CFG_Level_Etalon->text(), QStringLiteral("120"));

    // Choosing "SOFTWARE" clears the reference on the page too.
    Level_Type_Apply();
    EXPECT_EQ(Configuration.Level_Etalon, 0);
    EXPECT_EQ(cfg.Edit_CFG_Level_Etalon->text(), QStringLiteral("0"));
    EXPECT_EQ(cfg.UpDown_CFG_Level_Etalon->Position(), 0);
}

// ---- injector controls ----

TEST_F(Page_Config_Test, InjectorTimingOpensForAnotherAndLocksForListedTypes)
{
    struct Case {
        const char* type;
        int ecu_version;
        bool pmc;  // firmware with the PMC option: its label is enabled
        bool timing_open;
        bool accelerator_open;
    };
    // Two conditions are crossed here. The timing fields depend on the type alone, while the
    // accelerator needs "ANOTHER" and the PMC option together: KEIHIN with the option keeps it
    // locked, and so does "ANOTHER" without it.
    const Case cases[] = {
        {"ANOTHER", 300, false, true, false},
        {"ANOTHER", 450, true, true, true},
        {"KEIHIN", 450, true, false, false},
        {"VALTEK 3 Om", 300, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.ecu_version));
        ECU_Version = c.ecu_version;
        PMC_On = c.pmc;
        cfg.Label_CFG_Inject_PMC->setEnabled(c.pmc);
        // A disabled window around the page must not read as a disabled label.
        cfg_sheet->setEnabled(false);
        // The type goes into the record first, because Configuration_Default_Inject fills in the
        // timing that belongs to it.
        Configuration.Inject_Type = QString::fromLatin1(c.type);
        Configuration_Default_Inject();
        // Set after the defaults, so that 25 is what the page has to show where the accelerator is
        // open.
        Configuration.Inject_Accelerator = 25;
        // The box starts checked in each case, so the unchecking expected for "ANOTHER" is a real
        // change.
        cfg.CheckBox_CFG_Inject_Auto->setChecked(true);
        Configuration.Inject_Auto = true;  // the box's state in the record: the temperature follows its gate
        Inject_Type_Apply();
        // Qt reports a child of a disabled parent as disabled, so the sheet is enabled again
        // before the controls' own states are read.
        cfg_sheet->setEnabled(true);

        for (QWidget* w : {static_cast<QWidget*>(cfg.Label_CFG_Inject_Start),
                           static_cast<QWidget*>(cfg.UpDown_CFG_Inject_Start),
                           static_cast<QWidget*>(cfg.Edit_CFG_Inject_PWM_DutyCycle),
                           static_cast<QWidget*>(cfg.UpDown_CFG_Inject_PWM_Freq),
                           static_cast<QWidget*>(cfg.Label_CFG_Inject_PWM)})
            EXPECT_EQ(w->isEnabled(), c.timing_open) << w->objectName().toStdString();
        EXPECT_EQ(cfg.UpDown_CFG_Inject_PWM_Accelerator->isEnabled(), c.accelerator_open);
        EXPECT_EQ(cfg.Edit_CFG_Inject_PWM_Accelerator->isEnabled(), c.accelerator_open);
        // The winter/summer switch belongs to the listed types only.
        EXPECT_EQ(cfg.CheckBox_CFG_Inject_Auto->isEnabled(), !c.timing_open);
        EXPECT_EQ(cfg.UpDown_CFG_Inject_Auto->isEnabled(), !c.timing_open);
        if (c.timing_open) {
            EXPECT_FALSE(cfg.CheckBox_CFG_Inject_Auto->isChecked());
            // 50 % at 14.29 kHz on either clock.
            EXPECT_EQ(cfg.UpDown_CFG_Inject_Start->Position(), 5000);
            EXPECT_EQ(cfg.Edit_CFG_Inject_Start->text(), QStringLiteral("5000"));
            EXPECT_EQ(cfg.Edit_CFG_Inject_PWM_Freq->text(), QStringLiteral("14.29"));
            EXPECT_EQ(cfg.UpDown_CFG_Inject_PWM_DutyCycle->Position(), 50);
            // The step of the frequency control depends on the firmware, 10 from version 400 on
            // and 1 below, although both show the same 14.29.
            EXPECT_EQ(cfg.UpDown_CFG_Inject_PWM_Freq->Increment(), c.ecu_version >= 400 ? 10 : 1);
            if (c.pmc) {
                EXPECT_EQ(cfg.UpDown_CFG_Inject_PWM_Accelerator->Position(), 25);
            }
        } else {
            // A listed type shows zeros in the locked fields, so values from an earlier "ANOTHER"
            // do not stay on the page.
            EXPECT_EQ(cfg.UpDown_CFG_Inject_Start->Position(), 0);
            EXPECT_EQ(cfg.Edit_CFG_Inject_Start->text(), QStringLiteral("0"));
            EXPECT_EQ(cfg.Edit_CFG_Inject_PWM_Freq->text(), QStringLiteral("0"));
        }
    }
}

TEST_F(Page_Config_Test, LambdaButtonReadsItsOwnState)
{
    // With the sheet disabled, a plain isEnabled would be false from the start. The first check
    // therefore passes only if the button's own flag is read, and the second only if the sensor
    // type has switched that flag off.
    cfg_sheet->setEnabled(false);
    EXPECT_TRUE(page.Lambda_Button_Enabled());
    Configuration.Liambda_Type = QStringLiteral("0 - 5 V +");
    Liambda_Type_Apply();
    EXPECT_FALSE(page.Lambda_Button_Enabled());
}

// ---- ranges, lists and creation ----

TEST_F(Page_Config_Test, CreationFillsEachListOnceAndShowsTheMapTypeByPressure)
{
    Configuration_Create();
    // Exact counts catch a list that is filled twice, which would double its number.
    EXPECT_EQ(cfg.ComboBox_CFG_Inject_Type->count(), 18);
    EXPECT_EQ(cfg.ComboBox_CFG_RPM_Source->count(), 6);
    EXPECT_EQ(cfg.ComboBox_CFG_Liambda_Type->count(), 3);
    EXPECT_EQ(cfg.ComboBox_CFG_Map_Type->count(), 3);
    EXPECT_EQ(cfg.ComboBox_CFG_Level_Type->count(), 6);  // "SOFTWARE" not offered
    EXPECT_EQ(cfg.Edit_CFG_Inject_Num->palette().color(QPalette::Base), CFG_Read_Only_Colour);
    // The point (7, 2) is near the top of the picture, where a plus sign has its vertical stroke
    // and a minus sign has nothing, so it tells the two drawings apart.
    EXPECT_EQ(cfg.Image_CFG_Plius->Picture().pixelColor(7, 2), QColor(Qt::black));
    EXPECT_NE(cfg.Image_CFG_Minus->Picture().pixelColor(7, 2), QColor(Qt::black));

    Configuration.Pressure_1_Bar = 1740;
    MAP_Type_From_Pressure();
    EXPECT_EQ(cfg.ComboBox_CFG_Map_Type->currentText(), QStringLiteral("MAP 2.5 Bar"));
    int selected = 0;
    // The position is read inside the callback, so 1315 arrives only if the up-down already holds
    // the new pressure when the change is announced.
    page.Pressure_1_Bar_Changed = [&] { selected = cfg.UpDown_CFG_Pressure_1_Bar->Position(); };
    EXPECT_EQ(MAP_Type_Select(QStringLiteral("MAP 4 Bar")), 1);
    EXPECT_EQ(selected, 1315);
}

// ---- a window of the shared pages ----

using Config_Page_Window = test_support::Neutral_Window_Test;

TEST_F(Config_Page_Window, WindowBindsThePageAndBuildsTheRows)
{
    test_support::Expect_Window_Binds_The_Page_And_Builds_The_Rows(Start(), [this] { Finish(); });
}

// Showing the car data is no edit of the comments: the record keeps the bytes
// it was given (a lone break of an older file too), and only a change of the
// memo stores its text, each line break as 0x1D 0x1A.
TEST_F(Config_Page_Window, ShowingCommentsKeepsTheRecordAndAnEditStoresTheWindowsForm)
{
    test_support::Neutral_Host_Window& w = Start();
    // Three kinds of break are mixed: 0x1D alone, 0x1A alone, and the two together. The pair
    // counts as one break, so the memo shows four lines with no empty one between "three" and
    // "four".
    const QString stored = QStringLiteral("one") + QChar(0x1D) + QStringLiteral("two") + QChar(0x1A) +
                           QStringLiteral("three") + QChar(0x1D) + QChar(0x1A) + QStringLiteral("four");
    Configuration.Car_Comments = stored;
    // QPlainTextEdit reports a text change for text set by the program too. Unless the show keeps
    // that signal from reaching the record, the two lone breaks would be written back as pairs.
    Car_Data_Show();
    EXPECT_EQ(w.CFG.Memo_Car_Comments->toPlainText(), QStringLiteral("one\ntwo\nthree\nfour"));
    EXPECT_EQ(Configuration.Car_Comments, stored);

    // Here the same signal stands for a user's edit, and the record follows it at once, without a
    // further call.
    w.CFG.Memo_Car_Comments->setPlainText(QStringLiteral("left\nright"));
    EXPECT_EQ(Configuration.Car_Comments, QStringLiteral("left") + QChar(0x1D) + QChar(0x1A) + QStringLiteral("right"));
    Finish();
}

}  // namespace
