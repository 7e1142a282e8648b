/*
 * Makes or drops the three tool windows in one call and forwards live data to them; the lambda
 * window takes samples only while open.
 */
#include "tools/views/lambda_rpm_windows.h"

#include "tools/views/lambda_window.h"
#include "tools/views/rpm_scaler_window.h"
#include "tools/views/rpm_window.h"

void Bind_Lambda_RPM_Windows(bool on)
{
    Bind_Lambda_Window(on);
    Bind_RPM_Window(on);
    Bind_RPM_Scaler_Window(on);
}

void Lambda_RPM_Windows_Speed_Decoded()
{
    if (Form_RPM)
        Form_RPM->Speed_Decoded();
}

void Lambda_RPM_Windows_Update()
{
    if (Form_Lambda && Lambda_Window_Open)
        Form_Lambda->Lambda_Add_Sample();
}
