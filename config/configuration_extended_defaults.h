#pragma once
// Defaults of the fields later firmware added (RPM signal, switch options,
// script-family corrections, petrol filter, enrichment, Mazda mode...).

// CFG_Ext_Default in the older naming. The lambda pair depends on CNG_On at the
// moment of the call; CNG_Variator is left as it is.
void CFG_Extended_Defaults();
