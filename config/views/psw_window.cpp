/*
 * Runs the password window of the ECU: it asks for the password, lets the user set or clear it
 * with the owner's data, and can order a return to defaults. Four panels of the same size lie on
 * top of each other and one is shown at a time. Showing the window first renews the captions and
 * then picks the panel from PSW_Access and PSW_Password, which, like PSW_Owner_Fields, are shared
 * with code outside the window. Writes go through a question and a queued command, and the shared
 * data changes once the command is accepted. Success ends on the OK panel, which closes the window
 * by a timer. Bind_PSW_Window creates and deletes the window and must run before PSW_Show has any
 * effect.
 */
#include "config/views/psw_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QValidator>

#include "config/acb_adjust.h"
#include "config/calibration_chart.h"
#include "config/calibration_curve_rules.h"
#include "record/calibration_curve.h"
#include "config/ecu_password_remembered.h"
#include "config/configuration_defaults.h"
#include "record/configuration_record.h"
#include "config/views/configuration_show.h"
#include "frame/frame_host.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/run_hook.h"
#include "frame/user_dialogs.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/stg_page.h"
#include "frame/views/text_apply.h"
#include "config/rpm_depend.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "link/script_actions.h"
#include "platform/vcl_timer.h"

// Owned by Bind_PSW_Window; null before the first binding and after unbinding.
TForm_PSW* Form_PSW = nullptr;

namespace {

constexpr int PSW_Window_Width = 420;
constexpr int PSW_Window_Height = 330;
constexpr int Ok_Interval_Ms = 2000;
const QColor Prompt_Blue(0, 0, 255);
const QColor Prompt_Red(255, 0, 0);

// Characters the record cannot carry never get into an edit.
class Record_Char_Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Invalid makes the line edit refuse the whole change, so a paste with one forbidden
        // character leaves the text as it was. There is no intermediate state, as each single
        // character can be judged by itself.
        return PSW_Text_Allowed(input) ? Acceptable : Invalid;
    }
};

QString Text(const char* key)
{
    return Lang_Text(QLatin1String(key));
}

void Set_Colour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// Creates a child, stores it in the member and names it after the member. The parent owns the
// widget, so the members need no delete. Labels are set to plain text, so that a "<" in a caption
// or a translation is shown as typed and not read as markup.
template <class T>
T* Make(QWidget* parent, T*& member, const char* name, int x, int y, int w, int h)
{
    member = new T(parent);
    member->setObjectName(QLatin1String(name));
    member->setGeometry(x, y, w, h);
    if constexpr (std::is_base_of_v<QLabel, T>)
        member->setTextFormat(Qt::PlainText);
    return member;
}

QString Memo_Text(const QPlainTextEdit* memo)
{
    // Paragraph ends come back as '\n', the one character that Owner_Changed lets through besides
    // the allowed ones.
    return memo->toPlainText();
}

}  // namespace

