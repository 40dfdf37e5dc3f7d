/*
 * Builds a GL program from two sources and turns every compile or link failure into an exception
 * that carries the driver's log. The constructor compiles the vertex stage, then the fragment
 * stage, links them and checks the result; the flavour's header goes in front of both sources. A
 * constructor that throws never gets its destructor run, so each failing path deletes what it has
 * created before it throws.
 */
#include "engine/render/gl/ShaderProgram.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint _object, bool _isProgram) {
    GLint length = 0;
    if (_isProgram) {
        glGetProgramiv(_object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(_object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length counts the terminating zero and is 0 when there is no log; one zero byte then
    // gives an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (_isProgram) {
        glGetProgramInfoLog(_object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    } else {
        glGetShaderInfoLog(_object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint Compile(std::string_view _name, GLenum _stage, std::string_view _source) {
    const std::string full = std::string(ShaderProgram::Header()) + std::string(_source);
    const GLuint shader = glCreateShader(_stage);
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The log belongs to the shader object, so it is read before the deletion.
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader '" + std::string(_name) + "' (" +
                                 (_stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log);
    }
    // The caller owns the shader and must delete it.
    return shader;
}

} // namespace

const char* ShaderProgram::Header() {
#if defined(__EMSCRIPTEN__) || defined(SNIPWALK_GLES)
    return "#version 300 es\nprecision highp float;\n";
#else
    return "#version 330 core\n";
#endif
}

ShaderProgram::ShaderProgram(std::string_view _name, std::string_view _vertexSource,
                             std::string_view _fragmentSource) {
    const GLuint vertex = Compile(_name, GL_VERTEX_SHADER, _vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(_name, GL_FRAGMENT_SHADER, _fragmentSource);
    } catch (...) {
        // Without this the vertex shader would leak when only the fragment stage fails.
        glDeleteShader(vertex);
        throw;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL frees it together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        const std::string log = InfoLog(program, true);
        glDeleteProgram(program);
        throw std::runtime_error("shader '" + std::string(_name) + "' does not link: " + log);
    }
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(program);
}

} // namespace engine
