#pragma once
// The low helpers of a window's texts by language, which every window uses:
// the language font on a control, a caption shrunk to fit its control, a
// window's caption in English while English_Menu is on, the program's design
// font and the main window's caption (text_fonts.cpp). The captions of every
// window and applying a language to them all are the shell's
// (shell/views/language_apply.h).

#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class Panel_Control;

// A label's or push button's caption wider than its control gets a smaller
// font (never below three quarters of it) instead of being cut off; a fit
// made before is undone first. Fit_Captions does it for every control under root.
void Fit_Caption_Font(QWidget* control);
void Fit_Captions(QWidget* root);
// Whether the control's caption was ever fitted: a text put back into it by
// other means is fitted again, or it keeps the font of the text before.
bool Caption_Was_Fitted(const QWidget* control);
// The window's caption in English while English_Menu is on; otherwise nothing.
void Lang_Form_Caption(QWidget* window, const QString& caption_key);

// The language font (Font_Name; the character set is kept with the control)
// on a window or control.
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

// The main window's caption without the password owner: program name,
// "Version" and the program's version text, "Date" 2011.04.26, in English
// while English_Menu is on.
QString Main_Window_Caption();

inline constexpr char Program_Date_Text[] = "2011.04.26";
