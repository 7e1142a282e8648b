#pragma once
// Captions longer than their controls (a language with longer words): a
// button's wraps or ends with an ellipsis, never cut at both ends; a tab's
// ends with an ellipsis only where its share of the bar is too narrow.

#include <QTabBar>
#include <QTabWidget>
#include <vector>

class QPushButton;
class QWidget;

// Every push button under root shows its caption fitted to its size
// (Fitted_Caption): broken onto two lines where they fit, else cut at its
// end with an ellipsis. The buttons' texts stay whole.
void Fit_Push_Button_Captions(QWidget* root);
// The caption a push button shows at its size.
QString Shown_Push_Button_Caption(const QPushButton& button);

// A tab widget whose tabs all stay in sight without scroll buttons: when
// their captions together are wider than the widget, only the widest give up
// room (each cut at its end with an ellipsis) and a tab whose caption fits
// its share keeps it whole.
class Fitted_Tab_Bar : public QTabBar {
    Q_OBJECT
public:
    explicit Fitted_Tab_Bar(QWidget* parent = nullptr);

    // The widest a tab may be in room so that all fit: every tab at most
    // this wide; none when they fit as they are (-1).
    static int Width_Cap(const std::vector<int>& widths, int room);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
};

class Fitted_Tab_Widget : public QTabWidget {
    Q_OBJECT
public:
    explicit Fitted_Tab_Widget(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
