#pragma once
// The two protocol families every program of the ECU speaks: the request
// chain (class 0x35) and the exchange scripts (class 0x17). Each program's
// start-up calls this once for its driver, and so does every test or tool that
// makes a driver of its own; the boot loader and a program's own dispatcher
// add their entries beside them.

class Link_Driver;

void Register_Protocol_Families(Link_Driver& link);
