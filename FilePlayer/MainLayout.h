#pragma once
// Where the main window puts its children for a client rectangle: the caption buttons, the
// play list (always 251 wide after a relayout), the splitter and the video view.
#include "Platform/Ui/Geometry.h"

namespace spoolet {

struct MainLayout {
    CRect menu, minimise, maximise, close;  // maximise and restore share one place
    CRect list;
    CRect splitter;
    int splitterMin = 0;
    int splitterMax = 0;
    CRect view;
};

MainLayout ComputeMainLayout(const CRect& client, bool fullScreen, bool listHidden);

}  // namespace spoolet
