// Tests of the fake ECU itself, from the program's side of the pseudo-terminal
// with plain POSIX calls, so they stand on their own.
#include "support/fake_ecu.h"
#include "support/fake_ecu_identity.h"
#include "support/pty_line.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace test_support {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The two exchanges differ in content and length, so a test can tell which answer came: Answer_1
// is 35 23 10 20 88 in hex (5 bytes), Answer_2 is 35 24 30 89 (4 bytes).
const Bytes Request_1 = Make_Frame(Class_Chain, '#', {'#', '#'});
const Bytes Answer_1 = Make_Frame(Class_Chain, '#', {0x10, 0x20});
const Bytes Request_2 = Make_Frame(Class_Chain, '$', {'$', '$'});
const Bytes Answer_2 = Make_Frame(Class_Chain, '$', {0x30});

// Takes a by value, so the shared constants can be passed as the first part and stay unchanged.
Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Fake_ECU_Test : public ::testing::Test {
protected:
    // Only '#' and '$' of the chain class get a responder here; a test that needs another command
    // to be answered adds its own.
    Fake_ECU_Test()
    {
        ecu.On(Class_Chain, '#', [](const Bytes&) { return Answer_1; });
        ecu.On(Class_Chain, '$', [](const Bytes&) { return Answer_2; });
    }

    Fake_ECU ecu;
};

// The last byte is the sum of all bytes before it, modulo 256: 0x35 + 3 * 0x21 = 0x98 for the
// first case, 0xFF + 0x02 = 0x101, sent as 0x01, for the last.
TEST(Fake_ECU_Frame, Sum_And_Make_Frame)
{
    struct Case {
        Bytes frame;
        Bytes expected;
    };
    const Case cases[] = {
        {Make_Frame(Class_Chain, '!', {'!', '!'}), {0x35, '!', '!', '!', 0x98}},
        {Make_Frame(Class_Script, '!', {'!', '!'}), {0x17, '!', '!', '!', 0x7A}},
        {Make_Frame(Class_Chain, 0x22, {0, 2}), {0x35, 0x22, 0, 2, 0x59}},
        {Make_Frame(0xFF, 0x02), {0xFF, 0x02, 0x01}},  // wraps modulo 256
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.frame, c.expected);
}

TEST_F(Fake_ECU_Test, Answers_By_Responder_Then_By_On_Any)
{
    // Echoes only class and command, a 3-byte frame. Request_1 must still get the 5 bytes of
    // Answer_1, which shows that a responder for the command goes before this one.
    ecu.On_Any([](const Bytes& req) { return Make_Frame(req[0], req[1]); });
    Line line(ecu.Port_Path());
    ASSERT_GE(line.Fd(), 0) << std::strerror(line.Open_Error());

    line.Write(Request_1);
    EXPECT_EQ(line.Read(Answer_1.size()), Answer_1);
    const Bytes clear = Make_Frame(Class_Chain, '&', {'&', '&'});
    line.Write(clear);
    EXPECT_EQ(line.Read(3), Make_Frame(Class_Chain, '&'));

    const auto got = ecu.Received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].bytes, Request_1);
    EXPECT_TRUE(got[0].sum_ok);
    EXPECT_EQ(got[1].bytes, clear);
    EXPECT_LE(got[0].time, got[1].time);
}

