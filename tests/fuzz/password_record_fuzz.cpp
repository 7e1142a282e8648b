// The ECU's password record as any ECU may answer it, through the script step
// that unpacks it (the lookup finds no remembered password in the fuzz
// folder), its owner text split into the window's fields and shown, and the
// record written back by the write step: what the record carries comes back
// byte for byte (0xFF bytes only end its texts), and fields that fit come
// back from the owner text they make.
//
// Input: one head byte (the captions' lengths), then the 64 record bytes
// (padded with 0xFF), then caption text.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_target.h"
#include "config/ecu_password.h"
#include "fuzz_input.h"
#include "fuzz_work_folder.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/script_actions.h"
#include "platform/code_page.h"

namespace fuzz_password_record {

namespace {

struct Recording_Host : PSW_Host {
    int Windows = 0;
    bool Access = true;
    void Show_Window() override { ++Windows; }
    void Apply_Lock(bool access) override { Access = access; }
};

// The record as its texts carry it: each part's bytes other than 0xFF to the front.
PSW_Record Compacted(const std::uint8_t* record)
{
    PSW_Record out;
    out.fill(0xFF);
    for (const auto& [from, count] : {std::pair{0, PSW_Password_Len}, std::pair{PSW_Password_Len, PSW_Owner_Len}}) {
        int to = from;
        for (int i = from; i < from + count; ++i)
            if (record[i] != 0xFF)
                out[std::size_t(to++)] = record[i];
    }
    return out;
}

}  // namespace

ZELMAR_FUZZ_TARGET(password_record)(const std::uint8_t* data, std::size_t size)
{
    static Fuzz_Work_Folder folder("password_record", 1);
    static Recording_Host host;
    static const bool bound = (Set_PSW_Host(&host), Register_PSW_Script_Steps(true), true);
    (void)bound;
    const Fuzz_Input<1> in(data, size);
    std::uint8_t record[PSW_Record_Len];
    std::memset(record, 0xFF, sizeof record);
    const std::size_t taken = std::min<std::size_t>(in.Rest_Size, PSW_Record_Len);
    if (taken > 0)
        std::memcpy(record, in.Rest, taken);
    const QString caption_text = Decode_Text(
        taken > 0 ? QByteArray(reinterpret_cast<const char*>(in.Rest + taken), qsizetype(in.Rest_Size - taken))
                  : QByteArray(),
        Code_Page::Windows_1251);

    // Action 83 on the '9' answer.
    PSW_Reset();
    host = Recording_Host{};
    PSW_Feature_On = true;
    Sent_Buf[0] = Class_Script;
    std::memcpy(Receiv_Buf + 2, record, PSW_Record_Len);
    Do_Script_Action(83);
    if (PSW_Password.size() > PSW_Password_Len || PSW_Lookup_Waiting())
        std::abort();
    // Nothing is remembered here: a password locks and shows the window, none opens.
    if (PSW_Access != PSW_Password.isEmpty() || host.Access != PSW_Access || host.Windows != (PSW_Access ? 0 : 1))
        std::abort();

    QString password, owner_text;
    PSW_Read_Record(record, password, owner_text);
    if (password != PSW_Password || owner_text.size() > PSW_Owner_Len)
        std::abort();
    const PSW_Owner owner = PSW_Split_Owner_Text(owner_text);
    if (!PSW_Password.isEmpty() && !(owner == PSW_Owner_Fields))
        std::abort();

    // Shown: any captions, any fields.
    QStringList captions;
    qsizetype at = 0;
    for (int i = 0; i < 4; ++i) {
        const qsizetype n = (in.Head[0] >> (2 * i)) & 3 ? qsizetype(((in.Head[0] >> (2 * i)) & 3) * 7) : 0;
        captions << caption_text.mid(at, n);
        at += n;
    }
    PSW_Owner_Display(captions, owner);
    if (PSW_Free_Chars(owner) < 0)
        std::abort();
    for (const PSW_Field field : {PSW_Field::Name, PSW_Field::Phone, PSW_Field::Comments})
        if (PSW_Field_Max(owner, field) < 0)
            std::abort();

    // Written back by actions 79 and 80: the record as its texts carry it.
    PSW_Owner_Text = owner_text;
    Do_Script_Action(79);
    Sending_Ready = 0;
    Do_Script_Action(80);
    const PSW_Record expected = Compacted(record);
    if (!Sending_Ready || Sending_Quantity != PSW_Write_Frame_Len || Sending_Buf[0] != Class_Script
        || Sending_Buf[1] != Cmd_PSW_Write || std::memcmp(Sending_Buf + 2, expected.data(), PSW_Record_Len) != 0
        || Sending_Buf[PSW_Write_Frame_Len - 1] != Frame_Sum(Sending_Buf, PSW_Write_Frame_Len - 1))
        std::abort();
    if (PSW_Build_Record(password, owner_text) != expected)
        std::abort();

    // Fields that fit beside a whole date come back from the text they make.
    if (owner.Date.size() == PSW_Date_Len && PSW_Owner_Fits(owner)) {
        PSW_Owner trimmed = owner;
        trimmed.Comments = owner.Comments.trimmed();
        const QString text = PSW_Build_Owner_Text(owner, true);
        if (text.size() > PSW_Owner_Len || !(PSW_Split_Owner_Text(text) == trimmed))
            std::abort();
    }
    return 0;
}

}  // namespace fuzz_password_record
