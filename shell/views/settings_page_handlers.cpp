/*
 * Connects the controls of the Settings, Errors and About pages to their actions and carries those
 * actions out. Bind_Errors_Settings_About_Handlers makes the connections once the views exist;
 * after that a control writes its value into Settings, and where needed the page is shown again
 * through the Settings_To_Page family. Writing to the file is a separate step, taken by some
 * handlers at once and by others not at all. Requests to the ECU are only queued here. Handlers
 * check the global Settings and view pointers when they run, because either may be null.
 */
#include "shell/views/settings_page_handlers.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <utility>

#include "config/acb_adjust.h"
#include "config/acb_script.h"
#include "config/car_name.h"
#include "config/config_file_hooks.h"
#include "record/configuration_record.h"
#include "frame/key_file.h"
#include "frame/frame_host.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/user_dialogs.h"
#include "frame/user_message.h"
#include "link/views/frame_handlers.h"
#include "config/views/hints.h"
#include "frame/views/history_window.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/about_page.h"
#include "frame/views/pages/err_page.h"
#include "frame/views/pages/stg_page.h"
#include "shell/views/settings_page.h"
#include "frame/views/window_position.h"
#include "shell/views/language_apply.h"
#include "frame/view_steps.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/psw_window.h"
#include "frame/work_paths.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "link/request_codes.h"
#include "platform/shell.h"
#include "platform/views/vcl_controls.h"
#include "tools/loader_version.h"

