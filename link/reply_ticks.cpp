#include "link/reply_ticks.h"

#include <utility>

Reply_Tick_List& Reply_Ticks()
{
    static Reply_Tick_List list;
    return list;
}

Reply_Tick_List::Registration Register_Reply_Tick(const QString& name, std::function<void()> tick)
{
    return Reply_Ticks().Register(name, std::move(tick));
}
