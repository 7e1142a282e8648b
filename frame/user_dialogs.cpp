#include "frame/user_dialogs.h"

#include "frame/language.h"
#include "platform/state_reset.h"

namespace {

// Nothing to ask with: every question is cancelled at once.
class Cancelling_Dialogs final : public User_Dialogs {
public:
    void Open_File(const File_Dialog_Request&, std::function<void(const QString&)> done) override
    {
        // The answer comes before this call returns, so a caller must be ready for it by then. An
        // empty callback is allowed.
        if (done)
            done(QString());
    }
    void Save_File(const File_Dialog_Request&, std::function<void(const QString&)> done) override
    {
        if (done)
            done(QString());
    }
    void Ask_Yes_No_Cancel(const QString&, const QString&, std::function<void(Dialog_Answer)> done) override
    {
        if (done)
            done(Dialog_Answer::Cancel);
    }
    // Warn ends here too, since this class does not override it.
    void Inform(const QString&, const QString&, std::function<void()> done) override
    {
        if (done)
            done();
    }
    void Choose_Font(const QFont&, std::function<void(std::optional<QFont>)> done) override
    {
        if (done)
            done(std::nullopt);
    }
};

Cancelling_Dialogs Stand_In;
User_Dialogs* Bound = nullptr;

}  // namespace

User_Dialogs& Dialogs()
{
    return Bound ? *Bound : Stand_In;
}

User_Dialogs* Set_Dialogs(User_Dialogs* dialogs)
{
    User_Dialogs* old = Bound;
    Bound = dialogs;
    return old;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/user_dialogs bindings", Binding,
    Bound);

QString File_Dialog_Title(const char* key, const char* english)
{
    const QString text = Lang_Text(QLatin1String(key));
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}
