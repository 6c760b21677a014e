// The updater's windows and boxes need a QApplication; on the offscreen platform nothing pops
// up (the screenshots run names the X11 platform).
#include "Client/TestSupport/WindowTestMain.h"

int main(int argc, char** argv) { kvclienttest::RunWindowTests(argc, argv); }
