/*
 * Packs frame pictures into one sheet and emits it with the motion data that points into it. Add
 * and AddSame send each frame through Place, which assigns its rectangle; AddImage and AddRects
 * instead register separate pictures and rectangles within them. Finish comes last, since the
 * sheet's size is known only once the frames are placed.
 */
#include "pictures/builder.h"

#include <algorithm>

#include "pictures/bmp.h"

namespace pic {

// Puts the sheet at image index 0, the index Place writes into its rectangles.
MotionBuilder::MotionBuilder(std::string stem, int maxWidth) : stem_(std::move(stem)), maxWidth_(maxWidth) {
    set_.images.push_back(stem_ + ".bmp");
}

FrameRect MotionBuilder::Place(const Canvas& c) {
    for (size_t i = 0; i < placed_.size(); ++i)
        if (placed_[i].w == c.w && placed_[i].h == c.h && placed_[i].p == c.p) return rects_[i];
    // Shelf packing with a one-pixel gap so no rectangle bleeds into the next.
    if (shelfX_ + c.w > maxWidth_ && shelfX_ > 0) {
        // With maxWidth_ 1024, shelfX_ 1000 and a 30-wide frame, 1030 is too wide, so a new shelf
        // starts. A frame wider than maxWidth_ on an empty shelf stays there and widens the sheet.
        shelfY_ += shelfH_ + 1;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    FrameRect r;
    r.image = 0;
    r.x = shelfX_;
    r.y = shelfY_;
    r.w = c.w;
    r.h = c.h;
    shelfX_ += c.w + 1;
    shelfH_ = std::max(shelfH_, c.h);
    usedW_ = std::max(usedW_, r.x + c.w);
    placed_.push_back(c);
    rects_.push_back(r);
    return r;
}

void MotionBuilder::Add(int id, const std::vector<Frame>& frames) { AddSame({id}, frames); }

void MotionBuilder::AddSame(const std::vector<int>& ids, const std::vector<Frame>& frames) {
    std::vector<FrameRect> rs;
    for (const Frame& f : frames) {
        FrameRect r = Place(f.pic);
        // Set on the copy, so equal pictures can share a rectangle yet last different times.
        r.duration = f.duration;
        rs.push_back(r);
    }
    for (int id : ids) set_.motions.push_back({id, rs});
}

// A name already listed returns its existing index, and pic is then ignored.
int MotionBuilder::AddImage(const std::string& name, const Canvas& pic) {
    for (size_t i = 0; i < set_.images.size(); ++i)
        if (set_.images[i] == name) return int(i);
    set_.images.push_back(name);
    extra_.push_back({name, pic});
    return int(set_.images.size() - 1);
}

void MotionBuilder::AddRects(int id, int image, const std::vector<FrameRect>& frames) {
    MotionData m{id, frames};
    for (auto& f : m.frames) f.image = image;
    set_.motions.push_back(m);
}

void MotionBuilder::Finish(DataFiles& out) {
    // Stays at least 1 by 1 even when no frame was added.
    Canvas sheet(std::max(usedW_, 1), std::max(shelfY_ + shelfH_, 1));
    for (size_t i = 0; i < placed_.size(); ++i) Blit(sheet, placed_[i], rects_[i].x, rects_[i].y);
    // Copy pixels exactly (Blit skips the key colour, which is already the fill).
    AddPicture(out, stem_ + ".bmp", sheet);
    for (auto& [name, pic] : extra_) AddPicture(out, name, pic);
    out["bin/" + stem_ + ".bin"] = EncodeMotionSet(set_);
}

void AddPicture(DataFiles& out, const std::string& name, const Canvas& c) { out["img/" + name] = EncodeBmp(c); }

}  // namespace pic
