#include "engine/render/cpu/Compositor.h"

#include "engine/render/cpu/QuadRaster.h"
#include "engine/render/cpu/TriangleFill.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace stagekit {
namespace {

struct Point {
    double x, y;
};

Point place(const Vertex& v, const Placement& at) {
    return {static_cast<double>(v.x) * at.scaleX, (static_cast<double>(at.height) - v.y) * at.scaleY};
}

// Premultiplied, 16 bits a channel.
pixman_color_t colour(Color4B c) {
    auto ch = [&](std::uint8_t v) { return static_cast<std::uint16_t>((v * c.a + 127) / 255 * 257); };
    return {ch(c.r), ch(c.g), ch(c.b), static_cast<std::uint16_t>(c.a * 257)};
}

// The quad's colour: its corners' (they are the same for a sprite or a spark).
Color4B quadColour(const Vertex* q) {
    if (q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color) return q[0].color;
    int sum[4] = {};
    for (int i = 0; i < 4; ++i) sum[0] += q[i].color.r, sum[1] += q[i].color.g, sum[2] += q[i].color.b, sum[3] += q[i].color.a;
    return {static_cast<std::uint8_t>(sum[0] / 4), static_cast<std::uint8_t>(sum[1] / 4), static_cast<std::uint8_t>(sum[2] / 4),
            static_cast<std::uint8_t>(sum[3] / 4)};
}

// A solid image, kept while the colour repeats (a run of one tint).
class Solid {
public:
    ~Solid() {
        if (image_) pixman_image_unref(image_);
    }
    pixman_image_t* get(Color4B c, bool componentAlpha) {
        if (!image_ || !(c == colour_) || componentAlpha != ca_) {
            if (image_) pixman_image_unref(image_);
            const pixman_color_t pc = colour(c);
            image_ = pixman_image_create_solid_fill(&pc);
            pixman_image_set_component_alpha(image_, componentAlpha);
            colour_ = c;
            ca_ = componentAlpha;
        }
        return image_;
    }

private:
    pixman_image_t* image_ = nullptr;
    Color4B colour_;
    bool ca_ = false;
};

pixman_op_t opFor(const Batch& b, bool upright) {
    if (b.blend == Blend::Additive) return PIXMAN_OP_ADD;
    // An opaque picture at full opacity, upright, covers its pixels whole.
    return b.opaque && upright ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
}

pixman_triangle_t triangle(const Point& a, const Point& b, const Point& c) {
    auto p = [](const Point& q) {
        return pixman_point_fixed_t{pixman_double_to_fixed(q.x), pixman_double_to_fixed(q.y)};
    };
    return {p(a), p(b), p(c)};
}

// The first pixel whose centre lies past `from`. A GPU fills the pixels whose
// centres a quad covers, a centre on its left edge or its bottom edge (rows
// counted from the top) included: [x0, x1) across, (y0, y1] down.
int firstCentre(double from) { return static_cast<int>(std::ceil(from - 0.5)); }
int firstRow(double from) { return static_cast<int>(std::floor(from + 0.5)); }

// A lean of under 1/256 of a pixel along a whole edge is the rounding of a
// node's floats, not a turn: pixman's filter weights are 1/128 of a pixel
// apart, so the picture is the same drawn upright.
bool upright(const Point* c) {  // bl, br, tl
    constexpr double kFlat = 1.0 / 256;
    const double e1x = c[1].x - c[0].x, e1y = c[1].y - c[0].y, e2x = c[2].x - c[0].x, e2y = c[2].y - c[0].y;
    return (std::abs(e1y) < kFlat && std::abs(e2x) < kFlat) || (std::abs(e1x) < kFlat && std::abs(e2y) < kFlat);
}

struct Bounds {
    double minX, minY, maxX, maxY;
};
Bounds boundsOf(const Point* c) {
    Bounds b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (int i = 1; i < 4; ++i)
        b.minX = std::min(b.minX, c[i].x), b.maxX = std::max(b.maxX, c[i].x), b.minY = std::min(b.minY, c[i].y),
        b.maxY = std::max(b.maxY, c[i].y);
    return b;
}

// The pixels an upright quad covers: those whose centres it covers.
pixman_box32_t uprightPixels(const Point* c) {
    const Bounds b = boundsOf(c);
    return {firstCentre(b.minX), firstRow(b.minY), firstCentre(b.maxX), firstRow(b.maxY)};
}

// The pixels a turned quad's corners reach into.
pixman_box32_t turnedPixels(const Point* c) {
    const Bounds b = boundsOf(c);
    return {static_cast<int>(std::floor(b.minX)), static_cast<int>(std::floor(b.minY)), static_cast<int>(std::ceil(b.maxX)),
            static_cast<int>(std::ceil(b.maxY))};
}

// Below this many pixels a filtered copy saves less than its bookkeeping.
constexpr int kCopyArea = 64 * 64;

class QuadPainter {
public:
    QuadPainter(pixman_image_t* dst, const pixman_region32_t* clip, const CpuTextures::Source& src, const Batch& b,
                const Placement& at, FilteredCopies* copies)
        : dst_(dst), clip_(clip), src_(src), batch_(b), at_(at), copies_(copies) {
        if (src_.image) {
            srcW_ = pixman_image_get_width(src_.image);
            srcH_ = pixman_image_get_height(src_.image);
            setFilter(src_.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST);
            // An alpha-only picture is black ink, as a GPU samples it.
            alphaOnly_ = PIXMAN_FORMAT_TYPE(pixman_image_get_format(src_.image)) == PIXMAN_TYPE_A;
        }
    }
    ~QuadPainter() {
        if (src_.image) {
            pixman_image_set_transform(src_.image, nullptr);
            pixman_image_set_repeat(src_.image, PIXMAN_REPEAT_NONE);
        }
    }

