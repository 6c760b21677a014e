/*
 * Turns each common player call into one request to StandInLibrary. Apart from GlobalValue, a
 * function wraps its work in a lambda on the Port and hands it over with the export's name, the
 * port number and the call's own arguments. Transport, position and capture calls use the CallOpen
 * and ValueOpen forms; opening, closing, pushing data, sound and plain settings use Call and
 * Value. Settings that a lambda merely stores live in the port's kept fields, and the getters here
 * read them from there.
 */
#pragma once
// The calls the vendors' libraries have in common, once for all of them: each vendor's export
// passes its own name (for the call record) and answers in its own terms (Port::kYes, kNo).
// Port is a StandInPort with the vendor's callback fields.
#include "Platform/VendorPlayers/Core/StandInLibrary.h"

namespace vpcore {

// Holds no state of its own; what lasts between calls belongs to the Port. As members of a class
// template are compiled only when used, a Port needs just the members behind the functions its
// library exports.
template <typename Port>
struct StandInCalls {
    using Lib = StandInLibrary<Port>;

    // The lambda copies the pointer, not the text, so it may run only while the caller's string is
    // alive. The same goes for the other functions that capture pointers.
    static long OpenFile(const char* name, long port, const char* path) {
        return Lib::Call(
            name, port, [=](Port& p) { return p.OpenFile(path); }, path);
    }
    static long CloseFile(const char* name, long port) {
        return Lib::Call(name, port, [](Port& p) { return p.CloseFile(); });
    }
    static long OpenStream(const char* name, long port, const unsigned char* head, DWORD headLength,
                           DWORD bufferSize) {
        return Lib::Call(
            name, port, [=](Port& p) { return p.OpenStream(bufferSize); },
            HexBytes{head, head ? headLength : 0}, headLength, bufferSize);
    }
    static long CloseStream(const char* name, long port) {
        return Lib::Call(name, port, [](Port& p) { return p.CloseStream(); });
    }
    static long Input(const char* name, long port, const unsigned char* data, DWORD length) {
        return Lib::Call(
            name, port, [=](Port& p) { return p.Input(data, length); }, data, length);
    }
    static long Play(const char* name, long port, HWND window) {
        return Lib::CallOpen(
            name, port, [=](Port& p) { return p.Play(window); }, window);
    }
    static long Stop(const char* name, long port) {
        return Lib::CallOpen(name, port, [](Port& p) { return p.Stop(); });
    }
    static long Pause(const char* name, long port, DWORD pause) {
        return Lib::CallOpen(
            name, port, [=](Port& p) { return p.Pause(pause != 0); }, pause);
    }
    static long Fast(const char* name, long port) {
        return Lib::CallOpen(name, port, [](Port& p) { return p.Fast(); });
    }
    static long Slow(const char* name, long port) {
        return Lib::CallOpen(name, port, [](Port& p) { return p.Slow(); });
    }
    static long NotSupported(const char* name, long port) {
        return Lib::Call(name, port, [](Port& p) { return p.NotSupported(); });
    }
    static long SetPlayPos(const char* name, long port, float position) {
        return Lib::CallOpen(
            name, port, [=](Port& p) { return p.Seek(position); }, position);
    }
    // Forced answers of float functions are in ten-thousandths.
    static float GetPlayPos(const char* name, long port) {
        // The position travels as a whole number because the library's answers are long: 0.5
        // becomes 5000 and is divided back to 0.5 below. Digits past the fourth are cut off, so
        // 0.33337 comes back as 0.3333.
        const long value = Lib::ValueOpen(
            name, port, 0, [](Port& p) { return static_cast<long>(p.Position() * 10000); });
        return static_cast<float>(value) / 10000.0f;
    }
    static long PictureSize(const char* name, long port, int* width, int* height) {
        return Lib::CallOpen(
            name, port, [=](Port& p) { return p.PictureSize(width, height); }, width, height);
    }
    static long CaptureToFile(const char* name, long port, const char* path) {
        return Lib::CallOpen(
            name, port, [=](Port& p) { return p.CaptureToFile(path); }, path);
    }
    static long SetFileEndMsg(const char* name, long port, HWND window, UINT message) {
        return Lib::Call(
            name, port,
            [=](Port& p) {
                p.SetFileEndMessage(window, message);
                // SetFileEndMessage has no result that is looked at, so the lambda itself supplies
                // the success.
                return true;
            },
            window, message);
    }
    static long LastError(const char* name, long port) {
        return Lib::Value(name, port, static_cast<long>(Port::kErrors.parameter),
                          [](Port& p) { return p.LastError(); });
    }
    static long FileSeconds(const char* name, long port) {
        // A duration of zero or less, such as -1 for unknown, is answered as 0. Whole seconds are
        // cut, not rounded: 59,999 ms gives 59.
        return Lib::ValueOpen(
            name, port, 0, [](Port& p) { return p.DurationMs() > 0 ? p.DurationMs() / 1000 : 0; });
    }
    static long FileMilliseconds(const char* name, long port) {
        return Lib::ValueOpen(name, port, 0,
                              [](Port& p) { return p.DurationMs() > 0 ? p.DurationMs() : 0; });
    }
    static long PlayedSeconds(const char* name, long port) {
        return Lib::ValueOpen(name, port, 0, [](Port& p) { return p.PlayedMs() / 1000; });
    }
    // The caller supplies none because this value differs by export, where the neighbouring
    // functions fix it at 0.
    static long PlayedFrames(const char* name, long port, long none) {
        return Lib::ValueOpen(name, port, none, [](Port& p) { return p.PlayedFrames(); });
    }
    static long Unknown(const char* name, long port) {
        return Lib::Value(name, port, 0, [](Port& p) {
            // Called for its effect on the port; its own result is dropped, and the lambda answers
            // 0.
            p.NotSupported();
            return 0;
        });
    }
    static long FrameRate(const char* name, long port) {
        return Lib::ValueOpen(name, port, 0, [](Port& p) { return p.FrameRate(); });
    }
    static long SetStreamOpenMode(const char* name, long port, DWORD mode) {
        return Lib::Call(
            name, port,
            [=](Port& p) {
                // mode is unsigned, so this one test leaves just 0 and 1. A refused mode keeps the
                // earlier one.
                if (mode > 1) return p.Fail(p.Errors().parameter);
                p.kept.openMode = mode;
                return true;
            },
            mode);
    }
    static long SetPicQuality(const char* name, long port, BOOL high) {
        return Lib::Call(
            name, port,
            [=](Port& p) {
                p.kept.highQuality = high;
                return true;
            },
            high);
    }
    static long GetPictureQuality(const char* name, long port, BOOL* high) {
        return Lib::Call(
            name, port,
            [=](Port& p) {
                if (high == nullptr) return p.Fail(p.Errors().parameter);
                *high = p.kept.highQuality;
                return true;
            },
            high);
    }
    static long SetColor(const char* name, long port, DWORD region, int brightness, int contrast,
                         int saturation, int hue) {
        return Lib::Call(
            name, port,
            [=](Port& p) {
                const int values[4] = {brightness, contrast, saturation, hue};
                // The region plays no part in the lambda: a port has one set of four values, so
                // setting region 1 replaces what was set for region 0. The order of the values
                // must match the one in GetColor.
                for (int i = 0; i < 4; ++i) p.kept.colour[i] = values[i];
                return true;
            },
            region, brightness, contrast, saturation, hue);
    }
    static long GetColor(const char* name, long port, DWORD region, int* brightness, int* contrast,
                         int* saturation, int* hue) {
        return Lib::Call(
            name, port,
            [=](Port& p) {
                int* out[4] = {brightness, contrast, saturation, hue};
                // All four pointers are checked before the first write, so a refused call leaves
                // the caller's variables as they were.
                for (int* value : out) {
                    if (value == nullptr) return p.Fail(p.Errors().parameter);
                }
                for (int i = 0; i < 4; ++i) *out[i] = p.kept.colour[i];
                return true;
            },
            region, brightness, contrast, saturation, hue);
    }
    static long SetDecCBStream(const char* name, long port, DWORD stream) {
        return Lib::Call(
            name, port,
            [=](Port& p) {
                // Accepts 1, 2 and 3; 0 or 4 fails as a bad parameter and leaves the kept choice
                // unchanged.
                if (stream < 1 || stream > 3) return p.Fail(p.Errors().parameter);
                p.kept.decodeStream = stream;
                return true;
            },
            stream);
    }
    static long Refresh(const char* name, long port) {
        // The lambda does nothing with the port and just reports success.
        return Lib::CallOpen(name, port, [](Port&) { return true; });
    }
    static long PlaySound(const char* name, long port) {
        return Lib::Call(name, port, [](Port& p) { return p.PlaySound(); });
    }
    static long StopSound(const char* name, long port) {
        // Answers success whether or not sound was on, as the lambda does not ask.
        return Lib::Call(name, port, [](Port& p) {
            p.StopSound();
            return true;
        });
    }
    static WORD GetVolume(const char* name, long port) {
        // The cast keeps the low 16 bits, so an answer of 65,536 would come out as 0.
        return static_cast<WORD>(Lib::Value(name, port, 0, [](Port& p) { return p.Volume(); }));
    }
    static long SetVolume(const char* name, long port, WORD volume) {
        return Lib::Call(
            name, port,
            [=](Port& p) {
                p.SetVolume(volume);
                return true;
            },
            volume);
    }
    static long AdjustWaveAudio(const char* name, long port, long coefficient) {
        return Lib::Call(
            name, port,
            [=](Port& p) {
                // Both limits are allowed: -100 and 100 are kept, 101 is refused before anything
                // is stored.
                if (coefficient < -100 || coefficient > 100) return p.Fail(p.Errors().parameter);
                p.kept.waveCoefficient = coefficient;
                return true;
            },
            coefficient);
    }
    static long SetOverlayMode(const char* name, long port, BOOL overlay, COLORREF colorKey) {
        return Lib::Call(
            name, port,
            [=](Port& p) {
                p.kept.overlay = overlay;
                p.kept.colorKey = colorKey;
                return true;
            },
            overlay, colorKey);
    }
    static long GetOverlayMode(const char* name, long port) {
        // Passes -1 where GetColorKey passes 0, since 0 is already a real overlay setting. load()
        // gives the lambda a plain value to return; an atomic cannot be copied.
        return Lib::Value(name, port, -1, [](Port& p) { return p.kept.overlay.load(); });
    }
    static long GetColorKey(const char* name, long port) {
        return Lib::Value(name, port, 0, [](Port& p) { return p.kept.colorKey.load(); });
    }
    static long SetDisplayRegion(const char* name, long port, DWORD region, const RECT* source,
                                 HWND window, BOOL enable) {
        // The port's NotSupported gives the answer; the region, rectangle and window go to
        // Lib::Call only as arguments and change no display.
        return Lib::Call(
            name, port, [](Port& p) { return p.NotSupported(); }, region, source, window, enable);
    }
    static long StartRecord(const char* name, long port, const char* path) {
        return Lib::CallOpen(
            name, port, [=](Port& p) { return p.StartRecord(path); }, path);
    }
    static long StopRecord(const char* name, long port) {
        return Lib::Call(name, port, [](Port& p) {
            p.StopRecord();
            return true;
        });
    }
    static long GlobalValue(const char* name, long value) {
        // Needs no port: the value is fixed by the export, yet still goes through the library
        // under the export's name instead of being returned directly.
        return Lib::Global(name, [=] { return value; });
    }
};

}  // namespace vpcore
