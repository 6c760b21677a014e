/*
 * Captures a still picture of a port. BMP comes straight from the library; for another format the
 * library writes a temporary BMP, and Qt reads it and writes it again at the final path. Paths
 * therefore exist in two forms, the GBK text for the library and the converted file-system path
 * for Qt and the POSIX calls.
 */
#include "FilePlayer/Video/PictureFile.h"

#include <strings.h>
#include <unistd.h>

#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "FilePlayer/Binding/PlayerBinding.h"
#include "Platform/Win/Paths.h"

namespace {

// The library's BMP in a hidden file of its own beside the picture, removed when it goes.
class LibraryBmp {
public:
    LibraryBmp(const std::string& path, const std::string& fsPath) {
        const size_t slash = fsPath.rfind('/');
        std::string temp = fsPath.substr(0, slash + 1) + ".capture-XXXXXX";
        // mkstemp creates the file and puts its unique name into temp. On failure fs_ stays empty,
        // so Made() is false and the destructor removes nothing.
        const int fd = ::mkstemp(temp.data());
        if (fd < 0) return;
        ::close(fd);
        fs_ = temp;
        // The folder part is the picture's own GBK text; the name added here is ASCII.
        gbk_ = path.substr(0, path.rfind('/') + 1) + temp.substr(slash + 1);
    }
    ~LibraryBmp() {
        if (!fs_.empty()) ::unlink(fs_.c_str());
    }
    LibraryBmp(const LibraryBmp&) = delete;
    LibraryBmp& operator=(const LibraryBmp&) = delete;

    bool Made() const { return !fs_.empty(); }
    const std::string& Gbk() const { return gbk_; }
    const std::string& Fs() const { return fs_; }

private:
    std::string fs_;
    std::string gbk_;
};

}  // namespace

bool WritePictureFile(int port, const std::string& path, const std::string& format) {
    const PlayerLibraryBinding& lib = PlayerLibrary();
    if (!lib.complete) return false;
    if (strcasecmp(format.c_str(), "BMP") == 0)
        return lib.Spoolet_CapturePicture(port, path.c_str()) == 0;
    const QByteArray qtFormat = QByteArray::fromStdString(format).toLower();
    std::string fsPath;
    // The folder comes last in this chain, so an unsupported format or a path that cannot be
    // converted creates nothing on disk.
    if (!QImageWriter::supportedImageFormats().contains(qtFormat) ||
        !kvwin::AnsiFileSystemPath(path.c_str(), fsPath) || !kvwin::EnsureFolderOf(path.c_str()))
        return false;
    LibraryBmp bmp(path, fsPath);
    if (!bmp.Made() || lib.Spoolet_CapturePicture(port, bmp.Gbk().c_str()) != 0) return false;
    const QImage picture(QString::fromStdString(bmp.Fs()), "BMP");
    QImageWriter writer(QString::fromStdString(fsPath), qtFormat);
    if (!picture.isNull() && writer.write(picture)) return true;
    // A failed write can leave a partial file, which must not pass for a picture.
    std::remove(fsPath.c_str());
    return false;
}
