#pragma once
// Converts texts between the system code page and wide characters. A returned pointer stays
// valid until the next conversion on the same handler or its destruction.
class ByteHandler {
public:
    ByteHandler() = default;
    virtual ~ByteHandler();
    ByteHandler(const ByteHandler&) = delete;
    ByteHandler& operator=(const ByteHandler&) = delete;

    // Text that cannot be converted gives the empty text.
    char* WideToMultiByte(const wchar_t* text);
    wchar_t* MultiByteToWide(const char* text);
    void Release();

private:
    char* narrow_ = nullptr;
    wchar_t* wide_ = nullptr;
};