// Each request is recorded and gets no answer; the marker request sent after it
// must then get the first bytes on the line.
TEST_F(Fake_ECU_Test, Requests_Recorded_But_Not_Answered)
{
    struct Case {
        const char* name;
        Bytes request;
        bool sum_ok;
        std::function<void(Fake_ECU&)> setup;
    };
    const Case cases[] = {
        {"class of the other family", Make_Frame(Class_Script, '#', {'#', '#'}), true, {}},
        {"bad sum", {Class_Chain, '#', '#', '#', 0x00}, false, {}},
        {"no responder", Make_Frame(Class_Chain, '&', {'&', '&'}), true, {}},
        {"responder stays silent", Make_Frame(Class_Chain, '%', {'%', '%'}), true,
         [](Fake_ECU& e) { e.On(Class_Chain, '%', [](const Bytes&) { return std::nullopt; }); }},
        {"silence", Request_1, true, [](Fake_ECU& e) { e.Set_Silent(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake lives through all cases, so the log is emptied for the counts below to start at
        // zero.
        ecu.Clear_Received();
        if (c.setup)
            c.setup(ecu);
        Line line(ecu.Port_Path());
        line.Write(c.request);
        // The request must be taken while the case's setup still holds. Without the wait, the
        // silence could be lifted before the fake has seen Request_1, and it would be answered.
        ASSERT_TRUE(ecu.Wait_For_Frames(1, 2000));
        ecu.Set_Silent(false);
        line.Write(Request_2);
        // A wrongly sent answer to the first request would stand before these bytes and break the
        // comparison.
        EXPECT_EQ(line.Read(Answer_2.size()), Answer_2);

        const auto got = ecu.Received();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].bytes, c.request);
        EXPECT_EQ(got[0].sum_ok, c.sum_ok);
    }
}

// Request_1 meets the fault; Request_2, sent after the bytes expected before it,
// is answered normally. The whole stream must be exactly as listed.
TEST_F(Fake_ECU_Test, Each_Fault_Changes_One_Answer)
{
    // Answer_1 without its sum, 35 23 10 20: the whole of the short answer and the start of the
    // one with the wrong sum, which ends in 0x89 instead of 0x88.
    const Bytes body(Answer_1.begin(), Answer_1.end() - 1);
    // The command is inverted, 0x23 to 0xDC, but Make_Frame computes the sum afresh (0x41), so the
    // header is the only thing wrong with this frame.
    Bytes wrong_header = Make_Frame(Class_Chain, static_cast<std::uint8_t>(~'#'), {0x10, 0x20});
    struct Case {
        const char* name;
        Fault fault;
        Bytes before_request_2;
        Bytes after_request_2;
    };
    const Case cases[] = {
        {"drop", Fault::Drop, {}, Answer_2},
        {"wrong sum", Fault::Wrong_Sum, Join(body, {static_cast<std::uint8_t>(Answer_1.back() + 1)}), Answer_2},
        {"wrong header", Fault::Wrong_Header, wrong_header, Answer_2},
        {"short", Fault::Short, body, Answer_2},
        {"long", Fault::Long, Join(Answer_1, {0x00}), Answer_2},
        {"split", Fault::Split, Answer_1, Answer_2},
        {"half", Fault::Half, Bytes(Answer_1.begin(), Answer_1.begin() + 2), Answer_2},
        // The late answer does not hold back the next request's answer.
        {"late", Fault::Late, {}, Join(Answer_2, Answer_1)},
    };
    // Passed with every fault, though the checks below look at the gap for the split answer and
    // the delay for the late one only.
    const Fault_Options options{.gap_ms = 150, .delay_ms = 300};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ecu.Clear_Received();
        ecu.Clear_Sent();
        ecu.Queue_Fault(c.fault, options);
        Line line(ecu.Port_Path());

        line.Write(Request_1);
        // Makes sure Request_1 has met the fault before Request_2 is written. For a dropped or
        // late answer no bytes are expected here, so the read below could not serve as the wait.
        ASSERT_TRUE(ecu.Wait_For_Frames(1, 2000));
        EXPECT_EQ(line.Read(c.before_request_2.size()), c.before_request_2);
        line.Write(Request_2);
        EXPECT_EQ(line.Read(c.after_request_2.size()), c.after_request_2);
        // Nothing may follow the listed bytes, such as a second copy of the answer.
        EXPECT_TRUE(line.Drain(50).empty());

        const auto request_time = ecu.Received().at(0).time;
        const auto sent = ecu.Sent();
        if (c.fault == Fault::Split) {
            // Two pieces of Answer_1, cut after 2 of its 5 bytes, and then Answer_2 make three
            // entries.
            ASSERT_EQ(sent.size(), 3u);
            EXPECT_EQ(sent[0].bytes, Bytes(Answer_1.begin(), Answer_1.begin() + 2));
            EXPECT_EQ(sent[1].bytes, Bytes(Answer_1.begin() + 2, Answer_1.end()));
            EXPECT_GE(sent[1].time - request_time, std::chrono::milliseconds(options.gap_ms));
        }
        if (c.fault == Fault::Late) {
            ASSERT_EQ(sent.size(), 2u);
            // Entry 1 is the late Answer_1, as Answer_2 has overtaken it. Its time is taken from
            // the arrival of Request_1, not from the test's own write, so a slow test thread can't
            // spoil the bound.
            EXPECT_GE(sent[1].time - request_time, std::chrono::milliseconds(options.delay_ms));
        }
    }
}

