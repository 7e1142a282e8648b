// Drova's main window as its start-up makes it: where its areas and status
// bar sit, its picture buttons' states, its keys (each only through its
// enabled control), its rescale, and its exit, which writes the settings file
// once whatever ends the program.
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <csignal>

#include "drova_window_fixture.h"
#include "config/acb_state.h"
#include "frame/key_file.h"
#include "frame/settings.h"
#include "frame/views/image_control.h"
#include "frame/work_paths.h"
#include "installer/install_check.h"
#include "installer/views/drova_main_window.h"
#include "installer/views/drova_panels.h"
#include "installer/views/drova_tour_connected.h"
#include "frame/language.h"
#include "frame/views/port_cell.h"
#include "installer/views/picture_button.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/exit_signals.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "support/qt_wait.h"
#include "support/text_fit.h"
#include "tools/views/inject_window.h"

namespace {

using test_support::Wait_Until;

void Key(TForm_DrovaGAS& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(w.windowHandle(), key, modifiers);
}

QString Ini_Value(const QString& file, const QString& key)
{
    if (!Key_File_Read(file, key))
        return {};
    return Key_Value;
}

// ---------------------------------------------------------------- geometry

TEST_F(Drova_Window_Test, Areas_And_Status_Bar_Sit_At_Their_Places_And_Nothing_Shown_Covers_Another)
{
    TForm_DrovaGAS& w = Start();
    Settings->Full_Screen = false;
    w.Set_Window_Position();
    Show(w);
    const struct {
        const char* Name;
        QRect Place;
    } places[] = {
        {"Panel_DrovaGAS", {0, 0, 780, 520}},     {"Panel_Display", {0, 0, 433, 313}},
        {"Panel_Petrol", {0, 313, 201, 187}},     {"Panel_Gas", {201, 313, 232, 187}},
        {"Panel_Start", {433, 0, 347, 163}},      {"Panel_Diagram", {433, 163, 253, 150}},
        {"Panel_Config", {433, 313, 253, 187}},   {"Panel_Button", {686, 163, 94, 240}},
        {"Panel_Control", {686, 403, 94, 97}},    {"Button_Select_ComPort", {0, 501, 13, 19}},
        {"Panel_ProtokolStatus", {0, 501, 13, 19}}, {"Panel_PortStatus", {12, 501, 128, 19}},
        {"Panel_ConnectStatus", {139, 501, 101, 19}}, {"Panel_ProgramVersion", {239, 501, 86, 19}},
        {"Panel_ProgramDate", {324, 501, 136, 19}}, {"Gauge_Transmit", {460, 501, 226, 19}},
        {"Panel_ErrorStatus", {460, 501, 226, 19}}, {"Panel_WorkGasStatus", {460, 501, 111, 19}},
        {"Panel_WorkPetrolStatus", {570, 501, 116, 19}}, {"Panel_ModeStatus", {686, 501, 93, 19}},
    };
    for (const auto& place : places) {
        auto* control = w.findChild<QWidget*>(QLatin1String(place.Name));
        ASSERT_NE(control, nullptr) << place.Name;
        EXPECT_EQ(control->geometry(), place.Place) << place.Name;
    }
    EXPECT_EQ(w.size(), QSize(780, 520));

    // The areas and the status bar's shown parts meet, at most on a shared
    // border pixel; within an area, the shown controls do not cover each
    // other (a picture button's caption lies over its own picture).
    const auto overlap_free = [](QWidget* parent) {
        QList<QWidget*> shown;
        for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            // The backgrounds carry the controls placed on them.
            if (child->isVisible() && child->objectName() != QLatin1String("Image_DrovaGAS")
                && child->objectName() != QLatin1String("Image_Pult")
                && !child->objectName().startsWith(QLatin1String("Image_Btn_")))
                shown.append(child);
        for (int a = 0; a < shown.size(); ++a)
            for (int b = a + 1; b < shown.size(); ++b) {
                const QRect both = shown[a]->geometry() & shown[b]->geometry();
                EXPECT_TRUE(both.isEmpty() || both.width() <= 1 || both.height() <= 1)
                    << parent->objectName().toStdString() << ": " << shown[a]->objectName().toStdString()
                    << " covers " << shown[b]->objectName().toStdString();
            }
    };
    overlap_free(w.View.Panel_DrovaGAS);
    for (QWidget* area : {w.View.Panel_Start, w.View.Panel_Button, w.View.Panel_Control, w.View.Panel_Display})
        overlap_free(area);

    const std::vector<Text_Misfit> misfits = Text_Misfits(&w);
    EXPECT_TRUE(misfits.empty()) << Describe(misfits).toStdString();
}

// The check's longest word on its message panel: a failure with its advice,
// then that another ECU answers and what the checked car's ECU keeps. Whole
// at the design size and maximised.
TEST_F(Drova_Window_Test, The_Checks_Longest_Message_Fits_Its_Panel)
{
    TForm_DrovaGAS& w = Start();
    Settings->Full_Screen = false;
    w.Set_Window_Position();
    Show(w);
    const QString text = Lang_Text(QStringLiteral("MSG_ERR_RPM_Scaler")) + QLatin1Char(' ')
                         + Lang_Text(QStringLiteral("MSG_ERR_RPM_Scaler_Recom")) + QLatin1Char(' ')
                         + Lang_Text(QStringLiteral("MSG_Configuration_Not_Back_Other_ECU"));
    drova::Set_Msg_Panel_Text(text);
    ASSERT_EQ(w.View.Label_MSG->text(), text);
    std::vector<Text_Misfit> misfits = Text_Misfits(w.View.Label_MSG->parentWidget());
    EXPECT_TRUE(misfits.empty()) << Describe(misfits).toStdString();

    w.showMaximized();
    ASSERT_TRUE(Wait_Until([&] { return w.isMaximized() && w.Remembered_Size() == w.size(); }, 5000));
    drova::Set_Msg_Panel_Text(text);
    misfits = Text_Misfits(w.View.Label_MSG->parentWidget());
    EXPECT_TRUE(misfits.empty()) << Describe(misfits).toStdString();
}

TEST_F(Drova_Window_Test, A_Rescale_Paints_The_Pictures_Anew_At_Their_New_Size_And_Every_Text_Still_Fits)
{
    TForm_DrovaGAS& w = Start();
    Settings->Full_Screen = false;
    w.Set_Window_Position();
    Show(w);
    QLabel* const captions[] = {w.View.Label_Lambda, w.View.Label_MSG, w.View.Label_Petrol};
    std::vector<int> design_pixels;
    for (QLabel* caption : captions)
        design_pixels.push_back(QFontInfo(caption->font()).pixelSize());
    // Maximised, restored and maximised again, as an installer may do.
    const auto maximise = [&w] {
        w.showMaximized();
        return Wait_Until(
            [&] { return w.isMaximized() && w.size() != QSize(780, 520) && w.Remembered_Size() == w.size(); }, 5000);
    };
    ASSERT_TRUE(maximise());
    w.showNormal();
    ASSERT_TRUE(Wait_Until([&] { return w.View.Panel_DrovaGAS->height() == 520; }, 5000));
    ASSERT_TRUE(maximise());
    ASSERT_GT(w.View.Panel_DrovaGAS->height(), 520);

    // The texts grow with the panel, those that take their font from the window too.
    const double scale = w.View.Panel_DrovaGAS->height() / 520.0;
    for (std::size_t k = 0; k < design_pixels.size(); ++k)
        EXPECT_GE(QFontInfo(captions[k]->font()).pixelSize(), std::lround(design_pixels[k] * scale) - 1)
            << captions[k]->objectName().toStdString();

    for (Skin_Button which : {Skin_Button::About, Skin_Button::OSC, Skin_Button::Start, Skin_Button::Pult_Gas}) {
        Image_Control* up = w.View.Button(which)->Image_Up;
        ASSERT_GT(up->width(), Skin_Button_Design_Size(which).width()) << int(which);
        EXPECT_EQ(up->Picture(), Paint_Skin_Button(which, Skin_Button_State::Up, up->size())) << int(which);
    }
    EXPECT_EQ(w.View.Image_Pult->Picture(), Paint_Skin_Pult(w.View.Image_Pult->size()));
    const std::vector<Text_Misfit> misfits = Text_Misfits(&w);
    EXPECT_TRUE(misfits.empty()) << Describe(misfits).toStdString();

    // A resize that ends at the size it started from (an X server tells one
    // when a window is shown or moved) stops the rescale's timer at its tick.
    QResizeEvent same(w.size(), w.size());
    QCoreApplication::sendEvent(&w, &same);
    ASSERT_TRUE(w.Timer_Resize->Enabled());
    EXPECT_TRUE(Wait_Until([&] { return !w.Timer_Resize->Enabled(); }, 2000));
}

// The captions left of the configuration panel's lists clear their lists and
// fit at the size of the captions beside them, and the port's cell shows its end, at every size the window is
// rescaled to, up and down again, in English and in a language whose texts
// are longer (a German file of the fitters' kind).
TEST_F(Drova_Window_Test, Captions_Beside_The_Lists_And_The_Port_Cell_Fit_At_Every_Size_In_Every_Language)
{
    for (const QString& language : {QStringLiteral("English"), QStringLiteral("German")}) {
        SCOPED_TRACE(language.toStdString());
        TForm_DrovaGAS* shown = Start_Shown_In(language);
        ASSERT_NE(shown, nullptr);
        TForm_DrovaGAS& w = *shown;
        Panel_Control* port = w.View.Panel_PortStatus;
        const QString state = port->text().section(QLatin1Char(' '), -1);
        if (language != QLatin1String("English")) {
            ASSERT_EQ(w.View.Config->Label_Level_Type->text(), QStringLiteral("Füllstandsgeber"));
            ASSERT_EQ(state, QStringLiteral("geschlossen"));
            ASSERT_EQ(w.View.Diagram->Label_D_Offset->text(), QStringLiteral("Verschiebung"));
            ASSERT_EQ(w.View.Diagram->Label_Btn_CLB_Default->text(), QStringLiteral("Standardwerte"));
        }
        const struct {
            QLabel* caption;
            QWidget* list;
        } beside[] = {{w.View.Config->Label_Inject_Type, w.View.Config->ComboBox_Inject_Type},
                      {w.View.Config->Label_Level_Type, w.View.Config->ComboBox_Level_Type},
                      {w.View.Config->Label_Inject_Num, w.View.Config->Panel_Inject_Num},
                      {w.View.Diagram->Label_D_Offset, w.View.Diagram->Panel_D_Offset},
                      {w.View.Diagram->Label_D_Angl, w.View.Diagram->Panel_D_Angl}};
        // Captions whose room is their own: Default's beside its icon, the status cells.
        const std::vector<QLabel*> own_room = {w.View.Diagram->Label_Btn_CLB_Default, w.View.Panel_ConnectStatus};
        for (const QSize& size : {QSize(1200, 900), QSize(3000, 2000), QSize(780, 520), QSize(1200, 900),
                                 QSize(3000, 2000), QSize(780, 520), QSize(3000, 2000)}) {
            SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
            if (w.size() != size) {
                w.resize(size);
                w.Timer_ResizeTimer();  // the rescale, at once
            }
            for (const auto& b : beside) {
                const std::string name = b.caption->objectName().toStdString();
                EXPECT_FALSE(b.caption->geometry().intersects(b.list->geometry()))
                    << name << " " << b.caption->geometry().right() << " reaches " << b.list->geometry().left();
                EXPECT_LE(QFontMetrics(b.caption->font()).horizontalAdvance(b.caption->text()),
                          b.caption->contentsRect().width())
                    << name << ": " << b.caption->text().toStdString();
            }
            for (QLabel* caption : own_room) {
                EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(caption->text()),
                          caption->contentsRect().width() - 2 * caption->margin())
                    << caption->objectName().toStdString() << ": " << caption->text().toStdString();
            }
            for (QLabel* caption : {w.View.Diagram->Label_D_Offset, w.View.Diagram->Label_Btn_CLB_Default})
                EXPECT_GE(QFontInfo(caption->font()).pixelSize(), 8) << caption->objectName().toStdString();
            // The lists' captions get room rather than a smaller font: they read
            // as large as the cylinders' caption beside them.
            const int cylinders = QFontInfo(w.View.Config->Label_Inject_Num->font()).pixelSize();
            for (QLabel* caption : {w.View.Config->Label_Inject_Type, w.View.Config->Label_Level_Type})
                EXPECT_EQ(QFontInfo(caption->font()).pixelSize(), cylinders) << caption->objectName().toStdString();
            const int room = port->contentsRect().width() - 2 * port->margin();
            EXPECT_LE(QFontMetrics(port->font()).horizontalAdvance(port->text()), room) << port->text().toStdString();
            EXPECT_TRUE(port->text().endsWith(QLatin1Char(' ') + state)) << port->text().toStdString();
        }
        Finish_Language();
    }
}

