// The firmware loader window on a window of the shared pages, talking to a fake
// boot loader on a pseudo-terminal through the real port and link: polling,
// the transfer of a generated image, refused files, lost answers, silence,
// a pulled cable and a backup that cannot be written.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <QApplication>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <functional>
#include <optional>

#include <sys/stat.h>

#include "firmware_image_builder.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/views/port_search.h"
#include "platform/exit_signals.h"
#include "platform/serial_port_list.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_boot_loader.h"
#include "shell/views/program_main_window.h"
#include "support/hang_guard.h"
#include "support/log_capture.h"
#include "support/test_files.h"
#include "support/message_capture.h"
#include "support/mouse_events.h"
#include "support/neutral_ecu_fixture.h"
#include "support/scripted_dialogs.h"
#include "tools/loader_exchange.h"
#include "tools/views/loader_window.h"

namespace {

using loader_test::Bytes;
using loader_test::Counting;
using loader_test::Firmware_Image_Builder;
using test_support::Fake_Boot_Loader;
using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Neutral_ECU_Test;
using test_support::Neutral_Host_Window;
using test_support::Neutral_Window_Test;
using test_support::Wait_Until;

// The last byte is the low byte of the sum of the four before it: 0xF1 + 3 × 0x81 = 0x274, which
// leaves 0x74. The tests compare whole frames with this one, so a change to any of the first four
// bytes must change the last one too.
const Bytes Poll_Frame{0xF1, 0x81, 0x81, 0x81, 0x74};

// Records of all three classes, short and long forms, and an info record.
Firmware_Image_Builder Small_Image()
{
    Firmware_Image_Builder b('P');
    // The order matters to the tests that lose answers or pull the cable part way. The empty
    // payloads must still arrive as records of their own, because Expect_Written compares the
    // count, class, length and payload at each position.
    b.Info("ZELMAR TEST", "01.02.2011", "4.52")
        .Short(Counting(6, 1, 13))
        .Addressed(0x10, 0x20, Counting(9, 0x40, 13))
        .Scrambled(Counting(11, 0x90, 13))
        .Short({})
        .Addressed(0, 0, {})
        .Scrambled(Counting(66, 5, 13), true)
        .Short(Counting(15, 0xF0, 13));
    return b;
}

// Fixture for the loader window on a running program. SetUp points the settings file at the fake's
// pseudo-terminal, Open_Loader starts the program and presses the loader's button, Choose feeds a
// file through Browse, and Transfer_Done with Expect_Written judge the result. The boot loader's
// counters belong to the fixture object, so they run on when a test opens the loader several
// times.
class Loader_Window : public Neutral_Window_Test {
protected:
    void SetUp() override
    {
        Neutral_Window_Test::SetUp();
        // A port search lists only the test's ports (ECU_EXTRA_PORTS): no port
        // of the machine is touched.
        const QString no_sysfs = work.path() + QStringLiteral("/no-sysfs");
        // The base class set up the work folder, which is why it runs first. The path is captured
        // by value because the lister is called long after this function has returned. Both
        // arguments name a folder that was never made, so no port is found through it.
        Port_Search_Lister = [no_sysfs] { return Serial_Port_List(no_sysfs, no_sysfs); };
        ComPort_Error = 0;
        Port_Opened = false;
        qputenv("ECU_EXTRA_PORTS", QByteArray::fromStdString(fake.Port_Path()));
        // Written before any test starts the program, since the port name is read from here at the
        // start. The short reply delay keeps the many polls and records of a test quick.
        Write_File(QStringLiteral("ZelmarGAS.ini"), "Port_Name          " + QByteArray::fromStdString(fake.Port_Path()) +
                                                        " {}\r\nReply_Delay        5 {}\r\n");
        Write_File(QStringLiteral("ZelmarGAS.dat"), test_support::Temperature_Table_Bytes());
        boot.Attach(fake);
    }

    // Undoes what SetUp put into globals and the environment, which would otherwise leak into the
    // next test of the same process. The fake stops answering before the base class takes the
    // window down, and the port lister is cleared only after that, so a search during the closing
    // still sees just the test's ports.
    void TearDown() override
    {
        dialogs.reset();
        fake.Stop_Answering();
        Neutral_Window_Test::TearDown();
        Port_Search_Lister = nullptr;
        qunsetenv("ECU_EXTRA_PORTS");
        Port_Opened = false;
        ComPort_Error = 0;
    }

    // The program started on the fake and the loader opened by its button.
    Neutral_Host_Window& Open_Loader()
    {
        Neutral_Host_Window& w = Start(test_support::Window_Test_Timing());
        w.Start_Up();
        EXPECT_TRUE(Wait_Until([] { return Port_Opened; }, 5000));
        // Taken before the click, because the open loader disables the main window. The exit test
        // compares against this value instead of assuming that the window was enabled.
        main_enabled_before = w.isEnabled();
        dialogs.reset();
        dialogs.emplace();  // in place of the window's own
        w.ABOUT.Button_HEX_Loader->click();
        EXPECT_TRUE(Form_Loader && Form_Loader->isVisible());
        return w;
    }

    // Call it only after the program has been started through Open_Loader: the global pointer is
    // dereferenced as it is.
    TForm_Loader& L() { return *Form_Loader; }

    // The file chosen through Browse.
    QString Choose(const QByteArray& file, const QString& name = QStringLiteral("test_.hex"))
    {
        // The file must be on disk and the answer queued before the click, since the click is what
        // asks for a path. A second call with the same name overwrites the first file. It needs
        // the dialogs that Open_Loader puts in place.
        QDir(work.path()).mkpath(QStringLiteral("HEX"));
        const QString path = Path(QStringLiteral("HEX/") + name);
        Write_File(QStringLiteral("HEX/") + name, file);
        dialogs->Answer_Path(path);
        L().Button_Loader_Browse->click();
        return path;
    }

