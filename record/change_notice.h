#pragma once
// An ordered list of steps that units register on instead of being known by
// the one who runs it, and the records' change notices made of it. The
// link's list of steps after every reply is one (link/reply_ticks.h).
//
// A registration unregisters when it goes, so a window that closes leaves
// nothing behind, and a registration may outlive the list.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class Reply_Tick_List {
    struct Entry;
    struct State;

public:
    // Holds one step on the list while it lives. Move-only.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept = default;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

        // Takes the step off the list now.
        void Reset();
        bool Active() const;

    private:
        friend class Reply_Tick_List;
        Registration(std::weak_ptr<State> state, std::shared_ptr<Entry> entry);

        std::weak_ptr<State> state_;
        std::shared_ptr<Entry> entry_;
    };

    Reply_Tick_List();

    // Adds tick at the end of the list. The name tells the owner, for a look
    // at the list (tests, service display).
    [[nodiscard]] Registration Register(const QString& name, std::function<void()> tick);

    // Keeps the steps of name out of Run while the registration lives: a
    // program's gate takes them over and runs them by its own rules
    // (Run_Named). The steps stay registered by their windows.
    [[nodiscard]] Registration Hold(const QString& name);

    // Every step in registration order, but the held ones. A step taken off
    // by an earlier one of the same run does not run; one added during a run
    // waits for the next.
    void Run() const;
    // The steps of name in registration order, held or not.
    void Run_Named(const QString& name) const;

    // Names of the registered steps, in order (holds are no steps).
    QStringList Names() const;

private:
    std::shared_ptr<State> state_;
};

// A record's change notice: the views that show the record subscribe, and
// the record raises it once per change. A notice raised by a subscriber while
// the list runs is dropped (it would run the list without end).
class Change_Notice {
public:
    [[nodiscard]] Reply_Tick_List::Registration Subscribe(const QString& name, std::function<void()> show)
    {
        return list_.Register(name, std::move(show));
    }
    void Raise();
    QStringList Names() const { return list_.Names(); }
    // How often it was raised: a unit that changes the record for a while
    // tells whether its views were shown meanwhile.
    int Raised() const { return raised_; }

private:
    Reply_Tick_List list_;
    bool running_ = false;
    int raised_ = 0;
};
