/*
 * Packs a password and its owner's data into an ECU record and back, and decides from a record
 * that was read whether the configuration pages stay locked. A received record goes through
 * PSW_Unpack, which splits it, looks the password up and passes the result to the bound host
 * through PSW_Apply_Access. A lookup may answer later, so each step that settles access first
 * cancels the running one by moving Lookup_Serial on. In the other direction PSW_Password and
 * PSW_Owner_Text must be filled before the script's write step, which builds its frame from these
 * two globals.
 */
#include "config/ecu_password.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

#include "config/ecu_password_remembered.h"
#include "frame/frame_state.h"
#include "frame/settings.h"
#include "frame/user_message.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/param_codes.h"
#include "link/request_builders.h"
#include "link/script_actions.h"
#include "platform/code_page.h"
#include "platform/state_reset.h"

QString PSW_Password;
QString PSW_Owner_Text;
// Open until an ECU's record says otherwise: opening the window before any
// record was read must not lock the pages.
bool PSW_Access = true;
bool PSW_Lock_Applied = false;
bool PSW_Feature_On = false;
PSW_Owner PSW_Owner_Fields;

namespace {

// Its methods do nothing, so the password logic runs unchanged while no window is bound.
PSW_Host Default_Host;
PSW_Host* Bound_Host = nullptr;

// The ECU's password is being looked up among the remembered ones; the
// serial tells an answer for an older record or an overtaken lookup.
bool Lookup_Waiting = false;
int Lookup_Serial = 0;

constexpr int Memo_Width = 45;
constexpr int Title_Gap = 15;
constexpr int Write_Answer_Len = 3;  // [class, '8', sum]

// Separator lengths before name, phone and comments.
int Separator(PSW_Field field)
{
    return field == PSW_Field::Name ? 1 : field == PSW_Field::Phone ? 2 : 3;
}

QString Trimmed_Comments(const QString& comments)
{
    return comments.trimmed();
}

// What a field takes of the owner text with its separator; 0 when empty.
int Field_Used(const PSW_Owner& owner, PSW_Field field)
{
    // The same separators and line-break lengths as PSW_Build_Owner_Text with keep_line_breaks, so
    // the two must change together. Comments "a\nb" take 3 characters, 1 more for the CR and 3
    // slashes: 7.
    int len = 0;
    switch (field) {
    case PSW_Field::Name:
        len = int(owner.Name.size());
        break;
    case PSW_Field::Phone:
        len = int(owner.Phone.size());
        break;
    case PSW_Field::Comments: {
        // A line break goes into the record as CR LF.
        const QString c = Trimmed_Comments(owner.Comments);
        len = int(c.size() + c.count(QLatin1Char('\n')));
        break;
    }
    }
    return len > 0 ? len + Separator(field) : 0;
}

// All count bytes are scanned, as there is no terminator: 0xFF is dropped wherever it stands, and
// a field holding nothing else gives an empty string. PSW_Unpack takes such a password as none
// set.
QString Bytes_To_Text(const std::uint8_t* bytes, int count)
{
    QByteArray kept;
    for (int i = 0; i < count; ++i)
        if (bytes[i] != 0xFF)
            kept.append(char(bytes[i]));
    return Decode_Text(kept, Code_Page::Windows_1251);
}

// Text longer than count bytes is cut without notice; the caller checks the length beforehand if
// that matters. The 0xFF filling goes in first, so a shorter text leaves no old bytes behind it.
void Fill(const QString& text, std::uint8_t* out, int count)
{
    const QByteArray bytes = Encode_Text(text, Code_Page::Windows_1251);
    std::fill(out, out + count, std::uint8_t(0xFF));
    for (int i = 0; i < count && i < bytes.size(); ++i)
        out[i] = std::uint8_t(bytes[i]);
}

QString Pad_Right(QString text, int width)
{
    if (text.size() < width)
        text += QString(width - text.size(), QLatin1Char(' '));
    return text;
}

QString Pad_Left(const QString& text, int width)
{
    return text.size() < width ? QString(width - text.size(), QLatin1Char(' ')) + text : text;
}

}  // namespace

PSW_Host& PSW_Host_Get()
{
    return Bound_Host ? *Bound_Host : Default_Host;
}

// The host is not owned: it has to outlive its binding, or be unbound with nullptr before it goes.
void Set_PSW_Host(PSW_Host* host)
{
    Bound_Host = host;
}

