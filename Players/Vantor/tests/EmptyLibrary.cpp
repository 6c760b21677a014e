// A library that exports none of the names the adaptor binds.
extern "C" int KvEmptyLibraryMark(void) { return 0; }
