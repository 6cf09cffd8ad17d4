// Renderer benchmarks.
//  - Batch counts: 1,000 sprites from one sheet, and alternating between two sheets at one or two
//    z-levels (headless, no display needed). Reported as counters.
//  - Throughput: N moving 16x16 sprites from one 128x128 sheet in a 540x960 window, frames per
//    second for our engine, a plain SFML sf::Sprite loop, SDL2's renderer (GLES2 driver) and a
//    minimal hand-written GL ES loop (one vertex buffer, one draw). Each frame: move every sprite,
//    clear, draw, present. A table of ratios is printed at the end.
// Needs a display for the windows: run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef BENCH_WITH_SFML
#include <SFML/Graphics.hpp>
#endif

#include "eng/Director.h"
#include "eng/GLView.h"
#include "eng/Platform.h"
#include "eng/Ref.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrame.h"
#include "eng/Texture2D.h"

namespace {

constexpr int kWinW = 540, kWinH = 960;
// The sheet is 128 / 16 = 8 cells wide and high. The frame % 8 and frame / 8 further down depend
// on that 8, so they change with these values.
constexpr int kSheet = 128, kCell = 16;  // 64 frames of 16x16

// A sheet of soft discs in 64 colours; straight alpha (SFML, SDL) or premultiplied (GL paths).
std::vector<uint8_t> sheetPixels(bool premultiplied) {
    std::vector<uint8_t> px(size_t(kSheet) * kSheet * 4);
    for (int y = 0; y < kSheet; ++y)
        for (int x = 0; x < kSheet; ++x) {
            // Cells are numbered along the rows: pixel (20, 35) lies in column 1 of row 2, so its
            // cell is 2 * 8 + 1 = 17.
            int cell = (y / kCell) * (kSheet / kCell) + x / kCell;
            // The middle of a 16-pixel cell falls between pixels 7 and 8, hence 7.5, which keeps
            // the disc symmetric.
            float cx = float(x % kCell) - 7.5f, cy = float(y % kCell) - 7.5f;
            float d = std::sqrt(cx * cx + cy * cy);
            // Opaque up to a radius of 6.5, then a linear fade to nothing at 8: a distance of 7.25
            // gives 0.75 / 1.5 = 0.5.
            float a = d < 6.5f ? 1.f : d < 8.f ? (8.f - d) / 1.5f : 0.f;
            // The cell number is scrambled into a colour: cell 17 gives 629 % 256 = 117 red, 1547
            // % 256 = 11 green and 1029 % 256 = 5 blue.
            float r = float((cell * 37) % 256) / 255.f, g = float((cell * 91) % 256) / 255.f,
                  b = float((cell * 53 + 128) % 256) / 255.f;
            // Premultiplied colour must be scaled by alpha here, since a blend with a source
            // factor of one no longer does it; straight alpha leaves the scaling to the blend.
            float k = premultiplied ? a : 1.f;
            uint8_t* p = &px[(size_t(y) * kSheet + size_t(x)) * 4];
            p[0] = uint8_t(r * k * 255.f);
            p[1] = uint8_t(g * k * 255.f);
            p[2] = uint8_t(b * k * 255.f);
            p[3] = uint8_t(a * 255.f);
        }
    return px;
}

// Position in pixels, velocity in pixels a frame, and a sheet cell from 0 to 63.
struct Mover {
    float x, y, vx, vy;
    int frame;
};

std::vector<Mover> makeMovers(int n) {
    std::vector<Mover> m(static_cast<size_t>(n));
    // The fixed seed gives every contender the same sprites, and a smaller n gets the first movers
    // of a larger one.
    uint32_t s = 12345;
    auto rnd = [&s]() {
        // Unsigned arithmetic wraps, as the generator needs. The top 24 bits over 2^24 fit a float
        // exactly and stay below 1.
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    };
    for (auto& v : m) {
        // Leaving out one cell's width and height starts each sprite wholly inside the window,
        // with x from 0 to 524 and y from 0 to 944.
        v.x = rnd() * (kWinW - kCell);
        v.y = rnd() * (kWinH - kCell);
        v.vx = (rnd() - 0.5f) * 6.f;
        v.vy = (rnd() - 0.5f) * 6.f;
        v.frame = int(rnd() * 64) % 64;
    }
    return m;
}

// The velocity flips only after an edge has been crossed, and the position is not clamped. At x =
// 523 with vx = 2 the sprite reaches 525, past 524, and the next call takes it back to 523.
inline void step(Mover& v) {
    v.x += v.vx;
    v.y += v.vy;
    if (v.x < 0 || v.x > kWinW - kCell) v.vx = -v.vx;
    if (v.y < 0 || v.y > kWinH - kCell) v.vy = -v.vy;
}

void reportFps(benchmark::State& st) {
    // One iteration is one frame, so the iteration count divided by the elapsed time is the frame
    // rate.
    st.counters["fps"] = benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
}

// ------------------------------------------------------------------------------------------------
// Our engine

struct EngineScene {
    std::unique_ptr<eng::platform::Surface> surface;
    // In the order of add() calls, so sprite i belongs to mover i. These pointers are borrowed and
    // are not deleted here.
    std::vector<eng::Sprite*> sprites;

