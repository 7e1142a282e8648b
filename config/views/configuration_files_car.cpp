// The car and owner data of the Configuration page: the edits and the memo
// store what is typed, the car number names the file, New and Clear, the
// clients database and the search over the stored car files.
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "config/car_name.h"
#include "config/config_file.h"
#include "config/config_file_hooks.h"
#include "config/config_file_keys.h"
#include "record/config_file_state.h"
#include "config/config_search.h"
#include "record/configuration_record.h"
#include "config/views/configuration_files.h"
#include "config/views/configuration_show.h"
#include "config/views/dtb_window.h"
#include "frame/settings.h"
#include "frame/views/pages/cfg_page.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

namespace {

using Edit_Member = QLineEdit* Cfg_View::*;

// The edits whose text is a string of the record as it is typed.
struct Car_Text_Field {
    Edit_Member Edit;
    QString Configuration_Class::*Field;
};

const Car_Text_Field Car_Text_Fields[] = {
    {&Cfg_View::Edit_Car_Model, &Configuration_Class::Car_Model},
    {&Cfg_View::Edit_Car_Engine, &Configuration_Class::Car_Engine},
    {&Cfg_View::Edit_Car_Jet, &Configuration_Class::Car_Jet},
    {&Cfg_View::Edit_Date_Mounting_set, &Configuration_Class::Date_Mounting},
    {&Cfg_View::Edit_User_Name, &Configuration_Class::User_Name},
    {&Cfg_View::Edit_User_Phone, &Configuration_Class::User_Phone},
    {&Cfg_View::Edit_User_Address, &Configuration_Class::User_Address},
};

// The two keyboard rows: the car, and its owner.
const Edit_Member Car_Row[] = {&Cfg_View::Edit_Car_Num, &Cfg_View::Edit_Car_Model, &Cfg_View::Edit_Car_Engine,
                               &Cfg_View::Edit_Car_Jet, &Cfg_View::Edit_Date_Mounting_set};
const Edit_Member User_Row[] = {&Cfg_View::Edit_User_Name, &Cfg_View::Edit_User_Phone, &Cfg_View::Edit_User_Address};

// Car_Num_Changed when the search started, given back with its file.
bool Find_Saved_Car_Num_Changed = false;

class Ring_Keys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress &&
            Car_Field_Key(qobject_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(event)->key()))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

template <std::size_t N>
bool Move_In_Row(const Cfg_View& v, const Edit_Member (&row)[N], const QLineEdit* edit, int qt_key)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (v.*row[i] != edit)
            continue;
        const bool next = qt_key == Qt::Key_Return || qt_key == Qt::Key_Enter || qt_key == Qt::Key_Down;
        const bool previous = qt_key == Qt::Key_Up;
        QLineEdit* target = nullptr;
        if (next && i + 1 < N)
            target = v.*row[i + 1];
        else if (previous && i > 0)
            target = v.*row[i - 1];
        if (!target)
            return false;
        target->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

bool Find_Down()
{
    const Speed_Button* find = View_CFG ? View_CFG->Button_CFG_User_Find : nullptr;
    return find && find->Down();
}

QString Find_Text()
{
    const QLineEdit* edit = View_CFG ? View_CFG->Edit_CFG_User_Find : nullptr;
    return edit ? edit->text() : QString();
}

void Close_Search()
{
    Find_Search_Rec = {};
    Find_Found = false;
}

void Empty_Find_Edit()
{
    if (QLineEdit* edit = View_CFG ? View_CFG->Edit_CFG_User_Find : nullptr) {
        const QSignalBlocker quiet(edit);
        edit->clear();
    }
}

}  // namespace

bool Car_Field_Key(const QLineEdit* edit, int qt_key)
{
    if (View_CFG == nullptr || edit == nullptr)
        return false;
    return Move_In_Row(*View_CFG, Car_Row, edit, qt_key) || Move_In_Row(*View_CFG, User_Row, edit, qt_key);
}

void Edit_Car_NumChange()
{
    QLineEdit* edit = View_CFG ? View_CFG->Edit_Car_Num : nullptr;
    if (edit == nullptr || Settings == nullptr)
        return;
    const QString text = edit->text();
    if (text.size() > Car_Num_Max_Length) {
        edit->setText(text.left(Car_Num_Max_Length));  // changes again, with the cut number
        return;
    }
    // An empty number, or one that cannot name a file, names none: never
    // ".cfg", a device, or a path out of the folder.
    QString refusal;
    const QString file_name = text.isEmpty() ? QString() : Car_Number_File_Name(text, &refusal);
    Settings->CFG_File_Name = file_name;
    Car_Num_Set = !file_name.isEmpty();
    Car_Num_Changed = Car_Num_Set;
    Enable_Car_Fields(Car_Num_Set);
    if (refusal.isEmpty()) {
        Car_File_State();
        return;
    }
    // Told beside the number while it is typed (a pop-up at every key would
    // take the keyboard away); Save and Load tell it again as a message.
    if (Car_File_View* view = CAR_View())
        view->Show_Car_File_State(true, refusal, QColor(255, 0, 0));
}

