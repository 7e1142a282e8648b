#include "config/config_search.h"

#include <utility>

#include "record/ecu_image.h"
#include "config/car_file_index.h"
#include "config/car_name.h"
#include "config/config_file.h"
#include "config/config_file_hooks.h"
#include "config/config_file_keys.h"
#include "config/config_file_store.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "config/configuration_view.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "platform/state_reset.h"

Find_Search_Record Find_Search_Rec;
bool Find_Found = false;
QString Find_Saved_File_Name;

namespace {

const QString Label_Car_Num = QStringLiteral("Label_Car_Num");

void Close_Search()
{
    Find_Search_Rec = {};
    Find_Found = false;
}

QString Search_Text()
{
    const Car_File_View* view = CAR_View();
    return view ? view->Find_Text() : QString();
}

// The car strings the search labels stand for, in Car_Search_Labels() order.
QStringList Car_Search_Values()
{
    const Configuration_Class& c = Configuration;
    return {c.Car_Model, c.Car_Engine, c.Car_Jet, c.Date_Save, c.Date_Mounting, c.User_Name, c.User_Phone, c.User_Address};
}

const QString Search_Tag = QStringLiteral("search");

void Search_Ready();

// The folder's car files freshly indexed, or null: the search then waits for them.
const std::vector<const Car_File_Entry*>* Indexed_Or_Wait(Find_Waiting what)
{
    const auto* files = Car_Files_Indexed(Find_Search_Rec.Folder, Search_Tag, Search_Ready);
    Find_Search_Rec.Waiting = files ? Find_Waiting::Nothing : what;
    return files;
}

// The files are read: a search that waited runs now, with the text of now.
void Search_Ready()
{
    const Find_Waiting what = std::exchange(Find_Search_Rec.Waiting, Find_Waiting::Nothing);
    if (what == Find_Waiting::Nothing || Search_Text().isEmpty())
        return;
    if (what == Find_Waiting::Next)
        Find_Next_Car_File();
    else
        Find_First_Car_File();
}

// Tests the entries from index on; true when one matched (the search then stays on it).
// Only a file whose indexed strings match is read and tested, so the result is
// the one a test of every file would give.
bool Search_From(int index)
{
    const QString text = Search_Text();
    const QString wanted = text.toUpper();
    for (int i = index; i < Find_Search_Rec.Names.size(); ++i) {
        const Car_File_Entry* entry = Car_File_Indexed(Find_Search_Rec.Names[i]);
        if (entry == nullptr || !Car_File_Entry_Matches(*entry, text, wanted))
            continue;
        if (Find_Test_Car_File(Find_Search_Rec.Names[i])) {
            Find_Search_Rec.Index = i;
            Find_Found = true;
            return true;
        }
    }
    return false;
}

// Empty fields alone look like a car without data: say that nothing matched,
// in the car's data and in the owner's (a search by owner looks there), with
// no label marked as a hit.
void Show_Not_Found()
{
    Car_File_View* view = CAR_View();
    if (view == nullptr)
        return;
    Reset_Find_Colors(QColor(0, 0, 0));
    view->Set_Label_Colour(Label_Car_Num, QColor(0, 0, 0));
    view->Show_Find_Miss(Lang_Text(QStringLiteral("Find_Not_Found")) + QLatin1Char(' ') + Search_Text());
}

}  // namespace

void Find_First_Car_File()
{
    if (Find_Found)
        Close_Search();
    if (Settings == nullptr)
        return;
    Find_Search_Rec.Folder = Settings->CFG_File_Path;
    const auto* files = Indexed_Or_Wait(Find_Waiting::First);
    if (files == nullptr)
        return;
    Find_Search_Rec.Names.clear();
    Find_Search_Rec.Names.reserve(static_cast<qsizetype>(files->size()));
    for (const Car_File_Entry* entry : *files)
        Find_Search_Rec.Names << entry->Name;
    if (Search_From(0))
        return;
    Car_Data_Clear();
    Settings->CFG_File_Name.clear();
    CFG_View_Show_Car_Data();
    Close_Search();
    Show_Not_Found();
}

void Find_Next_Car_File()
{
    Find_Found = false;
    if (Indexed_Or_Wait(Find_Waiting::Next) == nullptr)
        return;
    if (Search_From(Find_Search_Rec.Index + 1))
        return;
    Close_Search();
    Find_First_Car_File();
}

void Find_Prepare()
{
    if (Settings != nullptr)
        Car_Files_Indexed(Settings->CFG_File_Path, QStringLiteral("prepare"), {});
}

bool Find_Test_Car_File(const QString& file_name)
{
    if (Settings == nullptr || !Car_File_Name_Valid(file_name))
        return false;
    const QString text = Search_Text();
    const QString path = Join_Path(Find_Search_Rec.Folder, file_name);
    // Read whole rather than cut to the text's length, so that a text running
    // on into the remark never matches.
    if (!Car_File_Load(path))
        return false;
    // The number is typed from its start, as the other fields are.
    const bool match = Configuration_Find_Text(text) || Strip_Ext(file_name).startsWith(text, Qt::CaseInsensitive);
    if (match) {
        Car_Data_Clear();
        Configuration_Read_Car_Keys();
    }
    Key_File_Close();
    if (!match)
        return false;
    Settings->CFG_File_Name = file_name;
    CFG_View_Show_Car_Data();
    Find_Highlight(QColor(0, 0, 255));
    return true;
}

