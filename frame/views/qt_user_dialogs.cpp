#include "frame/views/qt_user_dialogs.h"

#include <QFileDialog>
#include <QAbstractItemModel>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>
#include <QMessageBox>

#include "frame/language.h"
#include "frame/views/message_popups.h"

#include <algorithm>

namespace {

// The window a dialog belongs to is the one the user sees: a window bound
// while hidden (the installer's configuration window, bound at start-up)
// gives way to the main window, so a box never comes up over empty screen.
QWidget* Shown_Owner(QWidget* parent)
{
    if (parent && parent->window()->isVisible())
        return parent->window();
    if (QWidget* main = Popup_Main_Window(); main && main->isVisible())
        return main;
    return parent;
}

// Qt places a dialog before it has taken its size (a box from its text, a
// file dialog from its columns), so it hangs off to the right and below, or
// sits in the screen's corner; placed again once shown, on its frame, over
// the middle of the window it belongs to.
void Open_Centred(QDialog* dialog, QWidget* parent)
{
    dialog->open();
    if (parent)
        Centre_Over(dialog, parent->window());
}

// Qt's own overwrite question runs a nested event loop; this one asks with a
// window-modal box and keeps the dialog open when the answer is No.
class Save_File_Dialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    bool Confirm_Overwrite = true;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!Confirm_Overwrite || files.size() != 1 || !QFileInfo(files.front()).isFile()) {
            QFileDialog::accept();
            return;
        }
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                    Lang_Text(QStringLiteral("Msg_File_Exists")).arg(QFileInfo(files.front()).fileName())
                                        + QLatin1Char('\n') + Lang_Text(QStringLiteral("Msg_File_Replace_Ask")),
                                    QMessageBox::Yes | QMessageBox::No, this);
        box->setObjectName(QStringLiteral("Replace_File_Question"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setDefaultButton(QMessageBox::No);
        connect(box, &QMessageBox::finished, this, [this, box](int) {
            if (box->clickedButton() == box->button(QMessageBox::Yes))
                QFileDialog::accept();
        });
        Open_Centred(box, this);
    }
};

void Prepare(QFileDialog* dialog, const File_Dialog_Request& request, const char* name)
{
    dialog->setObjectName(QLatin1String(name));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(request.Title);
    Fit_File_Dialog_Columns(dialog);
    dialog->setDirectory(request.Folder);
    if (!request.Filter.isEmpty())
        dialog->setNameFilter(request.Filter);
    if (!request.File_Name.isEmpty())
        dialog->selectFile(request.File_Name);
}

// The chosen path once the dialog is done; empty when cancelled.
void Answer_When_Done(QFileDialog* dialog, std::function<void(const QString&)> done)
{
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QString path = result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
        if (done)
            done(path);
    });
    Open_Centred(dialog, dialog->parentWidget());
}

QMessageBox* Message_Box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                         QMessageBox::StandardButtons buttons, const char* name)
{
    auto* box = new QMessageBox(icon, title, text, buttons, parent);
    box->setObjectName(QLatin1String(name));
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

void Tell(QWidget* bound, QMessageBox::Icon icon, const char* name, const QString& title, const QString& text,
          std::function<void()> done)
{
    QWidget* parent = Shown_Owner(bound);
    QMessageBox* box = Message_Box(parent, icon, title, text, QMessageBox::Ok, name);
    QObject::connect(box, &QMessageBox::finished, box, [done = std::move(done)](int) {
        if (done)
            done();
    });
    Open_Centred(box, parent);
}

// Lives for the whole run, so a binding someone restores later never points
// at a freed object; without a window its dialogs have no parent.
Qt_User_Dialogs& Program_Dialogs()
{
    static Qt_User_Dialogs dialogs(nullptr);
    return dialogs;
}

}  // namespace

void Qt_User_Dialogs::Open_File(const File_Dialog_Request& request, std::function<void(const QString&)> done)
{
    auto* dialog = new QFileDialog(Shown_Owner(parent_.data()));
    Prepare(dialog, request, "Open_File_Dialog");
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    Answer_When_Done(dialog, std::move(done));
}

