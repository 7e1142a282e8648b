#pragma once
// Handlers of the Settings page (every option stored in Settings the moment it
// changes; the ones that act at once act here), of the Errors page and of the
// About page. Controls a program lacks are skipped.

#include <QString>
#include <functional>

// Settings page.
// Form_Style := checked; the window carrying the box stays on top or not.
void CheckBox_Form_StyleClick(bool checked);
void ComboBox_LanguageChange(const QString& text);
void Button_Setup_FontClick();
void UpDown_Reply_DelayClick();
void UpDown_INI_Delay_CompensationClick();
void Button_INI_PriorityClick();
void ComboBox_PriorityChange();
void Button_Save_PositionClick();
void Button_INI_SaveClick();
void Button_INI_LoadClick();
void Button_INI_DefaultClick();
void Button_File_NameClick();
void Button_File_Name_DefaultClick();

// Errors page.
void Button_ERR_ClearClick();

// About page.
void Button_About_DiagramClick();
void Button_About_HelpClick();
void Button_About_HistoryClick();
void Button_HEX_LoaderClick();
// Help and Diagram choose among the files of their folder; with none there,
// one message names the folder where they belong instead of an empty dialog.

// The help file of a page (the H key) from the help folder, or one message
// that it is missing and where help files belong.
void Open_Page_Help(const QString& file_name);

// The wiring diagram of an ECU program in the language folder: the program's
// picture in the language (first three letters of its name), else the English
// one, found without regard to letter case. Empty when there is none, or when
// the program name could not be part of a file name.
QString Diagram_File(const QString& language_dir, const QString& program_name, const QString& language);

// Opens the wiring diagram of an ECU program (Diagram_File in the language
// folder) with the desktop's program; without one, the file dialog in that
// folder, or, when it holds no picture at all, a message naming it.
void Open_Wiring_Diagram(const QString& program_name);

// Opens a document with the desktop's program (Shell_Open unless replaced).
// Returns the opener replaced; an empty one restores Shell_Open.
using Document_Opener = std::function<bool(const QString& path)>;
Document_Opener Set_Document_Opener(Document_Opener opener);

// Connects the Errors, Settings and About pages' controls to the handlers above.
void Bind_Errors_Settings_About_Handlers();
