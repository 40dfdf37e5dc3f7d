#include <epoxy/gl.h>

#include "engine/render/gl/Renderer.hpp"

#include "engine/camera/Camera.hpp"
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

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat3 normalMatrix;
out vec3 worldNormal;
void main() {
    worldNormal = normalMatrix * inNormal;
    gl_Position = viewProjection * model * vec4(inPosition, 1.0);
}
)";

constexpr const char* kLitFragment = R"(
in vec3 worldNormal;
uniform vec4 color;
uniform vec3 towardLight;
uniform float ambient;
out vec4 fragColor;
void main() {
    float diffuse = max(dot(normalize(worldNormal), towardLight), 0.0);
    fragColor = vec4(color.rgb * (ambient + (1.0 - ambient) * diffuse), color.a);
}
)";

// Corners of a unit square spread along two world axes.
constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec2 inCorner;
uniform mat4 viewProjection;
uniform vec3 origin;
uniform vec3 axisX;
uniform vec3 axisY;
out vec2 corner;
void main() {
    corner = inCorner;
    gl_Position = viewProjection * vec4(origin + axisX * inCorner.x + axisY * inCorner.y, 1.0);
}
)";

// Red is the glyphs, green their outline; the glyphs go over the outline.
constexpr const char* kTextFragment = R"(
in vec2 corner;
uniform sampler2D glyphs;
uniform vec4 color;
uniform vec3 outlineColor;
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
uniform vec4 color;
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

constexpr glm::vec3 kOutlineColor{0.08f, 0.07f, 0.10f};

// Font sizes come in steps, so a text shrinking on screen does not make a
// texture in every frame.
int PointSizeFor(float _pixelLineHeight) {
    const float points = _pixelLineHeight / 1.17f; // DejaVu's line is about 1.17 points
    const int size = static_cast<int>(std::ceil(points));
    const int step = size <= 24 ? 2 : (size <= 64 ? 4 : 8);
    return std::clamp((size + step - 1) / step * step, 6, 160);
}

float Determinant3(const glm::mat4& _matrix) {
    return glm::determinant(glm::mat3(_matrix));
}

} // namespace

