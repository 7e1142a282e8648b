#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include "platform/views/vcl_controls.h"
#include "support/paint_regions.h"

namespace {

struct Step_Case {
    int min, max, increment, start;
    bool wrap;
    Up_Down_Button button;
    int expected;
};

class UpDownStep : public ::testing::TestWithParam<Step_Case> {};

TEST_P(UpDownStep, MovesClampsOrWraps)
{
    const auto c = GetParam();
    Up_Down up_down;
    up_down.Set_Range(c.min, c.max);
    up_down.Set_Increment(c.increment);
    up_down.Set_Wrap(c.wrap);
    up_down.Set_Position(c.start);
    up_down.Step(c.button);
    EXPECT_EQ(up_down.Position(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, UpDownStep,
                         ::testing::Values(Step_Case{0, 10, 1, 5, false, Up_Down_Button::Up, 6},
                                           Step_Case{0, 10, 3, 9, false, Up_Down_Button::Up, 10},
                                           Step_Case{0, 10, 3, 1, false, Up_Down_Button::Down, 0},
                                           Step_Case{0, 10, 1, 10, true, Up_Down_Button::Up, 0},
                                           Step_Case{0, 10, 1, 0, true, Up_Down_Button::Down, 10},
                                           Step_Case{-50, 50, 5, -50, false, Up_Down_Button::Down, -50}));

TEST(UpDown, OnlyUserStepsFireAndTheEditFollowsSilently)
{
    Up_Down up_down;
    QLineEdit edit;
    QSignalSpy edited(&edit, &QLineEdit::textChanged);
    up_down.Set_Range(0, 100);
    up_down.Set_Associate(&edit);
    int clicks = 0;
    up_down.OnClick = [&](Up_Down_Button) { ++clicks; };

    up_down.Set_Position(42);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(edit.text(), "42");
    EXPECT_EQ(edited.count(), 0);

    QString text_seen_by_click;
    up_down.OnClick = [&](Up_Down_Button) {
        ++clicks;
        text_seen_by_click = edit.text();
    };
    up_down.Step(Up_Down_Button::Up);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit.text(), "43");
    EXPECT_EQ(edited.count(), 1);  // the edit's change handler ran, before OnClick
    EXPECT_EQ(text_seen_by_click, "43");

    up_down.Set_Position(500);
    EXPECT_EQ(up_down.Position(), 100);
}

// A value from outside that the range cannot hold shows as it is, marked, and
// is the up-down's value until a user step brings it into the range (the
// nearest end, never wrapping) or a position is set.
TEST(Up_Down_Outside_Range, Shows_The_Value_Marked_And_Steps_From_It_Into_The_Range)
{
    const struct {
        const char* what;
        int value;
        bool wrap;
        Up_Down_Button button;
        int stepped_to;
    } cases[] = {
        {"below, up", 1200, false, Up_Down_Button::Up, 3000},
        {"below, down", 1200, false, Up_Down_Button::Down, 3000},
        {"below, up, wrapping", 1200, true, Up_Down_Button::Up, 3000},
        {"above, down", 7450, false, Up_Down_Button::Down, 7000},
        {"above, up, wrapping", 7450, true, Up_Down_Button::Up, 7000},
        {"just below, a step lands inside", 2950, false, Up_Down_Button::Up, 3050},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit edit;
        Up_Down u;
        u.Set_Range(3000, 7000);
        u.Set_Increment(100);
        u.Set_Wrap(c.wrap);
        u.Set_Associate(&edit);
        int clicks = 0;
        u.OnClick = [&](Up_Down_Button) { ++clicks; };
        QSignalSpy edits(&edit, &QLineEdit::textChanged);

        u.Show_Value(c.value);
        EXPECT_EQ(edit.text(), QString::number(c.value));
        EXPECT_TRUE(edit.font().italic());
        EXPECT_EQ(edit.toolTip(), QStringLiteral("3000 .. 7000"));
        EXPECT_TRUE(u.Shows_Outside_Range());
        EXPECT_EQ(u.Value(), c.value);
        EXPECT_EQ(edits.count(), 0);
        EXPECT_EQ(clicks, 0);

        u.Step(c.button);
        EXPECT_EQ(u.Position(), c.stepped_to);
        EXPECT_EQ(u.Value(), c.stepped_to);
        EXPECT_EQ(edit.text(), QString::number(c.stepped_to));
        EXPECT_FALSE(edit.font().italic());
        EXPECT_TRUE(edit.toolTip().isEmpty());
        EXPECT_FALSE(u.Shows_Outside_Range());
        EXPECT_EQ(clicks, 1);
    }
}

// The value is read on another control (an edit showing it scaled, a digit
// display): the mark goes there, the range below its own hint, and the hint
// alone comes back once the value is inside the range.
TEST(Up_Down_Outside_Range, Is_Marked_On_The_Control_The_Value_Is_Read_On)
{
    QLineEdit shown;
    shown.setToolTip(QStringLiteral("Injector 1 factor"));
    Up_Down u;
    u.Set_Range(80, 120);
    u.Set_Shown_On(&shown);
    u.Show_Value(78);
    EXPECT_TRUE(shown.font().italic());
    EXPECT_EQ(shown.toolTip(), QStringLiteral("Injector 1 factor\n80 .. 120"));
    EXPECT_FALSE(u.font().italic());

    u.Step(Up_Down_Button::Up);
    EXPECT_EQ(u.Value(), 80);
    EXPECT_FALSE(shown.font().italic());
    EXPECT_EQ(shown.toolTip(), QStringLiteral("Injector 1 factor"));

    // Bound while a value outside is shown: the mark moves to it.
    u.Show_Value(125);
    QLineEdit other;
    u.Set_Shown_On(&other);
    EXPECT_FALSE(shown.font().italic());
    EXPECT_EQ(shown.toolTip(), QStringLiteral("Injector 1 factor"));
    EXPECT_TRUE(other.font().italic());
    EXPECT_EQ(other.toolTip(), QStringLiteral("80 .. 120"));
}

TEST(Up_Down_Outside_Range, A_Value_Inside_Or_A_Set_Position_Shows_Plain)
{
    QLineEdit edit;
    Up_Down u;
    u.Set_Range(3000, 7000);
    u.Set_Associate(&edit);
    u.Show_Value(4500);
    EXPECT_FALSE(u.Shows_Outside_Range());
    EXPECT_FALSE(edit.font().italic());
    EXPECT_EQ(edit.text(), QStringLiteral("4500"));

    u.Show_Value(1200);
    u.Set_Position(1200);  // a position is always inside the range
    EXPECT_FALSE(u.Shows_Outside_Range());
    EXPECT_FALSE(edit.font().italic());
    EXPECT_EQ(edit.text(), QStringLiteral("3000"));

    // A range widened to hold the shown value takes it as its position.
    u.Show_Value(1200);
    u.Set_Range(1000, 7000);
    EXPECT_FALSE(u.Shows_Outside_Range());
    EXPECT_EQ(u.Position(), 1200);
    EXPECT_EQ(edit.text(), QStringLiteral("1200"));
    EXPECT_FALSE(edit.font().italic());
}

// A caption too long for its room is never cut at both ends: it breaks onto
// two lines where they fit, else ends with an ellipsis; what it shows begins
// as the text does and fits the room.
TEST(Fitted_Caption, Long_Captions_Wrap_Or_End_With_An_Ellipsis)
{
    QFont font;
    font.setPixelSize(11);
    const QFontMetrics fm(font);
    const int line = fm.lineSpacing();
    const QString long_text = QStringLiteral("Empfangen vom Steuergerät");
    const int whole = fm.horizontalAdvance(long_text);
    const struct {
        const char* what;
        QString text;
        QSize room;
        int lines;        // lines shown
        bool ellipsis;    // the last line ends with one
    } cases[] = {
        {"fits", long_text, QSize(whole, line), 1, false},
        {"one line of room", long_text, QSize(whole * 2 / 3, line + 4), 1, true},
        {"two lines of room", long_text, QSize(whole * 2 / 3, 2 * line + 2), 2, false},
        {"two lines, the second too long", QStringLiteral("Daten senden an das Steuergerät"),
         QSize(fm.horizontalAdvance(QStringLiteral("Daten senden")) + 2, 2 * line + 2), 2, true},
        {"one long word", QStringLiteral("Steuergerätekonfiguration"), QSize(whole / 2, 2 * line + 2), 1, true},
        {"a mnemonic takes no room", QStringLiteral("&Empfangen"), QSize(fm.horizontalAdvance(QStringLiteral("Empfangen")), line), 1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = Fitted_Caption(c.text, font, c.room);
        const QStringList lines = shown.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.size(), c.lines) << shown.toStdString();
        EXPECT_EQ(lines.last().endsWith(QChar(0x2026)), c.ellipsis) << shown.toStdString();
        const QString plain = QString(c.text).remove(QLatin1Char('&'));
        EXPECT_TRUE(QString(shown).remove(QLatin1Char('&')).startsWith(plain.left(3))) << shown.toStdString();
        if (c.lines == 1 && !c.ellipsis) {
            EXPECT_EQ(shown, c.text);
        }
        for (const QString& l : lines)
            EXPECT_LE(fm.horizontalAdvance(QString(l).remove(QLatin1Char('&'))), c.room.width()) << l.toStdString();
        EXPECT_LE(fm.lineSpacing() * (lines.size() - 1) + fm.height(), c.room.height());
    }
}

// The speed button's text stays whole; what it shows is fitted to its size
// and follows a resize.
TEST(SpeedButton, ShowsALongCaptionFittedAndKeepsItsText)
{
    Speed_Button b;
    const QString text = QStringLiteral("Empfangen vom Steuergerät");
    b.setText(text);
    b.resize(QFontMetrics(b.font()).horizontalAdvance(text) * 2 / 3, QFontMetrics(b.font()).height() + 6);
    EXPECT_EQ(b.text(), text);
    EXPECT_TRUE(b.Shown_Caption().endsWith(QChar(0x2026))) << b.Shown_Caption().toStdString();
    EXPECT_TRUE(b.Shown_Caption().startsWith(QStringLiteral("Emp")));
    b.resize(QFontMetrics(b.font()).horizontalAdvance(text) + 20, b.height());
    EXPECT_EQ(b.Shown_Caption(), text);
}

TEST(SpeedButton, SettingDownFiresNothingAndAClickFiresAfterTheStateChanged)
{
    Speed_Button button;
    button.Set_Group_Index(3);
    bool down_seen = false;
    int clicks = 0;
    button.OnClick = [&] {
        ++clicks;
        down_seen = button.Down();
    };
    button.Set_Down(true);
    EXPECT_TRUE(button.Down());
    EXPECT_EQ(clicks, 0);
    button.Set_Down(false);
    button.click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(down_seen);
}

TEST(SpeedButton, AGroupIsExclusiveAndItsDownButtonStaysDownUnlessAllUpIsAllowed)
{
    QWidget parent;
    Speed_Button a(&parent), b(&parent), other_group(&parent);
    a.Set_Group_Index(5);
    b.Set_Group_Index(5);
    other_group.Set_Group_Index(6);
    int clicks = 0;
    a.OnClick = [&] { ++clicks; };

    other_group.Set_Down(true);
    a.click();
    EXPECT_TRUE(a.Down());
    b.click();
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down());
    EXPECT_TRUE(other_group.Down());

    a.Set_Down(true);
    EXPECT_FALSE(b.Down());
    a.click();  // clicking the down button of an exclusive group changes nothing
    EXPECT_TRUE(a.Down());
    EXPECT_EQ(clicks, 1);

    a.Set_Allow_All_Up(true);
    a.click();
    EXPECT_FALSE(a.Down());
    EXPECT_EQ(clicks, 2);
}

TEST(ColourValue, RedSitsInTheLowByte)
{
    EXPECT_EQ(Colour_From_Value(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(Colour_From_Value(0xFFFF00), QColor(0, 255, 255));
    EXPECT_EQ(Colour_To_Value(QColor(0, 128, 0)), 0x008000u);
}

}  // namespace

// A panel shows the colour it was given over all of its ground, inside its
// bevel too; given none it shows the palette's ground again, and a panel that
// leaves its ground to its parent shows no colour of its own.
TEST(Panel, ShowsItsColourOverItsGroundAndThePalettesWithoutOne)
{
    QWidget parent;
    QPalette ground = parent.palette();
    ground.setColor(QPalette::Window, QColor(30, 60, 90));
    parent.setPalette(ground);
    parent.setAutoFillBackground(true);
    parent.resize(200, 60);
    auto* panel = new Panel_Control(&parent);
    panel->Set_Bevel(Panel_Control::Bevel::Lowered);
    panel->setGeometry(10, 10, 80, 30);
    const auto middle = [&] { return parent.grab().toImage().pixelColor(50, 25); };
    const QColor palette_ground = panel->palette().color(QPalette::Window);

    for (const QColor& colour : {QColor(0, 255, 0), QColor(0, 128, 0), QColor(0, 0, 255)}) {
        panel->Set_Colour(colour);
        EXPECT_EQ(panel->Colour(), colour);
        EXPECT_EQ(middle(), colour);
    }
    panel->Set_Colour(QColor());
    EXPECT_EQ(middle(), palette_ground);

    panel->Set_Colour(QColor(255, 0, 0));
    panel->setAutoFillBackground(false);
    EXPECT_EQ(middle(), QColor(30, 60, 90));
}


// A lamp's new colour and a read-out's new number repaint inside the bevel
// alone, and what the screen then shows is the panel drawn whole, bevel and
// all: in every bevel, with a number, with text that is no number and with
// none.
TEST(Panel, ANewColourOrNumberRepaintsInsideTheBevelAndTheScreenShowsThePanelWhole)
{
    QWidget window;
    window.resize(160, 60);
    auto* panel = new Panel_Control(&window);
    panel->setGeometry(20, 12, 90, 28);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto on_screen = [&] { return test_support::On_Screen(panel); };
    test_support::Paint_Regions paints(panel);
    qApp->installEventFilter(&paints);
    const QColor colours[] = {QColor(0, 255, 0), QColor(0, 128, 0), QColor(200, 30, 30)};
    const QString texts[] = {QString(), QStringLiteral("2437"), QStringLiteral("Engine off")};
    for (const Panel_Control::Bevel bevel :
         {Panel_Control::Bevel::Raised, Panel_Control::Bevel::Lowered, Panel_Control::Bevel::None})
        for (const QString& text : texts) {
            panel->Set_Bevel(bevel);
            panel->setText(text);
            panel->Set_Colour(QColor(30, 30, 90));
            // Until a stretch passes with no paint: the new bevel is painted
            // before anything is counted.
            for (int i = 0; i < 100; ++i) {
                const std::size_t was = paints.regions.size();
                QTest::qWait(30);
                if (paints.regions.size() == was)
                    break;
            }
            for (const QColor& colour : colours) {
                SCOPED_TRACE(text.toStdString() + " bevel " + std::to_string(static_cast<int>(bevel)) + " "
                             + colour.name().toStdString());
                const std::size_t before = paints.regions.size();
                panel->Set_Colour(colour);
                if (!text.isEmpty())
                    panel->setText(text == QStringLiteral("2437") ? QStringLiteral("2%1").arg(colour.green())
                                                                  : text + QLatin1Char(' '));
                ASSERT_TRUE(QTest::qWaitFor([&] { return paints.regions.size() > before; }, 5000));
                QCoreApplication::processEvents();
                for (std::size_t i = before; i < paints.regions.size(); ++i)
                    EXPECT_TRUE(panel->contentsRect().contains(paints.regions[i].boundingRect()))
                        << "painted outside the bevel";
                EXPECT_EQ(on_screen(), panel->grab().toImage().convertToFormat(QImage::Format_RGB32));
            }
        }
    qApp->removeEventFilter(&paints);
}

namespace {

// A panel as it drew before numbers were drawn from their glyphs: its colour,
// then the label's own frame and text.
class Label_Drawn_Panel : public QLabel {
public:
    QColor colour;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (colour.isValid() && autoFillBackground())
            QPainter(this).fillRect(rect(), colour);
        QLabel::paintEvent(event);
    }
};

}  // namespace

// A read-out's number drawn from its glyphs is the picture the label itself
// draws, to the pixel: in every alignment, bevel, font and size a read-out
// has, a number wider than its panel and text that is no number (drawn by
// the label) too; and numbers that fit their panels do take the glyphs' way.
TEST(Panel, NumbersDrawnFromTheirGlyphsAreTheLabelsOwnPicture)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont small = QApplication::font();
    small.setPixelSize(9);
    QFont big = bold;
    big.setPixelSize(23);
    QFont read_out = bold;
    read_out.setPixelSize(15);
    const QString texts[] = {QStringLiteral("2437"), QStringLiteral("0.87"), QStringLiteral("-5.3"),
                             QStringLiteral("13,87"), QStringLiteral("1 234"), QStringLiteral("3:05"),
                             QStringLiteral("+12 "), QStringLiteral("123456789012"), QStringLiteral("Engine off"),
                             QStringLiteral("4.7 ms"), QString()};
    const Qt::Alignment alignments[] = {Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter,
                                        Qt::AlignLeft | Qt::AlignTop, Qt::AlignHCenter | Qt::AlignBottom};
    const Panel_Control::Bevel bevels[] = {Panel_Control::Bevel::Lowered, Panel_Control::Bevel::Raised,
                                           Panel_Control::Bevel::None};
    const QSize sizes[] = {QSize(61, 22), QSize(100, 31), QSize(37, 15)};
    Panel_Control panel;
    Label_Drawn_Panel label;
    panel.Set_Colour(QColor(12, 14, 17));
    label.colour = QColor(12, 14, 17);
    label.setAutoFillBackground(true);
    QPalette ink = panel.palette();
    ink.setColor(QPalette::WindowText, QColor(96, 168, 255));
    panel.setPalette(ink);
    label.setPalette(ink);
    int cases = 0, fitting = 0;
    for (const QFont& font : {QApplication::font(), small, read_out, big})
        for (const Qt::Alignment alignment : alignments)
            for (const Panel_Control::Bevel bevel : bevels)
                for (const QSize& size : sizes) {
                    panel.setFont(font);
                    label.setFont(font);
                    panel.setAlignment(alignment);
                    label.setAlignment(alignment);
                    panel.Set_Bevel(bevel);
                    label.setFrameStyle(panel.frameStyle());
                    panel.resize(size);
                    label.resize(size);
                    for (const QString& text : texts) {
                        panel.setText(text);
                        label.setText(text);
                        const long before = panel.Numbers_From_Glyphs();
                        const QImage drawn = panel.grab().toImage();
                        ASSERT_EQ(drawn, label.grab().toImage())
                            << text.toStdString() << " in " << font.pixelSize() << " px, aligned " << alignment
                            << ", bevel " << static_cast<int>(bevel) << ", " << size.width() << "x" << size.height();
                        // A short number in a panel roomy enough for it in every alignment.
                        const bool fits = size == QSize(100, 31) && font.pixelSize() <= 15;
                        if (fits && (text.startsWith(QLatin1Char('2')) || text.startsWith(QLatin1Char('0')))) {
                            ++fitting;
                            cases += panel.Numbers_From_Glyphs() > before;
                        }
                    }
                }
    EXPECT_EQ(cases, fitting) << "numbers drawn from their glyphs";
    EXPECT_EQ(fitting, 3 * 4 * 3 * 2);
}

