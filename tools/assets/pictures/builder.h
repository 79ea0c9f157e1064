#pragma once
// Collects the frames of one motion file, packs them into its picture(s) and
// produces the BMP and motion-file bytes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pictures/canvas.h"
#include "pictures/motion_file.h"

namespace pic {

// Generated files by path relative to the data directory ("img/Boy.bmp", "bin/Boy.bin").
using DataFiles = std::map<std::string, std::vector<uint8_t>>;

struct Frame {
    Canvas pic;
    int duration;
};

class MotionBuilder {
public:
    // stem: "Boy" gives bin/Boy.bin and img/Boy.bmp.
    explicit MotionBuilder(std::string stem, int maxWidth = 1024);
    void Add(int id, const std::vector<Frame>& frames);
    // The same frames under several ids (rectangles are shared).
    void AddSame(const std::vector<int>& ids, const std::vector<Frame>& frames);
    // A motion cut from a separate picture: the picture is written as img/name.
    int AddImage(const std::string& name, const Canvas& pic);
    void AddRects(int id, int image, const std::vector<FrameRect>& frames);
    void Finish(DataFiles& out);

private:
    FrameRect Place(const Canvas& c);
    std::string stem_;
    int maxWidth_;
    std::vector<Canvas> placed_;
    std::vector<FrameRect> rects_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0, usedW_ = 0;
    std::vector<std::pair<std::string, Canvas>> extra_;
    MotionSetData set_;
};

void AddPicture(DataFiles& out, const std::string& name, const Canvas& c);

}  // namespace pic
