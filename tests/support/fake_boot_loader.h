#pragma once
// The ECU's boot loader behind a Fake_ECU: it answers the poll with its
// version and device letter, acknowledges record headers and data frames of
// the announced length, and keeps what was written. A record counts as
// written once its data frame was answered; a header that follows a poll
// begins a new transfer. Faults: dropped data answers; the ignition off
// (silence) and the cable (pull and plug) are the Fake_ECU's own.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "support/fake_ecu.h"

namespace test_support {

class Fake_Boot_Loader {
public:
    struct Record {
        std::uint8_t Random = 0;  // the header's R
        std::uint8_t Length = 0;  // the header's D
        Bytes Payload;            // the data frame between its command and its sum
        std::uint8_t Class() const { return Random & 0xC0; }
    };
    struct Counts {
        int Polls = 0;
        int Headers = 0;
        int Data = 0;
        int Transfers = 0;      // headers that followed a poll
        int Bad_Headers = 0;    // random bits above 62, or no record class
        int Bad_Lengths = 0;    // a data frame of another length than announced
    };

    Fake_Boot_Loader(std::uint8_t version = 5, std::uint8_t device = 'P');

    // Answers the boot loader's frames on ecu from now on (the other classes
    // are recorded and left unanswered, as an ECU in its boot loader does).
    void Attach(Fake_ECU& ecu) const;

    // The answer to the n-th data frame from now (1 = the next) is not sent.
    void Drop_Data_Answer(int nth);
    // Runs on the fake's thread when a header that begins a transfer comes.
    void On_Transfer_Start(std::function<void()> step);

    // The records of the current (or last) transfer, as written.
    std::vector<Record> Written() const;
    Counts Seen() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace test_support
