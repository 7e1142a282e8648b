// The General and Configuration pages: every control the program's logic names
// exists once, of its kind, inside the sheet, with the ranges it is designed with.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>
#include <gtest/gtest.h>

#include "config/car_file_ranges.h"
#include "record/configuration_record.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/gen_page.h"
#include "platform/views/vcl_controls.h"
#include "support/profile_scope.h"

namespace {

// The size both pages are laid out for. Controls are checked against it, so a page that needs more
// room fails here.
constexpr int Sheet_Width = 772;
constexpr int Sheet_Height = 426;

// One page under test. Build fills an empty sheet, and Names gives the list of controls that the
// sheet must then hold.
struct Page_Case {
    const char* Page;
    std::function<void(QWidget*)> Build;
    // A function pointer, so the list is fetched when the test runs and not while the test cases
    // are being registered.
    const std::vector<Control_Name>& (*Names)();
};

class Page_Controls : public ::testing::TestWithParam<Page_Case> {};

// Walks the page's name list and looks up each entry in the built sheet. The check runs from list
// to sheet, so a control missing from the list is not reported.
TEST_P(Page_Controls, EveryNamedControlExistsOnceOfItsKindInsideTheSheet)
{
    QWidget sheet;
    sheet.resize(Sheet_Width, Sheet_Height);
    GetParam().Build(&sheet);
    const QRect sheet_rect = sheet.rect();

    QSet<QString> seen;
    for (const Control_Name& entry : GetParam().Names()) {
        const QString name = QString::fromLatin1(entry.Name);
        SCOPED_TRACE(entry.Name);
        EXPECT_FALSE(seen.contains(name)) << "listed twice";
        seen.insert(name);

        // The search goes through all levels, so controls inside group boxes and panels are found
        // too. The size is asserted because front() on an empty list is undefined.
        const QList<QWidget*> found = sheet.findChildren<QWidget*>(name);
        ASSERT_EQ(found.size(), 1);
        QWidget* w = found.front();
        // Compares the exact class name, so a control of a derived class with its own meta object
        // fails even though a cast to the listed kind would work.
        EXPECT_STREQ(w->metaObject()->className(), entry.Kind);
        // geometry() is in the parent's coordinates, so it is compared with the parent's own
        // rectangle, which starts at 0, 0.
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << "outside its parent";
        // The position is converted to sheet coordinates for the second check, because a nested
        // control's own geometry says nothing about its place on the sheet.
        const QRect on_sheet(w->mapTo(&sheet, QPoint(0, 0)), w->size());
        EXPECT_TRUE(sheet_rect.contains(on_sheet)) << "outside the sheet";
        EXPECT_FALSE(w->size().isEmpty());
    }

    // grab() paints the sheet and its children without showing a window, so the controls' painting
    // code runs here as well. The size comparison holds at a device pixel ratio of 1.
    const QImage picture = sheet.grab().toImage();
    EXPECT_EQ(picture.size(), QSize(Sheet_Width, Sheet_Height));
}

// The view's members by name, in list order: one table entry per control, checked in one loop.
struct Member {
    const char* Name;
    QWidget* Control;
};
// Passed to a page's control list macro, which applies it to each control. It needs a local
// variable called view where it is expanded. The trailing comma lets the entries follow each other
// in a braced list.
#define ZG_MEMBER_ENTRY(Kind, Name) Member{#Name, view.Name},

// Compares pointers, so it catches a member left null and also one that holds another control than
// its name says.
void Expect_Members_Hold_Named_Controls(const QWidget& sheet, const std::vector<Member>& members)
{
    for (const Member& member : members)
        EXPECT_EQ(sheet.findChild<QWidget*>(QString::fromLatin1(member.Name)), member.Control) << member.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Page_Controls,
    ::testing::Values(
        Page_Case{"General",
                  [](QWidget* sheet) {
                      // Static, so the view outlives this lambda while the test goes on using the
                      // sheet it was built with.
                      static Gen_View view;
                      // Clears pointers kept from an earlier build, whose controls were deleted
                      // with their sheet.
                      view = Gen_View{};
                      Gen_Page_Build(sheet, view);
                  },
                  &Gen_Page_Names},
        Page_Case{"Configuration",
                  [](QWidget* sheet) {
                      static Cfg_View view;
                      view = Cfg_View{};
                      Cfg_Page_Build(sheet, view);
                  },
                  &Cfg_Page_Names}),
    [](const auto& info) { return std::string(info.param.Page); });

TEST(Page_Views, EveryMemberHoldsItsNamedControl)
{
    {
        QWidget sheet;
        Gen_View view;
        Gen_Page_Build(&sheet, view);
        // The list comes from the same macro that names the page's controls, so a control added
        // there is checked without touching this test.
        Expect_Members_Hold_Named_Controls(sheet, {GEN_PAGE_CONTROLS(ZG_MEMBER_ENTRY)});
    }
    {
        QWidget sheet;
        Cfg_View view;
        Cfg_Page_Build(&sheet, view);
        Expect_Members_Hold_Named_Controls(sheet, {CFG_PAGE_CONTROLS(ZG_MEMBER_ENTRY)});
    }
}

TEST(Page_Views, NamesAreUniqueAcrossBothPages)
{
    // One set serves both lists. A name used on both pages would make a lookup by name ambiguous:
    // Find_Up_Down below, for one, takes the General page's match first.
    QSet<QString> names;
    for (const auto* list : {&Gen_Page_Names(), &Cfg_Page_Names()})
        for (const Control_Name& entry : *list) {
            EXPECT_FALSE(names.contains(QString::fromLatin1(entry.Name))) << entry.Name;
            names.insert(QString::fromLatin1(entry.Name));
        }
}

// The pages hold as many controls of each kind as their design does.
TEST(Page_Views, ControlsOfEachKind)
{
    auto count = [](const std::vector<Control_Name>& names, const char* kind) {
        // The kinds are C strings, so they are wrapped in string_view to compare their text and
        // not their addresses.
        return std::count_if(names.begin(), names.end(),
                             [&](const Control_Name& entry) { return std::string_view(entry.Kind) == kind; });
    };
    struct Row {
        // Holds a reference to the page's list, not a copy, which works because the name functions
        // return references themselves.
        const std::vector<Control_Name>& Names;
        const char* Kind;
        long Count;
    };
    // Adding or removing a control of a listed kind means changing its number here. Kinds without
    // a row, such as Speed_Button on the General page, are not counted.
    const Row rows[] = {
        {Gen_Page_Names(), "Image_Control", 9}, {Gen_Page_Names(), "QLabel", 18},
        {Cfg_Page_Names(), "QLabel", 145 + 1},  // the owner's data tells a search's miss too
        {Cfg_Page_Names(), "Speed_Button", 22},  // the grid's way back too
        {Cfg_Page_Names(), "QComboBox", 5},     {Cfg_Page_Names(), "QCheckBox", 27},
        {Cfg_Page_Names(), "QRadioButton", 7},  {Cfg_Page_Names(), "Up_Down", 68},
        {Cfg_Page_Names(), "QLineEdit", 97},    {Cfg_Page_Names(), "QSlider", 5},
        {Cfg_Page_Names(), "Image_Control", 47}, {Cfg_Page_Names(), "QPlainTextEdit", 1},
        {Cfg_Page_Names(), "QTableWidget", 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(count(row.Names, row.Kind), row.Count) << row.Kind;
}

// Both pages built on their own sheets. The sheets own the controls and the views only point to
// them, so nothing taken from here may be used after this object is gone.
struct Fixture_Pages {
    QWidget gen_sheet;
    QWidget cfg_sheet;
    Gen_View gen;
    Cfg_View cfg;
    // The pages take their limits from the program profile in force at this moment, so a test that
    // switches the profile must do it before creating this object.
    Fixture_Pages()
    {
        Gen_Page_Build(&gen_sheet, gen);
        Cfg_Page_Build(&cfg_sheet, cfg);
    }
    // Looks on the General page first and then on the Configuration page. The result is null when
    // neither has an up-down of that name, even if a control of another kind bears it.
    Up_Down* Find_Up_Down(const char* name)
    {
        const QString n = QString::fromLatin1(name);
        if (auto* u = gen_sheet.findChild<Up_Down*>(n))
            return u;
        return cfg_sheet.findChild<Up_Down*>(n);
    }
};

TEST(Page_Up_Downs, RangesStepsAndAssociatesAreAsDesigned)
{
    struct Row {
        const char* Name;
        int Min, Max, Increment;
        const char* Associate;  // nullptr: the program writes a scaled value there
    };
    // Each row gives the lowest and highest value, the step and the edit that shows the position.
    // UpDown_CFG_PG_Temper, for example, goes from 5 to 110 in steps of 5 and writes to its edit
    // directly.
    const Row rows[] = {
        {"UpDown_GEN_Averaging", 1, 100, 1, "Edit_GEN_Averaging"},
        {"UpDown_CFG_PG_Temper", 5, 110, 5, "Edit_CFG_PG_Temper"},
        {"UpDown_CFG_PG_Pressure", 2, 15, 1, nullptr},
        {"UpDown_CFG_PG_RPM", 600, 8000, 100, "Edit_CFG_PG_RPM"},
        {"UpDown_CFG_GP_TempVap", 0, 110, 5, "Edit_CFG_GP_TempVap"},
        {"UpDown_CFG_RPM_Sensitiv", 5, 2000, 1, nullptr},
        {"UpDown_CFG_Inject_Num", 4, 8, 1, "Edit_CFG_Inject_Num"},
        {"UpDown_CFG_Inject_Start", 0, 32767, 100, "Edit_CFG_Inject_Start"},
        {"UpDown_CFG_Petrol_Filter", 100, 2500, 100, nullptr},
        {"UpDown_CFG_Level_Etalon", 0, 1200, 1, nullptr},
        {"UpDown_CFG_Pressure_1_Bar", 500, 3000, 5, nullptr},
        {"UpDown_CFG_Influence_CollectorPressure", -95, 95, 5, nullptr},
        {"UpDown_CFG_Support_TempGas", 10, 150, 1, "Edit_CFG_Support_TempGas"},
        {"UpDown_CFG_RPM_CollPress_2", 800, 7900, 100, "Edit_CFG_RPM_CollPress_2R"},
        {"UpDown_CFG_Infl_CollPress_B3", -95, 95, 5, nullptr},
        {"UpDown_CFG_Supp_Lambda", 10, 2046, 5, nullptr},
        {"UpDown_CFG_Infl_Lambda", 0, 95, 5, nullptr},
        {"UpDown_CFG_Grid_RPM_Rows", 2, 24, 2, "Edit_CFG_Grid_RPM_Rows"},
    };
    Fixture_Pages pages;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Up_Down* u = pages.Find_Up_Down(row.Name);
        // Asserted because the lines below dereference it. A wrong name ends the test here instead
        // of crashing it.
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->Min(), row.Min);
        EXPECT_EQ(u->Max(), row.Max);
        EXPECT_EQ(u->Increment(), row.Increment);
        if (row.Associate) {
            ASSERT_NE(u->Associate(), nullptr);
            EXPECT_EQ(u->Associate()->objectName(), QLatin1String(row.Associate));
        } else {
            // An associate here would be a mistake too: the up-down would put its raw position
            // where the scaled value belongs.
            EXPECT_EQ(u->Associate(), nullptr);
        }
    }
    // The edit shows 20 without any click, so the association passes on the starting position as
    // well as later changes.
    EXPECT_EQ(pages.gen.UpDown_GEN_Averaging->Position(), 20);
    EXPECT_EQ(pages.gen.Edit_GEN_Averaging->text(), QStringLiteral("20"));
}

// The delay after ignition on starts at 5 s in the workshop and at 0 in the
// installer; a car file holds what the ECU holds (a byte) in either program,
// so the installer's 0 s reaches the workshop as 0 s.
TEST(Page_Up_Downs, PG_Delay_Starts_Where_The_Program_Has_It)
{
    const struct {
        // A reference, so the rows point at the two programs' own profiles, and the minimum beside
        // each is the value expected under it.
        const Program_Profile& profile;
        int min;
    } programs[] = {{Program_Profile::Workshop(), 5}, {Program_Profile::Installer(), 0}};
    for (const auto& p : programs) {
        SCOPED_TRACE(p.min);
        // Must come before the pages are built, since the minimum is taken from the profile during
        // the build. It lasts for one turn of the loop.
        const test_support::Profile_Scope scope(p.profile);
        Fixture_Pages pages;
        Up_Down* u = pages.Find_Up_Down("UpDown_CFG_PG_Delay");
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->Min(), p.min);
        EXPECT_EQ(u->Max(), 60);
        const std::optional<Value_Range> range = Car_File_Range(&Configuration_Class::PG_Delay);
        ASSERT_TRUE(range);
        // The file's range is wider than the control's: 0 to 255 against a top of 60 on the page,
        // and the same for both programs.
        EXPECT_EQ(range->Min, 0);
        EXPECT_EQ(range->Max, 255);
        // In the workshop 0 lies below the control's minimum of 5 and still passes unchanged.
        EXPECT_EQ(Car_File_Clamp(&Configuration_Class::PG_Delay, 0), 0);
        // 61 is above what the control allows but fits in a byte, so it is kept. The first value
        // to be cut is 256, which becomes 255.
        EXPECT_EQ(Car_File_Clamp(&Configuration_Class::PG_Delay, 61), 61);
        EXPECT_EQ(Car_File_Clamp(&Configuration_Class::PG_Delay, 256), 255);
    }
}

