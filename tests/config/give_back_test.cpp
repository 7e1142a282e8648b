// The one give-back builder and the guard before it: only what a copy of the
// ECU's image knows goes into the record for a write, the rest stays out of
// it; and after a lost link a copy goes back only to the ECU that held it.
#include <gtest/gtest.h>

#include <array>

#include "config/give_back.h"
#include "link/param_neighbours.h"
#include "record/calibration_curve.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"

namespace {

using Points = std::array<std::int32_t, CLB_Points_Max>;

// The two sets of factors share no value, and the curves differ as a whole, so a comparison shows
// whether the record's values stayed or the ECU's came in.
constexpr Points Record_Petrol{0, 2100, 4100, 6100, 9100, 12100, 16100, 20100, 25100};
constexpr Points Record_Gas{2300, 3900, 5700, 7500, 10300, 13000, 16700, 20400, 25000};
constexpr Points ECU_Petrol{0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
constexpr Points ECU_Gas{2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};
constexpr std::array<std::uint8_t, Inject_Factor_Count> Record_Factors{0x70, 0x71, 0x72, 0x73, 0x74, 0x75};
constexpr std::array<std::uint8_t, ECU_Image_Factor_Count> ECU_Factors{0x81, 0x82, 0x83, 0x84, 0x85, 0x86};

// What a copy knows and what must follow from it. In pairs_unknown bit k stands for factors 2k and
// 2k + 1, and it is set when either of them is unknown.
struct Copy_Case {
    const char* name;
    int inject_num;
    bool curve_known;
    std::array<bool, ECU_Image_Factor_Count> factor_known;
    std::uint8_t pairs_unknown;
};

// Only the pairs in use count: with Inject_Num 4 the last two factors are unknown and the mask is
// still 0. In the second case factor 3 is missing, so bit 1 is set although factor 2 is known;
// with Inject_Num 6 a missing factor 5 sets bit 2.
const Copy_Case Copies[] = {
    {"everything", 4, true, {true, true, true, true, false, false}, 0},
    {"no_curve_one_factor_of_the_second_pair", 4, false, {true, true, true, false, false, false}, 0b010},
    {"six_cylinders_the_third_pair_half", 6, true, {true, true, true, true, true, false}, 0b100},
    {"nothing", 6, false, {}, 0b111},
};

class Give_Back_Builder : public ::testing::TestWithParam<Copy_Case> {};

TEST_P(Give_Back_Builder, Puts_Back_Only_What_The_Copy_Knows_And_Leaves_The_Rest_Out_Of_The_Write)
{
    const Copy_Case& c = GetParam();
    Configuration.Inject_Num = c.inject_num;
    ECU_Image copy;
    copy.Curve_Known = c.curve_known;
    copy.Petrol = ECU_Petrol;
    copy.Gas = ECU_Gas;
    copy.Idle = 2;
    copy.Factor_Known = c.factor_known;
    copy.Factors = ECU_Factors;
    // These are globals that no fixture resets here, so each case fills them itself; otherwise the
    // ECU values put back by the case before would pass for the record's.
    CLB_Petrol_Point = Record_Petrol;
    CLB_Gas_Point = Record_Gas;
    CLB_Idle_Point = 0;
    Inject_Factor = Record_Factors;

    // The result tells whether the curve was put back. It goes as a whole, petrol, gas and idle
    // point together, or not at all.
    EXPECT_EQ(Give_Back_Curve(copy), c.curve_known);
    // Factors go back one at a time, but a write leaves them out by pairs: in the second case
    // factor 2 is put into the record, and its pair still stays out of the write because factor 3
    // is unknown.
    Give_Back_Factors(copy);
    EXPECT_EQ(CLB_Petrol_Point, c.curve_known ? ECU_Petrol : Record_Petrol);
    EXPECT_EQ(CLB_Gas_Point, c.curve_known ? ECU_Gas : Record_Gas);
    EXPECT_EQ(CLB_Idle_Point, c.curve_known ? 2 : 0);
    for (std::size_t k = 0; k < Inject_Factor.size(); ++k)
        EXPECT_EQ(Inject_Factor[k], c.factor_known[k] ? ECU_Factors[k] : Record_Factors[k]) << "factor " << k;

    EXPECT_EQ(Give_Back_Factor_Pairs_Unknown(copy), c.pairs_unknown);
    Give_Back_Leave_Out(copy);
    EXPECT_EQ(Inject_Factor_Pairs_Left_Out, c.pairs_unknown);
    EXPECT_EQ(CLB_Curve_Left_Out, !c.curve_known);
    for (int pair = 0; pair < Inject_Factor_Count / 2; ++pair)
        EXPECT_EQ(Inject_Factor_Code_Sent(static_cast<std::uint8_t>(Inject_Factor_Code_First + pair)),
                  (c.pairs_unknown & (1u << pair)) == 0)
            << "pair " << pair;
    // The marks are global too and would hold for later writes, so they have to be ended after the
    // one they were set for.
    Give_Back_Leave_Out_End();
    EXPECT_EQ(Inject_Factor_Pairs_Left_Out, 0);
    EXPECT_FALSE(CLB_Curve_Left_Out);
}

INSTANTIATE_TEST_SUITE_P(Copies, Give_Back_Builder, ::testing::ValuesIn(Copies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Give_Back_Configuration, Is_The_Records_With_The_ECUs_Fields_Or_Nothing_Where_The_Copy_Does_Not_Know_Them)
{
    Configuration.PG_Temper = 41;
    Configuration.Car_Model = QStringLiteral("the record's");
    ECU_Image copy;
    EXPECT_FALSE(Give_Back_Configuration(copy).has_value());
    copy.Configuration_Known = true;
    copy.Configuration = Configuration;
    copy.Configuration.PG_Temper = 37;
    copy.Configuration.Car_Model = QStringLiteral("the image's");
    // The identifier has a value and a flag of its own in the image, apart from the configuration,
    // and is laid over it in the result.
    copy.Car_ID_Known = true;
    copy.Car_ID = 12345;
    const auto back = Give_Back_Configuration(copy);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->PG_Temper, 37);
    EXPECT_EQ(back->Car_ID, 12345);
    EXPECT_EQ(back->Car_Model, QStringLiteral("the record's"));
}

// After a lost link, the ECU answering is compared with what the ECU held
// when the link went: what a read had brought, and the identifier.
class ECU_After_Lost_Link : public ::testing::Test {
protected:
    void SetUp() override
    {
        ECU_Image_Identified({QStringLiteral("ZArivozo6"), QStringLiteral("2014.03.21"), QStringLiteral("6.10"), 10, 5});
        Configuration.PG_Temper = 37;
        ECU_Image_Take_Configuration(Configuration);
        ECU_Image_Read(ECU_Part_Configuration);
        ECU_Image_Take_Car_ID(1234);
        ECU_Image_Read(ECU_Part_Car_ID);
        ECU_Image_Take_Car_Name(QStringLiteral("AB123"));
        ECU_Image_Read(ECU_Part_Car_Name);
    }

    // The same identity answers again and is read through with these.
    static void Read_Again(int pg_temper, std::int32_t car_id, const QString& name)
    {
        // The fourth value is 12 here and 10 in SetUp, yet the ECU can still be judged the same,
        // so it does not count as a difference.
        ECU_Image_Identified({QStringLiteral("ZArivozo6"), QStringLiteral("2014.03.21"), QStringLiteral("6.10"), 12, 5});
        Configuration_Class c = ECU_Held().Configuration;
        c.PG_Temper = pg_temper;
        ECU_Image_Take_Configuration(c);
        ECU_Image_Read(ECU_Part_Configuration);
        ECU_Image_Take_Car_ID(car_id);
        ECU_Image_Read(ECU_Part_Car_ID);
        ECU_Image_Take_Car_Name(name);
        ECU_Image_Read(ECU_Part_Car_Name);
    }
};

TEST_F(ECU_After_Lost_Link, Is_Unread_Until_Its_Reads_End_Then_The_Same_Where_All_They_Brought_Is_As_It_Was)
{
    const ECU_Image copy = ECU_Image_Copy();
    ECU_Image_Link_Lost();
    EXPECT_EQ(ECU_Image_Answering(copy), ECU_Answering::Unread);
    Read_Again(37, 1234, QStringLiteral("AB123"));
    EXPECT_EQ(ECU_Image_Answering(copy), ECU_Answering::Unread) << "a block alone is not the whole read";
    // Until the reads are reported ended the answer stays Unread, even with matching blocks,
    // because a later block could still differ.
    ECU_Image_Reads_Ended();
    EXPECT_EQ(ECU_Image_Answering(copy), ECU_Answering::Same);
}

TEST_F(ECU_After_Lost_Link, Of_Another_Car_Is_Another_ECU_And_Nothing_Goes_Back)
{
    struct {
        const char* name;
        int pg_temper;
        std::int32_t car_id;
        const char* car_name;
    } const twins[] = {
        {"another identifier", 37, 4321, "AB123"},
        {"another car name", 37, 1234, "CC333"},
        {"another configuration", 40, 1234, "AB123"},
    };
    for (const auto& t : twins) {
        SCOPED_TRACE(t.name);
        const ECU_Image copy = ECU_Image_Copy();
        ECU_Image_Link_Lost();
        Read_Again(t.pg_temper, t.car_id, QString::fromLatin1(t.car_name));
        ECU_Image_Reads_Ended();
        EXPECT_EQ(ECU_Image_Answering(copy), ECU_Answering::Other);
        EXPECT_EQ(ECU_Held().Car_ID, t.car_id) << "the image is the one read";
        // Read_Again left the twin's values in the image. SetUp is called again to bring back 37,
        // 1234 and AB123; otherwise the next copy would be taken from the twin.
        SetUp();
    }
}

TEST_F(ECU_After_Lost_Link, That_Took_A_Runs_Writes_Is_The_Same_With_Them)
{
    // This copy is from before the run and still holds 1234 and 37, so a plain comparison with it
    // would report another ECU.
    const ECU_Image copy = ECU_Image_Copy();
    // A run writes the identifier and a configuration field, and the ECU
    // answers both before the link goes.
    ECU_Image_Take_Car_ID(5555);
    // A write passes through taken, sent, going and answered. Once answered, 5555 counts as what
    // the ECU held when the link went.
    ECU_Image_Sent(ECU_Part_Car_ID);
    ECU_Image_Going(ECU_Part_Car_ID);
    ECU_Image_Answered(ECU_Part_Car_ID);
    Configuration_Class c = ECU_Held().Configuration;
    c.PG_Temper = 45;
    ECU_Image_Take_Configuration(c);
    ECU_Image_Sent(ECU_Part_Configuration);
    ECU_Image_Going(ECU_Part_Configuration);
    ECU_Image_Answered(ECU_Part_Configuration);
    ECU_Image_Link_Lost();
    // The value written reads back as its display rounds it: not compared.
    Read_Again(44, 5555, QStringLiteral("AB123"));
    ECU_Image_Reads_Ended();
    EXPECT_EQ(ECU_Image_Answering(copy), ECU_Answering::Same);
}

}  // namespace
