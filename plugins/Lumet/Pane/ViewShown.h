#pragma once
// Whether the host shows the live-video page: the grid sets it when the page is shown or
// hidden, the panes read it before they show a bar. Shown until told otherwise.
namespace lumet {

bool IsViewShown();
void SetViewShown(bool shown);

}  // namespace lumet
