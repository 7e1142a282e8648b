#pragma once
// The link driver on the real port component against the fake ECU, with the
// link's intervals shortened. The fake's path is made a listed port through
// ECU_EXTRA_PORTS, as the recovery only ever opens listed ports.

#include <QByteArray>
#include <QLabel>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "frame/frame_state.h"
#include "frame/language.h"
#include "frame/views/message_popups.h"
#include "frame/settings.h"
#include "link/exchange_scripts.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/protocol_families.h"
#include "link/reply_ticks.h"
#include "platform/com_port.h"
#include "platform/vcl_timer.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_identity.h"
#include "support/fake_ecu_memory.h"
#include "support/link_test_timing.h"
#include "support/qt_wait.h"

namespace link_test {

using test_support::Bytes;
using test_support::Fake_ECU;

using test_support::Short_Link_Timing;

// Records what the link shows, and which replies were dispatched: a good
// reply is dispatched exactly when the good-reply count grows between two
// reply ticks (they follow every reply; the host registers its tick on the
// link's list). While a service flag is on, the bytes as read (before a
// decoder touches them) come with each dispatch.
class Recording_Host : public Link_Host {
public:
    void Show_Port_Status(const Status_Look& look) override { Port_Status = look; }
    void Show_Connect_Status(const Status_Look& look) override { Connect_Status = look; }
    void Show_Connection(bool connected) override { Connection_Shown.push_back(connected); }
    void Transfer_Broken() override { ++Transfers_Broken; }
    void Wizard_Event(Wizard_Link_Event event) override { Wizard_Events.push_back(event); }
    void Port_Search_Restart() override { ++Port_Search_Restarts; }
    void Show_Firmware_Gates(const Firmware_Gates&) override { ++Gates_Shown; }
    void Show_Service_Frame(Service_Frame which, int, const QString& hex) override
    {
        if (which != Service_Frame::Rx)
            return;
        Last_Rx.clear();
        for (const QString& b : hex.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            Last_Rx.push_back(static_cast<std::uint8_t>(b.toUInt(nullptr, 16)));
    }
    void Reply_Tick()
    {
        ++Refreshes;
        if (!Driver)
            return;
        const bool taken = Driver->Counters.Good_Replies > Last_Good;
        // Every reply answers the request written last.
        if (!Writes.empty())
            Replies.push_back({Writes.size() - 1, taken});
        if (taken) {
            Last_Good = Driver->Counters.Good_Replies;
            ++Dispatched[Sent_Buf[1]];
            if (On_Dispatch)
                On_Dispatch(Last_Rx);
        }
    }

    // Follows this driver: its replies and the requests it writes.
    void Watch(Link_Driver& driver)
    {
        Driver = &driver;
        Last_Good = driver.Counters.Good_Replies;
        driver.On_Request_Written = [this](const std::uint8_t* frame, int count, bool again) {
            Writes.push_back({Bytes(frame, frame + count), again, std::chrono::steady_clock::now()});
        };
    }

    // Each request on the line in turn, and whether it was the same frame
    // written again after its time-out rather than a request built anew.
    struct Written {
        Bytes frame;
        bool again = false;
        std::chrono::steady_clock::time_point time;  // just after the write
    };
    std::vector<Written> Writes;
    // Each reply read, good or refused: the write it answers, and whether it
    // was taken.
    struct Reply_Read {
        std::size_t write = 0;
        bool taken = false;
    };
    std::vector<Reply_Read> Replies;

    Link_Driver* Driver = nullptr;
    long Last_Good = 0;
    Bytes Last_Rx;
    Status_Look Port_Status;
    Status_Look Connect_Status;
    std::vector<bool> Connection_Shown;
    std::vector<Wizard_Link_Event> Wizard_Events;
    std::map<std::uint8_t, int> Dispatched;  // by command of the request answered
    std::function<void(const Bytes&)> On_Dispatch;
    int Transfers_Broken = 0;
    int Port_Search_Restarts = 0;
    int Gates_Shown = 0;
    int Refreshes = 0;
    Reply_Tick_List::Registration Tick = Register_Reply_Tick(QStringLiteral("Recording_Host"), [this] { Reply_Tick(); });
};

// The link state the driver leaves behind is process-wide: every test starts clean.
inline void Reset_Link_State()
{
    ComPort_Error = 0;
    Frame_Buffers_Reset();
    Exchange_Scripts_Reset();
    Link_State_Reset();
}

// Puts a new driver on another port component; the old driver goes first,
// since it unbinds the events of its port.
inline void Drive_Port(std::unique_ptr<TComPort> replacement, std::unique_ptr<TComPort>& port,
                       std::unique_ptr<Link_Driver>& driver, Recording_Host& host,
                       const Link_Timing& timing = Short_Link_Timing())
{
    driver.reset();
    port = std::move(replacement);
    driver = std::make_unique<Link_Driver>(*port, timing);
    Register_Protocol_Families(*driver);
    driver->Bind_Events();
    host.Watch(*driver);
}

class Link_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Link_State();
        if (!Settings)
            Settings = new Settings_Class;
        *Settings = Settings_Class{};
        Settings->Reply_Delay = 5;
        Settings->Port_Name = Port_Path();
        qputenv("ECU_EXTRA_PORTS", Port_Path().toUtf8());
        Main_Shown = true;
        port = std::make_unique<TComPort>();
        driver = std::make_unique<Link_Driver>(*port, Short_Link_Timing());
        Register_Protocol_Families(*driver);
        driver->Bind_Events();
        host.Watch(*driver);
        Set_Link_Host(&host);
    }

