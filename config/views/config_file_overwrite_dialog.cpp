/*
 * Asks whether a car file may be overwritten and, unless the reply is Yes, which other file to
 * save to. Both dialogs open without blocking, so the callback sits in a shared pointer handed
 * from the question box to the file dialog. It receives true with no path for Yes, false with the
 * chosen path, or false with an empty path on cancel.
 */
#include "config/views/config_file_overwrite_dialog.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <memory>

#include "config/config_file_store.h"
#include "frame/settings.h"
#include "frame/user_dialogs.h"
#include "frame/views/qt_user_dialogs.h"

namespace {

void Ask_Other_File(QWidget* main_window, const QString& folder, const QString& name,
                    const std::shared_ptr<std::function<void(const Overwrite_Answer&)>>& answer)
{
    auto* dialog = new QFileDialog(main_window, QString(), Join_Path(folder, name),
                                   QStringLiteral("configuration files (*.cfg)"));
    dialog->setObjectName(QStringLiteral("SaveDialog_Configuration"));
    dialog->setWindowTitle(File_Dialog_Title("Dialog_CFG_Save_Other", "Save the car file under another name"));
    Fit_File_Dialog_Columns(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gains this one: 123 comes back as 123.cfg.
    dialog->setDefaultSuffix(QStringLiteral("cfg"));
    // The car-file logic asks the overwrite question itself.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // Accepting emits fileSelected before finished, so this flag, shared by both handlers, keeps
    // finished from sending a second, empty answer; on cancel it is still false.
    auto given = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer, given](const QString& path) {
        *given = true;
        (*answer)(Overwrite_Answer{false, path});
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [answer, given](int) {
        if (!*given)
            (*answer)(Overwrite_Answer{false, QString()});
    });
    dialog->open();
}

}  // namespace

void Ask_Overwrite_With_Dialogs(QWidget* main_window, const QString& text, const QString& folder,
                                const QString& name, std::function<void(const Overwrite_Answer&)> answer)
{
    auto shared_answer = std::make_shared<std::function<void(const Overwrite_Answer&)>>(std::move(answer));
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), text, QMessageBox::Yes | QMessageBox::No,
                                main_window);
    box->setObjectName(QStringLiteral("Overwrite_Question"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (main_window) {
        const bool full = Settings != nullptr && Settings->Full_Screen;
        // A window at (100, 50) puts the box at (300, 270), or at (500, 470) in full screen.
        box->move(main_window->x() + (full ? 400 : 200), main_window->y() + (full ? 420 : 220));
    }
    // Becomes null if the window is destroyed, so the later file dialog cannot get a dangling
    // parent.
    QPointer<QWidget> owner(main_window);
    QObject::connect(box, &QMessageBox::finished, box, [box, owner, folder, name, shared_answer](int) {
        // Esc counts as No and also leads to the file dialog.
        if (box->clickedButton() == box->button(QMessageBox::Yes)) {
            (*shared_answer)(Overwrite_Answer{true, QString()});
            return;
        }
        Ask_Other_File(owner.data(), folder, name, shared_answer);
    });
    box->open();
}
