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

// Which way an enemy's pictures face. The game mirrors most enemies when they
// face left and turns a few along their heading; the drawing has to agree.
enum class Facing {
    kNone,    // not an enemy file
    kRight,   // faces right: the game mirrors it to face left
    kLeft,    // faces left: the game mirrors it to face right
    kEither,  // a front view that reads the same mirrored or not
    kTurned,  // drawn along its heading and turned by the game: the same top to bottom
};

struct CatalogueMotionFile {
    std::string file;  // "Boy.bin", under bin/
    std::vector<CatalogueMotion> motions;
    Facing facing = Facing::kNone;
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
// How an enemy file's pictures face; kNone for other files.
Facing CatalogueFacing(const std::string& file);

}  // namespace pic
