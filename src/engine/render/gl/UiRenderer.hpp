#pragma once

#include <epoxy/gl.h>

#include "engine/render/gl/LineRasteriser.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Canvas;
class Image;
class Label;
class Scene;
class ShaderProgram;
struct UiNode;

// Draws the scene's interface canvases over whatever is in the framebuffer,
// in draw order (canvases by sorting order, then parents before children,
// siblings in order). A few small programs and one atlas of text lines, with
// quads regrouped where that keeps the picture, so a whole screen costs a
// few draw calls; a text line is rasterised once and kept in the atlas until
// the atlas fills up (it is then cleared and refilled). Pictures are PNG
// files below the assets folder, read once. Needs a current GL context.
class UiRenderer {
public:
    // Throws std::runtime_error when the shader or the font fails.
    UiRenderer(std::filesystem::path _fontPath, std::filesystem::path _assetsDirectory);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Render(Scene& _scene);

    // Screen rectangles (x0, y0, x1, y1 in pixels, y up) that this frame's
    // interface will cover with opaque plain colour, shrunk by a pixel so
    // that no partly covered pixel is among them. The scene need not be
    // drawn there.
    const std::vector<glm::vec4>& CollectOccluders(Scene& _scene);

    int GetDrawCount() const { return drawCount; }
    std::size_t GetAtlasLineCount() const { return lines.size(); }

    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float outlineR, outlineG, outlineB, outlineA;
        float localX, localY, halfWidth, halfHeight;
        float radius, kind;
    };
    // One rectangle to draw, in screen pixels.
    struct Quad {
        int kind = 0;       // the program: kSolid, kShape, kText, kPicture or kTextSharp
        GLuint picture = 0; // kPicture's texture
        glm::vec4 bounds{0.0f};
        int order = 0; // in draw order
        int layer = 0;
        bool isOpaque = false; // drawn without blending
        Vertex vertices[6];
    };
    static constexpr int kSolid = 0; // a plain rectangle
    static constexpr int kShape = 1; // a rectangle with rounded corners
    static constexpr int kText = 2;
    static constexpr int kPicture = 3;
    static constexpr int kTextSharp = 4; // a text line one texel to a pixel, fetched unfiltered
    static constexpr int kKinds = 5;

private:
    // A rasterised line: its whole box (what alignment works with) and, in
    // the atlas, only the part with ink in it, inside a blank texel border.
    struct AtlasLine {
        int width = 0, height = 0; // the whole line, 0 when it cannot be drawn
        int padding = 0;
        int lineHeight = 0;
        int inkLeft = 0, inkTop = 0, inkWidth = 0, inkHeight = 0; // within the whole line
        int x = 0, y = 0;                                         // the ink's top-left texel in the atlas
    };
    struct Picture {
        GLuint texture = 0;
        int width = 0, height = 0;
    };

    // The canvases' nodes of this frame, in draw order.
    struct LaidOutCanvas {
        float scale = 1.0f;
        std::vector<UiNode>* nodes = nullptr;
    };

    void LayOut(Scene& _scene);
    void DrawImage(const Image& _image, const UiNode& _node);
    void DrawLabel(const Label& _label, const UiNode& _node, float _canvasScale);
    const AtlasLine* Line(const std::string& _text, int _pointSize, int _outline);
    bool Rasterise(const std::string& _text, int _pointSize, int _outline, AtlasLine& _line);
    const Picture* PictureFor(const std::string& _name);
    // Draws the quads queued so far, batched.
    void Flush();
    void ClearAtlas();

    LineRasteriser rasteriser;
    RasterisedLine rasterised; // reused, for its storage
    std::filesystem::path assetsDirectory;
    std::unique_ptr<ShaderProgram> programs[kKinds];
    GLint viewProjectionUniforms[kKinds] = {-1, -1, -1, -1, -1};
    glm::mat4 projection{1.0f};
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint atlas = 0;
    int atlasSize = 2048;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::map<std::string, AtlasLine> lines;
    std::map<std::string, Picture> pictures;
    std::vector<Quad> quads;
    std::vector<Vertex> vertices;
    std::vector<glm::vec4> occluders;
    std::vector<std::vector<UiNode>> canvasNodes; // kept between frames for their storage
    std::vector<LaidOutCanvas> laidOut;
    const Scene* laidOutScene = nullptr; // and the frame, so a second pass in it needs no new layout
    std::int64_t laidOutFrame = 0;
    std::vector<std::size_t> drawOrder; // quads by batch
    int drawCount = 0;
};

} // namespace engine
