/*
 * Drives the path that carries the car configuration to the ECU, reading the outcome from shared
 * link globals such as Pending_Command, Transmit_Kind, Transmit_Busy and the frame buffers.
 * Configuration_Transmit picks the first command: 17 when a changed car name has to be written,
 * otherwise 2, the configuration block that Configuration_Send_Start also queues. A file that is
 * already on disk can put a question in between, and the transfer then continues from the answer.
 * The stamp test works on the record alone, and the resend test follows a chain-family connection
 * up to its first frame. Because the state is global, the tests set the flags they depend on
 * before each call.
 */
#include "car_files_fixture.h"

#include <QLocale>

#include "config/config_file_transmit.h"
#include "frame/view_steps.h"
#include "link/frame_buffers.h"
#include "link/temperature_table.h"
#include "support/test_files.h"
#include "support/test_hosts.h"

namespace {

TEST_F(Car_Files_Test, StampDrawsARealIdentifierFromClockAndRandom)
{
    // The record holds 0x1234 before the stamp: a file's, or the ECU's.
    const struct {
        const char* name;
        int version;
        bool car_num_set;
        bool given_by_file;
        QTime time;
        std::deque<int> draws;
        // Expected identifiers follow one chain of rules. The first draw is multiplied by the
        // seconds (100 * 56 = 5600), or the seconds by the minutes when the draw is 0 (56 * 34 =
        // 1904), and the product is cut to 16 bits. A result of 0 or 0xFFFF is rejected and a
        // second draw plus one is used: 21845 * 3 = 65535, so 65533 gives 65534. A case with two
        // draws therefore expects the fallback.
        int car_id;
    } cases[] = {
        {"old firmware", 219, true, true, QTime(12, 34, 56), {77}, 0xFFFF},
        {"no car number, a file's identifier", 450, false, true, QTime(12, 34, 56), {77}, 0xFFFF},
        {"no car number, the ECU's identifier stays", 450, false, false, QTime(12, 34, 56), {77}, 0x1234},
        {"draw times seconds", 450, true, false, QTime(12, 34, 56), {100}, 5600},
        {"draw 0: seconds times minutes", 450, true, true, QTime(12, 34, 56), {0}, 1904},
        {"kept to 16 bits", 450, true, true, QTime(12, 34, 59), {65534}, (65534 * 59) & 0xFFFF},
        {"full minute would give 0", 450, true, true, QTime(12, 34, 0), {500, 41}, 42},
        {"0 by both rules", 450, true, true, QTime(12, 0, 0), {0, 0}, 1},
        {"0xFFFF would mean none", 450, true, true, QTime(12, 34, 3), {21845, 65533}, 65534},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ECU_Version = c.version;
        Car_Num_Set = c.car_num_set;
        now = QDateTime(QDate(2011, 4, 26), c.time);
        draws = c.draws;
        Configuration.Car_ID = 0x1234;
        Configuration.Car_ID_Given = c.given_by_file;
        Configuration.Date_Save = QStringLiteral("before");
        Configuration_Stamp();
        EXPECT_EQ(Configuration.Car_ID, c.car_id);
        // Version 219 in the table lies just below this limit, so moving the limit by one fails
        // the first case.
        const bool stamped = c.car_num_set && c.version >= 220;
        // A stamped record must use up its draws exactly; leftovers are accepted only where no
        // stamp is expected.
        EXPECT_TRUE(draws.empty() || !stamped) << "draws left: " << draws.size();
        const QString dated = QLocale::system().toString(QDate(2011, 4, 26), QLocale::ShortFormat);
        EXPECT_EQ(Configuration.Date_Save, stamped ? dated : QStringLiteral("before"));
    }
}

TEST_F(Car_Files_Test, SendStartQueuesTheConfigurationBlock)
{
    for (const std::uint8_t family : {std::uint8_t(0x35), std::uint8_t(0x17)}) {
        SCOPED_TRACE(family);
        Recording_Car_View view;
        view.error_status_visible = true;
        Car_File_Set_View(&view);
        // The family is read from the first byte of the last sent frame, so it has to be in place
        // before the start call.
        Sent_Buf[0] = family;  // the family of the connection
        Pending_Command = 0;
        Transmit_Busy = false;
        ASSERT_TRUE(Configuration_Send_Start());
        EXPECT_EQ(Pending_Command, 2);
        EXPECT_EQ(Transmit_Kind, 2);
        EXPECT_EQ(Transmit_Step, 1);
        EXPECT_TRUE(Transmit_Busy);
        // The panel's state is taken before the chain family's gauge hides it.
        EXPECT_TRUE(ErrorStatus_Was_Visible);
        EXPECT_EQ(view.gauge_maximum, family == 0x35 ? 32 : -1);
        // The view is a local of this loop pass, so the global pointer is cleared before the
        // object dies.
        Car_File_Set_View(nullptr);
    }
}

TEST_F(Car_Files_Test, TransmitWritesAChangedCarNameFirst)
{
    // The wanted car number is the file name without its extension. Only a usable name that
    // differs from the record goes out first as command 17; the other rows go straight to command
    // 2. A name that is too long is reported but does not stop the configuration.
    const struct {
        const char* name;
        int version;
        const char* file;
        const char* car_num;
        std::uint8_t pending;
        const char* car_num_after;
        bool message;
    } cases[] = {
        {"new name", 450, "AB12.cfg", "OLD", 17, "AB12", false},
        {"same name", 450, "AB12.cfg", "AB12", 2, "AB12", false},
        {"old firmware", 219, "AB12.cfg", "OLD", 2, "OLD", false},
        {"no file chosen", 450, "Default", "OLD", 2, "OLD", false},
        {"too long for the ECU", 450, "ZelmarGAS.cfg", "OLD", 2, "OLD", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recording_Car_View view;
        view.car_num_text = Strip_Ext(QString::fromLatin1(c.file));
        Car_File_Set_View(&view);
        ECU_Connected = true;
        ECU_Version = c.version;
        Settings->CFG_File_Name = QString::fromLatin1(c.file);
        Configuration.Car_Num = QString::fromLatin1(c.car_num);
        // A start value other than 0 makes the reset of the position visible when the name is
        // written.
        Car_Name_Pos = 5;
        messages.clear();
        Configuration_Transmit();
        EXPECT_EQ(Pending_Command, c.pending);
        // The kind is 2 even while command 17 is pending: the name is a first step of the same
        // configuration transfer.
        EXPECT_EQ(Transmit_Kind, 2);
        EXPECT_EQ(Configuration.Car_Num, QString::fromLatin1(c.car_num_after));
        EXPECT_EQ(!messages.isEmpty(), c.message);
        if (c.pending == 17) {
            EXPECT_EQ(Car_Name_Pos, 0);
            EXPECT_EQ(view.gauge_maximum, 40);
            EXPECT_EQ(view.state_text, QStringLiteral("File : current"));
        }
        Car_File_Set_View(nullptr);
    }

    // Without a connection the call must leave the pending command untouched.
    ECU_Connected = false;
    Pending_Command = 0;
    Configuration_Transmit();
    EXPECT_EQ(Pending_Command, 0);
}

TEST_F(Car_Files_Test, TransferWaitsForTheOverwriteAnswer)
{
    // The chosen file exists on disk, so taking over its name would overwrite it and the question
    // has a reason.
    test_support::Write_Bytes(Cfg_Path(QStringLiteral("AB3.cfg")), "PG_Temper          11 {}\r\n");
    Recording_Car_View view;
    // The view holds the answer back, so Configuration_Transmit returns with the question open and
    // the state between the two can be checked.
    view.answer_now = false;
    Car_File_Set_View(&view);
    ECU_Connected = true;
    ECU_Version = 450;
    Settings->CFG_File_Name = QStringLiteral("AB3.cfg");
    Configuration.Car_Num = QStringLiteral("OLD");
    Car_Num_Set = true;
    Car_Num_Changed = true;

    Configuration_Transmit();
    EXPECT_EQ(view.questions.size(), 1);
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_FALSE(Transmit_Busy);

    // A yes resumes the transfer where it stopped: the record takes the name AB3 and command 17
    // goes out.
    view.Answer_Later(Overwrite_Answer{true, {}});
    EXPECT_EQ(Pending_Command, 17);
    EXPECT_TRUE(Transmit_Busy);
    EXPECT_EQ(Configuration.Car_Num, QStringLiteral("AB3"));

    // No, then no other file: nothing goes to the ECU.
    Pending_Command = 0;
    Transmit_Busy = false;
    // The yes run changed the link state, so the command, the busy flag and the change flag are
    // put back before the same question is answered with no.
    Car_Num_Changed = true;
    Configuration_Transmit();
    view.Answer_Later(Overwrite_Answer{false, {}});
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_FALSE(Transmit_Busy);
    Car_File_Set_View(nullptr);
}

TEST_F(Car_Files_Test, ResendStartsTheChainAtOnce)
{
    QStringList steps;
    test_support::Recording_Configuration_View page;
    page.On_Show = [&] { steps << "show"; };
    Configuration_Set_View(&page);
    // 'A' is a temperature: it is encoded through the table.
    const QString saved_table = Table_File_Name;
    Table_File_Name = Cfg_Path(QStringLiteral("table.tmp"));
    QByteArray table;
    // Each entry is two bytes, low byte first, falling by 10: 1500 is 0x05DC and is stored as DC
    // 05, and 1490 follows as D2 05.
    for (int i = 0; i < Temperature_Table_Entries; ++i)
        table.append(static_cast<char>((1500 - 10 * i) & 0xFF)).append(static_cast<char>(((1500 - 10 * i) >> 8) & 0xFF));
    test_support::Write_Bytes(Table_File_Name, table);
    // The buffer and its ready flag are cleared so that the values checked below can only come
    // from this call.
    Sending_Buf[0] = Sending_Buf[1] = 0;
    Sending_Ready = 0;
    Sent_Buf[0] = 0x35;  // a chain-family connection
    CFG_Corrected = true;
    Transmit_CLB_After_CFG = true;
    Configuration_Resend_Corrected();
    EXPECT_EQ(steps, QStringList{"show"});
    // The first frame of the chain, parameter 'A', is written at once.
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(Sending_Buf[0], 0x35);
    EXPECT_EQ(Sending_Buf[1], 'A');
    EXPECT_EQ(Sending_Ready, 1);
    Table_File_Name = saved_table;
    EXPECT_FALSE(CFG_Corrected);
    EXPECT_FALSE(Transmit_CLB_After_CFG);
    EXPECT_TRUE(Transmit_Busy);
    EXPECT_EQ(Transmit_Kind, 2);
    // Configuration_Send_Start leaves command 2 pending. Here it is already 0 with a frame in
    // Sending_Buf, so the resend has taken the first step itself without waiting for a later pass.
    EXPECT_EQ(Pending_Command, 0);
}

}  // namespace
