/*
 * Draws one frame of a scene with instanced OpenGL calls. Collect walks the active objects for
 * drawables, world matrices and the main camera; CollectItems turns those into opaque buckets by
 * shape and winding, and one list of translucent items. Render then draws occluder depth, opaque
 * meshes, the sorted translucent list and finally the screen labels, an order the depth and blend
 * states depend on. Draws of one kind share an instance buffer that is refilled before each call.
 * A GL context must be current from construction to destruction.
 */
#include <epoxy/gl.h>

#include "engine/render/gl/Renderer.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/PrimitiveMesh.hpp"
#include "engine/render/ScreenLabels.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/render/gl/ShaderProgram.hpp"
#include "engine/render/gl/TextTextureCache.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace engine {
namespace {

// Per instance: model matrix (locations 2-5), normal matrix (6-8), colour (9).
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in mat4 inModel;
layout(location = 6) in mat3 inNormalMatrix;
layout(location = 9) in vec4 inColor;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec4 color;
void main() {
    worldNormal = inNormalMatrix * inNormal;
    color = inColor;
    gl_Position = viewProjection * inModel * vec4(inPosition, 1.0);
}
)";

// One directional light; the ambient share is a little lower on faces that
// look down, so undersides and sides read as depth.
constexpr const char* kLitFragment = R"(
in vec3 worldNormal;
in vec4 color;
uniform vec3 towardLight;
uniform float ambient;
out vec4 fragColor;
void main() {
    vec3 normal = normalize(worldNormal);
    float diffuse = max(dot(normal, towardLight), 0.0);
    float sky = 0.8 + 0.2 * normal.y;
    fragColor = vec4(color.rgb * (ambient * sky + (1.0 - ambient) * diffuse), color.a);
}
)";

// Corners of a unit square spread along two axes, one quad per instance.
constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec2 inCorner;
layout(location = 1) in vec3 inOrigin;
layout(location = 2) in vec3 inAxisX;
layout(location = 3) in vec3 inAxisY;
layout(location = 4) in vec4 inColor;
layout(location = 5) in vec3 inOutline;
uniform mat4 viewProjection;
out vec2 corner;
out vec4 color;
out vec3 outlineColor;
void main() {
    corner = inCorner;
    color = inColor;
    outlineColor = inOutline;
    gl_Position = viewProjection * vec4(inOrigin + inAxisX * inCorner.x + inAxisY * inCorner.y, 1.0);
}
)";

// Red is the glyphs, green their outline; the glyphs go over the outline.
constexpr const char* kTextFragment = R"(
in vec2 corner;
in vec4 color;
in vec3 outlineColor;
uniform sampler2D glyphs;
out vec4 fragColor;
void main() {
    vec2 coverage = texture(glyphs, vec2(corner.x, 1.0 - corner.y)).rg;
    float alpha = coverage.r + coverage.g * (1.0 - coverage.r);
    if (alpha <= 0.0) {
        discard;
    }
    vec3 rgb = (color.rgb * coverage.r + outlineColor * coverage.g * (1.0 - coverage.r)) / alpha;
    fragColor = vec4(rgb, alpha * color.a);
}
)";

// A soft round dot.
constexpr const char* kParticleFragment = R"(
in vec2 corner;
in vec4 color;
in vec3 outlineColor;
out vec4 fragColor;
void main() {
    float distanceFromCentre = length(corner * 2.0 - 1.0);
    float alpha = 1.0 - smoothstep(0.75, 1.0, distanceFromCentre);
    if (alpha <= 0.0) {
        discard;
    }
    fragColor = vec4(color.rgb, color.a * alpha);
}
)";

// Depth only: occluders are written at the near plane, before the scene.
constexpr const char* kOccluderVertex = R"(
layout(location = 0) in vec2 inPosition;
uniform mat4 viewProjection;
void main() {
    gl_Position = viewProjection * vec4(inPosition, 0.0, 1.0);
    gl_Position.z = -gl_Position.w;
}
)";

// OpenGL ES needs a fragment shader to link a program. The colour written here does not reach the
// screen, because DrawOccluders masks colour writes.
constexpr const char* kOccluderFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0);
}
)";

