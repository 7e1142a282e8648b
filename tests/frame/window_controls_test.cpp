// Controls found by name, per window: two windows of one program carry
// controls of the same name side by side (the installer's main window and its
// message, RPM and injection windows), and shared code finds each on the
// window it serves.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "config/views/calibration_handlers.h"
#include "config/views/cfg_help_panel.h"
#include "frame/english_text.h"
#include "frame/settings.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "shell/views/language_apply.h"
#include "frame/views/window_controls.h"
#include "platform/views/vcl_controls.h"

namespace {

// A window of the installer's kind: top level, named, with named controls.
std::unique_ptr<QWidget> Window(const char* name)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QLatin1String(name));
    return window;
}

template <class T = QLabel>
T* Control(QWidget* parent, const char* name)
{
    auto* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

class Window_Controls : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (QWidget* window : Control_Windows())
            Unregister_Control_Window(window);
    }
};

TEST_F(Window_Controls, Two_Windows_Carry_Controls_Of_One_Name_And_Each_Finds_Its_Own)
{
    // The installer's pairs: the main window's message label, dial and RPM
    // panel against the message, RPM and injection windows' own.
    auto main = Window("TForm_DrovaGAS");
    QWidget* message_panel = Control<QWidget>(main.get(), "Panel_Msg");
    QLabel* main_msg = Control(message_panel, "Label_MSG");
    QWidget* main_dial = Control<Image_Control>(main.get(), "Image_RPM");
    auto msg = Window("TForm_MSG");
    QLabel* msg_label = Control(msg.get(), "Label_MSG");
    auto rpm = Window("TForm_RPM");
    QWidget* rpm_dial = Control<Image_Control>(rpm.get(), "Image_RPM");
    QLabel* rpm_sensitiv = Control(rpm.get(), "Label_RPM_Sensitiv");
    auto rpm_set = Window("TForm_RPM_set");
    QWidget* rpm_set_panel = Control<QWidget>(rpm_set.get(), "Panel_RPM_set");
    QLabel* rpm_set_sensitiv = Control(rpm_set_panel, "Label_RPM_Sensitiv");
    auto injection = Window("TForm_Injection_Set");
    QWidget* injection_panel = Control<QWidget>(injection.get(), "Panel_RPM_set");
    QLabel* injection_msg = Control(injection_panel, "Label_Msg");
    for (QWidget* window : {main.get(), msg.get(), rpm.get(), rpm_set.get(), injection.get()})
        Register_Control_Window(window);

    const struct {
        QWidget* on;
        const char* name;
        QWidget* found;
    } cases[] = {
        {main.get(), "Label_MSG", main_msg},
        {message_panel, "Label_MSG", main_msg},  // any widget of the window finds the window's
        {msg.get(), "Label_MSG", msg_label},
        {main.get(), "Image_RPM", main_dial},
        {rpm.get(), "Image_RPM", rpm_dial},
        {rpm_sensitiv, "Image_RPM", rpm_dial},
        {rpm.get(), "Label_RPM_Sensitiv", rpm_sensitiv},
        {rpm_set.get(), "Label_RPM_Sensitiv", rpm_set_sensitiv},
        {rpm_set.get(), "Panel_RPM_set", rpm_set_panel},
        {injection.get(), "Panel_RPM_set", injection_panel},
        {injection.get(), "Label_Msg", injection_msg},
        {injection.get(), "Label_MSG", nullptr},  // the other spelling is another window's
        {msg.get(), "Label_Msg", nullptr},
        {main.get(), "Panel_RPM_set", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on->objectName().toStdString() + " " + c.name);
        EXPECT_EQ(Window_Control(c.on, QLatin1String(c.name)), c.found);
    }
    EXPECT_EQ(Control_Window_Of(rpm_set_sensitiv), rpm_set.get());
    EXPECT_EQ(Control_Window_Of(main_msg), main.get());
    // A table applied by name reaches each window's own, in window order.
    EXPECT_EQ(Controls_Named(QStringLiteral("Label_MSG")), (QList<QWidget*>{main_msg, msg_label}));
    EXPECT_EQ(Controls_Named(QStringLiteral("Panel_RPM_set")), (QList<QWidget*>{rpm_set_panel, injection_panel}));
    // The names are unique on each window, whatever the other windows carry.
    for (QWidget* window : Control_Windows())
        EXPECT_TRUE(Window_Control_Duplicates(window).isEmpty()) << window->objectName().toStdString();
}

