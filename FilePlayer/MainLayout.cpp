#include "FilePlayer/MainLayout.h"

namespace spoolet {

MainLayout ComputeMainLayout(const CRect& c, bool fullScreen, bool listHidden) {
    MainLayout m;
    const auto button = [&](long fromRight) {
        return CRect(c.right - fromRight, 1, c.right - fromRight + 25, 26);
    };
    m.menu = button(104);
    m.minimise = button(78);
    m.maximise = button(52);
    m.close = button(26);
    m.list = CRect(c.left, c.top + 36, c.left + 251, c.bottom);
    m.splitter = CRect(c.left + 251, c.top + 36, c.left + 253, c.bottom);
    m.splitterMin = static_cast<int>(c.left) + 200;
    m.splitterMax = static_cast<int>(c.right) - 400;
    m.view = CRect(c.left + 253, c.top + 36, c.right, c.bottom);
    if (fullScreen) m.view = CRect(c.left, c.top, c.right, c.bottom);
    // Hidden, the list leaves its place to a view that starts ten pixels below the band.
    if (listHidden) m.view = CRect(c.left, 46, c.right, c.bottom);
    return m;
}

}  // namespace spoolet