void Qt_User_Dialogs::Save_File(const File_Dialog_Request& request, std::function<void(const QString&)> done)
{
    auto* dialog = new Save_File_Dialog(Shown_Owner(parent_.data()));
    Prepare(dialog, request, "Save_File_Dialog");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->Confirm_Overwrite = request.Confirm_Overwrite;
    if (!request.Default_Suffix.isEmpty())
        dialog->setDefaultSuffix(request.Default_Suffix);
    Answer_When_Done(dialog, std::move(done));
}

void Qt_User_Dialogs::Ask_Yes_No_Cancel(const QString& title, const QString& text,
                                        std::function<void(Dialog_Answer)> done)
{
    QWidget* owner = Shown_Owner(parent_.data());
    QMessageBox* box = Message_Box(owner, QMessageBox::Question, title, text,
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, "Question_Box");
    box->setEscapeButton(QMessageBox::Cancel);
    QObject::connect(box, &QMessageBox::finished, box, [box, done = std::move(done)](int) {
        Dialog_Answer answer = Dialog_Answer::Cancel;
        if (box->clickedButton() == box->button(QMessageBox::Yes))
            answer = Dialog_Answer::Yes;
        else if (box->clickedButton() == box->button(QMessageBox::No))
            answer = Dialog_Answer::No;
        if (done)
            done(answer);
    });
    Open_Centred(box, owner);
}

void Qt_User_Dialogs::Inform(const QString& title, const QString& text, std::function<void()> done)
{
    Tell(parent_.data(), QMessageBox::Information, "Information_Box", title, text, std::move(done));
}

void Qt_User_Dialogs::Warn(const QString& title, const QString& text, std::function<void()> done)
{
    Tell(parent_.data(), QMessageBox::Warning, "Warning_Box", title, text, std::move(done));
}

void Qt_User_Dialogs::Choose_Font(const QFont& initial, std::function<void(std::optional<QFont>)> done)
{
    auto* dialog = new QFontDialog(initial, Shown_Owner(parent_.data()));
    dialog->setObjectName(QStringLiteral("Font_Dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        std::optional<QFont> font;
        if (result == QDialog::Accepted)
            font = dialog->selectedFont();
        if (done)
            done(font);
    });
    Open_Centred(dialog, dialog->parentWidget());
}

void Set_Qt_User_Dialogs_Parent(QWidget* window)
{
    Program_Dialogs().Set_Parent(window);
}

void Bind_Qt_User_Dialogs(QWidget* window)
{
    Qt_User_Dialogs& mine = Program_Dialogs();
    mine.Set_Parent(window);
    if (window) {
        Set_Dialogs(&mine);
        return;
    }
    User_Dialogs* current = Set_Dialogs(nullptr);
    if (current != &mine)
        Set_Dialogs(current);  // someone else's: leave it bound
}

void Fit_File_Dialog_Columns(QFileDialog* dialog)
{
    if (!dialog)
        return;
    // Qt's own dialog (ours are never the platform's): its detail view's header.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    for (QTreeView* view : dialog->findChildren<QTreeView*>()) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        // No column narrower than the widest heading, whatever the font.
        const QFontMetrics metrics(header->font());
        int widest = 0;
        if (const QAbstractItemModel* model = header->model())
            for (int i = 0; i < model->columnCount(); ++i)
                widest = std::max(widest, metrics.horizontalAdvance(model->headerData(i, Qt::Horizontal).toString()));
        header->setMinimumSectionSize(widest + 3 * metrics.horizontalAdvance(QLatin1Char('x')));
    }
    const QFontMetrics metrics(dialog->font());
    dialog->resize(std::max(dialog->width(), metrics.horizontalAdvance(QLatin1Char('x')) * 110),
                   std::max(dialog->height(), metrics.height() * 28));
}