// Paced, the line carries one piece at a time; an answer that holds the later
// ones goes out before them, whole, however late.
TEST_F(Fake_ECU_Test, Answers_Follow_One_Another_On_A_Paced_Line)
{
    // Bytes that belong to no answer, put on the line before the requests, so both answers have to
    // queue behind them.
    const Bytes noise(20, 0xA5);
    struct Case {
        const char* name;
        std::optional<Fault> fault;
        bool noise_first;
        Bytes stream;
    };
    const Case cases[] = {
        {"late, holding the next", Fault::Late, false, Join(Answer_1, Answer_2)},
        {"split, holding the next", Fault::Split, false, Join(Answer_1, Answer_2)},
        {"noise going out", std::nullopt, true, Join(Join(noise, Answer_1), Answer_2)},
    };
    ecu.Set_Pacing(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ecu.Clear_Received();
        // With holds_later set, Answer_2 must wait for the delayed rest of Answer_1. In the test
        // above, without it, the late answer came second.
        if (c.fault)
            ecu.Queue_Fault(*c.fault, {.gap_ms = 100, .delay_ms = 150, .holds_later = true});
        Line line(ecu.Port_Path());
        if (c.noise_first)
            ecu.Send_Raw(noise);
        // Both requests go out in one write, so the second is already waiting while the first
        // answer is held up.
        line.Write(Join(Request_1, Request_2));
        EXPECT_EQ(line.Read(c.stream.size()), c.stream);
        EXPECT_TRUE(line.Drain(50).empty());
    }
}

// Each request takes one fault from the front of the queue: a wrong sum, then a missing sum, and
// with the queue empty the third answer is whole again.
TEST_F(Fake_ECU_Test, Faults_Are_Used_Up_In_Order)
{
    ecu.Queue_Fault(Fault::Wrong_Sum);
    ecu.Queue_Fault(Fault::Short);
    Line line(ecu.Port_Path());
    const Bytes body(Answer_1.begin(), Answer_1.end() - 1);

    line.Write(Request_1);
    EXPECT_EQ(line.Read(5), Join(body, {static_cast<std::uint8_t>(Answer_1.back() + 1)}));
    line.Write(Request_1);
    EXPECT_EQ(line.Read(4), body);
    line.Write(Request_1);
    EXPECT_EQ(line.Read(5), Answer_1);
}

