// The Calibration, Oscilloscope, AutoCalibration, Errors, Settings and About
// pages: every listed control exists once, with its name and kind, inside
// the page, and carries the ranges and design states the program relies on.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "frame/views/image_control.h"
#include "frame/views/pages/about_page.h"
#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/clb_page.h"
#include "frame/views/pages/err_page.h"
#include "frame/views/pages/osc_page.h"
#include "frame/views/pages/stg_page.h"
#include "platform/views/vcl_controls.h"

namespace {

constexpr int Sheet_Width = 772;
constexpr int Sheet_Height = 426;

// Each page's control list calls this with a kind and a member name. The expansion reads a local
// that must be called view and ends in a comma, so the whole list turns into the elements of a
// braced initializer. The cast compiles only for members whose class derives from QWidget.
#define ZG_TEST_MEMBER(Kind, Name) static_cast<QWidget*>(view.Name),

struct Page_Case {
    const char* Title;
    // Builds the page on the sheet and returns the view's members in list order.
    std::function<std::vector<QWidget*>(QWidget*)> Build;
    // Entry i must describe the control that Build returns at index i, because the tests pair the
    // two by position.
    const std::vector<Control_Name>& (*Names)();
};

// The list is made on the first call and then shared by the parameterized suite and the tests that
// walk over the six pages themselves.
const std::vector<Page_Case>& Page_Cases()
{
    static const std::vector<Page_Case> cases{
        {"Calibration",
         [](QWidget* s) {
             // The view is gone once the lambda returns. The returned pointers outlive it because
             // the controls belong to the widget tree under the sheet.
             Clb_View view;
             Clb_Page_Build(s, view);
             return std::vector<QWidget*>{CLB_PAGE_CONTROLS(ZG_TEST_MEMBER)};
         },
         &Clb_Page_Names},
        {"Oscilloscope",
         [](QWidget* s) {
             Osc_View view;
             Osc_Page_Build(s, view);
             return std::vector<QWidget*>{OSC_PAGE_CONTROLS(ZG_TEST_MEMBER)};
         },
         &Osc_Page_Names},
        {"AutoCalibration",
         [](QWidget* s) {
             Acb_View view;
             Acb_Page_Build(s, view);
             return std::vector<QWidget*>{ACB_PAGE_CONTROLS(ZG_TEST_MEMBER)};
         },
         &Acb_Page_Names},
        {"Errors",
         [](QWidget* s) {
             Err_View view;
             Err_Page_Build(s, view);
             return std::vector<QWidget*>{ERR_PAGE_CONTROLS(ZG_TEST_MEMBER)};
         },
         &Err_Page_Names},
        {"Settings",
         [](QWidget* s) {
             Stg_View view;
             Stg_Page_Build(s, view);
             return std::vector<QWidget*>{STG_PAGE_CONTROLS(ZG_TEST_MEMBER)};
         },
         &Stg_Page_Names},
        {"About",
         [](QWidget* s) {
             About_View view;
             About_Page_Build(s, view);
             return std::vector<QWidget*>{ABOUT_PAGE_CONTROLS(ZG_TEST_MEMBER)};
         },
         &About_Page_Names},
    };
    return cases;
}

// A page built on a sheet of the main window's page size, shown offscreen so
// that the inner page control has laid out its sheets.
struct Built_Page {
    // Owns the page: Qt deletes child widgets with their parent, so the pointers in Members are
    // good only as long as this object lives.
    std::unique_ptr<QWidget> Sheet = std::make_unique<QWidget>();
    std::vector<QWidget*> Members;

