/*
 * Decodes an animated picture from resource bytes in memory and paints its current frame over the
 * control. Load installs the new picture only after its first frame decodes. From then on each
 * frame change asks for a repaint, while show and hide events start, pause and resume the movie.
 */
#include "Platform/Ui/PictureEx.h"

#include <QBuffer>
#include <QByteArray>
#include <QMovie>
#include <QPainter>
#include <string>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/ResourceModule.h"

CPictureEx::CPictureEx() = default;

CPictureEx::~CPictureEx() { UnLoad(); }

BOOL CPictureEx::Load(HMODULE module, UINT id, const char* type) {
    // The old picture goes first, so a failed load leaves the control empty.
    UnLoad();
    std::string data;
    if (!LoadResourceBytes(module, id, type, &data)) return FALSE;
    auto bytes = std::make_unique<QByteArray>(data.data(), static_cast<qsizetype>(data.size()));
    auto buffer = std::make_unique<QBuffer>(bytes.get());
    buffer->open(QIODevice::ReadOnly);
    auto movie = std::make_unique<QMovie>(buffer.get());
    // A header alone is no picture: the first frame must decode.
    if (!movie->isValid() || !movie->jumpToFrame(0) || movie->currentImage().isNull()) return FALSE;
    // The movie points to the buffer and the buffer to the bytes; moving the owners leaves those
    // objects where they are.
    bytes_ = std::move(bytes);
    buffer_ = std::move(buffer);
    movie_ = std::move(movie);
    QObject::connect(movie_.get(), &QMovie::frameChanged, this, [this] { update(); });
    if (isVisible()) movie_->start();
    update();
    return TRUE;
}

void CPictureEx::showEvent(QShowEvent* event) {
    CStatic::showEvent(event);
    if (!movie_) return;
    // A paused movie goes on from its held frame; one loaded while hidden has not been started
    // yet.
    if (movie_->state() == QMovie::Paused)
        movie_->setPaused(false);
    else if (movie_->state() == QMovie::NotRunning)
        movie_->start();
}

void CPictureEx::hideEvent(QHideEvent* event) {
    CStatic::hideEvent(event);
    if (movie_ && movie_->state() == QMovie::Running) movie_->setPaused(true);
}

bool CPictureEx::IsAnimating() const { return movie_ && movie_->state() == QMovie::Running; }

void CPictureEx::UnLoad() {
    if (movie_) movie_->stop();
    // Users go before what they read from: movie, then buffer, then bytes.
    movie_.reset();
    buffer_.reset();
    bytes_.reset();
    if (GetSafeHwnd() != 0) update();
}

int CPictureEx::GetFrameCount() const { return movie_ ? movie_->frameCount() : 0; }

int CPictureEx::GetCurrentFrame() const { return movie_ ? movie_->currentFrameNumber() : -1; }

BOOL CPictureEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CPictureEx::OnPaint() {
    if (!movie_) return;
    CPaintDC dc(this);
    // The frame is stretched to the control's whole rectangle.
    if (dc.GetPainter() != nullptr) dc.GetPainter()->drawPixmap(rect(), movie_->currentPixmap());
}

void CPictureEx::OnDestroy() {
    if (movie_) movie_->stop();
    CStatic::OnDestroy();
}
