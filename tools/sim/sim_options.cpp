/*
 * Turns the command line into a SimOptions and an input script into a list of InputChange records.
 * Both parsers lean on ParseInt for strict, range-checked numbers and stop at the first problem,
 * returning false with a reason in error. ParseSimOptions first reads the arguments one by one and
 * then checks the combinations, so the order of options does not matter to those checks. A script
 * goes through ReadInputScript, which limits what is read from disk, to ParseInputScript, which
 * works on text alone.
 */
#include "sim_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/data_paths.h"

namespace {

struct KeyName {
    const char* name;
    int key;
};
// The numbers index InputChange::keys, so a new entry must stay below 256. It must not be 0
// either, because KeyOfToken returns 0 for an unknown name.
constexpr KeyName kKeyNames[] = {
    {"up", 200},    {"down", 208},   {"left", 203},      {"right", 205},  {"y", 21},      {"h", 35},
    {"n", 49},      {"g", 34},       {"j", 36},          {"x", 45},       {"backspace", 14}, {"c", 46},
    {"enter", 28},  {"z", 44},       {"q", 16},          {"kp8", 72},     {"kp5", 76},    {"kp2", 80},
    {"kp4", 75},    {"kp6", 77},     {"slash", 53},      {"backslash", 43}, {"period", 52}, {"end", 207},
    {"escape", 1},
};

// long long: long is only 32 bits on some targets (wasm32), too short for seeds and pad bits.
bool ParseInt(const char* text, long long low, long long high, long long& value) {
    // An empty string has to be refused here: strtoll would return 0 for it with no error and
    // leave end at the terminator, which looks like a good number.
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number fail.
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    // The whole text must be the number: "12x" stops at the x and is refused. On failure value
    // keeps what it held, which lets callers preset a default.
    if (*end || errno || v < low || v > high) return false;
    value = v;
    return true;
}

}  // namespace

int KeyOfToken(const std::string& token) {
    // Names are compared exactly, so "Up" is not "up".
    for (const KeyName& k : kKeyNames)
        if (token == k.name) return k.key;
    return 0;
}