// After the screenshot tour's connected view (the port shown open on green,
// then everything put back) and a rescale, the port's cell tells the port's
// real state in that state's colour, in English and in a longer language
// whose text the cell cannot hold whole.
TEST_F(Drova_Window_Test, Port_Cell_Follows_The_Ports_Real_State_After_The_Connected_View_And_A_Rescale)
{
    const QStringList languages{QStringLiteral("English"), QStringLiteral("German")};
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        TForm_DrovaGAS* const w = Start_Shown_In(language);
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(Port_Opened);
        Panel_Control* const port = w->View.Panel_PortStatus;
        const QString closed = Lang_Text(QStringLiteral("Panel_PortStatus_Close"));
        // A long port name: the cell cannot show it whole at any size.
        Show_Port_Cell(port, QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 ") + closed);
        Drova_Tour_Connected(*w, [](const QString&, QWidget*) {});
        for (const QSize& size : {QSize(3000, 2000), QSize(780, 520), QSize(1600, 1100), QSize(780, 520)}) {
            SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
            w->resize(size);
            w->Timer_ResizeTimer();  // the rescale, at once
            EXPECT_TRUE(port->text().endsWith(QLatin1Char(' ') + closed)) << port->text().toStdString();
            EXPECT_TRUE(port->text().contains(QChar(0x2026))) << "the name shortened, not dropped";
            EXPECT_EQ(port->Colour(), QColor(255, 0, 0));
        }
        Finish_Language();
    }
}

