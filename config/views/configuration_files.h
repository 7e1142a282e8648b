#pragma once
// The Configuration page's car file and car data: Load and Save (also the
// Calibration page's buttons and the L and S keys, which click them), the car
// and owner edits with their keyboard rings, New, Clear comments, the clients
// database (View), and the search (Find, Again). The page is reached through
// View_CFG and the dialogs through Dialogs(); a missing control is skipped.

class QLineEdit;
struct Cfg_View;

// Load: the open dialog (Show_Dialogs) or the current file; connected, the
// load waits for the next answer.
void Button_CFG_LoadClick();
// Save: the save dialog (Show_Dialogs; a cancelled dialog saves nothing) or
// the current file; connected, the save waits for the next answer.
void Button_CFG_SaveClick();

// Edit_Car_Num changed: the car number names the current file ("<number>.cfg").
// A number over 8 characters is cut (and changes again); an empty one, or one
// the car-name validator refuses, names no file.
void Edit_Car_NumChange();
// Memo_Car_Comments changed: Store_Car_Comments.
void Memo_Car_CommentsChange();
void Button_CFG_User_NewClick();
void Button_CFG_Clear_CommentsClick();
void Button_CFG_User_ViewClick();
// Find (a toggle) after its click, by its Down state.
void Button_CFG_User_FindClick();
void Edit_CFG_User_FindChange();
void Button_CFG_User_Find_AgainClick();

// The keyboard rings of the car and owner edits: Enter or Down to the next
// edit of its row, Up to the previous one. True when the key moved the focus.
bool Car_Field_Key(const QLineEdit* edit, int qt_key);

// Connects the car and owner edits, the memo and the search edit to their
// handlers, and the keyboard rings (part of Bind_Configuration_File_Handlers).
void Bind_Car_Data_Edits(Cfg_View& view);

// Connects the page's controls (and the Calibration page's Load and Save) to
// the handlers above. Once per window; the connections go with the controls.
void Bind_Configuration_File_Handlers();
