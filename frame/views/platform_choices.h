#pragma once
// Chosen in main() before the application exists, the same for both programs.
//
// A connected ECU answers about nine times a second, and every answer wakes
// the GUI thread a few times and repaints a few small areas (the exchange
// lamp, a needle, a read-out). Two of Qt's defaults make each of those cost
// more than the work itself on an X display:
// - the glib event loop costs more per wake-up than Qt's own (QT_NO_GLIB);
// - with shared-memory images the X backing store waits for the server
//   before every paint, a round trip per repaint; small areas sent over the
//   connection cost less (QT_XCB_NO_MITSHM).
// Neither program uses glib or GTK (the file dialogs are Qt's own). A value
// the user set is kept.
void Choose_Platform_Defaults();
