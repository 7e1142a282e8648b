/*
 * Free helpers build the bytes and the temperature table that a test feeds in, and the fixture
 * gives the test a known starting state. A block can be loaded, shortened and sealed again, then
 * placed in the receive buffer together with its length. The table exists in memory and, on
 * request, as a file with the same entries. A derived fixture that overrides SetUp or TearDown has
 * to call the ones here as well, or the shared globals are neither prepared nor put back.
 */
#pragma once
// Common ground of the parameter tests: every global the encoders, decoders
// and block frames touch is saved before a test and put back after it, the
// type lists are filled, a recording live-data host is bound, and fixture
// blocks are read from their commented hex files.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "codec_test_host.h"
#include "record/ecu_image.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "config/level_types.h"
#include "record/type_tables.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/view_steps.h"
#include "frame/work_paths.h"
#include "link/block_decoders.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/param_codes.h"
#include "link/param_neighbours.h"
#include "link/temperature_table.h"
#include "link/value_codecs.h"
#include "support/test_files.h"

namespace param_test {

// A fixture block: hex bytes, "#" starts a comment.
inline std::vector<std::uint8_t> Read_Block(const QString& name)
{
    QFile file(QStringLiteral(PARAM_BLOCK_FIXTURES "/") + name);
    // EXPECT, since gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << name.toStdString();
    std::vector<std::uint8_t> bytes;
    while (!file.atEnd()) {
        QString line = QString::fromLatin1(file.readLine());
        // Without a "#" indexOf gives -1, for which left() returns the whole line; its line break
        // then stays on the last token until trimmed() drops it.
        line = line.left(line.indexOf(QLatin1Char('#')));
        for (const QString& token : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            bytes.push_back(static_cast<std::uint8_t>(token.trimmed().toUInt(&ok, 16)));
            EXPECT_TRUE(ok) << token.toStdString();
        }
    }
    return bytes;
}

// The block cut to length bytes, with a new sum in its last place.
inline std::vector<std::uint8_t> Cut_Block(std::vector<std::uint8_t> block, std::size_t length)
{
    // length must be at least 1: the last byte kept is overwritten by the sum of those before it,
    // so a cut to 10 sums bytes 0 to 8 into byte 9.
    block.resize(length);
    block.back() = Frame_Sum(block.data(), static_cast<int>(length) - 1);
    return block;
}

// Entry i is 150.0 °C less one degree per code: code 120 is 30 °C.
inline Temperature_Table Falling_Table()
{
    Temperature_Table t(1024);
    // Tenths of a degree: the last code, 1023, gives -8730, which still fits 16 bits.
    for (int i = 0; i < 1024; ++i)
        t[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(1500 - 10 * i);
    return t;
}

// gtest constructs a new fixture for each test, so these initializers copy the globals before
// SetUp changes them. A further global to protect needs a member here and a line in TearDown.
struct Param_Test : ::testing::Test {
    Configuration_Class saved_configuration = Configuration;
    int saved_version = ECU_Version;
    bool saved_cng = CNG_On;
    bool saved_idle = Idle_Point_Supported;
    double saved_factor = Press_Factor;
    std::uint8_t saved_last = CLB_Last_Point;
    std::array<std::int32_t, CLB_Points_Max> saved_petrol = CLB_Petrol_Point;
    std::array<std::int32_t, CLB_Points_Max> saved_gas = CLB_Gas_Point;
    std::array<double, CLB_Points_Max> saved_slope = CLB_Slope;
    std::uint8_t saved_idle_point = CLB_Idle_Point;
    std::array<std::uint8_t, Inject_Factor_Count> saved_factors = Inject_Factor;
    std::uint8_t saved_mode = Work_Mode;
    bool saved_unsaved = CFG_Unsaved;
    bool saved_num_set = Car_Num_Set;
    View_Step_Table saved_hooks = View_Steps;
    QString saved_table_name = Table_File_Name;
    std::array<std::int32_t, MAP_Points_Count> saved_map_gas = MAP_Points_Gas;
    std::array<std::int32_t, MAP_Points_Count> saved_map_petrol = MAP_Points_Petrol;

    // Filled in SetUp, because Settings may still be null when the fixture is constructed.
    QString saved_cfg_path;
    QString saved_cfg_name;

    QTemporaryDir dir;
    // Declared before bound, which refers to it and is therefore destroyed first.
    Recording_Host host;
    Bound_Host bound{host};

    void SetUp() override
    {
        if (!Settings)
            Settings_Create();
        // Taken before the ASSERT below: TearDown runs even after SetUp fails, and would otherwise
        // store empty strings in Settings.
        saved_cfg_path = Settings->CFG_File_Path;
        saved_cfg_name = Settings->CFG_File_Name;
        Type_Lists_Fill();
        Level_Sensor_Box_Create_List(7);
        ASSERT_TRUE(dir.isValid());
        Work_Paths_Init(dir.path(), dir.filePath(QStringLiteral("ZelmarGAS")));
        Table_File_OK = true;
        Configuration.Pressure_1_Bar = Pressure_1_Bar_Default;
        Press_Factor = 1.0;
        CNG_On = false;
        std::memset(Sending_Buf, 0, sizeof Sending_Buf);
        std::memset(Receiv_Buf, 0, sizeof Receiv_Buf);
        // Script family by default; a chain test overwrites this byte. ECU_Version is not assigned
        // here, so a test that depends on it sets its own.
        Sent_Buf[0] = Class_Script;
        Sending_Ready = 0;
    }
    void TearDown() override
    {
        Configuration = saved_configuration;
        ECU_Version = saved_version;
        CNG_On = saved_cng;
        Idle_Point_Supported = saved_idle;
        Press_Factor = saved_factor;
        CLB_Last_Point = saved_last;
        CLB_Petrol_Point = saved_petrol;
        CLB_Gas_Point = saved_gas;
        CLB_Slope = saved_slope;
        CLB_Idle_Point = saved_idle_point;
        Inject_Factor = saved_factors;
        Work_Mode = saved_mode;
        CFG_Unsaved = saved_unsaved;
        Car_Num_Set = saved_num_set;
        View_Steps = saved_hooks;
        // Not saved beforehand: the profile returns to Workshop whatever it was.
        Set_Current_Profile(Program_Profile::Workshop());
        Table_File_Name = saved_table_name;
        Table_File_OK = true;
        MAP_Points_Gas = saved_map_gas;
        MAP_Points_Petrol = saved_map_petrol;
        Sending_Ready = 0;
        Settings->CFG_File_Path = saved_cfg_path;
        Settings->CFG_File_Name = saved_cfg_name;
    }

    // The falling table as the table file.
    void Write_Table()
    {
        QByteArray bytes;
        // Low byte first, two bytes an entry: code 120 holds 300 and goes out as 2C 01, code 151
        // holds -10 and goes out as F6 FF.
        for (const std::int16_t e : Falling_Table())
            bytes.append(static_cast<char>(e & 0xFF)).append(static_cast<char>((e >> 8) & 0xFF));
        test_support::Write_Bytes(Table_File_Name, bytes);
    }

    // The answer into Receiv_Buf as the frame layer hands it over.
    static void Receive(const std::vector<std::uint8_t>& answer)
    {
        // The answer must fit in Receiv_Buf. Bytes beyond it keep their old content, so
        // Receiv_Quantity marks where it ends.
        std::memcpy(Receiv_Buf, answer.data(), answer.size());
        Receiv_Quantity = static_cast<int>(answer.size());
    }
};

}  // namespace param_test