const std::vector<Control_Name>& PSW_Window_Names()
{
    static const std::vector<Control_Name> names{PSW_WINDOW_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// Has no parent, so it is a window of its own that stays on top and has to be deleted explicitly.
TForm_PSW::TForm_PSW() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form_PSW"));
    setFixedSize(PSW_Window_Width, PSW_Window_Height);
    const int W = PSW_Window_Width;
    const int H = PSW_Window_Height;

    // Set panel: two passwords, the owner's data, the counter.
    Make(this, Panel_PSW_Set, "Panel_PSW_Set", 0, 0, W, H);
    QWidget* s = Panel_PSW_Set;
    // Two columns of 190 with 20 between them: 10 to 200 and 220 to 410, which leaves a margin of
    // 10 in the width of 420.
    Make(s, Label_PSW_pass1, "Label_PSW_pass1", 10, 10, 190, 20);
    Make(s, Edit_PSW_pass1, "Edit_PSW_pass1", 10, 32, 190, 24);
    Make(s, Label_PSW_pass2, "Label_PSW_pass2", 220, 10, 190, 20);
    Make(s, Edit_PSW_pass2, "Edit_PSW_pass2", 220, 32, 190, 24);
    Make(s, Label_PSW_Date, "Label_PSW_Date", 10, 66, 120, 20);
    Make(s, Label_PSW_Date_Set, "Label_PSW_Date_Set", 140, 66, 120, 20);
    Make(s, Label_PSW_Name, "Label_PSW_Name", 10, 92, 120, 20);
    Make(s, Edit_PSW_Name, "Edit_PSW_Name", 140, 90, 270, 24);
    Make(s, Label_PSW_Phone, "Label_PSW_Phone", 10, 122, 120, 20);
    Make(s, Edit_PSW_Phone, "Edit_PSW_Phone", 140, 120, 270, 24);
    Make(s, Label_PSW_Comm, "Label_PSW_Comm", 10, 152, 120, 20);
    Make(s, Memo_PSW_Comm, "Memo_PSW_Comm", 140, 150, 270, 70);
    Make(s, Label_PSW_Cnt, "Label_PSW_Cnt", 10, 226, 400, 40);
    Make(s, Button_PSW_Set, "Button_PSW_Set", 10, 280, 190, 32);
    Make(s, Button_PSW_Clr, "Button_PSW_Clr", 220, 280, 190, 32);
    for (QLineEdit* e : {Edit_PSW_pass1, Edit_PSW_pass2}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(PSW_Password_Len);
    }
    // The validators belong to their edits. The memo cannot take one, so its text is filtered in
    // Owner_Changed.
    for (QLineEdit* e : {Edit_PSW_pass1, Edit_PSW_pass2, Edit_PSW_Name, Edit_PSW_Phone})
        e->setValidator(new Record_Char_Validator(e));
    // Tab moves on to the next control instead of putting a tab character into the comments.
    Memo_PSW_Comm->setTabChangesFocus(true);

    // Check panel.
    Make(this, Panel_PSW_Check, "Panel_PSW_Check", 0, 0, W, H);
    QWidget* c = Panel_PSW_Check;
    Make(c, Label_PSW_Input, "Label_PSW_Input", 10, 10, 400, 40);
    Label_PSW_Input->setWordWrap(true);
    Make(c, Edit_PSW_Input, "Edit_PSW_Input", 10, 54, 190, 24);
    Edit_PSW_Input->setEchoMode(QLineEdit::Password);
    Edit_PSW_Input->setMaxLength(PSW_Password_Len);
    Make(c, Button_PSW_Check, "Button_PSW_Check", 220, 50, 190, 32);
    Make(c, CheckBox_PSW_Save, "CheckBox_PSW_Save", 10, 88, 20, 20);
    CheckBox_PSW_Save->setChecked(true);
    // The caption is a separate label, so a click on it does not reach the box by itself;
    // eventFilter toggles the box instead.
    Make(c, Label_PSW_Save, "Label_PSW_Save", 32, 88, 378, 20);
    Make(c, Memo_PSW, "Memo_PSW", 10, 116, 400, 150);
    Memo_PSW->setReadOnly(true);
    Make(c, Button_PSW_Default, "Button_PSW_Default", 10, 274, 400, 44);

    // Warning panel.
    Make(this, Panel_PSW_Warning, "Panel_PSW_Warning", 0, 0, W, H);
    QWidget* w = Panel_PSW_Warning;
    Make(w, Label_PSW_Warning, "Label_PSW_Warning", 10, 60, 400, 60);
    Label_PSW_Warning->setAlignment(Qt::AlignCenter);
    Label_PSW_Warning->setWordWrap(true);
    Make(w, Button_PSW_Setting, "Button_PSW_Setting", 30, 200, 160, 32);
    Make(w, Button_PSW_Cancel, "Button_PSW_Cancel", 230, 200, 160, 32);

    // OK panel.
    Make(this, Panel_PSW_Ok, "Panel_PSW_Ok", 0, 0, W, H);
    Make(Panel_PSW_Ok, Label_PSW_Ok, "Label_PSW_Ok", 10, 120, 400, 60);
    Label_PSW_Ok->setAlignment(Qt::AlignCenter);
    Label_PSW_Ok->setWordWrap(true);

    Timer_PSW_OK = new TTimer(this);
    Timer_PSW_OK->Set_Interval(Ok_Interval_Ms);
    Timer_PSW_OK->Set_Enabled(false);
    Timer_PSW_OK->OnTimer = [this] {
        // Stopped before closing, so one start of the timer gives one close.
        Timer_PSW_OK->Set_Enabled(false);
        close();
    };

    connect(Button_PSW_Check, &QPushButton::clicked, this, [this] { Button_PSW_CheckClick(); });
    connect(Edit_PSW_Input, &QLineEdit::returnPressed, this, [this] { Button_PSW_CheckClick(); });
    connect(Button_PSW_Set, &QPushButton::clicked, this, [this] { Button_PSW_SetClick(); });
    connect(Button_PSW_Clr, &QPushButton::clicked, this, [this] { Button_PSW_ClrClick(); });
    connect(Button_PSW_Default, &QPushButton::clicked, this, [this] { Button_PSW_DefaultClick(); });
    connect(Button_PSW_Setting, &QPushButton::clicked, this, [this] { Button_PSW_SettingClick(); });
    connect(Button_PSW_Cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(Edit_PSW_pass1, &QLineEdit::textChanged, this, [this] { Password_Changed(); });
    connect(Edit_PSW_pass2, &QLineEdit::textChanged, this, [this] { Password_Changed(); });
    connect(Edit_PSW_Name, &QLineEdit::textChanged, this, [this] { Owner_Changed(PSW_Field::Name); });
    connect(Edit_PSW_Phone, &QLineEdit::textChanged, this, [this] { Owner_Changed(PSW_Field::Phone); });
    connect(Memo_PSW_Comm, &QPlainTextEdit::textChanged, this, [this] { Owner_Changed(PSW_Field::Comments); });
    // The filter gives these fields their counter on focus and the moves by Enter and the arrow
    // keys. The save label is in the list for its mouse click alone.
    for (QWidget* f : std::initializer_list<QWidget*>{Edit_PSW_pass1, Edit_PSW_pass2, Edit_PSW_Name, Edit_PSW_Phone,
                                                      Memo_PSW_Comm, Label_PSW_Save})
        f->installEventFilter(this);
    Show_Panel(Panel_PSW_Warning);
}

TForm_PSW::~TForm_PSW() = default;

// isHidden looks at the panel's own flag. isVisible would be false for all four while the window
// itself is closed, and the name would come back empty.
QString TForm_PSW::Panel_Shown() const
{
    for (const QFrame* p : {Panel_PSW_Set, Panel_PSW_Check, Panel_PSW_Warning, Panel_PSW_Ok})
        if (!p->isHidden())
            return p->objectName();
    return {};
}

// panel has to be one of the four; any other pointer would hide them all.
void TForm_PSW::Show_Panel(QFrame* panel)
{
    for (QFrame* p : {Panel_PSW_Set, Panel_PSW_Check, Panel_PSW_Warning, Panel_PSW_Ok})
        p->setVisible(p == panel);
}

void TForm_PSW::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Captions first, then the panel: FormShow writes the prompt of the check panel anew, so its
    // text is the one the user sees.
    FormActivate();
    FormShow();
}

// Fetches all texts again, so a change of language shows the next time the window is shown or
// PSW_Show is called.
void TForm_PSW::FormActivate()
{
    Lang_Set_Font_Form(this);
    for (QLabel* l : {Label_PSW_Warning, Label_PSW_Input, Label_PSW_Cnt, Label_PSW_Ok})
        Lang_Set_Font_Label(l);
    setWindowTitle(Text("Form_PSW"));
    // Shares its text with the prompt of the check panel, so it has no key of its own in the table
    // below.
    Label_PSW_pass1->setText(Text("Label_PSW_Input"));
    const std::pair<QWidget*, const char*> own_keys[] = {
        {Label_PSW_pass2, "Label_PSW_pass2"},   {Label_PSW_Date, "Label_PSW_Date"},
        {Label_PSW_Name, "Label_PSW_Name"},     {Label_PSW_Phone, "Label_PSW_Phone"},
        {Label_PSW_Comm, "Label_PSW_Comm"},     {Button_PSW_Clr, "Button_PSW_Clr"},
        {Button_PSW_Set, "Button_PSW_Set"},     {Label_PSW_Save, "Label_PSW_Save"},
        {Button_PSW_Check, "Button_PSW_Check"}, {Label_PSW_Warning, "Label_PSW_Warning"},
        {Button_PSW_Setting, "Button_PSW_Setting"}, {Button_PSW_Cancel, "Button_PSW_Cancel"},
    };
    for (const auto& [control, key] : own_keys)
        Set_Control_Caption(control, Text(key));
    Label_PSW_Input->setText(Text("Label_PSW_Input") + QLatin1Char(' ') + Text("Label_PSW_Recom2"));
    // A push button does not wrap its text, so the line breaks have to be in the caption.
    Button_PSW_Default->setText(Wrap_Text(Text("Button_PSW_Default"), 40));
    // Stays at the end: it reads the captions back from the labels set above.
    PSW_Show_Owner();
}

void TForm_PSW::FormShow()
{
    Button_PSW_Set->setEnabled(Passwords_Valid());
    if (PSW_Access) {
        Label_PSW_Cnt->setText(Text("Label_PSW_Input"));
        // With access but no password, the warning panel offers to set one; with a password, its
        // fields open directly. Without access the check panel below is the one shown.
        Show_Panel(PSW_Password.isEmpty() ? Panel_PSW_Warning : Panel_PSW_Set);
    } else {
        // Removes what an earlier attempt left behind: the typed text, and the red prompt for a
        // wrong password.
        Edit_PSW_Input->clear();
        Set_Colour(Label_PSW_Input, Prompt_Blue);
        Label_PSW_Input->setText(Text("Label_PSW_Input"));
        Show_Panel(Panel_PSW_Check);
    }
}

bool TForm_PSW::Passwords_Valid() const
{
    // Two empty edits are equal but do not count, so an empty password cannot be set this way.
    // Clearing has its own button.
    return !Edit_PSW_pass1->text().isEmpty() && Edit_PSW_pass1->text() == Edit_PSW_pass2->text();
}

void TForm_PSW::PSW_Show_Ok(const QString& text)
{
    Label_PSW_Ok->setText(text);
    Show_Panel(Panel_PSW_Ok);
    // Starts the countdown to closing. If the user closes the window sooner, closeEvent stops it.
    Timer_PSW_OK->Set_Enabled(true);
}

void TForm_PSW::PSW_Show_Owner()
{
    const QStringList captions{Label_PSW_Name->text(), Label_PSW_Phone->text(), Label_PSW_Date->text(),
                               Label_PSW_Comm->text()};
    Memo_PSW->setPlainText(PSW_Owner_Display(captions, PSW_Owner_Fields));
    PSW_Apply_Access();
}

void TForm_PSW::Button_PSW_CheckClick()
{
    // The comparison is exact, upper and lower case included.
    if (Edit_PSW_Input->text() == PSW_Password) {
        PSW_Lookup_Cancel();
        PSW_Access = true;
        {
            // The edits are filled silently, so the counter label stays as it is. Filling them
            // matters for closeEvent: if they differed from PSW_Password, the close after the OK
            // message would be treated as one with unsaved typing.
            const QSignalBlocker b1(Edit_PSW_pass1);
            const QSignalBlocker b2(Edit_PSW_pass2);
            Edit_PSW_pass1->setText(PSW_Password);
            Edit_PSW_pass2->setText(PSW_Password);
        }
        PSW_Apply_Access();
        if (CheckBox_PSW_Save->isChecked())
            PSW_Save_To_File();
        PSW_Show_Ok(Text("Label_PSW_Ok"));
    } else {
        // A wrong entry also takes back access that was held before. The window stays open, with
        // the edit emptied for the next try.
        PSW_Access = false;
        Edit_PSW_Input->clear();
        Set_Colour(Label_PSW_Input, Prompt_Red);
        Label_PSW_Input->setText(Text("Label_PSW_Incorrect") + QLatin1Char(' ') + Text("Label_PSW_Recom1"));
    }
}

void TForm_PSW::Confirm(std::function<void()> yes)
{
    // Asked only when the ECU can take it, and checked again after the
    // answer: the cable may have gone meanwhile. One question at a time: a
    // double click, or a click again while the box waits, is not a second write.
    if (asking_ || !PSW_Can_Send_Or_Tell())
        return;
    asking_ = true;
    // The answer may come after the window has been deleted. yes captures the window's plain
    // pointer, so it must not run then; the guarded pointer tells.
    QPointer<TForm_PSW> self(this);
    Dialogs().Ask_Yes_No_Cancel(Text("Form_PSW"), QStringLiteral("Are you sure"),
                                [self, yes = std::move(yes)](Dialog_Answer answer) {
                                    if (!self)
                                        return;
                                    // Reset for any answer, before yes runs; otherwise one "No"
                                    // would block all later questions.
                                    self->asking_ = false;
                                    if (answer == Dialog_Answer::Yes && PSW_Can_Send_Or_Tell())
                                        yes();
                                });
}

void TForm_PSW::Button_PSW_SetClick()
{
    if (!Passwords_Valid())
        return;
    Confirm([this] {
        // When the command is not taken, the function ends before anything changes, so the window
        // keeps showing the password and owner as they were. The other two commands follow the
        // same order.
        if (!Queue_Pending_Command(Cmd_Password_Write))
            return;
        PSW_Lookup_Cancel();
        PSW_Access = true;
        PSW_Password = Edit_PSW_pass1->text();
        PSW_Owner_Text = PSW_Build_Owner_Text(PSW_Owner_Fields, true);
        // What was just written becomes the state closeEvent compares with, so closing does not
        // undo the owner's data.
        shown_owner_ = PSW_Owner_Fields;
        if (View_STG && View_STG->CheckBox_checkPassword)
            View_STG->CheckBox_checkPassword->setChecked(true);
        PSW_Apply_Access();
        PSW_Show_Ok(Text("Label_PSW_Set"));
    });
}

void TForm_PSW::Button_PSW_ClrClick()
{
    Confirm([this] {
        // Clearing uses the same write command as setting a password; the difference lies in the
        // data left in the shared variables.
        if (!Queue_Pending_Command(Cmd_Password_Write))
            return;
        PSW_Clear();
        PSW_Owner_Fields.Date = PSW_Date_Text(QDate::currentDate());
        // The record keeps the date only, never the last owner's data.
        PSW_Owner_Text = PSW_Owner_Fields.Date;
        // Brings the edits and shown_owner_ in line with the cleared data, so closeEvent finds
        // nothing to put back.
        Show_Fields(true);
        PSW_Show_Ok(Text("Label_PSW_Clr"));
        PSW_Title();
    });
}

void TForm_PSW::Button_PSW_DefaultClick()
{
    Confirm([this] {
        if (!Queue_Pending_Command(Cmd_Password_Default))
            return;
        // The program's own copies are set to defaults along with the ECU: configuration,
        // calibration points, injector factors and, where RPM_Depend_On is set, the RPM table. The
        // displays are refreshed after the values behind them have changed.
        Configuration_Default();
        Configuration_Show();
        CLB_Default_Points();
        Inject_Factor.fill(Inject_Factor_100);
        ADJ_Show_Factors();
        CLB_Redraw();
        if (RPM_Depend_On)
            RPM_Depend_Default();
        PSW_Clear();
        PSW_Owner_Text.clear();  // the record all 0xFF
        PSW_Show_Ok(Text("Label_PSW_Def"));
        PSW_Apply_Access();
    });
}

// Leads from the warning panel to empty fields dated today. Nothing is sent from here; that waits
// for the Set button.
void TForm_PSW::Button_PSW_SettingClick()
{
    Show_Panel(Panel_PSW_Set);
    PSW_Clear();
    PSW_Owner_Fields.Date = PSW_Date_Text(QDate::currentDate());
    Show_Fields(true);
    Edit_PSW_pass1->setFocus();
    // Called directly as well, since setFocus sends no focus event when the edit already has the
    // focus or the window is not active.
    Field_Entered(Edit_PSW_pass1);
    Button_PSW_Set->setEnabled(false);
}

// Copies the shared data into the fields and makes it the state that closeEvent returns to. With
// false, the two password edits keep what was typed.
void TForm_PSW::Show_Fields(bool fill_password_edits)
{
    // Setting the texts emits the same signals as typing; the flag makes Owner_Changed ignore
    // them, so filling the fields does not rewrite the owner's data, the counter or the title.
    filling_ = true;
    if (fill_password_edits) {
        Edit_PSW_pass1->setText(PSW_Password);
        Edit_PSW_pass2->setText(PSW_Password);
    }
    Label_PSW_Date_Set->setText(PSW_Owner_Fields.Date);
    Edit_PSW_Name->setText(PSW_Owner_Fields.Name);
    Edit_PSW_Phone->setText(PSW_Owner_Fields.Phone);
    Memo_PSW_Comm->setPlainText(PSW_Owner_Fields.Comments);
    filling_ = false;
    shown_owner_ = PSW_Owner_Fields;
    Button_PSW_Set->setEnabled(Passwords_Valid());
    PSW_Show_Owner();
}

void TForm_PSW::Show_Window()
{
    PSW_Show();
}

// Passes the lock on to the main window and then renews the title, so both are brought up to date
// together.
void TForm_PSW::Apply_Lock(bool access)
{
    Frame_Host_Get().Apply_Access_Lock(access);
    PSW_Title();
}

void TForm_PSW::closeEvent(QCloseEvent* event)
{
    // A timer still running from the OK panel would otherwise close the window again if it were
    // reopened within the two seconds.
    Timer_PSW_OK->Set_Enabled(false);
    // Closed without a write: what was typed goes with the window, and the
    // owner's data (the main window's title, a remembered password's line)
    // is the ECU's again.
    if (PSW_Access
        && (PSW_Owner_Fields != shown_owner_ || Edit_PSW_pass1->text() != PSW_Password
            || Edit_PSW_pass2->text() != PSW_Password)) {
        // The shared data is restored first, because Show_Fields fills the edits from it. Owner
        // texts reach PSW_Owner_Fields while they are typed, so emptying the edits alone would not
        // be enough.
        PSW_Owner_Fields = shown_owner_;
        Show_Fields(true);
        PSW_Title();
    }
    if (!PSW_Access) {
        // Closed without access: the main window is told, so that it can act on staying locked.
        Frame_Host_Get().Access_Window_Closed_Locked();
        PSW_Apply_Access();
    }
    QWidget::closeEvent(event);
}

// Counters and field limits.

void TForm_PSW::Field_Entered(QWidget* field)
{
    active_field_ = field;
    const std::pair<QWidget*, QLabel*> labels[] = {{Edit_PSW_pass1, Label_PSW_pass1}, {Edit_PSW_pass2, Label_PSW_pass2},
                                                   {Edit_PSW_Name, Label_PSW_Name},   {Edit_PSW_Phone, Label_PSW_Phone},
                                                   {Memo_PSW_Comm, Label_PSW_Comm}};
    // For a label "Name" and a prompt "Left" the prefix becomes "Name.", a line break and "Left :
    // "; the number is appended by whoever updates the counter.
    for (const auto& [f, label] : labels)
        if (f == field)
            PSW_Prompt_Prefix = label->text() + QStringLiteral(".\n") + Text("Label_PSW_Prompt") + QStringLiteral(" : ");
    // Passwords have a fixed length of their own and take nothing from the owner's room: after 3
    // typed characters the counter shows PSW_Password_Len less 3.
    if (field == Edit_PSW_pass1 || field == Edit_PSW_pass2) {
        Label_PSW_Cnt->setText(PSW_Prompt_Prefix
                               + QString::number(PSW_Password_Len - static_cast<QLineEdit*>(field)->text().size()));
        return;
    }
    const PSW_Field which = field == Edit_PSW_Name    ? PSW_Field::Name
                            : field == Edit_PSW_Phone ? PSW_Field::Phone
                                                      : PSW_Field::Comments;
    const int max = PSW_Field_Max(PSW_Owner_Fields, which);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        // When no room is left, max is 0: the edit keeps a length limit of 1 and is made read-only
        // instead.
        edit->setMaxLength(std::max(max, 1));
        edit->setReadOnly(max == 0);
    } else {
        // A plain text edit has no length limit to set, so Owner_Changed cuts the text to size.
        Memo_PSW_Comm->setReadOnly(max == 0);
    }
    Show_Free_Count();
}

