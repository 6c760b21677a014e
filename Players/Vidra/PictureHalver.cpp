#include "Players/Vidra/PictureHalver.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Players/Vidra/FfmpegBinding.h"

namespace picture_halver {

// One output row of `width` samples, each the mean of two neighbours in row a and the two
// below them in row b.
void HalveRowPairs(const uint8_t* a, const uint8_t* b, uint8_t* out, int width) {
    int x = 0;
#if defined(__SSE2__)
    // Sixteen samples at a time: the even and odd bytes of each row summed in 16 bits.
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i rounding = _mm_set1_epi16(2);
    const auto pairs = [&](const uint8_t* p) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return _mm_add_epi16(_mm_and_si128(v, lowBytes), _mm_srli_epi16(v, 8));
    };
    for (; x + 16 <= width; x += 16) {
        const uint8_t* pa = a + 2 * x;
        const uint8_t* pb = b + 2 * x;
        const __m128i first =
            _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(pairs(pa), pairs(pb)), rounding), 2);
        const __m128i second = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(pairs(pa + 16), pairs(pb + 16)), rounding), 2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(first, second));
    }
#endif
    for (; x < width; ++x) {
        out[x] = static_cast<uint8_t>((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) >> 2);
    }
}

// One output row of `width` samples, each the mean of the sample in row a and the one below it.
void MeanOfRows(const uint8_t* a, const uint8_t* b, uint8_t* out, int width) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 16 <= width; x += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_avg_epu8(va, vb));
    }
#endif
    for (; x < width; ++x) out[x] = static_cast<uint8_t>((a[x] + b[x] + 1) >> 1);
}

// One output row of `width` samples, each the mean of two neighbours in row a.
void HalveRow(const uint8_t* a, uint8_t* out, int width) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i rounding = _mm_set1_epi16(1);
    const auto pairs = [&](const uint8_t* p) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_and_si128(v, lowBytes), _mm_srli_epi16(v, 8)),
                          rounding),
            1);
    };
    for (; x + 16 <= width; x += 16) {
        const uint8_t* pa = a + 2 * x;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi16(pairs(pa), pairs(pa + 16)));
    }
#endif
    for (; x < width; ++x) out[x] = static_cast<uint8_t>((a[2 * x] + a[2 * x + 1] + 1) >> 1);
}

// A plane of width x height samples out of one twice as wide, twice as high, or both.
void HalvePlane(const uint8_t* source, int sourceStride, uint8_t* out, int outStride, int width,
                int height, bool columns, bool rows) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* a = source + static_cast<ptrdiff_t>(sourceStride) * (rows ? 2 * y : y);
        uint8_t* row = out + static_cast<ptrdiff_t>(outStride) * y;
        if (columns && rows) {
            HalveRowPairs(a, a + sourceStride, row, width);
        } else if (rows) {
            MeanOfRows(a, a + sourceStride, row, width);
        } else {
            HalveRow(a, row, width);
        }
    }
}

bool IsHalvableFormat(int format) {
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

}  // namespace picture_halver

PictureBuffer* PictureHalver::LevelOf(size_t depth, int width, int height) {
    while (levels_.size() <= depth) levels_.emplace_back();
    PictureBuffer& level = levels_[depth];
    return level.Prepare(AV_PIX_FMT_YUV420P, width, height) ? &level : nullptr;
}

PlanarPicture PictureHalver::Reduce(const AVFrame* frame, int width, int height) {
    PlanarPicture picture;
    for (int i = 0; i < 4; ++i) {
        picture.data[i] = frame->data[i];
        picture.lineSizes[i] = frame->linesize[i];
    }
    picture.width = frame->width;
    picture.height = frame->height;
    picture.format = frame->format;
    if (!picture_halver::IsHalvableFormat(frame->format) || frame->data[1] == nullptr ||
        frame->data[2] == nullptr) {
        return picture;
    }
    // Sides that are multiples of 4 halve the chroma planes evenly too. A side halves while the
    // target's still fits in half of it: the scaler's cost follows the rows and columns it reads.
    for (size_t depth = 0;; ++depth) {
        const bool columns = width * 2 <= picture.width && picture.width % 4 == 0;
        const bool rows = height * 2 <= picture.height && picture.height % 4 == 0;
        if (!columns && !rows) break;
        PictureBuffer* level = LevelOf(depth, columns ? picture.width / 2 : picture.width,
                                       rows ? picture.height / 2 : picture.height);
        if (level == nullptr) return picture;
        for (int plane = 0; plane < 3; ++plane) {
            const int shift = plane == 0 ? 0 : 1;
            picture_halver::HalvePlane(picture.data[plane], picture.lineSizes[plane],
                                       level->Planes()[plane], level->LineSizes()[plane],
                                       (level->Width() + shift) >> shift,
                                       (level->Height() + shift) >> shift, columns, rows);
            picture.data[plane] = level->Planes()[plane];
            picture.lineSizes[plane] = level->LineSizes()[plane];
        }
        picture.width = level->Width();
        picture.height = level->Height();
    }
    return picture;
}
