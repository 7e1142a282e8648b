#pragma once
// Defaults of the fields later firmware added (RPM signal, switch options,
// script-family corrections, petrol filter, enrichment, Mazda mode...).

// The lambda pair depends on CNG_On at the moment of the call (the supply
// voltage's 1400 / 50 on CNG firmware, else 250 / 0); CNG_Variator is left as
// it is. The installer's build defaults the petrol filter off for mono and
// not-sequential injection.
void CFG_Ext_Default();

// The older name, kept for the configuration record's reset.
inline void CFG_Extended_Defaults()
{
    CFG_Ext_Default();
}