    void TearDown() override
    {
        fake.Stop_Answering();  // no responder runs on into the fixture's end
        driver.reset();  // unbinds the port's events first
        port.reset();
        Set_Link_Host(nullptr);
        Message_Popups_Destroy();
        Main_Shown = false;
        qunsetenv("ECU_EXTRA_PORTS");
        Reset_Link_State();
    }

    QString Port_Path() const { return QString::fromStdString(fake.Port_Path()); }

    // An ECU of the family of cls answering identification and live data.
    void Make_ECU(std::uint8_t cls, const test_support::ECU_Identity& id = {})
    {
        identity = id;
        test_support::Fake_ECU_Memory(cls, id).Attach(fake);
    }

    bool Connect(int timeout_ms = 5000)
    {
        driver->Open_Configured_Port();
        return test_support::Wait_Until([] { return ECU_Connected; }, timeout_ms);
    }

    // Frames the fake received with this class and command.
    int Received(std::uint8_t cls, std::uint8_t cmd) const
    {
        int n = 0;
        for (const auto& f : fake.Received())
            if (f.bytes.size() >= 2 && f.bytes[0] == cls && f.bytes[1] == cmd)
                ++n;
        return n;
    }

    // What became of one request from the marks on: the first one the link
    // wrote with this class and command, counted by its bytes.
    struct Request_Story {
        Bytes frame;
        int built = 0;               // written as a request built anew
        int again = 0;               // the same frame written again after its time-out
        std::vector<bool> replies;   // every reply read to it in turn: taken, or refused
        int received = 0;            // the frames with its bytes the fake received
        // The shortest time from a write of it to the same frame written
        // again (none: never written again).
        std::optional<std::chrono::milliseconds> soonest_again;
    };
    struct Marks {
        std::size_t writes = 0;
        std::size_t received = 0;
    };
    Marks Mark() const { return {host.Writes.size(), fake.Received_Count()}; }

    Request_Story Story_Of(std::uint8_t cls, std::uint8_t cmd, const Marks& from) const
    {
        Request_Story story;
        for (std::size_t i = from.writes; i < host.Writes.size(); ++i) {
            const Bytes& f = host.Writes[i].frame;
            if (story.frame.empty() && f.size() >= 2 && f[0] == cls && f[1] == cmd)
                story.frame = f;
            if (story.frame.empty() || f != story.frame)
                continue;
            ++(host.Writes[i].again ? story.again : story.built);
            if (host.Writes[i].again && i > 0) {
                const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                    host.Writes[i].time - host.Writes[i - 1].time);
                story.soonest_again = std::min(story.soonest_again.value_or(after), after);
            }
        }
        for (const auto& reply : host.Replies)
            if (reply.write >= from.writes && !story.frame.empty() && host.Writes[reply.write].frame == story.frame)
                story.replies.push_back(reply.taken);
        story.received = static_cast<int>(fake.Received_Count(story.frame, from.received));
        return story;
    }

    bool Popup_Shows(const char* key) const
    {
        return Form_MsgOK && Form_MsgOK->isVisible()
               && Form_MsgOK->Label_MsgOK->text() == Lang_Text(QString::fromLatin1(key));
    }

    Fake_ECU fake;
    test_support::ECU_Identity identity;
    std::unique_ptr<TComPort> port;
    std::unique_ptr<Link_Driver> driver;
    Recording_Host host;
};

}  // namespace link_test
