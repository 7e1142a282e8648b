// The programs' Qt dialogs answer by callback: every call returns at once
// with the dialog open, the answer comes when the user is done, and the
// dialog is gone afterwards. A save dialog asks before replacing a file and
// stays open on No.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <optional>

#include "frame/views/message_popups.h"
#include <QHeaderView>
#include <QTreeView>
#include <QFontMetrics>
#include "frame/views/qt_user_dialogs.h"
#include "support/qt_wait.h"

namespace {

using test_support::Wait_Until;

// Gives each case a temporary folder, an owner window and the dialogs bound to it. The owner stays
// hidden unless a case shows it.
class Qt_Dialogs_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        owner.resize(200, 100);
    }

    // Finds a dialog by type and object name among the owner's descendants and waits for it to be
    // visible. The lookup is repeated on each poll, so a pointer to an earlier dialog is never
    // kept. Without a match the result is null, which the cases check before using it.
    template <class Dialog>
    Dialog* Open(const char* name)
    {
        Dialog* found = nullptr;
        Wait_Until([&] {
            found = owner.findChild<Dialog*>(QLatin1String(name));
            return found && found->isVisible();
        });
        return found;
    }

    // The dialog is deleted once it is closed.
    static bool Gone(const QPointer<QWidget>& dialog)
    {
        // A QPointer turns null when its object is destroyed, so it can still be polled after the
        // deletion, where a plain pointer would dangle.
        return Wait_Until([&] { return dialog.isNull(); });
    }

    QString File(const QString& name) const { return dir.filePath(name); }
    void Touch(const QString& name) const
    {
        QFile file(File(name));
        // Opening for writing creates the file empty; the cases need it to exist, not to hold
        // anything.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Builds a request for the temporary folder. Title and Confirm_Overwrite keep their defaults
    // unless a case sets them, and the suffix is what later turns a typed NEW into NEW.cfg.
    File_Dialog_Request Request(const QString& name = {}) const
    {
        File_Dialog_Request request;
        request.Folder = dir.path();
        request.File_Name = name;
        request.Filter = QStringLiteral("configuration files (*.cfg)");
        request.Default_Suffix = QStringLiteral("cfg");
        return request;
    }

    QTemporaryDir dir;
    QWidget owner;
    // Declared last and so destroyed first, while the owner window it was given still exists.
    Qt_User_Dialogs dialogs{&owner};
};

TEST_F(Qt_Dialogs_Test, Open_Answers_The_Chosen_Path_Or_Nothing_When_Cancelled)
{
    Touch(QStringLiteral("AB1.cfg"));
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        int answers = 0;
        // The starting text differs from both expected results, so an empty path proves that the
        // callback ran with one.
        QString path = QStringLiteral("not answered");
        dialogs.Open_File(Request(QStringLiteral("AB1.cfg")), [&](const QString& chosen) {
            ++answers;
            path = chosen;
        });
        QFileDialog* dialog = Open<QFileDialog>("Open_File_Dialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(answers, 0);
        // Window modality blocks the owner and its ancestors, not every window of the application.
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("configuration files (*.cfg)")});
        const QPointer<QWidget> watch(dialog);
        // QFileDialog makes accept protected, so it is invoked by name through the meta-object;
        // reject is public and can be called directly.
        if (accept)
            QMetaObject::invokeMethod(dialog, "accept");
        else
            dialog->reject();
        // Counting after the deletion also catches a second answer given while the dialog goes
        // away.
        ASSERT_TRUE(Gone(watch));
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(path, accept ? File(QStringLiteral("AB1.cfg")) : QString());
    }
}

