/*
 * Blends flat colours and straight-alpha images directly into the memory of a 32-bit SDL surface,
 * and resamples images to a new size with bilinear weights. The blends don't check the surface's
 * layout themselves, so TakesOwnPixels has to have accepted it first. An image that needs another
 * size goes through ScaleImage and then BlendImage, which draws nothing unless the image matches
 * its destination. Fill and Image lock the surface and walk its rows, while the row functions do
 * the arithmetic. With SSE2 the row functions take several pixels at once and leave the remainder
 * to the scalar loops, so both must round alike.
 */
#include "platform/sdl/SceneRendererPixels.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Velbo::Sdl {

// The loops address pixels as uint32_t with red in bits 16 to 23, green in 8 to 15 and blue in 0
// to 7. Alpha isn't tested here because Fill and Image read Amask and handle surfaces with and
// without it.
bool TakesOwnPixels(const SDL_Surface* surface) {
    if (!surface || !surface->format || surface->format->BytesPerPixel != 4) return false;
    const SDL_PixelFormat& f = *surface->format;
    return f.Rmask == 0x00ff0000u && f.Gmask == 0x0000ff00u && f.Bmask == 0x000000ffu;
}

namespace {

// A product of two channels is at most 255 * 255 = 65025, inside the exact range: 65025 + 1 + 254
// = 65280, which shifts down to 255. At the low end 254 gives 0 and 255 gives 1.
inline uint32_t Div255(uint32_t v) {
    return (v + 1 + (v >> 8)) >> 8; // exact v / 255 for v < 65535, rounded down
}

// The pitch counts bytes and may include padding, so y is applied to a byte pointer before the
// cast and x to a pixel pointer after it.
uint32_t* Row(SDL_Surface* surface, int y, int x) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                       static_cast<ptrdiff_t>(y) * surface->pitch) +
           x;
}

void SetRowScalar(uint32_t* row, int n, uint32_t v) {
    for (int x = 0; x < n; ++x)
        row[x] = v;
}

// SDL's blend of a flat colour: each channel d becomes c * a / 255 + d * (255 - a) / 255, both
// divisions truncating (`add` holds the first terms); two channels at once, 16 bits apart.
void FillRowScalar(uint32_t* row, int n, uint32_t inva, uint32_t add, uint32_t keep) {
    // Div255 on both halves at once. The lower half peaks at 65280, so it never carries into the
    // upper one; the masks drop the bits that the shifts bring across.
    auto div255 = [](uint32_t pair) {
        return ((pair + 0x00010001u + ((pair >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    };
    for (int x = 0; x < n; ++x) {
        const uint32_t p = row[x];
        const uint32_t rb = div255((p & 0x00ff00ffu) * inva), ga = div255(((p >> 8) & 0x00ff00ffu) * inva);
        // A plain addition can't carry between channels, since the two truncated terms sum to at
        // most 255. With c = 200, a = 128 and d = 100 it is 100 + 49 = 149. Without surface alpha,
        // `keep` clears the top byte.
        row[x] = ((rb | (ga << 8)) & keep) + add;
    }
}

// What BlendImage does to one run of pixels: `in` (straight alpha) modulated by `mod`, over `row`.
void ImageRowScalar(uint32_t* row, const uint32_t* in, int n, SDL_Color mod, bool alpha) {
    const uint32_t mr = mod.r, mg = mod.g, mb = mod.b, ma = mod.a;
    for (int i = 0; i < n; ++i) {
        const uint32_t s = in[i];
        const uint32_t sa = Div255((s >> 24) * ma);
        // Modulation can round a faint pixel down to nothing: alpha 1 with ma = 128 gives 128 /
        // 255 = 0. Skipping it also preserves the row's top byte, which the write below would zero
        // on a surface without alpha.
        if (sa == 0) continue;
        const uint32_t sr = Div255(((s >> 16) & 255u) * mr), sg = Div255(((s >> 8) & 255u) * mg),
                       sb = Div255((s & 255u) * mb);
        // Both products are summed before one division, unlike the flat fill, which truncates each
        // term. The weights sa and inva total 255, so the sum stays within 65025.
        const uint32_t p = row[i], inva = 255u - sa;
        const uint32_t dr = Div255(sr * sa + ((p >> 16) & 255u) * inva);
        const uint32_t dg = Div255(sg * sa + ((p >> 8) & 255u) * inva);
        const uint32_t db = Div255(sb * sa + (p & 255u) * inva);
        uint32_t out = (dr << 16) | (dg << 8) | db;
        if (alpha) out |= (sa + Div255((p >> 24) * inva)) << 24;
        row[i] = out;
    }
}

#if defined(__SSE2__)

// Div255 on eight 16-bit lanes: no lane passes 65280 on the way, so none wraps.
inline __m128i Div255x8(__m128i v) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
}

// GCC at -O2 stores an opaque fill one pixel at a time.
void SetRow(uint32_t* row, int n, uint32_t v) {
    const __m128i w = _mm_set1_epi32(static_cast<int>(v));
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), w);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x + 4), w);
    }
    SetRowScalar(row + x, n - x, v);
}

