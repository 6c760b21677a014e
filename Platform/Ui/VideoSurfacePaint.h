#pragma once
// The Qt side of the video surface: a deferred frame written straight into the image a window
// is painted into, so Qt copies no picture on its way to the screen.
class QRegion;
class QWidget;
class VideoSurface;

// GUI thread, inside the widget's paint event for `dirty`: true when the surface's deferred
// frame, of the widget's size, was written over the whole widget into the plain 32-bit image
// Qt paints the window into; false, with nothing written, where that cannot be (another
// painting device or scale, a part of the widget only, a frame of another size).
bool WriteVideoFrameInPlace(QWidget* widget, const VideoSurface& surface, const QRegion& dirty);
