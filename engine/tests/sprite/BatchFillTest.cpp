// Many small draws into one batch: the batch closes exactly when the next quad would not fit.
#include <gtest/gtest.h>

#include <cstdint>

#include "eng/NullRenderer.h"
#include "eng/Texture2D.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {
class BatchFillTest : public engtest::EngineFixture {};
}  // namespace

TEST_F(BatchFillTest, SingleQuadDrawsFillABatchToTheLastVertex) {
    static const uint8_t white[4] = {255, 255, 255, 255};
    Texture2D tex;
    ASSERT_TRUE(tex.initWithData(white, 1, 1, true));
    RenderState st;
    st.texture = &tex;
    // Four vertices per quad.
    const uint32_t perBatch = Renderer::kMaxBatchVertices / 4;
    Quad q{};
    struct Case {
        // `full` counts batches closed because the next quad had no room. The last batch is closed
        // by the end of the frame instead, so 2 * perBatch quads make two draws but one such
        // break.
        uint32_t quads, draws, full;
    };
    const Case cases[] = {
        {1, 1, 0},
        {perBatch - 1, 1, 0},
        {perBatch, 1, 0},
        {perBatch + 1, 2, 1},
        {2 * perBatch, 2, 1},
        {2 * perBatch + 1, 3, 2},
    };
    NullRenderer r;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quads);
        r.beginFrame();
        // One quad per call, so the quads share a batch only if the renderer merges separate calls
        // with equal state.
        for (uint32_t i = 0; i < c.quads; ++i) r.drawQuads(&q, 1, st);
        r.endFrame();
        EXPECT_EQ(r.getStats().drawCalls, c.draws);
        EXPECT_EQ(r.getStats().breaks[size_t(BatchBreak::BufferFull)], c.full);
        EXPECT_EQ(r.getStats().quads, c.quads);
    }
}