void TForm_PSW::Show_Free_Count()
{
    // The number is for all owner fields together, so a character typed in one lowers what is left
    // for the others.
    Label_PSW_Cnt->setText(PSW_Prompt_Prefix + QString::number(PSW_Free_Chars(PSW_Owner_Fields)));
}

void TForm_PSW::Password_Changed()
{
    // Counts for the edit the user is in. When the edits are filled by the program while another
    // field is active, that field's counter stays.
    if (QLineEdit* edit = qobject_cast<QLineEdit*>(active_field_))
        if (edit == Edit_PSW_pass1 || edit == Edit_PSW_pass2)
            Label_PSW_Cnt->setText(PSW_Prompt_Prefix + QString::number(PSW_Password_Len - edit->text().size()));
    Button_PSW_Set->setEnabled(Passwords_Valid());
}

void TForm_PSW::Owner_Changed(PSW_Field field)
{
    if (filling_)
        return;
    // Works on a copy: the shared data changes in one step, after the text has been cut to fit.
    PSW_Owner next = PSW_Owner_Fields;
    QString text;
    switch (field) {
    case PSW_Field::Name:
        text = Edit_PSW_Name->text();
        break;
    case PSW_Field::Phone:
        text = Edit_PSW_Phone->text();
        break;
    case PSW_Field::Comments: {
        // Typed or pasted: only what the record carries, and only as much as fits.
        const QString typed = Memo_Text(Memo_PSW_Comm);
        for (const QChar c : typed)
            if (c == QLatin1Char('\n') || PSW_Char_Allowed(c))
                text += c;
        break;
    }
    }
    QString& slot = field == PSW_Field::Name ? next.Name : field == PSW_Field::Phone ? next.Phone : next.Comments;
    slot = text;
    // Cuts from the end of the changed field alone, one character at a time: two characters too
    // many take two rounds. The other fields are left as they are, and an empty field ends the
    // loop even if the rest does not fit.
    while (!slot.isEmpty() && !PSW_Owner_Fits(next))
        slot.chop(1);
    text = slot;
    PSW_Owner_Fields = next;
    if (field == PSW_Field::Comments && text != Memo_Text(Memo_PSW_Comm)) {
        // Without the blocker, writing the text back would call this method again. setPlainText
        // puts the cursor at the start, so it is moved to the end for the typing to go on; a text
        // that needed no change is not touched.
        const QSignalBlocker block(Memo_PSW_Comm);
        Memo_PSW_Comm->setPlainText(text);
        QTextCursor end = Memo_PSW_Comm->textCursor();
        end.movePosition(QTextCursor::End);
        Memo_PSW_Comm->setTextCursor(end);
    }
    if (field != PSW_Field::Comments) {
        QLineEdit* edit = field == PSW_Field::Name ? Edit_PSW_Name : Edit_PSW_Phone;
        if (edit->text() != text) {
            const QSignalBlocker block(edit);
            edit->setText(text);
        }
    }
    Show_Free_Count();
    // The name typed so far may be part of the main window's title, so the title follows each
    // change.
    PSW_Title();
}

