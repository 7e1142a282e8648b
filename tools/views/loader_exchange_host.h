#pragma once
// The part of an exchange host both programs share for the firmware loader:
// after the script exchange that precedes loading (petrol, then a few live
// answers), the loader window opens; the ECU is connected, so it checks the
// file's version against it. Each program's exchange host derives from this.

#include "link/exchange_host.h"

class Loader_Exchange_Host : public Exchange_Host {
public:
    void Show_Loader_Window() override;
};