TEST_F(Fake_ECU_Test, Cuts_Requests_By_Length_And_Resynchronises)
{
    Line line(ecu.Port_Path());

    // A request that arrives in two writes is still one frame.
    line.Write(Bytes(Request_1.begin(), Request_1.begin() + 2));
    // Far shorter than the 300 ms pause used below to end a fragment, so the two parts are still
    // joined into one request.
    std::this_thread::sleep_for(10ms);
    line.Write(Bytes(Request_1.begin() + 2, Request_1.end()));
    EXPECT_EQ(line.Read(Answer_1.size()), Answer_1);

    // A fragment followed by a pause is garbage and does not shift the next frame.
    line.Write({0x35, 0x01, 0x02});
    // Long enough for the fake to give up the 3 bytes. If it kept them, the first 2 bytes of
    // Request_2 would complete a 5-byte frame and the rest would be out of step.
    std::this_thread::sleep_for(300ms);
    line.Write(Request_2);
    EXPECT_EQ(line.Read(Answer_2.size()), Answer_2);

    // Two frames written in one go, lengths told by the rule.
    ecu.Set_Length_Rule([](const Bytes& prefix) -> std::size_t { return prefix[1] == '2' ? 8 : 5; });
    // Class, command, 5 data bytes and sum make the 8 bytes the rule gives for '2'. Nothing
    // answers this command, so the next bytes on the line are those of Answer_1.
    const Bytes block = Make_Frame(Class_Chain, '2', {1, 2, 3, 4, 5});
    line.Write(Join(block, Request_1));
    EXPECT_EQ(line.Read(Answer_1.size()), Answer_1);

    const auto got = ecu.Received();
    // Two requests, the block and the last request; the garbage fragment is not recorded as a
    // frame.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].bytes, Request_1);
    EXPECT_EQ(got[1].bytes, Request_2);
    EXPECT_EQ(got[2].bytes, block);
    EXPECT_TRUE(got[2].sum_ok);
    EXPECT_EQ(got[3].bytes, Request_1);
}

TEST_F(Fake_ECU_Test, Pulled_Cable_Hangs_Up_And_Plugged_Cable_Talks_Again)
{
    Line before(ecu.Port_Path());
    ASSERT_GE(before.Fd(), 0);
    before.Write(Request_1);
    EXPECT_EQ(before.Read(Answer_1.size()), Answer_1);

    ecu.Pull_Cable();
    // POLLHUP need not be asked for: poll reports it whatever the requested events are.
    pollfd p{before.Fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    EXPECT_TRUE(p.revents & POLLHUP);
    std::uint8_t byte = 0;
    // End of file and an error both count as a dead line, so either result passes.
    EXPECT_LE(::read(before.Fd(), &byte, 1), 0);
    EXPECT_EQ(::write(before.Fd(), Request_1.data(), Request_1.size()), -1);
    Line unplugged(ecu.Port_Path());
    EXPECT_EQ(unplugged.Fd(), -1);
    // The path itself is gone while the cable is out, as with an unplugged USB adapter whose
    // device node disappears.
    EXPECT_EQ(unplugged.Open_Error(), ENOENT);

    ecu.Plug_Cable();
    // Opens the port anew: the descriptor from before the pull has been hung up, and the test does
    // not expect it to come back.
    Line after(ecu.Port_Path());
    ASSERT_GE(after.Fd(), 0);
    after.Write(Request_1);
    EXPECT_EQ(after.Read(Answer_1.size()), Answer_1);
}

TEST_F(Fake_ECU_Test, Closing_And_Reopening_The_Port_Keeps_Talking)
{
    // The line is closed at the end of each round. On Linux the master side can read EIO once the
    // last slave is closed, and the fake has to carry on past that.
    for (int round = 0; round < 2; ++round) {
        Line line(ecu.Port_Path());
        line.Write(Request_1);
        EXPECT_EQ(line.Read(Answer_1.size()), Answer_1) << "round " << round;
    }
}

TEST_F(Fake_ECU_Test, Line_Starts_Raw_And_Shows_The_Programs_Settings)
{
    // Read before any program opens the port. Canonical mode would hold bytes back until a
    // newline, echo would return the requests as if they were answers, signal characters would
    // swallow bytes such as 0x03, and output processing could alter 0x0A.
    termios tio = ecu.Line_Settings();
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);

    Line line(ecu.Port_Path());
    ASSERT_EQ(::tcgetattr(line.Fd(), &tio), 0);
    ::cfsetspeed(&tio, B4800);
    tio.c_cflag |= CSTOPB;
    ASSERT_EQ(::tcsetattr(line.Fd(), TCSANOW, &tio), 0);
    // The change was made at the program's end; reading it back through the fake shows that both
    // ends share one set of line settings.
    const termios seen = ecu.Line_Settings();
    EXPECT_EQ(::cfgetospeed(&seen), static_cast<speed_t>(B4800));
    EXPECT_TRUE(seen.c_cflag & CSTOPB);
}