void PSW_Reset()
{
    // Cancelling moves the serial on instead of zeroing it, so an answer still on its way cannot
    // match a lookup started after the reset.
    PSW_Lookup_Cancel();
    PSW_Password.clear();
    PSW_Owner_Text.clear();
    PSW_Access = true;
    PSW_Lock_Applied = false;
    PSW_Feature_On = false;
    PSW_Owner_Fields = {};
}

QString PSW_Date_Text(const QDate& day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

bool PSW_Char_Allowed(QChar c)
{
    const QString one(c);
    if (c.unicode() < 0x20 || !Can_Encode(one, Code_Page::Windows_1251))
        return false;
    // 0xFF is the filling of the record and is skipped on reading, so the Windows-1251 letter with
    // that code (the small Cyrillic "я") would vanish from a password or name.
    const QByteArray b = Encode_Text(one, Code_Page::Windows_1251);
    return b.size() == 1 && std::uint8_t(b[0]) != 0xFF;
}

bool PSW_Text_Allowed(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return PSW_Char_Allowed(c); });
}

QString PSW_Build_Owner_Text(const PSW_Owner& owner, bool keep_line_breaks)
{
    QString text = owner.Date;
    if (!owner.Name.isEmpty())
        text += QLatin1Char('/') + owner.Name;
    if (!owner.Phone.isEmpty())
        text += QStringLiteral("//") + owner.Phone;
    QString comments = Trimmed_Comments(owner.Comments);
    // CR goes first: a text that already has CR LF would otherwise get a second CR when LF is
    // expanded.
    comments.remove(QLatin1Char('\r'));
    comments.replace(QLatin1Char('\n'), keep_line_breaks ? QStringLiteral("\r\n") : QStringLiteral(" "));
    if (!comments.isEmpty())
        text += QStringLiteral("///") + comments;
    // Comments stand last, so an overlong text loses their end first.
    return text.left(PSW_Owner_Len);
}