TEST_F(Window_Controls, Names_Must_Be_Unique_On_Each_Window_In_Any_Letter_Case)
{
    // The language files look their keys up upper-cased: two spellings on one
    // window would take one text.
    auto window = Window("TForm_Injection_Set");
    Control(window.get(), "Label_Msg");
    Control(window.get(), "Label_MSG");
    Control(window.get(), "Button_Continue");
    QWidget* panel = Control<QWidget>(window.get(), "Panel_RPM_set");
    Control<QPushButton>(panel, "Button_Continue");
    Register_Control_Window(window.get());
    EXPECT_EQ(Window_Control_Duplicates(window.get()), (QStringList{QStringLiteral("Label_MSG"), QStringLiteral("Button_Continue")}));
    EXPECT_EQ(Control_Name_Clashes(window.get()), Window_Control_Duplicates(window.get()));

    // The same names on two windows clash nowhere.
    auto first = Window("TForm_MSG");
    Control(first.get(), "Label_MSG");
    auto second = Window("TForm_Injection_Set");
    Control(second.get(), "Label_Msg");
    EXPECT_TRUE(Control_Name_Clashes(first.get()).isEmpty());
    EXPECT_TRUE(Control_Name_Clashes(second.get()).isEmpty());
}

TEST_F(Window_Controls, A_Window_Made_As_A_Child_Keeps_Its_Controls_To_Itself)
{
    auto main = Window("TForm_DrovaGAS");
    QLabel* main_msg = Control(main.get(), "Label_MSG");
    auto* popup = new QWidget(main.get(), Qt::Window);
    popup->setObjectName(QStringLiteral("Form_MSG"));
    QLabel* popup_msg = Control(popup, "Label_MSG");
    Control(popup, "Label_MSG_Close");
    Register_Control_Window(main.get());
    EXPECT_TRUE(Window_Control_Duplicates(main.get()).isEmpty());
    EXPECT_EQ(Window_Control(main.get(), QStringLiteral("Label_MSG")), main_msg);
    EXPECT_EQ(Window_Control(main.get(), QStringLiteral("Label_MSG_Close")), nullptr);
    EXPECT_EQ(Window_Control(popup_msg, QStringLiteral("Label_MSG")), nullptr);  // not indexed itself

    Register_Control_Window(popup);
    EXPECT_EQ(Window_Control(popup_msg, QStringLiteral("Label_MSG")), popup_msg);
    EXPECT_EQ(Control_Window_Of(popup_msg), popup);
}

TEST_F(Window_Controls, A_Window_That_Goes_Leaves_The_Index_And_Another_Window_Keeps_Its_Own)
{
    auto main = Window("TForm_DrovaGAS");
    QLabel* main_msg = Control(main.get(), "Label_MSG");
    auto msg = Window("TForm_MSG");
    Control(msg.get(), "Label_MSG");
    Register_Control_Window(main.get());
    Register_Control_Window(msg.get());
    msg.reset();
    EXPECT_EQ(Control_Windows(), QList<QWidget*>{main.get()});
    EXPECT_EQ(Controls_Named(QStringLiteral("Label_MSG")), QList<QWidget*>{main_msg});

    // A control made after the window was indexed is found once it is indexed again.
    QLabel* later = Control(main.get(), "Label_Msg_Data1");
    EXPECT_EQ(Window_Control(main.get(), QStringLiteral("Label_Msg_Data1")), nullptr);
    Register_Control_Window(main.get());
    EXPECT_EQ(Window_Control(main.get(), QStringLiteral("Label_Msg_Data1")), later);
    EXPECT_EQ(Control_Windows(), QList<QWidget*>{main.get()});
}