    explicit Built_Page(const Page_Case& page)
    {
        Sheet->resize(Sheet_Width, Sheet_Height);
        Members = page.Build(Sheet.get());
        // Qt holds back layout and resize events for widgets that were never shown, so the page is
        // shown and its events are run before a test reads geometry.
        Sheet->show();
        QApplication::processEvents();
        // An inner page control sizes only the sheet it shows: show each once.
        for (auto* inner : Sheet->findChildren<QTabWidget*>()) {
            // Counting down leaves the inner page control on its first sheet: with two sheets,
            // index 1 is shown and then index 0.
            for (int i = inner->count() - 1; i >= 0; --i) {
                inner->setCurrentIndex(i);
                QApplication::processEvents();
            }
        }
    }
};

// QTabWidget keeps its pages in an internal stacked widget, so a sheet's parent is that stack and
// its grandparent the tab widget. A control lying on a sheet has the stack as grandparent and
// gives false. The tab widget, not the page code, places its sheets, which is why the geometry
// check passes over them.
bool Is_Tab_Sheet(const QWidget* w)
{
    return w->parentWidget() && w->parentWidget()->parentWidget() &&
           qobject_cast<const QTabWidget*>(w->parentWidget()->parentWidget());
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Page_Case. It makes messages show the page title instead of the raw bytes of the struct.
void PrintTo(const Page_Case& page, std::ostream* out)
{
    *out << page.Title;
}

// Each test of this suite runs once per page and builds its own copy, so nothing a test does to a
// page reaches the next one.
class Page_Controls : public ::testing::TestWithParam<Page_Case> {};

TEST_P(Page_Controls, EveryListedControlExistsOnceByNameAndKindInsideThePage)
{
    const Page_Case& page = GetParam();
    Built_Page built(page);
    const auto& names = page.Names();
    // Stops here on a mismatch, since the loop below uses one index for both vectors.
    ASSERT_EQ(built.Members.size(), names.size());

    for (size_t i = 0; i < names.size(); ++i) {
        const QString name = QString::fromLatin1(names[i].Name);
        SCOPED_TRACE(names[i].Name);
        QWidget* member = built.Members[i];
        ASSERT_NE(member, nullptr);
        // The search goes through all levels below the sheet, so a second widget of the same name
        // inside a group box or inner sheet makes the count 2.
        const auto found = built.Sheet->findChildren<QWidget*>(name);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.front(), member);
        // The meta-object gives the class of the object itself, not of the pointer, so a control
        // made as a plain base class is caught here.
        EXPECT_STREQ(member->metaObject()->className(), names[i].Kind);

        // Wholly inside its parent (group box, panel, inner sheet) and inside the page.
        if (Is_Tab_Sheet(member))
            continue;
        // A widget's geometry is given in its parent's coordinates, the same frame as the parent's
        // rect, so the two compare directly.
        EXPECT_TRUE(member->parentWidget()->rect().contains(member->geometry()))
            << "parent " << member->parentWidget()->objectName().toStdString();
        // mapTo adds up the offsets of all parents up to the sheet, which checks deeply nested
        // controls against the page as well.
        const QRect on_sheet(member->mapTo(built.Sheet.get(), QPoint(0, 0)), member->size());
        EXPECT_TRUE(built.Sheet->rect().contains(on_sheet));
    }
}

TEST_P(Page_Controls, ShownSiblingsDoNotOverlap)
{
    Built_Page built(GetParam());
    for (QWidget* a : built.Members) {
        for (QWidget* b : built.Members) {
            // The pointer order takes each pair once and leaves out a control paired with itself.
            // Only siblings share a coordinate frame. isHidden looks at the control's own flag, so
            // controls on an inner sheet that is not in front are still compared, while a panel
            // hidden by design may lie over others. Rectangles that merely touch pass: x 0 to 9
            // does not intersect x 10 to 19.
            if (a >= b || a->parentWidget() != b->parentWidget() || a->isHidden() || b->isHidden())
                continue;
            EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                << a->objectName().toStdString() << " overlaps " << b->objectName().toStdString();
        }
    }
}

TEST_P(Page_Controls, RendersOffscreenAtPageSize)
{
    Built_Page built(GetParam());
    // grab paints the sheet with its children into a pixmap. Its size counts device pixels, so the
    // next check expects a device pixel ratio of 1.
    const QImage image = built.Sheet->grab().toImage();
    ASSERT_EQ(image.size(), QSize(Sheet_Width, Sheet_Height));
    // Controls were drawn: the picture is not one flat colour.
    const QRgb first = image.pixel(0, 0);
    // Every third pixel of every third row is compared with the corner, at most 258 x 142 samples,
    // and both loops end at the first difference.
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 3)
        for (int x = 0; x < image.width() && !varied; x += 3)
            varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied);
}

