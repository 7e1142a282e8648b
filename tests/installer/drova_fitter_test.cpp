// What a fitter meets at Drova's main window, through the real window on the
// fake ECU: the Loader button opens the loader after its prelude and writes
// nothing to an ECU the workshop program serves; an old ECU does not lock out
// a supported one connected after it; Map down in the calibration window
// reads the maps after every answer; the switch panel's keys carry their
// letters and a forced cylinder's button reads as forced; a long port name
// keeps its end; a lost link leaves nothing that looks live; and a close
// after the cable went while gas was forced tells that petrol was never sent.
#include "drova_link_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <limits>
#include <QCheckBox>

#include "installer/dial_scales.h"
#include "installer/live_display.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_config_window.h"
#include "installer/views/drova_live_view.h"
#include "installer/views/drova_set_window.h"
#include "frame/settings.h"
#include "frame/views/pages/stg_page.h"
#include "installer/views/skin_painter.h"
#include "link/live_data.h"
#include "support/fake_engine.h"
#include "support/mode_frames.h"
#include "support/scripted_dialogs.h"
#include "tools/views/loader_window.h"

namespace drova_test {
namespace {

using Pair = test_support::Fake_ECU_Memory::Pair;
using test_support::Engine_Mode;
using test_support::Engine_State;

// The pair the loader test expects in the first mode frame after a click. The second byte carries
// the mode in its low four bits, and 1 is petrol.
const Pair Fitter_Petrol{0x00, 0x01};
const Family Fitter_Supported_ECU{Class_Script, "4.30"};
const Family Fitter_Old_ECU{Class_Script, "4.20"};

// Shared steps for the fitter's tests. They act on the real window by mouse and judge the link by
// what the fake ECU received from a given index on, so a test takes Received_Count before it acts.
class Drova_Fitter : public Drova_Link_Test {
protected:
    // A failed ASSERT in here ends only this helper and not the test that called it.
    void Connect(const Family& f)
    {
        Make_ECU(f);
        ASSERT_TRUE(Start_Connected());
    }

    // Goes through Qt's own mouse events, so a disabled control ignores the click just as it would
    // ignore the fitter's.
    void Click(QWidget* control) const { QTest::mouseClick(control, Qt::LeftButton); }
    QLabel* Btn(Skin_Button b) const { return window->View.Label_Btn(b); }

    // Commands since from other than polls.
    std::string Not_Polls_Since(std::size_t from) const
    {
        // Polls are '#' and go out all the time, so they are dropped to show what an action itself
        // caused: "##3#" gives "3", and an idle link gives an empty string.
        std::string other;
        for (char c : Commands_Since(from))
            if (c != '#')
                other += c;
        return other;
    }
};

// ---------------------------------------------------------------- language

// A language file of a few keys: the rest stays English.
constexpr char Deutsch_Fixture[] = "Drova: Deutsch\r\n"
                           "Loader                 Lader\r\n"
                           "Btn_Loader_Hint        Neues Programm laden\r\n"
                           "Press_Vap              Verdampferdruck\r\n"
                           "Not_Connect            Keine Verbindung\r\n";

// Runs the same checks twice, once with the language in the ini file before the windows exist and
// once with it picked while they are open, so both ways must relabel the same controls.
TEST_F(Drova_Fitter, The_Main_Window_Speaks_The_Language_Chosen_At_Start_And_In_The_Settings)
{
    QDir(work.path()).mkpath(QStringLiteral("Language"));
    Write_File(QStringLiteral("Language/Deutsch.lng"), Deutsch_Fixture);
    struct Case {
        const char* What;
        bool At_Start;
    };
    // The start case comes first, so the second round also shows that an ini file without a
    // Language line brings the windows up in English again.
    for (const Case c : {Case{"chosen at start", true}, Case{"chosen in the settings window", false}}) {
        SCOPED_TRACE(c.What);
        Finish();  // the windows before save their settings as they go
        // Must come after Finish: the closing windows save their settings and would otherwise
        // write over this file. The Language line is left out in the second round.
        Write_File(QStringLiteral("Drova.ini"), "Port_Name          " + Port_Path().toUtf8() + " {}\r\n" +
                                                    (c.At_Start ? "Language           Deutsch {}\r\n" : ""));
        // Made only now, since the windows have to find the ini file of this round when they
        // start.
        TForm_DrovaGAS& w = Make_Windows();
        Show(w);
        if (!c.At_Start) {
            // Proves the window is still English before the choice; without it the checks below
            // could pass on a language left from the first round.
            ASSERT_EQ(w.View.Label_Btn(Skin_Button::Loader)->text(), QStringLiteral("Loader"));
            w.Click_Picture_Button(Skin_Button::Setting);
            ASSERT_TRUE(drova::Form_SET && drova::Form_SET->isVisible());
            // Qt emits textActivated only for a choice by the user, not for one set from code, so
            // the signal is emitted by hand.
            emit drova::Form_SET->View.ComboBox_Language->textActivated(QStringLiteral("Deutsch"));
        }
        ASSERT_EQ(Settings->Language, QStringLiteral("Deutsch"));
        EXPECT_EQ(w.View.Label_Btn(Skin_Button::Loader)->text(), QStringLiteral("Lader"));
        EXPECT_TRUE(w.View.Label_Btn(Skin_Button::Loader)->toolTip().contains(QStringLiteral("Neues Programm")))
            << w.View.Label_Btn(Skin_Button::Loader)->toolTip().toStdString();
        // Only the start is compared, which leaves room for anything the label shows after the
        // name.
        EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("Label_PressVap"))->text().startsWith(QStringLiteral("Verdampferdruck")));
        // The fixture has no line for this button, so its caption must fall back to the built-in
        // English and not turn empty.
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label_Btn_About"))->text(), QStringLiteral("About"))
            << "a key the file lacks stays English";
        EXPECT_EQ(w.View.Panel_ConnectStatus->text(), QStringLiteral("Keine Verbindung"));
    }
}

