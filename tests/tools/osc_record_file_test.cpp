// Record files: the sample layout other installations read, appending that
// keeps samples aligned, and a reader that ends cleanly on short or vanished files.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/settings.h"
#include "frame/work_paths.h"
#include "link/live_data_host.h"
#include "tools/osc_record_writer.h"
#include "support/hang_guard.h"
#include "support/message_capture.h"
#include "support/profile_scope.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"
#include "tools/osc_record_file.h"

namespace {

using test_support::Read_Bytes;
using test_support::Write_Bytes;

// Word w of sample n holds n * 10 + w, so Numbered(3) is 30 to 37. No two neighbouring samples
// share a value, so a reader that is off by a word or by a whole sample gives a visible mismatch.
OSC_Sample Numbered(int n)
{
    OSC_Sample s{};
    for (int w = 0; w < OSC_Sample_Words; ++w)
        s[static_cast<std::size_t>(w)] = static_cast<std::int16_t>(n * 10 + w);
    return s;
}

// Encodes samples from to from + count - 1 back to back, 16 bytes each, so with from 0 sample n
// starts at byte 16 * n.
QByteArray Samples(int from, int count)
{
    QByteArray bytes;
    for (int n = from; n < from + count; ++n)
        bytes += OSC_Sample_Encode(Numbered(n));
    return bytes;
}

TEST(OSC_Record_Layout, Words_Are_Signed_Little_Endian_In_File_Order)
{
    const OSC_Sample sample{2500, 350, -2, -550, 0x7FFF, static_cast<std::int16_t>(0x8000), 80, 101};
    const QByteArray bytes = OSC_Sample_Encode(sample);
    ASSERT_EQ(bytes.size(), 16);
    // Low byte first: 2500 is 0x09C4 and is stored as c4 09, and -550 is 0xFDDA and is stored as
    // da fd. Other installations read these bytes, so a change in this string is a change of the
    // file format.
    EXPECT_EQ(bytes.toHex(), QByteArray("c4095e01feffdafdff7f00805000" "6500"));
    const OSC_Sample back = OSC_Sample_Decode(bytes.constData());
    EXPECT_EQ(back, sample);
    EXPECT_LT(back[OSC_Word_RPM + 5], 0) << "0x8000 reads back negative";
}

TEST(OSC_Record_Layout, Each_Word_Is_The_Low_16_Bits_Of_Its_Value)
{
    struct Case {
        std::int32_t value;
        std::int16_t word;
    };
    // Values outside 16 bits wrap and are not clamped: 65541 is 0x10005 and keeps 5, 32768 becomes
    // -32768, and the smallest 32-bit value has a zero low half.
    for (const Case c : {Case{0, 0}, Case{-1, -1}, Case{32767, 32767}, Case{32768, -32768}, Case{65536 + 5, 5},
                         Case{-65536 - 7, -7}, Case{std::numeric_limits<std::int32_t>::min(), 0}})
        EXPECT_EQ(OSC_Low_16(c.value), c.word) << c.value;
}

TEST(OSC_Record_Append, New_Samples_Start_On_A_Sample_Boundary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.osc"));
    struct Case {
        int existing;
        int offset;
    };
    const std::int16_t words[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // An existing size of -1 stands for no file at all, 0 for an empty one. The offset is the size
    // rounded up to a multiple of 16: 17 bytes give 32, with 15 bytes of padding between.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{16, 16}, Case{17, 32}, Case{4, 16}, Case{31, 32}}) {
        QFile::remove(path);
        // The filler differs from zero, so old bytes and the padding after them can be told apart.
        const QByteArray before(c.existing < 0 ? 0 : c.existing, '\x55');
        if (c.existing >= 0)
            Write_Bytes(path, before);
        QString error;
        ASSERT_EQ(OSC_Record_Append(path, words, 16, error), OSC_Append_Result::Written) << error.toStdString();
        const QByteArray after = Read_Bytes(path);
        // The 16 words appended take 32 bytes, which is two samples after the padded offset.
        ASSERT_EQ(after.size(), c.offset + 32) << "existing " << c.existing;
        EXPECT_EQ(after.left(before.size()), before) << "the earlier bytes stay";
        EXPECT_EQ(after.mid(before.size(), c.offset - before.size()), QByteArray(c.offset - before.size(), '\0'));
        // The first word of the first sample and the last word of the second are enough to pin
        // both ends of the appended data.
        EXPECT_EQ(OSC_Sample_Decode(after.constData() + c.offset)[0], 1);
        EXPECT_EQ(OSC_Sample_Decode(after.constData() + c.offset + 16)[7], 16);
    }
}

TEST(OSC_Record_Append, A_Missing_Folder_Fails_With_A_Reason)
{
    QTemporaryDir dir;
    const std::int16_t words[8] = {};
    QString error;
    // The folder "none" does not exist, and the append has to report that instead of creating it.
    EXPECT_EQ(OSC_Record_Append(dir.filePath(QStringLiteral("none/r.osc")), words, 8, error), OSC_Append_Result::Failed);
    EXPECT_FALSE(error.isEmpty());
}

TEST(OSC_Record_Reader, Whole_Samples_From_A_Position_On)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.osc"));
    Write_Bytes(path, Samples(0, 100) + QByteArray(5, '\x01'));  // a partial sample at the end
    OSC_Record_Reader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.Sample_Count(), 100);
    // Positions count samples, not bytes. With 100 whole samples the valid ones are 0 to 99, so 98
    // leaves two reads before the end.
    ASSERT_TRUE(reader.Seek(98));
    EXPECT_EQ(reader.Read(), Numbered(98));
    EXPECT_EQ(reader.Read(), Numbered(99));
    EXPECT_FALSE(reader.Read()) << "the partial sample is no sample";
    // A position equal to the count is already refused; it is not taken as a valid place at the
    // end.
    EXPECT_FALSE(reader.Seek(100));
    EXPECT_FALSE(reader.Read());
    EXPECT_FALSE(reader.Seek(-1));
}