// The same arithmetic as the scalar loops, four pixels at a time, each channel widened to 16 bits;
// the scalar loop finishes the row's last few.
void FillRow(uint32_t* row, int n, uint32_t inva, uint32_t add, uint32_t keep) {
    const __m128i zero = _mm_setzero_si128(), k = _mm_set1_epi16(static_cast<short>(inva));
    const __m128i vadd = _mm_set1_epi32(static_cast<int>(add)),
                  vkeep = _mm_set1_epi32(static_cast<int>(keep));
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), k));
        const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), k));
        const __m128i out = _mm_add_epi32(_mm_and_si128(_mm_packus_epi16(lo, hi), vkeep), vadd);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), out);
    }
    FillRowScalar(row + x, n - x, inva, add, keep);
}

// Two pixels of 16-bit channels (b, g, r, a each) over two of the row. The alpha lane is blended
// with 255 in place of the colour: sa + (da * inva) / 255 is (255 * sa + da * inva) / 255 exactly.
// `clear` marks the lanes of a pixel whose modulated alpha is 0: those keep the row's pixel.
inline __m128i ImagePair(__m128i s, __m128i d, __m128i mod, __m128i& clear) {
    const __m128i m = Div255x8(_mm_mullo_epi16(s, mod));
    // Copies lane 3, the alpha of each pixel, over that pixel's four lanes so that every channel
    // is weighted by it.
    const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, 0xff), 0xff);
    const __m128i inva = _mm_sub_epi16(_mm_set1_epi16(255), sa);
    const __m128i c = _mm_or_si128(_mm_and_si128(m, _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0)),
                                   _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255));
    clear = _mm_cmpeq_epi16(sa, _mm_setzero_si128());
    return Div255x8(_mm_add_epi16(_mm_mullo_epi16(c, sa), _mm_mullo_epi16(d, inva)));
}

void ImageRow(uint32_t* row, const uint32_t* in, int n, SDL_Color mod, bool alpha) {
    const __m128i zero = _mm_setzero_si128();
    // Lane order follows the little-endian bytes of a pixel: blue, green, red, alpha.
    const __m128i vmod = _mm_setr_epi16(mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r, mod.a);
    const __m128i keep = _mm_set1_epi32(alpha ? -1 : 0x00ffffff);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // This tests the source alpha before modulation, for four clear pixels together. Pixels
        // that become clear only through `mod` are caught by the masks from ImagePair.
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // Clear runs (most of a shard's box) leave the row as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xffff) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        __m128i clearLo, clearHi;
        const __m128i lo = ImagePair(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), vmod, clearLo);
        const __m128i hi = ImagePair(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), vmod, clearHi);
        // Signed saturation keeps the 16-bit masks intact as bytes: -1 packs to 0xff and 0 to
        // 0x00.
        const __m128i clear = _mm_packs_epi16(clearLo, clearHi);
        const __m128i out = _mm_and_si128(_mm_packus_epi16(lo, hi), keep);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                         _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out)));
    }
    ImageRowScalar(row + i, in + i, n - i, mod, alpha);
}