// A file dialog says what it opens or saves, and none of its columns cuts
// its heading, at the design font or a large one.
TEST_F(Qt_Dialogs_Test, File_Dialogs_Carry_Their_Title_And_Columns_Wide_Enough_For_Their_Headings)
{
    // This file gives the view the row that the case waits for before it measures the columns.
    Touch(QStringLiteral("AB1.cfg"));
    for (const int pixels : {12, 26}) {
        for (const bool save : {false, true}) {
            SCOPED_TRACE(std::to_string(pixels) + (save ? " save" : " open"));
            // A display with larger fonts: the application's font.
            const QFont saved = QApplication::font();
            QFont font = saved;
            // A size in pixels does not depend on the screen's resolution, as one in points would.
            font.setPixelSize(pixels);
            QApplication::setFont(font);
            // The application font is shared by the whole process. The guard restores it at the
            // end of each pass, and also when a failed ASSERT leaves the case early.
            const auto put_back = qScopeGuard([&] { QApplication::setFont(saved); });
            File_Dialog_Request request = Request(QStringLiteral("AB1.cfg"));
            request.Title = save ? QStringLiteral("Save the car file") : QStringLiteral("Open a car file");
            if (save)
                dialogs.Save_File(request, [](const QString&) {});
            else
                dialogs.Open_File(request, [](const QString&) {});
            QFileDialog* dialog = Open<QFileDialog>(save ? "Save_File_Dialog" : "Open_File_Dialog");
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), request.Title);
            // Column headings show only in the detail view, so that mode is set whatever mode the
            // dialog opened in.
            dialog->setViewMode(QFileDialog::Detail);
            QTreeView* view = dialog->findChild<QTreeView*>();
            ASSERT_NE(view, nullptr);
            QHeaderView* header = view->header();
            // Qt's file model reads the folder in the background, so rows arrive some time after
            // the dialog is visible.
            ASSERT_TRUE(Wait_Until([&] { return view->model() && view->model()->rowCount(view->rootIndex()) > 0; }));
            const QFontMetrics metrics(header->font());
            int shown = 0;
            for (int i = 0; i < header->count(); ++i) {
                // A hidden section reports a size of 0 and would fail the width check.
                if (header->isSectionHidden(i))
                    continue;
                ++shown;
                const QString heading = header->model()->headerData(i, Qt::Horizontal).toString();
                // The comparison is strict: a heading 40 px wide in a section of 40 px fails, as
                // it would leave no room for the margins around the text.
                EXPECT_GT(header->sectionSize(i), metrics.horizontalAdvance(heading))
                    << heading.toStdString() << " in " << header->sectionSize(i) << " px";
            }
            // Without this count the case would pass with every section hidden, having compared
            // nothing.
            EXPECT_GE(shown, 2);
            const QPointer<QWidget> watch(dialog);
            dialog->reject();
            ASSERT_TRUE(Gone(watch));
        }
    }
}

// A file or font dialog comes up over the middle of its window, not at the
// screen's corner.
TEST_F(Qt_Dialogs_Test, File_And_Font_Dialogs_Come_Up_Centred_On_Their_Window)
{
    // The owner lies away from the corner, so a dialog left at the screen's corner cannot pass for
    // a centred one.
    owner.setGeometry(300, 300, 400, 200);
    owner.show();
    ASSERT_TRUE(Wait_Until([&] { return owner.isVisible(); }));
    const struct {
        const char* name;
        // The calls below pass a null callback, so cancelling also covers a request whose answer
        // nobody wants.
        std::function<void()> ask;
    } kinds[] = {
        {"Open_File_Dialog", [&] { dialogs.Open_File(Request(), nullptr); }},
        {"Save_File_Dialog", [&] { dialogs.Save_File(Request(), nullptr); }},
        {"Font_Dialog", [&] { dialogs.Choose_Font(QApplication::font(), nullptr); }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        k.ask();
        QDialog* dialog = Open<QDialog>(k.name);
        ASSERT_NE(dialog, nullptr);
        const QRect area = dialog->screen()->availableGeometry();
        // Centred over the window, as far as the screen lets it.
        const QRect frame = dialog->frameGeometry();
        const QPoint centre = owner.frameGeometry().center();
        // The expected left edge is half the dialog's width left of the owner's centre, kept on
        // the screen. If the owner has no border its centre is at x 499, so a dialog 600 wide
        // belongs at 199; one 1100 wide gives -51 and moves to the edge of an area that starts at
        // 0. QRect's right() is the last pixel inside, hence the + 1. The dialog must fit the
        // screen, since std::clamp needs its lower bound not above its upper.
        const int x = std::clamp(centre.x() - frame.width() / 2, area.left(), area.right() + 1 - frame.width());
        const int y = std::clamp(centre.y() - frame.height() / 2, area.top(), area.bottom() + 1 - frame.height());
        EXPECT_TRUE(Wait_Until([&] {
            // The position is polled because the move may come after the dialog is visible; 2 px
            // allow for rounding.
            return std::abs(dialog->frameGeometry().left() - x) <= 2 && std::abs(dialog->frameGeometry().top() - y) <= 2;
        })) << "at " << dialog->frameGeometry().left() << "," << dialog->frameGeometry().top() << ", not " << x << ","
            << y;
        const QPointer<QWidget> watch(dialog);
        dialog->reject();
        ASSERT_TRUE(Gone(watch));
    }
}

// Qt's own question would run a loop of its own inside the exchange; ours
// is a window-modal box, and No leaves the dialog open for another name.
TEST_F(Qt_Dialogs_Test, Save_Asks_Before_Replacing_A_File_And_Stays_Open_On_No)
{
    Touch(QStringLiteral("OLD.cfg"));
    // An optional tells "not answered yet" from the empty string that a cancelled dialog answers.
    std::optional<QString> path;
    dialogs.Save_File(Request(), [&](const QString& chosen) { path = chosen; });
    QFileDialog* dialog = Open<QFileDialog>("Save_File_Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    const QPointer<QWidget> watch(dialog);

    dialog->selectFile(File(QStringLiteral("OLD.cfg")));
    QMetaObject::invokeMethod(dialog, "accept");
    // The search covers all descendants of the owner, so the box is found even if its parent is
    // the file dialog.
    auto* question = Open<QMessageBox>("Replace_File_Question");
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->text().contains(QStringLiteral("OLD.cfg")));
    question->button(QMessageBox::No)->click();
    // Nothing is expected to happen after No, so there is no condition to wait for; running events
    // gives a wrong answer or a wrong close the chance to show up.
    test_support::Pump_Events(50);
    EXPECT_FALSE(path);
    EXPECT_TRUE(dialog->isVisible());

    // The same name is accepted again and must be asked about again: the earlier No is not
    // remembered, nor does it count as consent.
    QMetaObject::invokeMethod(dialog, "accept");
    question = Open<QMessageBox>("Replace_File_Question");
    ASSERT_NE(question, nullptr);
    question->button(QMessageBox::Yes)->click();
    ASSERT_TRUE(Gone(watch));
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, File(QStringLiteral("OLD.cfg")));
}

