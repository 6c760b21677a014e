#include "UiKit/VolumeMixer.h"

namespace kvvolumemixer {

class NoMixer : public IVolumeMixer {
public:
    int GetDeviceCount() override { return 0; }
    bool Open(int) override { return false; }
    void Close() override {}
    bool FindSpeakersVolume(VolumeControl*) override { return false; }
    bool GetValue(unsigned long, unsigned long*) override { return false; }
    bool SetValue(unsigned long, unsigned long) override { return false; }
};

NoMixer g_noMixer;
// GUI thread only, as the popup that uses it.
IVolumeMixer* g_mixer = &g_noMixer;

}  // namespace kvvolumemixer

IVolumeMixer* GetVolumeMixer() { return kvvolumemixer::g_mixer; }

void SetVolumeMixer(IVolumeMixer* mixer) {
    kvvolumemixer::g_mixer = mixer != nullptr ? mixer : &kvvolumemixer::g_noMixer;
}
