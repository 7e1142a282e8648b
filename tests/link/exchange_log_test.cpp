// The exchange-error log: the lines of each kind, the file it appends to,
// masked password frames, the timer-change entries, and the real link driver
// logging into it against the fake ECU.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>

#include <sys/stat.h>

#include "frame/work_paths.h"
#include "link/exchange_log.h"
#include "link_fixture.h"
#include "support/hang_guard.h"
#include "support/test_files.h"

namespace link_test {
namespace {

using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Fault;
using test_support::Wait_Until;

// Keeps what the log tells its window. Memo follows the clears and additions as a real memo would,
// Fields holds only the latest set, and the counters and Errors grow until a test resets them.
class Recording_View : public Exchange_Log_View {
public:
    // Counts each call whatever its argument, so a test sees how often the log asked and not what
    // it asked for.
    void Log_Window_Open(bool) override { ++Opens; }
    void Periodic_Steps_Stop() override { ++Stops; }
    void Show_Fields(const Exchange_Log_Fields& fields) override { Fields = fields; }
    void Memo_Clear() override { Memo.clear(); }
    void Memo_Add(const QString& line) override { Memo << line; }
    void Show_Write_Error(const QString& text) override { Errors << text; }

    int Opens = 0;
    int Stops = 0;
    Exchange_Log_Fields Fields;
    QStringList Memo;
    QStringList Errors;
};

// Copies to the start of the buffer only: bytes beyond the frame keep their old values and no
// length is stored. A test that depends on the length sets Sending_Quantity itself, and the buffer
// must be at least as long as the frame.
void Set_Frame(std::uint8_t* buf, const Bytes& bytes)
{
    std::copy(bytes.begin(), bytes.end(), buf);
}

// The file's lines (CRLF) after its first line, which holds the date and time.
QStringList Lines_After_Date(const QString& path)
{
    // Splitting leaves an empty piece after the last CRLF. An entry that ends in a blank line
    // therefore gives two empty strings: "Tx...", CRLF, CRLF becomes the Tx line, "" and "".
    QStringList lines = QString::fromLatin1(test_support::Read_Bytes(path)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty())
        lines.removeFirst();
    return lines;
}

// The log on its own: frame buffers set by hand, a driver that is never
// opened (its timers are what Check_Link_Timers reads).
class Exchange_Log_Test : public ::testing::Test {
protected:
    // The driver takes the port by reference, so the port is made first, and the log is attached
    // only once the driver exists. Settings is allocated when no earlier test has done so and then
    // put back to its defaults, so that no test inherits another's options.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Reset_Link_State();
        if (!Settings)
            Settings = new Settings_Class;
        *Settings = Settings_Class{};
        saved_work_dir = Work_Dir;
        // Everything the log writes lands in the temporary folder, which goes away with the
        // fixture. File() follows Work_Dir, so a test that changes Work_Dir also moves the file.
        Work_Dir = dir.path() + QLatin1Char('/');
        port = std::make_unique<TComPort>();
        driver = std::make_unique<Link_Driver>(*port, Short_Link_Timing());
        Register_Protocol_Families(*driver);
        Exchange_Log_Attach(*driver);
        Set_Exchange_Log_View(&view);
    }

    // Undoes the set-up from the outside in: the log lets go of the view and the driver before
    // either is destroyed, and the driver goes before the port it refers to.
    void TearDown() override
    {
        Set_Exchange_Log_View(nullptr);
        Exchange_Log_Detach();
        driver.reset();
        port.reset();
        Work_Dir = saved_work_dir;
        Reset_Link_State();
    }

    QString File() const { return Exchange_Log_File_Name(); }

