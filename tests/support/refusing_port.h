#pragma once
// The port component with a device that refuses its line settings while
// Refuse is set: opening it, or changing a setting while it is open, raises
// EComPort as a driver that rejects the settings would make it.

#include <atomic>
#include <cerrno>

#include "platform/com_port.h"
#include "platform/com_port_error.h"

namespace test_support {

class Refusing_Port : public TComPort {
public:
    explicit Refusing_Port(bool refuse) : Refuse(refuse) {}

    std::atomic<bool> Refuse;

    // What the component raises for the refusal.
    static EComPort Refusal() { return EComPort(ComPort_Msg_Set_State, EIO); }

protected:
    void Port_Apply_Line() override
    {
        if (Refuse)
            throw Refusal();
        TComPort::Port_Apply_Line();
    }
};

}  // namespace test_support
