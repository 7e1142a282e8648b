// The installer's error list, old-version notice and About window: the list
// follows the ECU's error flags only while its window is open, Clear asks the
// ECU only while one is connected, the notice names the workshop program, and
// About shrinks around one box and is whole again once both are on.
#include "drova_link_fixture.h"

#include <QGroupBox>
#include <QPlainTextEdit>

#include "frame/english_text.h"
#include "frame/language.h"
#include "link/live_status.h"
#include "support/fake_engine.h"

namespace drova_test {
namespace {

// Looks the expected text up by key at run time, so the checks compare with the program's own text
// table rather than with a copy of its wording.
QString English(const char* key)
{
    return Lang_Text(QLatin1String(key));
}

// Shows a window as its opener does and waits until it is active.
bool Open_Active(QWidget* window)
{
    drova::Open_Info_Window(window);
    // Waits for activation, not just visibility, because About is laid out when it is activated;
    // false after 3 seconds without it.
    return Wait_Until([window] { return window->isActiveWindow(); }, 3000);
}

using Info_Windows = Drova_Link_Test;

TEST_F(Info_Windows, The_Error_List_Follows_The_Flags_Only_While_Open)
{
    const Family f{Class_Script, "6.50"};
    Make_ECU(f);
    test_support::Engine_State state;
    state.engine_running = true;
    state.pressure_normal = true;
    const auto engine = test_support::Add_Engine(fake, f.cls, test_support::Identity_Of(f), {}, state);
    // Builds the windows too, so the form pointers below are fetched only after it.
    ASSERT_TRUE(Start_Connected());
    QPlainTextEdit* memo = drova::Form_ERR->Memo_ERR;
    EXPECT_TRUE(memo->isReadOnly());
    // Counts from the moment of the call, so the n polls all arrive after the change just made to
    // the engine.
    const auto polls = [&](int n) {
        const std::size_t from = fake.Received_Count();
        return Wait_Until([&] { return Polls_Since(from) >= n; }, 5000);
    };
    // The whole text is compared: bit 0x01 of err_temp alone must give just this entry, and no
    // flags give the OK text. An empty list therefore means it was never written.
    const QString fatal = English("Memo_ERR_TempVap_Current_1");
    const QString none = English("Memo_ERR_OK");

    // Closed: the list is not touched.
    engine->Change([](test_support::Engine_State& s) { s.err_temp = 0x01; });
    // That nothing was written can only be shown by letting the exchange run on; three more polls
    // give a wrong update time to appear.
    ASSERT_TRUE(polls(3));
    EXPECT_TRUE(memo->toPlainText().isEmpty());

    // Opening writes it with the next answer, though no flag changed since.
    ASSERT_TRUE(Open_Active(drova::Form_ERR));
    EXPECT_TRUE(drova::ERR_Window_Open);
    ASSERT_TRUE(Wait_Until([&] { return memo->toPlainText() == fatal; }, 5000)) << memo->toPlainText().toStdString();
    engine->Change([](test_support::Engine_State& s) { s.err_temp = 0; });
    ASSERT_TRUE(Wait_Until([&] { return memo->toPlainText() == none; }, 5000)) << memo->toPlainText().toStdString();
    EXPECT_EQ(drova::Form_ERR->windowTitle(), English("Form_ERR"));
    EXPECT_EQ(drova::Form_ERR->Button_ERR_Clear->text(), English("Button_ERR_Clear"));

    drova::Form_ERR->close();
    EXPECT_FALSE(drova::ERR_Window_Open);
    // The same fault again, now with the window closed: the list must keep the OK text it last
    // showed, neither following the flag nor being emptied.
    engine->Change([](test_support::Engine_State& s) { s.err_temp = 0x01; });
    ASSERT_TRUE(polls(3));
    EXPECT_EQ(memo->toPlainText(), none);
}

TEST_F(Info_Windows, Clear_Without_An_ECU_Only_Rewrites_The_List)
{
    Make_Window();
    // Precondition of the case: with an ECU connected, Clear would take the other path.
    ASSERT_FALSE(ECU_Connected);
    // Lowered first, so that finding it raised afterwards can only be the click's doing.
    Err_Refresh = false;
    drova::Form_ERR->Button_ERR_Clear->click();
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_TRUE(Err_Refresh);
}

TEST_F(Info_Windows, The_Old_Version_Notice_Names_The_Workshop_Program_In_Red_And_Centred)
{
    Make_Window();
    ASSERT_TRUE(Open_Active(drova::Form_OLD_Version));
    EXPECT_TRUE(drova::OLD_Version_Shown);
    const QLabel* label = drova::Form_OLD_Version->Label_OLD_Version;
    EXPECT_EQ(label->text(), QStringLiteral("This block can be set only by the program <<ZelmarGAS>>"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    const QRect panel = drova::Form_OLD_Version->Panel_OLD_Version->rect();
    // One pixel of slack, because QRect::center() rounds to whole pixels: a label 100 wide at x 50
    // in a panel 201 wide has its centre at 99, the panel at 100.
    EXPECT_LE(std::abs(label->geometry().center().x() - panel.center().x()), 1);
    EXPECT_LE(std::abs(label->geometry().center().y() - panel.center().y()), 1);
    drova::Form_OLD_Version->close();
    EXPECT_TRUE(drova::OLD_Version_Shown) << "kept for the run";
}

// One combination of the two boxes; name becomes the test's suffix, so it must be unique and hold
// only characters gtest accepts.
struct About_Case {
    const char* name;
    bool tech;
    bool firm;
};

class About_Boxes : public Drova_Link_Test, public ::testing::WithParamInterface<About_Case> {};

// Each activation lays the window out from its design: one box, then both.
TEST_P(About_Boxes, Shrink_Around_One_Box_And_Come_Back_Whole)
{
    const About_Case& c = GetParam();
    Make_Window();
    drova::TForm_About& about = *drova::Form_About;
    // The settings must be in place before the window opens, since activation lays it out from
    // them.
    Settings->Tech_Box_Show = c.tech;
    Settings->Firm_Box_Show = c.firm;
    Settings->Firm_Box_Name = QStringLiteral("Gas & Co");
    Settings->Firm_Phone = QStringLiteral("+1 555 0100");
    Settings->Tech_Box_Name = QStringLiteral("help@gas.example");
    ASSERT_TRUE(Open_Active(&about));
    // With neither box on this is the technician's box, hidden; the window is still sized around
    // it, so the one-box checks below cover that case too.
    QGroupBox* shown = c.firm ? about.GroupBox_About_ZelmarAddress : about.GroupBox_About_Technic;
    if (c.tech && c.firm) {
        EXPECT_EQ(about.size(), QSize(drova::About_Client_Width, drova::About_Client_Height));
    } else {
        EXPECT_EQ(shown->pos(), QPoint(10, 10));
        EXPECT_EQ(about.width(), shown->width() + 20);
        // QRect::bottom() is top + height - 1, hence the + 1 before the gap of 10. A box 73 high
        // at y 10 ends at 82, so the button stands at 93.
        EXPECT_EQ(about.Button_About_History->y(), shown->geometry().bottom() + 1 + 10);
        // The 30 is three gaps of 10: above the box, between box and button, and below the button.
        EXPECT_EQ(about.height(), shown->height() + 30 + about.Button_About_History->height());
        EXPECT_TRUE(about.rect().contains(about.Button_About_History->geometry()));
    }
    // isHidden() tells whether the box itself was hidden, whatever the state of its window.
    EXPECT_EQ(!about.GroupBox_About_Technic->isHidden(), c.tech);
    EXPECT_EQ(!about.GroupBox_About_ZelmarAddress->isHidden(), c.firm);
    if (c.firm) {
        EXPECT_EQ(about.GroupBox_About_ZelmarAddress->title(), QStringLiteral("Gas & Co"));
        EXPECT_EQ(about.Label_About_Phone->text(), QStringLiteral("+1 555 0100"));
    }
    if (c.tech) {
        EXPECT_EQ(about.Label_About_Technic_Email->text(), QStringLiteral("help@gas.example"));
    }
    EXPECT_EQ(!about.Label_About_ProgramName->isHidden(), !c.tech && !c.firm);
    if (!c.tech && !c.firm) {
        EXPECT_EQ(about.Label_About_ProgramName->text(), QStringLiteral("Drova\nVersion 2.00"));
        EXPECT_EQ(about.Label_About_ProgramName->palette().color(QPalette::WindowText), QColor(Qt::red));
    }

    // Both boxes on at the next activation: the design size and places again.
    about.close();
    Settings->Tech_Box_Show = true;
    Settings->Firm_Box_Show = true;
    ASSERT_TRUE(Open_Active(&about));
    EXPECT_EQ(about.size(), QSize(drova::About_Client_Width, drova::About_Client_Height));
    // Fixed numbers, since a box that stood alone was moved to (10, 10): a layout that started
    // from the shrunken state instead of the design would miss them.
    EXPECT_EQ(about.GroupBox_About_Technic->geometry(), QRect(12, 8, 385, 134));
    EXPECT_EQ(about.GroupBox_About_ZelmarAddress->geometry(), QRect(12, 148, 385, 73));
    EXPECT_TRUE(about.Label_About_ProgramName->isHidden());
    EXPECT_EQ(about.windowTitle(), English("Form_About"));
}

// All four combinations of the two flags; Both also shows that a second activation leaves the full
// layout unchanged.
INSTANTIATE_TEST_SUITE_P(Installer, About_Boxes,
                         ::testing::Values(About_Case{"Both", true, true}, About_Case{"Technician", true, false},
                                           About_Case{"Firm", false, true}, About_Case{"Neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drova_test