    QTemporaryDir dir;
    QString saved_work_dir;
    std::unique_ptr<TComPort> port;
    std::unique_ptr<Link_Driver> driver;
    Recording_View view;
};

// One call of Log_Exchange_Error and the lines it must give. Sum, Last, Expected and Received are
// passed in that order; Sum is the calculated check sum and Last the byte received in its place,
// as in SumDiffers, where 57 h is set against 99 h.
struct Kind_Case {
    const char* Name;
    int Kind;
    Bytes Request;  // Sending_Buf and Sent_Buf
    Bytes Reply;    // Receiv_Buf
    int Sum;
    int Last;
    int Expected;
    int Received;
    QStringList Lines;
};

class Log_Kinds : public Exchange_Log_Test, public ::testing::WithParamInterface<Kind_Case> {};

// The last byte is the sum of those before it: 35 h + 3 * 21 h = 98 h here, and 35 h + 3 * 23 h =
// 9E h in the next frame.
const Bytes Probe{0x35, '!', '!', '!', 0x98};
const Bytes Live_Request{0x35, '#', '#', '#', 0x9E};

TEST_P(Log_Kinds, GiveTheirLinesInWindowAndFile)
{
    const Kind_Case& c = GetParam();
    // Both request buffers get the same bytes, so the expected text is the same whichever of them
    // a line is taken from.
    Set_Frame(Sending_Buf, c.Request);
    Set_Frame(Sent_Buf, c.Request);
    Set_Frame(Receiv_Buf, c.Reply);
    Sending_Quantity = std::uint8_t(c.Request.size());
    Log_Exchange_Error(c.Kind, c.Sum, c.Last, c.Expected, c.Received);

    // In the window an entry is its lines and one blank line; the full dumps go to the file alone.
    QStringList memo = c.Lines;
    memo << QString();
    EXPECT_EQ(view.Memo, memo);
    EXPECT_EQ(view.Opens, 1);

    QStringList file = c.Lines;
    // The file has the whole frame, while the lines above it show at most five bytes. In
    // WrongLength the window's Rx line stops after "35 21 01 02 03..." and the file's Rx line goes
    // on to all 12 bytes.
    file << QStringLiteral("Tx = %1 - ").arg(c.Request.size()) + Log_Frame_Dump(c.Request.data(), int(c.Request.size()));
    if (c.Received > 0)
        file << QStringLiteral("Rx = %1 - ").arg(c.Received) + Log_Frame_Dump(c.Reply.data(), c.Received);
    // The first empty string is the blank line that closes the entry, the second is what the split
    // leaves after the final CRLF.
    file << QString() << QString();
    EXPECT_EQ(Lines_After_Date(File()), file);
}

// Twelve bytes, more than the five a window line shows, so that the shortened form with "..." is
// covered.
const Bytes Short_Reply{0x35, '!', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// The header cases differ from the request in one byte each and carry a correct sum (17 h + 21 h +
// 1 = 39 h), so only that byte can be the reason given. WatchdogDone has no lines of its own: the
// window gets just the blank line and the file just the Tx dump.
INSTANTIATE_TEST_SUITE_P(
    Cases, Log_Kinds,
    ::testing::Values(
        Kind_Case{"WrongLength", 3, Probe, Short_Reply, 0, 10, 43, 12,
                  {QStringLiteral("The quantity of byte is not equal Rx & Tx"),
                   QStringLiteral("Expected byte = 43 d <> Receive byte = 12 d"),
                   QStringLiteral("Tx quantity : 5; Data :  35 21 21 21 98"),
                   QStringLiteral("Rx quantity : 12; Data :  35 21 01 02 03...")}},
        Kind_Case{"ClassDiffers", 2, Probe, {0x17, '!', 1, 0x39}, 0x39, 0x39, 4, 4,
                  {QStringLiteral("Not equally Rx & Tx buffers [1]"),
                   QStringLiteral("Rx buf [1] = 17 h <> Tx buf [1] = 35 h"),
                   QStringLiteral("Tx quantity : 5; Data :  35 21 21 21 98"),
                   QStringLiteral("Rx quantity : 4; Data :  17 21 01 39")}},
        Kind_Case{"CommandDiffers", 2, Probe, {0x35, '"', 1, 0x58}, 0x58, 0x58, 4, 4,
                  {QStringLiteral("Not equally Rx & Tx buffers [2]"),
                   QStringLiteral("Rx buf [2] = 22 h <> Tx buf [2] = 21 h"),
                   QStringLiteral("Tx quantity : 5; Data :  35 21 21 21 98"),
                   QStringLiteral("Rx quantity : 4; Data :  35 22 01 58")}},
        Kind_Case{"SumDiffers", 2, Probe, {0x35, '!', 1, 0x99}, 0x57, 0x99, 4, 4,
                  {QStringLiteral("Not equally KS"), QStringLiteral("Calc KS = 57 h <> Receive KS = 99 h"),
                   QStringLiteral("Tx quantity : 5; Data :  35 21 21 21 98"),
                   QStringLiteral("Rx quantity : 4; Data :  35 21 01 99")}},
        Kind_Case{"OtherClass", 1, {0x55, 'A', 'A', 'A', 0xD7}, {0x55, 'A', 0x96}, 0x96, 0x96, 3, 3,
                  {QStringLiteral("First transmitt command dont exist"), QStringLiteral("Sending_Buf[1] = 55 h"),
                   QStringLiteral("Tx quantity : 5; Data :  55 41 41 41 D7"),
                   QStringLiteral("Rx quantity : 3; Data :  55 41 96")}},
        Kind_Case{"TimeOut", 10, Live_Request, {}, 0, 0, 0, 0,
                  {QStringLiteral("Data are not transmission Tx"),
                   QStringLiteral("Quantity : 5; Data :  35 23 23 23 9E")}},
        Kind_Case{"Repeated", 11, Live_Request, {}, 0, 0, 0, 0,
                  {QStringLiteral("Repeated data transmission Tx"),
                   QStringLiteral("Quantity : 5; Data :  35 23 23 23 9E")}},
        Kind_Case{"WatchdogDone", 12, Live_Request, {}, 0, 0, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Exchange_Log_Test, OpeningEntryClearsTheWindowAndWritesTheDumpsOnly)
{
    // A line is put in the window beforehand, so an empty memo afterwards proves it was cleared
    // and not merely left unused.
    view.Memo << QStringLiteral("old");
    Set_Frame(Sending_Buf, Live_Request);
    Log_Exchange_Error(Log_Opened, 0, 0, 0, 0);
    EXPECT_TRUE(view.Memo.isEmpty());
    EXPECT_EQ(Lines_After_Date(File()),
              QStringList({QStringLiteral("Tx = 5 -  35 23 23 23 9E"), QString(), QString()}));
}

// A password record of the script family: password "SECRET12", owner text.
Bytes Password_Frame(std::uint8_t command)
{
    // Makes a frame of 67 bytes: class, command, 64 bytes of record and the sum. The text takes 29
    // of the 64 and the remaining 35 are filled with FF h.
    Bytes frame{Class_Script, command};
    const char record[] = "SECRET122024.01.01/Owner Name";
    for (int i = 0; i < 64; ++i)
        frame.push_back(i < int(std::strlen(record)) ? std::uint8_t(record[i]) : 0xFF);
    // Has to come last, since the sum covers all 66 bytes before it.
    frame.push_back(test_support::Sum_Of(frame));
    return frame;
}

TEST_F(Exchange_Log_Test, PasswordRecordIsNeverShownOrWritten)
{
    const Bytes write = Password_Frame('8');
    const Bytes answer = Password_Frame('9');
    // The start of the password as a dump would print it. Finding this text in any output means
    // the record was shown.
    const QString secret = Log_Frame_Dump(write.data() + 2, 4);  // " 53 45 43 52"

    // The record being written times out; the record read comes back with a
    // wrong sum, then cut short.
    Set_Frame(Sending_Buf, write);
    Sending_Quantity = std::uint8_t(write.size());
    Log_Exchange_Error(Log_Time_Out, 0, 0, 0, 0);
    // Only the record is starred. The class, the command and the sum stay readable, so the dump
    // still has 2 + 64 + 1 = 67 places.
    const QString masked_write = QStringLiteral(" 17 38") + QStringLiteral(" **").repeated(64)
                                 + Log_Frame_Dump(&write.back(), 1);
    EXPECT_EQ(view.Fields.Tx_Dump, masked_write);

    const Bytes read_request{Class_Script, '9', 64, 64, 0xD8};
    Set_Frame(Sending_Buf, read_request);
    Set_Frame(Sent_Buf, read_request);
    Sending_Quantity = 5;
    Set_Frame(Receiv_Buf, answer);
    Log_Exchange_Error(Log_Bad_Header_Or_Sum, 0x12, answer.back(), 67, 67);
    EXPECT_EQ(view.Fields.Rx_Dump,
              QStringLiteral(" 17 39") + QStringLiteral(" **").repeated(64) + Log_Frame_Dump(&answer.back(), 1));
    // Of the 20 bytes received, 2 are the header and the other 18 all belong to the record. No sum
    // has arrived, so the last byte must be starred too and not be taken for one.
    Log_Exchange_Error(Log_Wrong_Length, 0, answer[19], 67, 20);
    EXPECT_EQ(view.Fields.Rx_Dump, QStringLiteral(" 17 39") + QStringLiteral(" **").repeated(18));

    // A frame copied from the main window's fields.
    const Main_Frame_Texts texts{QStringLiteral("67"), Log_Frame_Dump(write.data(), 67), QStringLiteral("67"),
                                 Log_Frame_Dump(answer.data(), 67)};
    // These texts are handed over with the record in clear, so the log must mask a finished dump
    // as well as the bytes of its own buffers.
    Exchange_Log_Refresh(&texts);
    EXPECT_EQ(view.Fields.Tx_Dump, masked_write);
    EXPECT_FALSE(view.Fields.Rx_Dump.contains(secret));

    const QString file = QString::fromLatin1(test_support::Read_Bytes(File()));
    // Shows that masked dumps did reach the file; without it, an empty file would pass the next
    // check.
    EXPECT_TRUE(file.contains(QStringLiteral("**")));
    EXPECT_FALSE(file.contains(secret)) << file.toStdString();
    EXPECT_FALSE(view.Memo.join(QLatin1Char('\n')).contains(secret));
}

TEST_F(Exchange_Log_Test, EntriesAreAppendedToWhatTheFileHolds)
{
    test_support::Write_Bytes(File(), "kept from before\r\n");
    Set_Frame(Sending_Buf, Live_Request);
    Log_Exchange_Error(Log_Time_Out, 0, 0, 0, 0);
    Log_Exchange_Error(Log_Repeated, 0, 0, 0, 0);
    const QString text = QString::fromLatin1(test_support::Read_Bytes(File()));
    EXPECT_TRUE(text.startsWith(QStringLiteral("kept from before\r\n")));
    const auto first = text.indexOf(QStringLiteral("Data are not transmission Tx"));
    const auto second = text.indexOf(QStringLiteral("Repeated data transmission Tx"));
    // Being above 0 also rules out -1, the answer for text not found, and puts the entry behind
    // the older content.
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
}

TEST_F(Exchange_Log_Test, FailedWriteIsReportedOnceUntilAWriteSucceeds)
{
    // The work folder's place is taken by a file.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    // With an ordinary file where the folder should be, the log's path cannot be opened, whatever
    // rights the test runs with.
    test_support::Write_Bytes(blocked, "x");
    Work_Dir = blocked + QLatin1Char('/');
    Set_Frame(Sending_Buf, Live_Request);
    for (int i = 0; i < 3; ++i)
        Log_Exchange_Error(Log_Time_Out, 0, 0, 0, 0);
    ASSERT_EQ(view.Errors.size(), 1);
    EXPECT_TRUE(view.Errors[0].contains(QStringLiteral("ZK_TxRx.err")));
    EXPECT_EQ(view.Memo.count(QStringLiteral("Data are not transmission Tx")), 3);  // still shown

    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkdir(blocked));
    // One successful write ends the silence about errors. The path is then blocked again, and the
    // next failure must bring a second report.
    EXPECT_TRUE(Write_Exchange_Log());
    ASSERT_TRUE(QDir(blocked).removeRecursively());
    test_support::Write_Bytes(blocked, "x");
    Log_Exchange_Error(Log_Time_Out, 0, 0, 0, 0);
    EXPECT_EQ(view.Errors.size(), 2);
}

TEST_F(Exchange_Log_Test, TheLogIsWrittenOnlyIntoARegularFileAtItsOwnPath)
{
    // The link's answers go on while the log is written: a FIFO there must not
    // hold them (nor a reader that goes end the program), a link must not be
    // written through.
    std::signal(SIGPIPE, SIG_DFL);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString outside = home.filePath(QStringLiteral(".bashrc"));
    test_support::Write_Bytes(outside, "mine");
    Set_Frame(Sending_Buf, Live_Request);
    // Each step puts something other than a regular file at the log's path. An ASSERT inside a
    // lambda leaves only that lambda, so after a failed step the loop still goes on to its checks.
    const std::function<void()> places[] = {
        [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(File()).constData(), 0600), 0); },
        [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), File())); },
        [&] { ASSERT_TRUE(QFile::link(outside, File())); },
    };
    for (const auto& place : places) {
        place();
        view.Errors.clear();
        // An error is reported once until a write succeeds, and none does here. Without this reset
        // the second and third places would give no report to check.
        Exchange_Log.Write_Error_Shown = false;
        // Set up before the call, because opening a FIFO for writing can wait for as long as
        // nobody reads from it.
        test_support::Hang_Guard guard("the exchange log", {File()});
        Log_Exchange_Error(Log_Time_Out, 0, 0, 0, 0);
        EXPECT_FALSE(guard.Fired());
        ASSERT_EQ(view.Errors.size(), 1);
        EXPECT_TRUE(view.Errors[0].contains(QStringLiteral("only a regular file"))) << view.Errors[0].toStdString();
        EXPECT_EQ(test_support::Read_Bytes(outside), QByteArray("mine"));
        // Removing a symbolic link takes away the link and not its target, and the path must be
        // free for the next place.
        ASSERT_TRUE(QFile::remove(File()));
    }
}