// ---------------------------------------------------------------- loader

TEST_F(Drova_Fitter, The_Loader_Button_Opens_The_Loader_Once_The_ECU_Is_On_Petrol)
{
    Connect(Fitter_Supported_ECU);
    ASSERT_TRUE(Btn(Skin_Button::Loader)->isEnabled());
    const std::size_t from = fake.Received_Count();
    Click(Btn(Skin_Button::Loader));
    // The window does not open on the click itself: the prelude needs several exchanges with the
    // ECU first, so the test waits up to 10 seconds.
    ASSERT_TRUE(Wait_Until([] { return Form_Loader && Form_Loader->isVisible(); }, 10000))
        << "after the prelude the loader window opens; sent: " << Commands_Since(from);
    // Only the first mode frame is judged. What matters is that petrol goes before any other mode;
    // later mode frames are left open.
    const std::vector<Pair> modes = test_support::Mode_Frames_Since(fake, from);
    ASSERT_FALSE(modes.empty()) << "the prelude puts the engine on petrol first";
    EXPECT_EQ(modes.front(), Fitter_Petrol);
    EXPECT_TRUE(Form_Loader->CheckBox_Loader_Check_Version->isChecked()) << "the versions are checked";
}

TEST_F(Drova_Fitter, The_Loader_Button_Writes_Nothing_To_An_Old_Version_ECU)
{
    Connect(Fitter_Old_ECU);
    ASSERT_FALSE(Map_Ctrl_Supported);
    EXPECT_FALSE(Btn(Skin_Button::Loader)->isEnabled());
    // Taken before the click, so that even a command sent at once would be counted.
    const std::size_t from = fake.Received_Count();
    Click(Btn(Skin_Button::Loader));
    // Longer than the prelude's eight live answers.
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 10; }, 10000));
    // Empty means that polls alone went out in the whole time a prelude would have needed.
    EXPECT_EQ(Not_Polls_Since(from), "");
    EXPECT_FALSE(Form_Loader && Form_Loader->isVisible());
}

// ---------------------------------------------------------------- old then new

TEST_F(Drova_Fitter, A_Supported_ECU_After_An_Old_One_Opens_Its_Windows_By_Double_Click)
{
    Connect(Fitter_Old_ECU);
    ASSERT_TRUE(drova::OLD_Version_Shown);
    // The order matters: the link must be seen as lost before the ECU behind the fake is
    // exchanged, so that the program meets the second one through a new connection.
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 5000));

    // The fitter moves to the next car, whose ECU the installer serves.
    Make_ECU(Fitter_Supported_ECU);
    // Filled before the cable is plugged in, so the first reads after connecting already find
    // these values.
    test_support::Seed_From_Record(*memory, memory->Version());
    fake.Plug_Cable();
    // The connection alone is not enough to wait for: Map_Ctrl_Supported is still false from the
    // old ECU until the new version has been judged.
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected && Map_Ctrl_Supported; }, 10000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
    EXPECT_FALSE(drova::Form_OLD_Version->isVisible()) << "the notice was the old ECU's";
    EXPECT_TRUE(Btn(Skin_Button::Loader)->isEnabled());

    QTest::mouseDClick(window->View.Diagram->Image_Diagram, Qt::LeftButton);
    ASSERT_NE(drova::Form_CLB, nullptr);
    EXPECT_TRUE(drova::Form_CLB->isVisible()) << "the diagram's double click opens the calibration";
    // Lets the reads that opening the window asked for finish, so that closing it and opening the
    // next one start from an idle link.
    ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0 && !Read_All_Data; }, 10000));
    drova::Close_Calibration_Window();
    QTest::mouseDClick(window->View.Config->Label_Config, Qt::LeftButton);
    ASSERT_NE(drova::Form_CFG, nullptr);
    EXPECT_TRUE(drova::Form_CFG->isVisible()) << "the configuration's double click opens it";
}