// The title becomes the last part of the test's name, as in RendersOffscreenAtPageSize/Errors.
// GoogleTest accepts only letters, digits and underscores there, and no title twice.
INSTANTIATE_TEST_SUITE_P(Pages, Page_Controls, ::testing::ValuesIn(Page_Cases()),
                         [](const ::testing::TestParamInfo<Page_Case>& info) { return std::string(info.param.Title); });

TEST(Page_Views, NamesAreUniqueAcrossTheSixPages)
{
    // One set serves all pages, because All_Pages::Find stops at the first page that holds a name
    // and a repeated name would hide the later control.
    QSet<QString> seen;
    for (const Page_Case& page : Page_Cases())
        for (const Control_Name& control : page.Names()) {
            const QString name = QString::fromLatin1(control.Name);
            EXPECT_FALSE(seen.contains(name)) << control.Name << " on " << page.Title;
            seen.insert(name);
        }
}

// All six pages built at once, controls found by name.
class All_Pages : public ::testing::Test {
protected:
    // The fixture is made anew for each test, so each starts from six fresh pages in their design
    // state.
    void SetUp() override
    {
        for (const Page_Case& page : Page_Cases())
            Pages.push_back(std::make_unique<Built_Page>(page));
    }

    // Type and name must both match, so a control of the right name but another kind counts as
    // missing. ADD_FAILURE records the miss without ending the test, and the caller goes on with a
    // null pointer.
    template <class Control>
    Control* Find(const char* name) const
    {
        for (const auto& page : Pages)
            if (auto* control = page->Sheet->findChild<Control*>(QString::fromLatin1(name)))
                return control;
        ADD_FAILURE() << "no " << name;
        return nullptr;
    }

    std::vector<QWidget*> All_Members() const
    {
        std::vector<QWidget*> all;
        for (const auto& page : Pages)
            all.insert(all.end(), page->Members.begin(), page->Members.end());
        return all;
    }

    std::vector<std::unique_ptr<Built_Page>> Pages;
};

TEST_F(All_Pages, UpDownRangesAreThoseOfTheParts)
{
    struct Range {
        const char* Name;
        int Min, Max, Increment;
        bool Wrap;
    };
    const Range ranges[] = {
        {"UpDown_OSC_Scale_mls", 1, 32, 1, false},
        {"UpDown_OSC_Scale_RPM", 500, 8000, 100, false},
        {"UpDown_OSC_Scale_Degree", 1, 1540, 10, false},
        {"UpDown_OSC_Scale_Bar", 1, 255, 10, false},  // the default 200 must fit
        {"UpDown_OSC_FromFile_1", 0, 32000, 1, true},
        {"UpDown_OSC_FromFile_2", 0, 32000, 1, true},
        {"UpDown_TRC_Inject", 1, 6, 1, false},
        {"UpDown_ACB_Factor_1", 0, 199, 1, false},
        {"UpDown_ACB_Factor_6", 0, 199, 1, false},
        {"UpDown_ACB_Pause", 1, 100, 1, false},
        {"UpDown_ACB_Stabil_Time", 1, 100, 1, false},
        {"UpDown_ACB_Compar_Range", 5, 1000, 5, false},
        {"UpDown_ACB_SCR_Inject", 1, 6, 1, false},
        {"UpDown_Reply_Delay", 1, 999, 5, false},
        {"UpDown_INI_Delay_Compensation", 1, 999, 5, false},
    };
    // A missing control ends the whole test at the ASSERT, while a wrong bound is only recorded
    // and the remaining rows still run.
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.Name);
        const Up_Down* up_down = Find<Up_Down>(r.Name);
        ASSERT_NE(up_down, nullptr);
        EXPECT_EQ(up_down->Min(), r.Min);
        EXPECT_EQ(up_down->Max(), r.Max);
        EXPECT_EQ(up_down->Increment(), r.Increment);
        EXPECT_EQ(up_down->Wrap(), r.Wrap);
    }
    EXPECT_EQ(Find<Up_Down>("UpDown_TRC_Inject")->Position(), 1);

    const QSlider* grid_step = Find<QSlider>("TrackBar_OSC_Step_Grid");
    ASSERT_NE(grid_step, nullptr);
    EXPECT_EQ(grid_step->minimum(), 1);
    EXPECT_EQ(grid_step->maximum(), 7);
    EXPECT_EQ(grid_step->value(), 2);
}

