// The exchange-error log window over a link that keeps failing: it keeps a
// bounded tail of the log, the newest entries, while the file keeps them all.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include "frame/work_paths.h"
#include "link/exchange_log.h"
#include "support/test_files.h"
#include "workshop/exchange_log_window.h"

namespace {

TEST(Exchange_Log_Window, Keeps_The_Newest_Lines_Up_To_Its_Bound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved_work_dir = Work_Dir;
    Work_Dir = dir.path() + QLatin1Char('/');
    TForm_ZK_Error window;
    Set_Exchange_Log_View(&window);

    // Each entry tells its own count, so the last ones can be told apart.
    const int entries = 3 * Log_View_Max_Lines / 5;
    for (int i = 1; i <= entries; ++i)
        Log_Exchange_Error(Log_Wrong_Length, 0, 0, i, 1);
    Set_Exchange_Log_View(nullptr);
    Work_Dir = saved_work_dir;

    const QTextDocument* memo = window.Memo_ZkErr_Msg->document();
    EXPECT_LE(memo->blockCount(), Log_View_Max_Lines);
    EXPECT_GE(memo->blockCount(), Log_View_Max_Lines - 8);
    EXPECT_EQ(memo->availableUndoSteps(), 0) << "no history that keeps every line";
    EXPECT_LE(Exchange_Log.Lines.size(), Log_Line_Store_Size);
    // The newest entry is the last one shown; the oldest have gone.
    const QString plain = memo->toPlainText();
    EXPECT_TRUE(plain.contains(QStringLiteral("Expected byte = %1 d").arg(entries)));
    EXPECT_FALSE(plain.contains(QStringLiteral("Expected byte = 1 d <")));
    QTextBlock block = memo->lastBlock();
    while (block.isValid() && block.text().isEmpty())
        block = block.previous();
    EXPECT_TRUE(block.text().startsWith(QStringLiteral("Rx quantity : 1"))) << block.text().toStdString();
    EXPECT_TRUE(block.previous().previous().text().contains(QStringLiteral("= %1 d").arg(entries)));
    // The file holds every entry.
    const QByteArray file = test_support::Read_Bytes(dir.path() + QLatin1Char('/') + QLatin1String(Exchange_Log_File));
    EXPECT_EQ(file.count("The quantity of byte is not equal"), entries);
}

}  // namespace
