/*
 * Draws a DrawList with OpenGL ES 2 and owns the textures' GL side. Init starts compiling one
 * shader program; Linked finds out once whether that worked and caches the answer. Render then
 * uploads all vertices into a single buffer and makes one draw call per batch. All of it needs the
 * GL context to be current, the destructor included.
 */
#include "gl_device.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace gfx {

namespace {

// a_scale (pixels to clip space) is an attribute held constant for a whole
// draw rather than a uniform: its location is bound before linking, so
// nothing has to ask the linked program where it is (in a browser such a
// question waits for the GPU process to finish compiling). u_tex is left at
// its initial value, texture unit 0.
constexpr GLuint kPos = 0, kUv = 1, kCol = 2, kScale = 3;

// Maps pixels to clip space: at a width of 800 the scale is 2 / 800, so x = 600 becomes 1.5 - 1 =
// 0.5. Clip space also has y up, so nothing is flipped.
const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_col;
attribute vec2 a_scale;
varying vec2 v_uv;
varying vec4 v_col;
void main() {
    v_uv = a_uv;
    v_col = a_col;
    gl_Position = vec4(a_pos * a_scale - 1.0, 0.0, 1.0);
}
)";

// A premultiplied texel times a premultiplied colour is premultiplied again, which is what the
// blend function in Render expects.
const char* kFragmentShader = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_col;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_col;
}
)";

}  // namespace

// Linked sets ids it has deleted to 0, so they are not deleted a second time here. Textures are
// left to Destroy.
GlDevice::~GlDevice() {
    if (vs_) glDeleteShader(vs_);
    if (fs_) glDeleteShader(fs_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (program_) glDeleteProgram(program_);
}

// Errors are not looked at while compiling; Linked reports them. In the browser build, true
// therefore only means that the work was started.
bool GlDevice::Init(RenderLog& log) {
    log_ = &log;
    GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
    for (auto [s, src] : {std::pair{vs, kVertexShader}, std::pair{fs, kFragmentShader}}) {
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Bound locations only take effect at the next link, so these calls must stay ahead of
    // glLinkProgram.
    glBindAttribLocation(program_, kPos, "a_pos");
    glBindAttribLocation(program_, kUv, "a_uv");
    glBindAttribLocation(program_, kCol, "a_col");
    glBindAttribLocation(program_, kScale, "a_scale");
    glLinkProgram(program_);
    vs_ = vs, fs_ = fs;
    glGenBuffers(1, &vbo_);
#if defined(__EMSCRIPTEN__)
    // The browser compiles and links on a thread of its own; asking how it
    // went waits for it. The first frame is drawn without asking; the second
    // asks (by then the answer is in), and a failure is reported from there.
    return true;
#else
    return Linked();
#endif
}

// After a failure program_ is 0, so later calls return false at once without asking GL or warning
// again.
bool GlDevice::Linked() {
    if (linked_) return true;
    if (!program_) return false;
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string why;
        // The shaders are asked first: one that did not compile also makes the link fail, and its
        // own log names the cause.
        for (GLuint s : {vs_, fs_}) {
            GLint compiled = 0;
            glGetShaderiv(s, GL_COMPILE_STATUS, &compiled);
            if (compiled) continue;
            char text[1024] = {};
            glGetShaderInfoLog(s, sizeof text, nullptr, text);
            why = std::string("shader did not compile: ") + text;
            break;
        }
        if (why.empty()) {
            char text[1024] = {};
            glGetProgramInfoLog(program_, sizeof text, nullptr, text);
            why = std::string("shaders did not link: ") + text;
        }
        if (log_) log_->Warn(why);
        glDeleteProgram(program_);
        program_ = 0;
    } else {
        linked_ = true;
    }
    // Not needed after either outcome. A shader still attached is only marked for deletion, and
    // the linked program goes on working.
    glDeleteShader(vs_);
    glDeleteShader(fs_);
    vs_ = fs_ = 0;
    return linked_;
}

TexId GlDevice::Create(int w, int h) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    Resize(tex, w, h);
    return tex;
}

// Gives the texture new storage and drops what it held, so its pictures must be uploaded again.
// Create relies on this for the first storage, and textureChanges_ counts both uses as well as
// Destroy, but not Upload.
void GlDevice::Resize(TexId tex, int w, int h) {
    ++textureChanges_;
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter needs mipmaps, which are not made here; without this line the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // ES 2 samples textures whose sides are not powers of two only when they are clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// `rgba` holds w * h * 4 bytes with no gaps between rows, and the rectangle must lie within the
// texture's current size.
void GlDevice::Upload(TexId tex, int x, int y, int w, int h, const unsigned char* rgba) {
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// No list that still names `tex` in a batch may be rendered after this.
void GlDevice::Destroy(TexId tex) {
    ++textureChanges_;
    glDeleteTextures(1, &tex);
}

// Returns the number of draw calls, which is 0 both for an empty list and when the program did not
// link. The first call skips the link check, so that it need not wait.
int GlDevice::Render(const DrawList& list, const Clip* damage) {
    if (rendered_ && !Linked()) return 0;
    rendered_ = true;
    const int width = list.width, height = list.height;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (damage) {
        // The scissor also limits glClear, so pixels outside the damage keep what the buffer
        // already holds. FrameDiff delivers whole pixels, so the casts lose nothing.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(damage->x0), static_cast<GLint>(damage->y0),
                  static_cast<GLsizei>(damage->x1 - damage->x0), static_cast<GLsizei>(damage->y1 - damage->y0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // The surface is cleared to full alpha, whatever the list's clear colour says.
    glClearColor(list.clear.r, list.clear.g, list.clear.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    int calls = 0;
    if (list.verts.empty()) return 0;
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Mirrors the GL state set on the next line, so that only a real change costs a call.
    bool blending = false;
    glDisable(GL_BLEND);
    glUseProgram(program_);
    // With its array off, the attribute takes the constant value set next for every vertex.
    glDisableVertexAttribArray(kScale);
    glVertexAttrib2f(kScale, 2.f / static_cast<float>(std::max(1, width)),
                     2.f / static_cast<float>(std::max(1, height)));
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.verts.size() * sizeof(Vertex)), list.verts.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(kPos);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kCol);
    // The offsets follow Vertex: x, y at 0, u, v at 8 and rgba at 16. A change to that struct must
    // be repeated here.
    glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    // GL_TRUE maps 0..255 to 0..1. The bytes are read in memory order, so red comes first where
    // the lowest byte is stored first.
    glVertexAttribPointer(kCol, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
    // There is no depth test, so the order of the batches alone decides what covers what.
    for (auto& b : list.batches) {
        if (b.blend != blending) {
            blending = b.blend;
            if (blending) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        glBindTexture(GL_TEXTURE_2D, b.tex);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++calls;
    }
    glDisable(GL_SCISSOR_TEST);
    return calls;
}

// Leaves w * h * 4 bytes, top row first. On false the rows have not been turned over.
bool GlDevice::ReadPixels(int w, int h, std::vector<unsigned char>& rgba) {
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run bottom-up; images run top-down.
    std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
    // Swaps rows from the outside in: with h = 5 that is 0 with 4 and 1 with 3, while the middle
    // row stays.
    for (int y = 0; y < h / 2; ++y) {
        unsigned char* a = &rgba[static_cast<size_t>(y) * w * 4];
        unsigned char* b = &rgba[static_cast<size_t>(h - 1 - y) * w * 4];
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    // Makes the image opaque, whatever alpha blending left in the buffer.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace gfx