TEST(OSC_Record_Reader, Short_Missing_And_Shortened_Files_End)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.osc"));
    OSC_Record_Reader reader;
    // A reader without a file must still answer Seek and Read with a plain failure.
    EXPECT_FALSE(reader.Open(path));
    EXPECT_FALSE(reader.Seek(0));
    EXPECT_FALSE(reader.Read());

    // One byte short of a sample: the file opens, but it has nothing to seek to or read.
    Write_Bytes(path, QByteArray(15, '\x7F'));
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.Sample_Count(), 0);
    EXPECT_FALSE(reader.Seek(0));
    EXPECT_FALSE(reader.Read());

    Write_Bytes(path, Samples(0, 10));
    ASSERT_TRUE(reader.Open(path));
    ASSERT_TRUE(reader.Seek(3));
    // 83 bytes keep samples 0 to 4 and three bytes of sample 5. The count of ten found at opening
    // no longer holds, so Read has to notice the end by itself, and a further Read must end the
    // same way.
    ASSERT_TRUE(QFile::resize(path, 5 * 16 + 3));  // cut while attached
    EXPECT_EQ(reader.Read(), Numbered(3));
    EXPECT_EQ(reader.Read(), Numbered(4));
    EXPECT_FALSE(reader.Read());
    EXPECT_FALSE(reader.Read());
}