// Near-black ring behind world text of any colour.
constexpr glm::vec3 kOutlineColor{0.08f, 0.07f, 0.10f};

// Font sizes come in steps, so a text shrinking on screen does not make a
// texture in every frame.
// Of the screen's width, the most a line facing the camera may take.
constexpr float kMaxTextWidth = 0.94f;

// Rounds the size up to a multiple of 2, 4 or 8, so a texture is mostly scaled down rather than
// up, and keeps it within 6 to 160. A line of 30 pixels is 25.6 points, becomes 26, and with step
// 4 ends at 28.
int PointSizeFor(float _pixelLineHeight) {
    const float points = _pixelLineHeight / 1.17f; // DejaVu's line is about 1.17 points
    const int size = static_cast<int>(std::ceil(points));
    const int step = size <= 24 ? 2 : (size <= 64 ? 4 : 8);
    return std::clamp((size + step - 1) / step * step, 6, 160);
}

// Determinant of the rotation and scale part; a negative sign means the matrix mirrors, which
// reverses triangle winding.
float Determinant3(const glm::mat4& _matrix) {
    return glm::determinant(glm::mat3(_matrix));
}

// Records the array buffer bound at this moment into the vertex array bound at this moment, so
// both must be bound before the call. _offset is in bytes from the start of the buffer.
void FloatAttribute(GLuint _location, GLint _size, GLsizei _stride, std::size_t _offset) {
    glEnableVertexAttribArray(_location);
    glVertexAttribPointer(_location, _size, GL_FLOAT, GL_FALSE, _stride,
                          reinterpret_cast<const void*>(_offset));
}

void InstanceAttribute(GLuint _location, GLint _size, GLsizei _stride, std::size_t _offset) {
    FloatAttribute(_location, _size, _stride, _offset);
    // Divisor 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(_location, 1);
}

// Replaces a stream buffer's contents; the old storage is left to the driver.
void Stream(GLuint _buffer, const void* _data, std::size_t _bytes) {
    // The buffer keeps its name when its storage is replaced, so the attribute pointers recorded
    // in the vertex arrays stay valid.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bytes), _data, GL_STREAM_DRAW);
}

} // namespace

// The body reads settings, not _settings, which has already been moved from. Uniform locations are
// looked up once here and kept for the draws.
Renderer::Renderer(RendererSettings _settings) : settings(std::move(_settings)) {
    litProgram = std::make_unique<ShaderProgram>("lit", kLitVertex, kLitFragment);
    textProgram = std::make_unique<ShaderProgram>("text", kQuadVertex, kTextFragment);
    particleProgram = std::make_unique<ShaderProgram>("particle", kQuadVertex, kParticleFragment);
    texts = std::make_unique<TextTextureCache>(settings.fontPath);
    litViewProjection = litProgram->Uniform("viewProjection");
    litTowardLight = litProgram->Uniform("towardLight");
    litAmbient = litProgram->Uniform("ambient");
    textViewProjection = textProgram->Uniform("viewProjection");
    textGlyphs = textProgram->Uniform("glyphs");
    particleViewProjection = particleProgram->Uniform("viewProjection");
    occluderProgram = std::make_unique<ShaderProgram>("occluder", kOccluderVertex, kOccluderFragment);
    occluderViewProjection = occluderProgram->Uniform("viewProjection");
    glGenVertexArrays(1, &occluderArray);
    glBindVertexArray(occluderArray);
    glGenBuffers(1, &occluderBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, occluderBuffer);
    FloatAttribute(0, 2, 2 * sizeof(float), 0);
    // Unbinding keeps later buffer setup from changing this vertex array.
    glBindVertexArray(0);
    CreateMeshes();
    CreateQuad();
}

