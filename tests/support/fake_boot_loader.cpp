/*
 * Plays the boot loader's side of a transfer: a poll, then pairs of a header and its data frame,
 * the header announcing the length of the frame that follows it. Attach() hooks one shared State
 * into the fake ECU, whose length rule and responders then run Length_Of() and Respond() on the
 * fake's thread. The mutex in State guards what those calls share with a test that queues drops or
 * reads Written() and Seen().
 */
#include "support/fake_boot_loader.h"

#include <mutex>
#include <optional>
#include <set>

namespace test_support {

namespace {

constexpr std::uint8_t Poll = 0x81;
constexpr std::uint8_t Header = 0x83;
constexpr std::uint8_t Data = 0x86;
constexpr std::size_t Short_Len = 5;

}  // namespace

struct Fake_Boot_Loader::State {
    std::uint8_t version = 5;
    std::uint8_t device = 'P';

    mutable std::mutex mutex;
    std::vector<Record> written;
    std::optional<Record> announced;  // header taken, its data frame not yet answered
    bool after_poll = true;
    Counts counts;
    int data_seen = 0;
    std::set<int> drops;  // data frames (by data_seen) left unanswered
    std::function<void()> on_start;

    std::size_t Length_Of(const Bytes& prefix)
    {
        std::lock_guard lock(mutex);
        // A data frame is cut at the length its header gave. Below 3 there is no room for class,
        // command and sum, so the frame is cut at 5 and Respond() counts a bad length.
        if (prefix[0] == Class_Loader && prefix[1] == Data && announced && announced->Length >= 3)
            return announced->Length;
        return Short_Len;
    }

    std::optional<Bytes> Respond(const Bytes& frame)
    {
        std::function<void()> start;
        std::optional<Bytes> answer;
        {
            std::lock_guard lock(mutex);
            switch (frame[1]) {
            case Poll:
                ++counts.Polls;
                after_poll = true;
                announced.reset();
                answer = Make_Frame(Class_Loader, Poll, {version, device});
                break;
            case Header: {
                ++counts.Headers;
                Record r;
                r.Random = frame[2];
                r.Length = frame[3];
                const int cls = r.Random & 0xC0;
                // R = 0x7F fails on its low bits (63), R = 0x3E on its class (0). Such a header is
                // counted, yet still announced and answered.
                if ((r.Random & 0x3F) > 62 || cls == 0)
                    ++counts.Bad_Headers;
                if (after_poll) {
                    after_poll = false;
                    written.clear();
                    ++counts.Transfers;
                    start = on_start;
                }
                announced = r;
                answer = Make_Frame(Class_Loader, Header);
                break;
            }
            case Data: {
                ++counts.Data;
                const int n = ++data_seen;
                if (!announced || frame.size() != announced->Length) {
                    ++counts.Bad_Lengths;
                    return std::nullopt;
                }
                // The announced header stays, so the data frame can be repeated without a new
                // header, under the next number.
                if (drops.erase(n))
                    return std::nullopt;  // not written: the program sends the record again
                Record r = *announced;
                r.Payload.assign(frame.begin() + 2, frame.end() - 1);
                written.push_back(std::move(r));
                announced.reset();
                answer = Make_Frame(Class_Loader, Data);
                break;
            }
            default: return std::nullopt;
            }
        }
        // Called with the mutex released, so the step can call Written() or Seen() without locking
        // itself out, and before the header's answer is handed back.
        if (start)
            start();
        return answer;
    }
};

Fake_Boot_Loader::Fake_Boot_Loader(std::uint8_t version, std::uint8_t device) : state_(std::make_shared<State>())
{
    state_->version = version;
    state_->device = device;
}

void Fake_Boot_Loader::Attach(Fake_ECU& ecu) const
{
    // The callbacks share ownership of the state, so it lives on in the fake ECU after the
    // Fake_Boot_Loader is gone.
    std::shared_ptr<State> state = state_;
    ecu.Set_Accepted_Classes({Class_Loader});
    ecu.Set_Length_Rule([state](const Bytes& prefix) { return state->Length_Of(prefix); });
    for (const std::uint8_t cmd : {Poll, Header, Data})
        ecu.On(Class_Loader, cmd, [state](const Bytes& frame) { return state->Respond(frame); });
}

void Fake_Boot_Loader::Drop_Data_Answer(int nth)
{
    std::lock_guard lock(state_->mutex);
    state_->drops.insert(state_->data_seen + nth);
}

void Fake_Boot_Loader::On_Transfer_Start(std::function<void()> step)
{
    std::lock_guard lock(state_->mutex);
    state_->on_start = std::move(step);
}

std::vector<Fake_Boot_Loader::Record> Fake_Boot_Loader::Written() const
{
    std::lock_guard lock(state_->mutex);
    return state_->written;
}

Fake_Boot_Loader::Counts Fake_Boot_Loader::Seen() const
{
    std::lock_guard lock(state_->mutex);
    return state_->counts;
}

}  // namespace test_support
