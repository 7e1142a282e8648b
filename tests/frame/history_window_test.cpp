/*
 * Checks how the version history is split into lines, decoded and shown. History_Lines is tested
 * alone on raw bytes, and the window tests then load a file from Work_Dir through Show_History and
 * read the memo back. The fixture swaps the global settings and work directory for its own and
 * puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "frame/views/history_window.h"
#include "frame/views/message_popups.h"
#include "frame/settings.h"
#include "frame/work_paths.h"

namespace {

TEST(History_Lines, LineEndsAndCodePages)
{
    // A line end closes a line and does not open another: two closed lines give two entries, a
    // lone line end gives one empty entry, and empty input gives none.
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\xcf\xf0\xe8\xe2\xe5\xf2", {QString::fromUtf8("Привет")}},          // Windows-1251
        {"\xef\xbb\xbf\xd0\x9f\xd1\x80\xd0\xb8", {QString::fromUtf8("При")}},  // UTF-8 with its mark
    };
    for (const auto& c : cases)
        EXPECT_EQ(History_Lines(c.bytes), c.lines) << c.bytes.toHex().constData();
}

class History_Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_settings = Settings;
        Settings = &settings;
        saved_work_dir = Work_Dir;
    }
    // The window is destroyed first, while Settings still points to this fixture's object.
    void TearDown() override
    {
        History_Window_Destroy();
        Set_Popup_Main_Window(nullptr);
        Work_Dir = saved_work_dir;
        Settings = saved_settings;
    }
    // Valid only after the window exists, since it goes through Form_History.
    QString Memo() const { return Form_History->Memo_History->toPlainText(); }

    Settings_Class settings;
    Settings_Class* saved_settings = nullptr;
    QString saved_work_dir;
};

TEST_F(History_Window, LoadsTheFileBelowTheMainWindowTop)
{
    Work_Dir = QStringLiteral(HISTORY_FIXTURE_DIR);
    QWidget main;
    main.setGeometry(100, 100, 780, 520);
    Set_Popup_Main_Window(&main);

    Show_History();
    EXPECT_EQ(Memo(), QString::fromUtf8("V3.00 Новая версия\n- faster port search\n\nV2.90"));
    EXPECT_TRUE(Form_History->Memo_History->isReadOnly());
    EXPECT_EQ(Form_History->frameGeometry().topLeft(), main.frameGeometry().topLeft() + QPoint(0, 30));

    // Filled again from scratch each time.
    Show_History();
    EXPECT_EQ(Memo().count(QStringLiteral("V2.90")), 1);
}

TEST_F(History_Window, MissingOrEmptyFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The trailing slash matters, because file names are appended to Work_Dir directly.
    Work_Dir = dir.path() + u'/';
    Show_History();
    EXPECT_EQ(Memo(), QStringLiteral("History file updates for it"));

    // An empty file that exists gives an empty memo, unlike a missing one, which gives the
    // fallback text above.
    QFile empty(Work_Dir + QStringLiteral("history.VER"));  // names copied from Windows mix cases
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    Show_History();
    EXPECT_EQ(Memo(), QString());
}

TEST_F(History_Window, ActivationSetsTheCaption)
{
    History_Window_Create();
    EXPECT_EQ(Form_History->windowTitle(), QStringLiteral("History"));
    QEvent activate(QEvent::WindowActivate);
    // Sent directly, so the caption changes without depending on the desktop to activate the
    // window.
    QCoreApplication::sendEvent(Form_History, &activate);
    EXPECT_EQ(Form_History->windowTitle(), QStringLiteral("Version history"));
}

}  // namespace