// The date is taken by position, the rest by the length of each run of slashes: "/Ann//555///x"
// gives runs of 1, 2 and 3, so name "Ann", phone "555" and comments "x". The next slash ends a
// field whatever it was meant for, and a run of four or more has its text dropped.
PSW_Owner PSW_Split_Owner_Text(const QString& owner_text)
{
    PSW_Owner owner;
    owner.Date = owner_text.left(PSW_Date_Len);
    const QString rest = owner_text.mid(PSW_Date_Len);
    qsizetype i = 0;
    while (i < rest.size()) {
        if (rest[i] != QLatin1Char('/')) {
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (i < rest.size() && rest[i] == QLatin1Char('/')) {
            ++run;
            ++i;
        }
        qsizetype end = rest.indexOf(QLatin1Char('/'), i);
        if (end < 0)
            end = rest.size();
        QString field = rest.mid(i, end - i);
        i = end;
        if (run == 1)
            owner.Name = field;
        else if (run == 2)
            owner.Phone = field;
        else if (run == 3)
            owner.Comments = field.remove(QLatin1Char('\r'));
    }
    return owner;
}

// With a name of 4 and a phone of 7 characters, 4 + 1 and 7 + 2 are used, which leaves 46 - 14 =
// 32.
int PSW_Free_Chars(const PSW_Owner& owner)
{
    const int used = Field_Used(owner, PSW_Field::Name) + Field_Used(owner, PSW_Field::Phone)
                   + Field_Used(owner, PSW_Field::Comments);
    return std::max(0, PSW_Owner_Rest_Len - used);
}

bool PSW_Owner_Fits(const PSW_Owner& owner)
{
    return Field_Used(owner, PSW_Field::Name) + Field_Used(owner, PSW_Field::Phone)
               + Field_Used(owner, PSW_Field::Comments)
           <= PSW_Owner_Rest_Len;
}

int PSW_Field_Max(const PSW_Owner& owner, PSW_Field field)
{
    int others = 0;
    for (const PSW_Field f : {PSW_Field::Name, PSW_Field::Phone, PSW_Field::Comments})
        if (f != field)
            others += Field_Used(owner, f);
    // The field's own separator is taken off even while the field is empty, since its first
    // character brings the separator along. Beside a phone of 7 characters and no comments, a name
    // may have 46 - 9 - 1 = 36.
    return std::max(0, PSW_Owner_Rest_Len - others - Separator(field));
}

PSW_Record PSW_Build_Record(const QString& password, const QString& owner_text)
{
    PSW_Record record;
    Fill(password, record.data(), PSW_Password_Len);
    Fill(owner_text, record.data() + PSW_Password_Len, PSW_Owner_Len);
    return record;
}

void PSW_Read_Record(const std::uint8_t* record, QString& password, QString& owner_text)
{
    password = Bytes_To_Text(record, PSW_Password_Len);
    owner_text = Bytes_To_Text(record + PSW_Password_Len, PSW_Owner_Len);
}

QString PSW_Owner_Display(const QStringList& captions, const PSW_Owner& owner)
{
    const QString name_caption = captions.value(0);
    const QString phone_caption = captions.value(1);
    const QString date_caption = captions.value(2);
    const QString comm_caption = captions.value(3);
    const int L = int(std::max({name_caption.size(), phone_caption.size(), date_caption.size(), comm_caption.size()}));
    if (L == 0)
        return {};
    const int V = int(std::max({owner.Name.size(), owner.Phone.size(), owner.Date.size()}));
    const bool fits = L + 3 + V <= Memo_Width;
    // W is the column where values begin; half the spare width goes before the captions, 42 being
    // the line less " : ". With L = 8 and V = 20, W is 11 + 14 / 2 = 18. When caption and value
    // cannot share a line, W becomes 46, which makes room below 0 and sends comments to the
    // unaligned branch.
    const int W = L + V + 3 > Memo_Width ? Memo_Width + 1 : L + 3 + (42 - L - V) / 2;
    QStringList lines;
    const auto line = [&](const QString& caption, const QString& value) {
        return Pad_Right(Pad_Left(caption + QStringLiteral(" : "), W) + value, Memo_Width);
    };
    const std::pair<const QString*, const QString*> rows[] = {
        {&name_caption, &owner.Name}, {&phone_caption, &owner.Phone}, {&date_caption, &owner.Date}};
    for (const auto& [caption, raw] : rows) {
        const QString value = raw->trimmed();
        if (value.isEmpty())
            continue;
        lines << (fits ? line(*caption, value) : *caption + QStringLiteral(" : ") + value);
    }
    const QString comments = owner.Comments.trimmed();
    if (!comments.isEmpty()) {
        // One more than the characters left after column W, because the comparisons below are
        // strict: W = 18 gives 28, so up to 27 characters fit.
        const int room = Memo_Width + 1 - W;
        const QStringList parts = comments.split(QLatin1Char('\n'));
        if (comments.size() < room) {
            lines << line(comm_caption, comments);
        } else {
            const QString& first = parts.first();
            if (first.size() < room) {
                lines << line(comm_caption, first);
            } else if (W + V > Memo_Width) {
                lines << comm_caption + QStringLiteral(" : ") + first;
            } else {
                lines << Pad_Right(Pad_Left(comm_caption + QStringLiteral(" : "), W), Memo_Width);
                lines << first;
            }
            for (qsizetype i = 1; i < parts.size(); ++i) {
                QString centred = parts[i];
                while (centred.size() < Memo_Width)
                    centred = QLatin1Char(' ') + centred + QLatin1Char(' ');
                lines << centred;
            }
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString PSW_Title_Text(const QString& base, bool with_owner, const QString& name_caption, const QString& name)
{
    if (!with_owner)
        return base;
    return base + QString(Title_Gap, QLatin1Char(' ')) + name_caption + QStringLiteral(" - ") + name;
}

bool PSW_Title_With_Owner()
{
    return PSW_Feature_On && Main_Shown && !PSW_Owner_Fields.Name.isEmpty();
}

void PSW_Apply_Access()
{
    // Set before the host is called; PSW_Feature_Changed reads it to tell whether there is a lock
    // to lift.
    PSW_Lock_Applied = true;
    PSW_Host_Get().Apply_Lock(PSW_Access);
}

void PSW_Feature_Changed(bool on)
{
    PSW_Feature_On = on;
    // A late answer could otherwise lock the pages of an ECU that has no password feature.
    if (!on)
        PSW_Lookup_Cancel();
    if (!on && PSW_Lock_Applied && !PSW_Access) {
        PSW_Access = true;
        PSW_Apply_Access();
    }
}

namespace {

// The ECU's password is remembered or not: access, the fields, the lock and,
// without access, the window.
void Looked_Up(bool found)
{
    PSW_Access = found;
    PSW_Host_Get().Show_Fields(found);
    PSW_Apply_Access();
    if (!found)
        PSW_Host_Get().Show_Window();
}

}  // namespace

void PSW_Lookup_Cancel()
{
    // Both are needed: the flag stops an answer when nothing is awaited, the serial stops an old
    // answer while a newer lookup waits.
    Lookup_Waiting = false;
    ++Lookup_Serial;
}

bool PSW_Lookup_Waiting()
{
    return Lookup_Waiting;
}

void PSW_Unpack(const std::uint8_t* record)
{
    PSW_Lookup_Cancel();
    QString owner_text;
    PSW_Read_Record(record, PSW_Password, owner_text);
    // A record without a password keeps the date already in the fields and empties the rest; with
    // a password, the date comes from the record.
    const QString date = PSW_Owner_Fields.Date;
    PSW_Owner_Fields = {};
    PSW_Owner_Fields.Date = date;
    if (!PSW_Password.isEmpty())
        PSW_Owner_Fields = PSW_Split_Owner_Text(owner_text);
    if (PSW_Password.isEmpty()) {
        PSW_Access = true;
        PSW_Host_Get().Show_Fields(false);
        PSW_Apply_Access();
        if (Settings && Settings->CheckPassword)
            PSW_Host_Get().Show_Window();
        return;
    }
    // Taken after the cancel above, so it belongs to this record alone. An answer arriving inside
    // the call finds Lookup_Waiting clear and is ignored; the returned value decides then.
    const int serial = Lookup_Serial;
    const PSW_Lookup found = PSW_Remembered_Find(PSW_Password, [serial](bool remembered) {
        if (!Lookup_Waiting || serial != Lookup_Serial)
            return;
        Lookup_Waiting = false;
        Looked_Up(remembered);
    });
    if (found != PSW_Lookup::Pending) {
        Looked_Up(found == PSW_Lookup::Found);
        return;
    }
    // Locked until the answer comes, without the window: a remembered password
    // opens the pages a moment later.
    Lookup_Waiting = true;
    PSW_Access = false;
    PSW_Host_Get().Show_Fields(false);
    PSW_Apply_Access();
}

void PSW_Save_To_File()
{
    if (PSW_Password.isEmpty())
        return;
    // Overwrites the global with the one-line form, so a write step run afterwards would send
    // comments without their line breaks.
    PSW_Owner_Text = PSW_Build_Owner_Text(PSW_Owner_Fields, false);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
    PSW_Remembered_Add(PSW_Password, stamp, PSW_Owner_Text);
}

void PSW_Clear()
{
    // Without this, an answer for the removed password could lock the pages again.
    PSW_Lookup_Cancel();
    PSW_Password.clear();
    PSW_Access = true;
    PSW_Owner_Fields = {};
    PSW_Host_Get().Show_Fields(true);
    PSW_Apply_Access();
}

bool PSW_Can_Send()
{
    // The first byte of the last sent frame is its class, which tells the family of the connected
    // ECU.
    return ECU_Connected && Sent_Buf[0] == Class_Script;
}

bool PSW_Can_Send_Or_Tell()
{
    if (PSW_Can_Send())
        return true;
    Show_Msg_OK(QStringLiteral("PSW_Not_Connected"), 1);
    return false;
}

void Register_PSW_Script_Steps(bool on)
{
    const auto step = [on](std::int32_t action, std::function<void()> f) {
        // An empty function takes the step away, so the same list serves both registering and
        // removing.
        Register_Script_Action(action, on ? std::move(f) : std::function<void()>{});
    };
    // Has to run before action 80, which takes its frame length from Block_Quantity: 64 record
    // bytes and 3 more, 67.
    step(79, [] { Block_Quantity = PSW_Write_Frame_Len; });
    step(80, [] {
        const PSW_Record record = PSW_Build_Record(PSW_Password, PSW_Owner_Text);
        Sending_Buf[0] = Sent_Buf[0];
        Sending_Buf[1] = Cmd_PSW_Write;
        std::copy(record.begin(), record.end(), Sending_Buf + 2);
        Sending_Quantity = Block_Quantity;
        Receiv_Quantity = Write_Answer_Len;
        Send_Frame();
    });
    step(81, [] { Send_Data_2(Cmd_PSW_Read, PSW_Record_Len, PSW_Record_Len, PSW_Write_Frame_Len); });
    step(82, [] { PSW_Save_To_File(); });
    // The record follows the class and command bytes of the answer.
    step(83, [] { PSW_Unpack(Receiv_Buf + 2); });
    // The flag is read at each evaluation, so a feature change counts without registering again.
    Register_Script_Condition(211, on ? std::function<bool()>([] { return PSW_Feature_On; }) : std::function<bool()>{});
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/ecu_password", Unit,
    PSW_Password, PSW_Owner_Text, PSW_Access, PSW_Lock_Applied, PSW_Feature_On, PSW_Owner_Fields, Lookup_Waiting,
    Lookup_Serial);
// The host is a binding, not password state: it stands in a group of its own, and PSW_Reset leaves
// it bound.
ZELMAR_STATE_START_VALUES("config/ecu_password bindings", Binding,
    Bound_Host);
