#pragma once
// The settings window's third page: empty, and its page button is never shown.
#include "FilePlayer/Settings/SettingsPage.h"

class CDlgKeyboard : public CSettingsPage {
public:
    explicit CDlgKeyboard(CWnd* parent = nullptr);
};