#else

// Without SSE2 these names forward to the scalar loops, so Fill and Image need no conditional code
// of their own.
void SetRow(uint32_t* row, int n, uint32_t v) {
    SetRowScalar(row, n, v);
}

void FillRow(uint32_t* row, int n, uint32_t inva, uint32_t add, uint32_t keep) {
    FillRowScalar(row, n, inva, add, keep);
}

void ImageRow(uint32_t* row, const uint32_t* in, int n, SDL_Color mod, bool alpha) {
    ImageRowScalar(row, in, n, mod, alpha);
}

#endif

// The area isn't clipped to the surface, so the caller must keep it inside. An empty area or a
// failed lock draws nothing.
void Fill(SDL_Surface* surface, const SDL_Rect& area, SDL_Color colour, bool scalar) {
    if (area.w <= 0 || area.h <= 0) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const bool alpha = surface->format->Amask != 0;
    if (colour.a == 255) {
        const uint32_t v = (static_cast<uint32_t>(colour.r) << 16) | (static_cast<uint32_t>(colour.g) << 8) |
                           colour.b | (alpha ? 0xff000000u : 0u);
        for (int y = area.y; y < area.y + area.h; ++y)
            (scalar ? SetRowScalar : SetRow)(Row(surface, y, area.x), area.w, v);
    } else {
        const uint32_t a = colour.a;
        // The colour's share is the same for the whole area, so it is divided once here and the
        // row loops only scale what is already there.
        const uint32_t add = ((colour.r * a / 255u) << 16) | ((colour.g * a / 255u) << 8) |
                             (colour.b * a / 255u) | (alpha ? a << 24 : 0u);
        const uint32_t keep = alpha ? 0xffffffffu : 0x00ffffffu;
        for (int y = area.y; y < area.y + area.h; ++y)
            (scalar ? FillRowScalar : FillRow)(Row(surface, y, area.x), area.w, 255u - a, add, keep);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void Image(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Rect& dst, const ImagePixels& image,
           SDL_Color mod, bool scalar) {
    SDL_Rect area;
    // The image is copied 1:1, hence the size check. An empty clip draws nothing here, whereas a
    // Batch clip with w = 0 means no clipping. The overlap isn't tested against the surface's
    // bounds.
    if (image.width != dst.w || image.height != dst.h || SDL_IntersectRect(&clip, &dst, &area) == SDL_FALSE)
        return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const bool alpha = surface->format->Amask != 0;
    for (int j = 0; j < area.h; ++j) {
        // Starts at the image pixel under the overlap's corner: with dst.x = -5 and area.x = 0,
        // the row is read from column 5.
        const uint32_t* in =
            image.argb.data() + static_cast<ptrdiff_t>(area.y - dst.y + j) * image.width + (area.x - dst.x);
        (scalar ? ImageRowScalar : ImageRow)(Row(surface, area.y + j, area.x), in, area.w, mod, alpha);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

// Where a destination pixel's centre falls in the source, in 1/256 pixels: the left (or upper)
// of the two source pixels it lies between and the weight of the right one.
struct Tap {
    // Both positions are absolute in the image, and they coincide at the last source pixel. The
    // weight runs from 0 to 255 out of 256.
    int at, next, weight;
};

std::vector<Tap> Taps(int dstFrom, int dstCount, int dstSize, int srcFrom, int srcSize, bool flip) {
    std::vector<Tap> taps(static_cast<size_t>(dstCount));
    for (int i = 0; i < dstCount; ++i) {
        int d = dstFrom + i;
        // Mirroring the destination index first lets the same mapping serve both directions.
        if (flip) d = dstSize - 1 - d;
        // Centre of pixel d mapped back: (d + 0.5) * srcSize / dstSize - 0.5.
        const long long q = ((2LL * d + 1) * srcSize * 256) / (2LL * dstSize) - 128;
        int at = static_cast<int>(q >> 8), w = static_cast<int>(q & 255);
        if (q < 0) {
            at = 0;
            w = 0;
        }
        // Clamping to the part's own last pixel keeps neighbouring parts of the same image out of
        // the blend.
        if (at >= srcSize - 1) {
            at = srcSize - 1;
            w = 0;
        }
        taps[static_cast<size_t>(i)] = {srcFrom + at, srcFrom + std::min(at + 1, srcSize - 1), w};
    }
    return taps;
}

} // namespace

void BlendFill(SDL_Surface* surface, const SDL_Rect& area, SDL_Color colour) {
    Fill(surface, area, colour, false);
}

void BlendFillScalar(SDL_Surface* surface, const SDL_Rect& area, SDL_Color colour) {
    Fill(surface, area, colour, true);
}

// `out` is resized and zeroed before the source is read, so it must not be the same object as
// `image`. A source rectangle that is empty or leaves the image yields a clear picture of the
// requested size.
void ScaleImage(const ImagePixels& image, const SDL_Rect& src, int w, int h, int flip, ImagePixels& out) {
    out.width = std::max(0, w);
    out.height = std::max(0, h);
    out.argb.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0u);
    if (w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 ||
        src.x + src.w > image.width || src.y + src.h > image.height)
        return;
    // Columns are the same for every row, so their taps are worked out once.
    const std::vector<Tap> xs = Taps(0, w, w, src.x, src.w, (flip & SDL_FLIP_HORIZONTAL) != 0);
    const std::vector<Tap> ys = Taps(0, h, h, src.y, src.h, (flip & SDL_FLIP_VERTICAL) != 0);
    const uint32_t* pix = image.argb.data();
    uint32_t* o = out.argb.data();
    for (int j = 0; j < h; ++j) {
        const Tap& ty = ys[static_cast<size_t>(j)];
        const uint32_t* r0 = pix + static_cast<ptrdiff_t>(ty.at) * image.width;
        const uint32_t* r1 = pix + static_cast<ptrdiff_t>(ty.next) * image.width;
        const uint32_t wy1 = static_cast<uint32_t>(ty.weight), wy0 = 256u - wy1;
        for (int i = 0; i < w; ++i, ++o) {
            const Tap& tx = xs[static_cast<size_t>(i)];
            const uint32_t a = r0[tx.at], b = r0[tx.next], c = r1[tx.at], d = r1[tx.next];
            if (((a | b | c | d) >> 24) == 0) continue; // clear
            const uint32_t wx1 = static_cast<uint32_t>(tx.weight), wx0 = 256u - wx1;
            uint32_t v = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t top = ((a >> shift) & 255u) * wx0 + ((b >> shift) & 255u) * wx1;
                const uint32_t bottom = ((c >> shift) & 255u) * wx0 + ((d >> shift) & 255u) * wx1;
                // Each weight pair totals 256, so the sum is at most 255 * 65536 and fits 32 bits;
                // the shift removes both scales. Between 0 and 200 with wx1 = 64, both rows give
                // 12800 and the result is 50.
                v |= ((top * wy0 + bottom * wy1) >> 16) << shift;
            }
            *o = v;
        }
    }
}

void BlendImage(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Rect& dst, const ImagePixels& image,
                SDL_Color mod) {
    Image(surface, clip, dst, image, mod, false);
}

// Takes the scalar path throughout and gives the same pixels as BlendImage, so either can be
// checked against the other.
void BlendImageScalar(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Rect& dst,
                      const ImagePixels& image, SDL_Color mod) {
    Image(surface, clip, dst, image, mod, true);
}

} // namespace Velbo::Sdl
