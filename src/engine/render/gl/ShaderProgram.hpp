#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace engine {

// A linked GL program from vertex and fragment sources written for both
// desktop GL 3.3 and GL ES 3.0: the sources leave out the #version line, and
// the header of the running flavour is put in front. Needs a current context;
// throws std::runtime_error with the compiler's log when a stage fails.
class ShaderProgram {
public:
    ShaderProgram(std::string_view _name, std::string_view _vertexSource, std::string_view _fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(program); }
    // -1 for a name the program does not use.
    GLint Uniform(const char* _name) const { return glGetUniformLocation(program, _name); }

    // "#version 330 core" or "#version 300 es" with float precision.
    static const char* Header();

private:
    GLuint program = 0;
};

} // namespace engine