    // Pumps until the transfer has ended or the time is up, and returns false in the second case.
    bool Transfer_Done(int ms = 15000)
    {
        return Wait_Until(
            [this] {
                // Both halves are needed. The image is also not held after a refused load, so that
                // alone would not show success, and the gauge at its maximum says that the whole
                // file was gone through.
                return !Loader_Image.Held() && L().Gauge_Loader_Transmit->value() == L().Gauge_Loader_Transmit->maximum();
            },
            ms);
    }

    // Compares what the fake holds with the records the builder made, position by position. A
    // record sent twice, left out or out of order fails here.
    void Expect_Written(const Firmware_Image_Builder& image)
    {
        const auto written = boot.Written();
        // The assertion guards the indexing below. It leaves only this helper, not the calling
        // test, which goes on with its own checks.
        ASSERT_EQ(written.size(), image.Records().size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(written[i].Class(), image.Records()[i].Class) << "record " << i;
            EXPECT_EQ(written[i].Length, image.Records()[i].Length) << "record " << i;
            EXPECT_EQ(written[i].Payload, image.Records()[i].Payload) << "record " << i;
        }
        // These counters cover the fake's whole life, so a malformed header in an attempt that was
        // later started again also fails.
        EXPECT_EQ(boot.Seen().Bad_Headers, 0);
        EXPECT_EQ(boot.Seen().Bad_Lengths, 0);
    }

    // Frames the fake received from the first poll on.
    std::vector<Bytes> Since_First_Poll() const
    {
        std::vector<Bytes> frames;
        // The list stays empty until the first poll is met and takes whatever follows. For probe,
        // probe, poll, X it gives poll, X, so probes from before the loader opened are dropped
        // while a stray frame after it stays visible.
        for (const auto& f : fake.Received())
            if (!frames.empty() || f.bytes == Poll_Frame)
                frames.push_back(f.bytes);
        return frames;
    }

    // Declared before the boot loader that is attached to it, so it is destroyed after it. Tests
    // use it for the line itself: silence, cable and received frames.
    test_support::Fake_ECU fake;
    Fake_Boot_Loader boot;
    std::optional<test_support::Scripted_Dialogs> dialogs;
    bool main_enabled_before = true;
};

TEST_F(Loader_Window, OnlyPollsGoOutUntilTheBootLoaderAnswersThenItShowsItsVersion)
{
    // Set before the program starts, so that no answer can slip in before the red panel is
    // checked. The port still opens, as silence concerns only the answers.
    fake.Set_Silent(true);  // the ignition is off
    Neutral_Host_Window& w = Open_Loader();
    EXPECT_TRUE(Loader_Mode);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(L().Panel_Connect_Loader->text(), QStringLiteral("No connection"));
    EXPECT_EQ(L().Panel_Connect_Loader->Colour(), QColor(Qt::red));
    ASSERT_TRUE(Wait_Until([&] { return Since_First_Poll().size() >= 5; }, 5000));
    // An unanswered poll goes out again after each reply time-out. Counted
    // over the whole run of polls as the fake read them: a loaded machine
    // that holds the fake back makes it read two polls close together, but
    // takes off no more than that hold from the run.
    std::vector<std::chrono::steady_clock::time_point> times;
    for (const auto& f : fake.Received())
        if (f.bytes == Poll_Frame)
            times.push_back(f.time);
    ASSERT_GE(times.size(), 5u);
    const auto run = times.back() - times.front();
    // Five polls have four gaps, and each must last at least two thirds of the time-out on
    // average. With a time-out of 90 ms the run must take 4 × 60 = 240 ms. The missing third is
    // the allowance for a fake that was held back at the first poll.
    EXPECT_GE(run, static_cast<long>(times.size() - 1) * std::chrono::milliseconds(w.Link->Timing.Reply_Time_Out * 2 / 3))
        << std::chrono::duration_cast<std::chrono::milliseconds>(run).count() << " ms for " << times.size() << " polls";

    fake.Set_Silent(false);
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 3000));
    EXPECT_EQ(L().Panel_Connect_Loader->text(), QStringLiteral("Connection, version : 0.05"));
    EXPECT_EQ(L().Panel_Connect_Loader->Colour(), QColor(0, 0xFF, 0));
    EXPECT_TRUE(L().Button_Loader_Browse->isEnabled());
    // Being connected is not enough for Load: it also needs a file that passed the check, and none
    // has been chosen yet.
    EXPECT_FALSE(L().Button_Loader_Load->isEnabled());
    // Reading the counter and waiting for it to grow shows that the link is alive now. Many tests
    // below use the same steps before they check that no header was sent: several exchanges have
    // passed in which one could have gone out.
    const int polls = boot.Seen().Polls;
    ASSERT_TRUE(Wait_Until([&] { return boot.Seen().Polls >= polls + 5; }, 3000)) << "one poll after each answer";
    for (const Bytes& f : Since_First_Poll())
        EXPECT_EQ(f, Poll_Frame) << "no probe and no other frame while the window is open";
    // The boot loader's connection is kept apart from the ECU's, so an answered poll must not mark
    // the ECU as connected.
    EXPECT_FALSE(ECU_Connected);

    // A request of the ECU's families left waiting is dropped at the next
    // answer: the polls go on without a time-out.
    const long resends = w.Link->Counters.Resends;
    // Set straight into the link's state, as if a page had asked for something just before the
    // loader opened. If the request held up the polls, the time-outs would raise the resend
    // counter that was saved above.
    Pending_Command = 3;
    const int later = boot.Seen().Polls;
    ASSERT_TRUE(Wait_Until([&] { return boot.Seen().Polls >= later + 5; }, 3000));
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(w.Link->Counters.Resends, resends);
    EXPECT_TRUE(Loader_Connected);
}

