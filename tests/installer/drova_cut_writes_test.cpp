// A main window's curve write cut by the cable: the ECU stops answering
// after some frames of the write went and comes back after the link gave up
// on it. The car file the automatic save writes holds what the ECU holds
// once it is read again, never the values that did not go, and a give-back
// taken after the cut does not count them as the ECU's. On the fake ECU of
// the script family (the installer's diagram serves no chain firmware),
// through Drova's real windows and link.
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include <array>
#include <string>

#include "config/config_file.h"
#include "drova_link_fixture.h"
#include "frame/frame_state.h"
#include "frame/key_file.h"
#include "frame/settings.h"
#include "link/exchange_scripts.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "record/ecu_image.h"

namespace drova_test {
namespace {

using Curve = std::array<std::int32_t, CLB_Points_Max>;

struct Cut {
    const char* what;
    Family family;
    // The frame the ECU no longer answers, nor takes: 0 for no cut.
    std::uint8_t at;
};

void PrintTo(const Cut& c, std::ostream* os)
{
    *os << c.what;
}

QToolButton* Arrow(Up_Down* up_down, Qt::ArrowType arrow)
{
    for (QToolButton* b : up_down->findChildren<QToolButton*>())
        if (b->arrowType() == arrow)
            return b;
    return nullptr;
}

// The gas points a car file holds (as many as the firmware has), the rest 0.
Curve File_Gas(const QString& path)
{
    Curve gas{};
    for (std::size_t i = 0; i < gas.size(); ++i)
        if (Key_File_Read(path, QStringLiteral("Gas_Point_%1").arg(i)))
            gas[i] = Key_Value.toInt();
    return gas;
}

// The record's gas points, as many as a car file of this firmware holds.
Curve Record_Gas(const QString& car_file)
{
    const Curve file = File_Gas(car_file);
    Curve gas{};
    for (std::size_t i = 0; i < gas.size(); ++i)
        if (file[i] != 0)
            gas[i] = CLB_Gas_Point[i];
    return gas;
}

std::string Text(const Curve& c)
{
    std::string s;
    for (const std::int32_t point : c)
        s += std::to_string(point) + " ";
    return s;
}

class Cut_Writes : public Drova_Link_Test {
protected:
    // The car AB123 in the ECU and its file, saved from what the ECU holds.
    void Car(const Family& family)
    {
        Make_ECU(family);
        Make_Windows();
        ASSERT_TRUE(Start_Connected());
        Controls_Ready = true;
        Settings->CFG_File_Path = work.path();
        memory->Set_Car_Name("AB123");
        Configuration.Car_Num = QStringLiteral("AB123");
        Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
        Car_Num_Set = true;
        Car_Num_Changed = false;
        ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    }

    // The connection is back, its reads are through and polling goes on.
    bool Back(std::size_t from)
    {
        return Wait_Until([] { return ECU_Connected; }, 20000) &&
               Wait_Until([&] { return !Read_All_Data && !Script_Transfer_Open() && Polls_Since(from) >= 3; },
                          20000);
    }

    // From the frame at on, the ECU takes and answers nothing (the cable is out).
    void Cut_At(std::uint8_t cls, std::uint8_t at)
    {
        fake.On(cls, at, [this](const Bytes&) -> std::optional<Bytes> {
            fake.Set_Silent(true);
            return std::nullopt;
        });
    }