// ---------------------------------------------------------------- map view

TEST_F(Drova_Fitter, With_Map_Down_The_Maps_Are_Read_After_Every_Answer)
{
    Connect(Fitter_Supported_ECU);
    QTest::mouseDClick(window->View.Diagram->Image_Diagram, Qt::LeftButton);
    ASSERT_TRUE(drova::Form_CLB && drova::Form_CLB->isVisible());
    // Waits out the reads of the opening window; their '(' frames would otherwise be counted as
    // map reads caused by the button.
    ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0 && !Read_All_Data; }, 10000));
    Click(drova::Form_CLB->View.Button_CLB_Mapa);
    ASSERT_TRUE(drova::Form_CLB->View.Button_CLB_Mapa->Down());
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 6; }, 10000));
    const std::string sent = Commands_Since(from);
    // On petrol the petrol map, '('.
    EXPECT_GE(std::count(sent.begin(), sent.end(), '('), 4) << sent;

    // Up again: live data alone.
    Click(drova::Form_CLB->View.Button_CLB_Mapa);
    ASSERT_FALSE(drova::Form_CLB->View.Button_CLB_Mapa->Down());
    // Gives a map read already queued when the button came up time to go out before counting
    // starts.
    QTest::qWait(100);
    const std::size_t after = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(after) >= 4; }, 10000));
    const std::string later = Commands_Since(after);
    // One late read is forgiven. Reading after every answer would give about four '(' over these
    // four polls, so the limit still tells the two states apart.
    EXPECT_LE(std::count(later.begin(), later.end(), '('), 1) << later;
}

// ---------------------------------------------------------------- switch panel, forcing buttons

TEST_F(Drova_Fitter, The_Switch_Panel_Keys_Carry_Their_Letters_On_The_Keys)
{
    // No ECU is connected here: the letters and their places do not depend on the link.
    Make_Windows();
    Show(*window);
    const QSize pult = window->View.Image_Pult->size();
    for (const auto& [key, letter] : {std::pair{Skin_Button::Pult_Gas, "G"}, std::pair{Skin_Button::Pult_Petrol, "P"}}) {
        QLabel* label = Btn(key);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QLatin1String(letter));
        EXPECT_TRUE(label->isVisible());
        // The expected rectangle is worked out from the panel picture's present size, so the check
        // holds at whatever scale the window is drawn.
        EXPECT_EQ(label->geometry(), Skin_Pult_Key_Rect(key, pult)) << letter << ": over its key";
        // The Active group is named outright, so the result does not depend on whether the test
        // window has the focus.
        EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black)) << "dark on the coloured key";
    }
}

// The face a forcing button shows, left of its figure.
QColor Forcing_Face_Of(QWidget* button)
{
    // Grabs the button as it is really painted and takes one pixel at half height, three from the
    // left edge: past the border, before the figure.
    const QImage picture = button->grab().toImage();
    return picture.pixelColor(3, picture.height() / 2);
}

// Sum of the differences of the three channels, from 0 for equal colours to 765 for black against
// white. For example (255,160,0) against (60,60,60) gives 195 + 100 + 60 = 355.
int Colour_Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST_F(Drova_Fitter, A_Forced_Cylinders_Button_Reads_Plainly_As_Down)
{
    Connect(Fitter_Supported_ECU);
    Speed_Button* forced = window->View.Injectors->Gas_Inject(2);
    // Never clicked, it serves as the measure of how a button that is up looks in the same window.
    Speed_Button* free = window->View.Injectors->Gas_Inject(1);
    const std::size_t from = fake.Received_Count();
    Click(forced);
    // Waits until the forcing has gone out as a mode frame, so the button is judged after the
    // click has taken full effect.
    ASSERT_TRUE(test_support::Modes_Arrive(fake, from, 1));
    ASSERT_TRUE(forced->Down());
    ASSERT_FALSE(free->Down());
    const QColor down = Forcing_Face_Of(forced);
    const QColor up = Forcing_Face_Of(free);
    EXPECT_GE(Colour_Distance(down, up), 200) << "down " << down.name().toStdString() << ", up " << up.name().toStdString();
    // Guards against a face that is merely lighter or darker: in any grey red equals blue, so only
    // a clearly warm colour passes.
    EXPECT_GT(down.red(), down.blue() + 100) << "lit amber, as the skin shows what is pressed";
}