TEST(Configuration_Page, SectionsLieInTheOptionsPanelAndTheFirstIsShown)
{
    Fixture_Pages pages;
    const QRect options = pages.cfg.Panel_CFG_Options->geometry();
    EXPECT_EQ(options, QRect(Cfg_Options_Left, Cfg_Options_Top, Cfg_Options_Width, Cfg_Options_Height));
    for (int topic = 1; topic <= 18; ++topic) {
        SCOPED_TRACE(topic);
        QWidget* group = Cfg_Topic_Group(pages.cfg, topic);
        ASSERT_NE(group, nullptr);
        // The sections are children of the sheet and not of the options panel, so the containment
        // check below compares their sheet coordinates.
        EXPECT_EQ(group->parentWidget(), &pages.cfg_sheet);
        EXPECT_TRUE(options.contains(group->geometry()));
        // Topic 4 is the one shown at the start. isHidden() is used because the sheet is never
        // shown, and isVisible() would be false for every section.
        EXPECT_EQ(group->isHidden(), topic != 4);
        EXPECT_EQ(Cfg_Topic_Label(pages.cfg, topic)->parentWidget(), pages.cfg.Panel_CFG_Options_List);
        // Painting of every section, shown or not.
        EXPECT_FALSE(group->grab().isNull());
    }
    // One past the last topic gives null, so callers can test for the end instead of knowing the
    // count.
    EXPECT_EQ(Cfg_Topic_Group(pages.cfg, 19), nullptr);
    EXPECT_TRUE(pages.cfg.Panel_CFG_Depend->isHidden());
}

