// The port against the fake ECU on a pseudo-terminal: opening, line settings,
// transfers, purge, the error flag and the update bracket.
#include <chrono>
#include <cstdio>
#include <thread>

#include <QTemporaryFile>
#include <QCoreApplication>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include "com_port_test_fixture.h"
#include "platform/com_port_text.h"

using namespace test_support;

namespace {

// The kernel's "other rate" bits (termios2), not in the C library's headers.
constexpr tcflag_t Kernel_Other_Rate = 0010000;

// Leaves the terminal as a shell would: cooked, echoing, at 38400.
void Cook(const std::string& path)
{
    // O_NOCTTY keeps the terminal from becoming the test's controlling one, and O_NONBLOCK keeps
    // the open from waiting for a carrier.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios t{};
    ::tcgetattr(fd, &t);
    // These are the flags the opening test later expects to be off, and VMIN is set to 0 where it
    // expects 1. Line settings belong to the terminal, not to this descriptor, so the port meets
    // them when it opens the same path.
    t.c_lflag |= ICANON | ECHO | ISIG;
    t.c_iflag |= ICRNL | IXON;
    t.c_oflag |= OPOST;
    t.c_cc[VMIN] = 0;
    cfsetspeed(&t, B38400);
    ::tcsetattr(fd, TCSANOW, &t);
    ::close(fd);
}

TEST_F(Com_Port_Test, Opening_Sets_Raw_8N1_At_9600)
{
    // Starting from the opposite settings proves that the port sets each one itself instead of
    // finding it already right.
    Cook(fake.Port_Path());
    int opened = 0;
    port->OnAfterOpen = [&](QObject* sender) {
        EXPECT_EQ(sender, port.get());
        ++opened;
    };
    port->Port_Open();
    ASSERT_TRUE(port->Connected());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(port->Last_Open_Error(), Port_Open_Error::None);
    EXPECT_EQ(int(ComPort_Error), 0);

    const termios t = fake.Line_Settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // CLOCAL makes the line ignore the modem control signals, and without CREAD nothing would be
    // received.
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | IXOFF), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cc[VMIN], 1);
}

TEST_F(Com_Port_Test, Failed_Opens_Leave_The_Port_Closed_And_Say_Why)
{
    // The file has to be opened first: until then it does not exist and has no name to give to the
    // port.
    QTemporaryFile regular;
    ASSERT_TRUE(regular.open());
    struct Case {
        QString path;
        Port_Open_Error kind;
    };
    // The first path does not exist. The others do, as a character device, a regular file and a
    // directory, and must be told apart from a missing port.
    const Case cases[] = {
        {QString::fromStdString(fake.Port_Path()) + "-gone", Port_Open_Error::Missing},
        {"/dev/null", Port_Open_Error::Not_A_Terminal},
        {regular.fileName(), Port_Open_Error::Not_A_Terminal},
        {"/tmp", Port_Open_Error::Not_A_Terminal},
    };
    for (const Case& c : cases) {
        // The flag is shared by all ports and stays set after a failure, so without this reset a
        // later case would pass on the flag left by the one before.
        ComPort_Error = 0;
        TComPort p;
        int opened = 0;
        p.OnAfterOpen = [&](QObject*) { ++opened; };
        p.Port_Set_Name(c.path);
        p.Port_Open();
        EXPECT_FALSE(p.Connected()) << c.path.toStdString();
        EXPECT_EQ(opened, 0) << c.path.toStdString();
        EXPECT_EQ(p.Last_Open_Error(), c.kind) << c.path.toStdString();
        EXPECT_TRUE(p.Last_Open_Error_Text().contains(c.path)) << p.Last_Open_Error_Text().toStdString();
        // The link's recovery keys on the flag, as before.
        EXPECT_EQ(int(ComPort_Error), 1) << c.path.toStdString();
        std::uint8_t b = 0x35;
        EXPECT_EQ(p.Port_Write(&b, 1), 0);
    }
}

TEST_F(Com_Port_Test, A_Second_Owner_Is_Refused_As_Busy)
{
    port->Port_Open();
    ASSERT_TRUE(port->Connected());
    TComPort second;
    second.Port_Set_Name(port->Port());
    second.Port_Open();
    EXPECT_FALSE(second.Connected());
    EXPECT_EQ(second.Last_Open_Error(), Port_Open_Error::Busy);

    // The owner is not disturbed, and after it lets go the port is free again.
    ComPort_Error = 0;
    // The flag is cleared first because, while set, it would hold back the owner's write too. Two
    // data bytes make a five-byte frame, hence the 5.
    EXPECT_EQ(Write(Make_Frame(Class_Chain, '!', {0, 0})), 5);
    EXPECT_TRUE(fake.Wait_For_Frames(1, 5000));
    port->Port_Close();
    // The same object opens now without being given its name again, so a refusal leaves nothing
    // behind that blocks a later try.
    second.Port_Open();
    EXPECT_TRUE(second.Connected());
}

