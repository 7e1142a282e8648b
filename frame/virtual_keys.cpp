/*
 * Reduces a key event to the key that hot keys compare. Qt's key code is tried first; the scan
 * code decides only when that code is not a key known here, as with another alphabet or a shifted
 * digit.
 */
#include "frame/virtual_keys.h"

namespace {

// X11 / evdev key codes (+8) of the letter keys on their US places.
constexpr struct {
    quint32 Code;
    char Letter;
} Letter_Codes[] = {
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'}, {32, 'O'},
    {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'},
    {46, 'L'}, {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
};

bool Is_Letter_Key(int key)
{
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

bool Is_Digit_Key(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

}  // namespace

Virtual_Key To_Virtual_Key(int qt_key, Qt::KeyboardModifiers modifiers, quint32 scan_code)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Letters never carry the keypad flag, so comparing two Virtual_Key values cannot fail on it.
    if (Is_Letter_Key(qt_key))
        return {qt_key, false};
    if (Is_Digit_Key(qt_key))
        return {qt_key, keypad};
    // A "*" typed with Shift+8 has no keypad modifier and goes on to the scan codes: 17 gives
    // Key_1 + 7, that is Key_8.
    if (qt_key == Qt::Key_Asterisk && keypad)
        return {qt_key, true};
    if ((qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) || qt_key == Qt::Key_Escape || Is_Arrow_Key(qt_key))
        return {qt_key, false};
    // A letter or digit key that the layout made another character.
    for (const auto& entry : Letter_Codes)
        if (entry.Code == scan_code)
            return {Qt::Key_A + (entry.Letter - 'A'), false};
    // The 0 key follows 9 on the row, so code 19 is a case of its own: 10 gives Key_1, 18 gives
    // Key_9.
    if (!keypad && scan_code >= 10 && scan_code <= 19)  // 1 .. 9, 0 on the main block
        return {scan_code == 19 ? int(Qt::Key_0) : int(Qt::Key_1) + int(scan_code - 10), false};
    return {};
}

bool Is_Character_Key(const Virtual_Key& key)
{
    // An unknown key has Key 0, which is outside these ranges, so it gives false.
    return Is_Letter_Key(key.Key) || Is_Digit_Key(key.Key) || (key.Key == Qt::Key_Asterisk && key.Keypad);
}

bool Is_Arrow_Key(int qt_key)
{
    return qt_key == Qt::Key_Left || qt_key == Qt::Key_Right || qt_key == Qt::Key_Up || qt_key == Qt::Key_Down;
}
