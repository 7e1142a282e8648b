#pragma once
// Every view of the workshop program, one at a time: each page of the main
// window with its sections, panels and inner pages, and each tool window
// (the wizard step by step). The screenshots and the checks that walk every
// text take the same tour, so both see what an installer can reach.

#include "frame/views/window_screens.h"

class TForm_ZelmarGAS;

// The main window's views. The page, section and panels shown before are shown
// again afterwards.
void Tour_Main_Window(TForm_ZelmarGAS& window, const Tour_Visit& visit);

// The tool windows of the program, each shown, visited and closed again.
void Tour_Tool_Windows(TForm_ZelmarGAS& window, const Tour_Visit& visit);
