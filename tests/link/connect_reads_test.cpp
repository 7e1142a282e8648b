// The reads after connecting always complete, in both families: a request
// made while they run (a key) waits for them and goes out after; the petrol
// frame owed from a lost link goes first and every read follows it. The
// record then holds what the ECU holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "chain_script_fixture.h"
#include "config/configuration_defaults.h"
#include "link/request_codes.h"

namespace chain_test {
namespace {

enum class Early_Request {
    Key,          // a key queues the automatic mode while the reads run
    Petrol_Owed,  // the petrol frame lost with the last connection
};

struct Connect_Case {
    std::uint8_t cls;
    const char* version;
    Early_Request request;
};

void PrintTo(const Connect_Case& c, std::ostream* os)
{
    *os << (c.cls == Class_Chain ? "chain " : "script ") << c.version
        << (c.request == Early_Request::Key ? " key" : " petrol owed");
}

class Connect_Reads : public Exchange_Test, public ::testing::WithParamInterface<Connect_Case> {
protected:
    // What the record gives of every parameter the ECU holds, code by code.
    std::map<std::uint8_t, std::optional<Pair>> Record_Pairs(const Fake_ECU_Memory& memory) const
    {
        std::map<std::uint8_t, std::optional<Pair>> pairs;
        for (const auto& held : memory.Pairs())
            pairs[held.first] = Encoded(held.first, memory.Class());
        return pairs;
    }

    static void Record_Back_To_Defaults()
    {
        Configuration = Configuration_Class{};
        Configuration_Default();
        Configuration_Initial_Types();
        Configuration.Pressure_1_Bar = Pressure_1_Bar_Default;
        Inject_Factor.fill(Inject_Factor_100);
    }

    // Index of the first mode frame with this mode byte from index from on, or npos.
    std::size_t Mode_Frame(std::uint8_t mode, std::size_t from) const
    {
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i) {
            const Bytes& f = frames[i].bytes;
            if (f.size() == 5 && f[1] == test_support::Cmd_Mode && f[3] == mode)
                return i;
        }
        return std::string::npos;
    }
};

TEST_P(Connect_Reads, TheReadsAfterConnectingAllCompleteWhateverIsAskedMeanwhile)
{
    const Connect_Case& c = GetParam();
    Fake_ECU_Memory memory(c.cls, Identity_Of(c.cls, c.version));
    test_support::Seed_Off_Grid(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    const auto read = Record_Pairs(memory);  // what reads undisturbed give

    // The link goes; the record is back at its defaults, which the ECU does not hold.
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 5000));
    Record_Back_To_Defaults();
    ASSERT_NE(Record_Pairs(memory), read);
    if (c.request == Early_Request::Petrol_Owed)
        Petrol_Mode_Owed = true;
    const std::size_t from = fake.Received_Count();
    fake.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    if (c.request == Early_Request::Key) {
        ASSERT_TRUE(Queue_Pending_Command(Cmd_Automat_Mode));
    }
    const std::uint8_t mode = c.request == Early_Request::Key ? 2 : 1;

    EXPECT_TRUE(Wait_Until(
        [&] { return !Read_All_Data && Pending_Command == 0 && Mode_Frame(mode, from) != std::string::npos
                     && Polls_Since(Mode_Frame(mode, from)) >= 2; },
        10000))
        << Text_Of(Commands(c.cls, from));

    // Every read of the connection: all of them after the key's request;
    // the petrol owed goes first (the engine's safety), all of them after it.
    const auto frames = fake.Received();
    const std::size_t request = Mode_Frame(mode, from);
    ASSERT_NE(request, std::string::npos) << Text_Of(Commands(c.cls, from));
    for (const std::uint8_t block : {',', '$', '%', '\'', '(', '+'}) {
        std::size_t before = 0;
        std::size_t after = 0;
        for (std::size_t i = from; i < frames.size(); ++i)
            if (frames[i].bytes.size() >= 2 && frames[i].bytes[1] == block)
                ++(i < request ? before : after);
        if (c.request == Early_Request::Key)
            EXPECT_GE(before, 1u) << "no read '" << block << "' before the request: " << Text_Of(Commands(c.cls, from));
        else
            EXPECT_GE(after, 1u) << "no read '" << block << "' after petrol: " << Text_Of(Commands(c.cls, from));
    }
    if (c.request == Early_Request::Key) {
        std::size_t last_read = from;
        for (std::size_t i = from; i < frames.size(); ++i)
            if (frames[i].bytes.size() >= 2 && std::string(",$%'(+").find(char(frames[i].bytes[1])) != std::string::npos)
                last_read = i;
        EXPECT_GT(request, last_read) << Text_Of(Commands(c.cls, from));
    }
    EXPECT_EQ(Record_Pairs(memory), read);
    EXPECT_FALSE(Petrol_Mode_Owed);
    // "Receiving data" is gone from the status line.
    for (int i = 1; i <= Msg_Queue.Count; ++i)
        EXPECT_NE(Msg_Queue.Texts[static_cast<std::size_t>(i)], Lang_Text(QStringLiteral("Error_Receiv_Data_On")));
}

INSTANTIATE_TEST_SUITE_P(Families, Connect_Reads,
                         ::testing::Values(Connect_Case{Class_Script, Script_Firmware, Early_Request::Key},
                                           Connect_Case{Class_Script, Script_Firmware, Early_Request::Petrol_Owed},
                                           Connect_Case{Class_Chain, "2.20", Early_Request::Key},
                                           Connect_Case{Class_Chain, "2.20", Early_Request::Petrol_Owed}),
                         [](const auto& info) {
                             return std::string(info.param.cls == Class_Chain ? "Chain_" : "Script_")
                                    + (info.param.request == Early_Request::Key ? "Key" : "Petrol_Owed");
                         });

}  // namespace
}  // namespace chain_test