TEST_F(Exchange_Log_Test, TimerChangesAreLoggedWithTheIntervalShownBefore)
{
    driver->Timer_Sending->Set_Interval(500);
    driver->Timer_Sending->Set_Enabled(true);
    driver->Timer_Connect->Set_Enabled(true);
    Exchange_Log_Refresh(nullptr);  // first look: nothing to compare with
    EXPECT_TRUE(view.Memo.isEmpty());
    EXPECT_EQ(view.Fields.Sending_Timer, QStringLiteral("True"));
    EXPECT_EQ(view.Fields.Sending_Interval, QStringLiteral("500"));

    // Both the state and the interval change before the next look. The entry must pair the new
    // state with the interval shown before, 500, while the fields already show 60. The dump is
    // five zero bytes because no request was put in Sending_Buf.
    driver->Timer_Sending->Set_Enabled(false);  // "Sf"
    driver->Timer_Sending->Set_Interval(60);
    Exchange_Log_Refresh(nullptr);
    EXPECT_EQ(view.Memo, QStringList({QStringLiteral("Changes of a condition of the SENDING timer"),
                                      QStringLiteral("Sending Timer = False;  Intrval = 500"),
                                      QStringLiteral("Data are not transmission Tx"),
                                      QStringLiteral("Quantity : 5; Data :  00 00 00 00 00"), QString()}));
    EXPECT_EQ(view.Fields.Sending_Timer, QStringLiteral("False"));
    EXPECT_EQ(view.Fields.Sending_Interval, QStringLiteral("60"));
    EXPECT_EQ(view.Fields.Connect_Timer, QStringLiteral("True"));

    view.Memo.clear();
    Exchange_Log_Refresh(nullptr);  // no change, no entry
    EXPECT_TRUE(view.Memo.isEmpty());
}

