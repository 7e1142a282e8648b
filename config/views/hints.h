#pragma once
// Hints of the main window's controls by language key, the keyboard prefix of
// controls that a key also triggers, the two hint display groups and the help
// cursor. A control keeps its hint text in the property "Hint" and whether its
// hint is shown in "ShowHint"; the tool tip is the hint while it is shown.
//
// Lang_Page_Hints, Lang_CFG_Hints and Lang_Key_Hints look texts up with
// Lang_Lookup: their callers hold a Lang_Load (or the language is English).

#include <QString>
#include <vector>

class QWidget;

// One hint key and the controls whose hint is its text.
struct Hint_Entry {
    const char* Key;
    std::vector<const char*> Controls;
};
// A control that a key also triggers: the prefix goes before the wrapped text.
struct Hot_Key_Hint {
    const char* Control;
    const char* Prefix;
    const char* Key;
};

const std::vector<Hot_Key_Hint>& Page_Hot_Key_Hints();
const std::vector<Hint_Entry>& Page_Hint_Entries();
const std::vector<Hot_Key_Hint>& CFG_Hot_Key_Hints();
const std::vector<Hint_Entry>& CFG_Hint_Entries();
// Labels that show the help cursor on the Configuration page, and the other 18.
const std::vector<const char*>& CFG_Cursor_Labels();
const std::vector<const char*>& Page_Cursor_Controls();
// The two display groups.
const std::vector<QString>& CFG_Hint_Group();
const std::vector<QString>& Page_Hint_Group();

void Set_Hint(QWidget* control, const QString& hint);
QString Control_Hint(const QWidget* control);
void Set_Show_Hint(QWidget* control, bool on);
bool Control_Show_Hint(const QWidget* control);

// While its own Enabled flag is off, control's hint is the text of key in the
// current language, saying why it cannot be pressed now; an empty key gives
// it its usual hint again. The hint follows the control's enabling.
void Set_Disabled_Hint_Key(QWidget* control, const QString& key);

// The hint form: prefix + text, wrapped at Hint_Length.
QString Hint_Text(const QString& prefix, const QString& text);

void Lang_Page_Hints();
void Lang_CFG_Hints();
void Lang_Key_Hints();
// Only with English_Menu: the frame buttons' hints again, in English unless
// the Configuration page is shown. Loads and releases by itself.
void Lang_Frame_Hints();

// Hint display of the window's design: off for both groups except a few.
void Hints_Init_Display();
void Apply_Show_Hint();
void Set_CFG_Show_Hint(bool on);
void Set_Label_Cursor(bool help_cursor);
void Set_CFG_Label_Cursor(bool help_cursor);
// After a page change and at start: frame hints, then the Configuration page
// explains itself in its help panel, every other page by hints.
void Update_Hints();