TEST_F(Qt_Dialogs_Test, Save_Of_A_New_Name_Asks_Nothing_And_Adds_The_Suffix)
{
    Touch(QStringLiteral("OLD.cfg"));
    // The confirm field goes into Confirm_Overwrite. NEW has no suffix and answers NEW.cfg,
    // NEW2.cfg already has one and is left alone, and OLD.cfg exists but passes unasked because
    // confirm is false.
    struct Case {
        const char* typed;
        bool confirm;
        const char* expected;
    };
    // An existing file is not asked about when the caller asks itself.
    const Case cases[] = {{"NEW", true, "NEW.cfg"}, {"NEW2.cfg", true, "NEW2.cfg"}, {"OLD.cfg", false, "OLD.cfg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::optional<QString> path;
        File_Dialog_Request request = Request();
        request.Confirm_Overwrite = c.confirm;
        dialogs.Save_File(request, [&](const QString& chosen) { path = chosen; });
        QFileDialog* dialog = Open<QFileDialog>("Save_File_Dialog");
        ASSERT_NE(dialog, nullptr);
        const QPointer<QWidget> watch(dialog);
        dialog->selectFile(File(QLatin1String(c.typed)));
        QMetaObject::invokeMethod(dialog, "accept");
        // An open question would keep the dialog up, so its going away already shows that nothing
        // had to be answered first.
        ASSERT_TRUE(Gone(watch));
        EXPECT_EQ(owner.findChild<QMessageBox*>(QStringLiteral("Replace_File_Question")), nullptr);
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, File(QLatin1String(c.expected)));
    }
}

