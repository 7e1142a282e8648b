// Texts that were cut where they are drawn: the simulator's captions, the
// start panel's title and logo behind its buttons, the port's name on the
// Settings page, and the buttons' and tabs' captions in a language with
// longer words, at the design size and maximised at the largest scale.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <functional>
#include <utility>
#include <vector>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "frame/rescale.h"
#include "frame/views/fitted_captions.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/frame_controls.h"
#include "frame/views/pages/stg_page.h"
#include "main_window_fixture.h"
#include "platform/views/vcl_controls.h"
#include "support/qt_wait.h"
#include "support/text_fit.h"
#include "workshop/form_sim.h"
#include "workshop/main_window.h"
#include "workshop/new_car_panel.h"
#include "workshop/wizard_window.h"
#include "config/views/wizard_steps.h"

namespace {

using test_support::Wait_Until;

class Cut_Texts : public Main_Window_Test {
protected:
    // Without the start panel unless asked, at the design size.
    TForm_ZelmarGAS& Start_Shown(bool panel)
    {
        Write_File(QStringLiteral("ZelmarGAS.ini"),
                   QByteArrayLiteral("Full_Screen        False {}\r\nShow_New_Car       ") + (panel ? "False" : "True")
                       + " {}\r\n");
        TForm_ZelmarGAS& w = Start();
        Show(w);
        return w;
    }

    // The start panel's buttons, in the panel's coordinates.
    static std::vector<std::pair<const QWidget*, QRect>> Panel_Buttons(TForm_ZelmarGAS& w)
    {
        std::vector<std::pair<const QWidget*, QRect>> out;
        for (const QWidget* button : {static_cast<QWidget*>(w.Frame.Button_IN_New),
                                      static_cast<QWidget*>(w.Frame.Button_IN_No_New)})
            out.emplace_back(button, QRect(button->mapTo(w.Frame.Panel_New_Car, QPoint(0, 0)), button->size()));
        return out;
    }

    // The start panel checked at its own size, then with the window maximised.
    void At_Panel_Size_And_Maximised(TForm_ZelmarGAS& w, const std::function<void(const char*)>& check)
    {
        check("the panel's size");
        w.showMaximized();
        ASSERT_TRUE(Wait_Until([&] { return w.isMaximized(); }, 5000));
        test_support::Pump_Events(50);
        check("maximised");
    }

    // Maximised on the screen larger than the largest scale.
    bool Largest(TForm_ZelmarGAS& w)
    {
        QScreen* large = QGuiApplication::screens().last();
        w.setScreen(large);
        w.move(large->geometry().topLeft());
        w.showMaximized();
        const QSize largest(Frame_Client_Width * Rescale_Max_Ratio, Frame_Client_Height * Rescale_Max_Ratio);
        return Wait_Until([&] { return w.Panel_ZelmarGAS->size() == largest; }, 5000);
    }
};

TEST_F(Cut_Texts, The_Simulators_Captions_Fit_And_Lie_Under_Nothing)
{
    TForm_ZelmarGAS& w = Start_Shown(false);
    Sim_Window_Create(&w, [] {});
    ASSERT_NE(Form_Sim, nullptr);
    Form_Sim->show();
    ASSERT_TRUE(Wait_Until([] { return Form_Sim->isVisible(); }, 2000));
    const std::vector<Text_Misfit> misfits = Text_Misfits(Form_Sim);
    EXPECT_TRUE(misfits.empty()) << Describe(misfits).toStdString();
    // Neighbouring captions do not reach into each other.
    const QList<QLabel*> captions = Form_Sim->findChildren<QLabel*>();
    for (const QLabel* a : captions)
        for (const QLabel* b : captions)
            if (a != b && a->y() == b->y()) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " and " << b->objectName().toStdString();
            }
    Sim_Window_Destroy();
}

// The logo stretches over the panel; its title lies clear of the buttons,
// on the window at its panel's size and maximised.
TEST_F(Cut_Texts, The_Start_Panels_Title_Lies_Clear_Of_Its_Buttons)
{
    TForm_ZelmarGAS& w = Start_Shown(true);
    ASSERT_TRUE(w.New_Car_Panel_Shown());
    At_Panel_Size_And_Maximised(w, [&](const char* when) {
        const QImage& picture = w.Frame.Image_New_Car->Picture();
        const QRectF title = New_Car_Title_Rect(picture.width(), picture.height());
        const qreal sx = qreal(w.Frame.Image_New_Car->width()) / picture.width();
        const qreal sy = qreal(w.Frame.Image_New_Car->height()) / picture.height();
        const QRect shown = QRectF(title.x() * sx, title.y() * sy, title.width() * sx, title.height() * sy).toAlignedRect();
        for (const auto& [button, at] : Panel_Buttons(w))
            EXPECT_FALSE(at.intersects(shown)) << when << ": " << button->objectName().toStdString();
        // The name itself fits the title's place in the picture.
        const QFontMetricsF fm(New_Car_Title_Font(picture.height()));
        EXPECT_LE(fm.height(), title.height()) << when;
        EXPECT_LE(fm.horizontalAdvance(QStringLiteral("ZelmarGAS")), title.width()) << when;
    });
}