    void paint(const Vertex* q) {  // bl, br, tl, tr
        quad_ = q;
        corners_[0] = place(q[0], at_), corners_[1] = place(q[1], at_), corners_[2] = place(q[2], at_),
        corners_[3] = place(q[3], at_);
        const Point &bl = corners_[0], &br = corners_[1], &tl = corners_[2];
        const double e1x = br.x - bl.x, e1y = br.y - bl.y, e2x = tl.x - bl.x, e2y = tl.y - bl.y;
        const double det = e1x * e2y - e1y * e2x;
        if (std::abs(det) < 1e-9) return;  // no area
        upright_ = upright(corners_);
        const Color4B c = quadColour(q);
        const pixman_op_t op = opFor(batch_, upright_);
        copy_ = nullptr;
        if (!src_.image) return cover(op, solid_.get(c, false), nullptr, false);

        // Destination pixels to texels: the affine map that takes the quad's
        // corners to its texture coordinates.
        const double tx0 = q[0].u * srcW_, ty0 = q[0].v * srcH_;
        const double f1x = q[1].u * srcW_ - tx0, f1y = q[1].v * srcH_ - ty0;
        const double f2x = q[2].u * srcW_ - tx0, f2y = q[2].v * srcH_ - ty0;
        const double i00 = e2y / det, i01 = -e2x / det, i10 = -e1y / det, i11 = e1x / det;  // [e1 e2] inverted
        const double a = f1x * i00 + f2x * i10, b = f1x * i01 + f2x * i11;
        const double cc = f1y * i00 + f2y * i10, d = f1y * i01 + f2y * i11;
        pixman_f_transform ft;
        pixman_f_transform_init_identity(&ft);
        ft.m[0][0] = a, ft.m[0][1] = b, ft.m[0][2] = tx0 - a * bl.x - b * bl.y;
        ft.m[1][0] = cc, ft.m[1][1] = d, ft.m[1][2] = ty0 - cc * bl.x - d * bl.y;
        pixman_transform t;
        if (!pixman_transform_from_pixman_f_transform(&t, &ft)) return;
        // Moved by whole pixels at its own size (a board, a button, a strip
        // at rest): rows copied straight, with no transform to walk.
        const bool moved = t.matrix[0][0] == pixman_fixed_1 && t.matrix[1][1] == pixman_fixed_1 && t.matrix[0][1] == 0 &&
                           t.matrix[1][0] == 0 && pixman_fixed_frac(t.matrix[0][2]) == 0 &&
                           pixman_fixed_frac(t.matrix[1][2]) == 0;
        offX_ = moved ? pixman_fixed_to_int(t.matrix[0][2]) : 0;
        offY_ = moved ? pixman_fixed_to_int(t.matrix[1][2]) : 0;
        pixman_image_set_transform(src_.image, moved ? nullptr : &t);
        // Upright: clamped at the picture's edges, as a GPU samples it. Turned:
        // transparent past them, so the outline comes out smooth.
        const pixman_repeat_t repeat = upright_ ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE;
        if (repeat != repeat_) pixman_image_set_repeat(src_.image, repeat_ = repeat);
        // A spark (added light) drawn at half its picture's size or less: the
        // GPU's filter (no smaller copies of the picture) takes four of the
        // texels a pixel covers, the nearest takes one, and either misses most;
        // the nearest costs a third as much, and sparks come by the thousand.
        // Pictures laid over keep the filter: their outlines show it.
        const bool small = std::max(std::abs(a) + std::abs(b), std::abs(cc) + std::abs(d)) >= 2;
        setFilter(src_.smooth && !(small && batch_.blend == Blend::Additive) ? PIXMAN_FILTER_BILINEAR
                                                                             : PIXMAN_FILTER_NEAREST);
        whole_ = std::min({q[0].u, q[1].u, q[2].u, q[3].u}) <= 0.0f && std::max({q[0].u, q[1].u, q[2].u, q[3].u}) >= 1.0f &&
                 std::min({q[0].v, q[1].v, q[2].v, q[3].v}) <= 0.0f && std::max({q[0].v, q[1].v, q[2].v, q[3].v}) >= 1.0f;

        // Glyphs: the colour, through their coverage.
        if (src_.coverage) return cover(op, solid_.get(c, false), src_.image, true);
        const bool tinted = !alphaOnly_ && (c.r != 255 || c.g != 255 || c.b != 255);
        // A tinted picture laid over and filtered on the way (the pig match's
        // blocks growing and falling) is two general composites in pixman,
        // however large: one pass of our own, always from the picture itself,
        // so it shows the same pixels in every frame.
        const bool tintedFiltered = tinted && op == PIXMAN_OP_OVER && !moved;
        // A whole picture held still at a turn (the reward cards fanned out)
        // is turned once into its copy, then laid over as it stands.
        if ((upright_ || whole_) && copies_ && src_.still && filter_ == PIXMAN_FILTER_BILINEAR && !tintedFiltered)
            useCopy(t, ft);
        pixman_image_t* const pic = copy_ ? copy_ : src_.image;
        // Turned, small and tinted laid over (two composites in pixman), or a
        // strip scrolled by a fraction of a pixel or mirrored: one pass of
        // our own. Upright otherwise, pixman's own fast paths win.
        if (((!upright_ && !copy_) || tintedFiltered || (tinted && op == PIXMAN_OP_OVER && smallArea()) ||
             (!copy_ && shiftedStrip(ft, op))) &&
            QuadRaster::takes(pic))
            return raster(op, c, ft);
        if (!tinted) return cover(op, pic, c.a == 255 ? nullptr : solid_.get(c, false), false);
        // The tint multiplies each channel (a mask of component alpha), which
        // is all of it where the picture is added or copied. Laid over, the
        // picture's alpha takes away from what is below first.
        if (op == PIXMAN_OP_OVER) {
            cover(PIXMAN_OP_OUT_REVERSE, pic, c.a == 255 ? nullptr : solid_.get(c, false), false);
            return cover(PIXMAN_OP_ADD, pic, tint_.get(c, true), false);
        }
        cover(op, pic, tint_.get(c, true), false);
    }

private:
    void raster(pixman_op_t op, Color4B c, const pixman_f_transform& ft) {
        QuadRaster r;
        r.dst = dst_;
        r.colour = c;
        r.op = op == PIXMAN_OP_ADD ? QuadRaster::Op::Add : op == PIXMAN_OP_SRC ? QuadRaster::Op::Copy : QuadRaster::Op::Over;
        int x0, y0, x1, y1;
        if (upright_) uprightRect(x0, y0, x1, y1);
        else turnedBox(x0, y0, x1, y1);
        if (copy_) {
            // The copy holds the quad's pixels from its corner: texel for pixel.
            r.src = copy_;
            r.m[0][2] = -x0, r.m[1][2] = -y0;
            r.texX1 = pixman_image_get_width(copy_), r.texY1 = pixman_image_get_height(copy_);
            r.clamp = true;
            r.bilinear = false;
        } else {
            const QuadRaster from = turnedRaster(ft);
            r.src = from.src;
            std::copy(&from.m[0][0], &from.m[0][0] + 6, &r.m[0][0]);
            r.texX0 = from.texX0, r.texY0 = from.texY0, r.texX1 = from.texX1, r.texY1 = from.texY1;
            r.clamp = from.clamp;
            r.bilinear = from.bilinear;
        }
        r.draw(x0, y0, x1, y1, clip_);
    }

