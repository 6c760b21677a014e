#pragma once
// The volume of the speakers line of the first sound card, over ALSA's simple mixer: its
// "Master" control, else its "PCM" control. Used from one thread (the GUI thread).
#include <string>

struct _snd_mixer;
struct _snd_mixer_elem;

namespace kvaudio {

class SpeakerMixer {
public:
    SpeakerMixer() = default;
    ~SpeakerMixer();
    SpeakerMixer(const SpeakerMixer&) = delete;
    SpeakerMixer& operator=(const SpeakerMixer&) = delete;

    // "default" is the first card; "hw:1" another. False with the reason in Error() when there
    // is no such card or it has no speakers volume.
    bool Open(const std::string& card = "default");
    // Card by number, 0 the first: "hw:<card>".
    bool Open(int card);
    // The sound cards of the machine; 0 where there is none.
    static int CardCount();
    void Close();
    bool IsOpen() const { return element_ != nullptr; }
    const std::string& Error() const { return error_; }

    // "Master" or "PCM"; empty while closed.
    const std::string& LineName() const { return lineName_; }
    long Minimum() const { return minimum_; }
    long Maximum() const { return maximum_; }

    // One value for every channel, within Minimum() .. Maximum(); false while closed.
    bool GetVolume(long& value) const;
    bool SetVolume(long value);
    // False while closed or when the line has no switch.
    bool GetMute(bool& muted) const;
    bool SetMute(bool muted);

private:
    _snd_mixer* mixer_ = nullptr;
    _snd_mixer_elem* element_ = nullptr;
    std::string lineName_;
    long minimum_ = 0;
    long maximum_ = 0;
    std::string error_;
};

}  // namespace kvaudio
