// A module with nothing but its identifier.
extern "C" int GetPlugInId() { return 0x70000 | 1005; }  // the high bits are not the id
