#pragma once
// The configuration units bound into the link's steps (link/config_steps.h).
// Run once at start-up by both programs and by every test binary; binding
// again is harmless.
void Bind_Config_Steps();
