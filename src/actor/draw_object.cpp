#include "actor/draw_object.h"

#include "platform/draw_queue.h"

void DrawObject::Draw() const { DrawImage(graphic); }

void DrawObject::DrawImage(int image) const {
    if (!active || !visible) return;
    // Layer 15 and missing pictures would only take up queue slots: the flush shows neither.
    if (layer < 0 || layer >= kDrawLayers || image < 0) return;
    int x = int(position.x);
    int y = int(position.y);
    if (rotated) {
        RequestDrawRotated(image, x, y, alpha, scale, angle, flip, layer);
        return;
    }
    int w = int(size.x);
    int h = int(size.y);
    RequestDrawEx(image, x - w / 2, y - h / 2, alpha, flip, layer);
}