    // The picture as the quad maps it. Upright, clamped at the picture's
    // edges as a GPU samples it; turned, the part of the picture the quad
    // shows, smooth past it.
    QuadRaster turnedRaster(const pixman_f_transform& ft) const {
        QuadRaster r;
        r.src = src_.image;
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col) r.m[row][col] = ft.m[row][col];
        r.bilinear = filter_ == PIXMAN_FILTER_BILINEAR;
        r.clamp = upright_;
        if (upright_) {
            r.texX1 = srcW_, r.texY1 = srcH_;
        } else {
            const auto [u0, u1] = std::minmax({quad_[0].u, quad_[1].u, quad_[2].u, quad_[3].u});
            const auto [v0, v1] = std::minmax({quad_[0].v, quad_[1].v, quad_[2].v, quad_[3].v});
            r.texX0 = std::max(0, static_cast<int>(std::lround(u0 * srcW_)));
            r.texX1 = std::min(srcW_, static_cast<int>(std::lround(u1 * srcW_)));
            r.texY0 = std::max(0, static_cast<int>(std::lround(v0 * srcH_)));
            r.texY1 = std::min(srcH_, static_cast<int>(std::lround(v1 * srcH_)));
        }
        return r;
    }

    // At its own size, mirrored (pixman's general path) or an opaque strip
    // between pixels (pixman's filter weighs each pixel anew, where every
    // pixel of such a row takes the same shares). Laid over between pixels,
    // pixman's filtered blend is as quick.
    bool shiftedStrip(const pixman_f_transform& ft, pixman_op_t op) const {
        const double a = ft.m[0][0], d = ft.m[1][1];
        constexpr double kUnit = 1.0 / 65536;
        if (std::abs(std::abs(a) - 1) > kUnit || std::abs(std::abs(d) - 1) > kUnit) return false;
        if (a < 0 || d < 0) return true;
        auto whole = [](double v) { return std::abs(v - std::round(v)) < kUnit; };
        return op == PIXMAN_OP_SRC && (!whole(ft.m[0][2]) || !whole(ft.m[1][2]));
    }