// Under the buttons the logo shows only its sky: the flame (warm, red above
// blue) lies where the buttons leave it in sight, at the panel's size and
// maximised.
TEST_F(Cut_Texts, The_Start_Panels_Logo_Lies_Clear_Of_Its_Buttons)
{
    TForm_ZelmarGAS& w = Start_Shown(true);
    ASSERT_TRUE(w.New_Car_Panel_Shown());
    At_Panel_Size_And_Maximised(w, [&](const char* when) {
        const QImage& picture = w.Frame.Image_New_Car->Picture();
        const qreal sx = qreal(picture.width()) / w.Frame.Image_New_Car->width();
        const qreal sy = qreal(picture.height()) / w.Frame.Image_New_Car->height();
        int warm_in_sight = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                warm_in_sight += QColor(picture.pixel(x, y)).red() > QColor(picture.pixel(x, y)).blue() + 40;
        ASSERT_GT(warm_in_sight, 0) << when << ": the logo has no flame to look for";
        for (const auto& [button, at] : Panel_Buttons(w)) {
            const QRect under = QRectF(at.x() * sx, at.y() * sy, at.width() * sx, at.height() * sy).toAlignedRect()
                                    .intersected(picture.rect());
            int warm = 0;
            for (int y = under.top(); y <= under.bottom(); ++y)
                for (int x = under.left(); x <= under.right(); ++x) {
                    const QColor c(picture.pixel(x, y));
                    warm += c.red() > c.blue() + 40;
                }
            EXPECT_EQ(warm, 0) << when << ": flame pixels behind " << button->objectName().toStdString();
        }
    });
}

// The preheating caption, the longest of its group and beside a check box,
// ends a clear gap (two average characters) before its value edit, on the
// Configuration page and in the step-by-step window, at the design size and
// at the largest scale.
TEST_F(Cut_Texts, The_Preheating_Caption_Ends_Clear_Of_Its_Edit)
{
    TForm_ZelmarGAS& w = Start_Shown(false);
    ASSERT_NE(Form_ZK_Input, nullptr);
    auto check = [](const char* where, const QLabel* label, const QWidget* edit) {
        ASSERT_TRUE(label && edit) << where;
        const QFontMetrics fm(label->font());
        const int text_end = label->mapTo(label->window(), QPoint(0, 0)).x() + fm.horizontalAdvance(label->text());
        const int edit_left = edit->mapTo(edit->window(), QPoint(0, 0)).x();
        EXPECT_GE(edit_left - text_end, 2 * fm.averageCharWidth())
            << where << ": \"" << label->text().toStdString() << "\" ends " << edit_left - text_end
            << " px before its edit";
    };
    auto both = [&](const char* when) {
        SCOPED_TRACE(when);
        check("Configuration page", w.CFG.Label_CFG_PG_Preheating, w.CFG.Edit_CFG_PG_Preheating);
        const Wizard_Steps_View* steps = Form_ZK_Input->Steps;
        check("step-by-step window", steps->Label_CFG_PG_Preheating, steps->Edit_CFG_PG_Preheating);
    };
    both("design size");
    ASSERT_TRUE(Largest(w));
    both("largest scale");
}

// Port names as the port list gives them: serial adapters, Bluetooth, and a
// pseudo-terminal linked under a name of its own.
TEST_F(Cut_Texts, The_Settings_Pages_Port_Name_Shows_Whole)
{
    TForm_ZelmarGAS& w = Start_Shown(false);
    w.Show_Page(6);
    QLineEdit* edit = w.STG.Edit_Port_Name;
    auto room = [&] {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        const QMargins margins = edit->textMargins();
        return contents.width() - margins.left() - margins.right() - 4;  // the edit's own side margins
    };
    auto check = [&](const char* when) {
        for (const char* name : {"COM1", "/dev/ttyUSB10", "/dev/rfcomm10", "/dev/ttyAMA10", "/tmp/ecu/ttyV10"}) {
            edit->setText(QString::fromLatin1(name));
            const int needed = QFontMetrics(edit->font()).horizontalAdvance(edit->text());
            EXPECT_LE(needed, room()) << when << ": " << name;
        }
        const std::vector<Text_Misfit> misfits = Text_Misfits(w.STG.GroupBox_Setup_Ports);
        EXPECT_TRUE(misfits.empty()) << when << ": " << Describe(misfits).toStdString();
    };
    check("design size");
    ASSERT_TRUE(Largest(w));
    check("largest scale");
}