TEST_F(Loader_Window, LoadSendsTheCheckedImageAfterTheBackup)
{
    Neutral_Host_Window& w = Open_Loader();
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
    Settings->Service_Display = true;
    const Firmware_Image_Builder image = Small_Image();
    const QString path = Choose(image.File());
    // One question is the file dialog itself. A refusal would have added a message as a second
    // one, and the assertion also guards the access to the first element.
    ASSERT_EQ(dialogs->Questions.size(), 1u);
    const File_Dialog_Request& asked = dialogs->Questions[0].Request;
    EXPECT_EQ(asked.Title, QStringLiteral("Open HEX file"));
    EXPECT_EQ(asked.Folder, Work_Dir + QStringLiteral("HEX"));
    EXPECT_EQ(asked.Default_Suffix, QStringLiteral("hex"));
    EXPECT_EQ(L().Edit_Loader_File->text(), path);
    EXPECT_EQ(L().Edit_Loader_File_Ver->text(), QStringLiteral("4.52"));
    // The version text becomes major × 100 + minor, so "4.52" gives 452. The ECU's version has the
    // same form, which lets the rules compare the two directly.
    EXPECT_EQ(L().Firmware_File_Version, 452);
    ASSERT_TRUE(L().Button_Loader_Load->isEnabled());

    // The file changes on disk after the check: what goes out is checked again at Load.
    L().Button_Loader_Load->click();
    const QString folder = Settings->CFG_File_Path;
    // No events are pumped between the click and these checks. The backup and the history copy
    // must therefore exist by the time click() returns, while the fake has not yet seen a header.
    EXPECT_EQ(boot.Seen().Headers, 0);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Temp.cfg")).isFile());
    // Searched with subfolders, so the test does not depend on how the history is divided below
    // its folder.
    QDirIterator copies(folder + QStringLiteral("/History"), {QStringLiteral("*.cfg")}, QDir::Files,
                        QDirIterator::Subdirectories);
    EXPECT_TRUE(copies.hasNext()) << "the history copy exists before the first header";
    EXPECT_FALSE(L().Button_Loader_Browse->isEnabled());
    EXPECT_FALSE(L().Button_Loader_Load->isEnabled());

    ASSERT_TRUE(Transfer_Done());
    Expect_Written(image);
    for (const auto& f : fake.Received())
        EXPECT_TRUE(f.sum_ok);
    // The gauge counts bytes of the file, not records, so its maximum and the size shown beside it
    // equal the length of the file.
    EXPECT_EQ(L().Gauge_Loader_Transmit->maximum(), image.File().size());
    EXPECT_EQ(L().Gauge_Loader_Transmit->palette().color(QPalette::Highlight), QColor(0, 0xFF, 0));
    EXPECT_EQ(L().Edit_Loader_CurrSize->text(), QString::number(image.File().size()));
    EXPECT_EQ(boot.Seen().Transfers, 1);
    EXPECT_TRUE(L().Button_Loader_Browse->isEnabled());
    EXPECT_TRUE(dialogs->Questions.size() == 1) << "no message at the end";
    // The end of a transfer does not give the main window back. That happens when the loader
    // window is left.
    EXPECT_FALSE(w.isEnabled());
}

TEST_F(Loader_Window, TheFileIsCheckedAgainAtLoadAndWhatWasCheckedIsSent)
{
    Open_Loader();
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
    const Firmware_Image_Builder image = Small_Image();
    const QString path = Choose(image.File());
    ASSERT_TRUE(L().Button_Loader_Load->isEnabled());
    // Damaged after Browse: Load refuses it and nothing is sent.
    QFile file(path);
    // Append keeps the checked contents and adds one stray byte behind the last record. The file
    // was good at Browse and is broken at Load, so a Load that relied on the earlier result would
    // go through here.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write("\x01");
    file.close();
    L().Button_Loader_Load->click();
    EXPECT_TRUE(L().Last_Message.startsWith(QStringLiteral("Error in file"))) << L().Last_Message.toStdString();
    // Polls going on after the refusal show that the loader is still connected and ready, besides
    // giving a wrongly started transfer time to show itself.
    const int polls = boot.Seen().Polls;
    ASSERT_TRUE(Wait_Until([&] { return boot.Seen().Polls >= polls + 5; }, 3000));
    EXPECT_EQ(boot.Seen().Headers, 0);
}

// One firmware file and what Browse must say to it. The file is built in memory when the suite is
// registered and written to disk by the test. A null told means acceptance, and range counts only
// when told is set.
struct Refusal_Case {
    const char* name;
    int ecu_version;
    bool ticked;
    QByteArray file;
    const char* told;  // the message's start; nullptr: accepted
    const char* range; // its second line, or nullptr
};

// Without this, googletest would print the raw bytes of the struct in a failure, pointers
// included. It is found through the namespace of its argument and so must stay beside the struct.
void PrintTo(const Refusal_Case& c, std::ostream* os)
{
    *os << c.name;
}

// The window fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class Loader_Files : public Loader_Window, public ::testing::WithParamInterface<Refusal_Case> {};

TEST_P(Loader_Files, AreAcceptedOrRefusedAndARefusedOneIsNeverSent)
{
    const Refusal_Case& c = GetParam();
    Open_Loader();
    // Set after the program has started and before the file is chosen, because Browse already
    // judges the file against this version.
    ECU_Version = c.ecu_version;  // an ECU identified earlier
    L().CheckBox_Loader_Check_Version->setChecked(c.ticked);
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
    const QString path = Choose(c.file);
    if (!c.told) {
        // Still one question, the file dialog, so no message came up. The message text is printed
        // on failure because it holds the reason for the refusal.
        EXPECT_TRUE(dialogs->Questions.size() == 1) << L().Last_Message.toStdString();
        EXPECT_EQ(L().Edit_Loader_File->text(), path);
        EXPECT_TRUE(L().Button_Loader_Load->isEnabled());
        return;
    }
    ASSERT_EQ(dialogs->Questions.size(), 2u);
    // The message is the reason, a space and the path, then the range on a second line if there is
    // one. For "other_line" that is the incompatible text with the path, followed by the line from
    // 4.00 to 4.09.
    QString expected = QString::fromLatin1(c.told) + QLatin1Char(' ') + path;
    if (c.range)
        expected += QLatin1Char('\n') + QString::fromLatin1(c.range);
    EXPECT_EQ(dialogs->Questions[1].Text, expected);
    EXPECT_TRUE(L().Edit_Loader_File->text().isEmpty());
    EXPECT_FALSE(L().Button_Loader_Load->isEnabled());
    // click() on a disabled button does nothing in Qt. The press is made anyway, so a button left
    // enabled by mistake would start a transfer and show up in the header count.
    L().Button_Loader_Load->click();
    const int polls = boot.Seen().Polls;
    ASSERT_TRUE(Wait_Until([&] { return boot.Seen().Polls >= polls + 4; }, 3000));
    EXPECT_EQ(boot.Seen().Headers, 0);
}

