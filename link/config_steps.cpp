/*
 * Storage for the single callback table the link calls through.
 */
#include "link/config_steps.h"

// Each std::function starts empty, so unbound.
Config_Steps_Table Config_Steps;
