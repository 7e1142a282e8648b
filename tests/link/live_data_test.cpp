// The live-data decoder: byte orders, short answers, work mode, status
// messages, gas flags, smoothing, means, short pulses, the frozen-data check,
// the error list, the oscilloscope record stream and the General page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QSlider>
#include <QTemporaryDir>
#include <QWidget>

#include <cstring>
#include <memory>
#include <vector>

#include "codec_test_host.h"
#include "record/configuration_record.h"
#include "record/type_tables.h"
#include "frame/views/digit_display.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/pages/frame_controls.h"
#include "frame/views/pages/gen_page.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "link/colour_values.h"
#include "link/frame_buffers.h"
#include "shell/views/gen_display.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/live_work_mode.h"
#include "tools/osc_record_writer.h"
#include "link/status_messages.h"
#include "link/temperature_table.h"
#include "platform/views/vcl_controls.h"
#include "support/test_files.h"
#include "support/test_hosts.h"

namespace {

// An answer as the decoder reads it (after the byte order), turned into the
// bytes on the wire for a firmware version.
struct Work_Frame {
    std::vector<std::uint8_t> b;

    // The size is two header bytes, block_len data bytes and one sum byte. For 94 that makes 97
    // bytes: data at 2 to 95 and the sum at 96.
    explicit Work_Frame(int block_len) : b(static_cast<std::size_t>(block_len + 3), 0)
    {
        b[0] = Class_Chain;
        b[1] = '#';
    }
    // Keeps the low eight bits of v and returns the frame so that calls can be chained. An index
    // past the frame throws from at(), so a value placed outside a short answer fails loudly
    // instead of writing out of bounds.
    Work_Frame& Byte(int i, int v)
    {
        b.at(static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v);
        return *this;
    }
    // High byte first, the order in which the decoder reads a word after undoing the wire order:
    // Word(2, 10000) stores 0x27 at 2 and 0x10 at 3.
    Work_Frame& Word(int i, int v) { return Byte(i, v >> 8).Byte(i + 1, v & 0xFF); }
    Work_Frame& Petrol(int cylinder, int us)
    {
        // Cylinders count from 1 and their places are not contiguous. Cylinders 7 and 8 need a
        // long block, and in a 36-byte block cylinder 5 would land on the sum byte at 38, which
        // Wire overwrites.
        static const int pos[] = {20, 22, 24, 26, 38, 40, 78, 80};
        return Word(pos[cylinder - 1], us);
    }
    Work_Frame& Gas(int cylinder, int us)
    {
        // Gas times interleave with the petrol groups, with the same limits on short blocks:
        // cylinders 5 to 8 lie past the data of a 36-byte block.
        static const int pos[] = {28, 30, 32, 34, 42, 44, 82, 84};
        return Word(pos[cylinder - 1], us);
    }
    std::vector<std::uint8_t> Wire(int version) const
    {
        // Works on a copy, so the frame stays in decoder order and can be encoded again for
        // another version.
        std::vector<std::uint8_t> w = b;
        // Index of the sum byte, which is also the number of bytes in front of it.
        const int data_end = static_cast<int>(w.size()) - 1;
        if (version >= 400) {
            // Swapping starts behind the two header bytes. The test on i + 1 leaves an unpaired
            // last data byte where it is and keeps the sum byte out of the exchange.
            for (int i = 2; i + 1 < data_end; i += 2)
                std::swap(w[static_cast<std::size_t>(i)], w[static_cast<std::size_t>(i + 1)]);
        }
        // The sum comes last because it is taken over the bytes in the order they have on the
        // wire.
        w.back() = Frame_Sum(w.data(), data_end);
        return w;
    }
};

// The decoder works on global state, so the fixture puts those globals into a known condition
// before a test and restores the configuration afterwards. Tests then change only what they are
// about and send frames through Decode.
struct Live_Data_Test : ::testing::Test {
    QTemporaryDir dir;
    Recording_Host host;
    // Declared after host so that it is destroyed first and the binding never outlives the object
    // it refers to.
    Bound_Host bound{host};
    // Copied when the fixture is constructed, before SetUp changes the global; TearDown writes it
    // back.
    Configuration_Class saved_configuration = Configuration;

    void SetUp() override
    {
        // Settings are created once and stay for later tests, so the averaging fields that tests
        // change have to be set again below.
        if (!Settings)
            Settings_Create();
        // Message texts contain numbers such as "0.9 ms"; the C locale fixes the decimal point
        // whatever the machine uses.
        QLocale::setDefault(QLocale::c());
        Settings->GEN_Averaging = false;
        Settings->GEN_Averaging_Num = 20;
        Settings->PID_Averaging_Num = 20;
        ASSERT_TRUE(dir.isValid());
        Work_Paths_Init(dir.path(), dir.filePath(QStringLiteral("ZelmarGAS")));
        // Entry i reads i tenths of a degree.
        QByteArray table;
        // Each entry is two bytes, low byte first: entry 0x115 is stored as 0x15, 0x01. With this
        // identity table a temperature code and its decoded value are the same number, so tests
        // can compare with the code itself.
        for (int i = 0; i < 1024; ++i)
            table.append(static_cast<char>(i & 0xFF)).append(static_cast<char>(i >> 8));
        test_support::Write_Bytes(Table_File_Name, table);
        // Makes the decoder forget a table from an earlier test. The new one is read when a frame
        // is decoded, not here, which the temperature warning test relies on when it deletes the
        // file after SetUp.
        Temperature_Table_Reset();

        Configuration_Reset();
        Configuration.Inject_Num = 4;
        Configuration.Pressure_1_Bar = 1315;
        Link_State_Reset();
        Frame_Buffers_Reset();
        Live_Data_Reset();
        Live_Status_Reset();
        Live_Work_Mode_Reset();
        Status_Messages_Reset();
        OSC_Record_Reset();
        // Set after the resets, so these values hold whatever the resets leave behind. A test that
        // wants another layout must change ECU_Version before it calls Decode.
        ECU_Version = 400;
        ECU_Connected = true;
    }
    void TearDown() override
    {
        Configuration = saved_configuration;
        Link_State_Reset();
        QLocale::setDefault(QLocale::system());
    }

