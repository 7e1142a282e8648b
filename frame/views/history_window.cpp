/*
 * Shows the program's history text in one shared read-only window that is built on first use.
 * Show_History creates the window if needed, places it against the main window and refills the
 * memo from disk on each call; the caption is looked up separately, whenever the window is
 * activated. The window has no parent to delete it, so it lives until History_Window_Destroy is
 * called.
 */
#include "frame/views/history_window.h"

#include <QEvent>
#include <QPlainTextEdit>

#include "frame/history_text.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "platform/regular_file.h"
#include "frame/views/message_popups.h"
#include "frame/work_paths.h"

TForm_History* Form_History = nullptr;

TForm_History::TForm_History()
{
    setObjectName(QStringLiteral("Form_History"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    // The program ends with its main window, even while the history is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("History"));
    setFixedSize(780, 273);

    Memo_History = new QPlainTextEdit(this);
    Memo_History->setObjectName(QStringLiteral("Memo_History"));
    Memo_History->setGeometry(0, 0, 780, 273);
    Memo_History->setReadOnly(true);
    Memo_History->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_History->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void TForm_History::FormActivate()
{
    setWindowTitle(Lang_Text(QStringLiteral("Button_About_History_Hint")));
}

// Activation is only observed here, and the event still goes on to QWidget. The caption is looked
// up each time, so a changed text appears at the next activation.
bool TForm_History::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void History_Window_Create()
{
    if (!Form_History)
        Form_History = new TForm_History;
}

void History_Window_Destroy()
{
    delete Form_History;
    // Cleared so that a later History_Window_Create builds a new window instead of keeping a
    // dangling pointer.
    Form_History = nullptr;
}

void Show_History()
{
    History_Window_Create();
    if (QWidget* main = Popup_Main_Window()) {
        const QRect frame = main->frameGeometry();
        Form_History->move(frame.left(), frame.top() + 30);
    }
    Form_History->Memo_History->clear();

    const File_Read file = Read_Regular_File(Find_File_Any_Case(Work_Dir + QStringLiteral("History.ver")), Text_File_Max_Bytes);
    if (file.Ok())
        Form_History->Memo_History->setPlainText(History_Lines(file.bytes).join(u'\n'));
    else
        Form_History->Memo_History->setPlainText(Lang_Text(QStringLiteral("Error_History_File")));
}
