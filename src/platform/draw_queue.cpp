/*
 * Collects a frame's image requests in a fixed array and later draws them through Video in layer
 * order, with the queued texts on top. Requests fill slots from the front, and the flush builds a
 * list of pointers into those slots instead of moving them. Flushing does not empty the queue, so
 * ClearDrawQueues must run between frames or the same requests are drawn again.
 */
#include "platform/draw_queue.h"

#include "platform/error_report.h"
#include "platform/text_queue.h"
#include "platform/video.h"

namespace {
DrawRequest requests[kDrawQueueSize];
DrawRequest* sorted[kDrawQueueSize];
int requestCount = 0;
int sortedCount = 0;
// The alpha last passed to SetAlpha, kept so that the text loop can skip calls that change
// nothing.
int blendAlpha = 255;
int background[3] = {0, 0, 0};

// The next entry, reset to the defaults and given what every request has; null when full.
DrawRequest* NextRequest(int handle, int x, int y, int alpha, bool mirrored, int layer) {
    // ErrorReport returns, so a request beyond the 2048th is dropped and the frame goes on.
    if (requestCount >= kDrawQueueSize) {
        ErrorReport(true, "Text登録数が限界");
        return nullptr;
    }
    DrawRequest* request = &requests[requestCount++];
    *request = DrawRequest{};
    request->handle = handle;
    request->x = static_cast<float>(x);
    request->y = static_cast<float>(y);
    request->alpha = alpha;
    request->mirrored = mirrored;
    request->layer = layer;
    return request;
}

// The draw queue's angle is anticlockwise degrees; the platform turns clockwise in radians.
constexpr float kPi = 3.1415927f;
}  // namespace

void RequestDraw(int handle, int x, int y, int layer) { RequestDrawEx(handle, x, y, 255, false, layer); }

void RequestDrawEx(int handle, int x, int y, int alpha, bool mirrored, int layer) {
    NextRequest(handle, x, y, alpha, mirrored, layer);
}

void RequestDrawRotated(int handle, int x, int y, int alpha, float scale, float angle, bool mirrored, int layer) {
    DrawRequest* request = NextRequest(handle, x, y, alpha, mirrored, layer);
    if (!request) return;
    request->scale = scale;
    request->angle = angle;
    // Without this flag the flush takes the plain path, which ignores scale and angle.
    request->rotated = true;
}

void ClearDrawQueues() {
    // Old slots keep their contents; NextRequest resets each one when it is reused.
    requestCount = 0;
    ClearTextQueue();
}

void SetAlpha(int alpha) {
    blendAlpha = alpha;
    Video::SetAlpha(alpha);
}

void ResetBlend() { SetAlpha(255); }

void FlushDrawQueue() {
    sortedCount = 0;
    // One pass per layer keeps requests of the same layer in queue order, so later ones cover
    // earlier ones. A layer outside 0..14 matches no pass and is not drawn.
    for (int layer = 0; layer < kDrawLayers; ++layer)
        for (int i = 0; i < requestCount; ++i)
            if (requests[i].layer == layer) sorted[sortedCount++] = &requests[i];
    for (int i = 0; i < sortedCount; ++i) {
        const DrawRequest& r = *sorted[i];
        SetAlpha(r.alpha);
        if (r.rotated) {
            // For example, 90 becomes about -1.57.
            float radians = r.angle * -1.0f / 180.0f * kPi;
            // A positive anticlockwise angle is a negative clockwise turn.
            Video::DrawRotated(r.handle, static_cast<int>(r.x), static_cast<int>(r.y), r.scale, radians, r.mirrored);
        } else {
            Video::DrawImage(r.handle, static_cast<int>(r.x), static_cast<int>(r.y), r.mirrored);
        }
    }
    for (int i = 0; i < TextQueueCount(); ++i) {
        const TextObject& text = QueuedText(i);
        // The first text is compared with the alpha left by the last image drawn.
        if (text.alpha != blendAlpha) SetAlpha(text.alpha);
        // A negative colour means white.
        const uint32_t color = static_cast<uint32_t>(text.color < 0 ? 0xFFFFFF : text.color);
        const uint32_t edge = static_cast<uint32_t>(text.edgeColor < 0 ? 0xFFFFFF : text.edgeColor);
        if (text.bold) {
            // The edge-grown glyphs in the edge colour, shifted a pixel each way,
            // then the glyphs grown by a pixel in their own colour on top.
            static constexpr int kEdge[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
            for (const auto& d : kEdge) Video::DrawText(text.x + d[0], text.y + d[1], text.text, edge, edge, text.align);
            Video::DrawText(text.x, text.y, text.text, color, color, text.align);
            continue;
        }
        Video::DrawText(text.x, text.y, text.text, color, edge, text.align);
    }
    ResetBlend();
}

void SetBackgroundColor(int red, int green, int blue) {
    background[0] = red;
    background[1] = green;
    background[2] = blue;
}

void ClearScreen() {
    // Clamped before narrowing, since a bare cast would wrap: 300 would become 44 instead of 255.
    auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    Video::Clear(clamp(background[0]), clamp(background[1]), clamp(background[2]));
}

int DrawQueueCount() { return requestCount; }
const DrawRequest& QueuedDraw(int index) { return requests[index]; }
int SortedDrawCount() { return sortedCount; }
// Points into the request slots, so read it before new requests overwrite them.
const DrawRequest& SortedDraw(int index) { return *sorted[index]; }
