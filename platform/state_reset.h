#pragma once
// The program's state back to how it starts. Every unit that keeps state in
// globals registers, beside their definitions, how to put them back; nobody
// keeps a list of those units. Tests start each test from this state, so no
// test leans on what another left behind.

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

// Resets run by order, then by name. A reset that reads another unit's state
// (the program profile) runs after that unit's own.
enum class State_Reset_Order {
    Profile,   // the program profile the other resets read
    Start_Up,  // what a program's start-up sets once: work paths, settings, language
    Unit,      // a unit's own values, changed as the program runs
    Binding,   // what a window binds as it is made (hosts, views, their geometry), last
};

// Registers a reset under a name unique among the registered ones; returns
// true, so that a unit can register in a static initialiser.
bool State_Reset_Register(const char* name, State_Reset_Order order, std::function<void()> reset);

// Runs every registered reset whose order lies within [first, last]: Unit to
// Unit puts the values back and leaves the program and what is bound to a
// window as the caller set them.
void State_Reset_All(State_Reset_Order first = State_Reset_Order::Profile,
                     State_Reset_Order last = State_Reset_Order::Binding);

// The registered names, in the order State_Reset_All runs them.
std::vector<std::string> State_Reset_Names();

#define ZELMAR_STATE_RESET_JOIN2(a, b) a##b
#define ZELMAR_STATE_RESET_JOIN(a, b) ZELMAR_STATE_RESET_JOIN2(a, b)
#define ZELMAR_STATE_RESET_NAME ZELMAR_STATE_RESET_JOIN(zelmar_state_reset_, __COUNTER__)

// ZELMAR_STATE_RESET("link/frame_buffers", Unit, Frame_Buffers_Reset);
// A unit's reset function (or a lambda without captures), at namespace scope
// of the unit's .cpp. __COUNTER__ keeps the names apart in a unity batch.
#define ZELMAR_STATE_RESET(name, order, function) \
    [[maybe_unused]] static const bool ZELMAR_STATE_RESET_NAME = \
        State_Reset_Register(name, State_Reset_Order::order, function)

namespace state_reset_detail {

// A global and a copy of the value it held when this was made.
template <typename T>
struct Kept {
    T* global;
    T start;
    explicit Kept(T& g) : global(&g), start(g) {}
    void Restore() const { *global = start; }
};

template <typename E, std::size_t N>
struct Kept<E[N]> {
    E (*global)[N];
    std::array<E, N> start;
    explicit Kept(E (&g)[N]) : global(&g) { std::copy(std::begin(g), std::end(g), start.begin()); }
    void Restore() const { std::copy(start.begin(), start.end(), std::begin(*global)); }
};

template <typename... T>
std::function<void()> Start_Values(T&... globals)
{
    return [kept = std::make_tuple(Kept<T>(globals)...)] {
        std::apply([](const auto&... k) { (k.Restore(), ...); }, kept);
    };
}

}  // namespace state_reset_detail

// ZELMAR_STATE_START_VALUES("frame/frame_state", Unit, Main_Shown, Last_Page_Index);
// The named globals back to the values they hold at static initialisation,
// taken where this line stands: after their definitions, in the same unit, so
// that nobody states a default twice. Not for a table other units fill in
// their own static initialisers: it would lose what they add after this line.
#define ZELMAR_STATE_START_VALUES(name, order, ...) \
    [[maybe_unused]] static const bool ZELMAR_STATE_RESET_NAME = State_Reset_Register( \
        name, State_Reset_Order::order, state_reset_detail::Start_Values(__VA_ARGS__))
