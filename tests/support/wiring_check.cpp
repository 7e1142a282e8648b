#include "support/wiring_check.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "config/config_file_hooks.h"
#include "config/config_steps.h"
#include "config/configuration_view.h"
#include "frame/frame_host.h"
#include "frame/view_steps.h"
#include "link/config_steps.h"
#include "link/exchange_host.h"
#include "link/link_host.h"
#include "link/live_data.h"
#include "link/live_data_host.h"

namespace {

QString Step_Name(const Hook_State& step)
{
    return QString::fromLatin1(step.Name.data(), qsizetype(step.Name.size()));
}

std::string Names(QSet<QString> names)
{
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted.join(QLatin1Char(' ')).toStdString();
}

}  // namespace

void Expect_Wiring_Names_Every_Step(const Program_Wiring& wiring)
{
    QSet<QString> steps;
    for (const Hook_State& step : View_Step_States())
        steps << Step_Name(step);
    EXPECT_TRUE((wiring.Bound & wiring.Lacked).isEmpty())
        << "listed both as bound and as lacked: " << Names(wiring.Bound & wiring.Lacked);
    EXPECT_TRUE((wiring.Bound | wiring.Lacked) == steps)
        << "steps named by neither list: " << Names(steps - wiring.Bound - wiring.Lacked)
        << "; names that are no step: " << Names((wiring.Bound | wiring.Lacked) - steps);
}

void Expect_Steps_Bound_As_Wired(const Program_Wiring& wiring)
{
    for (const Hook_State& step : View_Step_States()) {
        const QString name = Step_Name(step);
        if (wiring.Bound.contains(name)) {
            EXPECT_TRUE(step.Bound) << name.toStdString() << " is not bound";
        } else if (wiring.Lacked.contains(name)) {
            EXPECT_FALSE(step.Bound) << name.toStdString() << " is bound but listed as lacked by design";
        }
    }
}

void Expect_No_Step_Bound()
{
    for (const Hook_State& step : View_Step_States())
        EXPECT_FALSE(step.Bound) << std::string(step.Name) << " is still bound";
}

void Expect_Config_Steps_Bound()
{
    const Config_Steps_Table& s = Config_Steps;
    const std::pair<const char*, bool> steps[] = {
        {"Inject_Num_Gate", bool(s.Inject_Num_Gate)},
        {"Check_Configuration", bool(s.Check_Configuration)},
        {"After_CLB_Block", bool(s.After_CLB_Block)},
        {"Show_Factors", bool(s.Show_Factors)},
        {"Collect_Factors", bool(s.Collect_Factors)},
        {"Change_Gates", bool(s.Change_Gates)},
        {"Limit_Influences", bool(s.Limit_Influences)},
        {"Resend_Corrected", bool(s.Resend_Corrected)},
        {"Take_Car_Name", bool(s.Take_Car_Name)},
        {"Load_File", bool(s.Load_File)},
        {"Save_File", bool(s.Save_File)},
        {"Transmit_Now_Waiting", bool(s.Transmit_Now_Waiting)},
        {"Curve_Transmit_Waiting", bool(s.Curve_Transmit_Waiting)},
        {"CLB_Transmit", bool(s.CLB_Transmit)},
        {"Live_Request_Step", bool(s.Live_Request_Step)},
        {"Write_Ended", bool(s.Write_Ended)},
    };
    // A step added to the table and not to this list leaves the table bigger.
    static_assert(sizeof(Config_Steps_Table) == std::size(steps) * sizeof(std::function<void()>));
    for (const auto& [name, bound] : steps)
        EXPECT_TRUE(bound) << name << " is not bound";
}

Config_Steps_Unbound::Config_Steps_Unbound()
{
    Config_Steps = {};
}

Config_Steps_Unbound::~Config_Steps_Unbound()
{
    Bind_Config_Steps();
}

Host_Defaults::Host_Defaults()
    : frame_(&Frame_Host_Get()), link_(&Link_Host_Get()), live_(&Live_Host()), exchange_(&Exchange_Host_Get())
{
}

void Host_Defaults::Expect_Hosts_Replaced() const
{
    EXPECT_NE(&Frame_Host_Get(), frame_);
    EXPECT_NE(&Link_Host_Get(), link_);
    EXPECT_NE(&Live_Host(), live_);
    EXPECT_NE(&Exchange_Host_Get(), exchange_);
    // Both programs' views follow every live answer, in this order; the
    // diagnostic windows subscribe as they are bound.
    QStringList views = Live_Record_Subscribers();
    EXPECT_EQ(views.removeAll(QStringLiteral("Injector diagnostic")), 1);
    EXPECT_EQ(views, (QStringList{"Frame strip", "RPM windows", "Calibration trace", "Automatic calibration",
                                  "Adjustment", "Oscilloscope record", "Configuration level", "Level LEDs",
                                  "Page values", "General cylinders", "Live display", "Tool windows"}));
}

void Host_Defaults::Expect_All_Replaced() const
{
    Expect_Hosts_Replaced();
    EXPECT_NE(CAR_View(), nullptr);
    EXPECT_NE(CFG_View(), nullptr);
}

void Host_Defaults::Expect_All_Back() const
{
    EXPECT_EQ(&Frame_Host_Get(), frame_);
    EXPECT_EQ(&Link_Host_Get(), link_);
    EXPECT_EQ(&Live_Host(), live_);
    EXPECT_EQ(&Exchange_Host_Get(), exchange_);
    EXPECT_EQ(CAR_View(), nullptr);
    EXPECT_EQ(CFG_View(), nullptr);
    EXPECT_EQ(Live_Record_Subscribers(), QStringList{}) << "a view left on the live record";
}

QSet<QString> Tool_Window_Steps()
{
    return {
        QStringLiteral("RPM_Chart_Clear"),
        QStringLiteral("Close_RPM_Window"),
        QStringLiteral("RPM_Window_Open"),
        QStringLiteral("RPM_Lang_Captions"),
        QStringLiteral("RPM_Window_Sensitiv"),
        QStringLiteral("RPM_Window_Filter"),
        QStringLiteral("RPM_Window_AutoFilter"),
        QStringLiteral("RPM_Measuring"),
        QStringLiteral("Open_RPM_Window"),
        QStringLiteral("RPM_Window_Source"),
        QStringLiteral("RPM_Compute_Tick_Counts"),
        QStringLiteral("Show_RPM_Scaler"),
        QStringLiteral("Loader_Show"),
        QStringLiteral("Lambda_Window_Open"),
        QStringLiteral("Lambda_Build_Corrector"),
        QStringLiteral("Lambda_Set_Defaults"),
        QStringLiteral("Lambda_Translation_Mode"),
        QStringLiteral("Lambda_Read_Keys"),
        QStringLiteral("Lambda_Write_Keys"),
        QStringLiteral("Lambda_Window_Show"),
        QStringLiteral("Lambda_Scale_Changed"),
        QStringLiteral("Lambda_Show_Corrector"),
        QStringLiteral("Inject_Window_Show"),
        QStringLiteral("Inject_Detect_Window_Show"),
        QStringLiteral("Min_Max_Window_Show"),
    };
}