// Where a status cell draws its text: its room is inside frame and margins, the
// text aligned in it (a text wider than its room spills out on both sides).
struct Cell_Text {
    QString Name;
    int Left = 0, Right = 0;  // the text's, in the bar's coordinates
    int Room_Left = 0, Room_Right = 0;
    int Pixels = 0;  // its font's size
};

std::vector<Cell_Text> Status_Cell_Texts(const TForm_DrovaGAS& w)
{
    std::vector<Cell_Text> cells;
    for (Panel_Control* cell : {w.View.Panel_PortStatus, w.View.Panel_ConnectStatus, w.View.Panel_ProgramVersion,
                                w.View.Panel_ProgramDate, w.View.Panel_WorkGasStatus, w.View.Panel_WorkPetrolStatus,
                                w.View.Panel_ErrorStatus, w.View.Panel_ModeStatus}) {
        if (!cell || cell->isHidden() || cell->text().isEmpty())
            continue;
        const QRect room = cell->contentsRect().adjusted(cell->margin(), 0, -cell->margin(), 0);
        const int advance = QFontMetrics(cell->font()).horizontalAdvance(cell->text());
        const int left = cell->x() + room.left() + (room.width() - advance) / 2;
        cells.push_back({cell->objectName(), left, left + advance, cell->x() + room.left(),
                         cell->x() + room.left() + room.width(), QFontInfo(cell->font()).pixelSize()});
    }
    std::sort(cells.begin(), cells.end(), [](const Cell_Text& a, const Cell_Text& b) { return a.Left < b.Left; });
    return cells;
}