// The glyphs' way follows every change of the look that moves or colours the
// text, and yields to the label wherever it could not show the label's own
// picture: margins and frame widths changed without a resize, a font cache
// let go while a panel still shows its font, an application style sheet
// that colours by state, and numbers wider than their panel (where two
// texts of one width need not start alike).
TEST(Panel, NumbersFromGlyphsFollowTheLookAndYieldWhereTheyCannotMatch)
{
    Panel_Control panel;
    Label_Drawn_Panel label;
    panel.Set_Colour(QColor(12, 14, 17));
    label.colour = QColor(12, 14, 17);
    label.setAutoFillBackground(true);
    label.setFrameStyle(panel.frameStyle());
    label.setAlignment(panel.alignment());
    const auto both = [&](const std::function<void(QLabel&)>& change) {
        change(panel);
        change(label);
    };
    const auto same = [&](const char* after) {
        EXPECT_EQ(panel.grab().toImage(), label.grab().toImage()) << after;
    };
    both([](QLabel& l) {
        l.resize(80, 24);
        l.setText(QStringLiteral("12.34"));
    });
    same("at first");
    both([](QLabel& l) { l.setContentsMargins(10, 0, 0, 0); });
    same("the contents' margins changed");
    both([](QLabel& l) { l.setLineWidth(4); });
    same("the frame's width changed");
    both([](QLabel& l) { l.setText(QStringLiteral("56.78")); });
    same("the next value");

    // Many fonts since: the one the panel shows is no longer in the cache.
    for (int px = 20; px < 60; ++px) {
        Panel_Control other;
        QFont font = QApplication::font();
        font.setPixelSize(px);
        other.setFont(font);
        other.resize(200, 60);
        other.setText(QStringLiteral("1"));
        (void)other.grab();
    }
    both([](QLabel& l) { l.setText(QStringLiteral("90.12")); });
    same("after many other fonts");

    qApp->setStyleSheet(QStringLiteral("QLabel:hover { color: red; }"));
    both([](QLabel& l) { l.setAttribute(Qt::WA_UnderMouse, true); });
    same("hovered, under an application style sheet");
    both([](QLabel& l) { l.setAttribute(Qt::WA_UnderMouse, false); });
    qApp->setStyleSheet(QString());

    // Wider than the panel, centred: each drawn as the label draws it.
    QFont condensed(QStringLiteral("DejaVu Sans Condensed"));
    condensed.setPointSizeF(15.5);
    both([&](QLabel& l) {
        l.setContentsMargins(0, 0, 0, 0);
        l.setLineWidth(1);
        l.setFont(condensed);
        l.setAlignment(Qt::AlignCenter);
        l.resize(23, 13);
    });
    for (const char* text : {"9.8", ".89", "1234", "-0.5"}) {
        both([&](QLabel& l) { l.setText(QString::fromLatin1(text)); });
        const long before = panel.Numbers_From_Glyphs();
        same(text);
        EXPECT_EQ(panel.Numbers_From_Glyphs(), before) << text << " is wider than its panel";
    }
}
