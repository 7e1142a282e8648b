#pragma once
// What the exchange panel shows. Each good reply turns it to the other of
// two greens, so a polling link pulses once an answer; blue only when a
// request goes out again with no good reply since the one before (the ECU
// did not answer in time), and stays until a reply comes. A request that is
// answered costs the panel no colour of its own: one repaint an answer.

#include <optional>

#include "link/colour_values.h"

class Exchange_Lamp {
public:
    // A request is written: the colour to show, or none for no change.
    std::optional<unsigned> Request()
    {
        const bool unanswered = waiting_;
        waiting_ = true;
        return unanswered ? Show(Colour_Value::Blue) : std::nullopt;
    }
    // A good reply came: the next of the two greens.
    std::optional<unsigned> Good_Reply()
    {
        waiting_ = false;
        return Show(shown_ == Colour_Value::Lime ? Colour_Value::Green : Colour_Value::Lime);
    }
private:
    std::optional<unsigned> Show(unsigned colour)
    {
        if (colour == shown_)
            return std::nullopt;
        shown_ = colour;
        return colour;
    }
    bool waiting_ = false;
    unsigned shown_ = Colour_Value::Green;
};