// A well-formed file whose version text and device letter can be varied. One short record follows
// the info record, so the file has something to load and only the varied part decides.
QByteArray With_Version(const char* version, char device = 'P')
{
    Firmware_Image_Builder b(device);
    b.Info("N", "D", version).Short({1, 2, 3});
    return b.File();
}

// Used for a wrong device letter, a wrong version and also a bad checksum. Files whose structure
// or info cannot be read get the "Error in file" text instead.
constexpr const char* Not_Compatible = "Not compatible system and HEX file";

// The damaged files use ECU version 0 without the version check, a pair that takes any file
// version, so only the damage can cause the refusal. ECU 405 shows two ranges: a checked 4.52 is
// told 4.00 to 4.09, while another device letter is told the whole family, 4.00 to 4.99, even
// unchecked. The last argument turns the case names into test names, so they must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Loader, Loader_Files,
    ::testing::Values(
        Refusal_Case{"same_line", 405, true, With_Version("4.07"), nullptr, nullptr},
        Refusal_Case{"other_line", 405, true, With_Version("4.52"), Not_Compatible,
                     "It is possible to download the program into ECU to beginning with versions 4.00 and up to 4.09"},
        Refusal_Case{"unchecked", 405, false, With_Version("5.20"), nullptr, nullptr},
        Refusal_Case{"other_letter", 405, false, With_Version("4.07", 'T'), Not_Compatible,
                     "It is possible to download the program into ECU to beginning with versions 4.00 and up to 4.99"},
        Refusal_Case{"unknown_family", 950, true, With_Version("9.50"), Not_Compatible, nullptr},
        Refusal_Case{"bad_sum", 0, false, Firmware_Image_Builder('P').Short({1, 2}).Break_Last_Sum().File(),
                     Not_Compatible, nullptr},
        Refusal_Case{"empty", 0, false, QByteArray(), "Error in file", nullptr},
        Refusal_Case{"one_byte", 0, false, QByteArray("P"), "Error in file", nullptr},
        Refusal_Case{"cut_record", 0, false, Firmware_Image_Builder('P').Short({1, 2}).Raw({0xF4, 1}).File(),
                     "Error in file", nullptr},
        Refusal_Case{"bad_version_text", 0, false, With_Version("4.5x"), "Error in file", nullptr},
        Refusal_Case{"short_info", 0, false, Firmware_Image_Builder('P').Addressed(0, 0xE0, Bytes(8, '4')).File(),
                     "Error in file", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Loader_Window, LostDataAnswersRestartThenRepairInPlaceAndAFinishedImageIsNotSentAgain)
{
    Open_Loader();
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
    const Firmware_Image_Builder image = Small_Image();
    Choose(image.File());
    const int records = static_cast<int>(image.Records().size());
    // The third data answer of the first attempt, and the fourth record's of the second.
    boot.Drop_Data_Answer(3);
    // The answers are counted over both attempts. The first attempt uses up three, so the fourth
    // record of the second attempt is answer 3 + 4 = 7.
    boot.Drop_Data_Answer(3 + 4);
    L().Button_Loader_Load->click();
    ASSERT_TRUE(Transfer_Done());
    // The fake must hold each record once, although some were sent twice. The restart and the
    // repeated record may leave no duplicates behind.
    Expect_Written(image);
    const auto seen = boot.Seen();
    EXPECT_EQ(seen.Transfers, 2) << "the first loss starts again from the first record";
    // Three headers in the broken first attempt, one for each record in the second, and one more
    // for the record sent again. With eight records that makes 3 + 8 + 1 = 12, and the data frames
    // add up the same way.
    EXPECT_EQ(seen.Headers, 3 + records + 1) << "the second loss sends only its record again";
    EXPECT_EQ(seen.Data, 3 + records + 1);

    // Ignition off and on after the end: polls only, no new transfer.
    fake.Set_Silent(true);
    ASSERT_TRUE(Wait_Until([] { return !Loader_Connected; }, 6000));
    fake.Set_Silent(false);
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 3000));
    const int polls = boot.Seen().Polls;
    ASSERT_TRUE(Wait_Until([&] { return boot.Seen().Polls >= polls + 5; }, 3000));
    // Compared with the copy taken at the end of the transfer. A loader that still had the image
    // waiting would start again as soon as the boot loader came back.
    EXPECT_EQ(boot.Seen().Headers, seen.Headers);
    EXPECT_EQ(boot.Seen().Transfers, 2);
}