// Fills o on top of its defaults, so an option that is not given keeps the value it came with.
// When one is repeated the last wins, except --shot, which adds another picture each time. After a
// false return o may be partly filled and should not be used.
bool ParseSimOptions(int argc, char** argv, SimOptions& o, std::string& error) {
    bool started = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. Whatever follows is taken, even a word that begins with dashes:
        // "--save --debug" saves to a file named "--debug".
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // The bounds double as a guarantee for the narrowing casts at the call sites: each range
        // fits the type of the field it is stored in.
        auto number = [&](long long low, long long high, long long& out) {
            const char* text = nullptr;
            if (!value(text)) return false;
            if (!ParseInt(text, low, high, out)) {
                error = arg + ": not a number in " + std::to_string(low) + ".." + std::to_string(high) + ": " + text;
                return false;
            }
            return true;
        };
        const char* text = nullptr;
        long long n = 0;
        // Help returns at once, before the checks after the loop, so it works without --data.
        // Arguments after it are not looked at, but a bad one before it has already failed.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return true;
        } else if (arg == "--data") {
            if (!value(text)) return false;
            o.dataDir = text;
        } else if (arg == "--save") {
            if (!value(text)) return false;
            o.savePath = text;
        } else if (arg == "--frames") {
            if (!number(1, 100000000, n)) return false;
            o.frames = static_cast<int>(n);
        } else if (arg == "--input") {
            if (!value(text)) return false;
            o.inputPath = text;
        } else if (arg == "--random-input") {
            // The upper bound is the largest uint32_t, so the cast below loses nothing.
            if (!number(0, 4294967295LL, n)) return false;
            o.randomInput = true;
            o.randomSeed = static_cast<uint32_t>(n);
        } else if (arg == "--start") {
            if (!number(0, 14, n)) return false;
            o.startArea = static_cast<int>(n);
            // Remembered apart from startArea for the checks after the loop, where a battle start
            // excludes some options and is required by others.
            started = true;
        } else if (arg == "--players") {
            if (!number(1, 2, n)) return false;
            o.players = static_cast<int>(n);
            o.playersGiven = true;
        } else if (arg == "--chars") {
            if (!value(text)) return false;
            std::string list = text;
            size_t comma = list.find(',');
            // b stays at -1 when only one character is given, which tells that case apart from an
            // explicit character 0.
            long long a = 0, b = -1;
            // With no comma, find returns npos and substr(0, npos) is the whole text. "1," is
            // refused, since the part after the comma is empty.
            if (!ParseInt(list.substr(0, comma).c_str(), 0, 2, a) ||
                (comma != std::string::npos && !ParseInt(list.substr(comma + 1).c_str(), 0, 2, b))) {
                error = "--chars: expected A or A,B with characters 0..2: " + list;
                return false;
            }
            o.chars[0] = static_cast<int>(a);
            // A lone character gets a partner that differs from it: "0" gives 0 and 1, while "1"
            // and "2" give player two character 0.
            o.chars[1] = b >= 0 ? static_cast<int>(b) : (a == 0 ? 1 : 0);
        } else if (arg == "--loop") {
            if (!number(0, 199, n)) return false;
            o.loop = static_cast<int>(n);
        } else if (arg == "--debug") {
            o.debug = true;
        } else if (arg == "--state") {
            if (!value(text)) return false;
            o.statePath = text;
        } else if (arg == "--state-every") {
            if (!number(1, 100000000, n)) return false;
            o.stateEvery = static_cast<int>(n);
        } else if (arg == "--shot") {
            if (!value(text)) return false;
            std::string shot = text;
            size_t colon = shot.find(':');
            long long frame = 0;
            // The first colon ends the frame number, so the path may hold more of them:
            // "10:a:b.png" is frame 10 and path "a:b.png". An empty path is refused here, an empty
            // frame by ParseInt.
            if (colon == std::string::npos || colon + 1 >= shot.size() ||
                !ParseInt(shot.substr(0, colon).c_str(), 0, 100000000, frame)) {
                error = "--shot: expected FRAME:PATH: " + shot;
                return false;
            }
            o.shots.push_back({static_cast<int>(frame), shot.substr(colon + 1)});
        } else if (arg == "--audio-log") {
            if (!value(text)) return false;
            o.audioLogPath = text;
        } else if (arg == "--invincible") {
            o.invincible = true;
        } else if (arg == "--dump-stages") {
            o.dumpStages = true;
        } else if (arg == "--stress") {
            o.stress = true;
        } else if (arg == "--enemies") {
            if (!value(text)) return false;
            std::string list = text;
            // A second --enemies replaces the first list instead of adding to it.
            o.enemies.clear();
            // The test is <= so that a trailing comma gets one more pass: for "3," begin becomes
            // 2, equal to the size, and the empty piece is refused. After a proper last kind begin
            // is size + 1 and the loop ends.
            for (size_t begin = 0; begin <= list.size();) {
                size_t comma = list.find(',', begin);
                if (comma == std::string::npos) comma = list.size();
                long long kind = 0;
                if (!ParseInt(list.substr(begin, comma - begin).c_str(), 1, 48, kind)) {
                    error = "--enemies: expected KIND[,KIND...] with kinds 1..48: " + list;
                    return false;
                }
                o.enemies.push_back(static_cast<int>(kind));
                begin = comma + 1;
            }
        } else if (arg == "--bot") {
            if (!value(text)) return false;
            o.bot = text;
            if (o.bot != "random" && o.bot != "timer" && o.bot != "aim") {
                error = "--bot: expected random, timer or aim: " + o.bot;
                return false;
            }
        } else if (arg == "--bot-seed") {
            if (!number(0, 4294967295LL, n)) return false;
            o.botSeed = static_cast<uint32_t>(n);
        } else if (arg == "--replay") {
            // Plays the recording's own frames from its battle's first frame.
            if (!value(text)) return false;
            if (!*text) {
                error = "--replay needs the file to play";  // "" would run no replay at all
                return false;
            }
            o.replayPath = text;
        } else if (arg == "--draw-every") {
            if (!number(1, 100000000, n)) return false;
            o.drawEvery = static_cast<int>(n);
        } else if (arg == "--no-pictures") {
            o.noPictures = true;
        } else if (arg == "--rollback-test") {
            if (!number(1, 100000, n)) return false;
            o.rollbackEvery = static_cast<int>(n);
        } else if (arg == "--soak") {
            o.soak = true;
        } else if (arg == "--rerecord") {
            if (!value(text)) return false;
            o.rerecordPath = text;
        } else {
            error = "unknown option: " + arg;
            return false;
        }
    }
    // Dumping the stages is the one job besides help that is accepted without a data directory.
    if (o.dataDir.empty() && !o.dumpStages) {
        error = "--data DIR is required";
        return false;
    }
    if (!o.inputPath.empty() && o.randomInput) {
        error = "--input and --random-input exclude each other";
        return false;
    }
    if (started && !o.enemies.empty()) {
        error = "--start and --enemies exclude each other";
        return false;
    }
    // Because a bot needs --start, the checks around this one also keep it from being combined
    // with --enemies, --debug or --replay.
    if (!o.bot.empty() && (!started || o.randomInput || !o.inputPath.empty())) {
        error = "--bot needs --start and plays without --input or --random-input";
        return false;
    }
    if (started && o.debug) {
        error = "--start and --debug exclude each other";
        return false;
    }
    if (!o.rerecordPath.empty() && o.replayPath.empty()) {
        error = "--rerecord renews the recording given with --replay";
        return false;
    }
    // A recording brings its own start and input, so anything that would change either is refused.
    // --bot needs no mention: without --start it has already failed above, and with --start it
    // fails here.
    if (!o.replayPath.empty() && (started || o.debug || !o.enemies.empty() || !o.inputPath.empty() ||
                                  o.randomInput || o.invincible)) {
        error = "--replay plays the recording's own start and input: no --start, --debug, --enemies, --input, "
                "--random-input or --invincible with it";
        return false;
    }
    // Checked only for a battle start with two players; one player may be given "1,1", as the
    // second character is then not compared.
    if (started && o.players == 2 && o.chars[0] == o.chars[1]) {
        error = "--chars: the two players need different characters";
        return false;
    }
    // Checking a recording needs only its logic: pictures (and with them the
    // sounds' way out) are made only when a shot or the audio log asks. A
    // long paused recording then checks in seconds instead of most of an hour.
    if (!o.replayPath.empty() && o.rerecordPath.empty() && o.audioLogPath.empty()) o.noPictures = true;
    // A picture the run can never reach (a replay and a bot end when their game does).
    if (o.replayPath.empty() && o.bot.empty()) {
        // Frames count from 0, so a run of 600 frames ends with frame 599 and a shot at 600 is
        // refused. This has to wait until all arguments are read, since --frames may come after
        // --shot.
        for (const SimOptions::Shot& shot : o.shots) {
            if (shot.frame >= o.frames) {
                error = "--shot " + std::to_string(shot.frame) + ":" + shot.path + ": the run has only " +
                        std::to_string(o.frames) + " frames (0.." + std::to_string(o.frames - 1) + ")";
                return false;
            }
        }
    }
    return true;
}