    bool smallArea() const {
        int x0, y0, x1, y1;
        uprightRect(x0, y0, x1, y1);
        return (x1 - x0) * (y1 - y0) <= kCopyArea;
    }

    // The pixels a turned quad's corners reach into.
    void turnedBox(int& x0, int& y0, int& x1, int& y1) const {
        const pixman_box32_t b = turnedPixels(corners_);
        x0 = b.x1, y0 = b.y1, x1 = b.x2, y1 = b.y2;
    }

    // The pixels an upright quad covers, as cover() fills them.
    void uprightRect(int& x0, int& y0, int& x1, int& y1) const {
        const pixman_box32_t b = uprightPixels(corners_);
        x0 = b.x1, y0 = b.y1, x1 = b.x2, y1 = b.y2;
    }
    // A picture filtered on the way (scaled, or between pixels) and big enough
    // is drawn from its filtered copy where it has one.
    void useCopy(const pixman_transform& t, const pixman_f_transform& ft) {
        int x0, y0, x1, y1;
        if (upright_) uprightRect(x0, y0, x1, y1);
        else turnedBox(x0, y0, x1, y1);
        if ((x1 - x0) * (y1 - y0) < kCopyArea) return;
        FilteredCopies::Key key;
        key.texture = batch_.texture;
        key.width = x1 - x0;
        key.height = y1 - y0;
        // From the copy's corner: the same map wherever the picture stands by
        // whole pixels. Moved by whole pixels in fixed point, every sample
        // lands where the quad's own would, to the last bit.
        for (int row = 0; row < 2; ++row) {
            const std::int64_t m0 = t.matrix[row][0], m1 = t.matrix[row][1];
            key.matrix[row * 3] = t.matrix[row][0];
            key.matrix[row * 3 + 1] = t.matrix[row][1];
            key.matrix[row * 3 + 2] = static_cast<std::int32_t>(t.matrix[row][2] + m0 * x0 + m1 * y0);
        }
        const bool filtered = key.matrix[0] != pixman_fixed_1 || key.matrix[4] != pixman_fixed_1 || key.matrix[1] != 0 ||
                              key.matrix[3] != 0 || pixman_fixed_frac(key.matrix[2]) != 0 ||
                              pixman_fixed_frac(key.matrix[5]) != 0;
        if (!filtered) return;
        if (upright_) {
            copy_ = copies_->copyFor(key, src_.image);
            return;
        }
        // Turned by our own pass, so the copy holds the very pixels drawing direct gives.
        copy_ = copies_->copyFor(key, src_.image, [&](pixman_image_t* copy) {
            QuadRaster r = turnedRaster(ft);
            r.dst = copy;
            r.op = QuadRaster::Op::Copy;
            for (int row = 0; row < 2; ++row) r.m[row][2] += r.m[row][0] * x0 + r.m[row][1] * y0;
            r.draw(0, 0, key.width, key.height, nullptr);
        });
    }