    // The link has given up; the cable is back, and the ECU read again.
    void Plug_Back()
    {
        const std::size_t from = fake.Received_Count();
        memory->Attach(fake);  // the cut frame is answered again
        fake.Set_Silent(false);
        ASSERT_TRUE(Back(from)) << Commands_Since(from);
    }
};

class Cut_Write : public Cut_Writes, public ::testing::WithParamInterface<Cut> {};

// Angl up writes the curve; the cable goes as the named frame of it goes and
// comes back once the link has given up: the write is reported, the ECU read
// again, and the file and every History copy hold a curve the ECU held (the
// one before, or the one after), never the one that did not go.
TEST_P(Cut_Write, The_Car_File_Holds_What_The_ECU_Holds_After_Its_Reread)
{
    const Cut& cut = GetParam();
    Car(cut.family);
    ASSERT_FALSE(HasFatalFailure());
    const QString car_file = Path(QStringLiteral("AB123.cfg"));
    const Curve ecu_before = Record_Gas(car_file);
    ASSERT_EQ(File_Gas(car_file), ecu_before);

    if (cut.at != 0)
        Cut_At(cut.family.cls, cut.at);
    QTest::mouseClick(Arrow(window->View.Diagram->UpDown_D_Angl, Qt::UpArrow), Qt::LeftButton);
    const Curve stepped = Record_Gas(car_file);
    ASSERT_NE(stepped, ecu_before);

    if (cut.at != 0) {
        ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000)) << "the link never gave up";
        // What every give-back copies: a block the ECU may or may not hold is
        // no part of it; one it answered is.
        const ECU_Image copy = ECU_Image_Copy();
        if (cut.at == '3') {
            EXPECT_FALSE(copy.Curve_Known) << "a give-back would send the cut curve as held";
        } else {
            EXPECT_TRUE(copy.Curve_Known);
            EXPECT_FALSE(copy.Factor_Known[0] || copy.Factor_Known[1]) << "a give-back would send cut factors as held";
        }
        Plug_Back();
        ASSERT_FALSE(HasFatalFailure());
    }

    // The ECU's curve as the program reads it now.
    const Curve ecu_after = Record_Gas(car_file);
    if (cut.at == '3') {
        EXPECT_EQ(ecu_after, ecu_before) << "the block never reached the ECU";
    } else {
        EXPECT_EQ(ecu_after, stepped) << "the curve's block was answered";
    }
    ASSERT_TRUE(Wait_Until([&] { return !CFG_Unsaved && File_Gas(car_file) == ecu_after; }, 20000))
        << "file " << Text(File_Gas(car_file)) << "\nECU  " << Text(ecu_after) << "\nsent " << Text(stepped);
    for (QDirIterator it(Path(QStringLiteral("History/AB123")), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString copy = it.next();
        const Curve gas = File_Gas(copy);
        EXPECT_TRUE(gas == ecu_before || gas == ecu_after)
            << copy.toStdString() << " holds a curve the ECU never held: " << Text(gas);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, Cut_Write,
    ::testing::Values(Cut{"script_no_cut", {Class_Script, "4.30"}, 0},
                      Cut{"script_cut_at_the_calibration_block", {Class_Script, "4.30"}, '3'},
                      Cut{"script_cut_at_the_factor_block", {Class_Script, "4.30"}, '4'}),
    [](const auto& info) { return std::string(info.param.what); });

// The cylinder count stepped up goes as a single value; the cable goes as
// its block goes. The configuration the file holds is the ECU's, read again,
// never the count that did not go.
TEST_F(Cut_Writes, A_Cut_Value_Write_Leaves_The_Files_Configuration_As_The_ECU_Holds_It)
{
    Car({Class_Script, "4.30"});
    ASSERT_FALSE(HasFatalFailure());
    const QString car_file = Path(QStringLiteral("AB123.cfg"));
    const int ecu_count = Configuration.Inject_Num;
    const auto file_count = [&] {
        return Key_File_Read(car_file, QStringLiteral("Inject_Num")) ? Key_Value.toInt() : -1;
    };
    ASSERT_EQ(file_count(), ecu_count);

    Cut_At(Class_Script, '2');
    window->View.Config->UpDown_Inject_Num->Step(Up_Down_Button::Up);
    ASSERT_NE(Configuration.Inject_Num, ecu_count);
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000)) << "the link never gave up";
    EXPECT_FALSE(ECU_Image_Copy().Configuration_Known) << "a give-back would send the cut count as held";
    Plug_Back();
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_EQ(Configuration.Inject_Num, ecu_count) << "read again: the ECU never took the count";
    ASSERT_TRUE(Wait_Until([&] { return !CFG_Unsaved && file_count() == ecu_count; }, 20000))
        << "file " << file_count() << ", ECU " << ecu_count;
    for (QDirIterator it(Path(QStringLiteral("History/AB123")), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString copy = it.next();
        ASSERT_TRUE(Key_File_Read(copy, QStringLiteral("Inject_Num")));
        EXPECT_EQ(Key_Value.toInt(), ecu_count) << copy.toStdString();
    }
}

}  // namespace
}  // namespace drova_test