// ---------------------------------------------------------------- port panel

TEST_F(Drova_Fitter, A_Port_Name_Longer_Than_Its_Panel_Keeps_Its_End_And_Is_Whole_In_The_Hint)
{
    Connect(Fitter_Supported_ECU);
    Panel_Control* panel = window->View.Panel_PortStatus;
    // The hint is filled only when the text was shortened; when it is empty the panel's text is
    // already the whole name.
    const QString whole = panel->toolTip().isEmpty() ? panel->text() : panel->toolTip();
    ASSERT_TRUE(whole.startsWith(Port_Path())) << whole.toStdString();
    // The margin lies inside the contents rectangle on both sides, hence taken off twice.
    const int room = panel->contentsRect().width() - 2 * panel->margin();
    // The panel's current font may already be the reduced one, so the width of the full name is
    // measured with the font kept in this property.
    const QFont own = panel->property("Port_Cell_Base_Font").value<QFont>();
    // A precondition: if the whole name fitted, the checks below would pass without any fitting
    // having been done.
    ASSERT_GT(QFontMetrics(own).horizontalAdvance(whole), room) << "the fake's path is long";
    // Drawn a little smaller, or shortened in its middle: either way inside the
    // cell, at no less than four fifths of its own font.
    EXPECT_LE(QFontMetrics(panel->font()).horizontalAdvance(panel->text()), room) << panel->text().toStdString();
    // Four fifths in whole numbers, with one pixel allowed for rounding: a font of 15 pixels gives
    // 15 * 4 - 5 = 55, so 11 pixels still pass and 10 do not.
    EXPECT_GE(QFontInfo(panel->font()).pixelSize() * 5, QFontInfo(own).pixelSize() * 4 - 5);
    // The end tells the ports apart, and the state follows it.
    const QString tail = Port_Path().right(4) + QLatin1Char(' ');
    // The last four characters of the path and the space after them, so "/dev/pts/12" must leave
    // "s/12 " in the panel.
    EXPECT_TRUE(panel->text().contains(tail)) << panel->text().toStdString();
    // The last word, after the final space, is the port's state; it must come through the
    // shortening unchanged.
    EXPECT_EQ(panel->text().section(QLatin1Char(' '), -1), whole.section(QLatin1Char(' '), -1));
    // The hint appears only when it adds something: empty if the text is whole, otherwise the full
    // name.
    EXPECT_EQ(panel->toolTip(), panel->text() == whole ? QString() : whole);
}

// ---------------------------------------------------------------- a lost link