// Each status cell's text inside its own room, and a gap between neighbouring
// texts that grows with their fonts, so that none runs into the next.
void Expect_Status_Cells_Apart(const TForm_DrovaGAS& w)
{
    const std::vector<Cell_Text> cells = Status_Cell_Texts(w);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const Cell_Text& c = cells[k];
        EXPECT_GE(c.Left, c.Room_Left) << c.Name.toStdString() << " cut at its left";
        EXPECT_LE(c.Right, c.Room_Right) << c.Name.toStdString() << " cut at its right";
        if (k + 1 < cells.size()) {
            EXPECT_GE(cells[k + 1].Left - c.Right, std::max({3, c.Pixels / 4, cells[k + 1].Pixels / 4}))
                << c.Name.toStdString() << " runs into " << cells[k + 1].Name.toStdString();
        }
    }
}

// The status bar's cells, connected (program, version, date, hours) and put
// back after that view (a port closed, not connected, as the check's views
// show it), at the design size and the largest, in English and in a longer
// language: no text cut, none running into its neighbour.
TEST_F(Drova_Window_Test, Status_Cells_Keep_Their_Texts_Apart_Connected_And_Put_Back_At_Every_Size)
{
    for (const QString& language : {QStringLiteral("English"), QStringLiteral("German")}) {
        SCOPED_TRACE(language.toStdString());
        TForm_DrovaGAS* const w = Start_Shown_In(language);
        ASSERT_NE(w, nullptr);
        for (const QSize& size : {QSize(780, 520), QSize(3000, 2000), QSize(1280, 1024), QSize(780, 520)}) {
            SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
            if (w->size() != size) {
                w->resize(size);
                w->Timer_ResizeTimer();  // the rescale, at once
            }
            const QString not_connected = w->View.Panel_ConnectStatus->text();
            ASSERT_FALSE(not_connected.isEmpty());
            int connected_views = 0;
            Drova_Tour_Connected(*w, [&](const QString&, QWidget*) {
                ++connected_views;
                EXPECT_FALSE(w->View.Panel_ProgramDate->text().isEmpty());
                SCOPED_TRACE("connected");
                Expect_Status_Cells_Apart(*w);
            });
            ASSERT_EQ(connected_views, 1);
            SCOPED_TRACE("put back");
            ASSERT_EQ(w->View.Panel_ConnectStatus->text(), not_connected);
            Expect_Status_Cells_Apart(*w);
        }
        Finish_Language();
    }
}

