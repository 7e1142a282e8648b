/*
 * Checks the tables that turn the names of injector, RPM source, lambda, level and MAP sensor
 * types into positions and back, and the figures that hang on a chosen type. The counted lists
 * keep their count as text in element 0, so a name's one-based position is also its index in the
 * list; a failed lookup gives 0 for a name and "Error" for a position. Level types follow the same
 * contract over a table of boxes with a separate count, where the position less one is the
 * subscript. The later tests go from a type to its thresholds, scale, idle range or curve offset,
 * some through the shared Configuration record, which has to be set before the call.
 */
#include "config_fixture.h"

#include "config/level_types.h"

#include <array>
#include <climits>

namespace {

// The ECU gets a type as its position: the whole order is protocol.
TEST_F(Config_Test, TypeListsHoldTheProtocolOrderBehindTheirCount)
{
    // Comparing the whole list, count element included, catches a swapped pair as well as a name
    // added without raising the count.
    const QStringList rpm{"6", "1:1", "1:2", "1:3", "1:4", "1:5", "1:6"};
    const QStringList inject{"18",          "VALTEK 3 Om",      "MATRIX",        "REG",
                             "MEMBRANE",    "ZAVOLI",           "VALTEK 1 Om",   "PLANIjet",
                             "RAIL IG1 3 Om", "KEIHIN",         "RAIL IG3 2.8 Om", "Tartarini EVO 07",
                             "VALTEK 34",   "CGS",              "A.E.B.",        "RAIL IG5 3 Om",
                             "DYMCO",       "OMVL 3 Om",        "ANOTHER"};
    const QStringList lambda{"3", "0 - 1 V", "0 - 5 V +", "0,8 - 1,6 V"};
    EXPECT_EQ(RPM_Source_List, rpm);
    EXPECT_EQ(Inject_Type_List, inject);
    EXPECT_EQ(Liambda_Type_List, lambda);

    // These names have no count in front, hence i + 1: "RESERVE" at 0 is position 1 and "0 - 90
    // Om" at 6 is position 7.
    const QStringList level{"RESERVE", "AEB 1050", "HANA", "90 - 0 Om", "SOFTWARE", "AEB 806", "0 - 90 Om"};
    for (int i = 0; i < level.size(); ++i)
        EXPECT_EQ(Level_Type_Name_Of(i + 1), level[i]);
    EXPECT_EQ(Level_Sensor_Box_Count, 7);
    EXPECT_EQ(MAP_Type_Names(), (QStringList{"MAP 4 Bar", "MAP 2.5 Bar", "ANOTHER"}));
}

TEST_F(Config_Test, LookupsAreOneBasedExactAndBounded)
{
    struct Case {
        const char* name;
        const QStringList* list;
        int index;
    } const cases[] = {
        {"KEIHIN", &Inject_Type_List, 9},
        {"ANOTHER", &Inject_Type_List, 18},
        {"VALTEK 3 Om", &Inject_Type_List, 1},
        {"1:3", &RPM_Source_List, 3},
        {"0,8 - 1,6 V", &Liambda_Type_List, 3},
        {"keihin", &Inject_Type_List, 0},   // case matters
        {"KEIHIN ", &Inject_Type_List, 0},
        {"", &Inject_Type_List, 0},
        {"6", &RPM_Source_List, 0},         // the count is not a name
        {"Error", &Liambda_Type_List, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(List_Index_Of(QString::fromLatin1(c.name), *c.list), c.index);
        // The way back is checked only for names that were found: position 0 gives "Error", not
        // the name asked for.
        if (c.index > 0) {
            EXPECT_EQ(List_Name_Of(c.index, *c.list), QString::fromLatin1(c.name));
        }
    }

    // Six sources make 7 the first position past the end, while 0 would land on the count element
    // "6". INT_MIN and INT_MAX show that extreme positions are refused too.
    for (int index : {0, 7, -1, 255, INT_MIN, INT_MAX})
        EXPECT_EQ(List_Name_Of(index, RPM_Source_List), "Error") << index;
    EXPECT_EQ(List_Name_Of(19, Inject_Type_List), "Error");
    EXPECT_EQ(List_Name_Of(4, Liambda_Type_List), "Error");

    EXPECT_EQ(Level_Type_Index_Of("SOFTWARE"), 5);
    EXPECT_EQ(Level_Type_Index_Of("0 - 90 Om"), 7);
    EXPECT_EQ(Level_Type_Index_Of("reserve"), 0);
    for (int index : {0, 8, -3, INT_MAX})
        EXPECT_EQ(Level_Type_Name_Of(index), "Error") << index;
}

// A list whose count element lies or is damaged is never read past its end.
TEST_F(Config_Test, DamagedCountedListIsReadOnlyAsFarAsItGoes)
{
    // The count claims nine names but two are there: position 2 is the last element, and 3 is
    // within the claimed count yet past the end, so the list's real size has to limit the lookup
    // as well.
    const QStringList too_high{"9", "a", "b"};
    EXPECT_EQ(List_Name_Of(2, too_high), "b");
    EXPECT_EQ(List_Name_Of(3, too_high), "Error");
    EXPECT_EQ(List_Index_Of("b", too_high), 2);

    // A count that is no number makes the list hold nothing, so "a" is not found although it is
    // there. A negative count has the same effect, and an empty list has not even a count to read.
    const QStringList garbage{"x", "a"};
    EXPECT_EQ(List_Index_Of("a", garbage), 0);
    EXPECT_EQ(List_Name_Of(1, garbage), "Error");
    EXPECT_EQ(List_Name_Of(1, QStringList{}), "Error");
    EXPECT_EQ(List_Index_Of("a", QStringList{"-2", "a"}), 0);
}

TEST_F(Config_Test, NameFromKeyKeepsTheCurrentNameForUnlistedValues)
{
    // The third argument is what comes back when the key is not in the list. "18" falls back as
    // well, because it is the count element and not a type.
    EXPECT_EQ(List_Name_From_Key("DYMCO", Inject_Type_List, "KEIHIN"), "DYMCO");
    EXPECT_EQ(List_Name_From_Key("dymco", Inject_Type_List, "KEIHIN"), "KEIHIN");
    EXPECT_EQ(List_Name_From_Key("18", Inject_Type_List, "KEIHIN"), "KEIHIN");

    // This lookup takes no fallback argument: an unlisted key gives the type the record holds at
    // the time, so the record is set first.
    Configuration.Level_Type = "HANA";
    EXPECT_EQ(Level_Type_From_Key("AEB 806"), "AEB 806");
    EXPECT_EQ(Level_Type_From_Key("AEB 807"), "HANA");
}

TEST_F(Config_Test, LevelTypesCarryTheirThresholds)
{
    // The thresholds need not fall from Level1 to Level5: "RESERVE" has five equal ones, "AEB 806"
    // repeats 859, and "0 - 90 Om" rises from 55 to 248, the exact reverse of "90 - 0 Om".
    struct Case {
        const char* name;
        bool invert, level_90;
        int l1, l2, l3, l4, l5;
    } const cases[] = {
        {"RESERVE", false, false, 100, 100, 100, 100, 100},
        {"AEB 1050", true, false, 806, 512, 306, 213, 47},
        {"HANA", true, true, 295, 238, 183, 148, 42},
        {"90 - 0 Om", false, true, 248, 184, 147, 104, 55},
        {"SOFTWARE", true, false, 850, 680, 510, 340, 170},
        {"AEB 806", true, false, 859, 859, 634, 429, 235},
        {"0 - 90 Om", false, true, 55, 104, 147, 184, 248},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int index = Level_Type_Index_Of(QString::fromLatin1(c.name));
        // This must stop the test on an unknown name: with index 0 the unsigned subscript below
        // would wrap round to a huge number.
        ASSERT_GT(index, 0);
        const Level_Sensor_Box_Class& box = Level_Sensor_Box_List[size_t(index) - 1];
        EXPECT_EQ(box.Invert, c.invert);
        EXPECT_EQ(box.Level_90, c.level_90);
        EXPECT_EQ((std::array{box.Level1, box.Level2, box.Level3, box.Level4, box.Level5}),
                  (std::array{c.l1, c.l2, c.l3, c.l4, c.l5}));
    }
}

// The combo box offers "SOFTWARE" only on firmware that has it; the list keeps all seven.
TEST_F(Config_Test, LevelComboOffersSoftwareOnlyWhenTheFirmwareHasIt)
{
    Recording_View view;
    Configuration_Set_View(&view);

    // Without the firmware's support the combo box gets six entries, but the table keeps seven and
    // "SOFTWARE" stays at position 5. A place in the combo box is therefore not always a protocol
    // position.
    Level_Software_On = false;
    Level_Sensor_Box_Create_List(7);
    EXPECT_EQ(view.level_combo.size(), 6);
    EXPECT_FALSE(view.level_combo.contains("SOFTWARE"));
    EXPECT_EQ(Level_Sensor_Box_Count, 7);
    EXPECT_EQ(Level_Type_Index_Of("SOFTWARE"), 5);

    Level_Software_On = true;
    Level_Sensor_Box_Create_List(7);
    EXPECT_EQ(view.level_combo.size(), 7);
    EXPECT_EQ(view.level_combo[4], "SOFTWARE");

    // A count above the table's size is held to the seven types there are.
    Level_Sensor_Box_Create_List(99);
    EXPECT_EQ(Level_Sensor_Box_Count, 7);
}

TEST_F(Config_Test, LambdaScaleByType)
{
    // The name must match to the letter: a decimal point in place of the comma is an unlisted type
    // and gives scale 0.
    EXPECT_EQ(Liambda_Scale_Of("0 - 1 V"), 5);
    EXPECT_EQ(Liambda_Scale_Of("0 - 5 V +"), 1);
    EXPECT_EQ(Liambda_Scale_Of("0,8 - 1,6 V"), 3);
    EXPECT_EQ(Liambda_Scale_Of("0.8 - 1.6 V"), 0);
    EXPECT_EQ(Liambda_Scale_Of("Error"), 0);
}

TEST_F(Config_Test, IdleRangeByInjectorTypeAndProgram)
{
    // The narrow set changes only some types: 9 goes from 4500..5500 to 3800..4800, while 1 and 17
    // keep their standard range.
    struct Case {
        int index;
        Idle_Range_Set set;
        int low, high;
    } const cases[] = {
        {1, Idle_Range_Set::Standard, 4500, 5500},
        {9, Idle_Range_Set::Standard, 4500, 5500},
        {16, Idle_Range_Set::Standard, 4500, 5500},
        {17, Idle_Range_Set::Standard, 4000, 5500},
        {18, Idle_Range_Set::Standard, -1, -2},  // ANOTHER: caller's values stay
        {0, Idle_Range_Set::Standard, -1, -2},
        {19, Idle_Range_Set::Standard, -1, -2},
        {-5, Idle_Range_Set::Standard, -1, -2},
        {2, Idle_Range_Set::Narrow, 3800, 4800},   // MATRIX
        {6, Idle_Range_Set::Narrow, 3800, 4800},   // VALTEK 1 Om
        {9, Idle_Range_Set::Narrow, 3800, 4800},   // KEIHIN
        {10, Idle_Range_Set::Narrow, 3800, 4800},  // RAIL IG3 2.8 Om
        {16, Idle_Range_Set::Narrow, 3800, 4800},  // DYMCO
        {17, Idle_Range_Set::Narrow, 4000, 5500},
        {1, Idle_Range_Set::Narrow, 4500, 5500},
        {18, Idle_Range_Set::Narrow, -1, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Two different marks that no range contains show whether the call left both values alone,
        // as it must for a position without a range.
        int low = -1;
        int high = -2;
        Inject_Type_Idle_Range(c.index, low, high, c.set);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }
}

TEST_F(Config_Test, CurveLineOffsetByStoredInjectorType)
{
    const std::pair<const char*, double> cases[] = {
        {"VALTEK 3 Om", 2.0}, {"VALTEK 1 Om", 1.0}, {"KEIHIN", 1.0}, {"RAIL IG3 2.8 Om", 1.5},
        {"DYMCO", 1.5},       {"OMVL 3 Om", 1.8},   {"ANOTHER", 2.0}, {"unknown", 2.0},
    };
    for (auto [type, offset] : cases) {
        Configuration.Inject_Type = QString::fromLatin1(type);
        // Both start at a value no case expects, so the call has to write them. The numerator is
        // 23 for the types tried here and only the offset varies; an unknown name gets 2.0, like
        // "ANOTHER".
        double numerator = 0;
        double got = 0;
        Inject_Type_Curve_Line(numerator, got);
        EXPECT_DOUBLE_EQ(numerator, 23.0) << type;
        EXPECT_DOUBLE_EQ(got, offset) << type;
    }
}

TEST_F(Config_Test, MapTypeFromPressureUsesInclusiveTolerance)
{
    // The tolerance is 30 either way with both ends included: 1315 takes 1285 to 1345, and 1705 to
    // 1765 lies around 1735. A negative pressure is not matched by its size.
    const std::pair<int, const char*> cases[] = {
        {1315, "MAP 4 Bar"},   {1285, "MAP 4 Bar"},   {1345, "MAP 4 Bar"},
        {1284, "ANOTHER"},     {1346, "ANOTHER"},     {1705, "MAP 2.5 Bar"},
        {1765, "MAP 2.5 Bar"}, {1766, "ANOTHER"},     {2000, "ANOTHER"},
        {0, "ANOTHER"},        {-1315, "ANOTHER"},
    };
    for (auto [pressure, name] : cases)
        EXPECT_EQ(MAP_Type_Name_For_Pressure(pressure), name) << pressure;
}

}  // namespace
