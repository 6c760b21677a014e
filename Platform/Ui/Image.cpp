/*
 * Wraps one QImage behind loaders that leave a premultiplied ARGB32 picture or, on failure, an
 * empty one. LoadResource fetches bytes and hands them to LoadFromBytes, while LoadFromFile
 * decodes from a path itself. Each object owns its QImage through image_, which the accessors
 * dereference without a check.
 */
#include "Platform/Ui/Image.h"

#include <QImage>

#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/ResourceModule.h"

KvImage::KvImage() : image_(std::make_unique<QImage>()) {}
KvImage::~KvImage() = default;
// Declaring the copy members leaves the class without moves, so a moved KvImage is copied instead
// and image_ stays non-null in the source.
KvImage::KvImage(const KvImage& other) : image_(std::make_unique<QImage>(*other.image_)) {}

KvImage& KvImage::operator=(const KvImage& other) {
    *image_ = *other.image_;
    return *this;
}

bool KvImage::LoadFromBytes(const std::string& bytes) {
    QImage image;
    const bool ok = image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    *image_ = ok ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
    return ok;
}

bool KvImage::LoadFromFile(const std::string& gbkPath) {
    QImage image(kvui::ToQString(gbkPath));
    *image_ =
        image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return !image_->isNull();
}

bool KvImage::LoadResource(HMODULE module, UINT id, const char* type) {
    std::string bytes;
    if (!LoadResourceBytes(module, id, type, &bytes)) {
        *image_ = QImage();
        return false;
    }
    return LoadFromBytes(bytes);
}

void KvImage::Create(int width, int height) {
    *image_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; this makes them opaque black, alpha 255.
    image_->fill(Qt::black);
}

bool KvImage::IsNull() const { return image_->isNull(); }
int KvImage::GetWidth() const { return image_->width(); }
int KvImage::GetHeight() const { return image_->height(); }

int KvImage::GetAlpha(int x, int y) const {
    if (!image_->valid(x, y)) return 0;
    return qAlpha(image_->pixel(x, y));
}

QImage& KvImage::GetQImage() { return *image_; }
const QImage& KvImage::GetQImage() const { return *image_; }