// Record files are chosen in a dialog and may be anything: a FIFO (a reader
// that comes and goes would end the program with SIGPIPE), a link to a device
// (a recording into /dev/zero would be "written" and lost) or a link elsewhere.
TEST(OSC_Record_Files, Only_Regular_Files_Are_Recorded_Into_Or_Replayed)
{
    std::signal(SIGPIPE, SIG_DFL);  // as a program that did not ignore it
    QTemporaryDir dir;
    QTemporaryDir home;
    const QString outside = home.filePath(QStringLiteral("notes.txt"));
    Write_Bytes(outside, "mine");
    const QString fifo = dir.filePath(QStringLiteral("fifo.osc"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.osc"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString link = dir.filePath(QStringLiteral("link.osc"));
    ASSERT_TRUE(QFile::link(outside, link));
    const std::int16_t words[OSC_Sample_Words] = {1, 2, 3, 4, 5, 6, 7, 8};

    // A blocking open of a FIFO for writing waits while nobody reads it; with a reader present it
    // goes through. Both situations have to end in a refusal. O_NONBLOCK lets the test's own read
    // end open at once although there is no writer.
    for (const bool with_reader : {false, true}) {
        // A reader that is there when the file is opened and goes at once.
        const int reader = with_reader ? ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK) : -1;
        // Recording refuses the link as well, although its target is a regular file; replay
        // further down accepts the same link.
        for (const QString& path : {fifo, zero, link}) {
            SCOPED_TRACE(path.toStdString() + (with_reader ? " with a reader" : ""));
            test_support::Hang_Guard guard("the record file", {fifo});
            QString error;
            EXPECT_EQ(OSC_Record_Append(path, words, OSC_Sample_Words, error), OSC_Append_Result::Failed);
            EXPECT_TRUE(error.contains(QStringLiteral("only a regular file"))) << error.toStdString();
            EXPECT_FALSE(guard.Fired());
        }
        if (reader >= 0) {
            // With no writer the read returns 0, and with an open but silent writer it returns -1,
            // so a positive result alone would mean that data arrived.
            char byte = 0;
            EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing went into the FIFO";
            ::close(reader);
        }
    }
    EXPECT_EQ(Read_Bytes(outside), QByteArray("mine"));

    // Replay follows a link to a regular file, never to a FIFO or a device.
    OSC_Record_Reader reader;
    for (const QString& path : {fifo, zero}) {
        test_support::Hang_Guard guard("the record reader", {fifo});
        QString error;
        EXPECT_FALSE(reader.Open(path, &error)) << path.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("not a regular file"))) << error.toStdString();
        EXPECT_FALSE(guard.Fired());
    }
    // The four bytes of "mine" are less than one sample, so the target is refilled with two whole
    // ones before it is replayed through the link.
    Write_Bytes(outside, Samples(0, 2));
    ASSERT_TRUE(reader.Open(link));
    EXPECT_EQ(reader.Sample_Count(), 2);
}

// A recording that meets a full file stops; each program tells it its own way.
TEST(OSC_Record_Writer, A_Full_File_Stops_The_Recording_And_Is_Told_By_Program)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Work_Paths_Init(dir.path(), dir.filePath("Drova"));
    Settings_Create();
    Settings_Default();
    Settings->OSC_File_Path = dir.path();
    Settings->OSC_File_Name = "full.osc";
    const QString path = dir.filePath("full.osc");

    // Stands in for the page that records: the writer asks it whether recording is on and tells it
    // to stop, so the flag shows afterwards whether the stop came.
    struct Recording : Live_Data_Host {
        bool on = true;
        bool OSC_Recording() override { return on; }
        void OSC_Record_Block_Done() override {}
        void OSC_Record_Stop() override { on = false; }
    } host;
    Set_Live_Data_Host(&host);
    const struct {
        const Program_Profile& profile;
        bool popup;
    } programs[] = {{Program_Profile::Workshop(), true}, {Program_Profile::Installer(), false}};
    for (const auto& p : programs) {
        SCOPED_TRACE(p.popup);
        const test_support::Profile_Scope scope(p.profile);
        const test_support::Message_Capture capture;
        const test_support::Scripted_Dialogs dialogs;
        // A file of the largest size takes nothing more (sparse: nothing is written).
        Write_Bytes(path, "");
        // The limit counts units of two bytes, hence the factor of 2 for the size in bytes.
        ASSERT_TRUE(QFile::resize(path, 2 * OSC_Record_Max_Records));
        // The stop in the previous pass cleared the flag, so each program starts with recording on
        // again.
        host.on = true;
        OSC_Record_Reset();
        // The block size counts words, so dividing by the words of a sample feeds exactly one full
        // block. The stop must have come by its end.
        for (int sample = 0; sample < OSC_Record_Block / OSC_Sample_Words; ++sample)
            OSC_Record_Sample();
        EXPECT_FALSE(host.on);
        EXPECT_EQ(QFileInfo(path).size(), 2 * OSC_Record_Max_Records);
        if (p.popup) {
            EXPECT_EQ(capture.Messages, QStringList{"1|Text_Full_File|2"});
            EXPECT_TRUE(dialogs.Questions.empty());
        } else {
            EXPECT_TRUE(capture.Messages.isEmpty());
            // An ASSERT, because the next checks index the first entry.
            ASSERT_EQ(dialogs.Questions.size(), 1u);
            EXPECT_EQ(dialogs.Questions[0].What, test_support::Scripted_Dialogs::Asked::Information);
            EXPECT_EQ(dialogs.Questions[0].Text, "Too big oscilloscope file. Record is stoped");
        }
    }
    // The host is a local object, so the registered pointer must be cleared before it goes out of
    // scope.
    Set_Live_Data_Host(nullptr);
}

}  // namespace
