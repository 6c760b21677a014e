#pragma once
// CPlugInPage: the window a plug-in hands the host as its page. It takes its background from
// the skin's plug-in dialog style when its window is made and paints it over the whole page;
// a page with a splitter hears the splitter's moves through OnSplitterMoved. GUI thread.
#include "Platform/Ui/Dialog.h"
#include "UiKit/SkinStyles.h"

class CPlugInPage : public CDialog {
protected:
    // fallback: the background when the skin names none.
    explicit CPlugInPage(UINT templateId, SkinColor fallback = SkinColor{});

    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    // The page's splitter was dragged by delta pixels; nothing by default.
    virtual void OnSplitterMoved(int /*delta*/) {}

private:
    SkinColor background_;
};
