// Identification answers of both families decoded into the configuration's
// identity, the block lengths and the firmware number.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "record/config_file_state.h"
#include "link/param_neighbours.h"
#include "frame/settings.h"
#include "link/firmware_gates.h"
#include "link/frame_buffers.h"
#include "link/identification.h"
#include "link/link_state.h"
#include "link_fixture.h"
#include "support/fake_ecu_identity.h"

namespace {

using test_support::Bytes;
using test_support::ECU_Identity;

// Puts an answer into Receiv_Buf as the receive handler leaves it.
void Receive(const Bytes& frame)
{
    // Bytes past the frame keep what an earlier answer left there, so Receiv_Quantity is what
    // marks the end of this one. Both must be set together.
    std::memcpy(Receiv_Buf, frame.data(), frame.size());
    Receiv_Quantity = int(frame.size());
}

// The receive functions store what they decode in globals such as Configuration, ECU_Version and
// the block lengths. The state is therefore reset before and after each test, so that no identity
// leaks into the next test or into another suite of the same program.
class Identification : public ::testing::Test {
protected:
    void SetUp() override
    {
        link_test::Reset_Link_State();
        Configuration = Configuration_Class{};
    }
    void TearDown() override
    {
        link_test::Reset_Link_State();
        Configuration = Configuration_Class{};
    }
};

TEST_F(Identification, ChainProbeAnswer)
{
    ECU_Identity id;
    id.name = "Kestra 6";
    id.date = "2010.11.05";
    id.version = "2.54";
    id.protocol_level = 1;
    // Three different bytes, so a swapped or dropped byte would change the number compared below.
    id.work_gas = 0x012345;
    id.work_petrol = 77;
    id.block_len_data = 36;
    id.block_len_cfg = 62;
    id.block_len_clb = 36;
    id.block_len_map = 32;
    Receive(test_support::Chain_Probe_Answer(id));
    ASSERT_TRUE(Receiv_Probe_Answer());
    // The version text becomes whole part times 100 plus the part after the dot: "2.54" gives 2 *
    // 100 + 54 = 254.
    EXPECT_EQ(ECU_Version, 254);
    EXPECT_EQ(ECU_Protocol_Level, 1);
    EXPECT_EQ(Configuration.Program_Name, QStringLiteral("KV6"));  // its display name
    EXPECT_EQ(ECU_Model_Text, QStringLiteral("\"KV6\""));
    EXPECT_EQ(Configuration.Program_Date, QStringLiteral("2010.11.05"));
    EXPECT_EQ(Configuration.Program_Version, QStringLiteral("2.54"));
    EXPECT_EQ(Configuration.Work_Gas, 0x012345);
    EXPECT_EQ(Configuration.Work_Petrol, 77);
    EXPECT_EQ(Block_Len_Data, 36);
    EXPECT_EQ(Block_Len_CFG, 62);
    EXPECT_EQ(Block_Len_CLB, 36);
    EXPECT_EQ(Block_Len_MAP, 32);
    // The identity sets no cylinder block length here. The 4 is what a chain ECU of this version
    // gets; the 4.10 case further down gets 6.
    EXPECT_EQ(Block_Len_Cyl, 4);
    // The chain family always gets the early control set.
    EXPECT_FALSE(RPM_Depend_On);
    EXPECT_FALSE(Map_Ctrl_Supported);
}

TEST_F(Identification, ChainFirmware300CountsAs230)
{
    ECU_Identity id;
    id.version = "3.00";
    Receive(test_support::Chain_Probe_Answer(id));
    ASSERT_TRUE(Receiv_Probe_Answer());
    // Read plainly, "3.00" would give 300. The number and the stored text are replaced together,
    // so a version shown to the user agrees with the one the program compares.
    EXPECT_EQ(ECU_Version, 230);
    EXPECT_EQ(Configuration.Program_Version, QStringLiteral("2.30"));
}

TEST_F(Identification, ChainFrom400ShortensTheCalibrationBlockAndNeverWraps)
{
    ECU_Identity id;
    id.version = "4.10";
    id.block_len_clb = 60;
    Receive(test_support::Chain_Probe_Answer(id));
    ASSERT_TRUE(Receiv_Probe_Answer());
    // The block loses 6 bytes, the same number as Block_Len_Cyl below: 60 - 6 = 54.
    EXPECT_EQ(Block_Len_CLB, 54);
    EXPECT_EQ(Block_Len_Cyl, 6);
    // Shorter than the 6 bytes to be taken off: 4 - 6 would be negative, or a huge length in an
    // unsigned type, so the result has to stop at 0.
    id.block_len_clb = 4;
    Receive(test_support::Chain_Probe_Answer(id));
    ASSERT_TRUE(Receiv_Probe_Answer());
    EXPECT_EQ(Block_Len_CLB, 0);
}

TEST_F(Identification, BlankInTheLevelPlaceIsLevelZeroFrom205)
{
    // The 16th name byte is the protocol level; a blank there reads as 32.
    for (const auto& [version, level] : std::vector<std::pair<std::string, int>>{{"2.05", 0}, {"2.04", 32}}) {
        ECU_Identity id;
        id.version = version;
        id.protocol_level = ' ';
        Sent_Buf[0] = Class_Chain;  // the answer to a chain-family probe
        Receive(test_support::Chain_Probe_Answer(id));
        ASSERT_TRUE(Receiv_Probe_Answer());
        // The two versions lie on either side of the limit: 205 turns the blank into 0, while 204
        // keeps the raw 32. The version is printed because both passes share this line.
        EXPECT_EQ(ECU_Protocol_Level, level) << version;
    }
}

TEST_F(Identification, ScriptIdentificationBlock)
{
    ECU_Identity id;
    id.name = "ZArivozo8";
    id.version = "8.46";
    id.protocol_level = 3;
    id.block_len_data = 50;
    id.block_len_cfg = 120;
    id.block_len_clb = 60;
    id.block_len_cyl = 8;
    id.block_len_map = 32;
    id.gas_accidents = 0x0102;
    // Fills three bytes with ones. Sign extension from the third byte would turn it into -1
    // instead of 16777215.
    id.work_petrol = 0xFFFFFF;
    Receive(test_support::Script_ID_Answer(id));
    ASSERT_TRUE(Receiv_ID_Block());
    EXPECT_EQ(ECU_Version, 846);
    EXPECT_EQ(ECU_Protocol_Level, 3);
    EXPECT_EQ(Configuration.Program_Name, QStringLiteral("ZKs8"));
    EXPECT_EQ(Configuration.Work_Petrol, 0xFFFFFF);
    EXPECT_EQ(Block_Len_Data, 50);
    EXPECT_EQ(Block_Len_CFG, 120);
    EXPECT_EQ(Block_Len_CLB, 60);
    EXPECT_EQ(Block_Len_Cyl, 8);
    EXPECT_EQ(Block_Len_MAP, 32);
    EXPECT_EQ(Gas_Accident_Count, 0x0102);  // a word from 4.00, low byte first
    EXPECT_TRUE(ERR_KS_On);                 // 8.46 reports checksum errors

    // The last version below the 4.00 limit. The rest of the identity is kept, so block_len_cyl is
    // still 8 and the 4 expected below follows from the version alone.
    id.version = "3.99";
    id.gas_accidents = 0x07;
    Receive(test_support::Script_ID_Answer(id));
    ASSERT_TRUE(Receiv_ID_Block());
    EXPECT_EQ(Gas_Accident_Count, 7);
    EXPECT_EQ(Block_Len_Cyl, 4);  // below 4.00 always four cylinders
}

// What the program knows of an ECU is that ECU's: an identification of
// another forgets every part, the same ECU answering again keeps them.
TEST_F(Identification, Another_ECU_Answering_Forgets_What_The_Last_One_Held)
{
    // One second identification, compared with a first one of gas work 500 and petrol work 70. The
    // defaults for name and work_petrol repeat the first answer, so a row names them only where
    // they matter.
    struct Case {
        const char* what;
        bool script;
        std::string version;
        std::string date;
        std::uint32_t work_gas;
        bool forgotten;
        std::string name = "Kestra 6";
        std::uint32_t work_petrol = 70;
    };
    // Counters may stand still or go on, but not back. Gas 501 with petrol 71 is the same ECU; gas
    // 501 with petrol 69 is another, because one counter going back is enough even when the other
    // went on.
    const Case cases[] = {
        {"the same chain ECU again, its counters on", false, "2.20", "2010.11.05", 501, false, "Kestra 6", 71},
        {"a chain ECU of another version", false, "1.70", "2010.11.05", 500, true},
        {"a chain ECU of another date", false, "2.20", "2011.01.01", 500, true},
        {"a chain ECU whose counters went back", false, "2.20", "2010.11.05", 499, true},
        {"a chain ECU of another name", false, "2.20", "2010.11.05", 500, true, "Kestra 7"},
        {"a chain ECU whose petrol work went back", false, "2.20", "2010.11.05", 501, true, "Kestra 6", 69},
        {"the same script ECU again", true, "4.52", "2010.11.05", 500, false},
        {"a script ECU of another version", true, "1.70", "2010.11.05", 500, true},
        {"a script ECU of another name", true, "4.52", "2010.11.05", 500, true, "Kestra 7"},
        {"a script ECU whose gas work went back", true, "4.52", "2010.11.05", 499, true},
        {"a script ECU whose petrol work went back", true, "4.52", "2010.11.05", 500, true, "Kestra 6", 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, not for each row, so the link state and the held
        // image are cleared here. Otherwise a row would start with the ECU of the row before.
        link_test::Reset_Link_State();
        ECU_Image_Forget();
        ECU_Identity id;
        id.name = "Kestra 6";
        id.date = "2010.11.05";
        id.version = c.script ? "4.52" : "2.20";
        id.work_gas = 500;
        id.work_petrol = 70;
        // Captures id by reference: the second call sends the values changed in between, through
        // the same family's path as the first.
        const auto identify = [&] {
            if (c.script) {
                Receive(test_support::Script_ID_Answer(id));
                return Receiv_ID_Block();
            }
            Receive(test_support::Chain_Probe_Answer(id));
            return Receiv_Probe_Answer();
        };
        ASSERT_TRUE(identify());
        const std::uint64_t first = ECU_Held().ECU;
        // Parts as a read and writes of this ECU set them.
        Configuration.PG_Temper = 37;
        // Takes the edited Configuration into the held image. The curve and the factors below work
        // the same way: first the global is set, then its hold call is made.
        Configuration_Hold();
        CLB_Gas_Point[3] = 4550;
        CLB_Curve_Hold();
        Inject_Factor = {0x64, 0x96, 0x69, 0x91, 0x80, 0x80};
        Inject_Factor_Hold();
        ECU_Image_Take_Car_ID(0x1234);
        // A copy, since the second identification may change the held image, and the old one is
        // needed to ask whether it still belongs to the same ECU.
        const ECU_Image before = ECU_Image_Copy();
        // A save owed to this car's file.
        Car_Num_Set = true;
        CFG_Unsaved = true;

        id.version = c.version;
        id.date = c.date;
        id.work_gas = c.work_gas;
        id.name = c.name;
        id.work_petrol = c.work_petrol;
        ASSERT_TRUE(identify());
        const ECU_Image& now = ECU_Held();
        EXPECT_EQ(ECU_Image_Same_ECU(before), !c.forgotten);
        EXPECT_EQ(now.ECU == first, !c.forgotten);
        EXPECT_EQ(now.Configuration_Known, !c.forgotten);
        EXPECT_EQ(now.Curve_Known, !c.forgotten);
        EXPECT_EQ(now.Any_Factor_Known(), !c.forgotten);
        EXPECT_EQ(now.Car_ID_Known, !c.forgotten);
        EXPECT_EQ(Configuration_Held_Known(), !c.forgotten);
        EXPECT_EQ(CLB_Curve_Held_Known(), !c.forgotten);
        // The last car's factors are neither shown nor sent as this one's,
        // and its file gets nothing of this ECU.
        EXPECT_EQ(Inject_Factor[0], c.forgotten ? Inject_Factor_100 : 0x64);
        EXPECT_EQ(CFG_Unsaved, !c.forgotten);
        EXPECT_EQ(Car_Num_Set, !c.forgotten);
        // The flags alone would not show that the contents survived, so the values set above are
        // compared as well.
        if (!c.forgotten) {
            EXPECT_EQ(now.Configuration.PG_Temper, 37);
            EXPECT_EQ(now.Gas[3], 4550);
            EXPECT_EQ(now.Factors[0], 0x64);
            EXPECT_EQ(now.Car_ID, 0x1234);
        }
    }
}

TEST_F(Identification, ShortOrForeignAnswersAreRefused)
{
    ECU_Identity id;
    Bytes frame = test_support::Script_ID_Answer(id);
    // A marker: if it is still there after the refusal, the short answer did not overwrite the
    // name.
    Configuration.Program_Name = QStringLiteral("before");
    // Cut to the fixed part minus one byte: the block lengths would lie past it.
    Bytes cut(frame.begin(), frame.begin() + Script_ID_Min_Len - 1);
    Receive(cut);
    EXPECT_FALSE(Receiv_ID_Block());
    EXPECT_EQ(Configuration.Program_Name, QStringLiteral("before"));
    // Just the fixed part: decoded, without a counter.
    Bytes fixed(frame.begin(), frame.begin() + Script_ID_Min_Len);
    // Asserted, not just expected, because the next line dereferences the result. The counter is
    // optional within it: an answer that ends before the counter is still a valid identification.
    ASSERT_TRUE(Decode_Script_ID_Block(fixed.data(), int(fixed.size())));
    EXPECT_FALSE(Decode_Script_ID_Block(fixed.data(), int(fixed.size()))->Gas_Accidents);

    Bytes chain = test_support::Chain_Probe_Answer(id);
    // The frame is intact and only the given length is one less than in the next case. That case
    // passes 43 but spoils the command byte, so the two refusals have separate causes.
    EXPECT_FALSE(Decode_Chain_Probe_Answer(chain.data(), 42));
    chain[1] = '#';
    EXPECT_FALSE(Decode_Chain_Probe_Answer(chain.data(), 43));

    // 42 is the shortest length accepted, and 255 is the largest that one byte can announce.
    EXPECT_FALSE(Script_ID_Len_Valid(41));
    EXPECT_TRUE(Script_ID_Len_Valid(42));
    EXPECT_TRUE(Script_ID_Len_Valid(255));
}

TEST(Version_Text, ToNumber)
{
    // The part after the dot is a number, not a decimal fraction: "2.5" is 205 and "2.50" is 250.
    // Without a dot nothing is multiplied, so "4" is 4. Malformed text gives 0, and so does a
    // result too large for an int: "21474836.47" just fits as 2147483647, "999999999.99" does not.
    const std::vector<std::pair<const char*, int>> cases{
        {"2.5", 205}, {"2.50", 250}, {"4", 4},     {"6.10", 610},       {"0.01", 1},
        {"", 0},      {"4.x", 0},    {"a.10", 0},  {".10", 0},          {"4.", 0},
        {"-1.5", 0},  {"4.1.2", 0},  {"12345678901", 0}, {"999999999.99", 0}, {"21474836.47", 2147483647},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Parse_Version_Text(QString::fromLatin1(text)), value) << text;
}

TEST(Model_Name, ByTypeIgnoringBlanksAndCase)
{
    // Made-up display names passed in by the caller, so the test does not depend on the real ones.
    // Their position picks the type: "kestra 6" takes the second, "ZARIVOZO8" the fifth.
    const std::array<QString, 5> names{QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("n3"),
                                       QStringLiteral("n4"), QStringLiteral("n5")};
    const std::vector<std::pair<const char*, const char*>> cases{
        {"Kestra", "n1"},     {"KESTRA4", "n1"},   {"kestra 6", "n2"}, {"ZArivozo4", "n3"},
        {"z arivozo 6", "n4"}, {"ZARIVOZO8", "n5"}, {"Kestra8", "Unknow"}, {"", "Unknow"},
        // a display name read back from a car file stays itself
        {"n4", "n4"}, {"N 2", "n2"},
    };
    // A known family with an unlisted number, such as "Kestra8", gets "Unknow" like an empty name
    // and does not fall back to plain "Kestra".
    for (const auto& [name, display] : cases)
        EXPECT_EQ(ECU_Model_Name_Of(QString::fromLatin1(name), names), QString::fromLatin1(display)) << name;
}

}  // namespace
