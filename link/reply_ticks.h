#pragma once
// Windows that follow the exchange (the oscilloscope, the automatic runs, the
// grid's work point...) take one step after every reply, good or bad: they
// count exchanges, not time. Each registers its step on one ordered list here
// instead of the link knowing the windows; the link runs the list.

#include <QString>
#include <functional>

#include "record/change_notice.h"

// The link's list, run after every reply.
Reply_Tick_List& Reply_Ticks();
// Registers on the link's list.
[[nodiscard]] Reply_Tick_List::Registration Register_Reply_Tick(const QString& name, std::function<void()> tick);
