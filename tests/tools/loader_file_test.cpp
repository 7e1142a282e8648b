// Firmware files: record shapes by header byte and device letter, the whole
// check of generated files, and the scrambling.
#include <gtest/gtest.h>

#include <optional>

#include "firmware_image_builder.h"
#include "tools/loader_file.h"

namespace {

using loader_test::Bytes;
using loader_test::Counting;
using loader_test::Firmware_Image_Builder;

// One row of the shape table: a header byte read under a device letter, and the lengths it must
// give. Where cls is empty the lookup must return nothing, so len and frame_len are not compared
// and stand at 0.
struct Shape_Case {
    std::uint8_t header;
    char device;
    std::optional<std::uint8_t> cls;  // nothing: the letter does not define it
    int len;
    int frame_len;
};

class Record_Shapes : public ::testing::TestWithParam<Shape_Case> {};

// The class and length come from the table. The frame and file lengths are also checked against
// Sent_Bytes, so the three sizes cannot drift apart: 0xEF under 'P' sends 64 data and 2 address
// bytes, which makes 66 sent, a frame of 70 and 67 bytes in the file after the header.
TEST_P(Record_Shapes, FollowTheHeaderByteAndTheDeviceLetter)
{
    const Shape_Case& c = GetParam();
    const std::optional<Record_Shape> s = Record_Shape_Of(c.header, static_cast<std::uint8_t>(c.device));
    // Has to stop the test on a mismatch, because the lines below dereference both optionals.
    ASSERT_EQ(s.has_value(), c.cls.has_value());
    if (!s)
        return;
    EXPECT_EQ(s->Class, *c.cls);
    EXPECT_EQ(s->Len, c.len);
    EXPECT_EQ(s->Frame_Len, c.frame_len);
    // The data frame carries the record's bytes plus command, class and sum
    // (and the check byte of a scrambled one); the file holds a sum or check byte more.
    EXPECT_EQ(s->Frame_Len, s->Sent_Bytes + 3 + (s->Class == Record_Class_Scrambled ? 1 : 0));
    EXPECT_EQ(s->File_Bytes, s->Sent_Bytes + 1);
}

// The rows sit at the ends of each header range. From 0xF0 the low four bits are the length, so
// 0xF7 gives 7; up to 0x5F the header itself is the length; from 0x80 to 0xDF it is the header
// less 0x80, so 0xDF gives 95. In 0x60 to 0x7F and 0xE0 to 0xEF the length is fixed by the letter,
// and a letter other than 'P' or 'T', even a lower case 'p', has none.
INSTANTIATE_TEST_SUITE_P(
    Loader, Record_Shapes,
    ::testing::Values(Shape_Case{0xF0, 'P', 0x80, 0, 3},  // no data: only command and sum
                      Shape_Case{0xFF, 'T', 0x80, 15, 18},
                      Shape_Case{0xF7, 'X', 0x80, 7, 10},  // short records need no letter
                      Shape_Case{0x00, 'P', 0x40, 0, 5},   // the two address bytes alone
                      Shape_Case{0x1F, 'P', 0x40, 31, 36},
                      Shape_Case{0x5F, 'X', 0x40, 95, 100},
                      Shape_Case{0x60, 'P', 0x40, 32, 37}, Shape_Case{0x7F, 'T', 0x40, 32, 37},
                      Shape_Case{0x80, 'P', 0xC0, 0, 6}, Shape_Case{0xDF, 'T', 0xC0, 95, 101},
                      Shape_Case{0xE0, 'P', 0xC0, 64, 70}, Shape_Case{0xEF, 'P', 0xC0, 64, 70},
                      Shape_Case{0xE0, 'T', 0xC0, 96, 102}, Shape_Case{0xEF, 'T', 0xC0, 96, 102},
                      Shape_Case{0x60, 'X', std::nullopt, 0, 0}, Shape_Case{0x7F, 'p', std::nullopt, 0, 0},
                      Shape_Case{0xE8, 'X', std::nullopt, 0, 0}));

// Records of all three classes, with an info record.
Firmware_Image_Builder Sound_Image(char device = 'P', const std::string& version = "4.52")
{
    // The long scrambled record has to fit the letter: 66 bytes are the 2 address bytes and 64
    // data bytes of 'P', 98 are the 2 and 96 of 'T'. The empty short and addressed records keep
    // the zero lengths covered.
    Firmware_Image_Builder b(device);
    b.Info("ZELMAR TEST", "01.02.2011", version)
        .Short(Counting(5))
        .Short({})
        .Addressed(0x12, 0x34, Counting(10, 0x80))
        .Addressed(0, 0, {})
        .Scrambled(Counting(12, 0xF0))
        .Scrambled(Counting(device == 'T' ? 98 : 66, 3), true)
        .Short(Counting(15, 0xFE));
    return b;
}

TEST(Firmware_Check, ASoundImageGivesItsRecordsAndInfo)
{
    for (const char device : {'P', 'T'}) {
        const Firmware_Image_Builder b = Sound_Image(device);
        const Firmware_Check c = Check_Firmware_Bytes(b.File(), static_cast<std::uint8_t>(device));
        EXPECT_EQ(c.Verdict, Firmware_Verdict::Good) << device;
        EXPECT_TRUE(c.Type_Match);
        EXPECT_FALSE(c.Sum_Error);
        // The version text becomes a number without its point, "4.52" giving 452.
        EXPECT_EQ(c.File_Version, 452);
        // The name comes back with its padding, 11 letters and 4 spaces.
        EXPECT_EQ(c.Info_Name, QStringLiteral("ZELMAR TEST    "));
        EXPECT_EQ(c.Info_Date, QStringLiteral("01.02.2011"));
        EXPECT_EQ(c.Info_Version, QStringLiteral("4.52"));
        // Equal counts are needed before the loop, which uses one index for both lists.
        ASSERT_EQ(c.Records.size(), b.Records().size());
        // Offset 0 holds the device letter, so the first header is at 1.
        int pos = 1;
        for (std::size_t i = 0; i < c.Records.size(); ++i) {
            EXPECT_EQ(c.Records[i].Pos, pos) << i;
            EXPECT_EQ(c.Records[i].Shape.Class, b.Records()[i].Class) << i;
            EXPECT_EQ(c.Records[i].Shape.Frame_Len, b.Records()[i].Length) << i;
            // One header byte plus the record's bytes in the file: a short record of 5 takes 1 + 5
            // + 1 = 7.
            pos += 1 + c.Records[i].Shape.File_Bytes;
        }
        // Ending exactly at the file size shows that no byte is left outside a record.
        EXPECT_EQ(pos, b.File().size());
    }
}

TEST(Firmware_Check, InfoRecordIsTheDevicesOwnAddressOnly)
{
    // 'P' keeps its info at 00 E0, 'T' at 00 FF; elsewhere the same bytes are data.
    Firmware_Image_Builder p('P');
    p.Raw({}).Addressed(0, 0xFF, Bytes(Info_Data_Len, '7'), true);
    EXPECT_EQ(Check_Firmware_Bytes(p.File(), 'P').File_Version, 0);
    const Firmware_Check t = Check_Firmware_Bytes(Sound_Image('T', "6.09").File(), 'T');
    EXPECT_EQ(t.File_Version, 609);
    // The short header form of the same 32 bytes is an info record too; no info gives 0.
    Firmware_Image_Builder short_form('P');
    short_form.Info("N", "D", "2.45", false);
    EXPECT_EQ(Check_Firmware_Bytes(short_form.File(), 'P').File_Version, 245);
    Firmware_Image_Builder none('P');
    none.Short({1, 2, 3});
    EXPECT_EQ(Check_Firmware_Bytes(none.File(), 'P').File_Version, 0);
}

struct Broken_Case {
    const char* name;
    QByteArray file;
    Firmware_Verdict verdict;
};

// GoogleTest finds this by argument lookup; without it a failure would print the struct as raw
// bytes.
void PrintTo(const Broken_Case& c, std::ostream* os)
{
    *os << c.name;
}

class Broken_Files : public ::testing::TestWithParam<Broken_Case> {};

// Every file is checked as 'P', so an image built for 'T' is the wrong type. A malformed file must
// list no records, not even the whole ones ahead of the damage.
TEST_P(Broken_Files, AreRefusedWithTheirReason)
{
    const Firmware_Check c = Check_Firmware_Bytes(GetParam().file, 'P');
    EXPECT_EQ(c.Verdict, GetParam().verdict);
    if (c.Verdict == Firmware_Verdict::Malformed) {
        EXPECT_TRUE(c.Records.empty());
    }
}

// Takes the array by value, so the caller's image stays whole; bytes are dropped from the end.
QByteArray Cut(QByteArray file, int bytes)
{
    file.chop(bytes);
    return file;
}

// The rows also fix which verdict wins when a file has several faults: Malformed comes before
// Type_Mismatch, and Type_Mismatch before Sum_Error. In header_without_body, 0xF3 promises 3 data
// bytes and a sum that never come; in trailing_byte, 0x00 still needs two address bytes and a sum.
// Each name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Loader, Broken_Files,
    ::testing::Values(
        Broken_Case{"empty", {}, Firmware_Verdict::Malformed},
        Broken_Case{"only_the_letter", "P", Firmware_Verdict::Malformed},
        Broken_Case{"record_past_the_end", Cut(Sound_Image().File(), 1), Firmware_Verdict::Malformed},
        Broken_Case{"header_without_body", Firmware_Image_Builder('P').Short({1}).Raw({0xF3}).File(),
                    Firmware_Verdict::Malformed},
        Broken_Case{"trailing_byte", Firmware_Image_Builder('P').Short({1}).Raw({0x00}).File(),
                    Firmware_Verdict::Malformed},
        Broken_Case{"length_the_letter_lacks", Firmware_Image_Builder('X').Short({1}).Raw(Bytes(40, 0x60)).File(),
                    Firmware_Verdict::Malformed},
        Broken_Case{"version_not_digits", Firmware_Image_Builder('P').Info("N", "D", "4x52").File(),
                    Firmware_Verdict::Malformed},
        Broken_Case{"version_without_point", Firmware_Image_Builder('P').Info("N", "D", "4520").File(),
                    Firmware_Verdict::Malformed},
        Broken_Case{"short_info_record", Firmware_Image_Builder('P').Addressed(0, 0xE0, Bytes(20, '1')).File(),
                    Firmware_Verdict::Malformed},
        // A bad sum is not a damaged structure, but one that follows a cut record is.
        Broken_Case{"bad_sum_then_cut", Cut(Firmware_Image_Builder('P').Short({1}).Break_Last_Sum().Short({2, 3}).File(), 1),
                    Firmware_Verdict::Malformed},
        Broken_Case{"short_sum", Firmware_Image_Builder('P').Short({1, 2}).Break_Last_Sum().Short({3}).File(),
                    Firmware_Verdict::Sum_Error},
        Broken_Case{"addressed_sum", Firmware_Image_Builder('P').Short({1}).Addressed(1, 2, {3}).Break_Last_Sum().File(),
                    Firmware_Verdict::Sum_Error},
        Broken_Case{"scrambled_check", Firmware_Image_Builder('P').Scrambled(Counting(9)).Break_Last_Sum().File(),
                    Firmware_Verdict::Sum_Error},
        Broken_Case{"other_letter", Sound_Image('T').File(), Firmware_Verdict::Type_Mismatch},
        Broken_Case{"other_letter_bad_sum", Firmware_Image_Builder('T').Short({1}).Break_Last_Sum().File(),
                    Firmware_Verdict::Type_Mismatch}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Firmware_Check, ScrambledRecordsReadBackAsTheirPlainBytes)
{
    // The test's own scrambling is the reverse of the program's.
    for (const int check : {0, 1, 0x5A, 0xA5, 0xFF}) {
        const Bytes plain = Counting(40, static_cast<std::uint8_t>(check));
        const Bytes stored = Firmware_Image_Builder::Scramble(static_cast<std::uint8_t>(check), plain);
        // Without this, a scrambling that changed nothing on both sides would pass the round trip.
        EXPECT_NE(stored, plain);
        // Sized beforehand because the call writes through a bare pointer; scrambling must
        // therefore keep the length.
        Bytes back(plain.size());
        Descramble_Record(static_cast<std::uint8_t>(check), stored.data(), static_cast<int>(stored.size()),
                          back.data());
        EXPECT_EQ(back, plain) << check;
    }
}

}  // namespace
