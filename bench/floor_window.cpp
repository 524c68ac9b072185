// The floor: a bare SDL2 window with a GL ES 2 context (EGL) that only
// clears and presents, paced like the game (vsync, else a 60 Hz sleep).
//   floor_window [--size 1080x1920] [--seconds S] [--quad]
// With REELMATCH_REPORT_FIRST_FRAME set it prints "first-frame-ns <monotonic ns>".
// --quad also draws one small textured quad each frame through a two-line
// shader: the least any program that draws a picture with GL ES 2 pays for
// it (on a software GL: the shader compiler and the JIT behind it).
#include <GLES2/gl2.h>
#include <SDL.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    int w = 1080, h = 1920;
    // Negative means run until the window is closed; 0 still draws one frame.
    double seconds = -1;
    bool quad = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--quad") quad = true;
        else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &w, &h);
        else if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    }
    // Set before the window exists, so that SDL on X11 creates the context through EGL instead of
    // GLX.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* win = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A failed window leaves gl null too, so one check covers both failures.
    SDL_GLContext gl = win ? SDL_GL_CreateContext(win) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        return 1;
    }
    // -1 asks for adaptive vsync; where that is refused, plain vsync is tried. If neither works,
    // the sleep in the loop sets the pace.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    GLuint program = 0;
    if (quad) {
        const char* vs = "attribute vec2 p; varying vec2 uv;\n"
                         "void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p * 0.25, 0.0, 1.0); }";
        const char* fs = "precision mediump float; varying vec2 uv; uniform sampler2D t;\n"
                         "void main() { gl_FragColor = texture2D(t, uv); }";
        program = glCreateProgram();
        for (GLenum kind : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
            GLuint s = glCreateShader(kind);
            const char* src = kind == GL_VERTEX_SHADER ? vs : fs;
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            glAttachShader(program, s);
            // Only marks the shader for deletion; it lives on while attached to the program.
            glDeleteShader(s);
        }
        // Takes effect at the next link, so it must precede glLinkProgram; the draw call relies on
        // p being attribute 0.
        glBindAttribLocation(program, 0, "p");
        glLinkProgram(program);
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        static unsigned char px[64 * 64 * 4];
        // The cast wraps at 256, giving a varied pattern with varied alpha: the first pixel is 0,
        // 7, 14, 21.
        for (int i = 0; i < 64 * 64 * 4; ++i) px[i] = static_cast<unsigned char>(i * 7);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // The default minifying filter expects mipmaps; with only level 0 uploaded the texture
        // would be incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // Triangle strip order. The shader scales by 0.25, so the quad covers a quarter of each side:
    // 270 x 480 pixels at 1080 x 1920. No vertex buffer is bound, so GL reads this array directly
    // at each draw.
    static const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    bool report = std::getenv("REELMATCH_REPORT_FIRST_FRAME") != nullptr;
    auto start = std::chrono::steady_clock::now();
    auto next = start;
    const auto period = std::chrono::microseconds(16667);
    for (bool first = true, run = true; run; first = false) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) run = false;
        int dw, dh;
        // Asked every frame, since the window can be resized and high-DPI pixels may differ from
        // window units.
        SDL_GL_GetDrawableSize(win, &dw, &dh);
        glViewport(0, 0, dw, dh);
        glClearColor(0.1f, 0.05f, 0.15f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (quad) {
            glUseProgram(program);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
            glEnableVertexAttribArray(0);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        SDL_GL_SwapWindow(win);
        if (first && report) {
            timespec ts{};
            // Read after the first swap returns. The monotonic clock is shared by all processes,
            // so a launcher can subtract its own start time; the flush gets the line through a
            // pipe at once.
            clock_gettime(CLOCK_MONOTONIC, &ts);
            std::printf("first-frame-ns %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000ll + ts.tv_nsec);
            std::fflush(stdout);
        }
        auto now = std::chrono::steady_clock::now();
        next += period;
        // More than one period late, the schedule restarts from now instead of rushing frames to
        // catch up. After a 50 ms first frame, next is 16.7, below 33.3, so it becomes 50 and no
        // sleep follows.
        if (next < now - period) next = now;
        if (next > now) std::this_thread::sleep_until(next);
        // Uses the time read before the sleep, so this frame's sleep is not counted.
        if (seconds >= 0 && std::chrono::duration<double>(now - start).count() >= seconds) break;
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