TEST_F(Qt_Dialogs_Test, Questions_Answer_By_The_Button_Clicked)
{
    struct Case {
        QMessageBox::StandardButton clicked;  // NoButton: Escape
        Dialog_Answer expected;
    };
    // Dismissing the box counts as Cancel, not as No, so a caller cannot take it for a decision.
    const Case cases[] = {{QMessageBox::Yes, Dialog_Answer::Yes},
                          {QMessageBox::No, Dialog_Answer::No},
                          {QMessageBox::Cancel, Dialog_Answer::Cancel},
                          {QMessageBox::NoButton, Dialog_Answer::Cancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.clicked));
        std::optional<Dialog_Answer> answer;
        dialogs.Ask_Yes_No_Cancel(QStringLiteral("Title"), QStringLiteral("Go on?"),
                                  [&](Dialog_Answer given) { answer = given; });
        auto* box = Open<QMessageBox>("Question_Box");
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(answer);
        EXPECT_EQ(box->text(), QStringLiteral("Go on?"));
        const QPointer<QWidget> watch(box);
        // This row has no button to click, so the box is ended by reject, as a dismissal would end
        // it.
        if (c.clicked == QMessageBox::NoButton)
            box->reject();
        else
            box->button(c.clicked)->click();
        ASSERT_TRUE(Gone(watch));
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.expected);
    }

    bool told = false;
    // The callback of Inform takes no argument: it only tells that the user has finished with the
    // box.
    dialogs.Inform(QStringLiteral("Title"), QStringLiteral("Done."), [&] { told = true; });
    auto* box = Open<QMessageBox>("Information_Box");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(told);
    const QPointer<QWidget> watch(box);
    box->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(Gone(watch));
    EXPECT_TRUE(told);
}

// A box comes up over the middle of the window the user sees, with the icon
// of what it tells: over its own window while that is shown, over the main
// window while the window it was bound to is hidden (the installer binds its
// configuration window at start-up, long before it is opened).
TEST_F(Qt_Dialogs_Test, Message_Boxes_Come_Up_Centred_On_The_Window_Shown_With_The_Icon_Of_Their_Kind)
{
    // The three windows have centres far enough apart to show which one was used. Without borders
    // they are at (379, 279) for the main window, (509, 409) for the shown tool and (849, 599) for
    // the hidden one.
    QWidget main_window;
    main_window.setGeometry(60, 40, 640, 480);
    main_window.show();
    QWidget shown_tool;
    shown_tool.setGeometry(300, 260, 420, 300);
    shown_tool.show();
    QWidget hidden_tool;  // bound, never shown
    hidden_tool.setGeometry(700, 500, 300, 200);
    ASSERT_TRUE(Wait_Until([&] { return main_window.isVisible() && shown_tool.isVisible(); }));
    Set_Popup_Main_Window(&main_window);
    const QString text = QStringLiteral("The connection with the ECU was lost while gas was forced: the switch to "
                                        "petrol was never sent.\n\nMake sure the car runs on petrol: connect the "
                                        "ECU again, or use the switch in the car.");
    const struct {
        const char* name;
        QMessageBox::Icon icon;
        // The dialogs are a parameter because each pass below makes a new object for another
        // window, instead of using the fixture's.
        std::function<void(User_Dialogs&)> ask;
    } kinds[] = {
        {"Question_Box", QMessageBox::Question,
         [&](User_Dialogs& d) { d.Ask_Yes_No_Cancel(QStringLiteral("Title"), text, nullptr); }},
        {"Information_Box", QMessageBox::Information,
         [&](User_Dialogs& d) { d.Inform(QStringLiteral("Title"), text, nullptr); }},
        {"Warning_Box", QMessageBox::Warning, [&](User_Dialogs& d) { d.Warn(QStringLiteral("Title"), text, nullptr); }},
    };
    const struct {
        const char* what;
        QWidget* bound;
        QWidget* centred_on;
    } owners[] = {{"bound to a shown window", &shown_tool, &shown_tool},
                  {"bound to a hidden window", &hidden_tool, &main_window}};
    // Two owners by three kinds make six boxes, each gone before the next one opens.
    for (const auto& o : owners)
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(o.what) + ", " + k.name);
            // Lives for one pass and is destroyed only after the wait at the end has seen its box
            // go.
            Qt_User_Dialogs bound(o.bound);
            k.ask(bound);
            QMessageBox* box = nullptr;
            // Open() looks below the fixture's owner, which has no part here, and the box of a
            // hidden window may hang under another parent. The search therefore goes through all
            // top-level widgets by object name.
            ASSERT_TRUE(Wait_Until([&] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* b = qobject_cast<QMessageBox*>(top);
                        b && b->objectName() == QLatin1String(k.name) && b->isVisible())
                        box = b;
                return box != nullptr;
            }));
            EXPECT_EQ(box->icon(), k.icon);
            const QPoint centre = o.centred_on->frameGeometry().center();
            // The horizontal and vertical offsets are added: 1 px off in both directions still
            // passes, 2 px in one and 1 px in the other does not.
            EXPECT_TRUE(Wait_Until([&] { return (box->frameGeometry().center() - centre).manhattanLength() <= 2; }))
                << "box centred at " << box->frameGeometry().center().x() << "," << box->frameGeometry().center().y()
                << ", window centre " << centre.x() << "," << centre.y();
            const QPointer<QWidget> watch(box);
            box->reject();
            ASSERT_TRUE(Gone(watch));
        }
    // The main window is a local of this case, so the popups must forget it before it is
    // destroyed.
    Set_Popup_Main_Window(nullptr);
}

