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

class QAbstractButton;
class QAbstractItemView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class Panel_Control;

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
// A label's or push button's caption wider than its control gets a smaller
// font (never below three quarters of it) instead of being cut off; a fit
// made before is undone first. Fit_Captions does it for every control under root.
void Fit_Caption_Font(QWidget* control);
void Fit_Captions(QWidget* root);
// The page tabs' captions (the frame host's Page_Sheets, each after its
// function key), the clients-database window's caption and the page hints,
// in English while English_Menu is on.
void Lang_Tab_Captions();
// The window's caption in English while English_Menu is on; otherwise nothing.
void Lang_Form_Caption(QWidget* window, const QString& caption_key);

// The language font (Font_Name; the character set is kept with the control)
// on a window and on its controls that carry a font of their own; the second
// form on every indexed window.
void Lang_Window_Fonts(QWidget* window);
void Lang_Windows_Fonts();
void Lang_Set_Font_Form(QWidget* window);
void Lang_Set_Font_Panel(Panel_Control* panel);
void Lang_Set_Font_Label(QLabel* label);
void Lang_Set_Font_GroupBox(QGroupBox* group);
void Lang_Set_Font_Edit(QLineEdit* edit);
void Lang_Set_Font_SpeedButton(QAbstractButton* button);
void Lang_Set_Font_ListView(QAbstractItemView* list);
void Lang_Set_Font_Memo(QPlainTextEdit* memo);
// The character set a font setter gave the control (-1 when none did).
int Control_Font_Charset(const QWidget* control);

// The windows keep their design sizes whatever font the desktop prefers: the
// program's font has a fixed pixel size, and the language gives its family.
inline constexpr int Design_Font_Pixels = 12;
void Use_Design_Font();

// Applying a language (start-up and language change): the language's font
// keys, then the program's Lang_Apply_Fonts and Lang_Apply (Frame_Host), then
// Lang_Tab_Captions and the Configuration page's sections.
void Apply_Language();

// The main window's caption without the password owner: program name,
// "Version" and the program's version text, "Date" 2011.04.26, in English
// while English_Menu is on.
QString Main_Window_Caption();

// Every control name the captions and fonts above use (for the check that a
// program's window has them all).
std::vector<QString> Lang_Control_Names();

inline constexpr char Program_Date_Text[] = "2011.04.26";
