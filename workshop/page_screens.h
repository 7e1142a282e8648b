#pragma once
// Pictures of the workshop program (frame/views/window_screens.h):
//   ZelmarGAS --screenshots <folder> [<view> ...]
// takes the tour of every view of the program (workshop/window_tour.h).

class Screens_Request;

// The exit code: 0 when every picture was written.
int Render_Workshop_Screens(const Screens_Request& request);
