#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <optional>

#include "config/views/config_file_overwrite_dialog.h"
#include "support/qt_wait.h"
#include "support/top_level.h"

namespace {

using test_support::Visible_Top_Level;

struct Asked {
    std::optional<Overwrite_Answer> answer;
    void Ask(const QString& folder)
    {
        Ask_Overwrite_With_Dialogs(nullptr, QStringLiteral("X.cfg Overwrite?"), folder, QStringLiteral("X.cfg"),
                                   [this](const Overwrite_Answer& given) { answer = given; });
    }
};

QMessageBox* Question()
{
    QMessageBox* box = nullptr;
    test_support::Wait_Until([&] { return (box = Visible_Top_Level<QMessageBox>(QStringLiteral("Overwrite_Question"))); });
    return box;
}

QFileDialog* Save_Dialog()
{
    QFileDialog* dialog = nullptr;
    test_support::Wait_Until(
        [&] { return (dialog = Visible_Top_Level<QFileDialog>(QStringLiteral("SaveDialog_Configuration"))); });
    return dialog;
}

// Neither dialog runs a loop of its own: the call returns at once and the
// answer comes when the user has clicked.
TEST(Overwrite_Dialogs, AnswerWhenTheUserIsDone)
{
    QTemporaryDir dir;
    {
        Asked asked;
        asked.Ask(dir.path());
        EXPECT_FALSE(asked.answer);
        QMessageBox* box = Question();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("X.cfg Overwrite?"));
        box->button(QMessageBox::Yes)->click();
        ASSERT_TRUE(test_support::Wait_Until([&] { return asked.answer.has_value(); }));
        EXPECT_TRUE(asked.answer->Keep);
    }
    {
        Asked asked;
        asked.Ask(dir.path());
        ASSERT_NE(Question(), nullptr);
        Question()->button(QMessageBox::No)->click();
        QFileDialog* dialog = Save_Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(asked.answer);
        dialog->reject();
        ASSERT_TRUE(test_support::Wait_Until([&] { return asked.answer.has_value(); }));
        EXPECT_FALSE(asked.answer->Keep);
        EXPECT_TRUE(asked.answer->Chosen_Path.isEmpty());
    }
    {
        Asked asked;
        asked.Ask(dir.path());
        ASSERT_NE(Question(), nullptr);
        Question()->button(QMessageBox::No)->click();
        QFileDialog* dialog = Save_Dialog();
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(dir.filePath(QStringLiteral("NEW1.cfg")));
        QMetaObject::invokeMethod(dialog, "accept");
        ASSERT_TRUE(test_support::Wait_Until([&] { return asked.answer.has_value(); }));
        EXPECT_FALSE(asked.answer->Keep);
        EXPECT_EQ(asked.answer->Chosen_Path, dir.filePath(QStringLiteral("NEW1.cfg")));
    }
}

}  // namespace
