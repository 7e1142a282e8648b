/*
 * Shows the work mode and the software level sensor's mode on the main window, redrawing only what
 * changed. Show_Work_Mode compares Work_Mode with Work_Mode_Shown and on a change sets the panel,
 * the map layer and the LEDs; without one it passes a changed level mode on to Show_Level_Mode. In
 * gas mode both paths take the software sensor's lamps from Level_Mode_Led_State.
 */
#include "link/live_work_mode.h"

#include "record/configuration_record.h"
#include "record/type_tables.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "link/colour_values.h"
#include "link/link_state.h"
#include "platform/state_reset.h"

std::array<std::uint8_t, 2> Level_Mode{};
std::uint8_t Work_Mode_Shown = 0;

namespace {

bool Level_Is_Software()
{
    return Configuration.Level_Type == Level_Type_Software;
}

}  // namespace

void Show_Work_Mode()
{
    Live_Data_Host& host = Live_Host();
    // A level change that arrives together with a new work mode gets its label on the next call:
    // Level_Mode[1] still differs then, and this branch picks it up.
    if (Work_Mode == Work_Mode_Shown) {
        if (Level_Is_Software() && Level_Mode[0] != Level_Mode[1])
            Show_Level_Mode();
        return;
    }
    switch (Work_Mode) {
    case 1:
        host.Work_Mode_Panel(Lang_Text(QStringLiteral("Panel_WorkMode_Petrol")), Colour_Value::Yellow);
        host.Gas_Fors_Set_All(false);
        host.Map_Top_Layer(0);
        break;
    case 2:
        host.Work_Mode_Panel(Lang_Text(QStringLiteral("Panel_WorkMode_Automat")), Colour_Value::Aqua);
        host.Gas_Fors_Set_All(false);
        host.Map_Top_Layer(0);
        break;
    case 4:
        host.Work_Mode_Panel(Lang_Text(QStringLiteral("Panel_WorkMode_Gas")), Colour_Value::Lime);
        host.Map_Top_Layer(1);
        break;
    // Any other value leaves the panel as it is but is still recorded below, so going from 1 to 0
    // and back to 1 draws the petrol panel again.
    default:
        break;
    }
    Work_Mode_Shown = Work_Mode;
    Show_Mode_Leds();
}

void Show_Mode_Leds()
{
    Live_Data_Host& host = Live_Host();
    switch (Work_Mode) {
    case 1:
        host.Automat_Blink(false);
        host.Level_Leds({0, 0, 1});
        break;
    case 2:
        host.Level_Leds({-1, 0, 1});
        host.Automat_Blink(true);
        break;
    case 4:
        host.Automat_Blink(false);
        host.Level_Leds({-1, 1, 0});
        // Replaces the lamps just set: with level mode 8 the state {-1, 1, 0} becomes {0, 1, 1}.
        if (Level_Is_Software())
            Level_Mode_Leds(Level_Mode[0]);
        break;
    default:
        break;
    }
}

Level_Led_State Level_Mode_Led_State(std::uint8_t mode)
{
    switch (mode) {
    case 2:
        return {1, 1, 0};  // etalon
    case 4:
        return {1, 0, 0};  // pause
    case 8:
        return {0, 1, 1};  // work
    default:
        return {0, 1, 0};  // wait, none or unknown
    }
}

void Level_Mode_Leds(std::uint8_t mode)
{
    Live_Host().Level_Leds(Level_Mode_Led_State(mode));
}

void Show_Level_Mode()
{
    // Recorded for unknown modes too; otherwise Show_Work_Mode would come back here on every call.
    Level_Mode[1] = Level_Mode[0];
    // Outside gas mode the LEDs belong to the work mode, and only the label follows the sensor.
    if (Work_Mode == 4)
        Level_Mode_Leds(Level_Mode[0]);
    const char* label = nullptr;
    const char* hint = nullptr;
    switch (Level_Mode[0]) {
    case 0:
        Live_Host().Level_Mode_Label(QString(), QString());
        break;
    case 1:
        label = "Mode_Level_Wait";
        hint = "Level_Mode_Wait_Hint";
        break;
    case 2:
        label = "Mode_Level_Etalon";
        hint = "Level_Mode_Etalon_Hint";
        break;
    case 4:
        label = "Mode_Level_Pause";
        hint = "Level_Mode_Pause_Hint";
        break;
    case 8:
        label = "Mode_Level_Work";
        hint = "Level_Mode_Work_Hint";
        break;
    default:
        break;  // an unknown mode leaves the label as it is
    }
    if (label)
        Live_Host().Level_Mode_Label(Lang_Text(QLatin1String(label)), Wrap_Text(Lang_Text(QLatin1String(hint))));
    Live_Host().Level_Sensor_Show();
}

void Live_Work_Mode_Reset()
{
    Level_Mode = {};
    Work_Mode_Shown = 0;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/live_work_mode", Unit,
    Level_Mode, Work_Mode_Shown);