bool TForm_PSW::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        Field_Entered(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::MouseButtonPress && watched == Label_PSW_Save) {
        CheckBox_PSW_Save->toggle();
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
        const bool back = key == Qt::Key_Up;
        QWidget* next = nullptr;
        if (watched == Edit_PSW_pass1) {
            next = forward ? Edit_PSW_pass2 : nullptr;
        } else if (watched == Edit_PSW_pass2) {
            // Moving on from the second password needs a matching pair: with "ab" and "ac", Enter
            // goes back to the first edit.
            next = forward ? (Passwords_Valid() ? static_cast<QWidget*>(Edit_PSW_Name) : Edit_PSW_pass1)
                   : back  ? Edit_PSW_pass1
                           : nullptr;
        } else if (watched == Edit_PSW_Name) {
            next = forward ? Edit_PSW_Phone : back ? Edit_PSW_pass2 : nullptr;
        } else if (watched == Edit_PSW_Phone) {
            // The memo has no branch of its own, so Enter and the arrows keep their usual meaning
            // inside the comments.
            next = forward ? static_cast<QWidget*>(Memo_PSW_Comm) : back ? Edit_PSW_Name : nullptr;
        }
        if (next) {
            next->setFocus();
            Field_Entered(next);
            // The key is used up here, so the edit does not act on it too.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The program's window.

void Bind_PSW_Window(bool on)
{
    // The remembered passwords are opened by the program's start-up, for its work folder.
    PSW_Remembered_Close();
    if (on) {
        PSW_Reset();
        // Binding twice keeps the existing window, but the password state is still reset.
        if (!Form_PSW)
            Form_PSW = new TForm_PSW;
        Set_PSW_Host(Form_PSW);
        Register_PSW_Script_Steps(true);
        return;
    }
    // Taken down in this order so that neither the script steps nor the host can still reach the
    // window when it is deleted.
    Register_PSW_Script_Steps(false);
    Set_PSW_Host(nullptr);
    delete Form_PSW;
    Form_PSW = nullptr;
    PSW_Reset();
}

void PSW_Show()
{
    if (!Form_PSW)
        return;
    // Without a main window the position stays as it was.
    if (QWidget* main = Main_Controls_Root()) {
        const QRect r = main->window()->frameGeometry();
        // Centres on the main window: with its centre at 800, 450 and a size of 420 by 330, the
        // top left corner goes to 590, 285.
        Form_PSW->move(r.center() - QPoint(Form_PSW->width() / 2, Form_PSW->height() / 2));
    }
    // show() on a window already visible sends no show event, so the captions and the panel are
    // renewed by hand.
    if (Form_PSW->isVisible()) {
        Form_PSW->FormActivate();
        Form_PSW->FormShow();
    }
    Form_PSW->show();  // a first show activates it
    Form_PSW->raise();
    Form_PSW->activateWindow();
}

void PSW_Title()
{
    QWidget* root = Main_Controls_Root();
    // The title may be asked for before the main window exists or after it has gone; then there is
    // nothing to set.
    if (!root)
        return;
    root->window()->setWindowTitle(PSW_Title_Text(Main_Window_Caption(), PSW_Title_With_Owner(),
                                                  Lang_Text_Menu(QStringLiteral("Label_PSW_Name")),
                                                  PSW_Owner_Fields.Name));
}
