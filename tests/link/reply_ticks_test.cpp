// The ordered list of reply ticks: registration order, unregistering by a
// registration that goes, and steps that change the list while it runs.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/reply_ticks.h"

namespace {

using Registration = Reply_Tick_List::Registration;

// Registers one step per letter of names, each appending its letter to the run's trace.
struct Ticks {
    Reply_Tick_List list;
    std::string trace;
    std::map<char, Registration> held;

    void Add(char name)
    {
        held[name] = list.Register(QString(QChar::fromLatin1(name)), [this, name] { trace += name; });
    }
    std::string Run()
    {
        trace.clear();
        list.Run();
        return trace;
    }
};

struct Order_Case {
    const char* what;
    const char* registered;  // in this order
    const char* dropped;     // registrations that went, in this order
    const char* again;       // registered once more after that
    const char* runs;
};

TEST(Reply_Ticks, RunInRegistrationOrderWithoutTheDropped)
{
    const Order_Case cases[] = {
        {"in order", "ABC", "", "", "ABC"},
        {"not sorted by name", "CAB", "", "", "CAB"},
        {"middle dropped", "ABC", "B", "", "AC"},
        {"first and last dropped", "ABCD", "AD", "", "BC"},
        {"all dropped", "ABC", "CBA", "", ""},
        {"registered again goes last", "ABC", "A", "A", "BCA"},
        {"a new one after a drop", "ABC", "B", "D", "ACD"},
    };
    for (const Order_Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ticks t;
        for (const char* n = c.registered; *n; ++n)
            t.Add(*n);
        for (const char* n = c.dropped; *n; ++n)
            t.held.erase(*n);  // the registration goes
        for (const char* n = c.again; *n; ++n)
            t.Add(*n);
        EXPECT_EQ(t.Run(), c.runs);
        EXPECT_EQ(t.Run(), c.runs) << "a second run";
        EXPECT_EQ(t.list.Names().join(QString()).toStdString(), c.runs);
    }
}

TEST(Reply_Ticks, RegistrationsUnregisterByResetMoveAndScope)
{
    Ticks t;
    t.Add('A');
    t.Add('B');
    {
        Registration scoped = t.list.Register(QStringLiteral("S"), [&] { t.trace += 'S'; });
        EXPECT_TRUE(scoped.Active());
        EXPECT_EQ(t.Run(), "ABS");
    }
    EXPECT_EQ(t.Run(), "AB");

    // Assigning over a registration drops the step it held.
    t.held['A'] = t.list.Register(QStringLiteral("C"), [&] { t.trace += 'C'; });
    EXPECT_EQ(t.Run(), "BC");

    // A moved registration keeps its step; the moved-from one holds nothing.
    Registration moved = std::move(t.held['B']);
    EXPECT_FALSE(t.held['B'].Active());
    t.held.erase('B');
    EXPECT_EQ(t.Run(), "BC");

    moved.Reset();
    EXPECT_FALSE(moved.Active());
    moved.Reset();  // twice is harmless
    EXPECT_EQ(t.Run(), "C");
}

TEST(Reply_Ticks, StepsThatChangeTheListWhileItRuns)
{
    Ticks t;
    std::optional<Registration> late;
    // A drops C (a window closing another); B adds D, which runs from the next run on.
    t.held['A'] = t.list.Register(QStringLiteral("A"), [&] {
        t.trace += 'A';
        t.held.erase('C');
    });
    t.held['B'] = t.list.Register(QStringLiteral("B"), [&] {
        t.trace += 'B';
        if (!late)
            late = t.list.Register(QStringLiteral("D"), [&] { t.trace += 'D'; });
    });
    t.Add('C');
    EXPECT_EQ(t.Run(), "AB");
    EXPECT_EQ(t.Run(), "ABD");

    // A step that drops itself finishes its run.
    t.held['E'] = t.list.Register(QStringLiteral("E"), [&] {
        t.held.erase('E');
        t.trace += 'E';
    });
    EXPECT_EQ(t.Run(), "ABDE");
    EXPECT_EQ(t.Run(), "ABD");
}

TEST(Reply_Ticks, ARegistrationMayOutliveItsList)
{
    Registration kept;
    {
        Reply_Tick_List list;
        kept = list.Register(QStringLiteral("A"), [] {});
        EXPECT_TRUE(kept.Active());
    }
    EXPECT_FALSE(kept.Active());
    kept.Reset();
}

TEST(Reply_Ticks, TheLinksListHoldsWhatIsRegisteredOnIt)
{
    const QStringList before = Reply_Ticks().Names();
    int runs = 0;
    {
        const Registration r = Register_Reply_Tick(QStringLiteral("test window"), [&] { ++runs; });
        EXPECT_EQ(Reply_Ticks().Names(), before + QStringList{QStringLiteral("test window")});
        Reply_Ticks().Run();
        EXPECT_EQ(runs, 1);
    }
    EXPECT_EQ(Reply_Ticks().Names(), before);
}

}  // namespace