TEST_F(Com_Port_Test, A_Port_Set_Connected_While_Loading_Opens_When_Loaded)
{
    // Between these two calls a request to connect is only remembered. Port_Loaded carries it out.
    port->Port_Begin_Loading();
    port->Port_Set_Connected(true);
    EXPECT_FALSE(port->Connected());
    port->Port_Loaded();
    EXPECT_TRUE(port->Connected());
}

TEST_F(Com_Port_Test, A_Written_Frame_Arrives_Whole)
{
    port->Port_Open();
    const Bytes frame = Make_Frame(Class_Script, '$', {0x12, 0x34});
    EXPECT_EQ(Write(frame), 5);
    ASSERT_TRUE(fake.Wait_For_Frames(1, 5000));
    const auto received = fake.Received();
    EXPECT_EQ(received[0].bytes, frame);
    EXPECT_TRUE(received[0].sum_ok);
    EXPECT_EQ(int(ComPort_Error), 0);
}

TEST_F(Com_Port_Test, Received_Bytes_Fire_OnRxChar_On_The_GUI_Thread)
{
    const Bytes answer = Make_Frame(Class_Chain, '!', {1, 2, 3});
    // The reply is set before the port opens and the request goes out, so it cannot be missed.
    fake.On_Any([&](const Bytes&) { return answer; });
    Bytes got;
    bool on_gui_thread = true;
    int events = 0;
    port->OnRxChar = [&](QObject* sender, int count) {
        EXPECT_EQ(sender, port.get());
        EXPECT_GT(count, 0);
        ++events;
        on_gui_thread = on_gui_thread && QThread::currentThread() == qApp->thread();
        // The answer may arrive over several events. Asking only for the bytes still missing keeps
        // a read from waiting for ones that will never come.
        const Bytes part = Read(static_cast<int>(answer.size() - got.size()));
        got.insert(got.end(), part.begin(), part.end());
    };
    port->Port_Open();
    Write(Make_Frame(Class_Chain, '!', {0, 0}));
    ASSERT_TRUE(Wait_Until([&] { return got.size() == answer.size(); }, 5000));
    EXPECT_EQ(got, answer);
    EXPECT_GE(events, 1);
    EXPECT_TRUE(on_gui_thread);
}

