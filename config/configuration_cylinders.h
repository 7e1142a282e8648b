#pragma once
// Layout arithmetic of the General page's per-cylinder rows (digits and gauges
// of gas and petrol time per cylinder).

struct Cylinder_Rows_Layout {
    int Count;       // rows built
    int Pen_Width;   // digit pen width
    int Digit_Width; // width of each digit picture
    int Row_Height;
    int First_Top;
    int Row_Step;    // distance from one row's top to the next
};

// n: Inject_Num; panel_width and panel_height: the petrol panel's size;
// maximised_height: the main window's client height when it is maximised, else 0.
// A count outside 4..8 (a damaged file) is laid out as the nearest valid count.
Cylinder_Rows_Layout GEN_Cylinders_Layout(int n, int panel_width, int panel_height, int maximised_height);
