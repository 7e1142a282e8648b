#pragma once
// A fake ECU on a pseudo-terminal. Tests open Port_Path() with the real port
// component and talk to it as to a car's ECU; the fake answers on its own thread.
//
// Requests are cut from the byte stream by a length rule (5 bytes unless the test
// says otherwise), checked for their sum, recorded, and answered by the responder
// registered for (class, command). Frames of a class the fake does not accept are
// recorded and left unanswered, as a real ECU of the other family would do.
// Frames with a bad sum are recorded and left unanswered too.
//
// Resynchronisation: the program writes each request in one go, so bytes of an
// unfinished request that are followed by a pause of more than 100 ms are
// garbage; they are dropped (not recorded) when the next byte arrives.
// Answers go out in the order of their due time (a late answer does not hold
// back the answers to later requests, unless Fault_Options::holds_later says
// so). Paced, the line carries one answer at a time: one due while another
// is still going out follows it at once.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <termios.h>

namespace test_support {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t Class_Chain = 0x35;
constexpr std::uint8_t Class_Script = 0x17;
constexpr std::uint8_t Class_Loader = 0xF1;
// The work-mode request (petrol, gas, automatic, cylinders forced on gas).
constexpr std::uint8_t Cmd_Mode = 0x22;

// 8-bit sum of all bytes.
std::uint8_t Sum_Of(const Bytes& bytes);
// [cls, cmd, data..., sum]
Bytes Make_Frame(std::uint8_t cls, std::uint8_t cmd, const Bytes& data = {});

// What happens to the next answer(s). Faults are used up one per answer, in order.
enum class Fault {
    Drop,          // the request is recorded, no answer goes out
    Wrong_Sum,     // last byte off by one
    Wrong_Header,  // byte 1 (command) inverted, the sum made right again
    Short,         // last byte left out
    Long,          // one extra byte (0x00) after the sum
    Split,         // answer written in two parts (first half, rest), Fault_Options::gap_ms apart
    Late,          // answer written after Fault_Options::delay_ms
    Half,          // the first half of the answer, and the rest never
};

struct Fault_Options {
    int gap_ms = 20;     // Split
    int delay_ms = 700;  // Late
    // Split, Late: the answers to later requests wait until this one is out
    // (an ECU that answers in turn: a late answer, then at once the answer
    // to the request written again meanwhile).
    bool holds_later = false;
};

struct Received_Frame {
    Bytes bytes;
    bool sum_ok = false;
    std::chrono::steady_clock::time_point time;  // when its last byte was read
};

// One piece the fake put on the line: a whole answer, one part of a split
// answer, or the bytes of Send_Raw.
struct Sent_Part {
    Bytes bytes;
    std::chrono::steady_clock::time_point time;       // when its first byte was written
    std::chrono::steady_clock::time_point last_time;  // when its last byte was
};

class Fake_ECU {
public:
    // The responder gets the whole request and returns the whole answer frame
    // (use Make_Frame), or nothing to stay silent for this request.
    using Responder = std::function<std::optional<Bytes>(const Bytes& request)>;
    // Told of every request a responder answered, after the answer went on its
    // way (a dropped answer is not told): a model behind the fake follows what
    // the ECU took. Called on the fake's thread before the next request is read.
    using Answer_Observer = std::function<void(const Bytes& request, const Bytes& answer)>;
    // Given the bytes of a request received so far (at least 2), the total length
    // of the request, or 0 when more bytes are needed to tell.
    using Length_Rule = std::function<std::size_t(const Bytes& prefix)>;

    Fake_ECU();
    ~Fake_ECU();
    Fake_ECU(const Fake_ECU&) = delete;
    Fake_ECU& operator=(const Fake_ECU&) = delete;

    // A stable path (a symbolic link in a private folder) to the current
    // pseudo-terminal; it stays the same across Pull_Cable / Plug_Cable.
    std::string Port_Path() const;
    // The line settings the program side has put on the terminal.
    termios Line_Settings() const;

    // Classes answered; others are recorded only. Default: {Class_Chain}.
    void Set_Accepted_Classes(std::vector<std::uint8_t> classes);
    void Set_Length_Rule(Length_Rule rule);
    void On(std::uint8_t cls, std::uint8_t cmd, Responder responder);
    // Answer for every accepted frame that has no responder of its own.
    void On_Any(Responder responder);
    // One observer; a later call replaces it.
    void On_Answered(Answer_Observer observer);

    void Queue_Fault(Fault fault, Fault_Options options = {});
    // While silent, requests are recorded and nothing is answered.
    void Set_Silent(bool silent);
    // Silent from now on, and returns once no responder is running: after it
    // nothing a responder captured is touched again.
    void Stop_Answering();
    // The line at the wire speed of 9600 8N1 (about 1.04 ms a byte), both
    // ways: a request is answered only once its bytes could have crossed the
    // line, and answer bytes are written one at a time at that pace.
    void Set_Pacing(bool at_9600_baud);
    // The same at baud (10 bits a byte); 0 answers at once.
    void Set_Line_Rate(int baud);
    // Each answer begins later than it could by a time drawn at random up
    // to most: an ECU whose turn varies. Zero (the default) answers at once.
    void Set_Answer_Lag(std::chrono::microseconds most);
    // A line as a real ECU and a USB serial adapter make it: the ECU begins
    // each answer turn after the request's last byte reached it, and on a
    // paced line the adapter hands bytes over once a frame (every usb_frame,
    // those that crossed the line meanwhile, both ways); a zero frame hands
    // each byte over as it comes, as a UART does.
    void Set_Line_Delivery(std::chrono::microseconds turn, std::chrono::microseconds usb_frame);
    // Bytes the ECU sends on its own, e.g. noise on the line.
    void Send_Raw(const Bytes& bytes);

    // The cable comes out: the pseudo-terminal goes away and the program's side
    // sees a hang-up. Plug_Cable makes a new one behind the same Port_Path().
    void Pull_Cable();
    void Plug_Cable();

    std::vector<Received_Frame> Received() const;
    std::size_t Received_Count() const;
    // Frames received with exactly these bytes, from the frame at index from on.
    std::size_t Received_Count(const Bytes& frame, std::size_t from = 0) const;
    void Clear_Received();
    // Waits (without pumping any event loop) until n frames were received.
    bool Wait_For_Frames(std::size_t n, int timeout_ms) const;

    // What the fake wrote, in order.
    std::vector<Sent_Part> Sent() const;
    void Clear_Sent();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace test_support