TEST_F(Exchange_Log_Test, TimerChangeFoundByAnEntryKeepsThatEntrysReply)
{
    // Gives the log the timers' state to compare with. The connect timer is then switched on
    // unseen, so the error entry itself is the first to find the change and has two things to log,
    // of which the timer's must not displace the reply.
    Exchange_Log_Refresh(nullptr);
    driver->Timer_Connect->Set_Enabled(true);
    Set_Frame(Sending_Buf, Probe);
    Set_Frame(Sent_Buf, Probe);
    Set_Frame(Receiv_Buf, Short_Reply);
    Log_Exchange_Error(Log_Wrong_Length, 0, 10, 43, 12);
    const QString text = QString::fromLatin1(test_support::Read_Bytes(File()));
    EXPECT_TRUE(text.contains(QStringLiteral("Connect Timer = True")));
    EXPECT_TRUE(text.contains(QStringLiteral("Rx = 12 -  35 21 01 02")));
    EXPECT_EQ(view.Fields.Rx_Count, QStringLiteral("12"));
}

TEST_F(Exchange_Log_Test, PeriodicWriteDatesOnlyANewFileAndAnEntryEndsIt)
{
    Set_Frame(Sending_Buf, Live_Request);
    Exchange_Log_Refresh(nullptr);
    Exchange_Log.Periodic_Write = true;
    ASSERT_TRUE(Write_Exchange_Log());  // nothing to write yet
    EXPECT_FALSE(QFile::exists(File()));
    // With both quantities 0 only the Tx dump is expected, with no Rx line. This is what gives the
    // next write something to put in the file.
    Show_Frame_Dumps(0, 0);
    ASSERT_TRUE(Write_Exchange_Log());  // new file: dated
    Add_Log_Line(QStringLiteral("a line"));
    ASSERT_TRUE(Write_Exchange_Log());  // not dated
    QStringList lines = QString::fromLatin1(test_support::Read_Bytes(File())).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_FALSE(lines[0].isEmpty());  // the date
    lines.removeFirst();
    EXPECT_EQ(lines, QStringList({QStringLiteral("Tx = 5 -  35 23 23 23 9E"), QString(), QStringLiteral("a line"),
                                  QString(), QString()}));

    Log_Exchange_Error(Log_Time_Out, 0, 0, 0, 0);
    // An error entry ends periodic writing by itself, and the view is told once so that its own
    // periodic steps stop as well.
    EXPECT_FALSE(Exchange_Log.Periodic_Write);
    EXPECT_EQ(view.Stops, 1);
    const QString text = QString::fromLatin1(test_support::Read_Bytes(File()));
    // 28 is the length of the text searched for: 24 characters of the dump line and two CRLFs. The
    // rest therefore begins right after the first dump in the file.
    const QString entry = text.mid(text.indexOf(QStringLiteral("Tx = 5 -  35 23 23 23 9E\r\n\r\n")) + 28);
    EXPECT_FALSE(entry.startsWith(QStringLiteral("Data are")));  // dated again
    EXPECT_TRUE(entry.contains(QStringLiteral("\r\nData are not transmission Tx\r\n")));
}

