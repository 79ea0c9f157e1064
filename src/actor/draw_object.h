#pragma once
#include "platform/vec2.h"

// Anything drawn as one picture: where (its centre), how large, turned, mirrored,
// how opaque and on which layer. Draw only queues the picture for the frame.
class DrawObject {
public:
    virtual ~DrawObject() = default;

    bool Active() const { return active; }
    void SetActive(bool flag) { active = flag; }
    bool Visible() const { return visible; }
    void Show() { visible = true; }
    void Hide() { visible = false; }
    void SetVisible(bool flag) { visible = flag; }
    int Graphic() const { return graphic; }
    void SetGraphic(int handle) { graphic = handle; }
    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }
    Vec2 Position() const { return position; }
    void SetPosition(Vec2 value) { position = value; }
    void SetPosition(float x, float y) { position = Vec2(x, y); }
    Vec2 Size() const { return size; }
    void SetSize(int width, int height) { size = Vec2(float(width), float(height)); }
    float Scale() const { return scale; }
    void SetScale(float value) { scale = value; }
    float Angle() const { return angle; }
    void SetAngle(float degrees) { angle = degrees; }
    bool Rotated() const { return rotated; }
    void SetRotated(bool flag) { rotated = flag; }
    bool Flip() const { return flip; }
    void SetFlip(bool flag) { flip = flag; }
    int Alpha() const { return alpha; }
    void SetAlpha(int value) { alpha = value; }

    // Queues the picture when active and visible: rotated about the centre
    // with scale and angle, or plain with its top-left corner at centre - size/2.
    void Draw() const;

protected:
    // The same with another picture in place of graphic (an actor's current frame).
    void DrawImage(int image) const;

    bool active = true;
    bool visible = true;
    int graphic = -1;
    int layer = 15;  // never drawn until an actor picks its layer
    Vec2 position;   // centre, pixels
    Vec2 size;       // width, height, pixels
    float scale = 1.0f;
    float angle = 0.0f;  // degrees, anticlockwise on screen; also an actor's aim
    bool rotated = false;
    bool flip = false;
    int alpha = 255;
};
