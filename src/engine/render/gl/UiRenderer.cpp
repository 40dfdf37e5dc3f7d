/*
 * Draws the interface's images and labels over the current framebuffer by turning them into quads
 * in screen pixels, y up, and sending those in as few draw calls as their overlaps permit. LayOut
 * gathers the canvases' nodes, DrawImage and DrawLabel append quads to one shared queue, and Flush
 * sorts, uploads, draws and empties it. Text comes from one atlas texture filled line by line;
 * when that is full, the queue is flushed before the atlas starts again, because queued quads
 * refer to its texels. CollectOccluders may run earlier in a frame to report opaque rectangles,
 * and Render then reuses its layout once.
 */
#include <epoxy/gl.h>

#include "engine/render/gl/UiRenderer.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/gl/ShaderProgram.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"

#include <stb_image.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace engine {
namespace {

// What is the same over a whole quad (colours, half size, radius, mode) is
// passed flat: a software rasteriser pays for every interpolated value.
constexpr const char* kVertex = R"(
layout(location = 0) in vec4 inPositionUv;
layout(location = 1) in vec4 inColor;
layout(location = 2) in vec4 inOutline;
layout(location = 3) in vec4 inShape;
layout(location = 4) in vec2 inParams;
uniform mat4 viewProjection;
out vec2 uv;
out vec2 local;
flat out vec4 color;
flat out vec4 outline;
flat out vec4 shape;
void main() {
    uv = inPositionUv.zw;
    local = inShape.xy;
    color = inColor;
    outline = inOutline;
    shape = vec4(inShape.zw, inParams);
    gl_Position = viewProjection * vec4(inPositionUv.xy, 0.0, 1.0);
}
)";

// A program for each kind of quad, as a software rasteriser runs every
// branch of a shader: plain rectangles, rounded ones, text lines and
// pictures. The plain one reads nothing but its colour.
constexpr const char* kSolidFragment = R"(
flat in vec4 color;
out vec4 fragColor;
void main() {
    fragColor = color;
}
)";

// What the others share. shape: half size and corner radius in pixels, for
// a one-pixel soft edge on the corners. Text lines come from the atlas: red
// the glyphs, green their outline.
constexpr const char* kFragmentCommon = R"(
in vec2 uv;
in vec2 local;
flat in vec4 color;
flat in vec4 outline;
flat in vec4 shape;
uniform sampler2D atlas;
uniform sampler2D picture;
out vec4 fragColor;
float InsideCorners() {
    float radius = min(shape.z, min(shape.x, shape.y));
    vec2 q = abs(local) - shape.xy + vec2(radius);
    float distanceOut = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    return clamp(0.5 - distanceOut, 0.0, 1.0);
}
vec4 TextColour(vec2 coverage) {
    float alpha = coverage.r + coverage.g * (1.0 - coverage.r);
    vec3 rgb = (color.rgb * coverage.r + outline.rgb * coverage.g * (1.0 - coverage.r)) / max(alpha, 1e-4);
    return vec4(rgb, alpha * color.a);
}
)";
// The alpha follows the distance to the rounded outline: 1 from half a pixel inside, 0.5 on it, 0
// from half a pixel outside. With half size (50, 20) and radius 10, the point (45, 15) gives q =
// (5, 5) and a distance of 7.07 - 10 = -2.93, so it is filled; the corner (50, 20) gives 14.14 -
// 10 = 4.14 and is empty.
constexpr const char* kShapeMain =
    "void main() { fragColor = vec4(color.rgb, color.a * InsideCorners()); }\n";
// A line drawn at its own size on whole pixels has uv in texels, fetched
// unfiltered: far faster on a software rasteriser, and as sharp.
constexpr const char* kTextMain = "void main() { fragColor = TextColour(textureLod(atlas, uv, 0.0).rg); }\n";
// Here uv counts texels, not 0..1: a pixel centre at 7.5 is cut to texel 7. DrawLabel must hand
// out matching uv for this program and for the filtered one.
constexpr const char* kTextSharpMain =
    "void main() { fragColor = TextColour(texelFetch(atlas, ivec2(uv), 0).rg); }\n";
// The picture is tinted by the colour, so white leaves it as it is; the corner rounding then cuts
// its alpha.
constexpr const char* kPictureMain = R"(
void main() {
    vec4 base = color * textureLod(picture, uv, 0.0);
    fragColor = vec4(base.rgb, base.a * InsideCorners());
}
)";

constexpr std::size_t kMaxLines = 4096;