void Reset_Find_Colors(const QColor& colour)
{
    Car_File_View* view = CAR_View();
    if (view == nullptr)
        return;
    view->Set_Label_Colour(Label_Car_Num, QColor(255, 0, 0));
    for (const QString& label : Car_Search_Labels())
        view->Set_Label_Colour(label, colour);
}

void Find_Highlight(const QColor& colour)
{
    Reset_Find_Colors(QColor(0, 0, 0));
    Car_File_View* view = CAR_View();
    if (view == nullptr || Settings == nullptr)
        return;
    const QString wanted = Search_Text().toUpper();
    const qsizetype n = wanted.size();
    if (Strip_Ext(Settings->CFG_File_Name).toUpper().startsWith(wanted))
        view->Set_Label_Colour(Label_Car_Num, colour);
    const QStringList values = Car_Search_Values();
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values[i].left(n).toUpper() == wanted)
            view->Set_Label_Colour(Car_Search_Labels()[i], colour);
}

void Take_Car_Name(const QByteArray& answer)
{
    Configuration.Car_Num.clear();
    const QString name = Car_Name_From_Answer(answer);
    ECU_Image_Take_Car_Name(name);
    ECU_Image_Read(ECU_Part_Car_Name);
    if (Settings == nullptr)
        return;
    if (name.isEmpty()) {
        Settings->CFG_File_Name.clear();
        return;
    }
    Configuration.Car_Num = name;
    QString message;
    const QString file_name = Car_Number_File_Name(name, &message);
    if (file_name.isEmpty()) {
        Car_File_Tell(message);
        Settings->CFG_File_Name.clear();
        return;
    }
    Settings->CFG_File_Name = file_name;
    Car_Data_Load_File(file_name);
    CFG_View_Show_Car_Data();
    // The edit may show this number already (the last file of the settings),
    // and an unchanged text tells nothing: the file is the car's own now,
    // which no later write asks about.
    Car_File_State();
}

const QStringList& Car_Edit_Names()
{
    static const QStringList names{
        QStringLiteral("Edit_CFG_User_Find"), QStringLiteral("Edit_Car_Num"),       QStringLiteral("Edit_Car_Model"),
        QStringLiteral("Edit_Car_Engine"),    QStringLiteral("Edit_Car_Jet"),       QStringLiteral("Edit_Date_Mounting_set"),
        QStringLiteral("Edit_User_Name"),     QStringLiteral("Edit_User_Phone"),    QStringLiteral("Edit_User_Address"),
        QStringLiteral("Memo_Car_Comments"),
    };
    return names;
}

const QStringList& Car_Field_Names()
{
    static const QStringList names{
        QStringLiteral("Label_Car_Model"),     QStringLiteral("Label_Car_Engine"),   QStringLiteral("Label_Car_Jet"),
        QStringLiteral("Label_Date_Save"),     QStringLiteral("Label_Date_Mounting"), QStringLiteral("Label_User_Name"),
        QStringLiteral("Label_User_Phone"),    QStringLiteral("Label_User_Address"), QStringLiteral("Edit_Car_Model"),
        QStringLiteral("Edit_Car_Engine"),     QStringLiteral("Edit_Car_Jet"),       QStringLiteral("Label_Date_Save_set"),
        QStringLiteral("Edit_Date_Mounting_set"), QStringLiteral("Edit_User_Name"),  QStringLiteral("Edit_User_Phone"),
        QStringLiteral("Edit_User_Address"),   QStringLiteral("Memo_Car_Comments"),
    };
    return names;
}

const QStringList& Car_Search_Labels()
{
    static const QStringList names{
        QStringLiteral("Label_Car_Model"), QStringLiteral("Label_Car_Engine"),    QStringLiteral("Label_Car_Jet"),
        QStringLiteral("Label_Date_Save"), QStringLiteral("Label_Date_Mounting"), QStringLiteral("Label_User_Name"),
        QStringLiteral("Label_User_Phone"), QStringLiteral("Label_User_Address"),
    };
    return names;
}

bool Car_Edit_Focused()
{
    const Car_File_View* view = CAR_View();
    if (view == nullptr)
        return false;
    for (const QString& name : Car_Edit_Names())
        if (view->Control_Has_Focus(name))
            return true;
    return false;
}

void Enable_Car_Fields(bool on)
{
    Car_File_View* view = CAR_View();
    if (view == nullptr)
        return;
    for (const QString& name : Car_Field_Names())
        view->Enable_Control(name, on);
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/config_search", Unit,
    Find_Search_Rec, Find_Found, Find_Saved_File_Name);