// A caption the check puts on Start (a language's long wait while a stop
// gives back) fits its picture at every size; Start's own caption afterwards
// takes the size it had, not the long one's.
TEST_F(Drova_Window_Test, A_Long_Caption_On_Start_Fits_And_Start_Gets_Its_Size_Back)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    QLabel* start = w.View.Label_Btn(Skin_Button::Start);
    ASSERT_TRUE(start);
    drova::Check_View& view = drova::Check_View_Get();
    for (const QSize& size : {QSize(780, 520), QSize(3000, 2000)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        if (w.size() != size) {
            w.resize(size);
            w.Timer_ResizeTimer();
        }
        view.Start_Control(QStringLiteral("START"), true, false);
        const int own = QFontInfo(start->font()).pixelSize();
        view.Start_Control(QStringLiteral("BITTE WARTEN"), true, true);
        ASSERT_EQ(start->text(), QStringLiteral("BITTE WARTEN")) << "the window's own view";
        EXPECT_LE(QFontMetrics(start->font()).horizontalAdvance(start->text()), start->contentsRect().width())
            << QFontInfo(start->font()).pixelSize();
        view.Start_Control(QStringLiteral("START"), true, false);
        EXPECT_EQ(QFontInfo(start->font()).pixelSize(), own);
    }
}