// Gives the colour a node really shows: the node's alpha is applied first, then the disabled look.
// Opaque red (1, 0, 0) has grey 0.3, mixes to (0.44, 0.24, 0.24) and dims to (0.352, 0.192, 0.192)
// with alpha 0.75, so a disabled image no longer counts as opaque.
Color Shade(Color _color, const UiNode& _node) {
    _color.w *= _node.alpha;
    if (_node.isDisabledLook) {
        // Greyed and dimmed, so a disabled control reads as such without relying on hue.
        const float grey = 0.3f * _color.x + 0.59f * _color.y + 0.11f * _color.z;
        _color = Color(glm::mix(glm::vec3(_color), glm::vec3(grey), 0.8f) * 0.8f, _color.w * 0.75f);
    }
    return _color;
}

// Expands four corners into two triangles that share the diagonal from corner 0 to corner 2. The
// corners must go round the rectangle in order, or the triangles would overlap and leave a gap.
// Colours, half size and radius are repeated in all six vertices, as the shader takes them flat.
UiRenderer::Quad MakeQuad(int _kind, GLuint _picture, const glm::vec2 (&_corners)[4],
                          const glm::vec2 (&_uv)[4], const Color& _color, const Color& _outline,
                          const glm::vec2 (&_local)[4], const glm::vec2& _half, float _radius) {
    static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
    UiRenderer::Quad quad;
    quad.kind = _kind;
    quad.picture = _picture;
    // Lowest x and y, then highest x and y. Flush tests overlaps with this box, so for a rotated
    // quad it is larger than the quad itself, which can only add layers and never lose an overlap.
    quad.bounds = glm::vec4(_corners[0], _corners[0]);
    for (const glm::vec2& corner : _corners) {
        quad.bounds = glm::vec4(glm::min(glm::vec2(quad.bounds), corner),
                                glm::max(glm::vec2(quad.bounds.z, quad.bounds.w), corner));
    }
    for (int vertex = 0; vertex < 6; ++vertex) {
        const int index = kOrder[vertex];
        quad.vertices[vertex] =
            UiRenderer::Vertex{_corners[index].x, _corners[index].y, _uv[index].x,
                               _uv[index].y,      _color.x,          _color.y,
                               _color.z,          _color.w,          _outline.x,
                               _outline.y,        _outline.z,        _outline.w,
                               _local[index].x,   _local[index].y,   _half.x,
                               _half.y,           _radius,           static_cast<float>(_kind)};
    }
    return quad;
}

glm::vec2 ToScreen(const glm::mat4& _world, const glm::vec2& _local) {
    return glm::vec2(_world * glm::vec4(_local, 0.0f, 1.0f));
}

} // namespace