TEST_F(Window_Controls, Texts_By_Language_Key_Reach_Every_Windows_Controls)
{
    // The English table's texts: no language file is read.
    Settings_Class* saved = Settings;
    Settings = nullptr;
    auto cfg = Window("TForm_CFG");
    auto osc = Window("TForm_OSC");
    QList<QLabel*> keyed, suffixed, beside_box;
    for (QWidget* window : {cfg.get(), osc.get()}) {
        keyed << Control(window, "Label_CFG_Inject_Delay");
        suffixed << Control(window, "Label_CFG_PG_Temper");
        Control<QCheckBox>(window, "CheckBox_OSC_RPM");
        beside_box << Control(window, "Label_OSC_RPM");
        Register_Control_Window(window);
    }
    QLabel* message = Control(osc.get(), "Label_MSG");
    message->setText(QStringLiteral("Engine off"));

    Lang_Windows_Captions();
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(keyed[n]->text(), English_Text(QStringLiteral("Label_CFG_Inject_Delay")));
        EXPECT_EQ(suffixed[n]->text(), English_Text(QStringLiteral("Label_CFG_PG_Temper")) + QStringLiteral(" >"));
        EXPECT_EQ(beside_box[n]->text(), English_Text(QStringLiteral("CheckBox_OSC_RPM")));
    }
    EXPECT_EQ(message->text(), QStringLiteral("Engine off"));  // no key of that name: the window's own text stays
    Settings = saved;
}

// The Configuration page on a window of its own (the installer's TForm_CFG),
// beside a main window that carries labels of the same names.
class Page_On_Its_Own_Window : public Window_Controls {
protected:
    void SetUp() override
    {
        main = Window("TForm_DrovaGAS");
        cfg = Window("TForm_CFG");
        auto* sheet = Control<QWidget>(cfg.get(), "Panel_CFG");
        sheet->resize(772, 426);
        Cfg_Page_Build(sheet, view);
        View_CFG = &view;
    }
    void TearDown() override
    {
        View_CFG = nullptr;
        CFG_Help_Reset();
        Window_Controls::TearDown();
    }

    std::unique_ptr<QWidget> main;
    std::unique_ptr<QWidget> cfg;
    Cfg_View view;
};

TEST_F(Page_On_Its_Own_Window, The_Help_Panel_Marks_The_Label_On_The_Pages_Window)
{
    const CFG_Hover_Row* row = nullptr;
    for (const CFG_Hover_Row& candidate : CFG_Hover_Rows())
        if (candidate.Label) {
            row = &candidate;
            break;
        }
    ASSERT_NE(row, nullptr);
    QLabel* decoy = Control(main.get(), row->Label);
    Register_Control_Window(main.get());
    Register_Control_Window(cfg.get());
    Bind_Configuration_Help();

    auto* label = Window_Control_As<QLabel>(cfg.get(), QLatin1String(row->Label));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(CFG_Help_Hover(QLatin1String(row->Handler)));
    EXPECT_TRUE(CFG_Help_Marked(label));
    EXPECT_FALSE(CFG_Help_Marked(decoy));
    CFG_Help_Unmark();
    EXPECT_FALSE(CFG_Help_Marked(label));
}

// The installer's calibration window: its container carries the name of the
// workshop's live-values panel, and its Calibration view has no live panel.
TEST_F(Window_Controls, The_Calibration_Handlers_Leave_A_Container_Of_The_Live_Panels_Name_Alone)
{
    auto window = Window("TForm_CLB");
    auto* container = Control<Panel_Control>(window.get(), "Panel_CLB");
    auto* sheet = Control<QWidget>(container, "Sheet_CLB");
    sheet->resize(772, 426);
    Clb_View view;
    Clb_Page_Create(sheet, view, false);
    Clb_Page_Place(sheet, view);
    ASSERT_EQ(view.Panel_CLB, nullptr);
    Register_Control_Window(window.get());
    ASSERT_EQ(Window_Control(window.get(), QStringLiteral("Panel_CLB")), container);
    window->show();
    View_CLB = &view;
    Bind_Calibration_Handlers();

    view.Button_CLB_Trace->click();
    EXPECT_FALSE(view.Panel_Trace->isHidden());
    view.Button_CLB_Mapa->click();
    EXPECT_FALSE(view.Panel_Map->isHidden());
    view.Button_CLB_Mapa->click();
    view.Button_CLB_Trace->click();
    EXPECT_TRUE(view.Panel_Trace->isHidden());
    EXPECT_TRUE(view.Panel_Map->isHidden());
    Lang_Windows_Captions();
    EXPECT_TRUE(container->isVisible());
    EXPECT_TRUE(container->text().isEmpty());
    View_CLB = nullptr;
}

}  // namespace