TEST(Configuration_Page, ValueEditsAreReadOnlyAndCarFieldsTyped)
{
    Fixture_Pages pages;
    // These edits show values that the program writes, so typing into them must be blocked. The
    // next group holds free text and must accept typing.
    for (QLineEdit* edit : {pages.cfg.Edit_CFG_PG_Temper, pages.cfg.Edit_CFG_RPM_Source, pages.cfg.Edit_CFG_Depend,
                            pages.cfg.Edit_CFG_Level_Etalon, pages.cfg.Edit_CFG_RPM_CollPress_4R})
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
    for (QLineEdit* edit : {pages.cfg.Edit_Car_Num, pages.cfg.Edit_User_Address, pages.cfg.Edit_CFG_User_Find})
        EXPECT_FALSE(edit->isReadOnly()) << edit->objectName().toStdString();
}

TEST(Configuration_Page, TypeListsAndLevelTrackBars)
{
    Fixture_Pages pages;
    EXPECT_EQ(pages.cfg.ComboBox_CFG_RPM_Source->count(), 6);
    // The place in the list is checked along with the text: index 2 must read 1:3, so reordering
    // the entries fails even when the count stays 6.
    EXPECT_EQ(pages.cfg.ComboBox_CFG_RPM_Source->itemText(2), QStringLiteral("1:3"));
    EXPECT_EQ(pages.cfg.ComboBox_CFG_Inject_Type->count(), 18);
    // Index 17 is the last of the 18 entries, so a type added after it breaks this check and the
    // count.
    EXPECT_EQ(pages.cfg.ComboBox_CFG_Inject_Type->itemText(17), QStringLiteral("ANOTHER"));
    EXPECT_EQ(pages.cfg.ComboBox_CFG_Liambda_Type->count(), 3);
    EXPECT_EQ(pages.cfg.ComboBox_CFG_Map_Type->count(), 3);
    for (QSlider* bar : {pages.cfg.TrackBar_CFG_Level1, pages.cfg.TrackBar_CFG_Level5}) {
        EXPECT_EQ(bar->orientation(), Qt::Vertical);
        EXPECT_EQ(bar->maximum(), 1023);
    }
    EXPECT_EQ(pages.gen.TrackBar_GEN_Liambda->maximum(), 500);
    // Disabled, so the user cannot drag it and only the program moves it.
    EXPECT_FALSE(pages.gen.TrackBar_GEN_Liambda->isEnabled());
}