namespace {

// When empty, documents go to Shell_Open; Set_Document_Opener puts another function in its place.
Document_Opener document_opener;

void Tell(const QString& text)
{
    // An empty text shows no message, so a caller may pass on an error text without testing it
    // first.
    if (!text.isEmpty())
        Show_Msg_OK(false, text, 1);
}

bool Open_Document(const QString& path)
{
    if (document_opener ? document_opener(path) : Shell_Open(path))
        return true;
    Tell(Lang_Text(QStringLiteral("Msg_Document_Not_Opened")).arg(QDir::toNativeSeparators(path)));
    return false;
}

// A folder as the program finds it (any letter case, as copied from Windows)
// and as the user reads it: a full path without the closing separator.
QString Folder_Found(const QString& dir)
{
    return Find_File_Any_Case(QDir::cleanPath(dir));
}

QString Folder_Text(const QString& dir)
{
    return QDir::toNativeSeparators(QDir(Folder_Found(dir)).absolutePath());
}

// The folder holds a file of this extension (any letter case).
bool Folder_Has(const QString& dir, const QString& extension)
{
    // Only files are listed, so a folder named like a document does not count, and a folder that
    // does not exist gives an empty list and the answer false.
    const QStringList files = QDir(Folder_Found(dir)).entryList(QDir::Files);
    return std::any_of(files.begin(), files.end(),
                       [&](const QString& file) { return file.endsWith(extension, Qt::CaseInsensitive); });
}

// One message: what is missing, and the folder where such files belong.
void Tell_Missing(const QString& what, const char* kind, const QString& dir)
{
    // Both texts go into one arg call, which fills the places in a single pass. With two calls in
    // a row, a folder name containing something like %1 would itself be filled in.
    Show_Msg_OK(false,
                what + QLatin1Char(' ')
                    + Lang_Text(QStringLiteral("Msg_Files_Belong_In")).arg(Lang_Text(QString::fromLatin1(kind)), Folder_Text(dir)),
                0);
}

const char* const Help_Kind = "Msg_Help_Files";
const char* const Diagram_Kind = "Msg_Diagram_Files";

QWidget* Main_Window()
{
    QWidget* root = Main_Controls_Root();
    return root ? root->window() : nullptr;
}

// A click on a read-only field gives the focus back to its page, so the
// page's keys keep working.
class Focus_Back final : public QObject {
public:
    // The parent is the field itself: it owns the filter, so both go together, and eventFilter
    // starts from it to find the sheet.
    Focus_Back(QObject* parent, QString sheet) : QObject(parent), sheet_(std::move(sheet)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The release is the moment to act, because the press before it is what gave the field the
        // focus. The event is then passed on, so selecting text with the mouse still works.
        if (event->type() == QEvent::MouseButtonRelease) {
            // The sheet of the window the field is on.
            if (QWidget* sheet = Window_Control(qobject_cast<QWidget*>(parent()), sheet_))
                sheet->setFocus(Qt::MouseFocusReason);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString sheet_;
};

void Focus_Back_On_Click(QWidget* control, const QString& sheet)
{
    if (!control)
        return;
    QWidget* target = control;
    // A scroll area gets its mouse events on its viewport, so the filter must sit there. The
    // filter's parent stays the control itself.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        target = area->viewport();
    target->installEventFilter(new Focus_Back(control, sheet));
}

// The check boxes that only store their field; what reads the field acts on
// it when its time comes.
struct Stored_Box {
    // Both members are pointers to members, so the table can be built before any page or Settings
    // object exists.
    QCheckBox* Stg_View::*Box;
    bool Settings_Class::*Field;
};

const Stored_Box Stored_Boxes[] = {
    {&Stg_View::CheckBox_Show_Dialogs, &Settings_Class::Show_Dialogs},
    {&Stg_View::CheckBox_Save_Dir, &Settings_Class::Save_Dir},
    {&Stg_View::CheckBox_SaveLoadData, &Settings_Class::Save_Load_Data},
    {&Stg_View::CheckBox_Transmit_Now, &Settings_Class::Transmit_Now},
    {&Stg_View::CheckBox_Search_Port, &Settings_Class::Search_Port},
    {&Stg_View::CheckBox_UpDate, &Settings_Class::UpDate},
    {&Stg_View::CheckBox_checkPassword, &Settings_Class::CheckPassword},
    {&Stg_View::CheckBox_Select_Page, &Settings_Class::Select_Page},
    {&Stg_View::CheckBox_Save_by_Closed, &Settings_Class::Save_by_Closed},
    {&Stg_View::CheckBox_Full_Screen, &Settings_Class::Full_Screen},
};

void On_Toggle(QCheckBox* box, std::function<void(bool)> handler)
{
    // The box is also the context of the connection, which therefore ends with it. The toggled
    // signal comes from setChecked in code as well as from the user, so handlers must bear being
    // run while the page is being filled.
    if (box)
        QObject::connect(box, &QCheckBox::toggled, box, std::move(handler));
}

// The up-down's position into its setting, in ms; the next request waits it.
// False when the page or the settings are not there.
bool Store_Reply_Wait(Up_Down* Stg_View::*control, int Settings_Class::*field)
{
    if (!Settings || !View_STG || !(View_STG->*control))
        return false;
    // The setting is stored before the recalculations below, so that they count with the new wait.
    // For example, a delay of 40 and a compensation of 10 make 50 ms a reply.
    Settings->*field = (View_STG->*control)->Position();
    // Waits of a run are counted in replies of Reply_Delay + Delay_Compensation.
    if (Frame_Host_Get().Automatic_Calibration_Shown()) {
        // Page 0 prepares the ACB run; any other page number prepares the ADJ run.
        if (ACB_Page_Shown() == 0)
            ACB_Prepare_Run();
        else
            ADJ_Prepare_Run();
    }
    if (Ask_Hook(View_Steps.RPM_Window_Open, false))
        Run_Hook(View_Steps.RPM_Compute_Tick_Counts);
    return true;
}

void Bind_Settings_Page_Handlers()
{
    // Call this once for a view that already exists: with no view nothing is connected, and a
    // second call would make the check boxes run their handlers twice.
    if (!View_STG)
        return;
    const Stg_View& v = *View_STG;
    // Each handler keeps its own copy of the member pointer and looks up Settings at the time of
    // the toggle, so the object may be absent when the page is bound.
    for (const Stored_Box& entry : Stored_Boxes)
        On_Toggle(v.*entry.Box, [field = entry.Field](bool checked) {
            if (Settings)
                Settings->*field = checked;
        });
    On_Toggle(v.CheckBox_Auto_Position, [](bool checked) {
        if (Settings)
            Settings->Auto_Position = checked;
        // The save-position button is usable only while the automatic position is on, the same
        // rule Show_Settings_Page applies.
        if (View_STG)
            Enable_Control(View_STG->Button_Save_Position, checked);
    });
    On_Toggle(v.CheckBox_New_Car, [](bool checked) {
        // Written at once, as the start panel's own box does; showing the
        // stored value again writes nothing.
        if (Settings && Settings->Show_New_Car != checked)
            CheckBox_Show_New_CarClick(checked);
    });
    On_Toggle(v.CheckBox_Form_Style, CheckBox_Form_StyleClick);
    On_Toggle(v.CheckBox_Show_Hint, [](bool checked) {
        if (!Settings)
            return;
        Settings->Show_Hint = checked;
        Apply_Show_Hint();
    });
    On_Toggle(v.CheckBox_English_Menu, [](bool checked) {
        if (!Settings)
            return;
        Settings->English_Menu = checked;
        Lang_Tab_Captions();
        PSW_Title();
    });
    if (QComboBox* languages = v.ComboBox_Language) {
        // The textActivated signal comes only from the user's choice, so rewriting the list in
        // Settings_Show_Language does not lead back here.
        QObject::connect(languages, &QComboBox::textActivated, languages,
                         [](const QString& text) { ComboBox_LanguageChange(text); });
        // A typed name that is no item re-applies the current language.
        if (QLineEdit* typed = languages->lineEdit())
            QObject::connect(typed, &QLineEdit::returnPressed, languages, [languages] {
                // A name that matches an item, whatever its letter case, is left to the
                // textActivated connection above.
                if (languages->findText(languages->currentText(), Qt::MatchFixedString) < 0)
                    ComboBox_LanguageChange(languages->currentText());
            });
    }
    if (QComboBox* priority = v.ComboBox_Priority) {
        // Choosing or typing a priority only checks and colours it; Button_INI_PriorityClick is
        // what puts it in force.
        QObject::connect(priority, &QComboBox::textActivated, priority, [] { ComboBox_PriorityChange(); });
        if (QLineEdit* typed = priority->lineEdit())
            QObject::connect(typed, &QLineEdit::editingFinished, priority, [] { ComboBox_PriorityChange(); });
    }
    if (v.UpDown_Reply_Delay)
        v.UpDown_Reply_Delay->OnClick = [](Up_Down_Button) { UpDown_Reply_DelayClick(); };
    if (v.UpDown_INI_Delay_Compensation)
        v.UpDown_INI_Delay_Compensation->OnClick = [](Up_Down_Button) { UpDown_INI_Delay_CompensationClick(); };
    On_Click(v.Button_Setup_Font, Button_Setup_FontClick);
    On_Click(v.Button_INI_Priority, Button_INI_PriorityClick);
    On_Click(v.Button_Save_Position, Button_Save_PositionClick);
    On_Click(v.Button_INI_Save, Button_INI_SaveClick);
    On_Click(v.Button_INI_Load, Button_INI_LoadClick);
    On_Click(v.Button_INI_Default, Button_INI_DefaultClick);
    On_Click(v.Button_File_Name, Button_File_NameClick);
    On_Click(v.Button_File_Name_Default, Button_File_Name_DefaultClick);
}

void Bind_Errors_Page_Handlers()
{
    if (!View_ERR)
        return;
    On_Click(View_ERR->Button_ERR_Clear, Button_ERR_ClearClick);
    Focus_Back_On_Click(View_ERR->Memo_ERR_Current, QStringLiteral("TabSheet_Errors"));
}

void Bind_About_Page_Handlers()
{
    if (!View_ABOUT)
        return;
    const About_View& v = *View_ABOUT;
    On_Click(v.Button_About_Diagram, Button_About_DiagramClick);
    On_Click(v.Button_About_Help, Button_About_HelpClick);
    On_Click(v.Button_About_History, Button_About_HistoryClick);
    On_Click(v.Button_HEX_Loader, Button_HEX_LoaderClick);
    // A field missing from the view is null here, and Focus_Back_On_Click skips it.
    for (QLineEdit* edit : {v.Edit_About_Ver, v.Edit_About_Date, v.Edit_About_Work_Gas, v.Edit_About_Work_Petrol})
        Focus_Back_On_Click(edit, QStringLiteral("TabSheet_About"));
}

// Opens the chosen file; the dialog starts in folder.
void Open_Chosen_Document(const QString& title_key, const QString& folder, const QString& filter)
{
    File_Dialog_Request request;
    request.Title = Lang_Text(title_key);
    // The folder in whatever letter case it was copied with ("help").
    const QString found = Folder_Found(folder);
    // The caller's own spelling is kept when the search changed nothing. For example, "Docs/"
    // cleans to "Docs"; if that is what was found, "Docs/" is passed on, but if the disk has
    // "docs", the found name is.
    request.Folder = found == QDir::cleanPath(folder) ? folder : found;
    request.Filter = filter;
    // An empty path means no file was chosen, and nothing is opened then.
    Dialogs().Open_File(request, [](const QString& path) {
        if (!path.isEmpty())
            Open_Document(path);
    });
}

}  // namespace

// ---- Settings page ----

void CheckBox_Form_StyleClick(bool checked)
{
    if (!Settings)
        return;
    Settings->Form_Style = checked;
    // The window that carries the box: the workshop's main window, the
    // installer's settings window.
    QCheckBox* box = View_STG ? View_STG->CheckBox_Form_Style : nullptr;
    // Without the box on a page, the main window is the one that changes.
    Set_Stay_On_Top(box ? box->window() : Main_Window(), checked);
}

void ComboBox_LanguageChange(const QString& text)
{
    if (!Settings)
        return;
    // A name that is no listed language leaves the setting alone, and Settings_Show_Language below
    // then puts the stored name back into the box.
    if (const QString listed = Listed_Language(text); !listed.isEmpty()) {
        // Choosing a language ends the English menu. If the box was checked, its handler sets the
        // captions while the old language is still stored; the full pass below sets them again
        // with the new one.
        if (View_STG && View_STG->CheckBox_English_Menu)
            View_STG->CheckBox_English_Menu->setChecked(false);  // its handler runs
        else
            Settings->English_Menu = false;
        Settings->Language = listed;
    }
    // Fonts and texts again even for a name that is no language.
    Settings_Show_Language();
    Run_Hook(View_Steps.OSC_Redraw_Axes);
    Show_ECU_Errors();
}

void Button_Setup_FontClick()
{
    if (!Settings)
        return;
    QFont initial(Settings->Font_Name);
    Dialogs().Choose_Font(initial, [](std::optional<QFont> font) {
        // No font means the dialog was cancelled. Settings is tested again because this runs when
        // the dialog answers, not when the button is pressed.
        if (!font || !Settings)
            return;
        // Qt's fonts carry no character set: the language's stays as it is.
        Settings->Font_Name = font->family();
        Frame_Host_Get().Lang_Apply_Fonts();
    });
}

void UpDown_Reply_DelayClick()
{
    // Only a delay that was really stored can change the colour mark. The compensation below has
    // no mark, so its result is not needed.
    if (Store_Reply_Wait(&Stg_View::UpDown_Reply_Delay, &Settings_Class::Reply_Delay))
        Settings_Mark_Non_Default();
}

void UpDown_INI_Delay_CompensationClick()
{
    Store_Reply_Wait(&Stg_View::UpDown_INI_Delay_Compensation, &Settings_Class::Delay_Compensation);
}

void Button_INI_PriorityClick()
{
    if (!Settings || !View_STG || !View_STG->ComboBox_Priority)
        return;
    QString refused;
    // Set_Priority answers with the priority that really holds, which may differ from the one
    // asked for. The box is set to that answer before it is coloured, so text and mark describe
    // what is in force.
    const QString in_force = Set_Priority(View_STG->ComboBox_Priority->currentText(), &refused);
    View_STG->ComboBox_Priority->setCurrentText(in_force);
    Settings_Mark_Non_Default();
    if (!refused.isEmpty())
        Tell(refused + QStringLiteral(".\n") + Lang_Text(QStringLiteral("Msg_Priority_In_Force")).arg(in_force));
}

void ComboBox_PriorityChange()
{
    if (!Settings || !View_STG || !View_STG->ComboBox_Priority)
        return;
    QComboBox* box = View_STG->ComboBox_Priority;
    // Text that is not in Priority_List is replaced by the name Get_Priority gives for the stored
    // setting. Setting the text in code does not send textActivated, so this function is not
    // entered again that way.
    if (!Priority_List.contains(box->currentText()))
        box->setCurrentText(Get_Priority(Settings->Priority));
    Settings_Mark_Non_Default();
}

void Button_Save_PositionClick()
{
    QWidget* window = Main_Window();
    if (!Settings || !window)
        return;
    // The top comes first, then the left: a window at x 200 and y 100 is passed as 100, 200. The
    // two edits are refreshed from Settings even when the write fails.
    const bool written = Settings_Write_Position(window->y(), window->x());
    if (View_STG) {
        Set_Text(View_STG->Edit_Pos_Top, Settings->Position_Top);
        Set_Text(View_STG->Edit_Pos_Left, Settings->Position_Left);
    }
    if (!written)
        Tell(Key_File_Error);
}

void Button_INI_SaveClick()
{
    if (!Settings)
        return;
    // The oscilloscope's settings are saved through a callback, so Settings_Save_All decides when
    // in the save they are written.
    if (!Settings_Save_All(Frame_Host_Get().Active_Page(), [] { Run_Hook(View_Steps.OSC_Save_Settings); }))
        Tell(Key_File_Error);
    // The save may have created the file, so the load button is set again from Ini_File_Found.
    if (View_STG)
        Enable_Control(View_STG->Button_INI_Load, Ini_File_Found);
}

void Button_INI_LoadClick()
{
    if (!Settings)
        return;
    // Something there that cannot be read is said; nothing changes then.
    if (!Settings_Load() && Key_File_Unreadable)
        Tell(Key_File_Error);
    Settings_To_Page();
    // The oscilloscope's scales and view come from the file too.
    Run_Hook(View_Steps.OSC_Show_Settings);
}

void Button_INI_DefaultClick()
{
    if (!Settings)
        return;
    // The defaults reach further than a load: besides the page and the oscilloscope's view, the
    // oscilloscope is rebuilt and both calibration pages are shown again.
    Settings_Default();
    Settings_To_Page();
    Run_Hook(View_Steps.OSC_Show_Settings);
    Run_Hook(View_Steps.OSC_Rebuild);
    ACB_Show_Page();
    ADJ_Show_Page();
}

void Button_File_NameClick()
{
    if (!Settings)
        return;
    File_Dialog_Request request;
    request.Title = File_Dialog_Title("Dialog_CFG_Choose", "Choose the car file the program starts with");
    request.Folder = Settings->CFG_File_Path;
    request.File_Name = Settings->CFG_File_Name;
    request.Filter = QStringLiteral("configuration files (*.cfg)");
    Dialogs().Open_File(request, [](const QString& path) {
        // An empty path is a cancelled dialog. Split_Path leaves its parts in the shared Split_Dir
        // and Split_Name, which are copied at once so that a later split cannot change them during
        // the steps below.
        if (path.isEmpty() || !Settings || !Split_Path(path))
            return;
        const QString folder = Split_Dir;
        const QString name = Split_Name;
        // The name is the car number the page shows and the ECU keeps.
        QString refused;
        // The name without its extension must serve as a car number, and the full name as a car
        // file name. The second test runs only if the first passes, so the reason told belongs to
        // the first one that failed. Nothing has been changed up to this point.
        if (Car_Number_File_Name(Strip_Ext(name), &refused).isEmpty() || !Car_File_Name_Valid(name, &refused)) {
            Tell(refused);
            return;
        }
        Settings->CFG_File_Path = folder;
        Settings->CFG_File_Name = name;
        if (View_STG) {
            Enable_Control(View_STG->Edit_CFG_File_Path, true);
            Set_Text(View_STG->Edit_CFG_File_Path, folder);
            Set_Text(View_STG->Edit_CFG_File_Name, name);
        }
        if (Car_File_View* car = CAR_View())
            car->Set_Car_Num_Text(Strip_Ext(name));
        // The choice is already in Settings and on the page when it is written, so a failed write
        // is told but the new file stays chosen for this session.
        if (!Settings_Write_CFG_File())
            Tell(Key_File_Error);
    });
}

void Button_File_Name_DefaultClick()
{
    if (!Settings)
        return;
    // Only the setting in memory changes here; unlike the choice of a file above, nothing is
    // written at once. The stored path is kept, and its edit is merely disabled.
    Settings->CFG_File_Name = QStringLiteral("Default");
    if (View_STG) {
        Enable_Control(View_STG->Edit_CFG_File_Path, false);
        Set_Text(View_STG->Edit_CFG_File_Name, Settings->CFG_File_Name);
    }
}

// ---- Errors page ----

void Button_ERR_ClearClick()
{
    Queue_Pending_Command(Cmd_Clear_Errors);
    // The list is written again from the next live answer, connected or not.
    Err_Refresh = true;
}

// ---- About page ----

QString Diagram_File(const QString& language_dir, const QString& program_name, const QString& language)
{
    // The program name comes from the ECU or a car file: it names a file only
    // when it could name one, and is looked up only among the folder's files.
    if (Car_Name_Check(program_name, Car_Name_Use::Existing_File) != Car_Name_Fault::None)
        return {};
    const QDir folder(language_dir);
    const QStringList files = folder.entryList(QDir::Files);
    // With program "ABC" and language "German" the names are ABC_Ger.jpg and then ABC_Eng.jpg.
    // Names form the outer loop, so the language's own picture wins wherever it stands in the
    // folder. The path returned has the spelling found on the disk, and is empty when neither file
    // is there.
    const QString wanted[] = {program_name + QLatin1Char('_') + language.left(3) + QStringLiteral(".jpg"),
                              program_name + QStringLiteral("_Eng.jpg")};
    for (const QString& name : wanted)
        for (const QString& file : files)
            if (file.compare(name, Qt::CaseInsensitive) == 0)
                return folder.filePath(file);
    return {};
}

Document_Opener Set_Document_Opener(Document_Opener opener)
{
    // The previous opener is handed back so that the caller can restore it later; passing an empty
    // one returns to Shell_Open.
    return std::exchange(document_opener, std::move(opener));
}

void Button_About_DiagramClick()
{
    Open_Wiring_Diagram(Configuration.Program_Name);
}

void Open_Wiring_Diagram(const QString& program_name)
{
    const QString language = Settings ? Settings->Language : QStringLiteral("English");
    // An exact match is opened without asking. Otherwise the user picks from the folder, provided
    // it holds at least one picture.
    const QString found = Diagram_File(Folder_Found(Language_Dir), program_name, language);
    if (!found.isEmpty()) {
        Open_Document(found);
        return;
    }
    // No picture to choose from: the dialog would open empty.
    if (!Folder_Has(Language_Dir, QStringLiteral(".jpg"))) {
        Tell_Missing(Lang_Text(QStringLiteral("Msg_No_Diagram")), Diagram_Kind, Language_Dir);
        return;
    }
    Open_Chosen_Document(QStringLiteral("Button_About_Diagram"), Language_Dir,
                         QStringLiteral("Scheme (Diagram) files (*.jpg);;All files (*)"));
}

void Button_About_HelpClick()
{
    // The folder is checked before the dialog, so a user without any help files is told where they
    // belong and does not face an empty list.
    if (!Folder_Has(Help_Dir, QStringLiteral(".pdf"))) {
        Tell_Missing(Lang_Text(QStringLiteral("Msg_No_Help")), Help_Kind, Help_Dir);
        return;
    }
    Open_Chosen_Document(QStringLiteral("Button_About_Help"), Help_Dir,
                         QStringLiteral("Help (Documentation) files (*.pdf);;All files (*)"));
}

void Open_Page_Help(const QString& file_name)
{
    // The folder's spelling is settled first and then the file's inside it, so either may differ
    // in letter case from the name asked for.
    const QString path = Find_File_Any_Case(Folder_Found(Help_Dir) + QLatin1Char('/') + file_name);
    if (!QFileInfo(path).isFile()) {
        Tell_Missing(file_name + QLatin1Char(' ') + Lang_Text(QStringLiteral("Error_File_not_found")) + QLatin1Char('.'),
                     Help_Kind, Help_Dir);
        return;
    }
    Open_Document(path);
}

void Button_About_HistoryClick()
{
    Show_History();
    if (Form_History) {
        Form_History->show();
        Form_History->raise();
    }
}

void Button_HEX_LoaderClick()
{
    // The loader window must be able to come to the front; the setting stays.
    Set_Stay_On_Top(Main_Window(), false);
    // The decision rests on the ECU's version, the connection, and whether the send buffer starts
    // with the script class. When a prelude is queued, the loader window is not opened by this
    // click.
    switch (Loader_Button_Decision(ECU_Version, ECU_Connected, Sent_Buf[0] == Class_Script)) {
    case Loader_Button_Action::Queue_Prelude:
        Queue_Pending_Command(Cmd_Loader_Prelude);
        break;
    case Loader_Button_Action::Show_Window:
        // The hook is empty in a program that has not bound a loader window, and the click then
        // opens nothing.
        if (View_Steps.Loader_Show)
            View_Steps.Loader_Show(ECU_Connected);
        break;
    case Loader_Button_Action::Nothing:
        break;
    }
}

void Bind_Errors_Settings_About_Handlers()
{
    // Run this after the views are created. Each call checks its own view, so a program lacking
    // one page still gets the handlers of the others.
    Bind_Settings_Page_Handlers();
    Bind_Errors_Page_Handlers();
    Bind_About_Page_Handlers();
}