    // Puts the wire bytes into Receiv_Buf and decodes them.
    void Decode(const Work_Frame& frame, int version = -1)
    {
        // Without an explicit version the frame is encoded for the current ECU_Version, so the
        // byte order on the wire matches the one the decoder undoes.
        const auto wire = frame.Wire(version < 0 ? ECU_Version : version);
        // The block length counts data only, so the two header bytes and the sum are taken off: a
        // 97-byte wire frame gives 94.
        Block_Len_Data = static_cast<std::uint8_t>(wire.size() - 3);
        std::memcpy(Receiv_Buf, wire.data(), wire.size());
        Receiv_Quantity = static_cast<int>(wire.size());
        Receiv_Work_Data();
    }
    // A frame with the engine running and normal pressure, in petrol mode.
    static Work_Frame Running(int block_len = 94) { return Work_Frame(block_len).Byte(4, 0x10).Byte(6, 0xC0); }
};

TEST_F(Live_Data_Test, Byte_Order_Follows_The_Firmware)
{
    struct Case {
        int version;
        std::uint8_t b2, b3;
    };
    // The same period code 0x2710: low byte first from 4.00.
    for (const Case c : {Case{400, 0x10, 0x27}, Case{452, 0x10, 0x27}, Case{399, 0x27, 0x10}, Case{160, 0x27, 0x10}}) {
        // The bytes are laid out by hand instead of through Wire, so a mistake in the helper's
        // swapping cannot cancel out the same mistake in the decoder.
        ECU_Version = c.version;
        // 39 bytes are a 36-byte block plus header and sum. The sum stays 0 and the values are
        // still decoded: Receiv_Work_Data does not reject a frame by its sum.
        std::vector<std::uint8_t> wire(39, 0);
        wire[0] = Class_Chain;
        wire[1] = '#';
        wire[2] = c.b2;
        wire[3] = c.b3;
        Block_Len_Data = 36;
        std::memcpy(Receiv_Buf, wire.data(), wire.size());
        Receiv_Quantity = 39;
        Receiv_Work_Data();
        // 0x2710 is 10000, and 30000000 / 10000 = 3000. Read in the wrong order the code would be
        // 0x1027 = 4135 and give a different speed.
        EXPECT_EQ(RPM_Current, 3000) << c.version;
    }
}

TEST_F(Live_Data_Test, Every_Complete_Pair_Of_Data_Is_Swapped_In_Place)
{
    // With 94 data bytes the last pair is 94 and 95 and the sum is at 96. With 95, byte 96 is data
    // without a partner and the sum moves to 97.
    for (const int block_len : {94, 95}) {
        ECU_Version = 400;
        std::vector<std::uint8_t> wire(static_cast<std::size_t>(block_len + 3));
        // Filling every byte with its own index makes an exchange visible as the neighbour's
        // number.
        for (std::size_t i = 0; i < wire.size(); ++i)
            wire[i] = static_cast<std::uint8_t>(i);
        Block_Len_Data = static_cast<std::uint8_t>(block_len);
        std::memcpy(Receiv_Buf, wire.data(), wire.size());
        Receiv_Quantity = static_cast<int>(wire.size());
        Receiv_Work_Data();
        // The checks use the first and the last pair. Byte 4 would be a poor probe, because
        // decoding also masks it down to its bits 0-1.
        EXPECT_EQ(Receiv_Buf[2], 3) << block_len;
        EXPECT_EQ(Receiv_Buf[94], 95) << block_len;
        EXPECT_EQ(Receiv_Buf[95], 94) << block_len;
        if (block_len == 95) {
            EXPECT_EQ(Receiv_Buf[96], 96);  // an odd last data byte stays
        }
        EXPECT_EQ(Receiv_Buf[block_len + 2], block_len + 2) << "the sum is never touched";
    }
}

TEST_F(Live_Data_Test, A_Short_Answer_Never_Shows_An_Earlier_Answers_Values)
{
    // Eight cylinders are configured because times beyond the configured count are zeroed, and
    // cylinder 7 would then read 0 even from the long answer.
    Configuration.Inject_Num = 8;
    // Cylinder 7 sits at 78, the lambda code at 76 and the level mode at 50, all beyond index 37,
    // where the data of a 36-byte block ends. Code 0x3FF is full scale and reads as 500.
    Decode(Running().Petrol(1, 2000).Petrol(7, 3000).Word(76, 0x3FF).Byte(50, 8));
    ASSERT_EQ(Petrol_Time[6], 3000);
    ASSERT_EQ(Liambda_Out_Current, 500);
    ASSERT_EQ(Level_Mode[0], 8);

    Decode(Running(36).Petrol(1, 2000));  // Receiv_Buf still holds the long answer's tail
    EXPECT_EQ(Petrol_Time[6], 0);
    EXPECT_EQ(Liambda_Out_Current, 0);
    EXPECT_EQ(Level_Mode[0], 0);

    // Below 4.00 the level mode sits at 39, past a 36-byte block: the sum byte
    // at 38 and whatever lies beyond are not data.
    ECU_Version = 399;
    // Decode copies 39 bytes, indexes 0 to 38, so this 4 survives just behind the frame and would
    // show up as the level mode if the decoder read past the data.
    Receiv_Buf[39] = 4;
    Decode(Running(36).Byte(37, 0));
    EXPECT_EQ(Level_Mode[0], 0);

    // Nothing at all: every value reads 0.
    Receiv_Quantity = 0;
    // Block_Len_Data still says 36 and the buffer still holds the last frame, so the received
    // count alone has to stop the decoder from reading old bytes.
    Receiv_Work_Data();
    EXPECT_EQ(RPM_Current, 0);
    EXPECT_EQ(Petrol_Time[0], 0);
}

TEST_F(Live_Data_Test, Work_Mode_Takes_Only_A_Single_Mode_Bit)
{
    struct Case {
        int byte4;
        int mode;
        const char* panel;
        unsigned colour;
    };
    // The mode is bits 4 to 6 of byte 4, and a single set bit gives 1, 2 or 4. The rows with no
    // bit or with several expect the starting mode 2: 0x30 must not be taken as mode 3.
    for (const Case c : {Case{0x10, 1, "Petrol", Colour_Value::Yellow}, Case{0x20, 2, "Automatic", Colour_Value::Aqua},
                         Case{0x40, 4, "Gas", Colour_Value::Lime}, Case{0x30, 2, "Automatic", Colour_Value::Aqua},
                         Case{0x00, 2, "Automatic", Colour_Value::Aqua}, Case{0x70, 2, "Automatic", Colour_Value::Aqua}}) {
        Work_Mode = 2;
        // 0 is none of the modes 1, 2 and 4, so the panel counts as out of date and is written in
        // each case, even when the mode itself does not change.
        Work_Mode_Shown = 0;
        Decode(Work_Frame(94).Byte(4, c.byte4).Byte(6, 0xC0));
        EXPECT_EQ(Work_Mode, c.mode) << c.byte4;
        EXPECT_EQ(host.Work_Panel_Text, QLatin1String(c.panel)) << c.byte4;
        EXPECT_EQ(host.Work_Panel_Colour, c.colour) << c.byte4;
    }
    // Bit 3: the injector test mode box; bits 0-1 stay for the temperature.
    Decode(Running().Byte(4, 0x18 | 0x01).Byte(5, 0x20));
    EXPECT_TRUE(host.Inject_Box);
    // Bits 0-1 of byte 4 go above byte 5: 0x01 << 8 | 0x20 = 0x120, which the identity table
    // leaves unchanged.
    EXPECT_EQ(TempVap_Current, 0x120);
    EXPECT_EQ(Receiv_Buf[4], 0x01) << "byte 4 keeps only its bits 0-1, in the answer too";
}

TEST_F(Live_Data_Test, Status_Byte_Raises_And_Clears_Messages)
{
    // Flags 0xC0 at start: engine stops, pressure normal.
    Decode(Work_Frame(94).Byte(4, 0x10).Byte(6, 0x40));
    // The queue counts its texts from 1, so the first message is at Texts[1].
    EXPECT_EQ(Msg_Queue.Count, 1);
    EXPECT_EQ(Msg_Queue.Texts[1], QStringLiteral("Engine off"));
    EXPECT_EQ(Msg_Queue.Colors[1], Colour_Value::Red);
    EXPECT_TRUE(host.Log.contains(QStringLiteral("Gas_Fors_Enable 0")));
    EXPECT_TRUE(host.Log.contains(QStringLiteral("ACB_Engine 0")));
    EXPECT_FALSE(Engine_Running);

    // Engine starts: "Engine off" goes, "Engine on" is shown but not queued.
    host.Log.clear();
    // 0xC0 has bit 7 for a running engine and bit 6 for normal pressure. Only bit 7 changes
    // against 0x40, so only the engine messages move.
    Decode(Running());
    EXPECT_EQ(Msg_Queue.Count, 0);
    EXPECT_EQ(host.Panel_Text, QStringLiteral("Engine on"));
    EXPECT_TRUE(host.Log.contains(QStringLiteral("Gas_Fors_Enable 1")));

    // Low pressure on every frame is queued once.
    Decode(Running().Byte(6, 0x80));
    // The second identical frame shows that messages follow a change of the bit and not its level;
    // otherwise the queue would grow with each answer.
    Decode(Running().Byte(6, 0x80));
    EXPECT_EQ(Msg_Queue.Count, 1);
    EXPECT_EQ(Msg_Queue.Texts[1], QStringLiteral("Low pressure"));
    Decode(Running());
    EXPECT_EQ(Msg_Queue.Count, 0);
    EXPECT_EQ(host.Panel_Text, QStringLiteral("Normal pressure"));

    // Data saved rises: shown once, and both latches set.
    Decode(Running().Byte(6, 0xD0));
    // 0xD0 is the normal 0xC0 plus bit 4, the saved-data bit.
    EXPECT_TRUE(ECU_Data_Saved);
    EXPECT_TRUE(Saved_Data_Latch);
    EXPECT_EQ(host.Panel_Text, QStringLiteral("Save data in memory"));

    // MAZDA mode and the idle request come and go with their bits; the idle
    // request is left alone while a calibration runs.
    Decode(Running().Byte(6, 0xE8));
    // 0xE8 adds bit 5, the idle request, and bit 3, the MAZDA mode, to 0xC0, hence two messages.
    EXPECT_EQ(Msg_Queue.Count, 2);
    Decode(Running());
    EXPECT_EQ(Msg_Queue.Count, 0);
    // Stands for a running calibration, during which the idle request is not queued.
    host.ACB_Down = true;
    Decode(Running().Byte(6, 0xE0));
    EXPECT_EQ(Msg_Queue.Count, 0);
    // The remembered flags follow the byte even when its message is held back.
    EXPECT_EQ(Msg_Queue.Flags, 0xE0);
}

TEST_F(Live_Data_Test, Status_Byte_Tells_Each_Program_The_Engine_And_The_Saved_Data)
{
    // Plain host calls: whichever program is bound answers them, wizard or not.
    struct Status_Host : Recording_Host {
        // Keeps the whole sequence of calls, so a missing or additional call shows up as well as a
        // wrong value.
        std::vector<bool> engine;
        int saved = 0;
        void Engine_Status(bool running) override { engine.push_back(running); }
        void Data_Saved() override { ++saved; }
    } status;
    // This later binding makes the calls arrive at status instead of the fixture's host, and being
    // declared after status it is released first.
    Bound_Host bound_status{status};
    for (const bool wizard_open : {false, true}) {
        Wizard_Open = wizard_open;
        status.engine.clear();
        status.saved = 0;
        Decode(Work_Frame(94).Byte(4, 0x10).Byte(6, 0x40));
        Decode(Running());
        Decode(Running().Byte(6, 0xD0));
        Decode(Running().Byte(6, 0xD0));  // still saved: no second call
        // The engine state is passed on with each answer, changed or not, while Data_Saved is
        // called only when bit 4 rises.
        EXPECT_EQ(status.engine, (std::vector<bool>{false, true, true, true})) << wizard_open;
        EXPECT_EQ(status.saved, 1) << wizard_open;
        // Drops the saved-data bit again, so the second pass of the loop starts from a clear bit
        // and can see it rise.
        Decode(Running());
    }
    // A global outside the fixture's care: left set, it would carry over into later tests.
    Wizard_Open = false;
}

TEST_F(Live_Data_Test, Detection_Result_Shows_The_Type_Read_Back)
{
    struct Detect_Host : Recording_Host {
        std::vector<Inject_Detect_Kind> shown;
        void Inject_Detect_Show(Inject_Detect_Kind kind) override { shown.push_back(kind); }
    } detect;
    Bound_Host bound_detect{detect};
    struct Case {
        bool no_sequent, mono;
        Inject_Detect_Kind kind;
    };
    for (const Case c : {Case{false, false, Inject_Detect_Kind::Sequent}, Case{true, false, Inject_Detect_Kind::NoSequent},
                         Case{false, true, Inject_Detect_Kind::Mono}}) {
        // Set to true first so that clearing it by Start_Inject_Detect can be seen.
        ECU_Data_Saved = true;
        Configuration.NoSequentInject = c.no_sequent;
        Configuration.MonoInject = c.mono;
        Start_Inject_Detect();
        EXPECT_FALSE(ECU_Data_Saved);
        // back() on an empty vector is undefined, so the test stops here if nothing was shown.
        ASSERT_FALSE(detect.shown.empty());
        EXPECT_EQ(detect.shown.back(), c.kind);
    }
}

TEST_F(Live_Data_Test, Status_Byte_Is_Ignored_Unless_Connected_Or_Simulating)
{
    ECU_Connected = false;
    // 0x03 has bits 7 and 6 clear, which would raise "Engine off" and "Low pressure" if the byte
    // were used. The remembered flags keep their starting value 0xC0.
    Decode(Work_Frame(94).Byte(4, 0x10).Byte(6, 0x03));
    EXPECT_EQ(Msg_Queue.Count, 0);
    EXPECT_EQ(Msg_Queue.Flags, 0xC0);

    host.Sim = true;
    Decode(Work_Frame(94).Byte(4, 0x10).Byte(6, 0x03));
    // The same byte now counts, and both cleared bits give their message, although the link is
    // still not connected.
    EXPECT_EQ(Msg_Queue.Count, 2);  // engine off, low pressure
    EXPECT_EQ(ECU_Version, 160) << "the simulator's frames use the 1.60 layout";
}

// The frame strip's gas-forcing buttons, as a program's views subscribe them.
struct Gas_Button_Views : Live_Display_Host {
    std::array<bool, 8> Gas_Buttons{};
    Gas_Button_Views() : Live_Display_Host(nullptr, nullptr, nullptr) {}
    // Copies only the first count entries and leaves the rest as they were, so a caller comparing
    // the whole array has to clear it beforehand.
    void Gas_Fors_Buttons(const std::array<bool, 8>& flags, int count) override
    {
        for (int k = 0; k < count; ++k)
            Gas_Buttons[static_cast<std::size_t>(k)] = flags[static_cast<std::size_t>(k)];
    }
};

TEST_F(Live_Data_Test, Gas_Flags_By_Firmware_And_Cylinder_Count)
{
    Gas_Button_Views views;
    // The returned registrations must be kept, since a subscription lasts as long as its
    // registration. Declared after views, they end before the object they call.
    const auto subscribed = Subscribe_Live_Views(views);
    struct Case {
        int version, inject_num;
        std::array<bool, 8> flags;
    };
    // The six flags in byte 8 fill bits 2 to 7, and bits 6 and 7 of byte 16 hold the last two.
    // Those two count only with eight injectors: with seven, the seventh entry stays 0. Fewer
    // injectors cut the list off at their number.
    for (const Case& c : {Case{400, 8, {1, 1, 1, 1, 1, 1, 1, 1}}, Case{400, 7, {1, 1, 1, 1, 1, 1, 0, 0}},
                          Case{400, 5, {1, 1, 1, 1, 1, 0, 0, 0}}, Case{160, 4, {1, 1, 1, 1, 0, 0, 0, 0}}}) {
        ECU_Version = c.version;
        Configuration.Inject_Num = c.inject_num;
        views.Gas_Buttons.fill(false);
        Decode(Running().Byte(4, 0x40).Byte(8, 0xFC).Byte(16, 0xC0));
        EXPECT_EQ(Gas_Flags, c.flags) << c.version << " " << c.inject_num;
        EXPECT_EQ(views.Gas_Buttons, c.flags) << "gas mode shows the flags on the buttons";
    }
    // Below 1.60 the flag is bit 7 of each gas time's high byte, cleared before reading.
    ECU_Version = 159;
    Configuration.Inject_Num = 4;
    // 0x8000 | 3000 is 0x8BB8: the flag is taken from the high byte 0x8B, which becomes 0x0B, and
    // the time reads 3000. Without the clearing it would read 35768.
    Decode(Running().Byte(4, 0x40).Gas(1, 0x8000 | 3000).Gas(2, 2500).Gas(3, 0x8000 | 100));
    EXPECT_EQ(Gas_Flags, (std::array<bool, 8>{1, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Gas_Time[0], 3000);
    EXPECT_EQ(Gas_Time[2], 100);
    // The flag bit is removed in the receive buffer itself, not just in the decoded value.
    EXPECT_EQ(Receiv_Buf[28], 3000 >> 8);
}

TEST_F(Live_Data_Test, Smoothing_Fills_Then_Averages_The_Window_Before_The_Newest)
{
    Settings->GEN_Averaging = true;
    Settings->GEN_Averaging_Num = 4;
    std::vector<int> smoothed;
    for (const int t : {10, 20, 30, 40, 50, 60}) {
        Decode(Running().Petrol(1, t).Petrol(2, 2000));
        smoothed.push_back(Petrol_Time_Smooth[0]);
    }
    // The first four times fill the buffer and pass through unchanged. Then 50 gives (10 + 20 + 30
    // + 40) / 4 = 25 and only afterwards enters the window, so 60 gives (20 + 30 + 40 + 50) / 4 =
    // 35.
    EXPECT_EQ(smoothed, (std::vector<int>{10, 20, 30, 40, 25, 35}));

    // A zero time while the buffer fills gives 0 and is not stored.
    Clear_Pulse_Samples();
    Decode(Running().Petrol(1, 0).Petrol(2, 2000));
    EXPECT_EQ(Petrol_Time_Smooth[0], 0);
    EXPECT_EQ(Petrol_Samples[0].Count, 0);

    // A window from a damaged settings file still averages (never divides by 0).
    Settings->GEN_Averaging_Num = 0;
    Decode(Running().Petrol(1, 700).Petrol(2, 2000));
    Decode(Running().Petrol(1, 900).Petrol(2, 2000));
    // A window of 0 works like a window of 1: 700 fills it, and the next answer shows the one time
    // before the newest, 700 and not 900.
    EXPECT_EQ(Petrol_Time_Smooth[0], 700);

    // Gas times are smoothed only in gas mode on cylinders that are on gas.
    Settings->GEN_Averaging_Num = 2;
    // Empties the buffers so that times from the steps above cannot enter the two-sample means
    // below.
    Clear_Pulse_Samples();
    for (const int t : {3000, 3100, 3300})
        Decode(Running().Byte(4, 0x40).Byte(8, 0x10).Petrol(1, 2000).Gas(1, t).Gas(2, t));
    // Bit 4 of byte 8 puts only cylinder 1 on gas. Its buffer is full after 3000 and 3100, so the
    // third answer shows their mean, 3050, instead of 3300.
    EXPECT_EQ(Gas_Time_Smooth[0], 3050);
    EXPECT_EQ(Gas_Time_Smooth[1], 3300);  // no gas flag: its buffer restarts every answer

    Settings->GEN_Averaging = false;
    Decode(Running().Petrol(1, 1234).Petrol(2, 2000));
    // With smoothing off the measured time passes straight through, whatever the buffers held
    // before.
    EXPECT_EQ(Petrol_Time_Smooth[0], 1234);
}

TEST_F(Live_Data_Test, Means_Count_Only_Configured_Cylinders_With_A_Time)
{
    Configuration.Inject_Num = 6;
    Decode(Running().Petrol(1, 2000).Petrol(2, 2000).Petrol(3, 0).Petrol(4, 2000).Petrol(5, 2000).Petrol(6, 2000));
    // Cylinder 3 has no time and is left out of the divisor: 10000 / 5 = 2000. Dividing by all six
    // would give 1666. The _10 value is a tenth of the mean.
    EXPECT_EQ(Petrol_Time_Avg, 2000);
    EXPECT_EQ(Petrol_Time_Avg_10, 200);
    EXPECT_EQ(Gas_Time_Avg, 0) << "no gas mean outside gas mode";

    // Cylinders beyond the count are zeroed before the mean.
    Configuration.Inject_Num = 8;
    Decode(Running().Petrol(1, 2000).Petrol(7, 9000).Petrol(8, 9000));
    Configuration.Inject_Num = 4;
    Decode(Running().Petrol(1, 3000).Petrol(2, 1000));
    EXPECT_EQ(Petrol_Time[6], 0);
    // Only the two cylinders with a time count: (3000 + 1000) / 2 = 2000.
    EXPECT_EQ(Petrol_Time_Avg, 2000);

    Decode(Running().Byte(4, 0x40).Petrol(1, 3000).Gas(1, 4000).Gas(2, 5001));
    // (4000 + 5001) / 2 = 4500, with the half dropped. No gas flag is set in this frame, so the
    // mean depends on gas mode and on the times, not on the flags.
    EXPECT_EQ(Gas_Time_Avg, 4500);
    EXPECT_EQ(Gas_Time_Avg_10, 450);
}

TEST_F(Live_Data_Test, Short_Pulses_Keep_One_Message_With_The_Largest)
{
    struct Step {
        int petrol;
        const char* message;  // nullptr: none queued
    };
    // 1100 replaces the 900 text in place, while 800 is smaller and changes nothing. A normal
    // pulse of 2000 does not withdraw the message; that is left to the timer.
    for (const Step s : {Step{900, "Short impulse 0.9 ms"}, Step{1100, "Short impulse 1.1 ms"},
                         Step{800, "Short impulse 1.1 ms"}, Step{2000, "Short impulse 1.1 ms"}}) {
        Decode(Running().Petrol(1, s.petrol).Petrol(2, 2000));
        ASSERT_EQ(Msg_Queue.Count, 1) << s.petrol;
        EXPECT_EQ(Msg_Queue.Texts[1], QLatin1String(s.message)) << s.petrol;
    }
    EXPECT_TRUE(host.Short_Pulse_Timer.Enabled());
    // Called directly instead of waiting for the timer to run out. It removes the message and also
    // stops the timer.
    Timer_Short_PulseTimer();  // 10 s without a short pulse
    EXPECT_EQ(Msg_Queue.Count, 0);
    EXPECT_FALSE(host.Short_Pulse_Timer.Enabled());
}

TEST_F(Live_Data_Test, Pulses_The_ECU_Filters_End_The_Warning)
{
    Configuration.Petrol_Filter_ON = true;
    Configuration.Petrol_Filter = 1000;
    // 900 is below the filter limit of 1000, so no warning is raised. 1100 passes the filter and
    // is still short enough for one.
    Decode(Running().Petrol(1, 900));
    EXPECT_EQ(Msg_Queue.Count, 0);
    Decode(Running().Petrol(1, 1100));
    EXPECT_EQ(Msg_Queue.Count, 1);
    // A filtered pulse withdraws the queued message at once and stops the timer, without waiting
    // for the timer to run out.
    Decode(Running().Petrol(1, 900));
    EXPECT_EQ(Msg_Queue.Count, 0);
    EXPECT_FALSE(host.Short_Pulse_Timer.Enabled());

    // A first pulse under 0.1 ms still gets a readable text.
    Configuration.Petrol_Filter_ON = false;
    // The largest pulse and its text are cleared, so the next short pulse is handled as the first
    // one. The edge case is 50 microseconds, 0.05 ms, which has no visible digit at one decimal.
    Short_Pulse_Max = 0;
    Short_Pulse_Msg.clear();
    Decode(Running().Petrol(1, 50));
    ASSERT_EQ(Msg_Queue.Count, 1);
    EXPECT_EQ(Msg_Queue.Texts[1], QStringLiteral("Short impulse 0.0 ms"));
}

TEST_F(Live_Data_Test, Frozen_Petrol_Times_Read_Zero)
{
    host.Use_Cut_Off = true;
    Settings->GEN_Averaging = true;
    // Builds an equal frame on each call, so repeated answers carry unchanged times.
    auto frame = [] { return Running().Petrol(1, 2000).Petrol(2, 2100).Gas(1, 2500); };
    Decode(frame());
    // The first answer differs from what was there before and starts the timer. While it runs, the
    // equal second answer is still believed.
    EXPECT_TRUE(host.Cut_Off_Timer.Enabled());
    Decode(frame());
    EXPECT_EQ(Petrol_Time[0], 2000);

    host.Cut_Off_Timer.Set_Enabled(false);  // 2 s passed without a change
    // Equal times with the timer stopped mean frozen data. Petrol, gas and smoothed values all
    // become 0, and the sample buffers are emptied so that old times do not return in a later
    // mean.
    Decode(frame());
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(Petrol_Time[k], 0);
        EXPECT_EQ(Petrol_Time_Smooth[k], 0);
        EXPECT_EQ(Gas_Time[k], 0);
        EXPECT_EQ(Petrol_Samples[k].Count, 0);
    }
    EXPECT_EQ(Petrol_Time_Avg, 0);

    // A change brings the values back; the simulator's steady frames never freeze.
    Decode(Running().Petrol(1, 2200));
    EXPECT_EQ(Petrol_Time[0], 2200);
    host.Sim = true;
    host.Cut_Off_Timer.Set_Enabled(false);
    // The same times with a stopped timer would read 0 on a real link. With the simulator they
    // stay, and the timer is started again.
    Decode(Running().Petrol(1, 2200));
    EXPECT_EQ(Petrol_Time[0], 2200);
    EXPECT_TRUE(host.Cut_Off_Timer.Enabled());
}

TEST(ECU_Errors, Keys_By_Error_Bits)
{
    struct Case {
        int temp, press;
        bool gp_link, ks_on;
        QStringList keys;
    };
    const QString ok = QStringLiteral("Memo_ERR_OK");
    // Bits 0 and 4 of either byte give sensor errors. Bits 1 to 3 of the pressure byte are listed
    // only with gp_link. Bit 7 of the temperature byte counts as OK with ks_on; without it the
    // list is empty, which is different from the OK line.
    for (const Case& c :
         {Case{0, 0, false, false, {ok}}, Case{0x80, 0, false, true, {ok}}, Case{0x80, 0, false, false, {}},
          Case{0x11, 0x11, false, false,
               {"Memo_ERR_TempVap_Current_1", "Memo_ERR_TempGas_Current_1", "Memo_ERR_PressVap_Current_1",
                "Memo_ERR_PressCol_Current_1"}},
          Case{0, 0x0E, true, false,
               {"Memo_ERR_Link_Inject_1", "Memo_ERR_Link_Inject_2", "Memo_ERR_Press_Leakage_Gas", "Memo_ERR_Short_Circuit"}},
          Case{0, 0x0E, false, false, {}}})
        EXPECT_EQ(ECU_Error_Keys(static_cast<std::uint8_t>(c.temp), static_cast<std::uint8_t>(c.press), c.gp_link, c.ks_on),
                  c.keys)
            << c.temp << " " << c.press;
}

TEST_F(Live_Data_Test, Error_List_Is_Written_Again_Only_On_A_Listed_Change)
{
    Decode(Running().Byte(37, 0x01));
    EXPECT_EQ(host.Error_Lines, QStringList{QStringLiteral("Vaporizer pressure sensor - fatal error")});
    host.Error_Lines.clear();
    // The byte did change, from 0x01 to 0x03, but the resulting list is the same, so nothing is
    // written.
    Decode(Running().Byte(37, 0x03));  // bit 1 is not listed without the injector-link check
    EXPECT_TRUE(host.Error_Lines.isEmpty());
    // Forces one rewrite of an unchanged list. The decoder clears the flag after using it, so
    // later answers do not write again.
    Err_Refresh = true;
    Decode(Running().Byte(37, 0x03));
    EXPECT_EQ(host.Error_Lines.size(), 1);
    EXPECT_FALSE(Err_Refresh);
    // The stored flags hold the whole byte, including the bit that is not listed.
    EXPECT_EQ(ErrPress_Flags, 0x03);
}

TEST_F(Live_Data_Test, Calibration_Trace_Writes_Only_Steps_In_Range)
{
    QStringList stored;
    // The step is the petrol time divided by 10 without rounding: 555 gives 55 and 1009 gives 100.
    // A time of 5 gives 0 and 1010 gives 101, past the limit of 100, so neither is stored.
    for (const int petrol : {555, 5, 1009, 1010}) {
        Decode(Running().Petrol(2, petrol).Gas(2, 700));
        // Live_Trace_Step takes the cylinder counted from 1, while the record's arrays count from
        // 0, so cylinder 2 is Gas_Time[1]. A step of 0 means there is nothing to store.
        if (const int step = Live_Trace_Step(Live_Last_Record(), 2, 100))
            stored << QStringLiteral("Trace %1 %2").arg(step).arg(Live_Last_Record().Gas_Time[1]);
    }
    EXPECT_EQ(stored, (QStringList{"Trace 55 700", "Trace 100 700"}));
}

TEST_F(Live_Data_Test, Injector_Windows_Read_Timing_By_Layout)
{
    host.Inject_Windows = true;
    Configuration.Inject_Num = 6;
    // From 4.00 a timing is two words, high word first, so 1 at 52 and 2 at 54 make 0x00010002.
    // Cylinder 6 starts at 52 + 5 * 4 = 72, and with only its high word set it reads 0x00030000.
    Decode(Running().Petrol(1, 1500).Petrol(6, 1600).Gas(5, 1700).Word(52, 0x0001).Word(54, 0x0002).Word(72, 0x0003));
    EXPECT_EQ(Diag_Petrol_Time[0], 1500);
    EXPECT_EQ(Diag_Petrol_Time[5], 1600);
    EXPECT_EQ(Diag_Gas_Time[4], 1700);
    EXPECT_EQ(Diag_Timing[0], 0x00010002);
    EXPECT_EQ(Diag_Timing[5], 0x00030000);
    EXPECT_EQ(Diag_Timing[6], 0);

    ECU_Version = 399;
    // Below 4.00 a timing is three bytes, highest first: 1, 2, 3 make 0x010203.
    Decode(Running().Byte(44, 1).Byte(45, 2).Byte(46, 3).Petrol(1, 1800));
    EXPECT_EQ(Diag_Timing[0], 0x010203);
    EXPECT_EQ(Diag_Petrol_Time[5], 0) << "cylinders 5-8 only from 4.00";
}

TEST_F(Live_Data_Test, Injector_Intervals_Are_Averaged_While_Collecting)
{
    host.PID = true;
    Settings->PID_Averaging_Num = 2;
    for (const int v : {100, 200, 300}) {
        host.PID_Values.fill(v);
        Decode(Running());
    }
    // The window leaves out the newest value, as with the pulse times: 100 and 200 fill it, and
    // 300 shows (100 + 200) / 2 = 150.
    EXPECT_EQ(PID_Intervals[0], 150);
    EXPECT_EQ(PID_Intervals[7], 150);
}

// Each decoded answer reaches the subscribed views once, after the live
// values hold it; a reset of the list (between tests) leaves none behind, and
// a registration that outlives it is harmless.
TEST_F(Live_Data_Test, Subscribers_Hear_Each_Answer_Once_Until_Reset)
{
    QStringList heard;
    auto first = Live_Record_Subscribe(QStringLiteral("First"), [&](const Live_Record& r) {
        // Prints the record's speed beside the global one; equal numbers show that the live values
        // were updated before the subscribers were called.
        heard << QStringLiteral("First %1 %2").arg(r.RPM).arg(RPM_Current);
    });
    auto second = Live_Record_Subscribe(QStringLiteral("Second"), [&](const Live_Record& r) {
        heard << QStringLiteral("Second %1").arg(r.Petrol_Time[0]);
    });
    EXPECT_EQ(Live_Record_Subscribers(), (QStringList{"First", "Second"}));
    Decode(Running().Word(2, 10007).Petrol(1, 2451));
    // Subscribers are called in the order they joined. The code 10007 gives 30000000 / 10007 =
    // 2997.9, cut to 2997.
    EXPECT_EQ(heard, (QStringList{"First 2997 2997", "Second 2451"}));

    Live_Record_Subscribers_Reset();
    EXPECT_TRUE(Live_Record_Subscribers().isEmpty());
    // The registration object still exists but knows that its entry is gone, so giving it up below
    // touches nothing.
    EXPECT_FALSE(first.Active());
    Decode(Running());
    EXPECT_EQ(heard.size(), 2) << "no view left after the reset";
    first.Reset();
    second = {};

    // The list accepts new subscribers after a reset. The registration is held in a variable
    // because dropping it would end the subscription at once.
    auto later = Live_Record_Subscribe(QStringLiteral("Later"), [&](const Live_Record&) { heard << QStringLiteral("Later"); });
    Decode(Running());
    EXPECT_EQ(heard.last(), QStringLiteral("Later"));
}

struct OSC_Record_Test : Live_Data_Test {
    QString path;
    Reply_Tick_List::Registration recorder;
    void SetUp() override
    {
        // The base part must run first: it creates Settings and checks the temporary folder, both
        // used below.
        Live_Data_Test::SetUp();
        // Recording is an ordinary subscriber: after each decoded answer it takes one sample from
        // the live values.
        recorder = Live_Record_Subscribe(QStringLiteral("Oscilloscope record"), [](const Live_Record&) { OSC_Record_Sample(); });
        Settings->OSC_File_Path = dir.path();
        Settings->OSC_File_Name = QStringLiteral("record.osc");
        path = dir.filePath(QStringLiteral("record.osc"));
        host.OSC_Record = true;
    }
    void Decode_Samples(int n)
    {
        // Only cylinder 1 has a time, so the petrol mean equals it, and it changes with each
        // answer.
        for (int i = 0; i < n; ++i)
            Decode(Running().Word(2, 10000).Petrol(1, 2000 + i));
    }
};

TEST_F(OSC_Record_Test, Blocks_Of_100_Samples_Are_Appended)
{
    test_support::Write_Bytes(path, QByteArray("\x01\x02\x03\x04", 4));  // an earlier recording
    Decode_Samples(99);
    // 99 samples are still held in memory and the file keeps its four old bytes; the hundredth
    // sample triggers the write.
    EXPECT_EQ(QFileInfo(path).size(), 4);
    Decode_Samples(1);
    Decode_Samples(100);
    const QByteArray bytes = test_support::Read_Bytes(path);
    // The earlier partial sample is padded to a whole one, so new samples stay aligned.
    ASSERT_EQ(bytes.size(), 16 + 2 * 1600);
    EXPECT_EQ(bytes.left(16), QByteArray("\x01\x02\x03\x04", 4) + QByteArray(12, '\0'));
    // Sample 1: RPM 3000 little-endian, gas mean 0, petrol mean 200.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[16]), 3000 & 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[17]), 3000 >> 8);
    // Offset 20 is 4 bytes into the first new sample, behind the speed and the gas mean. The value
    // is the tenth of the mean: 2000 / 10 = 200.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[20]), 200);
    EXPECT_TRUE(host.Messages.isEmpty());
}

TEST_F(OSC_Record_Test, A_Failing_Write_Is_Reported_Once_And_The_Decoding_Goes_On)
{
    Settings->OSC_File_Path = dir.filePath(QStringLiteral("no such folder"));
    // Three full blocks fail to be written, but only the first failure produces a message.
    Decode_Samples(300);
    ASSERT_EQ(host.Messages.size(), 1);
    EXPECT_TRUE(host.Messages[0].startsWith(QStringLiteral("0|") + Settings->OSC_File_Path)) << host.Messages[0].toStdString();
    // The last of the 300 answers carried 2000 + 299, so decoding was not interrupted by the
    // failures.
    EXPECT_EQ(Petrol_Time[0], 2299);
    EXPECT_TRUE(host.OSC_Record) << "the recording goes on";

    // Writing works again: a later failure is reported again.
    Settings->OSC_File_Path = dir.path();
    // One block that is written ends the failed state, which is what allows the next failure to be
    // reported.
    Decode_Samples(100);
    Settings->OSC_File_Path = dir.filePath(QStringLiteral("no such folder"));
    Decode_Samples(100);
    EXPECT_EQ(host.Messages.size(), 2);
}

TEST(Level_Mode_Leds, Lamps_By_Mode)
{
    struct Case {
        int mode;
        Level_Led_State leds;
    };
    // 0 and 3 are not among the single modes 1, 2, 4 and 8, and they light the same lamps as mode
    // 1.
    for (const Case c : {Case{1, {0, 1, 0}}, Case{0, {0, 1, 0}}, Case{3, {0, 1, 0}}, Case{2, {1, 1, 0}},
                         Case{4, {1, 0, 0}}, Case{8, {0, 1, 1}}}) {
        const Level_Led_State s = Level_Mode_Led_State(static_cast<std::uint8_t>(c.mode));
        EXPECT_EQ(s.Red, c.leds.Red) << c.mode;
        EXPECT_EQ(s.Greens, c.leds.Greens) << c.mode;
        EXPECT_EQ(s.Yellow, c.leds.Yellow) << c.mode;
    }
}

// The General page and the frame strip as the workshop shows them.
struct General_Display_Test : Live_Data_Test {
    QWidget sheet;
    QWidget panel;
    Gen_View gen;
    Frame_View frame;
    TTimer error_timer;
    // The page's display; which view is in front is the frame host's (below).
    Live_Display_Host display{&error_timer, nullptr, nullptr};
    // Held by pointer because the binding is made only once the views exist, and must be released
    // in TearDown before they go.
    std::unique_ptr<Bound_Host> display_bound;
    test_support::Test_Frame_Host program;  // the General page in front
    std::vector<Reply_Tick_List::Registration> views;

    void SetUp() override
    {
        Live_Data_Test::SetUp();
        program.shown = test_support::Shown_View::General;
        sheet.resize(772, 426);
        panel.resize(780, 520);
        Gen_Page_Build(&sheet, gen);
        Frame_Controls_Build(&panel, frame);
        // These globals point at members of the fixture, so TearDown has to clear them before the
        // fixture is destroyed.
        View_GEN = &gen;
        View_Frame = &frame;
        Digit_Create_All(&sheet);
        display_bound = std::make_unique<Bound_Host>(display);
        views = Subscribe_Live_Views(display);
    }
    void TearDown() override
    {
        // Subscriptions and binding go first, so nothing can call the display once the view
        // pointers are null.
        views.clear();
        display_bound.reset();
        View_GEN = nullptr;
        View_Frame = nullptr;
        Live_Data_Test::TearDown();
    }
    static QColor Font(const QLabel* label) { return label->palette().color(QPalette::WindowText); }
    static QColor Background(const QLabel* label) { return label->palette().color(QPalette::Window); }
};

TEST_F(General_Display_Test, Digit_Displays_Show_The_Values)
{
    // Formats the expected number with the display's own cells and decimals, so the test checks
    // the value and not the layout of the digits.
    auto shown = [](const ZelmarGAS_Class& d, int value) { return Digit_Format(QString::number(value), d.Cells, d.Decimals); };
    Decode(Running().Word(2, 10000).Byte(4, 0x11).Byte(5, 0x15).Word(10, 0x0200).Word(12, 0x0100).Word(18, 0x0258));
    EXPECT_EQ(Digit_GEN_RPM.Last_Drawn, shown(Digit_GEN_RPM, 3000));
    EXPECT_EQ(Digit_GEN_TempVap.Last_Drawn, shown(Digit_GEN_TempVap, 0x115));  // 27.7 °C
    EXPECT_EQ(Digit_GEN_Power.Last_Drawn, shown(Digit_GEN_Power, 1200));       // 12.00 V
    EXPECT_EQ(Digit_GEN_PressureVap.Last_Drawn, shown(Digit_GEN_PressureVap, 190));
    EXPECT_EQ(Digit_GEN_PressureCollector.Last_Drawn, shown(Digit_GEN_PressureCollector, 95));
    // The differential is the vaporizer pressure less the collector pressure: 190 - 95 = 95.
    EXPECT_EQ(Digit_GEN_PressureDifferential.Last_Drawn, shown(Digit_GEN_PressureDifferential, 95));
    EXPECT_TRUE(Digit_GEN_Liambda.Last_Drawn.isEmpty()) << "no lambda sensor";
}

// The General page's values are drawn while the program has the General view
// in front, as its frame host tells, and only then.
TEST_F(General_Display_Test, General_Values_Follow_The_View_The_Program_Has_In_Front)
{
    using View = test_support::Shown_View;
    const struct {
        const char* name;
        View shown;
        bool drawn;
    } cases[] = {
        {"general", View::General, true},           {"configuration", View::Configuration, false},
        {"calibration", View::Calibration, false},  {"oscilloscope", View::Oscilloscope, false},
        {"none", View::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program.shown = c.shown;
        // Each pass decodes the same speed, so the text is cleared first; whatever is there
        // afterwards was drawn in this pass.
        Digit_GEN_RPM.Last_Drawn.clear();
        Decode(Running().Word(2, 10000));
        EXPECT_EQ(!Digit_GEN_RPM.Last_Drawn.isEmpty(), c.drawn);
    }
}

TEST_F(General_Display_Test, Lambda_Labels_Follow_The_Selection)
{
    Configuration.Liambda_Sensor = true;
    Configuration.Liambda_Scale = 1;
    // The selection runs from 100 to 300. 500 lies above it, 200 inside, which turns the
    // background yellow, and 48 below.
    Set_Track_Bar_Selection(gen.TrackBar_GEN_Liambda, 100, 300);
    struct Case {
        int code;
        unsigned lean_font, rich_font, background;
    };
    using namespace Colour_Value;
    // Codes 1023 (500), 410 (200), 100 (48) hundredths of a volt.
    for (const Case c : {Case{1023, Purple, Red, Btn_Face}, Case{410, Black, Black, Yellow}, Case{100, Green, Purple, Btn_Face}}) {
        Decode(Running().Word(14, c.code));
        EXPECT_EQ(Font(gen.Label_GEN_Lean), Colour_From_Value(c.lean_font)) << c.code;
        EXPECT_EQ(Font(gen.Label_GEN_Rich), Colour_From_Value(c.rich_font)) << c.code;
        // The button face colour is only a marker in the table; the labels outside the selected
        // range carry the colour of the digit displays.
        const QColor bg = c.background == Btn_Face ? Digit_Face_Colour() : Colour_From_Value(c.background);
        EXPECT_EQ(Background(gen.Label_GEN_Lean), bg) << c.code;
    }
}

TEST_F(General_Display_Test, Test_Mode_Box_And_Status_Panel)
{
    Decode(Running().Byte(4, 0x18).Byte(6, 0x80));
    EXPECT_TRUE(gen.CheckBox_GEN_Inject_Set->isChecked());
    // isHidden instead of isVisible, because the parent panel is never shown here and isVisible
    // would be false in any case.
    EXPECT_FALSE(frame.Panel_ErrorStatus->isHidden());
    EXPECT_EQ(frame.Panel_ErrorStatus->text(), QStringLiteral("Low pressure"));
    EXPECT_EQ(frame.Panel_WorkMode->text(), QStringLiteral("Petrol"));
    EXPECT_TRUE(error_timer.Enabled());
    Decode(Running().Byte(4, 0x10));
    // Called by hand in place of the timer. Normal pressure has removed the queued message, so
    // there is nothing left to show and the panel hides.
    Show_Next_Status_Message();
    EXPECT_TRUE(frame.Panel_ErrorStatus->isHidden());
    EXPECT_FALSE(gen.CheckBox_GEN_Inject_Set->isChecked());
}

TEST_F(General_Display_Test, Temperature_Warning_Does_Not_Wait_For_The_User)
{
    // The table is read on the first decode, so removing it after SetUp is early enough to cause
    // the warning.
    QFile::remove(Table_File_Name);
    Decode(Running());  // would hang here if the warning ran its own event loop
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("Temperature_Warning") && w->isVisible())
            box = qobject_cast<QMessageBox*>(w);
    }
    // Stops the test before the null pointer would be used below.
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("Temperature ERROR")));
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    // Closes the box so that it does not stay on screen during the following tests.
    box->close();
}

}  // namespace
