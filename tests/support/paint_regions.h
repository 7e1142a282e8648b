#pragma once
// The regions painted of one widget, in order: an application event filter.

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

#include <vector>

namespace test_support {

class Paint_Regions : public QObject {
public:
    explicit Paint_Regions(const QObject* widget) : widget_(widget) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    std::vector<QRegion> regions;

private:
    const QObject* widget_;
};

}  // namespace test_support
