/*
 * Turns lines of text into GL textures and keeps them in a map, so a line is rasterised once while
 * it stays in use. Get stamps an entry with the current frame, and EndFrame advances that count
 * and removes entries whose stamp is too old. A returned pointer therefore holds only until an
 * EndFrame drops its entry.
 */
#include <epoxy/gl.h>

#include "engine/render/gl/TextTextureCache.hpp"

#include "engine/core/Log.hpp"

#include <SDL_ttf.h>

namespace engine {
namespace {

constexpr std::int64_t kKeepFrames = 300;

} // namespace

TextTextureCache::TextTextureCache(std::filesystem::path _fontPath) : rasteriser(std::move(_fontPath)) {}

TextTextureCache::~TextTextureCache() {
    for (auto& [key, entry] : entries) {
        glDeleteTextures(1, &entry.texture.texture);
    }
}

const TextTexture* TextTextureCache::Get(const std::string& _text, int _pointSize, int _outline) {
    if (_text.empty()) {
        return nullptr;
    }
    // Size and outline come first, as in "24/2/Play", so slashes inside the text cannot make two
    // keys equal.
    const std::string key = std::to_string(_pointSize) + "/" + std::to_string(_outline) + "/" + _text;
    if (auto found = entries.find(key); found != entries.end()) {
        // Failed entries are stamped too, so a text asked for steadily is not tried again.
        found->second.lastUsedFrame = frame;
        return found->second.texture.texture != 0 ? &found->second.texture : nullptr;
    }
    Entry& entry = entries[key];
    entry.lastUsedFrame = frame;
    if (!Rasterise(_text, _pointSize, _outline, entry.texture)) {
        Log::Error("TextTextureCache: cannot draw \"" + _text + "\": " + TTF_GetError());
        return nullptr; // kept empty, so the failure is reported once
    }
    return &entry.texture;
}

bool TextTextureCache::Rasterise(const std::string& _text, int _pointSize, int _outline,
                                 TextTexture& _texture) {
    // The pixels land in the shared line buffer, which the next call overwrites; glTexImage2D has
    // copied them by then.
    if (!rasteriser.Rasterise(_text, _pointSize, _outline, line)) {
        return false;
    }
    glGenTextures(1, &_texture.texture);
    glBindTexture(GL_TEXTURE_2D, _texture.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, line.width, line.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 line.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _texture.width = line.width;
    _texture.height = line.height;
    _texture.lineHeight = line.lineHeight;
    _texture.padding = line.padding;
    return true;
}

void TextTextureCache::EndFrame() {
    ++frame;
    for (auto it = entries.begin(); it != entries.end();) {
        // An entry last used in frame 10 survives frame 310 and goes in frame 311. Texture 0 of a
        // failed entry is ignored by glDeleteTextures.
        if (frame - it->second.lastUsedFrame > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
