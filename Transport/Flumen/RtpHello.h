#pragma once
// The hello by which a receiver names the SSRC it wants: "{SSRC:NOVU}///<ssrc>///", sent
// without a terminating zero.
#include <string>

struct HelloReading {
    bool tagged = false;  // the tag was found
    bool closed = false;  // a closing "///" followed it
    int value = 0;        // the number between them; 0 when not closed
    size_t end = 0;       // offset just behind the closing "///": what follows is media
};

std::string MakeHelloText(int ssrc);
// Reads the bytes up to their first zero; writes the "found" debug text when tagged.
HelloReading ReadHello(const char* data, int len);
