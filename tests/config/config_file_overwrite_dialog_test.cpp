/*
 * Drives the overwrite question and the file dialog behind it as real Qt windows, then checks a
 * page view that puts car-file texts on controls. Asked starts a question and keeps what the
 * callback brings, while Question and Save_Dialog wait until the matching top-level window can be
 * found. A test then clicks a button and waits again, this time for the answer. The page view gets
 * similar calls twice, first with no controls at all and then with two built pages.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <optional>
#include <QLineEdit>

#include "config/views/car_file_page_view.h"
#include "config/views/config_file_overwrite_dialog.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/frame_controls.h"
#include "platform/views/vcl_controls.h"
#include "support/qt_wait.h"
#include "support/top_level.h"

namespace {

using test_support::Visible_Top_Level;

// The callback captures this, so an Asked must stay in place until its question is answered. The
// blocks below therefore wait for the answer before their Asked goes out of scope.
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
    // The lambda assigns and tests the pointer in one expression, so the wait ends as soon as the
    // box exists. If the wait runs out, box stays null and the caller's ASSERT_NE reports it.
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
        // No is only half an answer: the callback must hold back until the file dialog is done as
        // well.
        EXPECT_FALSE(asked.answer);
        dialog->reject();
        ASSERT_TRUE(test_support::Wait_Until([&] { return asked.answer.has_value(); }));
        EXPECT_FALSE(asked.answer->Keep);
        // Keep false with an empty path is how a cancel is told from the choice of another file.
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
        // QFileDialog::accept is protected, so the slot is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
        ASSERT_TRUE(test_support::Wait_Until([&] { return asked.answer.has_value(); }));
        EXPECT_FALSE(asked.answer->Keep);
        EXPECT_EQ(asked.answer->Chosen_Path, dir.filePath(QStringLiteral("NEW1.cfg")));
    }
}

TEST(Car_File_Page_View, Shows_On_The_Controls_A_Program_Has_And_Skips_Those_It_Lacks)
{
    // A program without the pages' controls: nothing shown, nothing asked of a window.
    Car_File_Page_View none(nullptr, nullptr, nullptr, [] { return nullptr; });
    none.Set_Car_Num_Text(QStringLiteral("AB123"));
    EXPECT_EQ(none.Car_Num_Text(), QString());
    none.Show_Car_File_State(true, QStringLiteral("Saved"), QColor(0, 128, 0));
    none.Show_Date_Save(QStringLiteral("01.02.2024"));
    none.Show_CFG_File(QStringLiteral("/cars/"), QStringLiteral("AB123.cfg"));
    none.Transfer_Gauge_Start(10);
    none.Transfer_Gauge_Grow(5);
    // Without controls the getters still answer, with false and an empty string.
    EXPECT_FALSE(none.Error_Status_Visible());
    EXPECT_EQ(none.Find_Text(), QString());

    // The Configuration page and the frame strip on windows of their own, no Settings page.
    QWidget sheet;
    Cfg_View cfg;
    Cfg_Page_Build(&sheet, cfg);
    QWidget strip;
    Frame_View frame;
    Frame_Controls_Build(&strip, frame);
    Car_File_Page_View page(&cfg, nullptr, &frame, [&sheet] { return &sheet; });
    page.Set_Car_Num_Text(QStringLiteral("AB123"));
    EXPECT_EQ(cfg.Edit_Car_Num->text(), QStringLiteral("AB123"));
    EXPECT_EQ(page.Car_Num_Text(), QStringLiteral("AB123"));
    page.Show_Car_File_State(true, QStringLiteral("Saved"), QColor(0, 128, 0));
    // The parent windows are not shown here, so isVisible would be false even for a control that
    // is switched on; isHidden reads the control's own state.
    EXPECT_FALSE(cfg.Label_Car_File->isHidden());
    EXPECT_EQ(cfg.Label_Car_File->text(), QStringLiteral("Saved"));
    page.Show_Car_File_State(false, QString(), QColor());
    EXPECT_TRUE(cfg.Label_Car_File->isHidden());
    page.Show_CFG_File(QStringLiteral("/cars/"), QStringLiteral("AB123.cfg"));  // no Settings page: skipped
    page.Transfer_Gauge_Start(10);
    EXPECT_EQ(frame.Gauge_Transmit->maximum(), 10);
    EXPECT_FALSE(frame.Gauge_Transmit->isHidden());
    EXPECT_TRUE(frame.Button_Input->isHidden());
    EXPECT_FALSE(page.Error_Status_Visible());
    page.Transfer_Gauge_Grow(5);
    // Growing extends the gauge's range and does not restart it: 10 + 5 = 15.
    EXPECT_EQ(frame.Gauge_Transmit->maximum(), 15);
}

}  // namespace
