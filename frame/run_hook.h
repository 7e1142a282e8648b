#pragma once
// Steps and questions that units leave to a neighbour which may not be bound:
// an unbound step is skipped, an unbound question gets the fallback answer.

#include <functional>

inline void Run_Hook(const std::function<void()>& step)
{
    if (step)
        step();
}

template <class T, class... Args>
T Ask_Hook(const std::function<T(Args...)>& query, T fallback, Args... args)
{
    return query ? query(args...) : fallback;
}