TEST_F(Loader_Window, APulledCableMidTransferPollsTheBootLoaderAgainAndTheTransferCompletes)
{
    Open_Loader();
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
    const Firmware_Image_Builder image = Small_Image();
    Choose(image.File());
    L().Button_Loader_Load->click();
    // Two records written show that the transfer is under way, so the pull falls inside it and not
    // before the first header.
    ASSERT_TRUE(Wait_Until([&] { return boot.Written().size() >= 2; }, 5000));
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !Port_Opened; }, 3000));
    EXPECT_FALSE(Loader_Connected);
    EXPECT_EQ(L().Panel_Connect_Loader->text(), QStringLiteral("No connection"));
    // Losing the port ends the connection but not the loader's hold on the link, and no port
    // search may start: it would send probes to a boot loader that is waiting for its image.
    EXPECT_TRUE(Loader_Mode);
    EXPECT_FALSE(Port_Searching);
    test_support::Pump_Events(200);
    // Counted while the cable is out, after pending events have been pumped, so the frame at this
    // index is the first one after the cable is back.
    const std::size_t before = fake.Received_Count();
    fake.Plug_Cable();
    ASSERT_TRUE(Transfer_Done());
    Expect_Written(image);
    // The records sent before the pull do not count: after the new poll the image goes out again
    // from its first record, as a second transfer.
    EXPECT_EQ(boot.Seen().Transfers, 2);
    const auto frames = fake.Received();
    ASSERT_GT(frames.size(), before);
    EXPECT_EQ(frames[before].bytes, Poll_Frame) << "the boot loader is polled first";
    for (std::size_t i = before; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].bytes[0], 0xF1) << "no probe after the port came back";
    EXPECT_FALSE(Port_Searching);
}

// File dialogs held open until the test picks a file, as a user takes time to.
class Held_File_Dialogs final : public User_Dialogs {
public:
    // Takes the place of the current dialogs and puts them back at the end. Objects of this kind
    // must end in reverse order of their making. Here that holds, as the local object goes before
    // TearDown drops the fixture's dialogs.
    Held_File_Dialogs() { previous_ = Set_Dialogs(this); }
    ~Held_File_Dialogs() override { Set_Dialogs(previous_); }
    void Open_File(const File_Dialog_Request&, std::function<void(const QString&)> done) override
    {
        // The callback is kept and not called, so the dialog counts as open until the test calls
        // it with a path. The other dialogs answer at once, as if cancelled.
        Held.push_back(std::move(done));
    }
    void Save_File(const File_Dialog_Request&, std::function<void(const QString&)> done) override { done(QString()); }
    void Ask_Yes_No_Cancel(const QString&, const QString&, std::function<void(Dialog_Answer)> done) override
    {
        done(Dialog_Answer::Cancel);
    }
    void Inform(const QString&, const QString&, std::function<void()> done) override { done(); }
    void Choose_Font(const QFont&, std::function<void(std::optional<QFont>)> done) override { done(std::nullopt); }

    std::vector<std::function<void(const QString&)>> Held;

private:
    User_Dialogs* previous_ = nullptr;
};

// The file dialog belongs to the main window, so the loader window takes
// clicks while it is open: a double click on Browse opens one dialog, and a
// file chosen in a dialog still open when Load started changes nothing of
// the transfer.
TEST_F(Loader_Window, ADoubleClickOnBrowseAsksOnceAndAFileChosenMidTransferLeavesItAlone)
{
    Open_Loader();
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
    // Forty records make the transfer long enough to be still running when the late file arrives.
    // The image also differs from the other file, so Expect_Written tells which one was sent.
    Firmware_Image_Builder image('P');
    for (int i = 0; i < 40; ++i)
        image.Short(Counting(15, static_cast<std::uint8_t>(i), 3));
    QDir(work.path()).mkpath(QStringLiteral("HEX"));
    Write_File(QStringLiteral("HEX/test_.hex"), image.File());
    const QString path = Path(QStringLiteral("HEX/test_.hex"));
    Write_File(QStringLiteral("HEX/other_.hex"), Small_Image().File());
    const QString other = Path(QStringLiteral("HEX/other_.hex"));

    Held_File_Dialogs held;
    QPushButton* browse = L().Button_Loader_Browse;
    const auto mouse = [&](QEvent::Type type) { test_support::Send_Mouse(browse, type); };
    // This is the order in which Qt delivers a double click: the second press comes as a
    // double-click event. A button treats it as another press, so the two releases make two
    // clicks, and just one may open a dialog.
    mouse(QEvent::MouseButtonPress);
    mouse(QEvent::MouseButtonRelease);
    mouse(QEvent::MouseButtonDblClick);
    mouse(QEvent::MouseButtonRelease);
    EXPECT_EQ(held.Held.size(), 1u);
    held.Held.front()(path);
    ASSERT_EQ(L().Edit_Loader_File->text(), path);
    ASSERT_TRUE(L().Button_Loader_Load->isEnabled());

    // Browse again, and Load before a file is picked there.
    browse->click();
    L().Button_Loader_Load->click();
    ASSERT_TRUE(Wait_Until([&] { return boot.Written().size() >= 2; }, 5000));
    ASSERT_TRUE(Loader_Image.Held());
    // The first callback was used above, so the loop starts at 1. It answers whatever Browse
    // opened since, and also holds if nothing was opened.
    for (std::size_t i = 1; i < held.Held.size(); ++i)
        held.Held[i](other);
    EXPECT_FALSE(L().Button_Loader_Load->isEnabled());
    EXPECT_FALSE(L().Button_Loader_Browse->isEnabled());
    EXPECT_EQ(L().Edit_Loader_File->text(), path);
    // Presses Load only if the late file wrongly enabled it. A second start would then be caught
    // by the transfer count at the end.
    if (L().Button_Loader_Load->isEnabled())
        L().Button_Loader_Load->click();
    ASSERT_TRUE(Transfer_Done());
    Expect_Written(image);
    EXPECT_EQ(boot.Seen().Transfers, 1);
}

