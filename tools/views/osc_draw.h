#pragma once
// The oscilloscope drawn into its picture: the axes around the plot with their
// scales, units and the lambda band, and the plot itself (grid and the visible
// traces of the sets in use). Both work on an off-screen image of the
// Image_OSC size, so they run the same with or without a screen.

class QImage;

// Frame, scale labels and unit texts over the whole image (white first).
void OSC_Draw_Axes(QImage& image);
// The plot: white, the grid when it is on, then the traces.
void OSC_Draw(QImage& image);
