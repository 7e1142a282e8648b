/*
 * Defines the one shared hook set; its entries start out empty.
 */
#include "frame/frame_neighbours.h"

Frame_Neighbours Frame_Hooks;