TEST_F(Fake_ECU_Test, Pacing_Takes_Wire_Time)
{
    ECU_Identity id;
    id.name = "Kestra";
    id.version = "2.30";
    Identify_As(ecu, Class_Chain, id);
    ecu.Set_Pacing(true);
    Line line(ecu.Port_Path());

    // The clock starts before the request is written, so the time for the request can only add to
    // the measured span and the lower bound still holds.
    const auto start = Clock::now();
    line.Write(Make_Frame(Class_Chain, '!', {'!', '!'}));
    Clock::time_point end;
    EXPECT_EQ(line.Read(43, 2000, &end), Chain_Probe_Answer(id));
    // 43 bytes at 9600 8N1 take about 45 ms; only the lower bound is safe.
    EXPECT_GE(end - start, 40ms);
}

// A line as a real ECU and a USB adapter make it: the answer begins only after
// the ECU's turn, and comes in the adapter's frames, a few bytes each, not a byte
// at a time. Only bounds a loaded machine keeps: later, and in fewer pieces.
TEST_F(Fake_ECU_Test, A_Line_With_A_Turn_And_Adapter_Frames_Answers_Later_In_Pieces)
{
    ECU_Identity id;
    Identify_As(ecu, Class_Chain, id);
    ecu.Set_Pacing(true);
    ecu.Set_Line_Delivery(10ms, 20ms);
    Line line(ecu.Port_Path());

    const auto start = Clock::now();
    line.Write(Make_Frame(Class_Chain, '!', {'!', '!'}));
    const Bytes expected = Chain_Probe_Answer(id);
    Bytes got;
    int pieces = 0;
    // The 2 s limit turns a missing or short answer into a failed comparison below instead of an
    // endless loop.
    while (got.size() < expected.size() && Clock::now() - start < 2s) {
        pollfd pfd{line.Fd(), POLLIN, 0};
        if (::poll(&pfd, 1, 100) <= 0)
            continue;
        // Larger than the 43-byte answer, so one read never splits what is waiting. A slow reader
        // may find several frames merged, which only lowers the count of pieces.
        std::uint8_t buf[64];
        const ssize_t n = ::read(line.Fd(), buf, sizeof buf);
        if (n > 0) {
            got.insert(got.end(), buf, buf + n);
            ++pieces;
        }
    }
    EXPECT_EQ(got, expected);
    // 5 + 43 bytes at 9600 8N1 take 50 ms, and the ECU's turn comes on top.
    EXPECT_GE(Clock::now() - start, 60ms);
    // 45 ms of answer in frames of 20 ms: at most four pieces.
    EXPECT_LE(pieces, 4);
}

TEST_F(Fake_ECU_Test, Send_Raw_Puts_Bytes_On_The_Line)
{
    Line line(ecu.Port_Path());
    // Sent without any request, and logged as a single entry with the bytes unchanged, with no sum
    // added.
    ecu.Send_Raw({0xAA, 0x55, 0x00});
    EXPECT_EQ(line.Read(3), (Bytes{0xAA, 0x55, 0x00}));
    ASSERT_EQ(ecu.Sent().size(), 1u);
    EXPECT_EQ(ecu.Sent()[0].bytes, (Bytes{0xAA, 0x55, 0x00}));
}

