#pragma once
// CDlgLoadingTip: a see-through pop-up with the loading picture in its middle. The strategy
// tree makes it hidden with itself and lets it go with itself.
#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/PictureEx.h"
#include "UiKit/SkinStyles.h"

class CDlgLoadingTip : public CDialog {
public:
    static constexpr UINT kPictureId = 2000;
    static constexpr UINT kLoadingGif = 185;
    static constexpr int kPictureSize = 240;
    static constexpr BYTE kAlpha = 192;

    CDlgLoadingTip();
    BOOL Create(CWnd* parent);
    // The picture comes from this module (the skin's package); set before Create.
    void SetSkinModule(HMODULE module) { m_hSkin = module; }
    CPictureEx& Picture() { return m_picture; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;

private:
    void CenterPicture();

    CPictureEx m_picture;
    HMODULE m_hSkin = 0;
    SkinColor m_bkColor;  // the page's ground, so that the tip is not a grey patch on it
};
