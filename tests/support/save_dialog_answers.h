#pragma once
// Answers the program's own save dialog (Qt's, as the window binds it) as a
// user who picks an existing file, says No to replacing it and then cancels.
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qt_wait.h"
#include "support/top_level.h"

namespace test_support {

// After a click that opens the save dialog; fails the current test when a
// dialog does not come.
inline void No_To_Replacing_Then_Cancel(const QString& existing_file)
{
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(Wait_Until(
        [&] { return (dialog = Visible_Top_Level<QFileDialog>(QStringLiteral("Save_File_Dialog"))); }, 3000));
    dialog->selectFile(existing_file);
    static_cast<QDialog*>(dialog)->accept();  // public as a QDialog, the save dialog's own runs
    QMessageBox* replace = nullptr;
    ASSERT_TRUE(Wait_Until(
        [&] { return (replace = Visible_Top_Level<QMessageBox>(QStringLiteral("Replace_File_Question"))); }, 3000));
    EXPECT_TRUE(replace->text().contains(QStringLiteral("already exists"))) << replace->text().toStdString();
    replace->button(QMessageBox::No)->click();
    ASSERT_TRUE(dialog->isVisible()) << "No goes back to the dialog";
    dialog->reject();
    QTest::qWait(50);
}

}  // namespace test_support
