#pragma once
// Where the settings cache announces saved settings: the data manager, which delivers them
// as a data-update event to the listeners of the settings data type.

class ISettingsEventSink {
public:
    // The data-update event the sink raises: data type and event code.
    static constexpr int kSettingsDataType = 7;
    static constexpr int kSettingsChanged = 20;

    virtual ~ISettingsEventSink() = default;
    // Synchronous, on the thread that saved, outside any database transaction; userNumber
    // (decimal text) lives only for the call.
    virtual void OnSettingsSaved(const char* userNumber) = 0;
};
