#pragma once
// Sending the calibration curve to the ECU (request 4): the injection factors
// collected from the adjustment page, the overwrite question when the car
// number changed, the transfer state the family's dispatcher steps (the chain
// family's gauge counts 24 frames), the slopes from the points, the date and
// identifier stamp, and the car name first when it changed.

// Nothing but the factors while no ECU is connected.
void CLB_Transmit();
