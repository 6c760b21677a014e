#pragma once
// CPictureEx: a static that shows a GIF picture, animated frame after frame over QMovie. The
// picture comes from a resource module by identifier and type; unloading stops the animation
// and lets the frames go, as does the control's own WM_DESTROY. The animation runs only while
// the control is visible: a hidden one (or one in a hidden window) holds its frame and costs
// nothing.
#include <memory>

#include "Platform/Ui/Static.h"

class QBuffer;
class QByteArray;
class QMovie;

class CPictureEx : public CStatic {
public:
    CPictureEx();
    ~CPictureEx() override;

    // True when the resource was found and decodes as a picture; the animation starts at once
    // when the control is visible, else when it is shown.
    BOOL Load(HMODULE module, UINT id, const char* type);
    void UnLoad();
    BOOL IsLoaded() const { return movie_ != nullptr; }
    int GetFrameCount() const;
    // The frame shown now, from 0; -1 without a picture.
    int GetCurrentFrame() const;
    // Whether the frames are turning now.
    bool IsAnimating() const;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<QByteArray> bytes_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QMovie> movie_;
};
