#pragma once
// Captions and fonts of a program's windows by language: on each window whose
// controls are indexed (frame/views/window_controls.h), every control whose
// name is a key of the built-in English table takes that key's text, a few
// take composed or state-dependent texts, tab captions carry their function
// key, and the language font goes to the window and the controls with a font
// of their own. A control the window lacks is skipped.
//
// Each program has its own Lang_Apply and Lang_Apply_Fonts (its main window's
// captions are its own); they are built on these appliers, and shared code
// reaches them only through the program's Frame_Host.

#include <QString>
#include <vector>

#include "frame/views/text_apply.h"

class QWidget;

// Choices whose caption is drawn as a picture or left to a
// neighbour read what they choose: a control of that name, on whichever
// window of either program it is placed, takes the key's text after a fixed
// mark (the gas's short name); nullptr for other controls.
struct Choice_Caption {
    const char* Control;
    const char* Key;
    const char* Mark;
};
const Choice_Caption* Choice_Caption_Of(const QString& control);
// The caption of such a choice; runs inside a Lang_Load .. Lang_Release.
QString Choice_Caption_Text(const Choice_Caption& caption);

// Captions of one window's controls by their names. The second form does it
// on every indexed window, then the open RPM window's texts, the hints of the
// pages and Label_Car_File. Run inside a Lang_Load .. Lang_Release (or with
// the language English).
void Lang_Window_Captions(QWidget* window);
void Lang_Windows_Captions();
// The page tabs' captions (the frame host's Page_Sheets, each after its
// function key), the clients-database window's caption and the page hints,
// in English while English_Menu is on.
void Lang_Tab_Captions();

// The language font on a window and on its controls that carry a font of
// their own; the second form on every indexed window.
void Lang_Window_Fonts(QWidget* window);
void Lang_Windows_Fonts();

// Applying a language (start-up and language change): the language's font
// keys, then the program's Lang_Apply_Fonts and Lang_Apply (Frame_Host), then
// Lang_Tab_Captions and the Configuration page's sections.
void Apply_Language();

// Every control name the captions and fonts above use (for the check that a
// program's window has them all).
std::vector<QString> Lang_Control_Names();