Renderer::Renderer(RendererSettings _settings) : settings(std::move(_settings)) {
    litProgram = std::make_unique<ShaderProgram>("lit", kLitVertex, kLitFragment);
    textProgram = std::make_unique<ShaderProgram>("text", kQuadVertex, kTextFragment);
    particleProgram = std::make_unique<ShaderProgram>("particle", kQuadVertex, kParticleFragment);
    texts = std::make_unique<TextTextureCache>(settings.fontPath);
    CreateMeshes();
    litUniforms = LitUniforms{litProgram->Uniform("model"),        litProgram->Uniform("viewProjection"),
                              litProgram->Uniform("normalMatrix"), litProgram->Uniform("color"),
                              litProgram->Uniform("towardLight"),  litProgram->Uniform("ambient")};
    for (auto [program, uniforms] : {std::make_pair(textProgram.get(), &textUniforms),
                                     std::make_pair(particleProgram.get(), &particleUniforms)}) {
        *uniforms = QuadUniforms{program->Uniform("viewProjection"), program->Uniform("origin"),
                                 program->Uniform("axisX"),          program->Uniform("axisY"),
                                 program->Uniform("color"),          program->Uniform("outlineColor"),
                                 program->Uniform("glyphs")};
    }

    const float corners[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    glGenVertexArrays(1, &quadArray);
    glBindVertexArray(quadArray);
    glGenBuffers(1, &quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

Renderer::~Renderer() {
    for (GpuMesh& mesh : meshes) {
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    glDeleteBuffers(1, &quadBuffer);
    glDeleteVertexArrays(1, &quadArray);
}

void Renderer::CreateMeshes() {
    const PrimitiveShape shapes[] = {
        PrimitiveShape::Cube, PrimitiveShape::Sphere, PrimitiveShape::Cylinder, PrimitiveShape::Capsule,
        PrimitiveShape::Quad, PrimitiveShape::Plane,  PrimitiveShape::Cone};
    for (PrimitiveShape shape : shapes) {
        const MeshData data = BuildPrimitiveMesh(shape);
        GpuMesh& mesh = meshes[static_cast<std::size_t>(shape)];
        glGenVertexArrays(1, &mesh.vertexArray);
        glBindVertexArray(mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    }
    glBindVertexArray(0);
}

void Renderer::Render(const Scene& _scene) {
    drawCount = 0;
    const Screen& screen = _scene.GetScreen();
    const int width = std::max(1, screen.width);
    const int height = std::max(1, screen.height);
    glViewport(0, 0, width, height);

    const Camera* camera = Camera::FindMain(_scene);
    const Color background = camera != nullptr ? camera->backgroundColor : Color(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(background.x, background.y, background.z, 1.0f);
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
        view.worldUnitsPerPixel =
            camera->orthographic
                ? 2.0f * camera->orthographicSize / static_cast<float>(height)
                : 2.0f * std::tan(glm::radians(camera->fieldOfView) * 0.5f) / static_cast<float>(height);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);

        // Opaque meshes now; the rest waits to be sorted.
        blended.clear();
        litProgram->Use();
        glUniformMatrix4fv(litUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
        const glm::vec3 towardLight = -glm::normalize(settings.lightDirection);
        glUniform3fv(litUniforms.towardLight, 1, glm::value_ptr(towardLight));
        glUniform1f(litUniforms.ambient, settings.ambient);
        for (const MeshRenderer* renderer : _scene.FindComponents<MeshRenderer>()) {
            if (!renderer->IsActiveAndEnabled() || !renderer->visible) {
                continue;
            }
            const float alpha = renderer->GetSharedMaterial()->color.w;
            if (alpha <= 0.0f) {
                continue;
            }
            if (alpha < 1.0f) {
                BlendedItem item;
                item.kind = ItemKind::Mesh;
                item.mesh = renderer;
                item.depth = glm::dot(renderer->GetTransform().GetPosition() - view.position, view.forward);
                blended.push_back(item);
                continue;
            }
            DrawMesh(*renderer, view);
        }
        for (const WorldText* text : _scene.FindComponents<WorldText>()) {
            if (!text->IsActiveAndEnabled() || !text->visible || text->text.empty() ||
                text->color.w <= 0.0f) {
                continue;
            }
            BlendedItem item;
            item.kind = ItemKind::Text;
            item.text = text;
            item.depth = glm::dot(text->GetTransform().GetPosition() - view.position, view.forward);
            blended.push_back(item);
        }
        for (const ParticleEffect* effect : _scene.FindComponents<ParticleEffect>()) {
            if (!effect->IsActiveAndEnabled()) {
                continue;
            }
            for (const Particle& particle : effect->GetParticles()) {
                if (particle.color.w <= 0.0f || particle.size <= 0.0f) {
                    continue;
                }
                BlendedItem item;
                item.kind = ItemKind::Particle;
                item.position = particle.position;
                item.size = particle.size;
                item.color = particle.color;
                item.depth = glm::dot(particle.position - view.position, view.forward);
                blended.push_back(item);
            }
        }

        // Farthest first; equal depths keep the scene's order.
        std::stable_sort(blended.begin(), blended.end(),
                         [](const BlendedItem& _a, const BlendedItem& _b) { return _a.depth > _b.depth; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const BlendedItem& item : blended) {
            switch (item.kind) {
            case ItemKind::Mesh:
                litProgram->Use();
                DrawMesh(*item.mesh, view);
                break;
            case ItemKind::Text:
                DrawWorldText(*item.text, view, height);
                break;
            case ItemKind::Particle:
                DrawParticle(item, view);
                break;
            }
        }
        glDepthMask(GL_TRUE);
    }

    if (const ScreenLabels* labels = _scene.GetService<ScreenLabels>()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (const ScreenLabel& label : labels->GetLabels()) {
            DrawScreenLabel(label, width, height);
        }
    }
    glBindVertexArray(0);
    texts->EndFrame();
}

void Renderer::DrawMesh(const MeshRenderer& _renderer, const View& _view) {
    const glm::mat4 model = _renderer.MeshToWorldMatrix();
    const float modelDeterminant = Determinant3(model);
    if (modelDeterminant == 0.0f) {
        return; // flattened to nothing
    }
    // The camera's view is a mirror, and so is a negative scale: each flips
    // which winding faces the viewer.
    glFrontFace(modelDeterminant * _view.viewDeterminant > 0.0f ? GL_CCW : GL_CW);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(litUniforms.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(litUniforms.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const Color& color = _renderer.GetSharedMaterial()->color;
    glUniform4f(litUniforms.color, color.x, color.y, color.z, std::min(color.w, 1.0f));
    const GpuMesh& mesh = meshes[static_cast<std::size_t>(_renderer.shape)];
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
    ++drawCount;
}

void Renderer::DrawWorldText(const WorldText& _text, const View& _view, int _screenHeight) {
    const Transform& transform = _text.GetTransform();
    const glm::mat4 world = transform.GetLocalToWorldMatrix();
    glm::vec3 axisX;
    glm::vec3 axisY;
    if (_text.facingCamera) {
        const glm::vec3 scale = glm::abs(transform.GetLossyScale());
        axisX = _view.right * scale.x;
        axisY = _view.up * scale.y;
    } else {
        axisX = glm::vec3(world[0]);
        axisY = glm::vec3(world[1]);
    }
    const float lineWorldHeight = _text.fontSize * glm::length(axisY);
    if (lineWorldHeight <= 0.0f || glm::length(axisX) <= 0.0f) {
        return;
    }
    const glm::vec3 origin = transform.GetPosition();
    float pixelsPerWorldUnit = 1.0f / _view.worldUnitsPerPixel;
    if (!_view.orthographic) {
        const float depth = std::max(0.01f, glm::dot(origin - _view.position, _view.forward));
        pixelsPerWorldUnit /= depth;
    }
    const float pixelLine = std::min(lineWorldHeight * pixelsPerWorldUnit, static_cast<float>(_screenHeight));
    if (pixelLine < 1.0f) {
        return;
    }
    const int outline = pixelLine >= 14.0f ? settings.worldTextOutline : (pixelLine >= 8.0f ? 1 : 0);
    const TextTexture* texture = texts->Get(_text.text, PointSizeFor(pixelLine), outline);
    if (texture == nullptr || texture->lineHeight <= 0) {
        return;
    }
    // The line's height maps to fontSize; the outline's padding goes round it.
    const float unitsPerTexel = _text.fontSize / static_cast<float>(texture->lineHeight);
    const glm::vec3 unitX = glm::normalize(axisX) * glm::length(axisX) * unitsPerTexel;
    const glm::vec3 unitY = glm::normalize(axisY) * glm::length(axisY) * unitsPerTexel;
    const float textWidth = static_cast<float>(texture->width - 2 * texture->padding);
    float left = 0.0f;
    if (_text.alignment == TextAlignment::Center) {
        left = -textWidth * 0.5f;
    } else if (_text.alignment == TextAlignment::Right) {
        left = -textWidth;
    }
    left -= static_cast<float>(texture->padding);
    const float bottom = -static_cast<float>(texture->height) * 0.5f;
    const glm::vec3 corner = origin + unitX * left + unitY * bottom;
    DrawTextQuad(texture->texture, _view.viewProjection, corner, unitX * static_cast<float>(texture->width),
                 unitY * static_cast<float>(texture->height), _text.color, texture->padding > 0);
}

void Renderer::DrawParticle(const BlendedItem& _item, const View& _view) {
    particleProgram->Use();
    const glm::vec3 axisX = _view.right * _item.size;
    const glm::vec3 axisY = _view.up * _item.size;
    const glm::vec3 corner = _item.position - (axisX + axisY) * 0.5f;
    glUniformMatrix4fv(particleUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(_view.viewProjection));
    glUniform3fv(particleUniforms.origin, 1, glm::value_ptr(corner));
    glUniform3fv(particleUniforms.axisX, 1, glm::value_ptr(axisX));
    glUniform3fv(particleUniforms.axisY, 1, glm::value_ptr(axisY));
    glUniform4f(particleUniforms.color, _item.color.x, _item.color.y, _item.color.z, _item.color.w);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(quadArray);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glEnable(GL_CULL_FACE);
    ++drawCount;
}

void Renderer::DrawScreenLabel(const ScreenLabel& _label, int _screenWidth, int _screenHeight) {
    if (_label.text.empty() || _label.fontSize <= 0) {
        return;
    }
    const TextTexture* texture = texts->Get(_label.text, _label.fontSize, 0);
    if (texture == nullptr) {
        return;
    }
    // Pixels from the top-left corner, y down.
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(_screenWidth),
                                        static_cast<float>(_screenHeight), 0.0f, -1.0f, 1.0f);
    const float textWidth = static_cast<float>(texture->width);
    float x = _label.position.x;
    if (_label.alignment == TextAlignment::Center) {
        x += (_label.size.x - textWidth) * 0.5f;
    } else if (_label.alignment == TextAlignment::Right) {
        x += _label.size.x - textWidth;
    }
    const float top = _label.position.y;
    const glm::vec3 corner(std::round(x), top + static_cast<float>(texture->height), 0.0f);
    DrawTextQuad(texture->texture, pixels, corner, glm::vec3(textWidth, 0.0f, 0.0f),
                 glm::vec3(0.0f, -static_cast<float>(texture->height), 0.0f), _label.color, false);
}

void Renderer::DrawTextQuad(GLuint _texture, const glm::mat4& _viewProjection, const glm::vec3& _origin,
                            const glm::vec3& _axisX, const glm::vec3& _axisY, const Color& _color,
                            bool _outlined) {
    textProgram->Use();
    glUniformMatrix4fv(textUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(_viewProjection));
    glUniform3fv(textUniforms.origin, 1, glm::value_ptr(_origin));
    glUniform3fv(textUniforms.axisX, 1, glm::value_ptr(_axisX));
    glUniform3fv(textUniforms.axisY, 1, glm::value_ptr(_axisY));
    glUniform4f(textUniforms.color, _color.x, _color.y, _color.z, _color.w);
    const glm::vec3 outline = _outlined ? kOutlineColor : glm::vec3(_color);
    glUniform3fv(textUniforms.outlineColor, 1, glm::value_ptr(outline));
    glUniform1i(textUniforms.glyphs, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(quadArray);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glEnable(GL_CULL_FACE);
    ++drawCount;
}

} // namespace engine