// Needs the GL context still current. The programs and the text cache are members, so they are
// destroyed after this body.
Renderer::~Renderer() {
    for (GpuMesh& mesh : meshes) {
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    glDeleteBuffers(1, &meshInstanceBuffer);
    glDeleteBuffers(1, &quadBuffer);
    glDeleteBuffers(1, &quadInstanceBuffer);
    glDeleteVertexArrays(1, &quadArray);
    glDeleteBuffers(1, &occluderBuffer);
    glDeleteVertexArrays(1, &occluderArray);
}

// Gives each shape its own vertex array with static vertex and index buffers, while the
// per-instance attributes of all of them read the one meshInstanceBuffer. A new shape has to be
// added to this list, or its slot in meshes is never filled.
void Renderer::CreateMeshes() {
    glGenBuffers(1, &meshInstanceBuffer);
    const PrimitiveShape shapes[] = {
        PrimitiveShape::Cube, PrimitiveShape::Sphere, PrimitiveShape::Cylinder, PrimitiveShape::Capsule,
        PrimitiveShape::Quad, PrimitiveShape::Plane,  PrimitiveShape::Cone};
    for (PrimitiveShape shape : shapes) {
        const MeshData data = BuildPrimitiveMesh(shape);
        // The enum value is the slot, and DrawMeshes finds the mesh again from its key by the same
        // number.
        GpuMesh& mesh = meshes[static_cast<std::size_t>(shape)];
        glGenVertexArrays(1, &mesh.vertexArray);
        glBindVertexArray(mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.indexBuffer);
        // The element buffer binding is part of the vertex array, so it must be made while that
        // array is bound; DrawMeshes then binds the array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));

        // Switches the source buffer before the instance attributes are declared; otherwise they
        // would read from the shape's vertices.
        glBindBuffer(GL_ARRAY_BUFFER, meshInstanceBuffer);
        constexpr GLsizei stride = sizeof(MeshInstance);
        // A mat4 attribute takes four locations, one per column: column 3 is location 5, 48 bytes
        // into the matrix.
        for (GLuint column = 0; column < 4; ++column) {
            InstanceAttribute(2 + column, 4, stride,
                              offsetof(MeshInstance, model) + column * sizeof(glm::vec4));
        }
        // The mat3 takes three locations of three floats: column 2 is location 8, 24 bytes in.
        for (GLuint column = 0; column < 3; ++column) {
            InstanceAttribute(6 + column, 3, stride,
                              offsetof(MeshInstance, normalMatrix) + column * sizeof(glm::vec3));
        }
        InstanceAttribute(9, 4, stride, offsetof(MeshInstance, color));
        mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    }
    glBindVertexArray(0);
}

void Renderer::CreateQuad() {
    // Two triangles over the square from 0 to 1, six vertices in all, which is the count DrawQuads
    // passes. Text and particles both stretch this square by their instance axes.
    const float corners[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    glGenVertexArrays(1, &quadArray);
    glBindVertexArray(quadArray);
    glGenBuffers(1, &quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    FloatAttribute(0, 2, 2 * sizeof(float), 0);
    glGenBuffers(1, &quadInstanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, quadInstanceBuffer);
    constexpr GLsizei stride = sizeof(QuadInstance);
    InstanceAttribute(1, 3, stride, offsetof(QuadInstance, origin));
    InstanceAttribute(2, 3, stride, offsetof(QuadInstance, axisX));
    InstanceAttribute(3, 3, stride, offsetof(QuadInstance, axisY));
    InstanceAttribute(4, 4, stride, offsetof(QuadInstance, color));
    InstanceAttribute(5, 3, stride, offsetof(QuadInstance, outline));
    glBindVertexArray(0);
}

// Depth first over active objects, carrying the parent's world matrix down so
// no object walks its chain of parents again.
void Renderer::Collect(const GameObject& _object, const glm::mat4& _parentWorld) {
    // Returning here also skips the children, so an inactive object hides its whole subtree.
    if (!_object.IsActiveSelf()) {
        return;
    }
    const glm::mat4 world = _parentWorld * _object.GetTransform().GetLocalMatrix();
    for (const std::unique_ptr<Component>& component : _object.GetAllComponents()) {
        if (!component->IsEnabled()) {
            continue;
        }
        Component* raw = component.get();
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(raw)) {
            if (mesh->visible) {
                collected.push_back(Collected{mesh, nullptr, nullptr, world});
            }
        } else if (const auto* text = dynamic_cast<const WorldText*>(raw)) {
            // Empty or fully transparent text is dropped early, before a texture is asked for.
            if (text->visible && !text->text.empty() && text->color.w > 0.0f) {
                collected.push_back(Collected{nullptr, text, nullptr, world});
            }
        } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(raw)) {
            collected.push_back(Collected{nullptr, nullptr, effect, world});
        } else if (mainCamera == nullptr) {
            // The first enabled camera in this walk becomes the main one; an object's own
            // components come before its children's. For a component of another type the cast
            // gives null and the search goes on.
            mainCamera = dynamic_cast<const Camera*>(raw);
        }
    }
    for (std::size_t index = 0; index < _object.GetChildCount(); ++index) {
        Collect(_object.GetChild(index), world);
    }
}

void Renderer::Render(const Scene& _scene, const std::vector<glm::vec4>& _occluders) {
    drawCount = 0;
    instanceCount = 0;
    const Screen& screen = _scene.GetScreen();
    // A screen of zero size counts as one pixel, since the height is a divisor below and the
    // projections divide by both.
    const int width = std::max(1, screen.width);
    const int height = std::max(1, screen.height);
    glViewport(0, 0, width, height);

    mainCamera = nullptr;
    collected.clear();
    for (const GameObject* root : _scene.GetRootObjects()) {
        Collect(*root, glm::mat4(1.0f));
    }

    const Camera* camera = mainCamera;
    const Color background = camera != nullptr ? camera->backgroundColor : Color(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(background.x, background.y, background.z, 1.0f);
    // glClear obeys the depth mask, so depth writes must be on for the depth buffer to be cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera != nullptr) {
        const Transform& transform = camera->GetTransform();
        View view;
        const glm::mat4 viewMatrix = camera->ViewMatrix();
        view.viewProjection = camera->ProjectionMatrix() * viewMatrix;
        view.position = transform.GetPosition();
        view.forward = transform.Forward();
        view.right = transform.Right();
        view.up = transform.Up();
        view.viewDeterminant = Determinant3(viewMatrix);
        view.orthographic = camera->orthographic;
        view.screenWidth = width;
        view.screenHeight = height;
        // World height of one pixel. Orthographic: size 5 on 1000 pixels gives 0.01. Perspective:
        // the value at distance 1, so 60 degrees on 1000 pixels gives about 0.00115, and
        // MakeTextInstance scales it by depth.
        view.worldUnitsPerPixel =
            camera->orthographic
                ? 2.0f * camera->orthographicSize / static_cast<float>(height)
                : 2.0f * std::tan(glm::radians(camera->fieldOfView) * 0.5f) / static_cast<float>(height);

        CollectItems(view);
        // Must come before the scene, whose fragments are then tested against the occluders'
        // depth.
        DrawOccluders(_occluders, width, height);

        // Sets the full state again, because DrawOccluders leaves the depth function at GL_ALWAYS
        // and culling off.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        litProgram->Use();
        glUniformMatrix4fv(litViewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
        // The setting is the direction the light travels; the shader wants the unit vector back
        // towards it. A zero direction cannot be normalized.
        const glm::vec3 towardLight = -glm::normalize(settings.lightDirection);
        glUniform3fv(litTowardLight, 1, glm::value_ptr(towardLight));
        glUniform1f(litAmbient, settings.ambient);
        // The bucket index is the key made in MakeMeshInstance. Opaque meshes need no sorting, as
        // the depth test settles what is in front.
        for (std::size_t key = 0; key < opaque.size(); ++key) {
            DrawMeshes(static_cast<int>(key), opaque[key].data(), opaque[key].size());
        }
        DrawBlended(view);
    }

    // Outside the camera block, so labels are drawn even in a scene without a camera.
    DrawScreenLabels(_scene, width, height);
    glBindVertexArray(0);
    texts->EndFrame();
}

void Renderer::CollectItems(const View& _view) {
    // Clearing keeps the vectors' capacity, so later frames can reuse the memory.
    for (std::vector<MeshInstance>& bucket : opaque) {
        bucket.clear();
    }
    blendedMeshes.clear();
    blendedQuads.clear();
    textTextures.clear();
    blended.clear();
    for (const Collected& entry : collected) {
        if (entry.mesh != nullptr) {
            MeshInstance instance;
            int key = 0;
            if (!MakeMeshInstance(*entry.mesh, entry.world, _view, instance, key)) {
                continue;
            }
            if (instance.color.w < 1.0f) {
                // Sorting uses the mesh's origin, with its offset applied, not its nearest point.
                const glm::vec3 position(instance.model[3]);
                // Depth is measured along the view direction, not as distance: from a camera at
                // the origin looking along +z, a mesh at (3, 0, 10) has depth 10. The index is the
                // list's size before the push below, so the two must stay in this order.
                blended.push_back(BlendedItem{glm::dot(position - _view.position, _view.forward),
                                              ItemKind::Mesh, key, blendedMeshes.size()});
                blendedMeshes.push_back(instance);
            } else {
                opaque[static_cast<std::size_t>(key)].push_back(instance);
            }
        } else if (entry.text != nullptr) {
            QuadInstance instance;
            GLuint texture = 0;
            if (!MakeTextInstance(*entry.text, entry.world, _view, instance, texture)) {
                continue;
            }
            const glm::vec3 position(entry.world[3]);
            // For text the key is a position in textTextures, not a mesh key; like the index, it
            // is taken before the pushes below.
            blended.push_back(BlendedItem{glm::dot(position - _view.position, _view.forward), ItemKind::Text,
                                          static_cast<int>(textTextures.size()), blendedQuads.size()});
            textTextures.push_back(texture);
            blendedQuads.push_back(instance);
        } else if (entry.particles != nullptr) {
            // Particle positions are used as world positions; the object's matrix is not applied
            // to them.
            for (const Particle& particle : entry.particles->GetParticles()) {
                if (particle.color.w <= 0.0f || particle.size <= 0.0f) {
                    continue;
                }
                // Axes along the camera's right and up turn the dot to the viewer. The quad starts
                // at a corner, so half of both axes is subtracted to centre it on the particle.
                const glm::vec3 axisX = _view.right * particle.size;
                const glm::vec3 axisY = _view.up * particle.size;
                QuadInstance instance{particle.position - (axisX + axisY) * 0.5f, axisX, axisY,
                                      particle.color, glm::vec3(0.0f)};
                blended.push_back(BlendedItem{glm::dot(particle.position - _view.position, _view.forward),
                                              ItemKind::Particle, 0, blendedQuads.size()});
                blendedQuads.push_back(instance);
            }
        }
    }
}

bool Renderer::MakeMeshInstance(const MeshRenderer& _renderer, const glm::mat4& _world, const View& _view,
                                MeshInstance& _instance, int& _key) const {
    // Reads the shared material because GetMaterial would make a private copy, and drawing must
    // not change who shares what.
    const Color& color = _renderer.GetSharedMaterial()->color;
    if (color.w <= 0.0f) {
        return false;
    }
    // The same product as MeshToWorldMatrix, but on the world matrix Collect has already worked
    // out.
    const glm::mat4 mesh =
        glm::scale(glm::translate(glm::mat4(1.0f), _renderer.meshOffset), _renderer.meshScale);
    _instance.model = _world * mesh;
    const glm::mat3 linear(_instance.model);
    const float determinant = glm::determinant(linear);
    // A matrix with determinant 0 has no inverse for the normals below. This also drops a flat
    // shape whose scale is 0 along its thin axis.
    if (determinant == 0.0f) {
        return false; // flattened to nothing
    }
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
    // the normal (1, 1, 0) becomes (0.5, 1, 0). The fragment shader restores unit length.
    _instance.normalMatrix = glm::transpose(glm::inverse(linear));
    _instance.color = Color(color.x, color.y, color.z, std::min(color.w, 1.0f));
    // The camera's view is a mirror, and so is a negative scale: each flips
    // which winding faces the viewer.
    const bool counterClockwise = determinant * _view.viewDeterminant > 0.0f;
    // Packs shape and winding into one number, which DrawMeshes takes apart again. Sphere has
    // value 1, so an unmirrored sphere under a view of determinant -1 has a negative product and
    // gets key 3, drawn with clockwise fronts.
    _key = static_cast<int>(_renderer.shape) * 2 + (counterClockwise ? 0 : 1);
    return true;
}

// Builds the quad for one line of text: works out how tall the line is on screen, fetches a
// texture of about that size, then lays it out in world units round the object's origin. Returns
// false when there is nothing to draw or no texture.
bool Renderer::MakeTextInstance(const WorldText& _text, const glm::mat4& _world, const View& _view,
                                QuadInstance& _instance, GLuint& _texture) {
    glm::vec3 axisX;
    glm::vec3 axisY;
    if (_text.facingCamera) {
        // Keeps the object's scale, taken from the lengths of its matrix columns, but replaces its
        // rotation by the camera's.
        axisX = _view.right * glm::length(glm::vec3(_world[0]));
        axisY = _view.up * glm::length(glm::vec3(_world[1]));
    } else {
        axisX = glm::vec3(_world[0]);
        axisY = glm::vec3(_world[1]);
    }
    const float lineWorldHeight = _text.fontSize * glm::length(axisY);
    if (lineWorldHeight <= 0.0f || glm::length(axisX) <= 0.0f) {
        return false;
    }
    const glm::vec3 origin(_world[3]);
    float pixelsPerWorldUnit = 1.0f / _view.worldUnitsPerPixel;
    if (!_view.orthographic) {
        // The lower limit keeps the divisor positive for text at or behind the camera.
        const float depth = std::max(0.01f, glm::dot(origin - _view.position, _view.forward));
        pixelsPerWorldUnit /= depth;
    }
    float pixelLine = std::min(lineWorldHeight * pixelsPerWorldUnit, static_cast<float>(_view.screenHeight));
    if (pixelLine < 1.0f) {
        return false;
    }
    // pixelLine is captured by reference, so a second call after shrinking asks for the smaller
    // size. Small text gets a thinner outline or none, and a line height of 0 counts as failure
    // because it is a divisor below.
    auto fetch = [&]() {
        const int outline = pixelLine >= 14.0f ? settings.worldTextOutline : (pixelLine >= 8.0f ? 1 : 0);
        const TextTexture* found = texts->Get(_text.text, PointSizeFor(pixelLine), outline);
        return found != nullptr && found->lineHeight > 0 ? found : nullptr;
    };
    const TextTexture* texture = fetch();
    if (texture == nullptr) {
        return false;
    }
    float fontSize = _text.fontSize;
    if (_text.facingCamera) {
        // A line wider than the screen (a tall phone frames a small board
        // closely) is made smaller rather than cut off at the edges.
        const float maxWidth = kMaxTextWidth * static_cast<float>(_view.screenWidth);
        // Width on screen, from the texture's proportions and the ratio of the two axes. A texture
        // 1200 wide with line height 40, shown at 40 pixels, takes 1200 pixels; on a 1000 pixel
        // screen the limit is 940, so it shrinks by 0.78.
        const float width = static_cast<float>(texture->width) * pixelLine /
                            static_cast<float>(texture->lineHeight) * glm::length(axisX) / glm::length(axisY);
        if (width > maxWidth) {
            const float shrink = maxWidth / width;
            fontSize *= shrink;
            pixelLine *= shrink;
            // The smaller line may have another texture with other metrics, so the layout below
            // must use this one.
            texture = fetch();
            if (texture == nullptr) {
                return false;
            }
        }
    }
    // The line's height maps to fontSize; the outline's padding goes round it.
    const float unitsPerTexel = fontSize / static_cast<float>(texture->lineHeight);
    // World vectors for one texel to the right and one up.
    const glm::vec3 unitX = axisX * unitsPerTexel;
    const glm::vec3 unitY = axisY * unitsPerTexel;
    // Alignment is by the glyphs without their outline, and the padding is then added on the left.
    // For width 104 and padding 2, centred text starts at -50 and its quad at -52.
    const float textWidth = static_cast<float>(texture->width - 2 * texture->padding);
    float left = 0.0f;
    if (_text.alignment == TextAlignment::Center) {
        left = -textWidth * 0.5f;
    } else if (_text.alignment == TextAlignment::Right) {
        left = -textWidth;
    }
    left -= static_cast<float>(texture->padding);
    // Centres the quad vertically on the object's origin, whatever the alignment.
    const float bottom = -static_cast<float>(texture->height) * 0.5f;
    _instance.origin = origin + unitX * left + unitY * bottom;
    _instance.axisX = unitX * static_cast<float>(texture->width);
    _instance.axisY = unitY * static_cast<float>(texture->height);
    _instance.color = _text.color;
    _instance.outline = texture->padding > 0 ? kOutlineColor : glm::vec3(_text.color);
    _texture = texture->texture;
    return true;
}

// Draws one batch of a single shape and winding. The caller must have the lit program in use with
// its uniforms set.
void Renderer::DrawMeshes(int _key, const MeshInstance* _instances, std::size_t _count) {
    if (_count == 0) {
        return;
    }
    // An even key means counter-clockwise fronts. Face culling relies on this, or mirrored meshes
    // would show their inner sides.
    glFrontFace(_key % 2 == 0 ? GL_CCW : GL_CW);
    const GpuMesh& mesh = meshes[static_cast<std::size_t>(_key / 2)];
    glBindVertexArray(mesh.vertexArray);
    Stream(meshInstanceBuffer, _instances, _count * sizeof(MeshInstance));
    // The null pointer is offset 0 in the index buffer held by the vertex array.
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(_count));
    ++drawCount;
    instanceCount += static_cast<int>(_count);
}

// Draws quads with the text or the particle program. A texture of 0 means none is bound; any other
// value must come with the text program, as textGlyphs is that program's uniform.
void Renderer::DrawQuads(ShaderProgram& _program, GLint _viewProjection, const glm::mat4& _matrix,
                         GLuint _texture, const QuadInstance* _instances, std::size_t _count) {
    if (_count == 0) {
        return;
    }
    // Uniform calls act on the program in use, so this comes before them.
    _program.Use();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(_matrix));
    if (_texture != 0) {
        glUniform1i(textGlyphs, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _texture);
    }
    glBindVertexArray(quadArray);
    Stream(quadInstanceBuffer, _instances, _count * sizeof(QuadInstance));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_count));
    ++drawCount;
    instanceCount += static_cast<int>(_count);
}

