#pragma once
// Drova's main window connected, for its screenshot tour: an installer ECU
// identified and a running engine's answers on gas shown on the dials, the
// lambda trace, the cylinders and the switch panel; everything they changed
// put back afterwards. Left out while a port is open or an ECU's data are held.

#include "frame/views/window_screens.h"

class TForm_DrovaGAS;

void Drova_Tour_Connected(TForm_DrovaGAS& window, const Tour_Visit& visit);
