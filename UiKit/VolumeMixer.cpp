#include "UiKit/VolumeMixer.h"

#include "Platform/Audio/SpeakerMixer.h"

namespace kvvolumemixer {

// The speakers volume of the sound cards, counted from the control's minimum so that the
// popup's unsigned values never go below zero.
class SpeakersMixer : public IVolumeMixer {
public:
    int GetDeviceCount() override { return kvaudio::SpeakerMixer::CardCount(); }
    bool Open(int device) override { return mixer_.Open(device); }
    void Close() override { mixer_.Close(); }
    bool FindSpeakersVolume(VolumeControl* control) override {
        if (!mixer_.IsOpen() || mixer_.Maximum() < mixer_.Minimum()) return false;
        control->lineName = mixer_.LineName();
        control->controlName = mixer_.LineName() + " Volume";
        control->minimum = 0;
        control->maximum = static_cast<unsigned long>(mixer_.Maximum() - mixer_.Minimum());
        control->controlId = 1;
        return true;
    }
    bool GetValue(unsigned long, unsigned long* value) override {
        long raw = 0;
        if (!mixer_.GetVolume(raw)) return false;
        *value = raw > mixer_.Minimum() ? static_cast<unsigned long>(raw - mixer_.Minimum()) : 0;
        return true;
    }
    bool SetValue(unsigned long, unsigned long value) override {
        return mixer_.SetVolume(mixer_.Minimum() + static_cast<long>(value));
    }

private:
    kvaudio::SpeakerMixer mixer_;
};

SpeakersMixer g_speakers;
// GUI thread only, as the popup that uses it.
IVolumeMixer* g_mixer = &g_speakers;

}  // namespace kvvolumemixer

IVolumeMixer* GetVolumeMixer() { return kvvolumemixer::g_mixer; }

void SetVolumeMixer(IVolumeMixer* mixer) {
    kvvolumemixer::g_mixer = mixer != nullptr ? mixer : &kvvolumemixer::g_speakers;
}
