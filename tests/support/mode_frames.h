#pragma once
// The work-mode frames (command 0x22) the fake ECU received, by their two data
// bytes: what a forcing or a mode request of either program sent.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <QTest>

#include "link/link_state.h"
#include "support/mouse_events.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_memory.h"
#include "support/qt_wait.h"
#include "support/ecu_families.h"

namespace test_support {

inline constexpr std::uint8_t Work_Mode_Command = 0x22;

inline std::vector<Fake_ECU_Memory::Pair> Mode_Frames_Since(const Fake_ECU& fake, std::size_t from)
{
    std::vector<Fake_ECU_Memory::Pair> modes;
    const auto frames = fake.Received();
    for (std::size_t i = from; i < frames.size(); ++i)
        if (frames[i].bytes.size() >= 4 && frames[i].bytes[1] == Work_Mode_Command)
            modes.push_back({frames[i].bytes[2], frames[i].bytes[3]});
    return modes;
}

// Waits until count work-mode frames have come since from.
inline bool Modes_Arrive(const Fake_ECU& fake, std::size_t from, std::size_t count)
{
    return Wait_Until([&] { return Mode_Frames_Since(fake, from).size() >= count; }, 5000);
}

inline const Fake_ECU_Memory::Pair Petrol_Mode_Bytes{0x00, 0x01};

// The cable plugged back after a pull while gas was forced: the ECU connects,
// its first work-mode frame is petrol and is answered, and nothing is forced
// again.
inline void Expect_Petrol_First_After_Plugging_Back(Fake_ECU& fake)
{
    const std::size_t from = fake.Received_Count();
    fake.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 8000));
    ASSERT_TRUE(Modes_Arrive(fake, from, 1));
    EXPECT_EQ(Mode_Frames_Since(fake, from).front(), Petrol_Mode_Bytes);
    EXPECT_TRUE(Wait_Until([] { return !Petrol_Mode_Owed; }, 5000));
    for (const Fake_ECU_Memory::Pair& mode : Mode_Frames_Since(fake, from))
        EXPECT_EQ(mode, Petrol_Mode_Bytes) << "nothing forced again";
}

// The ECU stops answering while gas is forced, let_go lets the forcing go
// before the link gives up, and the ECU answers again: its first work-mode
// frame is petrol.
inline void Expect_Petrol_First_After_A_Release_Unanswered(Fake_ECU& fake, const std::function<void()>& let_go)
{
    fake.Set_Silent(true);
    let_go();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 15000));
    const std::size_t back = fake.Received_Count();
    fake.Set_Silent(false);
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 15000));
    ASSERT_TRUE(Modes_Arrive(fake, back, 1)) << "the ECU, still forced, gets no petrol frame when it is back";
    EXPECT_EQ(Mode_Frames_Since(fake, back).front(), Petrol_Mode_Bytes);
    EXPECT_TRUE(Wait_Until([] { return !Petrol_Mode_Owed; }, 5000)) << "and answers it";
}

// A double click on a forcing button, as the window system delivers it, is
// one work-mode frame.
inline void Expect_One_Mode_Frame_For_A_Double_Click(Fake_ECU& fake, QWidget* button)
{
    const std::size_t from = fake.Received_Count();
    QTest::mouseClick(button, Qt::LeftButton);  // the double click's first click
    ASSERT_TRUE(Modes_Arrive(fake, from, 1));
    Send_Double_Click_Rest(button);
    const std::size_t after = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(fake, after) >= 3; }, 5000));
    EXPECT_EQ(Mode_Frames_Since(fake, from).size(), 1u);
}

}  // namespace test_support