// The main window's frame fields as the log window copies them.
Main_Frame_Texts Texts_Of(const Bytes& request, const Bytes& reply)
{
    // In the order of the window's fields: request count, request dump, reply count, reply dump.
    // The counts are decimal text and the dumps are complete.
    return {QString::number(request.size()), Log_Frame_Dump(request.data(), int(request.size())),
            QString::number(reply.size()), Log_Frame_Dump(reply.data(), int(reply.size()))};
}

TEST_F(Exchange_Log_Test, PeriodicWritesHoldEachExchangeOnce)
{
    const Bytes first_reply{0x35, '#', 1, 2, 3, 0x5E};
    const Bytes second_reply{0x35, '#', 4, 5, 6, 0x67};
    // Raises both counters as a finished exchange would, then lets the log copy the fields. The
    // counters are what sets a new exchange apart from the old one, since the bytes may be the
    // same.
    const auto exchange = [&](const Bytes& reply) {
        ++driver->Counters.Requests_Written;
        ++driver->Counters.Good_Replies;
        const Main_Frame_Texts texts = Texts_Of(Live_Request, reply);
        Exchange_Log_Refresh(&texts);
    };
    Exchange_Log_Refresh(nullptr);
    Exchange_Log.Periodic_Write = true;

    exchange(first_reply);
    ASSERT_TRUE(Write_Exchange_Log());
    ASSERT_TRUE(Write_Exchange_Log());  // nothing new since
    // The same texts with the counters untouched count as the exchange already written, so this
    // write must add nothing.
    const Main_Frame_Texts again = Texts_Of(Live_Request, first_reply);
    Exchange_Log_Refresh(&again);  // the window copies the same exchange again
    ASSERT_TRUE(Write_Exchange_Log());
    exchange(second_reply);
    ASSERT_TRUE(Write_Exchange_Log());
    exchange(second_reply);  // the same bytes once more: another exchange
    ASSERT_TRUE(Write_Exchange_Log());
    // A request written, its reply not yet read: the request alone is new.
    ++driver->Counters.Requests_Written;
    // Only the request counter has moved, while the fields still show the reply to the request
    // before. That old reply must not be written a second time beside the new request.
    const Main_Frame_Texts next_request = Texts_Of(Live_Request, second_reply);
    Exchange_Log_Refresh(&next_request);
    ASSERT_TRUE(Write_Exchange_Log());

    const QString tx = QStringLiteral("Tx = 5 -  35 23 23 23 9E");
    const QString rx1 = QStringLiteral("Rx = 6 - ") + Log_Frame_Dump(first_reply.data(), 6);
    const QString rx2 = QStringLiteral("Rx = 6 - ") + Log_Frame_Dump(second_reply.data(), 6);
    // Seven writes leave four blocks: the first exchange, the second, the second's bytes again as
    // an exchange of their own, and the last request without a reply.
    EXPECT_EQ(Lines_After_Date(File()), QStringList({tx, rx1, QString(), tx, rx2, QString(), tx, rx2, QString(), tx,
                                                     QString(), QString()}));
}