TEST_F(All_Pages, EachUpDownShowsItsPositionInItsEdit)
{
    // These edits show the position scaled (/ 10, / 100); their handlers write them.
    const QSet<QString> scaled{"UpDown_OSC_Scale_Degree", "UpDown_OSC_Scale_Bar"};
    int associated = 0;
    for (QWidget* w : All_Members()) {
        auto* up_down = qobject_cast<Up_Down*>(w);
        if (!up_down)
            continue;
        SCOPED_TRACE(up_down->objectName().toStdString());
        // Dropping the seven characters of "UpDown_" gives the partner's name: UpDown_TRC_Inject
        // belongs to Edit_TRC_Inject.
        const QString edit_name = QStringLiteral("Edit_") + up_down->objectName().mid(7);
        // The sheet has no parent, so window() is the sheet, and the edit is found even when it
        // lies in another group box of the same page.
        auto* edit = up_down->parentWidget()->window()->findChild<QLineEdit*>(edit_name);
        // An up-down without a partner edit, or with a scaled one, must have no associate: a plain
        // position written there would replace the scaled text.
        if (!edit || scaled.contains(up_down->objectName())) {
            EXPECT_EQ(up_down->Associate(), nullptr);
            continue;
        }
        EXPECT_EQ(up_down->Associate(), edit);
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(edit->text(), QString::number(up_down->Position()));
        ++associated;
    }
    // An edit that got lost or renamed would send its up-down through the branch above unnoticed;
    // this total catches that.
    EXPECT_EQ(associated, 9);
}

TEST_F(All_Pages, DesignSizesAndStatesAreThoseOfTheParts)
{
    // The drawing code computes its scales from these sizes.
    EXPECT_EQ(Find<Image_Control>("Image_CLB")->size(), QSize(545, 360));
    EXPECT_EQ(Find<Image_Control>("Image_OSC")->size(), QSize(767, 305));
    EXPECT_EQ(Find<Image_Control>("Image_ACB_Liambda_Diagram")->size(), QSize(461, 93));

    // isHidden is the control's own flag, so a control does not pass merely because its inner
    // sheet is behind another.
    for (const char* name : {"Panel_Map", "Panel_Trace", "Panel_ACB_Script", "Panel_ACB", "Label_OSC_Record",
                             "Label_ERR_Quartz_Freq_Err"})
        EXPECT_TRUE(Find<QWidget>(name)->isHidden()) << name;
    // isEnabled is also false below a disabled parent, so this holds whether the control or its
    // container was switched off.
    for (const char* name : {"Button_CLB_Map_Ctrl", "CheckBox_CLB_Map_Ctrl", "CheckBox_CLB_Map_Ctrl2",
                             "TrackBar_CLB_Liambda", "TrackBar_OSC_1", "TrackBar_OSC_2", "UpDown_OSC_FromFile_1",
                             "UpDown_OSC_FromFile_2", "CheckBox_OSC_File_Both", "Label_OSC_File_Both", "Edit_Pos_Top",
                             "Edit_Pos_Left"})
        EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
    // Both boxes are among the disabled controls above and must be checked all the same.
    EXPECT_TRUE(Find<QCheckBox>("CheckBox_CLB_Map_Ctrl")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("CheckBox_CLB_Map_Ctrl2")->isChecked());

    // Toggles stay down until pressed again.
    for (const char* name : {"Button_CLB_Mapa", "Button_CLB_Trace", "Button_OSC_StartStop", "Button_OSC_Record",
                             "Button_ACB_StartStop", "Button_ACB_Script", "Button_ACB_SCR_Step1"})
        EXPECT_TRUE(Find<Speed_Button>(name)->isCheckable()) << name;

    auto* inner = Find<QTabWidget>("PageControl_ACB");
    // Both sheets must exist before they are used, since widget() returns null for an index out of
    // range.
    ASSERT_EQ(inner->count(), 2);
    EXPECT_EQ(inner->widget(0)->objectName(), "TabSheet_ACB_AutoCalibr");
    EXPECT_EQ(inner->widget(1)->objectName(), "TabSheet_ACB_Adjustment");
}

}  // namespace
