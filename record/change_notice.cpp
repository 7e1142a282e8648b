/*
 * Runs registered steps in order and stays sound while those steps register or unregister others.
 * A registration shares its entry but holds the list's state only weakly, so either may go first.
 * Taking a step off both clears Listed, which stops a run already working on its copy, and erases
 * the entry, which stops later runs. Change_Notice puts a re-entry guard and a count on top.
 */
#include "record/change_notice.h"

#include <algorithm>
#include <utility>

struct Reply_Tick_List::Entry {
    QString Name;
    std::function<void()> Tick;
    bool Hold = false;  // no step: keeps the steps of Name out of Run
    bool Listed = true;
};

struct Reply_Tick_List::State {
    std::vector<std::shared_ptr<Entry>> Entries;
};

Reply_Tick_List::Registration::Registration(std::weak_ptr<State> state, std::shared_ptr<Entry> entry)
    : state_(std::move(state)), entry_(std::move(entry))
{
}

Reply_Tick_List::Registration& Reply_Tick_List::Registration::operator=(Registration&& other) noexcept
{
    if (this != &other) {
        // Takes the old step off first; overwriting the pointers alone would leave it listed with
        // no registration to remove it. The self check keeps this from dropping the entry being
        // moved.
        Reset();
        state_ = std::move(other.state_);
        entry_ = std::move(other.entry_);
    }
    return *this;
}

Reply_Tick_List::Registration::~Registration()
{
    Reset();
}

void Reply_Tick_List::Registration::Reset()
{
    // Empty by default, after a move or after an earlier Reset, so repeated calls are harmless.
    if (!entry_)
        return;
    entry_->Listed = false;
    if (const std::shared_ptr<State> state = state_.lock())
        std::erase(state->Entries, entry_);
    entry_.reset();
    state_.reset();
}

bool Reply_Tick_List::Registration::Active() const
{
    return entry_ && entry_->Listed && !state_.expired();
}

Reply_Tick_List::Reply_Tick_List() : state_(std::make_shared<State>()) {}

Reply_Tick_List::Registration Reply_Tick_List::Register(const QString& name, std::function<void()> tick)
{
    auto entry = std::make_shared<Entry>(Entry{name, std::move(tick)});
    state_->Entries.push_back(entry);
    return Registration(state_, std::move(entry));
}

Reply_Tick_List::Registration Reply_Tick_List::Hold(const QString& name)
{
    auto entry = std::make_shared<Entry>(Entry{name, {}, true});
    state_->Entries.push_back(entry);
    return Registration(state_, std::move(entry));
}

void Reply_Tick_List::Run() const
{
    // A step may close its window, and so register or unregister, while the
    // list runs: run a copy, and each step only while it is still listed.
    const std::vector<std::shared_ptr<Entry>> entries = state_->Entries;
    // Held names are gathered before the first step, so a hold works wherever it stands in the
    // list, and one taken or released by a step counts from the next Run.
    QStringList held;
    for (const std::shared_ptr<Entry>& entry : entries)
        if (entry->Hold)
            held.push_back(entry->Name);
    for (const std::shared_ptr<Entry>& entry : entries)
        if (entry->Listed && !entry->Hold && entry->Tick && !held.contains(entry->Name))
            entry->Tick();
}

void Reply_Tick_List::Run_Named(const QString& name) const
{
    const std::vector<std::shared_ptr<Entry>> entries = state_->Entries;
    for (const std::shared_ptr<Entry>& entry : entries)
        if (entry->Listed && !entry->Hold && entry->Tick && entry->Name == name)
            entry->Tick();
}

QStringList Reply_Tick_List::Names() const
{
    QStringList names;
    for (const std::shared_ptr<Entry>& entry : state_->Entries)
        if (!entry->Hold)
            names.push_back(entry->Name);
    return names;
}

void Change_Notice::Raise()
{
    if (running_)
        return;
    // Counted before the steps run, so a subscriber already sees its own raise in Raised; a
    // dropped raise adds nothing.
    ++raised_;
    running_ = true;
    list_.Run();
    running_ = false;
}