TEST_F(Exchange_Log_Test, ClearDeletesTheFileAndTheNextEntryOpensTheWindowAgain)
{
    Set_Frame(Sending_Buf, Live_Request);
    Log_Exchange_Error(Log_Time_Out, 0, 0, 0, 0);
    Log_Exchange_Error(Log_Repeated, 0, 0, 0, 0);
    // Two entries open the window only once; after the clear below, the next entry has to ask for
    // it again.
    EXPECT_EQ(view.Opens, 1);
    ASSERT_TRUE(QFile::exists(File()));

    Exchange_Log_Clear();
    EXPECT_FALSE(QFile::exists(File()));
    EXPECT_TRUE(view.Memo.isEmpty());
    EXPECT_TRUE(view.Fields.Tx_Dump.isEmpty());

    Log_Exchange_Error(Log_Time_Out, 0, 0, 0, 0);
    EXPECT_EQ(view.Opens, 2);
    EXPECT_TRUE(QFile::exists(File()));
}

// ---- with the link driver against the fake ECU ----

class Log_Link_Test : public Link_Test {
protected:
    // The base set-up runs before the rest because the driver attached here comes from it.
    // Work_Dir is moved to the temporary folder before any exchange can be logged.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Link_Test::SetUp();
        saved_work_dir = Work_Dir;
        Work_Dir = dir.path() + QLatin1Char('/');
        Settings->Service_Error_Log = true;
        Exchange_Log_Attach(*driver);
        Set_Exchange_Log_View(&view);
    }

    // The log is detached while the driver still exists, and only then does the base class take
    // the link down.
    void TearDown() override
    {
        Set_Exchange_Log_View(nullptr);
        Exchange_Log_Detach();
        Work_Dir = saved_work_dir;
        Link_Test::TearDown();
    }

    QTemporaryDir dir;
    QString saved_work_dir;
    Recording_View view;
};

