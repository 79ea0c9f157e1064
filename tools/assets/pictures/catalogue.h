#pragma once
// Every file the generator writes: motion files with the motion ids the game
// requests and the frame size of each motion, and the pictures loaded by name.
// One table, so the game's own tables can be checked against it.
#include <string>
#include <vector>

namespace pic {

struct CatalogueMotion {
    int id;
    int w, h;  // frame size; 0 where frames of one motion differ (labels, strips)
};

struct CatalogueMotionFile {
    std::string file;  // "Boy.bin", under bin/
    std::vector<CatalogueMotion> motions;
};

struct CataloguePicture {
    std::string file;  // "MapChip.bmp", under img/
    int w, h;
};

const std::vector<CatalogueMotionFile>& MotionCatalogue();
const std::vector<CataloguePicture>& PictureCatalogue();
const CatalogueMotionFile* FindMotionFile(const std::string& file);
// Frame size of one motion of a file, or {0, 0}.
CatalogueMotion CatalogueSize(const std::string& file, int id);

}  // namespace pic
