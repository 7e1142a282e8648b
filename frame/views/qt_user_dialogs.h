#pragma once
// The programs' dialogs behind frame/user_dialogs.h: Qt's file, message and
// font dialogs, each made on the heap, opened with open() (window-modal, no
// nested event loop), answered from its finished signal and deleted on close.
// A save dialog asks before it replaces an existing file, with a message box
// opened the same way, and stays open when the answer is No. Every dialog
// comes up centred on the window it belongs to.

#include <QPointer>
#include <QWidget>

#include "frame/user_dialogs.h"

class Qt_User_Dialogs final : public User_Dialogs {
public:
    // parent: the window the dialogs belong to (may be null).
    explicit Qt_User_Dialogs(QWidget* parent) : parent_(parent) {}
    void Set_Parent(QWidget* parent) { parent_ = parent; }

    void Open_File(const File_Dialog_Request& request, std::function<void(const QString& path)> done) override;
    void Save_File(const File_Dialog_Request& request, std::function<void(const QString& path)> done) override;
    void Ask_Yes_No_Cancel(const QString& title, const QString& text, std::function<void(Dialog_Answer)> done) override;
    void Inform(const QString& title, const QString& text, std::function<void()> done) override;
    void Warn(const QString& title, const QString& text, std::function<void()> done) override;
    void Choose_Font(const QFont& initial, std::function<void(std::optional<QFont>)> done) override;

private:
    QPointer<QWidget> parent_;
};

// Binds Qt dialogs that belong to window (Set_Dialogs); with nullptr unbinds
// them again, unless someone else's dialogs were bound meanwhile.
void Bind_Qt_User_Dialogs(QWidget* window);
// The window the program's Qt dialogs belong to from now on (a dialog of a
// disabled window could not be answered), leaving the binding as it is.
void Set_Qt_User_Dialogs_Parent(QWidget* window);

class QFileDialog;
// A file dialog large enough for its list, whose columns are as wide as their
// headings and entries need, in any font; the name column takes what is left.
void Fit_File_Dialog_Columns(QFileDialog* dialog);
