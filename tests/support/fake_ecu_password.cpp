/*
 * Keeps the 64-byte password record behind one mutex: a '9' frame of the script class is answered
 * with it, and a full '8' block is logged, replaces it and is acknowledged with an empty frame.
 */
#include "support/fake_ecu_password.h"

#include <algorithm>

namespace test_support {

Bytes Fake_ECU_Password::Record_Of(const std::string& password, const std::string& owner_text)
{
    Bytes record(Record_Len, 0xFF);
    std::copy_n(password.begin(), std::min<std::size_t>(password.size(), 8), record.begin());
    std::copy_n(owner_text.begin(), std::min<std::size_t>(owner_text.size(), Record_Len - 8), record.begin() + 8);
    return record;
}

Bytes Fake_ECU_Password::Record() const
{
    std::lock_guard lock(mutex_);
    return record_;
}

void Fake_ECU_Password::Set_Record(const Bytes& record)
{
    std::lock_guard lock(mutex_);
    record_ = record;
    // Pads a short record with 0xFF and cuts a long one, because Respond copies 64 bytes into it
    // without resizing.
    record_.resize(Record_Len, 0xFF);
}

std::vector<Bytes> Fake_ECU_Password::Writes() const
{
    std::lock_guard lock(mutex_);
    return writes_;
}

std::optional<Bytes> Fake_ECU_Password::Respond(std::uint8_t cls, const Bytes& frame)
{
    std::lock_guard lock(mutex_);
    if (cls != Class_Script)
        return std::nullopt;
    if (frame[1] == '9')
        return Make_Frame(cls, '9', record_);
    // The block as announced: [class, '8', 64 record bytes, sum].
    if (frame.size() != Record_Len + 3)
        return std::nullopt;
    writes_.push_back(frame);
    // Skips class and command and stops before the sum.
    std::copy(frame.begin() + 2, frame.begin() + 2 + Record_Len, record_.begin());
    return Make_Frame(cls, '8');
}

}  // namespace test_support
