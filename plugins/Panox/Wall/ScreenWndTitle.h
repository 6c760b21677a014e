#pragma once
// CScreenWndTitle: a decoder screen's 20-pixel title band with the output's name. Presses,
// releases and moves on the name go to the screen, which turns them into its own.
#include <memory>
#include <string>

#include "Platform/Ui/WndT.h"

class CFontStatic;

class CScreenWndTitle : public CWndT<QWidget> {
public:
    CScreenWndTitle();
    ~CScreenWndTitle() override;

    BOOL Create(const RECT& rect, CWnd* parent, HMODULE skin, UINT id);
    void SetTitleText(const std::string& text);
    std::string TitleText() const;
    CFontStatic* NameText() const { return m_pName.get(); }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The name covers the title's client area.
    void CreateNameText(const RECT& rect);

    HMODULE m_hSkin = 0;
    std::unique_ptr<CFontStatic> m_pName;
};