// ---------------------------------------------------------------- picture buttons

TEST_F(Drova_Window_Test, Hover_Highlights_One_Button_While_Injection_And_Start_Stay_Down_While_Their_State_Holds)
{
    TForm_DrovaGAS& w = Start();
    const auto state = [&w](Skin_Button b) { return w.View.Button(b)->State(); };
    const auto shown = [&w](Skin_Button b) {
        Picture_Button* button = w.View.Button(b);
        return int(button->Image_Up->isVisibleTo(w.View.Panel_DrovaGAS))
               + int(button->Image_Down->isVisibleTo(w.View.Panel_DrovaGAS))
               + int(button->Image_Move->isVisibleTo(w.View.Panel_DrovaGAS));
    };
    drova::Skin_Button_Hover(w.View, int(Skin_Button::About), false, false);
    EXPECT_EQ(state(Skin_Button::About), Skin_Button_State::Move);
    EXPECT_EQ(state(Skin_Button::Errors), Skin_Button_State::Up);
    EXPECT_EQ(shown(Skin_Button::About), 1);
    drova::Skin_Button_Hover(w.View, 0, true, true);
    EXPECT_EQ(state(Skin_Button::About), Skin_Button_State::Up);
    EXPECT_EQ(state(Skin_Button::Injection), Skin_Button_State::Down);
    EXPECT_EQ(state(Skin_Button::Start), Skin_Button_State::Down);
    EXPECT_EQ(shown(Skin_Button::Start), 1);

    // A click on Injection opens the chart window and the button stays down
    // until a second click closes it.
    ECU_Connected = true;
    w.Enable_ECU_Controls(true);
    w.Click_Picture_Button(Skin_Button::Injection);
    ASSERT_NE(Form_Inject, nullptr);
    EXPECT_TRUE(Form_Inject->isVisible());
    EXPECT_TRUE(Form_Inject->Button_Inject_Diagnostic->isHidden()) << "the installer has no firing-order diagnostic";
    EXPECT_EQ(state(Skin_Button::Injection), Skin_Button_State::Down);
    w.Click_Picture_Button(Skin_Button::Injection);
    EXPECT_FALSE(Form_Inject->isVisible());
    EXPECT_EQ(state(Skin_Button::Injection), Skin_Button_State::Up);
    // Closed by its own close button, the window leaves the button up too.
    w.Click_Picture_Button(Skin_Button::Injection);
    Form_Inject->close();
    EXPECT_FALSE(w.Inject_Window_Open);
    EXPECT_EQ(state(Skin_Button::Injection), Skin_Button_State::Up);
}

// ---------------------------------------------------------------- keys

TEST_F(Drova_Window_Test, A_Key_Acts_Only_Through_Its_Enabled_Control)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    int checks = 0;
    w.Start_Check_Action = [&checks] { ++checks; };
    ECU_Connected = true;
    Work_Mode = 2;

    const struct {
        Qt::Key Key;
        bool Enabled;
        std::uint8_t Mode;
        std::uint8_t Pending;  // the request queued
        int Checks;            // the check started
    } cases[] = {
        // An ECU whose controls stay off (not identified, or an old version):
        // no key reaches it.
        {Qt::Key_S, false, 2, 0, 0},
        {Qt::Key_G, false, 2, 0, 0},
        {Qt::Key_P, false, 2, 0, 0},
        // Enabled: as a click.
        {Qt::Key_S, true, 2, 0, 1},
        {Qt::Key_G, true, 2, Cmd_Automat_Mode, 0},
        {Qt::Key_G, true, 4, 0, 0},  // already on gas
        {Qt::Key_P, true, 4, Cmd_Petrol_Mode, 0},
    };
    for (const auto& c : cases) {
        w.Enable_ECU_Controls(c.Enabled);
        Work_Mode = c.Mode;
        Pending_Command = 0;
        checks = 0;
        Key(w, c.Key);
        EXPECT_EQ(Pending_Command, c.Pending) << c.Key << " enabled " << c.Enabled;
        EXPECT_EQ(checks, c.Checks) << c.Key << " enabled " << c.Enabled;
    }

    // An injector key through its forcing button, only while it is enabled.
    Speed_Button* first = w.View.Injectors->Gas_Inject(1);
    w.Enable_ECU_Controls(false);
    Key(w, Qt::Key_Z);
    EXPECT_FALSE(first->Down());
    w.Enable_ECU_Controls(true);
    Key(w, Qt::Key_Z);
    EXPECT_TRUE(first->Down());
}

