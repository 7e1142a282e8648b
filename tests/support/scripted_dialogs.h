/*
 * Plays the user for code that asks through User_Dialogs. Each override first records the
 * question, then takes the front of the queue for its kind of answer and passes it to done before
 * returning, so the caller's continuation runs inside its own call. Paths, button answers and
 * fonts have separate queues, so order matters only within one kind. A held warning is the
 * exception: its continuation waits until the test presses OK.
 */
#pragma once
// Dialog answers a test queues in advance; every question asked is recorded.
// A question with no queued answer is cancelled. Binds itself while alive.
// Warnings are read at once, or, with Hold_Warnings, stay open until Press_OK.

#include <deque>
#include <vector>

#include "frame/user_dialogs.h"

namespace test_support {

class Scripted_Dialogs final : public User_Dialogs {
public:
    // What decides which fields are filled: a font question leaves the rest empty, and a file
    // dialog copies its title out of Request and leaves Text empty.
    struct Asked {
        enum Kind { Open, Save, Question, Information, Warning, Font } What;
        File_Dialog_Request Request;  // file dialogs
        QString Title;
        QString Text;
    };

    Scripted_Dialogs() { previous_ = Set_Dialogs(this); }
    ~Scripted_Dialogs() override { Set_Dialogs(previous_); }
    Scripted_Dialogs(const Scripted_Dialogs&) = delete;
    Scripted_Dialogs& operator=(const Scripted_Dialogs&) = delete;

    void Answer_Path(const QString& path) { paths_.push_back(path); }
    void Answer(Dialog_Answer answer) { answers_.push_back(answer); }
    // A queued nullopt reaches the caller just as an empty queue does.
    void Answer_Font(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }

    std::vector<Asked> Questions;
    bool Hold_Warnings = false;
    // Every warning held open is read now.
    void Press_OK()
    {
        std::vector<std::function<void()>> held;
        // The list is emptied before the callbacks run, so a callback that warns again adds to a
        // fresh list and waits for the next Press_OK.
        held.swap(held_);
        for (auto& done : held)
            if (done)
                done();
    }

    void Open_File(const File_Dialog_Request& request, std::function<void(const QString&)> done) override
    {
        Questions.push_back({Asked::Open, request, request.Title, {}});
        Reply_Path(std::move(done));
    }
    void Save_File(const File_Dialog_Request& request, std::function<void(const QString&)> done) override
    {
        Questions.push_back({Asked::Save, request, request.Title, {}});
        Reply_Path(std::move(done));
    }
    void Ask_Yes_No_Cancel(const QString& title, const QString& text, std::function<void(Dialog_Answer)> done) override
    {
        Questions.push_back({Asked::Question, {}, title, text});
        Dialog_Answer a = Dialog_Answer::Cancel;
        if (!answers_.empty()) {
            // Taken off the queue before done runs, so a question asked from inside done gets the
            // next answer.
            a = answers_.front();
            answers_.pop_front();
        }
        if (done)
            done(a);
    }
    void Inform(const QString& title, const QString& text, std::function<void()> done) override
    {
        Questions.push_back({Asked::Information, {}, title, text});
        if (done)
            done();
    }
    void Warn(const QString& title, const QString& text, std::function<void()> done) override
    {
        Questions.push_back({Asked::Warning, {}, title, text});
        if (Hold_Warnings)
            held_.push_back(std::move(done));
        else if (done)
            done();
    }
    void Choose_Font(const QFont&, std::function<void(std::optional<QFont>)> done) override
    {
        Questions.push_back({Asked::Font, {}, {}, {}});
        std::optional<QFont> f;
        if (!fonts_.empty()) {
            f = fonts_.front();
            fonts_.pop_front();
        }
        if (done)
            done(f);
    }

private:
    // Opening and saving share one queue of paths; when it is empty, done gets a null string.
    void Reply_Path(std::function<void(const QString&)> done)
    {
        QString p;
        if (!paths_.empty()) {
            p = paths_.front();
            paths_.pop_front();
        }
        if (done)
            done(p);
    }

    User_Dialogs* previous_ = nullptr;
    std::deque<QString> paths_;
    std::deque<Dialog_Answer> answers_;
    std::deque<std::optional<QFont>> fonts_;
    std::vector<std::function<void()>> held_;
};

}  // namespace test_support