// The text is one string literal, so the pointer stays valid for the whole run. Defaults and
// ranges such as 600 frames and areas 0..14 are written out by hand and must be changed together
// with SimOptions and ParseSimOptions.
const char* SimUsage() {
    return "usage: permoka-sim --data DIR [--save FILE] [--frames N]\n"
           "                   [--input FILE | --random-input SEED]\n"
           "                   [--start AREA --players N --chars A[,B] [--loop L] | --debug]\n"
           "                   [--state FILE [--state-every K]] [--shot FRAME:PATH]...\n"
           "                   [--audio-log FILE] [--invincible] [--stress]\n"
           "                   [--enemies KIND[,KIND...]] [--dump-stages]\n"
           "                   [--bot random|timer|aim [--bot-seed N]]\n"
           "                   [--soak] [--draw-every N] [--no-pictures] [--rollback-test N]\n"
           "                   [--replay FILE [--rerecord OUT]]\n"
           "       permoka-sim --help\n"
           "\n"
           "The game headless: the same main loop, scenes and data, the keyboard read\n"
           "from a script, no window, no sound and no pacing (tools/sim/README.md).\n"
           "\n"
           "  --data DIR           the data directory (img/, bin/, se/, bgm/)\n"
           "  --save FILE          the save file (default ./savedata.bin), written at the end\n"
           "  --frames N           stop after N frames (default 600) or when the game quits\n"
           "  --input FILE         lines \"FRAME TOKEN...\": from that frame on, these are held\n"
           "  --random-input SEED  both players play at random\n"
           "  --start AREA         a battle at area 0..14 with --players, --chars and --loop\n"
           "  --debug              start at the debug menu\n"
           "  --state FILE         one JSON line of the game's state every K frames and the last\n"
           "  --shot FRAME:PATH    the picture of that frame, BMP or PNG (.png)\n"
           "  --audio-log FILE     \"FRAME se N\" and \"FRAME bgm N\" for every sound played\n"
           "  --invincible         no player ever misses\n"
           "  --stress             2048 sprites and 40 texts more on every frame\n"
           "  --enemies KINDS      one enemy of each kind every second, in the viewer\n"
           "  --dump-stages        one JSON line per area script, then exit\n"
           "  --bot LEVEL          a scripted player 1 plays from --start to the end\n"
           "  --soak               a second summary line of games, areas and memory\n"
           "  --draw-every N       make the picture on every Nth frame only\n"
           "  --no-pictures        no picture step at all (but for --shot frames)\n"
           "  --rollback-test N    every N frames: save, play N frames wrongly, restore\n"
           "  --replay FILE        play a recording and check its outcome\n"
           "  --rerecord OUT       with --replay: write the game as it went as a new recording\n"
           "\n"
           "Outputs and inputs must be regular files (or new ones, for outputs).\n"
           "Exit status: 0 when it ran (and a replay matched), 1 for a replay that differs or\n"
           "any other failure, an output that could not be written among them, 2 for bad\n"
           "arguments, an unreadable input or a damaged recording.\n";
}