TEST(Fake_ECU_Identity, Answers_Have_The_Layout_Of_Each_Family)
{
    ECU_Identity id;
    id.name = "Kestra";
    id.date = "2011.04.26";
    id.version = "2.30";
    id.protocol_level = 7;
    id.work_gas = 0x012345;
    id.block_len_data = 40;

    const Bytes chain = Chain_Probe_Answer(id);
    ASSERT_EQ(chain.size(), 43u);
    EXPECT_EQ(chain[2], 40);
    // The counter takes three bytes, high byte first: 0x012345 becomes 01 23 45.
    EXPECT_EQ(Bytes(chain.begin() + 6, chain.begin() + 9), (Bytes{0x01, 0x23, 0x45}));
    // The name field is 15 characters wide here and 16 in the script family's answer below, filled
    // with spaces in both.
    EXPECT_EQ(std::string(chain.begin() + 12, chain.begin() + 27), "Kestra         ");
    EXPECT_EQ(chain[27], 7);
    EXPECT_EQ(std::string(chain.begin() + 28, chain.begin() + 38), "2011.04.26");
    EXPECT_EQ(std::string(chain.begin() + 38, chain.begin() + 42), "2.30");
    EXPECT_EQ(chain.back(), Sum_Of(Bytes(chain.begin(), chain.end() - 1)));

    // The gas-accident counter grows to a word from firmware 4.00.
    struct Case {
        const char* version;
        std::size_t id_length;
    };
    // The last version before the change, the first one with it and a later one, so a limit that
    // is off by one shows up.
    for (const Case c : {Case{"3.99", 46}, Case{"4.00", 47}, Case{"8.10", 47}}) {
        SCOPED_TRACE(c.version);
        id.version = c.version;
        id.block_len_cyl = 6;
        id.gas_accidents = 0x0102;
        const Bytes answer = Script_ID_Answer(id);
        ASSERT_EQ(answer.size(), c.id_length);
        // The probe announces the length of the identification without class, command and sum: 43
        // for the 46-byte answer, 44 for the 47-byte one.
        EXPECT_EQ(Script_Probe_Answer(id), Make_Frame(Class_Script, '!', {static_cast<std::uint8_t>(c.id_length - 3)}));
        EXPECT_EQ(answer[2], 7);
        EXPECT_EQ(std::string(answer.begin() + 3, answer.begin() + 19), "Kestra          ");
        EXPECT_EQ(std::string(answer.begin() + 29, answer.begin() + 33), c.version);
        EXPECT_EQ(Bytes(answer.begin() + 33, answer.begin() + 36), (Bytes{0x01, 0x23, 0x45}));
        EXPECT_EQ(answer[39], 40);
        EXPECT_EQ(answer[42], 6);
        EXPECT_EQ(answer[44], 0x02);
        // The counter 0x0102 goes low byte first, 02 at 44 and 01 at 45. In the 46-byte answer
        // only the low byte is sent and position 45 already holds the sum.
        if (c.id_length == 47) {
            EXPECT_EQ(answer[45], 0x01);
        }
        EXPECT_EQ(answer.back(), Sum_Of(Bytes(answer.begin(), answer.end() - 1)));
    }
}

TEST(Fake_ECU_Identity, Script_Family_ECU_Answers_Probe_And_Identification_Only)
{
    Fake_ECU ecu;
    ECU_Identity id;
    Identify_As(ecu, Class_Script, id);
    Line line(ecu.Port_Path());

    line.Write(Make_Frame(Class_Chain, '!', {'!', '!'}));
    // Written right after the chain probe, which must stay unanswered: the first bytes read have
    // to be the script family's answer.
    line.Write(Make_Frame(Class_Script, '!', {'!', '!'}));
    EXPECT_EQ(line.Read(4), Script_Probe_Answer(id));
    line.Write(Make_Frame(Class_Script, '0', {'0', '0'}));
    EXPECT_EQ(line.Read(Script_ID_Answer(id).size()), Script_ID_Answer(id));
    // The ignored chain probe is counted too.
    EXPECT_EQ(ecu.Received_Count(), 3u);
}

}  // namespace
}  // namespace test_support
