#pragma once

class CFrameParser;
class CStreamTransform;

// The one way to make and destroy the library's objects.
class CMutra {
public:
    CMutra() = delete;

    // Types 1 to 7, one per vendor stream format; null for any other type or when
    // the object cannot be made.
    static CStreamTransform* CreateObject(int type);
    // Types 96 and 99; null for any other.
    static CFrameParser* CreateParserObject(int type);
    // A null pointer is ignored.
    static void DestroyObject(CStreamTransform* object);
    static void DestroyParserObject(CFrameParser* object);
};
