#pragma once
// Which gas-forcing buttons belong to the engine: both programs' buttons 1..8
// stand for cylinders, and an engine of fewer cylinders has fewer of them.

// Whether forcing button 1..8 has a cylinder with inject_num injectors (the
// buttons looked at for "any down").
bool Gas_Fors_Counts(int button, int inject_num);
// Whether the All button moves button 1..8 with inject_num injectors.
bool Gas_Fors_Follows_All(int button, int inject_num);
// Whether a button of the engine's cylinders is among those down (bit i:
// button i + 1).
bool Gas_Fors_Any_Counted(unsigned down, int inject_num);