TEST(Configuration_Page, SensorCheckMethodsExcludeEachOther)
{
    Fixture_Pages pages;
    // The first button is checked beforehand so that checking the second has something to release.
    // Without the exclusion both would stay on.
    pages.cfg.RadioButton_CFG_Check_Sensors1->setChecked(true);
    pages.cfg.RadioButton_CFG_Check_Sensors2->setChecked(true);
    EXPECT_FALSE(pages.cfg.RadioButton_CFG_Check_Sensors1->isChecked());
    // The injection kinds share their group box.
    pages.cfg.RadioButton_CFG_SequentInjection->setChecked(true);
    // Same method as above: the first kind is on, and checking this one must release it.
    pages.cfg.RadioButton_CFG_MonoInjection->setChecked(true);
    EXPECT_FALSE(pages.cfg.RadioButton_CFG_SequentInjection->isChecked());
}

}  // namespace

// Each program places the page's controls in its own layout: what they share
// (ranges, steps, associates, lists, track bars) comes with their creation,
// before any placing, and the workshop's placing changes none of it.
TEST(Configuration_Page, CreationAloneGivesWhatBothProgramsShare)
{
    for (const test_support::Program_Case& program : test_support::Both_Programs()) {
        SCOPED_TRACE(program.Name);
        // Set before either sheet is filled, so both are made under the same profile and any
        // difference comes from the placing.
        const test_support::Profile_Scope scope(program.Profile);
        QWidget created_sheet;
        Cfg_View created;
        // One sheet gets the creation step alone and the other the full build. The loop below then
        // compares them control by control.
        Cfg_Page_Create(&created_sheet, created);
        QWidget built_sheet;
        Cfg_View built;
        Cfg_Page_Build(&built_sheet, built);

        for (const Control_Name& entry : Cfg_Page_Names()) {
            const QString name = QString::fromLatin1(entry.Name);
            SCOPED_TRACE(entry.Name);
            QWidget* a = created_sheet.findChild<QWidget*>(name);
            QWidget* b = built_sheet.findChild<QWidget*>(name);
            // Asserted before use, because the branches below call through both pointers.
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            // Not placed yet: every control still lies on the sheet itself.
            EXPECT_EQ(a->parentWidget(), &created_sheet);
            // Each kind is compared by the properties that creation must set. Kinds without a
            // branch, such as labels and line edits, are checked just for being there and for
            // their parent.
            if (auto* u = qobject_cast<Up_Down*>(a)) {
                auto* w = qobject_cast<Up_Down*>(b);
                ASSERT_NE(w, nullptr);
                EXPECT_EQ(u->Min(), w->Min());
                EXPECT_EQ(u->Max(), w->Max());
                EXPECT_EQ(u->Increment(), w->Increment());
                EXPECT_EQ(u->Position(), w->Position());
                // The two sheets have separate edits, so their names are compared and not their
                // pointers. No associate counts as an empty name, so a missing one on either side
                // shows up.
                EXPECT_EQ(u->Associate() ? u->Associate()->objectName() : QString(),
                          w->Associate() ? w->Associate()->objectName() : QString());
            } else if (auto* c = qobject_cast<QComboBox*>(a)) {
                auto* d = qobject_cast<QComboBox*>(b);
                ASSERT_NE(d, nullptr);
                // Equal counts are asserted first, since the loop uses one list's count to index
                // both.
                ASSERT_EQ(c->count(), d->count());
                for (int i = 0; i < c->count(); ++i)
                    EXPECT_EQ(c->itemText(i), d->itemText(i));
            } else if (auto* s = qobject_cast<QSlider*>(a)) {
                auto* t = qobject_cast<QSlider*>(b);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(s->orientation(), t->orientation());
                EXPECT_EQ(s->maximum(), t->maximum());
                EXPECT_EQ(s->invertedAppearance(), t->invertedAppearance());
            }
        }
        // Comparing the two sheets would miss a minimum that is wrong on both, so this one is also
        // held against the profile.
        EXPECT_EQ(created.UpDown_CFG_PG_Delay->Min(), program.Profile.PG_Delay_Min);
        // The sensor check methods exclude each other wherever they are placed.
        created.RadioButton_CFG_Check_Sensors1->setChecked(true);
        created.RadioButton_CFG_Check_Sensors2->setChecked(true);
        EXPECT_FALSE(created.RadioButton_CFG_Check_Sensors1->isChecked());
    }
}