    // Composites over the quad's pixels; `maskIsPicture`: the picture goes in
    // as the mask (glyph coverage), the colour as the source.
    void cover(pixman_op_t op, pixman_image_t* s, pixman_image_t* m, bool maskIsPicture) {
        int x0, y0, x1, y1;
        if (upright_) {
            uprightRect(x0, y0, x1, y1);
        } else if (!src_.image || (!whole_ && !m && !maskIsPicture)) {
            // A solid shape, or part of a bigger picture: cut out by its triangles.
            const pixman_triangle_t tris[2] = {triangle(corners_[0], corners_[1], corners_[2]),
                                               triangle(corners_[2], corners_[1], corners_[3])};
            pixman_composite_triangles(op, s, dst_, PIXMAN_a8, 0, 0, 0, 0, 2, tris);
            return;
        } else {
            turnedBox(x0, y0, x1, y1);
        }
        if (x1 <= x0 || y1 <= y0) return;
        // Transformed images are sampled at destination coordinates; a filtered
        // copy starts at the quad's corner.
        const bool srcMapped = s == src_.image, maskMapped = m == src_.image;
        pixman_image_composite32(op, s, m, dst_, srcMapped ? x0 + offX_ : 0, srcMapped ? y0 + offY_ : 0,
                                 maskMapped ? x0 + offX_ : 0, maskMapped ? y0 + offY_ : 0, x0, y0, x1 - x0, y1 - y0);
    }

    void setFilter(pixman_filter_t f) {
        if (f != filter_) pixman_image_set_filter(src_.image, filter_ = f, nullptr, 0);
    }

    pixman_image_t* dst_;
    const pixman_region32_t* clip_;
    CpuTextures::Source src_;
    const Batch& batch_;
    const Placement& at_;
    FilteredCopies* copies_;
    pixman_image_t* copy_ = nullptr;
    const Vertex* quad_ = nullptr;
    Point corners_[4] = {};
    bool upright_ = false, whole_ = false;
    pixman_repeat_t repeat_ = PIXMAN_REPEAT_NONE;
    pixman_filter_t filter_ = PIXMAN_FILTER_FAST;
    int srcW_ = 1, srcH_ = 1;
    int offX_ = 0, offY_ = 0;  // where the picture's pixels start, moved by whole pixels
    bool alphaOnly_ = false;
    Solid solid_, tint_;
};

} // namespace

