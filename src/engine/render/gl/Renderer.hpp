#pragma once

#include <epoxy/gl.h>

#include "engine/render/Color.hpp"
#include "engine/render/PrimitiveShape.hpp"

#include <glm/glm.hpp>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
class Scene;
class ShaderProgram;
class TextTextureCache;
class WorldText;
struct ScreenLabel;

struct RendererSettings {
    std::filesystem::path fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    glm::vec3 lightDirection{0.25f, -1.0f, -0.45f}; // the way the light travels, world space
    float ambient = 0.55f;                          // share of a colour lit without the light
    int worldTextOutline = 2;                       // pixels of dark outline round world texts
};

// Draws a scene with OpenGL 3.3 core (and nothing GL ES 3.0 lacks) into the
// current framebuffer, sized as the scene's screen, from the scene's main
// camera. It draws only what the scene holds at that moment: mesh renderers,
// world texts and particles of active objects and enabled components that are
// visible; then the frame's screen labels on top. Opaque meshes are drawn
// depth-tested with one directional light and ambient; meshes with alpha below
// one, texts and particles afterwards, from the farthest to the nearest.
// Needs a current GL context for its whole life.
class Renderer {
public:
    // Throws std::runtime_error when a shader or the font fails.
    explicit Renderer(RendererSettings _settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(const Scene& _scene);

    // Draw calls of the last frame.
    int GetDrawCount() const { return drawCount; }

private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    enum class ItemKind { Mesh, Text, Particle };
    struct BlendedItem {
        float depth = 0.0f; // along the view, world units
        ItemKind kind = ItemKind::Mesh;
        const MeshRenderer* mesh = nullptr;
        const WorldText* text = nullptr;
        glm::vec3 position{0.0f}; // particle centre
        float size = 0.0f;
        Color color{1.0f};
    };
    struct View {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
        glm::vec3 right{1.0f, 0.0f, 0.0f};
        glm::vec3 up{0.0f, 1.0f, 0.0f};
        float viewDeterminant = 1.0f;
        float worldUnitsPerPixel = 0.01f; // at unit depth for perspective
        bool orthographic = true;
    };

    void CreateMeshes();
    void DrawMesh(const MeshRenderer& _renderer, const View& _view);
    void DrawWorldText(const WorldText& _text, const View& _view, int _screenHeight);
    void DrawParticle(const BlendedItem& _item, const View& _view);
    void DrawScreenLabel(const ScreenLabel& _label, int _screenWidth, int _screenHeight);
    void DrawTextQuad(GLuint _texture, const glm::mat4& _viewProjection, const glm::vec3& _origin,
                      const glm::vec3& _axisX, const glm::vec3& _axisY, const Color& _color, bool _outlined);

    // Uniform locations, looked up once.
    struct LitUniforms {
        GLint model = -1;
        GLint viewProjection = -1;
        GLint normalMatrix = -1;
        GLint color = -1;
        GLint towardLight = -1;
        GLint ambient = -1;
    };
    struct QuadUniforms {
        GLint viewProjection = -1;
        GLint origin = -1;
        GLint axisX = -1;
        GLint axisY = -1;
        GLint color = -1;
        GLint outlineColor = -1; // text only
        GLint glyphs = -1;       // text only
    };

    RendererSettings settings;
    LitUniforms litUniforms;
    QuadUniforms textUniforms;
    QuadUniforms particleUniforms;
    std::unique_ptr<ShaderProgram> litProgram;
    std::unique_ptr<ShaderProgram> textProgram;
    std::unique_ptr<ShaderProgram> particleProgram;
    std::unique_ptr<TextTextureCache> texts;
    std::array<GpuMesh, 7> meshes{}; // by PrimitiveShape
    GLuint quadArray = 0;            // unit square, corners 0..1, for texts and particles
    GLuint quadBuffer = 0;
    std::vector<BlendedItem> blended; // reused every frame
    int drawCount = 0;
};

} // namespace engine