// German-like captions, longer than the English ones; the first tabs and
// the last stay untranslated.
const char Long_Captions[] =
    "ZelmarGAS: Deutsch\r\n"
    "Button_CFG_Receiv      Empfangen vom Steuergerät\r\n"
    "Button_CFG_Transmitt      Senden an das Steuergerät\r\n"
    "Button_CFG_Load      Konfiguration aus Datei laden\r\n"
    "Button_CFG_Save      Konfiguration in Datei speichern\r\n"
    "Button_CLB_Receiv      Empfangen vom Steuergerät\r\n"
    "Button_CLB_Transmitt      Senden an das Steuergerät\r\n"
    "Button_CLB_Default      Werkseinstellungen wiederherstellen\r\n"
    "TabSheet_Calibration      Kalibrierung\r\n"
    "TabSheet_Oscilloscope      Oszilloskop\r\n"
    "TabSheet_AutoCalibration      Automatische Kalibrierung der Einspritzdüsen\r\n"
    "TabSheet_Errors      Fehlerspeicher und Diagnosemeldungen\r\n"
    "TabSheet_Settings      Einstellungen\r\n";

// A caption too long for its button wraps onto two lines or ends with an
// ellipsis, beginning as the text does (never cut at both ends), and the
// button draws what it shows; a tab whose caption fits its share of the bar
// keeps it whole, only the longest give up room, and every tab stays in
// sight; at the design size and maximised at the largest scale.
TEST_F(Cut_Texts, Long_Captions_Wrap_Or_End_With_An_Ellipsis_And_Short_Tabs_Stay_Whole)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Language"))));
    Write_File(QStringLiteral("Language/Deutsch.lng"), QByteArray(Long_Captions));
    Write_File(QStringLiteral("ZelmarGAS.ini"),
               "Full_Screen        False {}\r\nShow_New_Car       True {}\r\nLanguage           Deutsch {}\r\n");
    TForm_ZelmarGAS& w = Start();
    Show(w);
    ASSERT_EQ(w.CFG.Button_CFG_Receiv->text(), QStringLiteral("Empfangen vom Steuergerät"));

    // Drawn as it shows: the same picture as with the shown caption for its text.
    auto drawn_as_shown = [](QAbstractButton* button, const QString& shown) {
        const QString text = button->text();
        const QImage as_is = button->grab().toImage();
        button->setText(shown);
        const QImage plain = button->grab().toImage();
        button->setText(text);
        return as_is == plain;
    };
    auto check_button = [&](QAbstractButton* button, const QString& shown) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QString text = button->text();
        const QStringList lines = shown.split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.size() == 2 || shown.endsWith(QChar(0x2026)) || shown == text) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(text.section(QLatin1Char(' '), 0, 0).left(3))) << shown.toStdString();
        EXPECT_TRUE(drawn_as_shown(button, shown)) << shown.toStdString();
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        w.Show_Page(1);
        test_support::Pump_Events(20);
        int cut = 0;
        for (Speed_Button* b : {w.CFG.Button_CFG_Receiv, w.CFG.Button_CFG_Transmitt, w.CFG.Button_CFG_Load,
                                w.CFG.Button_CFG_Save}) {
            check_button(b, b->Shown_Caption());
            cut += b->Shown_Caption() != b->text();
        }
        w.Show_Page(2);
        test_support::Pump_Events(20);
        for (QPushButton* b : {w.CLB.Button_CLB_Receiv, w.CLB.Button_CLB_Transmitt, w.CLB.Button_CLB_Default}) {
            check_button(b, Shown_Push_Button_Caption(*b));
            cut += Shown_Push_Button_Caption(*b) != b->text();
        }
        EXPECT_GT(cut, 0) << "no caption was too long to test";

        const QTabBar* bar = w.PageControl_ZelmarGAS->tabBar();
        const QFontMetrics fm(bar->font());
        int widest_whole = 0;
        int narrowest_cut = 1 << 20;
        for (int i = 0; i < bar->count(); ++i) {
            const QRect r = bar->tabRect(i);
            const bool whole = fm.horizontalAdvance(bar->tabText(i)) <= r.width() - 8;
            (whole ? widest_whole : narrowest_cut) =
                whole ? std::max(widest_whole, r.width()) : std::min(narrowest_cut, r.width());
            EXPECT_LE(bar->mapTo(w.PageControl_ZelmarGAS, r.topRight()).x(), w.PageControl_ZelmarGAS->width())
                << "tab " << i + 1 << " out of sight";
        }
        for (const int i : {0, 2, 3, 7})  // short, translated or not
            EXPECT_LE(fm.horizontalAdvance(bar->tabText(i)), bar->tabRect(i).width() - 8)
                << bar->tabText(i).toStdString();
        // A tab is cut only where it is no narrower than the widest whole tab.
        if (narrowest_cut < (1 << 20)) {
            EXPECT_GE(narrowest_cut + 1, widest_whole);
        }
    };
    check("design size");
    ASSERT_TRUE(Largest(w));
    check("largest scale");
}

}  // namespace