void compositeBatch(pixman_image_t* dst, const pixman_region32_t* clip, const Batch& batch,
                    const CpuTextures::Source& src, bool triangles, const Placement& at, FilteredCopies* copies) {
    if (triangles) {
        // A run of one colour is one fill: each box is laid over on its own,
        // so triangles that overlap blend twice, as on a GPU.
        std::vector<pixman_box32_t> boxes;
        const int w = pixman_image_get_width(dst), h = pixman_image_get_height(dst);
        auto corner = [&](const Vertex& v) {
            const Point p = place(v, at);
            return TrianglePoint{p.x, p.y};
        };
        for (std::size_t k = 0; k + 3 <= batch.indices.size(); k += 3) {
            const Vertex& a = batch.vertices[batch.indices[k]];
            triangleBoxes(corner(a), corner(batch.vertices[batch.indices[k + 1]]),
                          corner(batch.vertices[batch.indices[k + 2]]), w, h, boxes);
            const bool runEnds = k + 6 > batch.indices.size() || !(batch.vertices[batch.indices[k + 3]].color == a.color);
            if (!runEnds || boxes.empty()) continue;
            fillBoxes(dst, clip, a.color, boxes);
            boxes.clear();
        }
        return;
    }
    QuadPainter painter(dst, clip, src, batch, at, copies);
    for (std::size_t k = 0; k + 4 <= batch.vertices.size(); k += 4) painter.paint(&batch.vertices[k]);
}

void addReplacedPixels(const Batch& batch, const Placement& at, pixman_region32_t* region) {
    // Opaque at full opacity and upright, a picture is copied over its pixels, not blended.
    if (!batch.opaque || batch.blend != Blend::Normal) return;
    for (std::size_t k = 0; k + 4 <= batch.vertices.size(); k += 4) {
        const Point c[4] = {place(batch.vertices[k], at), place(batch.vertices[k + 1], at), place(batch.vertices[k + 2], at),
                            place(batch.vertices[k + 3], at)};
        if (!upright(c)) continue;
        const pixman_box32_t b = uprightPixels(c);
        if (b.x2 > b.x1 && b.y2 > b.y1) pixman_region32_union_rect(region, region, b.x1, b.y1,
                                                                    static_cast<unsigned>(b.x2 - b.x1),
                                                                    static_cast<unsigned>(b.y2 - b.y1));
    }
}

// --- filtered copies ---

bool FilteredCopies::Key::operator==(const Key& k) const {
    return texture == k.texture && width == k.width && height == k.height &&
           std::equal(std::begin(matrix), std::end(matrix), std::begin(k.matrix));
}

std::size_t FilteredCopies::Hash::operator()(const Key& k) const {
    std::size_t h = k.texture * 1000003u ^ static_cast<std::size_t>(k.width) * 31u ^ static_cast<std::size_t>(k.height);
    for (std::int32_t v : k.matrix) h = h * 1099511628211ull ^ static_cast<std::uint32_t>(v);
    return h;
}

FilteredCopies::~FilteredCopies() {
    for (auto& [key, copy] : copies_) pixman_image_unref(copy.image);
}

pixman_image_t* FilteredCopies::copyFor(const Key& key, pixman_image_t* src, const Maker& make) {
    if (auto it = copies_.find(key); it != copies_.end()) {
        it->second.used = true;
        return it->second.image;
    }
    seenNow_[key] = true;
    if (!seen_.contains(key)) return nullptr;
    // The source's filter and edge are set for the quad: the copy takes the
    // pixels the quad would, from its own corner (the quad draws from the copy).
    pixman_image_t* copy = pixman_image_create_bits(make ? PIXMAN_a8r8g8b8 : pixman_image_get_format(src), key.width,
                                                    key.height, nullptr, 0);
    if (!copy) return nullptr;
    if (make) {
        make(copy);
        return keep(key, copy);
    }
    pixman_transform t;
    pixman_transform_init_identity(&t);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) t.matrix[row][col] = key.matrix[row * 3 + col];
    pixman_image_set_transform(src, &t);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, copy, 0, 0, 0, 0, 0, 0, key.width, key.height);
    return keep(key, copy);
}

pixman_image_t* FilteredCopies::keep(const Key& key, pixman_image_t* copy) {
    copies_[key] = {copy, true};
    bytes_ += static_cast<std::size_t>(pixman_image_get_stride(copy)) * static_cast<std::size_t>(key.height);
    return copy;
}

void FilteredCopies::endFrame() {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        bytes_ -= static_cast<std::size_t>(pixman_image_get_stride(it->second.image)) *
                  static_cast<std::size_t>(it->first.height);
        pixman_image_unref(it->second.image);
        it = copies_.erase(it);
    }
    seen_.swap(seenNow_);
    seenNow_.clear();
}

} // namespace stagekit
