// A plug-in module that only listens: it records the messages the program hands it and the
// close notices it gets, for the frame's tests to read back.
#include <string>
#include <vector>

#include "Client/Host/PlugInInterface.h"

namespace {
std::vector<unsigned> messages;
int closes = 0;
}  // namespace

extern "C" {
void ProbeMessages(std::vector<unsigned>& out) { out = messages; }
int ProbeCloses() { return closes; }
int GetPlugInId() { return 1001; }
int InitPlugIn(IBusiness*, IUIManager*) { return 1; }
void GetPlugInName(std::string& text) { text = "探针"; }
int PlugInPreTranslateMessage(int, MSG* msg) {
    messages.push_back(msg->message);
    return 1;
}
void NotifyClose(int) { ++closes; }
}