TEST_F(Qt_Dialogs_Test, Font_Answers_The_Font_Or_Nothing)
{
    QFont initial(QStringLiteral("DejaVu Sans"), 11);
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        int answers = 0;
        // Cancel answers an empty optional here, where the file dialogs answer an empty string. A
        // callback that never ran would leave the same value, so the count of answers is needed as
        // well.
        std::optional<QFont> font;
        dialogs.Choose_Font(initial, [&](std::optional<QFont> chosen) {
            ++answers;
            font = chosen;
        });
        auto* dialog = Open<QFontDialog>("Font_Dialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(answers, 0);
        const QPointer<QWidget> watch(dialog);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
        ASSERT_TRUE(Gone(watch));
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(font.has_value(), accept);
        if (font) {
            // Only the size is compared; the family may be substituted where it is not installed.
            EXPECT_EQ(font->pointSize(), 11);
        }
    }
}

// A dialog whose window goes first never answers into what went with it.
TEST_F(Qt_Dialogs_Test, A_Dialog_Closed_With_Its_Window_Does_Not_Answer)
{
    // Held by a pointer so that the case can destroy the window while its dialog is open. The
    // window then goes before the dialogs object bound to it, the reverse of the fixture's order.
    auto window = std::make_unique<QWidget>();
    Qt_User_Dialogs mine(window.get());
    bool answered = false;
    mine.Open_File(Request(), [&](const QString&) { answered = true; });
    // Looked up without waiting, since the dialog must exist as soon as Open_File returns.
    QPointer<QFileDialog> dialog = window->findChild<QFileDialog*>(QStringLiteral("Open_File_Dialog"));
    ASSERT_FALSE(dialog.isNull());
    // Qt deletes children with their parent, so the dialog ends here without having been accepted
    // or rejected.
    window.reset();
    // An answer that was queued rather than called directly would arrive while these events run.
    test_support::Pump_Events(20);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(answered);
}

TEST(Qt_Dialogs_Binding, Bound_While_Its_Window_Lives_And_Never_Over_Anothers)
{
    QWidget window;
    // The address is kept to check that unbinding brings back this very object, not just another
    // of its kind.
    User_Dialogs* before = &Dialogs();
    Bind_Qt_User_Dialogs(&window);
    EXPECT_NE(dynamic_cast<Qt_User_Dialogs*>(&Dialogs()), nullptr);
    Bind_Qt_User_Dialogs(nullptr);
    EXPECT_EQ(&Dialogs(), before);

    // Someone bound their own meanwhile: unbinding ours leaves theirs.
    Bind_Qt_User_Dialogs(&window);
    // Of the same type as the bound one, so the check below goes by address. It needs no window,
    // as it is never asked to open anything.
    Qt_User_Dialogs theirs(nullptr);
    User_Dialogs* replaced = Set_Dialogs(&theirs);
    Bind_Qt_User_Dialogs(nullptr);
    EXPECT_EQ(&Dialogs(), &theirs);
    // The installed object is a local of this case and must not stay bound once the case ends.
    Set_Dialogs(nullptr);
    (void)replaced;
}

}  // namespace

// What the file dialogs keep (QtProject.conf) goes to this run's own folders,
// never to the user's configuration.
TEST(Test_Run_Folders, Configuration_And_Runtime_Are_The_Runs_Own)
{
    const QString home = QDir::homePath();
    // On Unix, Qt takes these two folders from XDG_CONFIG_HOME and XDG_RUNTIME_DIR, so the case
    // depends on the environment the tests are started with.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    EXPECT_TRUE(config.startsWith(QDir::tempPath() + "/zelmar-test-")) << config.toStdString();
    EXPECT_TRUE(runtime.startsWith(QDir::tempPath() + "/zelmar-test-")) << runtime.toStdString();
    EXPECT_FALSE(config.startsWith(home + "/.config"));
}
