// The workshop program's wiring: its real windows, made as the program makes
// them, bind every host the shared units speak through and every waiting hook
// whose unit exists; what is left unbound is exactly the list of steps whose
// units are not built yet. Everything bound goes with the windows.
#include <QSet>
#include <QString>

#include "config/config_file_hooks.h"
#include "config/configuration_view.h"
#include "frame/frame_host.h"
#include "frame/waiting_hooks.h"
#include "link/exchange_host.h"
#include "link/link_host.h"
#include "link/live_data_host.h"
#include "main_window_fixture.h"
#include "workshop/main_window.h"
#include "workshop/program_block.h"

namespace {

// Steps whose units are not built yet. Shrinks to empty as they come; a name
// leaves this list in the same change that binds it (or removes its hook).
const QSet<QString> Still_Waiting{
    // Configuration page handlers and help panel
    "Allow_Petrol_Filter",
    // new-car wizard and its link events
    "IN_Show_New_Car_Panel", "IN_Hide_New_Car_Panel", "Open_Step_By_Step", "Wizard_Inject_Detect_Result",
    "Wizard_Inject_Detect_Closed", "Wizard_Event",
};

TEST_F(Main_Window_Test, Every_Hook_Is_Bound_But_Those_Still_Waiting_And_All_Go_With_The_Windows)
{
    const Frame_Host* default_frame = &Frame_Host_Get();
    const Link_Host* default_link = &Link_Host_Get();
    const Live_Data_Host* default_live = &Live_Host();
    const Exchange_Host* default_exchange = &Exchange_Host_Get();

    std::unique_ptr<TForm_ZelmarGAS> main_window = Create_Workshop_Windows(Path(QStringLiteral("ZelmarGAS")));

    EXPECT_NE(&Frame_Host_Get(), default_frame);
    EXPECT_NE(&Link_Host_Get(), default_link);
    EXPECT_NE(&Live_Host(), default_live);
    EXPECT_NE(&Exchange_Host_Get(), default_exchange);
    EXPECT_NE(CAR_View(), nullptr);
    EXPECT_NE(CFG_View(), nullptr);
    QSet<QString> names;
    for (const Hook_State& hook : Waiting_Hook_States()) {
        const QString name = QString::fromLatin1(hook.Name.data(), qsizetype(hook.Name.size()));
        names << name;
        EXPECT_NE(hook.Bound, Still_Waiting.contains(name))
            << name.toStdString() << (hook.Bound ? " is bound but listed as waiting" : " is not bound");
    }
    for (const QString& name : Still_Waiting)
        EXPECT_TRUE(names.contains(name)) << name.toStdString() << " is listed as waiting but is no hook";

    Destroy_Workshop_Windows(main_window);
    EXPECT_EQ(&Frame_Host_Get(), default_frame);
    EXPECT_EQ(&Link_Host_Get(), default_link);
    EXPECT_EQ(&Live_Host(), default_live);
    EXPECT_EQ(&Exchange_Host_Get(), default_exchange);
    EXPECT_EQ(CAR_View(), nullptr);
    EXPECT_EQ(CFG_View(), nullptr);
    for (const Hook_State& hook : Waiting_Hook_States())
        EXPECT_FALSE(hook.Bound) << std::string(hook.Name) << " is still bound";
}

}  // namespace