    // Returns false when no surface could be made; the caller then skips the benchmark, and the
    // destructor still runs.
    bool open(bool window) {
        surface = window ? eng::platform::createDesktopWindow("bench", kWinW, kWinH)
                         : eng::platform::createHeadlessSurface(kWinW, kWinH);
        if (!surface) return false;
        eng::Director* d = eng::Director::getInstance();
        // The director is one instance shared by all runs, so it is reset before this run's view
        // and renderer are set on it.
        d->reset();
        d->setContentScaleFactor(1);
        d->setOpenGLView(surface->view());
        d->setRenderer(surface->renderer());
        surface->view()->setDesignResolutionSize(kWinW, kWinH, eng::ResolutionPolicy::SHOW_ALL);
        d->runWithScene(eng::Scene::create());
        // add() asks the director for the running scene, so this frame has to run before any
        // sprite is added.
        d->mainLoop(0);  // the scene takes over
        return true;
    }
    eng::Texture2D* sheet(bool tint) {
        auto px = sheetPixels(true);
        // Copying alpha into red turns the discs to full red without breaking premultiplied form,
        // where no colour may exceed alpha. It gives the batch test a second, distinct sheet.
        if (tint)
            for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 3];
        auto* t = new eng::Texture2D();
        t->initWithData(px.data(), kSheet, kSheet, true);
        t->setContentScale(1);
        t->autorelease();
        return t;
    }
    eng::Sprite* add(eng::Texture2D* t, int frame, int z) {
        // Frame 17 is column 1, row 2, so its rectangle starts at (16, 32).
        float fx = float((frame % 8) * kCell), fy = float((frame / 8) * kCell);
        eng::Sprite* s = eng::Sprite::createWithSpriteFrame(eng::SpriteFrame::create(t, eng::Rect(fx, fy, kCell, kCell)));
        // Movers store the corner of a sprite, not its centre, so the anchor goes to the corner as
        // well.
        s->setAnchorPoint(eng::Vec2(0, 0));
        eng::Director::getInstance()->getRunningScene()->addChild(s, z);
        sprites.push_back(s);
        return s;
    }
    void frame() {
        eng::Director::getInstance()->mainLoop(1.f / 60.f);
        surface->present();
    }
    // The order matters: the scene and pooled objects go first, while the surface and its GL
    // context still exist, then the director lets go of the renderer the surface supplied, and the
    // surface goes last.
    ~EngineScene() {
        eng::Director* d = eng::Director::getInstance();
        d->reset();
        eng::AutoreleasePool::getInstance().clear();
        d->setRenderer(nullptr);
        surface.reset();
    }
};

