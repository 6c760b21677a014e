/*
 * Hands the command line to the shared runner for window tests.
 */
#include "Client/TestSupport/WindowTestMain.h"

int main(int argc, char** argv) { kvclienttest::RunWindowTests(argc, argv); }