void Memo_Car_CommentsChange()
{
    if (const QPlainTextEdit* memo = View_CFG ? View_CFG->Memo_Car_Comments : nullptr)
        Store_Car_Comments(memo->toPlainText());
}

void Button_CFG_User_NewClick()
{
    Car_Data_Clear();
    Car_Data_Show();
    if (QLineEdit* edit = View_CFG ? View_CFG->Edit_Car_Num : nullptr)
        edit->setFocus(Qt::OtherFocusReason);
}

void Button_CFG_Clear_CommentsClick()
{
    if (QPlainTextEdit* memo = View_CFG ? View_CFG->Memo_Car_Comments : nullptr)
        memo->clear();  // its change stores the empty comment
}

void Button_CFG_User_ViewClick()
{
    if (Form_DTB == nullptr) {
        Form_DTB = new TForm_DTB;
        // A top-level window of its own: it goes with the page that opened it.
        if (QWidget* owner = View_CFG ? View_CFG->Button_CFG_User_View : nullptr)
            QObject::connect(owner, &QObject::destroyed, [] {
                delete Form_DTB;
                Form_DTB = nullptr;
            });
    }
    Form_DTB->show();
    Form_DTB->raise();
    Form_DTB->activateWindow();
}

void Button_CFG_User_FindClick()
{
    Cfg_View* v = View_CFG;
    if (v == nullptr || Settings == nullptr)
        return;
    const bool down = Find_Down();
    if (v->Edit_CFG_User_Find)
        v->Edit_CFG_User_Find->setVisible(down);
    Enable_Control(v->Button_CFG_User_Find_Again, down);
    Enable_Control(v->Button_CFG_User_New, !down);
    if (down) {
        Find_Saved_File_Name = Settings->CFG_File_Name;
        Find_Saved_Car_Num_Changed = Car_Num_Changed;
        Empty_Find_Edit();
        if (v->Edit_CFG_User_Find)
            v->Edit_CFG_User_Find->setFocus(Qt::OtherFocusReason);
        // A large folder is read while the first letter is typed.
        Find_Prepare();
        return;
    }
    Close_Search();  // also one waiting for the folder's files
    if (v->Edit_Car_Num && v->Edit_Car_Num->text().isEmpty()) {
        // Nothing found, or the search emptied: back to the file of before.
        Settings->CFG_File_Name = Find_Saved_File_Name;
        if (No_CFG_File_Chosen(Find_Saved_File_Name))
            Car_Data_Clear();
        else
            Car_Data_Load_File(Find_Saved_File_Name);
        Configuration_Show();
        Car_Num_Changed = Find_Saved_Car_Num_Changed;
    }
    Empty_Find_Edit();
    Reset_Find_Colors(QColor(0, 0, 0));
}

void Edit_CFG_User_FindChange()
{
    if (!Find_Down() || Settings == nullptr)
        return;
    if (!Find_Text().isEmpty()) {
        Find_First_Car_File();
        return;
    }
    Car_Data_Clear();
    Settings->CFG_File_Name.clear();
    Car_Data_Show();
    Close_Search();
}

void Button_CFG_User_Find_AgainClick()
{
    if (!Find_Text().isEmpty())
        Find_Next_Car_File();
}

void Bind_Car_Data_Edits(Cfg_View& v)
{
    for (const Car_Text_Field& field : Car_Text_Fields) {
        QLineEdit* edit = v.*field.Edit;
        if (edit == nullptr)
            continue;
        // As typed, and as the page fills it: nothing is marked or sent.
        QObject::connect(edit, &QLineEdit::textChanged, edit,
                         [member = field.Field](const QString& text) { Configuration.*member = text; });
    }
    if (v.Edit_Car_Num)
        QObject::connect(v.Edit_Car_Num, &QLineEdit::textChanged, v.Edit_Car_Num, [] { Edit_Car_NumChange(); });
    if (v.Memo_Car_Comments)
        QObject::connect(v.Memo_Car_Comments, &QPlainTextEdit::textChanged, v.Memo_Car_Comments,
                         [] { Memo_Car_CommentsChange(); });
    if (v.Edit_CFG_User_Find)
        QObject::connect(v.Edit_CFG_User_Find, &QLineEdit::textChanged, v.Edit_CFG_User_Find,
                         [] { Edit_CFG_User_FindChange(); });
    for (Edit_Member member : Car_Row)
        if (QLineEdit* edit = v.*member)
            edit->installEventFilter(new Ring_Keys(edit));
    for (Edit_Member member : User_Row)
        if (QLineEdit* edit = v.*member)
            edit->installEventFilter(new Ring_Keys(edit));
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/views/configuration_files_car", Binding,
    Find_Saved_Car_Num_Changed);