// ---------------------------------------------------------------- names, icon, settings

TEST_F(Drova_Window_Test, Standard_Names_In_Any_Case_Keep_The_Built_In_Icon_And_Another_Name_Brands_From_Its_Icon)
{
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    for (const char* name : {"Drova", "DROVA", "drovagas", "DrovaGAS", "Zelmar_Pro"})
        ASSERT_TRUE(red.save(Path(QLatin1String(name) + QStringLiteral(".ico")), "ICO")) << name;

    const struct {
        const char* Name;
        bool Branded;
    } cases[] = {{"Drova", false}, {"DROVA", false}, {"drovagas", false}, {"DrovaGAS", false}, {"Zelmar_Pro", true}};
    for (const auto& c : cases) {
        QApplication::setWindowIcon(QIcon());
        TForm_DrovaGAS& w = Start(QLatin1String(c.Name));
        Show(w);
        EXPECT_EQ(!w.windowIcon().isNull(), c.Branded) << c.Name;
        EXPECT_EQ(!QApplication::windowIcon().isNull(), c.Branded) << c.Name;
        Finish();
    }
    QApplication::setWindowIcon(QIcon());
}

TEST_F(Drova_Window_Test, A_Copy_Under_Another_Name_Uses_Its_Own_Settings_And_Table_Files)
{
    Start(QStringLiteral("Zelmar_Pro"));
    EXPECT_EQ(Ini_File_Name, Path(QStringLiteral("Zelmar_Pro.ini")));
    EXPECT_EQ(Table_File_Name, Path(QStringLiteral("Zelmar_Pro.dat")));
    Settings->Reply_Delay = 85;
    Finish();
    EXPECT_EQ(Ini_Value(Path(QStringLiteral("Zelmar_Pro.ini")), QStringLiteral("Reply_Delay")), QStringLiteral("85"));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Drova.ini"))));

    // The next start under that name reads it back.
    Start(QStringLiteral("Zelmar_Pro"));
    EXPECT_EQ(Settings->Reply_Delay, 85);
}

// ---------------------------------------------------------------- exit

// Whatever ended the program wrote the settings file; nothing after it writes
// it again, and no timer of the window runs again.
void Expect_Shut_Down_Once(TForm_DrovaGAS& w, const QString& ini)
{
    EXPECT_TRUE(w.Is_Shut_Down());
    EXPECT_EQ(Ini_Value(ini, QStringLiteral("Hint_Length")), QStringLiteral("44"));
    ASSERT_TRUE(QFile::remove(ini));
    w.close();
    for (TTimer* timer : {w.Timer_Sending, w.Timer_Connect, w.Timer_Check_Tx, w.Timer_Error, w.Timer_Resize,
                          w.Timer_Cut_Off, w.Timer_Pult, w.Timer_Demo}) {
        timer->Set_Enabled(true);
        EXPECT_FALSE(timer->Enabled()) << timer->objectName().toStdString();
    }
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(ini));
}

