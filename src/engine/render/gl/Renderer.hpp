#pragma once

#include <epoxy/gl.h>

#include "engine/render/Color.hpp"
#include "engine/render/PrimitiveShape.hpp"

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class GameObject;
class MeshRenderer;
class ParticleEffect;
class Scene;
class ShaderProgram;
class TextTextureCache;
class WorldText;
struct ScreenLabel;

struct RendererSettings {
    std::filesystem::path fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    glm::vec3 lightDirection{0.3f, -1.0f, 0.5f}; // the way the light travels: away from the player, down
    float ambient = 0.55f;                       // share of a colour lit without the light
    int worldTextOutline = 2;                    // pixels of dark outline round world texts
};

// Draws a scene with OpenGL 3.3 core (and nothing GL ES 3.0 lacks) into the
// current framebuffer, sized as the scene's screen, from the scene's main
// camera. It draws only what the scene holds at that moment: mesh renderers,
// world texts and particles of active objects and enabled components that are
// visible; then the frame's screen labels on top. Opaque meshes are drawn
// depth-tested with one directional light and ambient; meshes with alpha below
// one, texts and particles afterwards, from the farthest to the nearest.
//
// One walk over the scene a frame collects everything; meshes of one shape
// (and one winding) go out in one instanced draw, texts sharing a texture and
// neighbouring in depth order in one, particles likewise. The meshes live on
// the GPU from construction on; only the per-instance data is sent each frame.
// Needs a current GL context for its whole life.
class Renderer {
public:
    // Throws std::runtime_error when a shader or the font fails.
    explicit Renderer(RendererSettings _settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // _occluders: screen rectangles (x0, y0, x1, y1 in pixels, y up) that
    // something drawn afterwards covers opaquely; the scene skips shading
    // them.
    void Render(const Scene& _scene, const std::vector<glm::vec4>& _occluders = {});

    // Draw calls of the last frame.
    int GetDrawCount() const { return drawCount; }
    // Instances (meshes, text quads, particles) drawn in the last frame.
    int GetInstanceCount() const { return instanceCount; }

private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    // What one mesh instance sends: model matrix, normal matrix, colour.
    struct MeshInstance {
        glm::mat4 model{1.0f};
        glm::mat3 normalMatrix{1.0f};
        Color color{1.0f};
    };
    // One quad (a text or a particle): a corner and two edges in world or
    // pixel space, a colour and, for texts, the outline colour.
    struct QuadInstance {
        glm::vec3 origin{0.0f};
        glm::vec3 axisX{0.0f};
        glm::vec3 axisY{0.0f};
        Color color{1.0f};
        glm::vec3 outline{0.0f};
    };
    enum class ItemKind { Mesh, Text, Particle };
    // A see-through thing waiting for the far-to-near pass.
    struct BlendedItem {
        float depth = 0.0f; // along the view, world units
        ItemKind kind = ItemKind::Mesh;
        int key = 0;           // mesh: shape and winding; text: index into textTextures
        std::size_t index = 0; // into blendedMeshes or blendedQuads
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
        int screenWidth = 1;
        int screenHeight = 1;
    };
    struct Collected {
        const MeshRenderer* mesh = nullptr;
        const WorldText* text = nullptr;
        const ParticleEffect* particles = nullptr;
        glm::mat4 world{1.0f}; // the object's local-to-world matrix
    };

    static constexpr std::size_t kShapeCount = 7;

    void CreateMeshes();
    void CreateQuad();
    void Collect(const GameObject& _object, const glm::mat4& _parentWorld);
    void CollectItems(const View& _view);
    bool MakeMeshInstance(const MeshRenderer& _renderer, const glm::mat4& _world, const View& _view,
                          MeshInstance& _instance, int& _key) const;
    bool MakeTextInstance(const WorldText& _text, const glm::mat4& _world, const View& _view,
                          QuadInstance& _instance, GLuint& _texture);
    void DrawMeshes(int _key, const MeshInstance* _instances, std::size_t _count);
    void DrawQuads(ShaderProgram& _program, GLint _viewProjection, const glm::mat4& _matrix, GLuint _texture,
                   const QuadInstance* _instances, std::size_t _count);
    void DrawBlended(const View& _view);
    void DrawScreenLabels(const Scene& _scene, int _screenWidth, int _screenHeight);
    void DrawOccluders(const std::vector<glm::vec4>& _occluders, int _screenWidth, int _screenHeight);

    RendererSettings settings;
    std::unique_ptr<ShaderProgram> litProgram;
    std::unique_ptr<ShaderProgram> textProgram;
    std::unique_ptr<ShaderProgram> particleProgram;
    GLint litViewProjection = -1;
    GLint litTowardLight = -1;
    GLint litAmbient = -1;
    GLint textViewProjection = -1;
    GLint textGlyphs = -1;
    GLint particleViewProjection = -1;
    std::unique_ptr<ShaderProgram> occluderProgram;
    GLint occluderViewProjection = -1;
    GLuint occluderArray = 0;
    GLuint occluderBuffer = 0;
    std::vector<glm::vec2> occluderCorners;
    std::unique_ptr<TextTextureCache> texts;
    std::array<GpuMesh, kShapeCount> meshes{}; // by PrimitiveShape
    GLuint meshInstanceBuffer = 0;             // the instance stream of the mesh arrays
    GLuint quadArray = 0;                      // unit square, corners 0..1, for texts and particles
    GLuint quadBuffer = 0;
    GLuint quadInstanceBuffer = 0;

    // Reused every frame.
    const Camera* mainCamera = nullptr;
    std::vector<Collected> collected;
    std::array<std::vector<MeshInstance>, kShapeCount * 2> opaque; // by shape and winding
    std::vector<MeshInstance> blendedMeshes;
    std::vector<QuadInstance> blendedQuads;
    std::vector<GLuint> textTextures;
    std::vector<BlendedItem> blended;
    std::vector<MeshInstance> meshRun;
    std::vector<QuadInstance> quadRun;
    int drawCount = 0;
    int instanceCount = 0;
};

} // namespace engine
