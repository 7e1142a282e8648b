#pragma once
// The adjustment page as the logic sees it, for the lifetime of the object:
// six factor up-downs limited to 80..120 as the page sets them, and what the
// logic showed on the page and the main window.

#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>

#include "config/acb_page_view.h"

namespace test_support {

struct Adjust_View_Recorder : ACB_Page_View {
    std::array<int, 7> position{0, 100, 100, 100, 100, 100, 100};  // index 0 unused
    QMap<int, QString> petrol_text, gas_text;
    QStringList labels;  // "P3+", "G3-": cylinder 3's petrol label marked, gas label unmarked
    QStringList prompts;
    QColor prompt_colour;
    int progress = -1;
    int maximum = 0;
    int cut_off = 0;
    int inner_page = 1;
    bool start_down = false;
    QString start_caption;
    int adj_enables = 0;

    Adjust_View_Recorder() { Set_ACB_View(this); }
    ~Adjust_View_Recorder() override { Set_ACB_View(nullptr); }
    Adjust_View_Recorder(const Adjust_View_Recorder&) = delete;
    Adjust_View_Recorder& operator=(const Adjust_View_Recorder&) = delete;

    int Factor_Position(int n) override { return position[static_cast<std::size_t>(n)]; }
    void Set_Factor_Position(int n, int percent) override
    {
        position[static_cast<std::size_t>(n)] = std::clamp(percent, 80, 120);
    }
    void Cylinder_Petrol_Text(int n, const QString& text) override { petrol_text[n] = text; }
    void Cylinder_Gas_Text(int n, const QString& text) override { gas_text[n] = text; }
    void Cylinder_Label(int n, bool gas, bool marked) override
    {
        labels << QStringLiteral("%1%2%3").arg(gas ? 'G' : 'P').arg(n).arg(marked ? '+' : '-');
    }
    void Prompt(const QString& text) override { prompts << text; }
    void Prompt_Colour(QColor colour) override { prompt_colour = colour; }
    void Gauge(int p, int m) override
    {
        progress = p;
        maximum = m;
    }
    int Gauge_Progress() override { return progress; }
    int Gauge_Maximum() override { return maximum; }
    bool Start_Down() override { return start_down; }
    void Start_Button(bool down, const QString& caption) override
    {
        start_down = down;
        start_caption = caption;
    }
    int Inner_Page() override { return inner_page; }
    void Cut_Off_Interval(int ms) override { cut_off = ms; }
    void ADJ_Enable_Controls() override { ++adj_enables; }
};

}  // namespace test_support