TEST_F(Drova_Fitter, A_Lost_Link_Leaves_No_Value_That_Looks_Live)
{
    // Puts the ECU together by hand instead of through Connect, because the simulated engine needs
    // the same identity and has to be on the fake before the link starts.
    const Family f = Fitter_Supported_ECU;
    test_support::ECU_Identity id = test_support::Identity_Of(f);
    memory = std::make_unique<test_support::Fake_ECU_Memory>(f.cls, id);
    memory->Attach(fake);
    Engine_State s;
    s.rpm = 3017;
    s.petrol_us = {3127, 2999, 3311, 3054};
    s.gas_us = {4219, 4100, 4388, 4010};
    s.vaporiser_c = 71.3;
    s.gas_c = 23.9;
    s.vaporiser_bar = 2.193;
    s.collector_bar = 0.457;
    s.lambda_v = 0.73;
    s.supply_v = 13.87;
    s.mode = Engine_Mode::Petrol;
    s.engine_running = true;
    s.pressure_normal = true;
    test_support::Engine_Sensors sensors;
    test_support::Add_Engine(fake, f.cls, id, sensors, s);
    ASSERT_TRUE(Start_Connected());
    const Drova_Live_View& live = *window->View.Live;
    const Drova_Live_Dial& rpm = live.Dial(drova::Live_Dial::RPM);
    // The dials must have shown live values first, otherwise they would look at rest after the cut
    // without ever having been reset. The engine's 3017 rpm is well over the limit.
    ASSERT_TRUE(Wait_Until([&] { return rpm.Value > 2900; }, 5000));

    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 5000));
    const QString none = QLatin1String(drova::Live_Not_Live_Text);
    for (const Drova_Live_Dial& d : live.Dials) {
        const Dial_Scale_Kind kind = drova::Live_Dial_Row_Of(d.Dial).Scale;
        SCOPED_TRACE(d.Image->objectName().toStdString());
        EXPECT_EQ(d.Digits->text(), none);
        // The needle rests at the scale's start, the face over the skin behind the dial.
        const QSize size = d.Image->Picture().size();
        const QWidget* skin_area = window->View.Image_DrovaGAS->parentWidget();
        // Finds the dial's place within the skin picture: a dial at (120,80) in the shared parent,
        // with the skin at (10,5), lies over the skin's point (110,75).
        const QPoint at = d.Image->mapTo(skin_area, QPoint(0, 0)) - window->View.Image_DrovaGAS->pos();
        // Builds the expected picture from the same layers, skin, face, then needle, so a trace of
        // the old needle anywhere shows up as a difference.
        QImage rest = window->View.Image_DrovaGAS->Picture().copy(QRect(at, size)).convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        {
            // The painter lives in a block of its own so that it has let go of the image before
            // the needle is painted on it.
            QPainter p(&rest);
            p.drawImage(QPoint(0, 0), Paint_Dial_Face(kind, size));
        }
        Paint_Dial_Needle(rest, kind, Dial_Scale_Of(kind).Minimum, drova::Live_Dial_Colour(d.Dial));
        // Converted to the dial's own format first, since images of different formats do not
        // compare as equal even when they look the same.
        EXPECT_TRUE(d.Image->Picture() == rest.convertToFormat(d.Image->Picture().format()));
    }
    EXPECT_EQ(live.Label_lambda_Dig->text(), none);
    // Only the rows placed for this ECU are checked.
    for (int row = 0; row < live.Rows_Placed; ++row) {
        EXPECT_EQ(live.Petrol[static_cast<std::size_t>(row)].Time->text(), none) << row;
        EXPECT_EQ(live.Gas[static_cast<std::size_t>(row)].Time->text(), none) << row;
    }

    // Live again with the next answers.
    fake.Plug_Cable();
    // Connected alone is too early: the figures return only with the first live answer, so both
    // are awaited.
    ASSERT_TRUE(Wait_Until([&] { return ECU_Connected && rpm.Digits->text() != none; }, 10000));
    EXPECT_TRUE(Wait_Until([&] { return rpm.Value > 2900; }, 5000));
}

// ---------------------------------------------------------------- close after a pulled cable

TEST_F(Drova_Fitter, Closing_After_The_Cable_Went_While_Gas_Was_Forced_Tells_That_Petrol_Was_Never_Sent)
{
    Connect(Fitter_Supported_ECU);
    const std::size_t from = fake.Received_Count();
    Click(window->View.Injectors->Gas_Inject(2));
    ASSERT_TRUE(test_support::Modes_Arrive(fake, from, 1));
    // A poll after the mode frame shows the exchange went on past the forcing, so the cable is
    // pulled from a settled link with gas still forced.
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 1; }, 5000));
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 5000));
    // The state the whole test rests on: the link was lost while gas was forced, so the petrol
    // frame is still to be sent.
    ASSERT_TRUE(Petrol_Mode_Owed);

    test_support::Scripted_Dialogs dialogs;  // after the window's own
    window->close();
    // The close waits for the ECU within its bound, then tells.
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 60000));
    // Exactly one message: the unsent petrol must be told, but not more than once.
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_TRUE(dialogs.Questions.front().Text.contains(QStringLiteral("petrol was never sent")))
        << dialogs.Questions.front().Text.toStdString();
    EXPECT_EQ(dialogs.Questions.front().What, test_support::Scripted_Dialogs::Asked::Warning)
        << "the car may still be on gas: a warning, not a notice";
    // Titled with the program's name, as the main window is.
    EXPECT_EQ(dialogs.Questions.front().Title, QStringLiteral("Drova"));
    // The space after the title makes sure the window's title begins with the whole name and not
    // with a longer word that starts alike.
    EXPECT_TRUE(window->windowTitle().startsWith(dialogs.Questions.front().Title + QLatin1Char(' ')))
        << window->windowTitle().toStdString();
}

}  // namespace
}  // namespace drova_test
