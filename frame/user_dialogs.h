#pragma once
// The questions a page asks the user through a dialog: choose a file to open
// or to save, Yes/No/Cancel, an information box, a font. Each answer comes
// back through a callback, never from a nested event loop, so a live link
// keeps running while a dialog is open. Each program binds its own dialogs
// (Qt's, opened with open()); tests bind scripted answers. While none is
// bound every question is answered as cancelled at once.

#include <QFont>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

struct File_Dialog_Request {
    QString Title;      // what is opened or saved (File_Dialog_Title)
    QString Folder;     // where the dialog opens
    QString File_Name;  // proposed name (may be empty)
    QString Filter;     // Qt form, e.g. "configuration files (*.cfg)"
    QString Default_Suffix;  // added to a typed name without one (save only)
    bool Confirm_Overwrite = true;  // save only
};

// A file dialog's title: the language's text of key, english while the
// language has none (these keys stand in no built-in table).
QString File_Dialog_Title(const char* key, const char* english);

enum class Dialog_Answer { Yes, No, Cancel };

class User_Dialogs {
public:
    virtual ~User_Dialogs() = default;
    // The chosen full path, or an empty string when cancelled.
    virtual void Open_File(const File_Dialog_Request& request, std::function<void(const QString& path)> done) = 0;
    virtual void Save_File(const File_Dialog_Request& request, std::function<void(const QString& path)> done) = 0;
    virtual void Ask_Yes_No_Cancel(const QString& title, const QString& text,
                                   std::function<void(Dialog_Answer)> done) = 0;
    virtual void Inform(const QString& title, const QString& text, std::function<void()> done) = 0;
    // As Inform, for what the user must act on (the car may not be on petrol,
    // the ECU holds what it should not); told as Inform where no warning is kept apart.
    virtual void Warn(const QString& title, const QString& text, std::function<void()> done)
    {
        Inform(title, text, std::move(done));
    }
    // The chosen font, or nothing when cancelled.
    virtual void Choose_Font(const QFont& initial, std::function<void(std::optional<QFont>)> done) = 0;
};

// The bound dialogs (a cancelling stand-in while none is bound).
User_Dialogs& Dialogs();
// Binds the program's dialogs (nullptr: the stand-in) and returns the one replaced.
User_Dialogs* Set_Dialogs(User_Dialogs* dialogs);
