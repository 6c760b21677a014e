#pragma once
// The sound mixer as the volume popup asks it: device 0, its speakers line and that line's
// volume control. The process's mixer is the sound cards' (the sound-device layer); tests
// install another with SetVolumeMixer.
#include <string>

class IVolumeMixer {
public:
    struct VolumeControl {
        std::string lineName;
        std::string controlName;
        unsigned long minimum = 0;
        unsigned long maximum = 0;
        unsigned long controlId = 0;
    };

    virtual ~IVolumeMixer() = default;
    virtual int GetDeviceCount() = 0;
    // Opens a device; false on failure.
    virtual bool Open(int device) = 0;
    virtual void Close() = 0;
    // The volume control of the speakers destination line of the open device.
    virtual bool FindSpeakersVolume(VolumeControl* control) = 0;
    virtual bool GetValue(unsigned long controlId, unsigned long* value) = 0;
    virtual bool SetValue(unsigned long controlId, unsigned long value) = 0;
};

// The mixer of the process (borrowed; null puts back the sound cards' mixer).
IVolumeMixer* GetVolumeMixer();
void SetVolumeMixer(IVolumeMixer* mixer);
