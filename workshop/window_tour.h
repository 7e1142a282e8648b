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

// The main window connected to an ECU whose engine runs on gas (view
// "Main_connected", the General page): identified as the link identifies an
// ECU, its live values one answer of the simulator's core decoded by the live
// decoder. Every value and control it changes is put back afterwards. Left
// out while the program talks to a port, simulates, or keeps bytes read.
// Part of Tour_Main_Window.
void Tour_Connected_View(TForm_ZelmarGAS& window, const Tour_Visit& visit);

// The tool windows of the program, each shown, visited and closed again.
void Tour_Tool_Windows(TForm_ZelmarGAS& window, const Tour_Visit& visit);
