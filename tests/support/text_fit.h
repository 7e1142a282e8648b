#pragma once
// Whether the texts of a window fit their controls: every shown label, button
// (check boxes and radio buttons included), group box title, tab, combo box
// entry and list entry, measured with the control's own font against the room
// the control gives its text.

#include <QString>
#include <vector>

class QWidget;

struct Text_Misfit {
    QString Control;  // objectName, or the class and the nearest named parent
    QString Text;
    int Needed = 0;   // pixels the text takes
    int Room = 0;     // pixels the control gives it
    bool Height = false;  // the text is too high rather than too wide
};

// The misfits among the controls of window that are shown in it.
std::vector<Text_Misfit> Text_Misfits(QWidget* window);

// One line per misfit, for a failure message.
QString Describe(const std::vector<Text_Misfit>& misfits);
