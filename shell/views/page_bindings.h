#pragma once
// Everything a window that holds the shared pages binds into the shared
// units: the hosts through which the link, the live data, the exchange, the
// car files and the configuration show on it, the views that follow every
// answer and every read of the record, and the pages and tool windows that
// take a step after every answer. The same call unbinds what is still this
// window's. A program binds its own windows after these.

#include <functional>

class Car_File_View;
class Exchange_Host;
class Link_Host;
class Live_Display_Host;
class QWidget;
struct Page_Views;

struct Page_Hosts {
    Link_Host* Link = nullptr;
    Live_Display_Host* Live = nullptr;
    Exchange_Host* Exchange = nullptr;
    Car_File_View* Car = nullptr;
};

// owner: the window the dialogs and the loader answer to, and the owner of
// the subscriptions. want_reread: what the diagnostic windows ask after a
// change the ECU must be read for.
void Bind_Pages(bool on, QWidget& owner, const Page_Views& views, const Page_Hosts& hosts,
                std::function<void()> want_reread);