bool ReadInputScript(const std::string& path, std::vector<InputChange>& changes, std::string& error) {
    // Our own reader: a FIFO or a device (/dev/zero) is refused at once instead
    // of blocking the run or filling the memory.
    std::string text;
    // One byte more than the limit is asked for, so that the size test below can tell a file of
    // exactly 4 MB, which is accepted, from a larger one.
    if (!ReadRegularFile(path, kMaxInputScriptBytes + 1, text)) {
        // The reason is taken from errno as the reader left it, so no call that may set errno
        // belongs between the two.
        error = errno == EINVAL ? "the input file " + path + " is not a regular file"
                                : "cannot read the input file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (text.size() > kMaxInputScriptBytes) {
        error = "the input file " + path + " is larger than " + std::to_string(kMaxInputScriptBytes >> 20) + " MB";
        return false;
    }
    return ParseInputScript(text, path, changes, error);
}

// Appends to changes without clearing it, and on failure the changes of the lines before the bad
// one remain there. Frames rise strictly from line to line, so the new records are sorted and no
// frame occurs twice.
bool ParseInputScript(const std::string& text, const std::string& name, std::vector<InputChange>& changes,
                      std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // Starting at -1 lets the first line name frame 0.
    int lastFrame = -1;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so that messages give the line as an
        // editor shows it.
        ++lineNumber;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string word;
        // Nothing is left on a blank line or one that held only a comment. Extraction splits at
        // white space, so a carriage return at the end of a line does no harm.
        if (!(words >> word)) continue;
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        long long frame = 0;
        if (!ParseInt(word.c_str(), 0, 100000000, frame)) return fail("expected a frame number, found \"" + word + "\"");
        if (frame <= lastFrame) return fail("frame " + word + " is not after the previous line's frame");
        lastFrame = static_cast<int>(frame);
        // Each line starts from an empty record and states everything that is held, not a
        // difference. After "10 left z", the line "20 left" releases z, and "30" alone releases
        // everything.
        InputChange change;
        change.frame = static_cast<int>(frame);
        while (words >> word) {
            // Pad words are tested before key names, because KeyOfToken does not know them and
            // would have them reported as unknown keys.
            if (word.rfind("pad1=", 0) == 0 || word.rfind("pad2=", 0) == 0) {
                long long bits = 0;
                if (!ParseInt(word.c_str() + 5, 0, 4294967295LL, bits)) return fail("bad pad bits in \"" + word + "\"");
                // The digit after "pad" picks the player: '1' - '1' is index 0 and '2' - '1' is
                // index 1. The prefix test above admits no other digit, so the index stays within
                // pads. A repeated word replaces the earlier bits.
                change.pads[word[3] - '1'] = static_cast<uint32_t>(bits);
                continue;
            }
            int key = KeyOfToken(word);
            if (!key) return fail("unknown key \"" + word + "\"");
            change.keys[key] = 1;
        }
        // Reached only when every word on the line was understood, so a half-read line is not
        // added.
        changes.push_back(change);
    }
    return true;
}
