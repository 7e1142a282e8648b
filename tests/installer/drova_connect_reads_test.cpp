// Drova connecting again to an ECU that holds values of its own: a key
// pressed while the reads after connecting run waits for them; the petrol
// frame owed from a cable pulled while gas was forced by hand goes first and
// the reads follow it. Either way every read is done, the record then holds
// what the ECU holds and "Receiving data" leaves the status line.
#include "drova_link_fixture.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

#include "config/configuration_defaults.h"
#include "frame/language.h"
#include "link/request_codes.h"
#include "link/status_messages.h"
#include "support/record_encoding.h"

namespace drova_test {
namespace {

using Pair = test_support::Fake_ECU_Memory::Pair;

class Drova_Connect_Reads : public Drova_Link_Test {
protected:
    // What the record gives of every parameter the ECU holds, code by code.
    std::map<std::uint8_t, std::optional<Pair>> Record_Pairs() const
    {
        std::map<std::uint8_t, std::optional<Pair>> pairs;
        for (const auto& held : memory->Pairs())
            pairs[held.first] = test_support::Record_Pair(held.first, Class_Script);
        return pairs;
    }

    // Index of the first mode frame with this mode byte from index from on, or npos.
    std::size_t Mode_Frame(std::uint8_t mode, std::size_t from) const
    {
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i) {
            const Bytes& f = frames[i].bytes;
            if (f.size() == 5 && f[1] == test_support::Cmd_Mode && (f[3] & 0x0F) == mode)
                return i;
        }
        return std::string::npos;
    }
};

TEST_F(Drova_Connect_Reads, The_Reads_After_Connecting_All_Complete_Whatever_Is_Asked_Meanwhile)
{
    const struct {
        const char* Name;
        std::function<void(TForm_DrovaGAS&)> Before_Pull;  // while connected
        std::function<void(TForm_DrovaGAS&)> Connected;    // as soon as the ECU is connected again
        std::uint8_t Mode;                                 // the mode frame the request sends
    } cases[] = {
        // Gas forced by hand when the cable goes: the window owes petrol.
        {"petrol owed", [](TForm_DrovaGAS&) { Gas_Forced_By_Hand = true; }, {}, 1},
        {"key G", {}, [](TForm_DrovaGAS& w) { QTest::keyClick(w.windowHandle(), Qt::Key_G); }, 2},
    };
    Make_ECU(Family{Class_Script, "4.30"});
    TForm_DrovaGAS& w = Make_Windows();
    test_support::Seed_Off_Grid(*memory, memory->Version());
    ASSERT_TRUE(Start_Connected());
    const auto read = Record_Pairs();  // what reads undisturbed give

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Before_Pull)
            c.Before_Pull(w);
        // The link goes; the record is back at its defaults, which the ECU does not hold.
        fake.Pull_Cable();
        ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 5000));
        EXPECT_EQ(Petrol_Mode_Owed, c.Mode == 1);
        Configuration = Configuration_Class{};
        Configuration_Default();
        ASSERT_NE(Record_Pairs(), read);
        const std::size_t from = fake.Received_Count();
        fake.Plug_Cable();
        ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 8000));
        if (c.Connected) {
            c.Connected(w);
            ASSERT_NE(Pending_Command, 0) << "the key queued nothing";
        }

        EXPECT_TRUE(Wait_Until(
            [&] {
                const std::size_t request = Mode_Frame(c.Mode, from);
                return !Read_All_Data && Pending_Command == 0 && request != std::string::npos
                       && Polls_Since(request) >= 2;
            },
            10000))
            << Commands_Since(from);

        // Every read of the connection: all of them before the key's request;
        // the petrol owed goes first (the engine's safety), all of them after it.
        const auto frames = fake.Received();
        const std::size_t request = Mode_Frame(c.Mode, from);
        ASSERT_NE(request, std::string::npos) << Commands_Since(from);
        std::size_t first_read = std::string::npos;
        std::size_t last_read = from;
        for (const char block : {',', '$', '%', '\'', '(', '+'}) {
            std::size_t at = std::string::npos;
            for (std::size_t i = from; i < frames.size(); ++i)
                if (frames[i].bytes.size() >= 2 && frames[i].bytes[1] == static_cast<std::uint8_t>(block)) {
                    at = i;
                    first_read = std::min(first_read, i);
                    last_read = std::max(last_read, i);
                }
            EXPECT_NE(at, std::string::npos) << "no read '" << block << "': " << Commands_Since(from);
        }
        if (c.Mode == 1)
            EXPECT_LT(request, first_read) << Commands_Since(from);
        else
            EXPECT_GT(request, last_read) << Commands_Since(from);
        EXPECT_EQ(Record_Pairs(), read);
        EXPECT_FALSE(Petrol_Mode_Owed);
        for (int i = 1; i <= Msg_Queue.Count; ++i)
            EXPECT_NE(Msg_Queue.Texts[static_cast<std::size_t>(i)], Lang_Text(QStringLiteral("Error_Receiv_Data_On")));
    }
}

}  // namespace
}  // namespace drova_test