TEST_F(Loader_Window, ABackupThatCannotBeWrittenStopsTheLoad)
{
    Open_Loader();
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
    test_support::Message_Capture messages;
    const QString folder = Path(QStringLiteral("Config"));
    // Changed after the program has read its settings and before Load, which takes the folder for
    // the backup from here.
    Settings->CFG_File_Path = folder;
    // A folder where the backup should be: no user can write the file.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Temp.cfg")));
    Choose(Small_Image().File());
    L().Button_Loader_Load->click();
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_FALSE(messages.Texts[0].isEmpty());
    const int polls = boot.Seen().Polls;
    ASSERT_TRUE(Wait_Until([&] { return boot.Seen().Polls >= polls + 5; }, 3000));
    EXPECT_EQ(boot.Seen().Headers, 0);
    // A refused load must let go of the image. Otherwise it could be sent at a later answer of the
    // boot loader.
    EXPECT_FALSE(Loader_Image.Held());
}

TEST_F(Loader_Window, TheBackupNeverReplacesWhatALinkOrFifoAtTempCfgLeadsTo)
{
    Open_Loader();
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
    const QString folder = Path(QStringLiteral("Config"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Settings->CFG_File_Path = folder;
    // A file of the user's outside the work folder, as ~/.bashrc would be.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString outside = home.filePath(QStringLiteral(".bashrc"));
    test_support::Write_Bytes(outside, "alias ll='ls -l'\n");
    // Chosen once for all the loads below. A refused backup leaves the choice in place, so Load
    // can be pressed again without Browse.
    Choose(Small_Image().File());
    const QString backup = folder + QStringLiteral("/Temp.cfg");
    struct Case {
        const char* name;
        std::function<void()> place;
    };
    // Writing through the link would overwrite the file outside. Opening a FIFO for writing blocks
    // until a reader appears, so the program would hang. The assertions inside the lambdas leave
    // only the lambda, not the test.
    const Case cases[] = {
        {"link to a file outside", [&] { ASSERT_TRUE(QFile::link(outside, backup)); }},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(backup).constData(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.place();
        // Tells a load that blocks on the FIFO from one that refuses it. It is made before the
        // click, because the click would not return by itself in that case.
        test_support::Hang_Guard guard("the loader's backup", {backup});
        test_support::Message_Capture messages;
        const int polls = boot.Seen().Polls;
        L().Button_Loader_Load->click();
        EXPECT_FALSE(guard.Fired());
        ASSERT_EQ(messages.Texts.size(), 1);
        EXPECT_TRUE(messages.Texts[0].contains(backup)) << messages.Texts[0].toStdString();
        ASSERT_TRUE(Wait_Until([&] { return boot.Seen().Polls >= polls + 5; }, 3000));
        EXPECT_EQ(boot.Seen().Headers, 0);
        EXPECT_FALSE(Loader_Image.Held());
        EXPECT_EQ(test_support::Read_Bytes(outside), QByteArray("alias ll='ls -l'\n"));
        // isFile() follows a link and is true for the link placed here, so isSymLink() is needed
        // as well. Together they say that no plain file has taken the place of the link or FIFO.
        EXPECT_FALSE(QFileInfo(backup).isFile() && !QFileInfo(backup).isSymLink());
        // Removes the link or FIFO itself and not what the link leads to. The next case needs the
        // name free, and so does the successful load after the loop.
        ASSERT_TRUE(QFile::remove(backup));
    }
    // With the link gone the same load goes on.
    L().Button_Loader_Load->click();
    ASSERT_TRUE(Transfer_Done());
    // The first load that goes through makes a plain file of its own at the path, and the earlier
    // link has left no trace in the outside file.
    EXPECT_TRUE(QFileInfo(backup).isFile() && !QFileInfo(backup).isSymLink());
    EXPECT_EQ(test_support::Read_Bytes(outside), QByteArray("alias ll='ls -l'\n"));
}

TEST_F(Loader_Window, AFirmwareFileThatIsAFifoOrADeviceIsRefusedAtOnce)
{
    Open_Loader();
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
    QDir(work.path()).mkpath(QStringLiteral("HEX"));
    const QString fifo = Path(QStringLiteral("HEX/fifo_.hex"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = Path(QStringLiteral("HEX/zero_.hex"));
    // A device behind a link with an ordinary name: reading /dev/zero never reaches an end, and
    // opening a FIFO without a writer blocks. The check must therefore look at the kind of file
    // before it reads, on what the link leads to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString& path : {fifo, zero}) {
        SCOPED_TRACE(path.toStdString());
        test_support::Hang_Guard guard("the firmware file's check", {fifo});
        dialogs->Answer_Path(path);
        L().Button_Loader_Browse->click();
        EXPECT_FALSE(guard.Fired());
        EXPECT_TRUE(L().Last_Message.startsWith(QStringLiteral("Error in file"))) << L().Last_Message.toStdString();
        // The reason must appear in the message. A refusal for wrong contents would mean that the
        // file had been read.
        EXPECT_TRUE(L().Last_Message.contains(QStringLiteral("not a regular file"))) << L().Last_Message.toStdString();
        EXPECT_FALSE(L().Button_Loader_Load->isEnabled());
    }
    EXPECT_EQ(boot.Seen().Headers, 0);
}

TEST_F(Loader_Window, AConfigurationFolderThatCannotBeWrittenStopsTheLoad)
{
    Open_Loader();
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
    Choose(Small_Image().File());
    // Presses Load and expects one message, no header and no image left waiting. An empty argument
    // means that the wording is not checked, only that something was told.
    const auto expect_refused = [this](const QString& message) {
        test_support::Message_Capture messages;
        const int polls = boot.Seen().Polls;
        L().Button_Loader_Load->click();
        ASSERT_EQ(messages.Texts.size(), 1);
        if (!message.isEmpty()) {
            EXPECT_EQ(messages.Texts[0], message);
        }
        ASSERT_TRUE(Wait_Until([&] { return boot.Seen().Polls >= polls + 5; }, 3000));
        EXPECT_EQ(boot.Seen().Headers, 0);
        EXPECT_FALSE(Loader_Image.Held());
    };

    // The configured folder lies under a regular file, and so would the
    // default one: no folder can be made there, whoever runs the program.
    Write_File(QStringLiteral("Config"), "not a folder");
    Settings->CFG_File_Path = Path(QStringLiteral("Config/Cars"));
    // The message names the default folder under the work folder and not the configured
    // Config/Cars: the default is tried after the configured one, and its failure is the one told.
    expect_refused(QStringLiteral("Cannot create the configuration folder %1.").arg(Work_Dir + QStringLiteral("Config")));
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("Config"))));

    // A folder without write permission, where the permission holds for this user.
    const QString folder = Path(QStringLiteral("Config"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Settings->CFG_File_Path = folder;
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    QFile probe(folder + QStringLiteral("/probe"));
    // An administrator may write despite the permission bits, and then nothing would be refused.
    // Trying a file first makes the check depend on what this user can do, not on the user's name.
    const bool permission_holds = !probe.open(QIODevice::WriteOnly);
    if (permission_holds)
        expect_refused(QString());
    else
        probe.remove();
    // Write permission comes back so that the work folder can be cleared after the test.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Loader_Window, ALanguageGivesItsTextsAndFont)
{
    Write_File(QStringLiteral("Language/Deutsch.lng"), "ZelmarGAS: Deutsch\r\nButton_Loader_Load   Laden\r\n");
    // Written before Open_Loader, because the language and its font are read when the program
    // starts. It replaces the settings file from SetUp, so the port name has to be given again.
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Port_Name          " + QByteArray::fromStdString(fake.Port_Path()) +
                                                    " {}\r\nLanguage           Deutsch {}\r\n"
                                                    "Deutsch_N          DejaVu Serif {}\r\n");
    Open_Loader();
    EXPECT_EQ(L().Button_Loader_Load->text(), QStringLiteral("Laden"));
    // Checks the window itself and three of its children, since a child with a font of its own
    // would not follow the window. family() returns the family asked for, so the font need not be
    // installed.
    for (const QWidget* w : std::initializer_list<const QWidget*>{&L(), L().Panel_Connect_Loader, L().Label_Loader_Prompt,
                                                                  L().Button_Loader_Exit})
        EXPECT_EQ(w->font().family(), QStringLiteral("DejaVu Serif")) << w->objectName().toStdString();
}

TEST_F(Loader_Window, ExitHandsTheLinkBackAndTheMainWindowAsItWas)
{
    const struct {
        const char* name;
        bool boot_loader_answers;
    } cases[] = {{"connected: leaves at the next answer", true}, {"not connected: leaves at once", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the loader opens, so that in the second case it never connects. The two ways
        // out differ: a connected loader waits for the answer under way, the other has nothing to
        // wait for.
        fake.Set_Silent(!c.boot_loader_answers);
        Neutral_Host_Window& w = Open_Loader();
        if (c.boot_loader_answers) {
            ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
        }
        L().Button_Loader_Exit->click();
        ASSERT_TRUE(Wait_Until([&] { return !Loader_Mode && L().isHidden(); }, 3000));
        EXPECT_EQ(w.isEnabled(), main_enabled_before);
        // The normal connection starts again: the ECU is probed.
        const std::size_t from = fake.Received_Count();
        EXPECT_TRUE(Wait_Until(
            [&] {
                const auto frames = fake.Received();
                // The probe for an ECU is known by '!' as its second byte, where a poll has 0x81.
                // Frames from before the exit are skipped, so probes from the program's start do
                // not count.
                for (std::size_t i = from; i < frames.size(); ++i)
                    if (frames[i].bytes[1] == '!')
                        return true;
                return false;
            },
            6000));
        // Ends this program so that the next case starts a fresh one on the same fake.
        Finish();
    }
}

// An image long enough that a transfer is still going when the program is
// closed a few answers after it began.
Firmware_Image_Builder Long_Image()
{
    Firmware_Image_Builder b('P');
    b.Info("ZELMAR TEST", "01.02.2011", "4.52");
    // The cast wraps at 256, so later records repeat the start values of earlier ones. That does
    // not matter here, as the test that uses this image compares only the number of records.
    for (int i = 0; i < 400; ++i)
        b.Short(Counting(13, static_cast<std::uint8_t>(i), 13));
    return b;
}

// The program ends while its loader window is open, whether a signal or a
// close of the main window ends it, the loader idle or in the middle of a
// transfer: the program's message loop ends. A transfer cut short is told
// in the log, with what the boot loader holds and how to go on.
TEST_F(Loader_Window, The_Program_Ends_With_The_Loader_Open_Idle_Or_Mid_Transfer)
{
    struct Case {
        const char* Name;
        bool Mid_Transfer;
        bool Signal;
    };
    const Case cases[] = {{"idle, SIGTERM", false, true},
                          {"idle, the main window closed", false, false},
                          {"mid-transfer, SIGTERM", true, true},
                          {"mid-transfer, the main window closed", true, false}};
    const Firmware_Image_Builder image = Long_Image();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Made anew for each case, so the note about a cut transfer from one case cannot be found
        // in the next.
        test_support::Log_Capture logged;
        Neutral_Host_Window& w = Open_Loader();
        ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
        if (c.Mid_Transfer) {
            Choose(image.File());
            L().Button_Loader_Load->click();
            ASSERT_TRUE(Wait_Until([&] { return boot.Written().size() >= 2; }, 5000));
        }
        // Asked once the program's loop runs, as a user or the system asks it.
        QTimer::singleShot(0, &w, [&w, signal = c.Signal] {
            if (signal)
                Exit_Signal_Handler(SIGTERM);  // as the kernel would call it
            else
                w.close();
        });
        // A loop that never ends is ended here, with a code of its own.
        QTimer never_ends;
        never_ends.setSingleShot(true);
        // The exit code 99 differs from the 0 of a regular end, so the comparison below fails
        // instead of the test hanging for good. The timer is stopped after the loop, so it cannot
        // end anything later.
        QObject::connect(&never_ends, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        never_ends.start(30000);
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_TRUE(app);
        EXPECT_EQ(Run_Program_Main_Window(*app, w), 0) << "the program's loop did not end";
        never_ends.stop();
        EXPECT_TRUE(w.Is_Shut_Down());
        EXPECT_FALSE(Loader_Mode);
        EXPECT_TRUE(L().isHidden());
        const bool told = logged.Contains(QStringLiteral("boot loader"));
        if (c.Mid_Transfer) {
            // Makes sure that the case tested what it claims: had all the records gone out before
            // the program ended, there would be no cut transfer to tell about.
            EXPECT_LT(boot.Written().size(), image.Records().size()) << "the transfer had ended";
            EXPECT_TRUE(told) << logged.Lines.join('\n').toStdString();
            EXPECT_TRUE(logged.Contains(QStringLiteral("Load"))) << logged.Lines.join('\n').toStdString();
        } else {
            // An idle loader has left nothing unfinished in the ECU, so a warning about the boot
            // loader would be wrong here.
            EXPECT_FALSE(told) << logged.Lines.join('\n').toStdString();
        }
        Finish();
    }
}

// Opened from a connected ECU: the script family first runs its exchange
// before loading (request 22), the chain family opens at once; both tick the
// version check, poll only the boot loader, and Exit hands the link back.
class Loader_From_ECU : public Neutral_ECU_Test {};

TEST_P(Loader_From_ECU, OpensWithTheVersionCheckAndExitReconnectsTheECU)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    ASSERT_TRUE(Form_Loader);
    // Cleared first, so that finding it ticked later shows that opening from a connected ECU sets
    // it, and not that it was set all along.
    Form_Loader->CheckBox_Loader_Check_Version->setChecked(false);
    const std::size_t from = fake.Received_Count();
    w.ABOUT.Button_HEX_Loader->click();
    // Looked at directly after the click, before any events are pumped. The chain family is not
    // checked here, as it has no such exchange.
    if (Cls() == Class_Script) {
        EXPECT_FALSE(Form_Loader->isVisible()) << "the exchange before loading runs first";
    }
    ASSERT_TRUE(Wait_Until([] { return Loader_Mode && Form_Loader->isVisible(); }, 5000));
    EXPECT_TRUE(Form_Loader->CheckBox_Loader_Check_Version->isChecked());
    EXPECT_FALSE(ECU_Connected);
    EXPECT_FALSE(w.isEnabled());
    ASSERT_TRUE(Wait_Until(
        [&] {
            int polls = 0;
            const auto frames = fake.Received();
            for (std::size_t i = from; i < frames.size(); ++i)
                polls += frames[i].bytes == Poll_Frame;
            return polls >= 3;
        },
        5000));
    const auto frames = fake.Received();
    bool polling = false;
    for (std::size_t i = from; i < frames.size(); ++i) {
        polling = polling || frames[i].bytes == Poll_Frame;
        // Frames before the first poll may belong to the exchange that precedes loading, so they
        // are let through. From the first poll on, any other frame is a failure.
        if (polling) {
            EXPECT_EQ(frames[i].bytes, Poll_Frame) << "frame " << i;
        }
    }

    // No boot loader answers: Exit leaves at once and the ECU connects again.
    Form_Loader->Button_Loader_Exit->click();
    // Checked without waiting: the fake answers as an ECU and not as a boot loader here, so there
    // is no connection whose answer Exit would have to await.
    EXPECT_FALSE(Loader_Mode);
    EXPECT_TRUE(Form_Loader->isHidden());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 8000));
}

TEST_P(Loader_From_ECU, AnOldBootLoaderAfterAConnectedECUWantsTheIgnitionCycledBeforeBrowse)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    w.ABOUT.Button_HEX_Loader->click();
    ASSERT_TRUE(Wait_Until([] { return Loader_Mode && Form_Loader->isVisible(); }, 5000));
    TForm_Loader& l = *Form_Loader;
    // The ECU is now in its boot loader, one below version 0.05.
    Fake_Boot_Loader boot(3, 'P');
    // Attached only after the loader has opened, so the ECU first answers as itself and then as a
    // boot loader, as it does when it changes over. The 3 is shown as version 0.03.
    boot.Attach(fake);
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
    EXPECT_EQ(l.Panel_Connect_Loader->text(), QStringLiteral("Connection, version : 0.03"));
    // The connection alone does not open Browse here. With version 0.05, in the tests above, it
    // does at once.
    EXPECT_FALSE(l.Button_Loader_Browse->isEnabled());
    EXPECT_TRUE(l.Label_Loader_Prompt->isVisibleTo(&l));
    EXPECT_TRUE(l.Label_Loader_Prompt->text().startsWith(QStringLiteral("Turn the ignition off")));
    EXPECT_TRUE(l.Timer_Loader->Enabled()) << "the prompt blinks";

    fake.Set_Silent(true);  // ignition off: the watchdog shows the loader not connected
    // The change to not connected is what moves the prompt to its second step and stops the
    // blinking. The test waits for it before the ignition comes back, since a shorter silence
    // might go unnoticed.
    ASSERT_TRUE(Wait_Until([] { return !Loader_Connected; }, 6000));
    EXPECT_TRUE(l.Label_Loader_Prompt->text().startsWith(QStringLiteral("Switch on the ignition")));
    EXPECT_FALSE(l.Timer_Loader->Enabled());
    fake.Set_Silent(false);
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 3000));
    // The same old version is accepted after one silence and return, so it is the cycle that
    // counts and not a newer boot loader.
    EXPECT_TRUE(l.Button_Loader_Browse->isEnabled());
    EXPECT_FALSE(l.Label_Loader_Prompt->isVisibleTo(&l));
}

// Each test above runs once for each family, as the two reach the loader in different ways: the
// script family through an exchange first, the chain family directly.
INSTANTIATE_TEST_SUITE_P(Loader, Loader_From_ECU,
                         ::testing::Values(test_support::Family{Class_Script, "4.52"},
                                           test_support::Family{Class_Chain, "2.30"}));

}  // namespace
