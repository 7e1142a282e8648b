// Which firmware versions an ECU may be loaded with, and the range told when not.
#include <gtest/gtest.h>

#include <span>

#include "frame/program_profile.h"
#include "tools/loader_version.h"

namespace {

struct Version_Case {
    int ecu;
    int file;
    bool match;
    bool ticked;
    bool accepted;
    const char* told;  // the range line; nullptr: nothing told; "": told without a range line
};

void PrintTo(const Version_Case& c, std::ostream* os)
{
    *os << "ECU " << c.ecu << " file " << c.file << (c.match ? " same letter" : " other letter")
        << (c.ticked ? " checked" : " unchecked");
}

class Version_Rules : public ::testing::TestWithParam<Version_Case> {};

TEST_P(Version_Rules, AcceptOrTellTheRange)
{
    const Version_Case& c = GetParam();
    const Version_Verdict v = Firmware_Version_Verdict(c.ecu, c.file, c.match, c.ticked);
    EXPECT_EQ(v.Accepted, c.accepted);
    EXPECT_EQ(v.Message, c.told != nullptr);
    if (!c.told)
        return;
    const QString line = v.Range_Line ? Version_Range_Text(v, QStringLiteral("From"), QStringLiteral("To")) : QString();
    EXPECT_EQ(line, QString::fromLatin1(c.told));
}

INSTANTIATE_TEST_SUITE_P(
    Loader, Version_Rules,
    ::testing::Values(
        // Another device letter: refused with the ECU family's range.
        Version_Case{152, 152, false, true, false, "From 2.30 To 3.00"},
        Version_Case{245, 245, false, false, false, "From 2.30 To 3.00"},
        Version_Case{310, 310, false, true, false, "From 3.01 To 3.99"},
        Version_Case{405, 405, false, true, false, "From 4.00 To 4.99"},
        Version_Case{550, 550, false, true, false, "From 5.00 To 5.99"},
        Version_Case{620, 620, false, true, false, "From 6.00 To 7.99"},
        Version_Case{799, 799, false, false, false, "From 6.00 To 7.99"},
        Version_Case{850, 850, false, true, false, "From 8.00 To 9.00"},
        Version_Case{0, 452, false, false, false, "From "},
        Version_Case{950, 950, false, true, false, "From "},
        // Unchecked: any file for 4.xx .. 7.xx and an unknown ECU; 2.xx, 3.xx and 8.xx keep their rules.
        Version_Case{405, 452, true, false, true, nullptr},
        Version_Case{620, 100, true, false, true, nullptr},
        Version_Case{799, 0, true, false, true, nullptr},
        Version_Case{0, 452, true, false, true, nullptr},
        Version_Case{950, 100, true, false, true, nullptr},
        Version_Case{245, 452, true, false, false, "From 2.30 To 3.00"},
        Version_Case{310, 0, true, false, false, "From 3.01 To 3.99"},
        Version_Case{850, 700, true, false, false, "From 8.10 To 8.99"},
        // 4.xx .. 8.xx: the same major, and the minor numbers below 10 and from 10 never mix.
        Version_Case{405, 400, true, true, true, nullptr},
        Version_Case{405, 409, true, true, true, nullptr},
        Version_Case{405, 410, true, true, false, "From 4.00 To 4.09"},
        Version_Case{405, 452, true, true, false, "From 4.00 To 4.09"},
        Version_Case{412, 405, true, true, false, "From 4.10 To 4.99"},
        Version_Case{412, 499, true, true, true, nullptr},
        Version_Case{412, 510, true, true, false, "From 4.10 To 4.99"},
        Version_Case{803, 809, true, true, true, nullptr},
        Version_Case{803, 0, true, true, false, "From 8.00 To 8.09"},
        // Below 4.00: the same major; a file without info goes only into 2.xx and below.
        Version_Case{245, 0, true, true, true, nullptr},
        Version_Case{245, 260, true, true, true, nullptr},
        Version_Case{245, 310, true, true, false, "From 2.30 To 3.00"},
        Version_Case{310, 0, true, true, false, "From 3.01 To 3.99"},
        Version_Case{310, 399, true, true, true, nullptr},
        Version_Case{0, 0, true, true, true, nullptr},
        Version_Case{0, 452, true, true, false, "From 2.30 To 3.00"},
        // A family this program does not know, checked: refused and told.
        Version_Case{950, 950, true, true, false, ""}));

// The installer never loads 4.39, 5.39 or 6.39: refused as a faulty file
// whatever the rules say, after the rules' own message; the workshop loads
// them as the rules allow.
TEST(Refused_Versions, TheInstallerRefusesItsFilesAfterTheRulesAndTheWorkshopNone)
{
    const struct {
        int ecu;
        int file;
        bool ticked;
        bool rules_accept;
        bool rules_tell;
    } cases[] = {
        {405, 439, false, true, false},  // unchecked: the rules take any file
        {412, 439, true, true, false},
        {520, 539, true, true, false},
        {650, 639, true, true, false},
        {405, 439, true, false, true},   // the rules refuse and tell first
        {650, 539, true, false, true},
        {412, 438, true, true, false},   // a neighbour goes in
        {650, 640, true, true, false},
    };
    const std::span<const int> installer = Program_Profile::Installer().Loader_Refused_Versions;
    const std::span<const int> workshop = Program_Profile::Workshop().Loader_Refused_Versions;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ECU " << c.ecu << " file " << c.file);
        const bool refused = c.file == 439 || c.file == 539 || c.file == 639;
        const Version_Verdict in = Firmware_Version_Verdict(c.ecu, c.file, true, c.ticked, installer);
        EXPECT_EQ(in.Accepted, c.rules_accept && !refused);
        EXPECT_EQ(in.File_Error, refused);
        EXPECT_EQ(in.Message, c.rules_tell);
        const Version_Verdict ws = Firmware_Version_Verdict(c.ecu, c.file, true, c.ticked, workshop);
        EXPECT_EQ(ws.Accepted, c.rules_accept);
        EXPECT_FALSE(ws.File_Error);
    }
}

TEST(Version_Texts, ShowVersionsAsThePeopleInTheWorkshopReadThem)
{
    EXPECT_EQ(Version_Dot_Text(230), QStringLiteral("2.30"));
    EXPECT_EQ(Version_Dot_Text(405), QStringLiteral("4.05"));
    EXPECT_EQ(Version_Dot_Text(900), QStringLiteral("9.00"));
    EXPECT_EQ(Two_Digit_Text(7), QStringLiteral("07"));
    EXPECT_EQ(Two_Digit_Text(10), QStringLiteral("10"));
    EXPECT_EQ(Two_Digit_Text(123), QStringLiteral("123"));
    const struct {
        int version;
        const char* text;
    } loader[] = {{5, "0.05"}, {120, "1.2"}, {100, "1"}, {0, "0"}, {255, "2.55"}, {50, "0.5"}};
    for (const auto& c : loader)
        EXPECT_EQ(Loader_Version_Text_Of(c.version), QString::fromLatin1(c.text)) << c.version;
}

}  // namespace
