// The workshop started with its settings file, or the language file its
// settings name, as something it cannot read (a folder, a FIFO, an oversized
// file, a link to /dev/zero): it runs on defaults or in English, says so on the
// window once it shows, and its exit leaves the thing as it found it.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>

#include "frame/settings.h"
#include "frame/views/message_popups.h"
#include "main_window_fixture.h"
#include "support/qt_wait.h"
#include "support/unreadable_start_files.h"
#include "workshop/main_window.h"

namespace {

using test_support::Unreadable_Start_Case;

class Workshop_Unreadable_Start : public Main_Window_Test,
                                  public ::testing::WithParamInterface<Unreadable_Start_Case> {};

TEST_P(Workshop_Unreadable_Start, Is_Told_On_The_Shown_Window_And_Left_As_It_Is)
{
    const Unreadable_Start_Case c = GetParam();
    test_support::Make_Unreadable_Start(c, work.path(), QStringLiteral("ZelmarGAS"));
    const QString path = test_support::Unreadable_Start_Path(c, work.path(), QStringLiteral("ZelmarGAS"));
    TForm_ZelmarGAS& w = Start();
    EXPECT_FALSE(Form_MsgOK != nullptr && Form_MsgOK->isVisible());
    Show(w);
    ASSERT_TRUE(test_support::Wait_Until([] { return Form_MsgOK != nullptr && Form_MsgOK->isVisible(); }, 5000));
    const QString text = Form_MsgOK->Label_MsgOK->text();
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_TRUE(text.contains(test_support::Unreadable_Start_Word(c))) << text.toStdString();
    test_support::Expect_Word_Fits(Form_MsgOK, "Workshop_" + test_support::Unreadable_Start_Name(c));
    Finish();
    test_support::Expect_Left_As_It_Was(c, path);
    if (c.file == test_support::Start_File::Language) {
        EXPECT_EQ(Ini_Value(QStringLiteral("Language")), QStringLiteral("Polski")) << "the choice stays";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Workshop_Unreadable_Start, ::testing::ValuesIn(test_support::Unreadable_Start_Cases),
                         [](const auto& info) { return test_support::Unreadable_Start_Name(info.param); });

}  // namespace
