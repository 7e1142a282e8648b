// The exchange panel's colours as the link's requests and replies come: one
// change an answer while the ECU answers in time, blue only for a request
// that goes out again unanswered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/colour_values.h"
#include "link/exchange_lamp.h"

namespace {

// 'r' a request written, 'g' a good reply; what the panel is told after
// each, "-" for nothing.
std::vector<std::string> Shown(const std::string& events)
{
    Exchange_Lamp lamp;
    std::vector<std::string> shown;
    for (const char event : events) {
        const std::optional<unsigned> colour = event == 'r' ? lamp.Request() : lamp.Good_Reply();
        if (!colour)
            shown.emplace_back("-");
        else if (*colour == Colour_Value::Lime)
            shown.emplace_back("lime");
        else if (*colour == Colour_Value::Green)
            shown.emplace_back("green");
        else if (*colour == Colour_Value::Blue)
            shown.emplace_back("blue");
        else
            shown.emplace_back("other");
    }
    return shown;
}

TEST(Exchange_Lamp_Colours, Change_Once_An_Answer_And_Turn_Blue_Only_For_A_Request_Sent_Again)
{
    const struct {
        const char* events;
        std::vector<std::string> shown;
    } cases[] = {
        // Polling: the two greens by turns, nothing as each request goes out.
        {"rgrgrg", {"-", "lime", "-", "green", "-", "lime"}},
        // No reply in time: the request goes out again and the panel turns
        // blue, once, however often it is sent; the reply brings green back.
        {"rrrg", {"-", "blue", "-", "lime"}},
        {"rgrrgrg", {"-", "lime", "-", "blue", "lime", "-", "green"}},
        // A reply nobody asked for twice over still changes the panel each time.
        {"rgg", {"-", "lime", "green"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.events), c.shown) << c.events;
}

}  // namespace
