#pragma once
// The live data's host with the tool windows both programs have: the
// injection chart and the injector diagnostic, the injection-type detection,
// the lambda corrector and the RPM windows follow the live data through it.
// Each program's live host derives from it and adds its own windows.

#include "shell/views/gen_display.h"

class Tool_Windows_Live_Host : public Live_Display_Host {
public:
    using Live_Display_Host::Live_Display_Host;

    // The diagnostic windows (tools/views/diagnostic_windows.h).
    bool Inject_Windows_Active() override;
    bool PID_Collecting() override;
    int PID_Interval_In_Order(int n) override;
    void Inject_Detect_Show(Inject_Detect_Kind kind) override;
    // The RPM windows take the engine speed as soon as it is decoded.
    void RPM_Decoded() override;
    // The lambda corrector's sample at the end of each answer.
    void Tool_Windows_Update() override;
};