TEST_F(Drova_Window_Test, F10_Writes_The_Settings_Once_And_Ends_The_Program)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    Settings->Hint_Length = 44;
    QSignalSpy closed(&w, &TForm_DrovaGAS::Closed);
    Key(w, Qt::Key_F10);
    EXPECT_EQ(closed.count(), 1);
    Expect_Shut_Down_Once(w, Path(QStringLiteral("Drova.ini")));
    Finish();
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Drova.ini"))));
}

TEST_F(Drova_Window_Test, Terminate_Signal_Writes_The_Settings_Once_As_The_Close_Button_Does)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    Settings->Hint_Length = 44;
    QSignalSpy closed(&w, &TForm_DrovaGAS::Closed);
    ASSERT_TRUE(Exit_Signals_Install([&w] { w.close(); }));
    Exit_Signal_Handler(SIGTERM);  // as the kernel would call it
    EXPECT_TRUE(Wait_Until([&] { return closed.count() == 1; }, 5000));
    Exit_Signals_Remove();
    Expect_Shut_Down_Once(w, Path(QStringLiteral("Drova.ini")));
    Finish();
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Drova.ini"))));
}

TEST_F(Drova_Window_Test, A_Close_During_An_Automatic_Run_Waits_For_Its_End_And_Then_Writes_The_Settings)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    QSignalSpy closed(&w, &TForm_DrovaGAS::Closed);
    ACB_Running = 1;
    Key(w, Qt::Key_F10);
    QTest::qWait(100);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_FALSE(w.Is_Shut_Down());
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Drova.ini"))));
    // The run ended, the ECU on petrol (it took the frame the close put first).
    ACB_Running = 0;
    Petrol_Mode_Owed = false;
    EXPECT_TRUE(Wait_Until([&] { return closed.count() == 1; }, 5000));
    EXPECT_TRUE(w.Is_Shut_Down());
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Drova.ini"))));
}

TEST_F(Drova_Window_Test, Exit_Puts_A_New_Loader_In_Place_In_One_Rename)
{
    TForm_DrovaGAS& w = Start();
    QFile old_loader(Path(QStringLiteral("Flashrex.exe")));
    ASSERT_TRUE(old_loader.open(QIODevice::WriteOnly));
    old_loader.write("old");
    old_loader.close();
    QFile new_loader(Path(QStringLiteral("Flashrex_tmp.exe")));
    ASSERT_TRUE(new_loader.open(QIODevice::WriteOnly));
    new_loader.write("new");
    new_loader.close();
    w.close();
    QFile loader(Path(QStringLiteral("Flashrex.exe")));
    ASSERT_TRUE(loader.open(QIODevice::ReadOnly));
    EXPECT_EQ(loader.readAll(), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Flashrex_tmp.exe"))));
}

}  // namespace

// The value boxes beside the diagram and the cylinder count read dark on
// white while they take input and grey when they do not, at the design size
// (no rescale's style sheet) as at any other.
TEST_F(Drova_Window_Test, Value_Boxes_Read_Dark_On_White_Only_While_Enabled)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    const auto darkest = [](QWidget* box) {
        const QImage picture = box->grab().toImage();
        int least = 255;
        for (int y = 3; y < picture.height() - 3; ++y)
            for (int x = 3; x < picture.width() - 3; ++x)
                least = std::min(least, QColor(picture.pixel(x, y)).lightness());
        return least;
    };
    for (const char* name : {"Panel_D_Offset", "Panel_D_Angl", "Panel_Inject_Num"}) {
        SCOPED_TRACE(name);
        auto* box = w.findChild<Panel_Control*>(QLatin1String(name));
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->text().isEmpty());
        box->setEnabled(true);
        EXPECT_EQ(QColor(box->grab().toImage().pixel(3, 3)), QColor(Qt::white));
        EXPECT_LT(darkest(box), 80) << "enabled: dark text";
        box->setEnabled(false);
        EXPECT_GT(darkest(box), 100) << "disabled: grey text";
    }
}