// Farthest first; equal depths keep the scene's order. Neighbours in that
// order that share a mesh, a text texture or are particles go out together.
void Renderer::DrawBlended(const View& _view) {
    if (blended.empty()) {
        return;
    }
    std::stable_sort(blended.begin(), blended.end(),
                     [](const BlendedItem& _a, const BlendedItem& _b) { return _a.depth > _b.depth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth writes are off so translucent items do not cut holes in each other; they are still
    // tested against the opaque depth.
    glDepthMask(GL_FALSE);
    const auto sameRun = [this](const BlendedItem& _a, const BlendedItem& _b) {
        if (_a.kind != _b.kind) {
            return false;
        }
        switch (_a.kind) {
        case ItemKind::Mesh:
            return _a.key == _b.key;
        case ItemKind::Text:
            // Each text has its own key, so the textures themselves are compared; lines that share
            // one can go out in a single draw.
            return textTextures[static_cast<std::size_t>(_a.key)] ==
                   textTextures[static_cast<std::size_t>(_b.key)];
        case ItemKind::Particle:
            return true;
        }
        return false;
    };
    std::size_t start = 0;
    while (start < blended.size()) {
        std::size_t end = start + 1;
        // Joins direct neighbours and nothing further, since merging across another item would
        // break the far-to-near order. Cube, cube, text, cube of one winding makes three draws.
        while (end < blended.size() && sameRun(blended[start], blended[end])) {
            ++end;
        }
        const BlendedItem& first = blended[start];
        if (first.kind == ItemKind::Mesh) {
            // Sorting moved the items but not their instances, so the run is copied into one
            // contiguous block for upload.
            meshRun.clear();
            for (std::size_t index = start; index < end; ++index) {
                meshRun.push_back(blendedMeshes[blended[index].index]);
            }
            // A quad run may have switched programs. The lit uniforms set in Render stay with
            // their program and need no repeat.
            litProgram->Use();
            DrawMeshes(first.key, meshRun.data(), meshRun.size());
        } else {
            quadRun.clear();
            for (std::size_t index = start; index < end; ++index) {
                quadRun.push_back(blendedQuads[blended[index].index]);
            }
            // Text and particles are visible from both sides, and culling could drop them whole.
            // It is switched on again afterwards for the mesh runs.
            glDisable(GL_CULL_FACE);
            if (first.kind == ItemKind::Text) {
                DrawQuads(*textProgram, textViewProjection, _view.viewProjection,
                          textTextures[static_cast<std::size_t>(first.key)], quadRun.data(), quadRun.size());
            } else {
                DrawQuads(*particleProgram, particleViewProjection, _view.viewProjection, 0, quadRun.data(),
                          quadRun.size());
            }
            glEnable(GL_CULL_FACE);
        }
        start = end;
    }
    glDepthMask(GL_TRUE);
}

// Fills the depth buffer at the near plane under the occluders, so the
// scene's fragments there fail the depth test before they are shaded.
void Renderer::DrawOccluders(const std::vector<glm::vec4>& _occluders, int _screenWidth, int _screenHeight) {
    if (_occluders.empty()) {
        return;
    }
    occluderCorners.clear();
    for (const glm::vec4& box : _occluders) {
        // x, y and z, w are opposite corners of a box in pixels, split into two triangles.
        const glm::vec2 corners[6] = {{box.x, box.y}, {box.z, box.y}, {box.z, box.w},
                                      {box.x, box.y}, {box.z, box.w}, {box.x, box.w}};
        occluderCorners.insert(occluderCorners.end(), std::begin(corners), std::end(corners));
    }
    // Depth is written only while the depth test is enabled, so it is on with a function that
    // always passes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Writes depth alone, leaving the cleared background colour under the occluders.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    occluderProgram->Use();
    // Pixels with the origin at the bottom left and y up, unlike the labels: a box (0, 0, 200, 50)
    // covers the lower left corner.
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(_screenWidth), 0.0f,
                                        static_cast<float>(_screenHeight), -1.0f, 1.0f);
    glUniformMatrix4fv(occluderViewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
    glBindVertexArray(occluderArray);
    Stream(occluderBuffer, occluderCorners.data(), occluderCorners.size() * sizeof(glm::vec2));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(occluderCorners.size()));
    ++drawCount;
    // Without this the scene, and the next colour clear, would write nothing.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Renderer::DrawScreenLabels(const Scene& _scene, int _screenWidth, int _screenHeight) {
    const ScreenLabels* labels = _scene.GetService<ScreenLabels>();
    if (labels == nullptr || labels->GetLabels().empty()) {
        return;
    }
    // Labels ignore depth, so neither the scene nor the occluders hide them. Later labels are
    // drawn over earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Pixels from the top-left corner, y down.
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(_screenWidth),
                                        static_cast<float>(_screenHeight), 0.0f, -1.0f, 1.0f);
    for (const ScreenLabel& label : labels->GetLabels()) {
        if (label.text.empty() || label.fontSize <= 0) {
            continue;
        }
        const TextTexture* texture = texts->Get(label.text, label.fontSize, 0);
        if (texture == nullptr) {
            continue;
        }
        const float textWidth = static_cast<float>(texture->width);
        float x = label.position.x;
        if (label.alignment == TextAlignment::Center) {
            // With x 100, width 200 and a text 80 wide, centred text starts at 160 and
            // right-aligned text at 220.
            x += (label.size.x - textWidth) * 0.5f;
        } else if (label.alignment == TextAlignment::Right) {
            x += label.size.x - textWidth;
        }
        const float top = label.position.y;
        // The quad starts at the bottom edge and its y axis runs up the screen, which is negative
        // here, so the glyphs come out upright in a projection with y down. Rounding x lines
        // texels up with whole pixels.
        const QuadInstance instance{glm::vec3(std::round(x), top + static_cast<float>(texture->height), 0.0f),
                                    glm::vec3(textWidth, 0.0f, 0.0f),
                                    glm::vec3(0.0f, -static_cast<float>(texture->height), 0.0f), label.color,
                                    glm::vec3(label.color)};
        DrawQuads(*textProgram, textViewProjection, pixels, texture->texture, &instance, 1);
    }
    glEnable(GL_CULL_FACE);
}

} // namespace engine