// mode 0: one sheet; 1: two sheets alternating, second at z 1; 2: alternating at one z.
void BM_BatchCounts(benchmark::State& st) {
    const int mode = int(st.range(0));
    EngineScene s;
    if (!s.open(false)) {
        st.SkipWithError("no headless GL context");
        return;
    }
    eng::Texture2D* a = s.sheet(false);
    eng::Texture2D* b = s.sheet(true);
    auto movers = makeMovers(1000);
    for (int i = 0; i < 1000; ++i) {
        // Odd sprites take the second sheet. In mode 2 neighbours in the same z-level therefore
        // differ in texture, while in mode 1 the odd ones move to a level of their own.
        bool second = mode != 0 && i % 2 == 1;
        s.add(second ? b : a, movers[size_t(i)].frame, second && mode == 1 ? 1 : 0)
            ->setPosition(movers[size_t(i)].x, movers[size_t(i)].y);
    }
    for (auto _ : st) s.frame();
    // Read after the loop, so the counters describe frames that have already been drawn; the
    // sprites do not move in this benchmark.
    const eng::RenderStats& rs = s.surface->renderer()->getStats();
    st.counters["draw_calls"] = rs.drawCalls;
    st.counters["quads"] = rs.quads;
    st.counters["texture_breaks"] = rs.breaks[size_t(eng::BatchBreak::Texture)];
}
BENCHMARK(BM_BatchCounts)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Engine(benchmark::State& st) {
    const int n = int(st.range(0));
    EngineScene s;
    if (!s.open(true)) {
        st.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    eng::Texture2D* t = s.sheet(false);
    auto movers = makeMovers(n);
    for (auto& m : movers) s.add(t, m.frame, 0);
    // Events are fetched and thrown away each frame, so the window's queue is drained as in the
    // other loops; the vector is reused to save allocations.
    std::vector<eng::platform::HostEvent> events;
    for (auto _ : st) {
        s.surface->pollEvents(events);
        events.clear();
        for (size_t i = 0; i < movers.size(); ++i) {
            step(movers[i]);
            s.sprites[i]->setPosition(movers[i].x, movers[i].y);
        }
        s.frame();
    }
    reportFps(st);
    st.counters["draw_calls"] = s.surface->renderer()->getStats().drawCalls;
}

// ------------------------------------------------------------------------------------------------
// SDL2's renderer (GLES2 driver, its own batching on)

void BM_SDLRenderer(benchmark::State& st) {
    const int n = int(st.range(0));
    // Hints go in before the video system and the renderer are created, because SDL reads them at
    // that point.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        st.SkipWithError("no SDL video");
        return;
    }
    SDL_Window* win = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWinW, kWinH, 0);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    // The driver hint is only a preference and SDL may pick another backend, so the name is
    // checked; a different driver would make the comparison meaningless.
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || std::string(info.name) != "opengles2") {
        st.SkipWithError("no opengles2 SDL renderer");
        if (r) SDL_DestroyRenderer(r);
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    auto px = sheetPixels(false);
    // ABGR8888 names a packed 32-bit value; on a little-endian machine its bytes lie in memory as
    // R, G, B, A, the order sheetPixels() writes.
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSheet, kSheet);
    SDL_UpdateTexture(tex, nullptr, px.data(), kSheet * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto movers = makeMovers(n);
    for (auto _ : st) {
        SDL_PumpEvents();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (auto& m : movers) {
            step(m);
            SDL_Rect src{(m.frame % 8) * kCell, (m.frame / 8) * kCell, kCell, kCell};
            // A float rectangle keeps the fractional positions that an integer SDL_Rect would cut
            // off.
            SDL_FRect dst{m.x, m.y, float(kCell), float(kCell)};
            SDL_RenderCopyF(r, tex, &src, &dst);
        }
        SDL_RenderPresent(r);
    }
    reportFps(st);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ------------------------------------------------------------------------------------------------
// Hand-written GL ES loop: the practical limit (CPU-filled vertex array, one buffer, one draw)

struct Vtx {
    // Position, colour and texture coordinates take 8 + 4 + 8 = 20 bytes without padding; the
    // attribute pointers in BM_HandGL follow this layout through offsetof.
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

GLuint buildProgram() {
    // With s = 2 / window size, p * s - 1 maps pixels to clip space: x = 270 of 540 becomes 0. The
    // origin is the bottom left and y points up.
    const char* vs = "attribute vec2 p; attribute vec4 c; attribute vec2 t; uniform vec2 s;"
                     "varying vec4 vc; varying vec2 vt;"
                     "void main(){ gl_Position = vec4(p * s - 1.0, 0.0, 1.0); vc = c; vt = t; }";
    const char* fs = "precision mediump float; varying vec4 vc; varying vec2 vt; uniform sampler2D tex;"
                     "void main(){ gl_FragColor = texture2D(tex, vt) * vc; }";
    auto sh = [](GLenum k, const char* src) {
        GLuint s = glCreateShader(k);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    glAttachShader(p, sh(GL_VERTEX_SHADER, vs));
    glAttachShader(p, sh(GL_FRAGMENT_SHADER, fs));
    // Locations take effect when the program is linked, so they are bound first. The vertex setup
    // in BM_HandGL uses these numbers 0, 1 and 2 directly.
    glBindAttribLocation(p, 0, "p");
    glBindAttribLocation(p, 1, "c");
    glBindAttribLocation(p, 2, "t");
    glLinkProgram(p);
    return p;
}

void BM_HandGL(benchmark::State& st) {
    const int n = int(st.range(0));
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        st.SkipWithError("no SDL video");
        return;
    }
    // These attributes are read when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* win =
        SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWinW, kWinH, SDL_WINDOW_OPENGL);
    SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
    if (!ctx) {
        st.SkipWithError("no GL ES window");
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_GL_MakeCurrent(win, ctx);
    // Without this the swap could wait for the display's refresh and cap the frame rate.
    SDL_GL_SetSwapInterval(0);
    GLuint prog = buildProgram();
    glUseProgram(prog);
    glUniform2f(glGetUniformLocation(prog, "s"), 2.f / kWinW, 2.f / kWinH);
    glUniform1i(glGetUniformLocation(prog, "tex"), 0);
    auto px = sheetPixels(true);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // count as incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSheet, kSheet, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The six spare entries keep the array from being empty at 0 sprites; they are never drawn,
    // since the draw call counts n * 6.
    std::vector<uint32_t> idx(size_t(n) * 6 + 6);
    for (uint32_t q = 0; q < uint32_t(n); ++q) {
        uint32_t b = q * 4;
        uint32_t* o = &idx[size_t(q) * 6];
        // Two triangles share the edge between corners 1 and 2. Quad 2 starts at vertex 8 and gets
        // 8, 9, 10 and 11, 10, 9.
        o[0] = b; o[1] = b + 1; o[2] = b + 2; o[3] = b + 3; o[4] = b + 2; o[5] = b + 1;
    }
    GLuint ibo = 0, vbo = 0;
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    // Indices depend only on a quad's slot, not its position, so one upload serves all frames.
    // They are 32-bit because 50,000 sprites have 200,000 vertices, too many for 16 bits.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnable(GL_BLEND);
    // Matches the premultiplied sheet: the source colour already carries its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, kWinW, kWinH);
    std::vector<Vtx> verts(size_t(n) * 4);
    auto movers = makeMovers(n);
    const float cu = float(kCell) / kSheet;
    for (auto _ : st) {
        SDL_PumpEvents();
        for (size_t i = 0; i < movers.size(); ++i) {
            Mover& m = movers[i];
            step(m);
            float u0 = float(m.frame % 8) * cu, v0 = float(m.frame / 8) * cu;
            Vtx* v = &verts[i * 4];
            // The sheet's first row is at v = 0 while y points up on screen, so the lower corners
            // take the larger v to keep the picture upright.
            v[0] = {m.x, m.y, 255, 255, 255, 255, u0, v0 + cu};
            v[1] = {m.x + kCell, m.y, 255, 255, 255, 255, u0 + cu, v0 + cu};
            v[2] = {m.x, m.y + kCell, 255, 255, 255, 255, u0, v0};
            v[3] = {m.x + kCell, m.y + kCell, 255, 255, 255, 255, u0 + cu, v0};
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Respecifying the whole buffer lets the driver hand out new storage instead of waiting
        // for a frame still being drawn from the old one.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vtx)), verts.data(), GL_STREAM_DRAW);
        // Each pointer call records the buffer bound at that moment, so vbo has to be bound here.
        // The colour bytes are normalised, turning 255 into 1.0.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vtx), reinterpret_cast<void*>(offsetof(Vtx, x)));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vtx), reinterpret_cast<void*>(offsetof(Vtx, r)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vtx), reinterpret_cast<void*>(offsetof(Vtx, u)));
        // With an element buffer bound, the null pointer means offset 0 in that buffer.
        glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_INT, nullptr);
        SDL_GL_SwapWindow(win);
    }
    reportFps(st);
    // GL objects are deleted while their context is still current; the context and the window
    // follow.
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteTextures(1, &tex);
    glDeleteProgram(prog);
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ------------------------------------------------------------------------------------------------
// SFML: a plain loop of sf::Sprite draws

#ifdef BENCH_WITH_SFML
void BM_SFML(benchmark::State& st) {
    const int n = int(st.range(0));
    sf::RenderWindow win(sf::VideoMode(kWinW, kWinH), "bench", sf::Style::Titlebar | sf::Style::Close);
    if (!win.isOpen()) {
        st.SkipWithError("no SFML window");
        return;
    }
    win.setVerticalSyncEnabled(false);
    win.setFramerateLimit(0);
    auto px = sheetPixels(false);
    // Sprites keep a pointer to the texture, so it is declared before them and destroyed after
    // them.
    sf::Texture tex;
    if (!tex.create(kSheet, kSheet)) {
        st.SkipWithError("no SFML texture");
        return;
    }
    tex.update(px.data());
    // Linear filtering, as the hand-written loop sets for its own texture.
    tex.setSmooth(true);
    auto movers = makeMovers(n);
    std::vector<sf::Sprite> sprites;
    sprites.reserve(movers.size());
    for (auto& m : movers)
        sprites.emplace_back(tex, sf::IntRect((m.frame % 8) * kCell, (m.frame / 8) * kCell, kCell, kCell));
    sf::Event e;
    for (auto _ : st) {
        while (win.pollEvent(e)) {
        }
        for (size_t i = 0; i < movers.size(); ++i) {
            step(movers[i]);
            sprites[i].setPosition(movers[i].x, movers[i].y);
        }
        win.clear(sf::Color::Black);
        for (auto& s : sprites) win.draw(s);
        win.display();
    }
    reportFps(st);
    win.close();
}
#endif

void throughputArgs(benchmark::internal::Benchmark* b) {
    // 0 sprites: the cost of clearing and presenting alone, the floor of each window path.
    b->ArgName("sprites")->Arg(0)->Arg(1000)->Arg(10000)->Arg(50000);
    // Collector depends on these settings: repetitions produce the median it looks for, and the
    // millisecond unit is what its CPU times are taken to be in.
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)->Repetitions(9)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_Engine)->Apply(throughputArgs);
#ifdef BENCH_WITH_SFML
BENCHMARK(BM_SFML)->Apply(throughputArgs);
#endif
BENCHMARK(BM_SDLRenderer)->Apply(throughputArgs);
BENCHMARK(BM_HandGL)->Apply(throughputArgs);

// Keeps the median frames per second of every throughput run for the ratio table.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<int, double>> fps;  // contender -> sprites -> fps
    std::map<std::string, std::map<int, double>> cpuMs;  // contender -> sprites -> CPU ms a frame

    // Picks out the medians that carry an fps counter, which leaves out BM_BatchCounts, then
    // passes all runs on for the usual console output.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            auto it = r.counters.find("fps");
            if (it == r.counters.end()) continue;
            std::string name = r.run_name.function_name;  // BM_Engine
            // The argument text reads like "sprites:1000", and the part after the colon is the
            // count.
            int sprites = std::stoi(r.run_name.args.substr(r.run_name.args.find(':') + 1));
            // Dropping the three characters of "BM_" leaves keys such as "Engine" and "HandGL",
            // which main() looks up by name.
            fps[name.substr(3)][sprites] = it->second.value;
            cpuMs[name.substr(3)][sprites] = r.GetAdjustedCPUTime();  // the unit is ms
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The machine is shared: llvmpipe gets 4 threads (as builds get -j 4), which also steadies the
    // figures. Repetitions of the contenders are interleaved so load changes hit all of them alike.
    setenv("LP_NUM_THREADS", "4", 0);
    // A copy of the argument list that can grow. It holds bare pointers, so the interleave string
    // must outlive the call to Initialize.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    // rfind with position 0 tests for a prefix, so the flag counts as given whether it is set to
    // true or false, and the caller's choice stands.
    for (int i = 1; i < argc; ++i) given |= std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
    if (!given) args.push_back(interleave.data());
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so what remains after the program name is an
    // error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    auto& f = collector.fps;
    // Rows are built from the engine's results; if a filter or a missing window left none, there
    // is nothing to compare.
    if (f.count("Engine") == 0) return 0;
    std::printf("\n| sprites | engine fps | SFML fps | SDL2 renderer fps | hand-written GL fps | vs SFML | vs SDL2 | vs hand GL |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& entry : f["Engine"]) {
        const int n = entry.first;
        const double ours = entry.second;
        // A contender that did not run gives 0. The count checks come first because operator[]
        // would insert an empty entry.
        auto get = [&](const char* k) { return f.count(k) && f[k].count(n) ? f[k][n] : 0.0; };
        double sf = get("SFML"), sdl = get("SDLRenderer"), hand = get("HandGL");
        auto ratio = [&](double other) { return other > 0 ? ours / other : 0.0; };
        // With ours at 600 fps, 400 for SFML prints as 1.50x and 800 for the hand-written loop as
        // 75%. A contender without a result shows 0.
        std::printf("| %d | %.0f | %.0f | %.0f | %.0f | %.2fx | %.2fx | %.0f%% |\n", n, ours, sf, sdl, hand, ratio(sf),
                    ratio(sdl), ratio(hand) * 100);
    }
    auto& c = collector.cpuMs;
    std::printf("\nCPU time of the drawing thread, ms a frame (median):\n\n");
    std::printf("| sprites | engine | SFML | SDL2 renderer | hand-written GL |\n|---:|---:|---:|---:|---:|\n");
    for (const auto& entry : c["Engine"]) {
        const int n = entry.first;
        const double ours = entry.second;
        auto get = [&](const char* k) { return c.count(k) && c[k].count(n) ? c[k][n] : 0.0; };
        std::printf("| %d | %.2f | %.2f | %.2f | %.2f |\n", n, ours, get("SFML"), get("SDLRenderer"), get("HandGL"));
    }
    return 0;
}