TEST_F(Com_Port_Test, Read_Returns_The_Full_Count_Or_What_Came_Within_The_Interval)
{
    port->Set_Events({});  // reads only
    port->Port_Open();
    fake.Send_Raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(Read(10), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    // A short reply: the read ends ReadInterval after its last byte.
    port->Timeouts().Set_ReadInterval(150);
    fake.Send_Raw({0x35, 0x21});
    EXPECT_EQ(Read(5), (Bytes{0x35, 0x21}));

    // A reply in two parts closer than the interval is read whole: far
    // closer, so that a loaded machine slow to write the second part still
    // writes it in time.
    port->Timeouts().Set_ReadInterval(1000);
    fake.Queue_Fault(Fault::Split, {.gap_ms = 40});
    fake.On_Any([](const Bytes&) { return Make_Frame(Class_Chain, '!', {7, 7}); });
    Write(Make_Frame(Class_Chain, '!', {0, 0}));
    EXPECT_EQ(Read(5), Make_Frame(Class_Chain, '!', {7, 7}));
    EXPECT_EQ(int(ComPort_Error), 0);
}

TEST_F(Com_Port_Test, A_Trickling_Device_Cannot_Hold_A_Read_For_Ever)
{
    port->Set_Events({});
    // The interval is longer than the 200 ms between bytes, so the silence after a byte never ends
    // the read. Only a limit on the whole read can.
    port->Timeouts().Set_ReadInterval(300);
    port->Port_Open();
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        while (!stop) {
            fake.Send_Raw({0x55});
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    // From here to the join no ASSERT may be used: it would return from the test and destroy a
    // running std::thread, which ends the program.
    const auto start = std::chrono::steady_clock::now();
    const Bytes got = Read(100);  // 100 bytes would take 20 s at this pace
    const auto took = std::chrono::steady_clock::now() - start;
    stop = true;
    trickle.join();
    EXPECT_GT(got.size(), 0u);
    EXPECT_LT(got.size(), 100u);
    // At five bytes a second, 12 s brings about 60 bytes, well short of the 100 asked for, so a
    // read that waits for the full count fails here. Running out of time is not an error, and the
    // flag stays 0.
    EXPECT_LT(took, std::chrono::seconds(12));
    EXPECT_EQ(int(ComPort_Error), 0);
}

TEST_F(Com_Port_Test, Clear_Buffer_Discards_Input)
{
    port->Set_Events({});
    port->Port_Open();
    fake.Send_Raw({1, 2, 3, 4, 5});
    // All five bytes must have arrived before the purge, or a late one would turn up after it and
    // fail the test by chance.
    ASSERT_TRUE(Wait_Until([&] { return port->Port_Input_Count() == 5; }, 5000));
    port->Port_Clear_Buffer(true, true);
    EXPECT_EQ(port->Port_Input_Count(), 0);
    port->Timeouts().Set_ReadInterval(-1);  // take what is there, do not wait
    EXPECT_TRUE(Read(5).empty());
    EXPECT_EQ(int(ComPort_Error), 0);
}

TEST_F(Com_Port_Test, While_The_Error_Flag_Is_Set_Nothing_Reaches_The_Device)
{
    port->Set_Events({});
    port->Port_Open();
    fake.Send_Raw({1, 2, 3});
    // These three bytes have to be waiting before the flag goes up, because the end of the test
    // reads them back.
    ASSERT_TRUE(Wait_Until([&] { return port->Port_Input_Count() == 3; }, 5000));

    ComPort_Error = 1;
    EXPECT_EQ(Write(Make_Frame(Class_Chain, '!', {0, 0})), 0);
    EXPECT_TRUE(Read(3).empty());
    port->Port_Clear_Buffer(true, true);
    port->Set_BaudRate(TBaudRate::br19200);  // line settings are held back too
    EXPECT_FALSE(fake.Wait_For_Frames(1, 300));
    // The count can still be asked for with the flag set, and it shows that neither the read nor
    // the purge above took anything.
    EXPECT_EQ(port->Port_Input_Count(), 3);
    const termios t = fake.Line_Settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_EQ(int(ComPort_Error), 1);  // only the program clears it

    ComPort_Error = 0;
    EXPECT_EQ(Read(3), (Bytes{1, 2, 3}));
}

TEST_F(Com_Port_Test, Sync_Method_Cannot_Change_While_Open)
{
    port->Port_Open();
    try {
        port->Set_SyncMethod(TSyncMethod::smNone);
        FAIL() << "no exception";
    } catch (const EComPort& e) {
        EXPECT_EQ(e.Code(), 14);
    }
    // The refused change leaves the old method in place. The same call succeeds once the port is
    // closed.
    EXPECT_EQ(port->SyncMethod(), TSyncMethod::smThreadSync);
    port->Port_Close();
    port->Set_SyncMethod(TSyncMethod::smNone);
    EXPECT_EQ(port->SyncMethod(), TSyncMethod::smNone);
}

TEST_F(Com_Port_Test, The_Update_Bracket_Applies_Once_At_Its_End)
{
    port->Port_Open();
    // Brackets nest, so two begins need two ends: the first end must send nothing, and the second
    // sends both changes together.
    port->Port_Begin_Update();
    port->Port_Begin_Update();
    // A pseudo-terminal keeps CS8 without parity whatever it is told, so the
    // rate and the stop bits show what reached it.
    port->Set_BaudRate(TBaudRate::br19200);
    port->Set_StopBits(TStopBits::sbTwoStopBits);
    port->Port_End_Update();
    termios t = fake.Line_Settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);

    port->Port_End_Update();
    t = fake.Line_Settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);

    // Outside a bracket each change goes out at once, through its group too.
    TComFlowControl hardware;
    hardware.Set_FlowControl(TFlowControl::fcHardware);
    // The settings are copied from a separate object into the port's own group, and that must
    // reach the line just as a direct setter does.
    port->FlowControl().Assign(hardware);
    EXPECT_NE(fake.Line_Settings().c_cflag & CRTSCTS, 0u);
    port->Set_BaudRate(TBaudRate::br14400);
    // 14400 has no speed constant of its own in termios, so the speed bits show the "other rate"
    // mark instead of a B value.
    EXPECT_EQ(fake.Line_Settings().c_cflag & CBAUD, Kernel_Other_Rate);
    EXPECT_EQ(int(ComPort_Error), 0);
}

TEST_F(Com_Port_Test, A_New_Port_Name_Reopens_At_Once_Even_Inside_A_Bracket)
{
    Fake_ECU other;
    std::vector<QString> log;
    port->OnAfterOpen = [&](QObject*) { log.push_back("open " + port->Port()); };
    port->OnAfterClose = [&](QObject*) { log.push_back("close"); };
    port->Port_Open();
    port->Port_Begin_Update();
    port->Port_Set_Name(port->Port());  // the same name: nothing
    port->Port_Set_Name(QString::fromStdString(other.Port_Path()));
    const QString first = QString::fromStdString(fake.Port_Path());
    const QString second = QString::fromStdString(other.Port_Path());
    // The old port closes before the new one opens, and the port already gives its new name when
    // OnAfterOpen runs. Setting the same name again logs nothing.
    EXPECT_EQ(log, (std::vector<QString>{"open " + first, "close", "open " + second}));
    EXPECT_TRUE(port->Connected());
    port->Port_End_Update();
    Write(Make_Frame(Class_Chain, '!', {0, 0}));
    EXPECT_TRUE(other.Wait_For_Frames(1, 5000));
    EXPECT_EQ(fake.Received_Count(), 0u);
    // Closed here because OnAfterClose writes to the local log. The port belongs to the fixture
    // and outlives this function, so a later close would use a log that is gone.
    port->Port_Close();
}

}  // namespace
