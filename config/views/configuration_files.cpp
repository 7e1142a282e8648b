// Load and Save of the car file, and the binding of the page's file and car
// data controls.
#include "config/views/configuration_files.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "config/car_name.h"
#include "config/config_file.h"
#include "config/config_file_hooks.h"
#include "record/config_file_state.h"
#include "config/config_file_store.h"
#include "config/history_copies.h"
#include "frame/key_file.h"
#include "frame/settings.h"
#include "frame/user_dialogs.h"
#include "frame/user_message.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"

// The History folder under the configuration folder: the Windows program hides
// it before a save and shows it again before a load, so that the save dialog
// does not offer it. A Linux folder is hidden only by a leading dot, which
// would rename it, so both steps do nothing here.

namespace {

const QString Temp_CFG_Name = QStringLiteral("Temp.cfg");

QString Car_Num_Text()
{
    const QLineEdit* edit = View_CFG ? View_CFG->Edit_Car_Num : nullptr;
    return edit ? edit->text() : QString();
}

// No file is chosen: the refusal of the car number typed, if that is why,
// else "Configuration file not selected".
void Tell_No_File()
{
    const QString number = Car_Num_Text();
    QString message;
    if (!number.isEmpty() && Car_Number_File_Name(number, &message).isEmpty())
        Car_File_Tell(message);
    else
        Show_Msg_OK(QStringLiteral("Error_CFG_file_not_select"), 0);
}

// Connected, the dispatcher saves or loads after the next answer, between two
// requests; offline at once.
void Save_Or_Queue(const std::function<bool()>& name_the_file = {})
{
    if (No_CFG_File_Chosen(Settings->CFG_File_Name)) {
        Tell_No_File();
        return;
    }
    if (ECU_Connected)
        Configuration_Queue_Save(name_the_file);
    else
        Configuration_Save_File();
}

// The file a window loaded and holds, saved as the window shows it.
void Save_Held_Or_Queue()
{
    if (!ECU_Connected) {
        Car_File_Held_Save();
        return;
    }
    Configuration_Queue_Save([] {
        Car_File_Held_Save();
        return false;  // nothing more: the car's file is not this save's
    });
}

// name_the_file makes the chosen file the current one: connected, only when
// the load runs.
void Load_Or_Queue(const std::function<bool()>& name_the_file = {})
{
    // A run's results go to the file it started with: none is named meanwhile.
    if (Car_File_Load_Refused())
        return;
    if (ECU_Connected)
        Configuration_Queue_Load(name_the_file);
    else
        Configuration_Load_Chosen(name_the_file);
}

File_Dialog_Request CFG_File_Request(const QString& name, bool save)
{
    File_Dialog_Request request;
    request.Title = save ? File_Dialog_Title("Dialog_CFG_Save", "Save the car file")
                         : File_Dialog_Title("Dialog_CFG_Open", "Open a car file");
    request.Folder = Settings->CFG_File_Path;
    request.File_Name = name;
    request.Filter = QStringLiteral("configuration files (*.cfg)");
    request.Default_Suffix = QStringLiteral("cfg");
    request.Confirm_Overwrite = true;
    return request;
}

// The open dialog proposes the current file, or Temp.cfg (saved before a
// firmware load) while no car number is set, when that file is there.
QString Proposed_Load_Name()
{
    const QString name = Settings->CFG_File_Name;
    if (name == No_CFG_File_Name)
        return {};
    const QString candidate = name.isEmpty() ? Temp_CFG_Name : name;
    if (!Car_File_Name_Valid(candidate))
        return {};
    const QFileInfo file(Find_File_Any_Case(Join_Path(Settings->CFG_File_Path, candidate)));
    return file.isFile() ? file.fileName() : QString();
}

}  // namespace

void Button_CFG_SaveClick()
{
    if (Settings == nullptr)
        return;
    if (!Settings->Show_Dialogs) {
        if (Car_File_Held())
            Save_Held_Or_Queue();
        else
            Save_Or_Queue();
        return;
    }
    // A file the window loaded and holds is the one its Save offers.
    QString folder = Settings->CFG_File_Path;
    QString name = Settings->CFG_File_Name;
    Car_File_Held(&folder, &name);
    File_Dialog_Request request = CFG_File_Request(No_CFG_File_Chosen(name) ? QString() : name, true);
    request.Folder = folder;
    Dialogs().Save_File(request, [](const QString& path) {
        // Cancelled (Esc, or No to replacing a file and then Cancel): nothing
        // is written, neither the file nor its History copy.
        if (Settings == nullptr || path.isEmpty())
            return;
        // The window's own file stays its own until its Transmit.
        if (Car_File_Held_Is(path)) {
            Save_Held_Or_Queue();
            return;
        }
        // A name that cannot be a car number saves nothing.
        if (Take_Chosen_Save_File(path) == Chosen_File::Refused)
            return;
        Save_Or_Queue([path] { return Settings != nullptr && Take_Chosen_Save_File(path) != Chosen_File::Refused; });
    });
}

void Button_CFG_LoadClick()
{
    if (Settings == nullptr)
        return;
    if (Settings->Show_Dialogs) {
        Dialogs().Open_File(CFG_File_Request(Proposed_Load_Name(), false), [](const QString& path) {
            if (Settings == nullptr || path.isEmpty())
                return;
            // A dated copy loads as chosen but makes the car's own file current.
            Load_Or_Queue([path] {
                if (Settings == nullptr || !Split_History_Path(path))
                    return false;
                Remember_CFG_File();
                return true;
            });
        });
        return;
    }
    const QString name = Settings->CFG_File_Name;
    if (No_CFG_File_Chosen(name)) {
        Tell_No_File();
        return;
    }
    QString message;
    if (!Car_File_Name_Valid(name, &message)) {
        Car_File_Tell(message);
        return;
    }
    CFG_Load_Path = Join_Path(Settings->CFG_File_Path, name);
    Load_Or_Queue();
}

void Bind_Configuration_File_Handlers()
{
    if (Cfg_View* v = View_CFG) {
        On_Click(v->Button_CFG_Load, Button_CFG_LoadClick);
        On_Click(v->Button_CFG_Save, Button_CFG_SaveClick);
        On_Click(v->Button_CFG_User_New, Button_CFG_User_NewClick);
        On_Click(v->Button_CFG_Clear_Comments, Button_CFG_Clear_CommentsClick);
        On_Click(v->Button_CFG_User_View, Button_CFG_User_ViewClick);
        On_Click(v->Button_CFG_User_Find, Button_CFG_User_FindClick);
        On_Click(v->Button_CFG_User_Find_Again, Button_CFG_User_Find_AgainClick);
        Bind_Car_Data_Edits(*v);
    }
    if (Clb_View* c = View_CLB) {
        On_Click(c->Button_CLB_Load, Button_CFG_LoadClick);
        On_Click(c->Button_CLB_Save, Button_CFG_SaveClick);
    }
}