UiRenderer::UiRenderer(std::filesystem::path _fontPath, std::filesystem::path _assetsDirectory)
    : rasteriser(std::move(_fontPath)), assetsDirectory(std::move(_assetsDirectory)) {
    const std::string common = kFragmentCommon;
    // The position in both arrays is the quad's kind, which later picks the program, so the two
    // lists and the kind constants must keep the same order.
    const std::string fragments[kKinds] = {kSolidFragment, common + kShapeMain, common + kTextMain,
                                           common + kPictureMain, common + kTextSharpMain};
    const char* const names[kKinds] = {"interface solid", "interface shape", "interface text",
                                       "interface picture", "interface sharp text"};
    for (int kind = 0; kind < kKinds; ++kind) {
        programs[kind] = std::make_unique<ShaderProgram>(names[kind], kVertex, fragments[kind]);
        viewProjectionUniforms[kind] = programs[kind]->Uniform("viewProjection");
        // glUniform1i writes to the program in use. A program without one of the samplers yields
        // location -1, which GL ignores, so all kinds can share these lines.
        programs[kind]->Use();
        glUniform1i(programs[kind]->Uniform("atlas"), 0);
        glUniform1i(programs[kind]->Uniform("picture"), 1);
    }

    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    // glVertexAttribPointer ties the buffer bound at that moment to the vertex array, so the
    // buffer is bound first. Flush may later replace its contents without setting the attributes
    // again.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const GLsizei stride = sizeof(Vertex);
    const auto offset = [](std::size_t _floats) {
        return reinterpret_cast<const void*>(_floats * sizeof(float));
    };
    // Floats per attribute, in the order of the shader's locations and of Vertex's members; they
    // start at floats 0, 4, 8, 12 and 16. A change to one of the three needs the others changed as
    // well.
    const int sizes[5] = {4, 4, 4, 4, 2};
    std::size_t at = 0;
    for (int attribute = 0; attribute < 5; ++attribute) {
        glEnableVertexAttribArray(static_cast<GLuint>(attribute));
        glVertexAttribPointer(static_cast<GLuint>(attribute), sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              offset(at));
        at += static_cast<std::size_t>(sizes[attribute]);
    }
    glBindVertexArray(0);

    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    // Only storage is reserved here; Rasterise uploads each line into its own place.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasSize, atlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There are no mipmaps, and GL's default minifying filter would need them for the texture to
    // be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiRenderer::~UiRenderer() {
    for (auto& [name, picture] : pictures) {
        if (picture.texture != 0) {
            glDeleteTextures(1, &picture.texture);
        }
    }
    glDeleteTextures(1, &atlas);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

// Resets the bookkeeping only: the old texels stay until new lines overwrite them. Queued quads
// must be flushed before this, and all pointers handed out by Line become invalid.
void UiRenderer::ClearAtlas() {
    lines.clear();
    shelfX = 0;
    shelfY = 0;
    shelfHeight = 0;
}

// Returns the atlas entry of a line, rasterising it on first use. The call may flush the queue and
// clear the atlas, so a pointer from an earlier call must not be used after it.
const UiRenderer::AtlasLine* UiRenderer::Line(const std::string& _text, int _pointSize, int _outline) {
    const std::string key = std::to_string(_pointSize) + "/" + std::to_string(_outline) + "/" + _text;
    if (auto found = lines.find(key); found != lines.end()) {
        // An entry without width marks a line that could not be drawn. A blank line keeps its
        // width and is returned; the caller sees that it has no ink.
        return found->second.width > 0 ? &found->second : nullptr;
    }
    // Blank lines take no room in the atlas, so a full atlas alone would not bound this map.
    if (lines.size() >= kMaxLines) {
        Flush();
        ClearAtlas();
    }
    AtlasLine line;
    if (!Rasterise(_text, _pointSize, _outline, line)) {
        Flush(); // the atlas is full: draw what uses it, then start it afresh
        ClearAtlas();
        // The first failure may mean a full atlas or a line that cannot be drawn at all; only a
        // second try in an empty atlas tells them apart. The empty entry then saves later calls
        // from clearing the atlas again for the same line.
        if (!Rasterise(_text, _pointSize, _outline, line)) {
            Log::Error("UiRenderer: cannot draw \"" + _text + "\"");
            lines[key] = AtlasLine{};
            return nullptr;
        }
    }
    return &(lines[key] = line);
}

// Rasterises a line, cuts it to its ink and places it on the current shelf, a row filled from left
// to right and as high as its tallest line. False means that rasterising failed or no room was
// left; the shelf position may have moved by then, which Line undoes by clearing.
bool UiRenderer::Rasterise(const std::string& _text, int _pointSize, int _outline, AtlasLine& _line) {
    if (!rasteriser.Rasterise(_text, _pointSize, _outline, rasterised)) {
        return false;
    }
    const int width = rasterised.width;
    const int height = rasterised.height;
    const std::vector<std::uint8_t>& pixels = rasterised.pixels;
    _line.width = width;
    _line.height = height;
    _line.padding = rasterised.padding;
    _line.lineHeight = rasterised.lineHeight;
    // Only the box with ink goes into the atlas, and only it is drawn: most
    // of a line's box is blank, and every pixel drawn costs.
    int inkLeft = width, inkTop = height, inkRight = 0, inkBottom = 0;
    // The right and bottom limits are exclusive: ink in columns 3 to 7 gives inkLeft 3, inkRight 8
    // and a width of 5. Red or green counts as ink, so an outline is kept even where no glyph
    // covers it.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel =
                &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                        4];
            if (pixel[0] != 0 || pixel[1] != 0) {
                inkLeft = std::min(inkLeft, x);
                inkTop = std::min(inkTop, y);
                inkRight = std::max(inkRight, x + 1);
                inkBottom = std::max(inkBottom, y + 1);
            }
        }
    }
    // With no ink the limits keep their starting values, 0 on the right and the full width on the
    // left.
    if (inkRight <= inkLeft) {
        _line.inkWidth = 0; // blank: nothing to draw
        _line.inkHeight = 0;
        return true;
    }
    _line.inkLeft = inkLeft;
    _line.inkTop = inkTop;
    _line.inkWidth = inkRight - inkLeft;
    _line.inkHeight = inkBottom - inkTop;
    // A blank texel all round, so filtered sampling at the edges reads nothing of a neighbour.
    const int stored = 1;
    const int storedWidth = _line.inkWidth + 2 * stored;
    const int storedHeight = _line.inkHeight + 2 * stored;
    // Such a line would not fit even into an empty atlas.
    if (storedWidth > atlasSize || storedHeight > atlasSize) {
        return false;
    }
    // The next shelf starts below the tallest line of this one; the rest of the row stays unused.
    if (shelfX + storedWidth > atlasSize) {
        shelfX = 0;
        shelfY += shelfHeight;
        shelfHeight = 0;
    }
    if (shelfY + storedHeight > atlasSize) {
        return false;
    }
    // Starts all zero, so the border is blank and also wipes what an earlier use of the atlas left
    // there.
    std::vector<std::uint8_t> ink(
        static_cast<std::size_t>(storedWidth) * static_cast<std::size_t>(storedHeight) * 4, 0);
    for (int y = 0; y < _line.inkHeight; ++y) {
        const std::uint8_t* from =
            &pixels[(static_cast<std::size_t>(inkTop + y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(inkLeft)) *
                    4];
        std::uint8_t* to =
            &ink[(static_cast<std::size_t>(y + stored) * static_cast<std::size_t>(storedWidth) +
                  static_cast<std::size_t>(stored)) *
                 4];
        std::copy(from, from + static_cast<std::size_t>(_line.inkWidth) * 4, to);
    }
    glBindTexture(GL_TEXTURE_2D, atlas);
    // Pixel store settings belong to the whole context, so values set by another upload would skew
    // the rows. Row length 0 means rows are exactly as long as the uploaded width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX, shelfY, storedWidth, storedHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                    ink.data());
    // The position names the first ink texel, not the border. DrawLabel steps back by one texel to
    // include the border, so its offsets must change if the border does.
    _line.x = shelfX + stored;
    _line.y = shelfY + stored;
    shelfX += storedWidth;
    shelfHeight = std::max(shelfHeight, storedHeight);
    return true;
}

