#pragma once
// Which key it is, as a program's hot keys see it: letters and digits by
// their place on the keyboard, like Windows virtual keys, whatever the
// layout. Each program keeps its own table of what a key does.

#include <Qt>

// A key as the hot keys see it: Qt::Key_A .. Key_Z, Key_0 .. Key_9 (keypad
// flagged), function, arrow and Escape keys as Qt gives them; 0 for others.
struct Virtual_Key {
    int Key = 0;
    bool Keypad = false;
    bool operator==(const Virtual_Key&) const = default;
};

// qt_key and modifiers from the event; scan_code its native scan code (X11 /
// evdev key code + 8, 0 when unknown). A letter or digit that the layout
// gives as another character (a Cyrillic layout) is found by its scan code.
Virtual_Key To_Virtual_Key(int qt_key, Qt::KeyboardModifiers modifiers, quint32 scan_code);

// Letters, digits and the keypad's "*": they type text in an edit.
bool Is_Character_Key(const Virtual_Key& key);

// The arrow keys (they repeat while held).
bool Is_Arrow_Key(int qt_key);
