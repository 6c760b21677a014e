/*
 * Turns type numbers into parser objects and hands them out as base class pointers. An unknown
 * type and a failed allocation both come back as null, so callers have one case to check. The
 * objects are deleted through their base classes' virtual destructors.
 */
#include "Players/Mutra/CMutra.h"

#include <new>

#include "Players/Mutra/FrameParser/CBaseFrameParser.h"
#include "Players/Mutra/Parsers/CDHDevStreamParser.h"
#include "Players/Mutra/Parsers/CHIKStreamParser.h"
#include "Players/Mutra/Parsers/CHisenseStreamParser.h"
#include "Players/Mutra/Parsers/CJVCStreamParser.h"
#include "Players/Mutra/Parsers/CKv3StreamParser.h"
#include "Players/Mutra/Parsers/CSZRMStreamParser.h"
#include "Players/Mutra/Parsers/CTStreamParser.h"

namespace {

CStreamTransform* MakeTransform(int type) {
    switch (type) {
        case 1:
            return new CHIKStreamParser;
        case 2:
            return new CKv3StreamParser;
        case 3:
            return new CSZRMStreamParser;
        case 4:
            return new CHisenseStreamParser;
        case 5:
            return new CJVCStreamParser;
        case 6:
            return new CDHDevStreamParser;
        case 7:
            return new CTStreamParser;
        default:
            return nullptr;
    }
}

}  // namespace

CStreamTransform* CMutra::CreateObject(int type) {
    try {
        return MakeTransform(type);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CFrameParser* CMutra::CreateParserObject(int type) {
    // Both numbers give the same class; the type is not passed on to it.
    if (type != 96 && type != 99) return nullptr;
    try {
        return new CBaseFrameParser;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CMutra::DestroyObject(CStreamTransform* object) { delete object; }

// The parser's destructor joins its worker, so this can wait for a running callback and must not
// be called from inside one.
void CMutra::DestroyParserObject(CFrameParser* object) { delete object; }