const UiRenderer::Picture* UiRenderer::PictureFor(const std::string& _name) {
    if (auto found = pictures.find(_name); found != pictures.end()) {
        return found->second.texture != 0 ? &found->second : nullptr;
    }
    // The entry exists before the file is read, so a picture that fails stays in the map without a
    // texture: it is reported once and not read again.
    Picture& picture = pictures[_name];
    const std::filesystem::path file = assetsDirectory / (_name + ".png");
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, matching the RGBA upload
    // below.
    stbi_uc* pixels = stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 4);
    if (pixels == nullptr) {
        Log::Always("Interface picture " + file.string() + " cannot be read: " + stbi_failure_reason());
        return nullptr;
    }
    glGenTextures(1, &picture.texture);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL has copied the pixels, so stb_image's buffer can go.
    stbi_image_free(pixels);
    return &picture;
}

// Draws everything queued and empties the queue. It relies on Render having bound the vertex array
// and set the viewport, blend function and projection, since Line can call it while labels are
// still being built.
void UiRenderer::Flush() {
    if (quads.empty()) {
        return;
    }
    // Quads may be drawn out of order where that changes nothing: each goes
    // to the lowest layer above every earlier quad it overlaps that needs
    // another program or picture; within a layer, one batch per program and
    // picture, in the order given. Sorted by index: a quad is large to move.
    const std::size_t count = quads.size();
    drawOrder.resize(count);
    for (std::size_t index = 0; index < count; ++index) {
        Quad& quad = quads[index];
        quad.order = static_cast<int>(index);
        quad.layer = 0;
        // Take two separate buttons, each an opaque rectangle with a text on it, queued in turn.
        // Both rectangles get layer 0 and both texts layer 1, so two draws are enough instead of
        // four. Quads that only touch along an edge do not overlap. The cost grows with the square
        // of the queue's length.
        for (std::size_t earlier = 0; earlier < index; ++earlier) {
            const Quad& other = quads[earlier];
            const bool overlaps = quad.bounds.x < other.bounds.z && other.bounds.x < quad.bounds.z &&
                                  quad.bounds.y < other.bounds.w && other.bounds.y < quad.bounds.w;
            if (overlaps) {
                const bool sameBatch = quad.kind == other.kind && quad.picture == other.picture &&
                                       quad.isOpaque == other.isOpaque;
                // A quad of the same batch can share the layer, because the sort keeps the given
                // order within it.
                quad.layer = std::max(quad.layer, other.layer + (sameBatch ? 0 : 1));
            }
        }
        drawOrder[index] = index;
    }
    std::sort(drawOrder.begin(), drawOrder.end(), [this](std::size_t _left, std::size_t _right) {
        const Quad& a = quads[_left];
        const Quad& b = quads[_right];
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        if (a.isOpaque != b.isOpaque) {
            return a.isOpaque;
        }
        if (a.kind != b.kind) {
            return a.kind < b.kind;
        }
        if (a.picture != b.picture) {
            return a.picture < b.picture;
        }
        // The last criterion keeps overlapping quads of one batch in painting order; std::sort
        // alone would not preserve it.
        return a.order < b.order;
    });
    vertices.clear();
    for (const std::size_t index : drawOrder) {
        vertices.insert(vertices.end(), std::begin(quads[index].vertices), std::end(quads[index].vertices));
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // Loading a picture since the last flush may have left another texture bound here.
    glBindTexture(GL_TEXTURE_2D, atlas);
    auto sameBatch = [this](std::size_t _a, std::size_t _b) {
        const Quad& a = quads[_a];
        const Quad& b = quads[_b];
        return a.layer == b.layer && a.kind == b.kind && a.picture == b.picture && a.isOpaque == b.isOpaque;
    };
    std::size_t first = 0;
    while (first < count) {
        // Sorting put equal batches side by side, so a batch is the longest run that matches its
        // first quad.
        std::size_t end = first + 1;
        while (end < count && sameBatch(drawOrder[end], drawOrder[first])) {
            ++end;
        }
        const Quad& batch = quads[drawOrder[first]];
        // Opaque plain rectangles need no blending, which a software rasteriser pays for per pixel.
        if (batch.isOpaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
        }
        programs[batch.kind]->Use();
        glUniformMatrix4fv(viewProjectionUniforms[batch.kind], 1, GL_FALSE, glm::value_ptr(projection));
        glActiveTexture(GL_TEXTURE1);
        // Quads without a picture get the atlas here too, so the unit never keeps a stale texture.
        glBindTexture(GL_TEXTURE_2D, batch.picture != 0 ? batch.picture : atlas);
        glActiveTexture(GL_TEXTURE0);
        // Six vertices a quad: quads 2 to 4 of the sorted order start at vertex 12 and take 18.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((end - first) * 6));
        ++drawCount;
        first = end;
    }
    quads.clear();
}

// Queues the quads of one image. Without a picture, or when the picture cannot be read, it becomes
// a rectangle in its plain colour.
void UiRenderer::DrawImage(const Image& _image, const UiNode& _node) {
    const Color color = Shade(_image.color, _node);
    if (color.w <= 0.0f) {
        return;
    }
    int kind = kShape;
    GLuint texture = 0;
    if (!_image.texture.empty()) {
        if (const Picture* picture = PictureFor(_image.texture)) {
            texture = picture->texture;
            kind = kPicture;
        }
    }
    // The node's own space has its origin at the pivot: size (200, 50) with pivot (0.5, 0.5) runs
    // from (-100, -25) to (100, 25).
    const glm::vec2 lowerLeft = -_node.pivot * _node.size;
    const glm::vec2 upperRight = lowerLeft + _node.size;
    const glm::vec2 centre = (lowerLeft + upperRight) * 0.5f;
    // The lengths of the matrix's axes give pixels per unit even for a rotated node.
    const glm::vec2 scale(glm::length(glm::vec2(_node.world[0])), glm::length(glm::vec2(_node.world[1])));
    const glm::vec2 half = glm::abs(_node.size) * 0.5f * scale;
    // The radius is in pixels and at most half the shorter side: 12 units at scale 2 are 24
    // pixels, cut to 20 when the image is 40 pixels high.
    const float radius = std::min(_image.cornerRadius * std::min(scale.x, scale.y), std::min(half.x, half.y));
    // One quad of the rectangle, from _from to _to in its own units; _round
    // asks for the corner's soft edge.
    auto piece = [&](glm::vec2 _from, glm::vec2 _to, bool _round) {
        // Lower left, upper left, upper right, lower right: round the rectangle, as MakeQuad
        // needs.
        const glm::vec2 local[4] = {_from, {_from.x, _to.y}, _to, {_to.x, _from.y}};
        glm::vec2 corners[4];
        glm::vec2 shape[4];
        glm::vec2 uv[4];
        for (int corner = 0; corner < 4; ++corner) {
            corners[corner] = ToScreen(_node.world, local[corner]);
            // Measured from the centre of the whole image, not of the piece, so a corner piece is
            // rounded against the image's full outline.
            shape[corner] = (local[corner] - centre) * scale;
            // Pictures are stored top row first.
            const glm::vec2 along = (local[corner] - lowerLeft) / glm::max(_node.size, glm::vec2(1e-6f));
            uv[corner] = {along.x, 1.0f - along.y};
        }
        const int pieceKind = kind == kPicture ? kPicture : (_round ? kShape : kSolid);
        quads.push_back(MakeQuad(pieceKind, texture, corners, uv, color, Color(0.0f), shape, half,
                                 _round ? radius : 0.0f));
        // Pictures never count, since their own pixels may be transparent. Flush draws opaque
        // quads without blending, and CollectOccluders reports them.
        quads.back().isOpaque = pieceKind == kSolid && color.w >= 1.0f;
    };
    // A picture stays in one piece, and a radius of half a pixel or less is not worth rounding.
    if (radius <= 0.5f || kind != kShape) {
        piece(lowerLeft, upperRight, radius > 0.5f);
        return;
    }
    // A plain rounded rectangle in nine pieces: only the four corners pay for
    // the rounding, which matters on a software rasteriser.
    const glm::vec2 inset = glm::vec2(radius) / scale;
    // The inset is the radius back in the node's units: 24 pixels at scale 2 are 12 units. The
    // scale cannot be zero here, as the radius would then have been zero too.
    const glm::vec2 innerLow = lowerLeft + inset;
    const glm::vec2 innerHigh = upperRight - inset;
    // Three plain bars: the full-width middle, then the bottom and the top between the corners.
    // The pieces meet without overlapping, so a see-through colour is not blended twice.
    piece({lowerLeft.x, innerLow.y}, {upperRight.x, innerHigh.y}, false);
    piece({innerLow.x, lowerLeft.y}, {innerHigh.x, innerLow.y}, false);
    piece({innerLow.x, innerHigh.y}, {innerHigh.x, upperRight.y}, false);
    piece(lowerLeft, innerLow, true);
    piece({innerHigh.x, lowerLeft.y}, {upperRight.x, innerLow.y}, true);
    piece(innerHigh, upperRight, true);
    piece({lowerLeft.x, innerHigh.y}, {innerLow.x, upperRight.y}, true);
}

// Queues one quad for each line that has ink, or two with a shadow. Lines are rasterised at the
// size they have on screen, while placing is done in the label's own units, so pixel measures are
// divided by the canvas scale.
void UiRenderer::DrawLabel(const Label& _label, const UiNode& _node, float _canvasScale) {
    const Color color = Shade(_label.color, _node);
    if (color.w <= 0.0f || _label.text.empty()) {
        return;
    }
    // A font size of 24 at scale 1.5 is rasterised at 36.
    const int pointSize = std::clamp(static_cast<int>(std::lround(_label.fontSize * _canvasScale)), 4, 400);
    // A thin outline does not vanish through rounding: 0.3 pixels become 1.
    const int outline =
        _label.outline > 0.0f ? std::max(1, static_cast<int>(std::lround(_label.outline * _canvasScale))) : 0;
    std::vector<std::string> texts;
    std::size_t start = 0;
    // Empty lines are kept: "A\n\nB" gives three entries, so the gap takes part in the block's
    // height.
    while (true) {
        const std::size_t end = _label.text.find('\n', start);
        texts.push_back(
            _label.text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    const int pixelLineHeight = rasteriser.LineHeight(pointSize);
    if (pixelLineHeight <= 0) {
        return;
    }
    const float lineHeight = static_cast<float>(pixelLineHeight) / _canvasScale;
    const glm::vec2 lowerLeft = -_node.pivot * _node.size;
    const glm::vec2 upperRight = lowerLeft + _node.size;
    const float blockHeight = lineHeight * static_cast<float>(texts.size());
    // The upper edge of the first line, y up. In a box from -50 to 50, a block 60 high centred in
    // the middle starts at 30 and ends at -30; a taller block sticks out evenly on both sides.
    float top = upperRight.y;
    if (_label.verticalAlignment == VerticalAlignment::Middle) {
        top = (lowerLeft.y + upperRight.y + blockHeight) * 0.5f;
    } else if (_label.verticalAlignment == VerticalAlignment::Bottom) {
        top = lowerLeft.y + blockHeight;
    }
    const float atlasScale = 1.0f / static_cast<float>(atlasSize);
    const glm::vec2 none[4] = {};
    // Upright and at the scale the line was rasterised for: one texel a pixel.
    const glm::vec2 axisX(_node.world[0]);
    const glm::vec2 axisY(_node.world[1]);
    const float tolerance = 1e-3f * _canvasScale;
    // No rotation, no mirroring and exactly the canvas scale. An animated or scaled node fails
    // this and is drawn with filtering.
    const bool isSharp = std::abs(axisX.y) < tolerance && std::abs(axisY.x) < tolerance &&
                         std::abs(axisX.x - _canvasScale) < tolerance &&
                         std::abs(axisY.y - _canvasScale) < tolerance;
    // The step down is part of the loop header, so lines skipped by continue still take their
    // height.
    for (std::size_t index = 0; index < texts.size(); ++index, top -= lineHeight) {
        // Fetched and drawn one by one: fetching may clear a full atlas,
        // after drawing what was queued.
        const AtlasLine* line = texts[index].empty() ? nullptr : Line(texts[index], pointSize, outline);
        if (line == nullptr || line->inkWidth <= 0) {
            continue; // nothing, or only blanks
        }
        const float padding = static_cast<float>(line->padding) / _canvasScale;
        const float width = static_cast<float>(line->width) / _canvasScale;
        // Alignment uses the width without the outline's margin, so the glyphs stay in place
        // whatever the outline's width.
        const float textWidth = width - 2.0f * padding;
        float left = lowerLeft.x;
        if (_label.horizontalAlignment == HorizontalAlignment::Center) {
            left = (lowerLeft.x + upperRight.x - textWidth) * 0.5f;
        } else if (_label.horizontalAlignment == HorizontalAlignment::Right) {
            left = upperRight.x - textWidth;
        }
        left -= padding;
        const float lineTop = top + padding;
        // The ink and its blank border: in texels, and in the label's units.
        const int texelsWide = line->inkWidth + 2;
        const int texelsHigh = line->inkHeight + 2;
        // Atlas rows run down while y runs up, hence the minus for the top. With left 10, inkLeft
        // 3 and scale 2, the quad starts at 10 + 2 / 2 = 11.
        const glm::vec2 inkTopLeft(left + static_cast<float>(line->inkLeft - 1) / _canvasScale,
                                   lineTop - static_cast<float>(line->inkTop - 1) / _canvasScale);
        const glm::vec2 inkSize(static_cast<float>(texelsWide) / _canvasScale,
                                static_cast<float>(texelsHigh) / _canvasScale);
        const glm::vec2 texelTopLeft(static_cast<float>(line->x - 1), static_cast<float>(line->y - 1));
        const glm::vec2 texelBottomRight = texelTopLeft + glm::vec2(texelsWide, texelsHigh);
        auto emit = [&](const glm::vec2& _offset, const Color& _fill, const Color& _ring) {
            glm::vec2 corners[4];
            // In the order of the corners; the lower corners take the larger v, because the atlas
            // holds the top row first.
            glm::vec2 uv[4] = {{texelTopLeft.x, texelBottomRight.y},
                               texelTopLeft,
                               {texelBottomRight.x, texelTopLeft.y},
                               texelBottomRight};
            int kind = kText;
            if (isSharp) {
                // Whole pixels, so each pixel centre falls on one texel.
                const glm::vec2 at = glm::round(ToScreen(_node.world, inkTopLeft + _offset));
                const glm::vec2 size(static_cast<float>(texelsWide), static_cast<float>(texelsHigh));
                corners[0] = {at.x, at.y - size.y};
                corners[1] = at;
                corners[2] = {at.x + size.x, at.y};
                corners[3] = {at.x + size.x, at.y - size.y};
                kind = kTextSharp;
            } else {
                const glm::vec2 local[4] = {{inkTopLeft.x, inkTopLeft.y - inkSize.y},
                                            inkTopLeft,
                                            {inkTopLeft.x + inkSize.x, inkTopLeft.y},
                                            {inkTopLeft.x + inkSize.x, inkTopLeft.y - inkSize.y}};
                for (int corner = 0; corner < 4; ++corner) {
                    corners[corner] = ToScreen(_node.world, local[corner] + _offset);
                    // The filtered program samples in 0..1, so texels are divided by the atlas
                    // size; the sharp branch leaves them as texels.
                    uv[corner] *= atlasScale;
                }
            }
            quads.push_back(MakeQuad(kind, 0, corners, uv, _fill, _ring, none, glm::vec2(0.0f), 0.0f));
        };
        if (_label.shadow) {
            Color shadow = _label.shadowColor;
            // The shadow fades together with the label.
            shadow.w *= color.w;
            // In the label's units, down and to the right: size 24 gives 1.44, raised to 2, and
            // size 50 gives 3.
            const float step = std::max(2.0f, _label.fontSize * 0.06f);
            // Queued before the text, so it lies beneath. One colour for glyphs and outline makes
            // it a single silhouette.
            emit(glm::vec2(step, -step), shadow, shadow);
        }
        emit(glm::vec2(0.0f), color, Color(glm::vec3(_label.outlineColor), _label.outlineColor.w * color.w));
    }
}

// Lays out every canvas into node lists that are kept between frames for their storage, and notes
// the scene and frame they belong to. Without an event system the result is empty.
void UiRenderer::LayOut(Scene& _scene) {
    laidOut.clear();
    laidOutScene = &_scene;
    laidOutFrame = _scene.GetTime().frameCount;
    EventSystem* events = _scene.GetService<EventSystem>();
    if (events == nullptr) {
        return;
    }
    const auto& canvases = events->GetCanvases();
    // Resized before the loop because laidOut keeps pointers to these lists; growing them inside
    // it would leave earlier pointers dangling. The lists never shrink.
    if (canvasNodes.size() < canvases.size()) {
        canvasNodes.resize(canvases.size());
    }
    for (std::size_t index = 0; index < canvases.size(); ++index) {
        std::vector<UiNode>& nodes = canvasNodes[index];
        nodes.clear();
        canvases[index]->Layout(nodes);
        laidOut.push_back(LaidOutCanvas{canvases[index]->GetScaleFactor(), &nodes});
    }
}

// Finds the screen areas that opaque interface rectangles will cover. It runs the images through
// DrawImage as Render does, reads the queue and throws it away without drawing. Pictures may be
// loaded on the way, so a GL context is needed. The returned list holds until the next call.
const std::vector<glm::vec4>& UiRenderer::CollectOccluders(Scene& _scene) {
    occluders.clear();
    LayOut(_scene);
    quads.clear();
    for (const LaidOutCanvas& canvas : laidOut) {
        for (const UiNode& node : *canvas.nodes) {
            for (const auto& component : node.object->GetAllComponents()) {
                if (!component->IsEnabled()) {
                    continue;
                }
                // Labels are left out, as text quads are never opaque.
                if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                    DrawImage(*image, node);
                }
            }
        }
    }
    for (const Quad& quad : quads) {
        if (!quad.isOpaque) {
            continue;
        }
        // Only upright rectangles: every corner on the bounds.
        bool isUpright = true;
        for (const Vertex& vertex : quad.vertices) {
            const bool onX =
                std::abs(vertex.x - quad.bounds.x) < 1e-3f || std::abs(vertex.x - quad.bounds.z) < 1e-3f;
            const bool onY =
                std::abs(vertex.y - quad.bounds.y) < 1e-3f || std::abs(vertex.y - quad.bounds.w) < 1e-3f;
            isUpright = isUpright && onX && onY;
        }
        // Shrunk to whole pixels and by one more on each side, so pixels at the edge that are only
        // partly covered still get the scene: 10.3 to 50.7 becomes 12 to 49.
        const glm::vec4 inner(std::ceil(quad.bounds.x) + 1.0f, std::ceil(quad.bounds.y) + 1.0f,
                              std::floor(quad.bounds.z) - 1.0f, std::floor(quad.bounds.w) - 1.0f);
        // A rectangle too small to keep any area after shrinking is dropped.
        if (isUpright && inner.x < inner.z && inner.y < inner.w) {
            occluders.push_back(inner);
        }
    }
    quads.clear();
    return occluders;
}

// Draws the whole interface for one frame. The projection, blend function and vertex array are set
// before any quad is built, because a full atlas makes Line flush in the middle of the walk.
void UiRenderer::Render(Scene& _scene) {
    drawCount = 0;
    EventSystem* events = _scene.GetService<EventSystem>();
    if (events == nullptr) {
        return;
    }
    // The scene's pictures start to be drawn while the interface is built
    // and sent: a software rasteriser draws them on other threads meanwhile.
    glFlush();
    const Screen& screen = _scene.GetScreen();
    glViewport(0, 0, screen.width, screen.height);
    // Quads have no depth, so what lies on top follows from the order of the queue alone.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors, so coverage adds up properly: half-transparent over opaque gives
    // 0.5 + 1 * 0.5 = 1, where the colour's factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel, with the origin at the lower left.
    projection = glm::ortho(0.0f, static_cast<float>(screen.width), 0.0f, static_cast<float>(screen.height),
                            -1.0f, 1.0f);
    glBindVertexArray(vertexArray);

    // Laid out already when this frame's occluders were collected; nothing
    // moves while the scene is drawn.
    if (laidOutScene != &_scene || laidOutFrame != _scene.GetTime().frameCount) {
        LayOut(_scene);
    }
    // The layout is used once: another Render in the same frame lays out afresh unless
    // CollectOccluders ran in between.
    laidOutScene = nullptr;
    // Canvases, nodes and components are queued in the order given, and later ones cover earlier
    // ones where they overlap.
    for (const LaidOutCanvas& canvas : laidOut) {
        for (const UiNode& node : *canvas.nodes) {
            for (const auto& component : node.object->GetAllComponents()) {
                if (!component->IsEnabled()) {
                    continue;
                }
                if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                    DrawImage(*image, node);
                } else if (const auto* label = dynamic_cast<const Label*>(component.get())) {
                    DrawLabel(*label, node, canvas.scale);
                }
            }
        }
    }
    // Draws what no full atlas has forced out already.
    Flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace engine
