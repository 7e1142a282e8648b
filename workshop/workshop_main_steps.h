#pragma once
// The workshop's bodies of main-window steps that the installer has under the
// same names with bodies of its own: the language appliers (built on the
// shared ones of shell/views/language_apply.h) and the controls that need a
// connected ECU. The shared units reach them through the workshop's hosts.

// Captions of the workshop's windows, hints of its pages; Label_Car_File last.
// Runs inside a Lang_Load .. Lang_Release (or with the language English).
void Lang_Main_Captions();
// Shows the English-menu switch for other languages, then the captions with
// their own load and release; then the automatic-calibration script list.
void Lang_Apply();
// The language font on the windows and on the controls that carry a font of their own.
void Lang_Apply_Fonts();

// Enables or disables the controls that need a connected ECU, then the
// gas-forcing buttons by the same flag.
void Enable_ECU_Controls(bool on);
