#pragma once
// What the three configuration pages share: the visible and loaded flags the panel reads,
// the save question when a page with unsaved changes is left, hidden or closed, the skin's
// page and band colours with the band and the rule drawn under the page, the page font, the
// info tip that shows a save result and the operator-log row a save writes.
#include <memory>
#include <string>

#include "Platform/Ui/Font.h"
#include "UiKit/CommonWnd.h"
#include "UiKit/DlgCommonInfoTip.h"

class IBusiness;

namespace cavel {

class CCavelPage : public CCommonWnd {
public:
    // question: the page's own save question; ruleTop: where the rule under the page runs.
    CCavelPage(const char* question, int ruleTop);
    ~CCavelPage() override;

    void SetBusiness(IBusiness* business) { business_ = business; }
    void SetSkinModule(HMODULE skin) { skin_ = skin; }
    BOOL Create(RECT rect, CWnd* parent, UINT id) override;

    bool IsLoaded() const { return loaded_; }
    void SetLoaded(bool loaded) { loaded_ = loaded; }

    virtual void LoadSettings() = 0;
    virtual bool IsModified() const = 0;
    virtual void SaveSettings() = 0;
    virtual void RevertChanges() = 0;

    // Hiding the shown page with unsaved changes asks first: "确定" saves, else reverts.
    void ShowPage(bool show);
    // The panel closes: the shown page with unsaved changes asks as ShowPage does; 0.
    int AskSaveOnHide();
    // The client exits: the shown, loaded page with unsaved changes asks; "确定" saves.
    void AskSaveOnClose();

    // The text the info tip showed last (empty before the first save).
    std::string TipText() const;

protected:
    // The page's controls, after the colours, the font and the tip are there.
    virtual void CreateControls() = 0;
    virtual void LayoutControls() = 0;
    // What "取消" does when the client exits: the general and file pages keep their changes.
    virtual void CancelOnClose() {}

    IBusiness* Business() const { return business_; }
    HMODULE Skin() const { return skin_; }
    CFont* PageFont() { return &font_; }
    COLORREF Background() const { return background_; }

    // The save question: true for "确定".
    bool AskSave();
    // A one-button notice titled "提示".
    void Notice(const char* text);
    void ShowTip(const std::string& text);
    // One operator-log row: a user log with the description and "成功" or "失败".
    void WriteSaveLog(const char* description, bool saved);

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    const char* question_;
    int rule_top_;
    IBusiness* business_ = nullptr;
    HMODULE skin_ = 0;
    bool loaded_ = false;
    CFont font_;
    COLORREF background_ = RGB(226, 226, 226);
    COLORREF band_ = RGB(208, 210, 214);
    std::unique_ptr<CDlgCommonInfoTip> tip_;
};

}  // namespace cavel
