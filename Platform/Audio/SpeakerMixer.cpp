/*
 * Finds the playback volume of a sound card through ALSA's simple mixer, then reads and sets its
 * level and its mute switch. Open loads the card's controls and keeps the first usable one; a
 * non-null element_ is what the other calls take as open. The element belongs to the mixer handle,
 * so Close drops both together. An Open that fails leaves the object closed, with the reason in
 * error_.
 */
#include "Platform/Audio/SpeakerMixer.h"

#include <alsa/asoundlib.h>

namespace kvaudio {
namespace {

// The speakers line: the card's master control where it has one, else the PCM control.
constexpr const char* kSpeakerControls[] = {"Master", "PCM"};

}  // namespace

SpeakerMixer::~SpeakerMixer() { Close(); }

bool SpeakerMixer::Open(const std::string& card) {
    Close();
    int rc = snd_mixer_open(&mixer_, 0);
    if (rc < 0) {
        mixer_ = nullptr;
        error_ = std::string("mixer cannot be created: ") + snd_strerror(rc);
        return false;
    }
    if ((rc = snd_mixer_attach(mixer_, card.c_str())) < 0 ||
        (rc = snd_mixer_selem_register(mixer_, nullptr, nullptr)) < 0 ||
        (rc = snd_mixer_load(mixer_)) < 0) {
        // Asked from -1, snd_card_next gives the first card, or leaves -1 where there is none, so
        // the hint is added only on a machine without cards.
        int any = -1;
        error_ = "mixer of sound card \"" + card + "\" cannot be opened: " + snd_strerror(rc) +
                 (snd_card_next(&any) == 0 && any < 0 ? " (this machine has no sound card)" : "");
        Close();
        return false;
    }
    snd_mixer_selem_id_t* id = nullptr;
    // Stack memory: it goes when Open returns and must not be freed or kept.
    snd_mixer_selem_id_alloca(&id);
    for (const char* name : kSpeakerControls) {
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, name);
        snd_mixer_elem_t* element = snd_mixer_find_selem(mixer_, id);
        // A control with a switch but no volume is passed over, so "PCM" still gets its turn.
        if (element == nullptr || !snd_mixer_selem_has_playback_volume(element)) continue;
        if (snd_mixer_selem_get_playback_volume_range(element, &minimum_, &maximum_) < 0) continue;
        element_ = element;
        lineName_ = name;
        error_.clear();
        return true;
    }
    error_ = "sound card \"" + card + "\" has no \"Master\" or \"PCM\" volume";
    // Close leaves error_ alone, so the reason set above outlives it.
    Close();
    return false;
}

bool SpeakerMixer::Open(int card) { return Open("hw:" + std::to_string(card)); }

int SpeakerMixer::CardCount() {
    int count = 0;
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) ++count;
    return count;
}

void SpeakerMixer::Close() {
    element_ = nullptr;
    lineName_.clear();
    minimum_ = maximum_ = 0;
    if (mixer_ != nullptr) snd_mixer_close(mixer_);
    mixer_ = nullptr;
}

bool SpeakerMixer::GetVolume(long& value) const {
    if (element_ == nullptr) return false;
    // The front left channel stands for all of them, as SetVolume gives each the same value.
    return snd_mixer_selem_get_playback_volume(element_, SND_MIXER_SCHN_FRONT_LEFT, &value) >= 0;
}

bool SpeakerMixer::SetVolume(long value) {
    if (element_ == nullptr || value < minimum_ || value > maximum_) return false;
    return snd_mixer_selem_set_playback_volume_all(element_, value) >= 0;
}

bool SpeakerMixer::GetMute(bool& muted) const {
    if (element_ == nullptr || !snd_mixer_selem_has_playback_switch(element_)) return false;
    int on = 1;
    if (snd_mixer_selem_get_playback_switch(element_, SND_MIXER_SCHN_FRONT_LEFT, &on) < 0)
        return false;
    // ALSA's switch is 1 while sound passes, the reverse of muted.
    muted = on == 0;
    return true;
}

bool SpeakerMixer::SetMute(bool muted) {
    if (element_ == nullptr || !snd_mixer_selem_has_playback_switch(element_)) return false;
    return snd_mixer_selem_set_playback_switch_all(element_, muted ? 0 : 1) >= 0;
}

}  // namespace kvaudio
