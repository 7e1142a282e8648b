#pragma once
// The Settings object shown on the window: the Settings page's controls, the
// switches of other pages that follow a setting, the service display's
// controls, the language, and the About page's technician and firm boxes.
// Controls a program lacks are skipped. The other direction (a control the
// user changed writes its setting) belongs to the page's handlers.

#include <QColor>

// Light green of the fields that name a file, a port or a language.
inline const QColor Settings_Name_Colour(149, 255, 149);

// Every control from Settings, then Settings_Show_Language and Settings_Mark_Non_Default.
void Settings_To_Page();
// The English-menu switch and the language list, then the language's font
// and texts applied.
void Settings_Show_Language();
// Reply delay and priority in light red when they differ from the recommended ones.
void Settings_Mark_Non_Default();
// The About page's technician and firm boxes by Tech_Box_Show and Firm_Box_Show.
void Settings_Show_Firm();
// After the settings are loaded at start: the file-path edit enabled unless
// the car file is "Default", the name fields in light green, the About boxes.
void Settings_Page_Start();

// Binds (or unbinds) the hooks through which start-up reaches the above.
void Bind_Settings_Page(bool on);
