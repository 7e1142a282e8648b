#pragma once
// The work mode and the software level sensor's mode as the main window shows
// them: the work-mode panel, the level LEDs and the level-mode label.

#include <array>
#include <cstdint>

#include "link/live_data_host.h"

// [0] level mode of the last answer (0 none, 1 wait, 2 etalon, 4 pause,
// 8 work), [1] the mode last shown.
extern std::array<std::uint8_t, 2> Level_Mode;
// The work mode last shown on the panel; 0 makes the next Show_Work_Mode redraw.
extern std::uint8_t Work_Mode_Shown;

void Show_Work_Mode();
void Show_Level_Mode();
void Show_Mode_Leds();
void Level_Mode_Leds(std::uint8_t mode);
// The lamps of a level mode: red, the greens, yellow.
Level_Led_State Level_Mode_Led_State(std::uint8_t mode);

// Level_Mode and Work_Mode_Shown back to their start values (0).
void Live_Work_Mode_Reset();
