#pragma once
// The lambda corrector, RPM settings and prescaler windows of a program: made
// and their hooks bound together, and the live data that feed them.

// Creates (on) or destroys (off) the windows and binds (unbinds) their hooks.
void Bind_Lambda_RPM_Windows(bool on);
// After the live decoder decoded the engine speed.
void Lambda_RPM_Windows_Speed_Decoded();
// At the end of each live-data answer.
void Lambda_RPM_Windows_Update();
