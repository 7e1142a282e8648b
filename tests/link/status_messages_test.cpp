// The rotating status-message queue behind Panel_ErrorStatus.
#include <gtest/gtest.h>

#include "codec_test_host.h"
#include "frame/settings.h"
#include "link/colour_values.h"
#include "link/status_messages.h"

namespace {

// Each test drives the free functions that work on the global queue, then compares two sides: the
// entries left in Msg_Queue, and the panel text, colour and timer state the recording host picked
// up. The queue and the shown flag outlive a test, so SetUp puts both back to their start state,
// while Settings is created once and kept.
struct Status_Queue_Test : ::testing::Test {
    Recording_Host host;
    Bound_Host bound{host};

    void SetUp() override
    {
        if (!Settings)
            Settings_Create();
        Msg_Queue = ZelmarMSG_Class{};
        Status_Panel_Shown = false;
    }
    QStringList Queued() const
    {
        QStringList texts;
        // Entries are counted from 1, so Count is also the index of the last used slot and slot 0
        // is not read.
        for (int i = 1; i <= Msg_Queue.Count; ++i)
            texts << Msg_Queue.Texts[static_cast<std::size_t>(i)];
        return texts;
    }
};

TEST_F(Status_Queue_Test, Add_Queues_A_Text_Once_And_Shows_It)
{
    Add_Status_Message(Colour_Value::Red, QStringLiteral("Low pressure"));
    Add_Status_Message(Colour_Value::Red, QStringLiteral("Low pressure"));
    EXPECT_EQ(Queued(), QStringList{QStringLiteral("Low pressure")});
    EXPECT_TRUE(host.Panel_Visible);
    EXPECT_EQ(host.Panel_Text, QStringLiteral("Low pressure"));
    EXPECT_EQ(host.Panel_Colour, Colour_Value::Red);
    EXPECT_TRUE(host.Error_Timer.Enabled());
    EXPECT_TRUE(Status_Panel_Shown);

    // A shown message is not queued: the next tick brings the queue back.
    Show_Status_Message(Colour_Value::Lime, QStringLiteral("Engine on"));
    EXPECT_EQ(host.Panel_Text, QStringLiteral("Engine on"));
    Show_Next_Status_Message();
    EXPECT_EQ(host.Panel_Text, QStringLiteral("Low pressure"));
}

TEST_F(Status_Queue_Test, Ticks_Cycle_Through_The_Queue)
{
    for (const char* text : {"A", "B", "C"})
        Add_Status_Message(Colour_Value::Red, QLatin1String(text));
    QStringList shown;
    // Four ticks over three entries prove the wrap: A, B, C, then A again. The adds themselves do
    // not move the starting point of the cycle.
    for (int i = 0; i < 4; ++i) {
        Show_Next_Status_Message();
        shown << host.Panel_Text;
    }
    EXPECT_EQ(shown, (QStringList{"A", "B", "C", "A"}));
    EXPECT_TRUE(host.Error_Timer.Enabled());
}

TEST_F(Status_Queue_Test, Delete_Moves_Later_Entries_Up_And_Shows_The_First)
{
    Add_Status_Message(Colour_Value::Red, QStringLiteral("A"));
    Add_Status_Message(Colour_Value::Aqua, QStringLiteral("B"));
    Add_Status_Message(Colour_Value::Lime, QStringLiteral("C"));
    // Removing B from slot 2 moves C there together with its Lime colour, and the freed slot 3
    // goes back to an empty text and Btn_Face.
    Delete_Status_Message(QStringLiteral("B"));
    EXPECT_EQ(Queued(), (QStringList{"A", "C"}));
    EXPECT_EQ(Msg_Queue.Colors[2], Colour_Value::Lime);
    EXPECT_EQ(Msg_Queue.Colors[3], Colour_Value::Btn_Face);
    EXPECT_TRUE(Msg_Queue.Texts[3].isEmpty());
    EXPECT_EQ(host.Panel_Text, QStringLiteral("A"));

    // A text that is not queued removes nothing; the queue still moves on.
    Delete_Status_Message(QStringLiteral("X"));
    EXPECT_EQ(Queued(), (QStringList{"A", "C"}));
    EXPECT_EQ(host.Panel_Text, QStringLiteral("C"));

    // The panel and the timer go off only once the last entry is gone.
    Delete_Status_Message(QStringLiteral("A"));
    Delete_Status_Message(QStringLiteral("C"));
    EXPECT_EQ(Msg_Queue.Count, 0);
    EXPECT_FALSE(host.Panel_Visible);
    EXPECT_FALSE(Status_Panel_Shown);
    EXPECT_FALSE(host.Error_Timer.Enabled());
}

// A directly shown message has no queue entry, so a delete that finds the queue empty must leave
// it on the panel.
TEST_F(Status_Queue_Test, Delete_On_An_Empty_Queue_Only_Stops_The_Timer)
{
    Show_Status_Message(Colour_Value::Lime, QStringLiteral("Save data in memory"));
    Delete_Status_Message(QStringLiteral("Engine off"));
    EXPECT_FALSE(host.Error_Timer.Enabled());
    EXPECT_TRUE(host.Panel_Visible);
    EXPECT_EQ(host.Panel_Text, QStringLiteral("Save data in memory"));
}

TEST_F(Status_Queue_Test, A_Full_Queue_Shows_An_Eleventh_Text_Without_Queuing_It)
{
    // The texts must differ, since a repeated one would not be queued and the queue would not
    // fill.
    for (int i = 1; i <= Msg_Queue_Capacity; ++i)
        Add_Status_Message(Colour_Value::Red, QString::number(i));
    Add_Status_Message(Colour_Value::Aqua, QStringLiteral("eleven"));
    EXPECT_EQ(Msg_Queue.Count, Msg_Queue_Capacity);
    EXPECT_FALSE(Queued().contains(QStringLiteral("eleven")));
    EXPECT_EQ(host.Panel_Text, QStringLiteral("eleven"));
}

TEST_F(Status_Queue_Test, Data_Receiving_Then_Loaded)
{
    Show_Data_Receiving();
    EXPECT_EQ(Queued(), QStringList{QStringLiteral("Receiv data")});
    EXPECT_EQ(host.Panel_Colour, Colour_Value::Aqua);
    // Loading removes the queued receiving text, yet the panel stays visible because the new text
    // is shown without being queued.
    Show_Data_Loaded();
    EXPECT_EQ(Msg_Queue.Count, 0);
    EXPECT_TRUE(host.Panel_Visible);
    EXPECT_EQ(host.Panel_Text, QStringLiteral("Data loaded"));
    EXPECT_EQ(host.Panel_Colour, Colour_Value::Lime);
}

}  // namespace