TEST_F(Log_Link_Test, RefusedReplyReachesTheFile)
{
    Make_ECU(Class_Chain);
    ASSERT_TRUE(Connect());
    fake.Queue_Fault(Fault::Wrong_Sum);
    // The counter shows that the driver has refused the spoilt reply; only then is the file read.
    // The fault is queued after connecting, so the request in the entry is the live data poll, 35
    // 23 23 23 9E.
    ASSERT_TRUE(Wait_Until([&] { return driver->Counters.Refused_Sum >= 1; }, 3000));
    const QString text = QString::fromLatin1(test_support::Read_Bytes(Exchange_Log_File_Name()));
    EXPECT_TRUE(text.contains(QStringLiteral("Not equally KS\r\nCalc KS = ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Tx quantity : 5; Data :  35 23 23 23 9E")));
    EXPECT_GE(view.Opens, 1);
}

TEST_F(Log_Link_Test, FailingWriteIsReportedOnceAndPollingGoesOn)
{
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    test_support::Write_Bytes(blocked, "x");
    Work_Dir = blocked + QLatin1Char('/');
    Make_ECU(Class_Chain);
    ASSERT_TRUE(Connect());
    // Two different faults make the log fail at least twice, yet a single report is expected at
    // the end.
    fake.Queue_Fault(Fault::Wrong_Sum);
    fake.Queue_Fault(Fault::Short);
    ASSERT_TRUE(Wait_Until(
        [&] { return driver->Counters.Refused_Sum >= 1 && driver->Counters.Refused_Length >= 1; }, 3000));
    // Counted only after both faults are over. More than three further replies must be dispatched,
    // so from 10 the count has to reach 14, which shows that failing to write the log does not
    // hold up the link.
    const int polls = host.Dispatched['#'];
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] > polls + 3; }, 3000));
    EXPECT_TRUE(ECU_Connected);
    EXPECT_EQ(view.Errors.size(), 1);
}

}  // namespace
}  // namespace link_test
