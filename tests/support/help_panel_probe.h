#pragma once
// The Configuration page's help panel as a test sees it on any window that
// shows the page: the sections whose group is shown, a hover, the orange mark
// of the label that explains a control, and the checks that a window's keys
// and the panel's own steps share.

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

#include "config/views/cfg_help_panel.h"
#include "config/views/hints.h"
#include "frame/views/handler_families.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/cfg_page.h"
#include "platform/views/vcl_controls.h"
#include "support/qt_wait.h"

namespace test_support {

// The sections whose group box is shown.
inline std::vector<int> Shown_Groups()
{
    std::vector<int> topics;
    for (int topic = 1; topic <= 18; ++topic)
        if (!Cfg_Topic_Group(*View_CFG, topic)->isHidden())
            topics.push_back(topic);
    return topics;
}

inline void Hover(const char* name)
{
    QWidget* control = Main_Control(QLatin1String(name));
    ASSERT_NE(control, nullptr) << name;
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(control, &enter);
}

inline QLabel* Label(const char* name)
{
    return Main_Control_As<QLabel>(QLatin1String(name));
}

inline bool Orange(const QLabel* label)
{
    return CFG_Help_Marked(label) && label->autoFillBackground()
        && label->palette().color(QPalette::Window) == QColor(255, 198, 0);
}

// The page itself holding the focus in window w, as after a click on its
// empty space: the keys go to the window's own handling, no control's.
inline void Focus_The_Page(QWidget& w, QWidget* page)
{
    page->setFocusPolicy(Qt::StrongFocus);
    page->setFocus();
    EXPECT_TRUE(Wait_Until([&] { return w.focusWidget() == page; }));
}

// From the section in front, step after step until past either end: every
// section reached, in the order reached.
inline std::vector<int> Walk_Topics(const std::function<void()>& step)
{
    std::vector<int> reached{CFG_Help_Topic};
    for (int n = 0; n < 20; ++n) {
        step();
        if (CFG_Help_Topic != reached.back())
            reached.push_back(CFG_Help_Topic);
    }
    return reached;
}

// Up and down (a window's arrow keys, or the panel's own steps) walk each
// order and stop at its ends; the basic order never reaches the
// RPM-dependent section, either way.
inline void Expect_Steps_Walk_The_Order(const std::function<void()>& up, const std::function<void()>& down)
{
    CFG_Help_Set_Extended();
    up();  // at the first section: nothing
    EXPECT_EQ(CFG_Help_Topic, 4);
    EXPECT_EQ(Walk_Topics(down), CFG_Help_Extended_Order());
    EXPECT_EQ(CFG_Help_Topic, 17);  // the last one stays
    EXPECT_EQ(CFG_Help_Pos, 17);
    up();
    EXPECT_EQ(CFG_Help_Topic, 18);

    CFG_Help_Set_Basic();
    EXPECT_EQ(Walk_Topics(down), CFG_Help_Basic_Order());
    std::vector<int> back = Walk_Topics([&] {
        up();
        EXPECT_NE(CFG_Help_Topic, 14);
    });
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, CFG_Help_Basic_Order());
}

// The car number's edit focused in window w explains itself, and a key
// typed there marks its label again after a hover elsewhere took the mark.
inline void Expect_Car_Edit_Explains_Itself(QWidget& w)
{
    QTest::mouseClick(View_CFG->Label_CFG_16, Qt::LeftButton, {}, QPoint(2, 2));
    QLineEdit* number = View_CFG->Edit_Car_Num;
    number->setFocus();
    ASSERT_TRUE(Wait_Until([&] { return w.focusWidget() == number; }));
    EXPECT_TRUE(Orange(Label("Label_Car_Num")));
    EXPECT_EQ(View_CFG->Label_CFG_Help->text(), Control_Hint(Label("Label_Car_Num")));

    Hover("Button_CFG_User_New");
    EXPECT_FALSE(Orange(Label("Label_Car_Num")));
    QTest::keyClick(w.windowHandle(), Qt::Key_K);
    EXPECT_TRUE(Orange(Label("Label_Car_Num")));
    EXPECT_EQ(CFG_Help_Topic, 16);
}

// Up and down in the gas-to-petrol time's edit, focused in window w, step the
// value (left one below where it began) and never the section.
inline void Expect_Value_Edit_Keys_Step_Only_The_Value(QWidget& w)
{
    CFG_Help_Set_Extended();
    CFG_Help_Select_Topic(1);
    // The page's handlers give each value edit its arrow keys like this.
    Up_Down* up_down = View_CFG->UpDown_CFG_GP_Time;
    QLineEdit* edit = View_CFG->Edit_CFG_GP_Time;
    int changed = 0;
    Bind_Value_Edit_Keys(edit, up_down, Value_Key_Form::By_Key, [&] { ++changed; });
    up_down->Set_Position((up_down->Min() + up_down->Max()) / 2);
    const int start = up_down->Position();

    edit->setFocus();
    ASSERT_TRUE(Wait_Until([&] { return w.focusWidget() == edit; }));
    QTest::keyClick(w.windowHandle(), Qt::Key_Up);
    EXPECT_EQ(up_down->Position(), start + 1);
    EXPECT_EQ(CFG_Help_Topic, 1);
    QTest::keyClick(w.windowHandle(), Qt::Key_Down);
    QTest::keyClick(w.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(up_down->Position(), start - 1);
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(CFG_Help_Topic, 1);
    EXPECT_EQ(Shown_Groups(), std::vector<int>{1});
}

}  // namespace test_support
