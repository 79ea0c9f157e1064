/*
 * Turns a recorded play into text and back. ReadReplayFile loads the bytes and hands them to
 * ParseReplay, which checks the format version, then the closing checksum, then the header lines,
 * the button changes and the score checkpoints, in that order, and stops at the first thing wrong
 * with a message for the player. FormatReplay writes the same layout from a ReplayData, and
 * WriteReplayFile puts that text on disk. Reader and writer share the button letters and the
 * checksum, so a change to one side of the format needs the same change on the other.
 * CheckReplayGameVersion is a separate step, because parsing accepts a file whatever game version
 * it names.
 */
#include "frame/replay_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/stat.h>

#include "platform/data_paths.h"
#include "platform/png_writer.h"

namespace {

constexpr std::string_view kMagic = "permoka-replay";
// A day of play comes to a few megabytes; a file far bigger is no recording.
constexpr size_t kMaxFileBytes = 64u << 20;
// Nine digits, which still fit the int32_t that scores and checkpoints are cast to after the range
// check.
constexpr long long kMaxScore = 999999999LL;
// Below 2^31 as well, so the step count survives its cast to int.
constexpr long long kMaxSteps = 1000000000LL;  // the scroll chase counts every frame since its last target
// A player who is out keeps falling below the field; past this no float would
// still convert to a screen position.
constexpr float kMaxPosition = 1e9f;
constexpr int kEnemyKinds = 48;  // the kinds an enemy can ask to spawn are 1..48

// The words of a line; a line with more than kMaxWords is no line of ours.
constexpr size_t kMaxWords = 16;
// Splits on spaces and tabs without copying: the words are views into the line, so the text behind
// it must outlive them. Runs of blanks give no empty words, and a blank line gives a count of 0.
struct Words {
    explicit Words(std::string_view line) {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            if (i == start) continue;
            // Only a further word sets tooMany, so a line of exactly 16 is still whole. The count
            // stays at 16 on overflow, which means a test for an exact smaller size fails as it
            // should even without looking at tooMany.
            if (count == kMaxWords) {
                tooMany = true;
                return;
            }
            word[count++] = line.substr(start, i - start);
        }
    }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    std::string_view operator[](size_t i) const { return word[i]; }

    std::string_view word[kMaxWords];
    size_t count = 0;
    bool tooMany = false;
};

// The lines of a text one at a time, each without its end ("\n", or "\r\n"
// after an editor's visit): nothing is kept per line, whatever the file holds.
class LineCursor {
public:
    explicit LineCursor(std::string_view all) : text(all) {}
    // Returns false only at the end of the text, so an empty line in the middle comes back as true
    // with an empty view. A last line without "\n" is still delivered; a text that does end in
    // "\n" gives no extra empty line after it.
    bool Next(std::string_view& line) {
        if (at >= text.size()) return false;
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = at;
        // One past the newline. When no newline was found this is size + 1, which the first test
        // of the next call also takes as the end.
        at = end + 1;
        ++number;
        return true;
    }
    size_t Start() const { return start; }  // where the line last read begins
    int Number() const { return number; }   // 1 for the first line

private:
    std::string_view text;
    size_t at = 0;
    size_t start = 0;
    int number = 0;
};

// The CRC-32 of zlib over the text; with crlfAsLf a "\r\n" counts as "\n", so
// a copy whose lines were turned into CRLF still checks.
uint32_t CrcOf(std::string_view text, bool crlfAsLf) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    uint32_t crc = 0;
    size_t from = 0;
    for (size_t i = 0; crlfAsLf && i + 1 < text.size(); ++i) {
        if (text[i] != '\r' || text[i + 1] != '\n') continue;
        crc = Crc32(bytes + from, i - from, crc);
        from = i + 1;
    }
    return Crc32(bytes + from, text.size() - from, crc);
}

// Takes a whole word as a decimal number within low..high, both ends included, and leaves `out`
// alone on failure. Twenty characters hold the longest long long, its minus sign included.
// Trailing characters fail because from_chars must stop at the very end of the word, and a value
// too big for the type fails through ec.
bool Integer(std::string_view word, long long low, long long high, long long& out) {
    if (word.empty() || word.size() > 20) return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || v < low || v > high) return false;
    out = v;
    return true;
}

// Needed beside Integer because a uint64_t may exceed long long. Its largest value has 20 digits,
// and from_chars takes no minus sign for an unsigned type.
bool Unsigned64(std::string_view word, uint64_t& out) {
    if (word.empty() || word.size() > 20) return false;
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size()) return false;
    out = v;
    return true;
}

// Copies the word because strtof needs a terminated string and a view into the line has none.
bool Float(std::string_view word, float low, float high, float& out) {
    if (word.empty() || word.size() > 40) return false;
    std::string copy(word);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it, so a value left by an earlier call
    // would otherwise refuse a good number.
    errno = 0;
    float v = std::strtof(copy.c_str(), &end);
    // strtof also reads "inf" and "nan". The isfinite test is what stops nan, since both range
    // comparisons are false for it.
    if (*end || errno || !std::isfinite(v) || v < low || v > high) return false;
    out = v;
    return true;
}

std::string FloatText(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));  // nine digits give the float back exactly
    return text;
}

// A short form for limits quoted in messages, where 1e9 shows as "1e+09". It rounds to six digits,
// so values that must be read back go through FloatText instead.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

ReplayReadResult Damaged(const std::string& why) {
    return {ReplayProblem::Damaged, "the replay is damaged or not a replay: " + why};
}

// Reads one header line into `out`; false with the reason.
bool HeaderLine(const Words& w, ReplayData& out, std::string& why) {
    // w[0] must exist: ParseReplay skips blank lines before it calls this.
    const std::string_view key = w[0];
    // Counts the values without the key, while indexes into w include it, so the first value is
    // w[1].
    const size_t n = w.size() - 1;
    // Twelve entries because the input lines, the longest integer lines, carry twelve values. ints
    // writes to v[0] up to v[count - 1], so a longer line needs a bigger array.
    long long v[12] = {};
    // Demands exactly `count` values, all within the same limits, and sets `why` itself on
    // failure. Keys whose values have different limits pass the widest range here and narrow it
    // afterwards, as "music" and "reached" do.
    auto ints = [&](size_t count, long long low, long long high) {
        if (n != count) {
            why = std::string(key) + " needs " + std::to_string(count) + " value" + (count > 1 ? "s" : "");
            return false;
        }
        for (size_t i = 0; i < count; ++i)
            if (!Integer(w[i + 1], low, high, v[i])) {
                why = std::string(key) + ": \"" + std::string(w[i + 1]) + "\" is not a number in " +
                      std::to_string(low) + ".." + std::to_string(high);
                return false;
            }
        return true;
    };
    // Decimal numbers within what the game reaches.
    auto floats = [&](size_t first, size_t count, float* into, const float (*range)[2]) {
        for (size_t i = 0; i < count; ++i)
            if (first + i >= w.size() || !Float(w[first + i], range[i][0], range[i][1], into[i])) {
                why = std::string(key) + ": expected " + std::to_string(count) + " decimal numbers, each in " +
                      Number(range[i][0]) + ".." + Number(range[i][1]);
                return false;
            }
        return true;
    };
    constexpr float kPositionRange[2][2] = {{-kMaxPosition, kMaxPosition}, {-kMaxPosition, kMaxPosition}};
    if (key == "game") {
        // The comma form used throughout assigns the reason and then returns false. The version is
        // kept as plain text, and having to be one word it cannot contain blanks.
        if (n != 1 || w[1].size() > 40) return why = "game needs one version", false;
        out.gameVersion = std::string(w[1]);
    } else if (key == "players") {
        if (!ints(1, 1, 2)) return false;
        out.players = static_cast<int>(v[0]);
    } else if (key == "chars") {
        if (!ints(2, 0, 2)) return false;
        out.chars[0] = static_cast<int>(v[0]);
        out.chars[1] = static_cast<int>(v[1]);
    } else if (key == "loop") {
        if (!ints(1, 0, 199)) return false;
        out.loop = static_cast<int>(v[0]);
    } else if (key == "area") {
        if (!ints(1, 0, 14)) return false;
        out.area = static_cast<int>(v[0]);
    } else if (key == "invincible") {
        if (!ints(1, 0, 1)) return false;
        out.invincible = v[0] != 0;
    } else if (key == "random") {
        if (n != 2 || !Integer(w[1], 0, 4294967295LL, v[0]) || !Unsigned64(w[2], out.draws))
            return why = "random needs a seed and a count of draws", false;
        if (out.draws > kReplayMaxDraws)
            return why = "random: " + std::string(w[2]) + " draws of the generator are more than play reaches (" +
                         std::to_string(kReplayMaxDraws) + ")",
                   false;
        out.seed = static_cast<uint32_t>(v[0]);
    } else if (key == "input1" || key == "input2") {
        if (!ints(12, 0, 65535)) return false;
        // The first three values are masks with one bit for each of the nine buttons, so 511 (2^9
        // - 1) is their limit. The nine held values after them may use the full 16 bits.
        if (v[0] > 511 || v[1] > 511 || v[2] > 511) return why = std::string(key) + ": buttons out of range", false;
        ReplayInputStart& in = out.input[key == "input1" ? 0 : 1];
        in.logical = static_cast<uint16_t>(v[0]);
        in.previous = static_cast<uint16_t>(v[1]);
        in.repeat = static_cast<uint32_t>(v[2]);
        for (int b = 0; b < 9; ++b) in.held[b] = static_cast<uint16_t>(v[3 + b]);
    } else if (key == "scroll") {
        // One pair of limits per number, in the order of the line: start x, start y, target x,
        // target y.
        const float range[4][2] = {{kReplayScrollX[0], kReplayScrollX[1]},
                                   {kReplayScrollY[0], kReplayScrollY[1]},
                                   {kReplayScrollX[0], kReplayScrollX[1]},
                                   {kReplayScrollY[0], kReplayScrollY[1]}};
        float f[4];
        if (n != 5) return why = "scroll needs four decimal numbers and a step count", false;
        if (!floats(1, 4, f, range)) return false;
        if (!Integer(w[5], 0, kMaxSteps, v[0])) return why = "scroll: the step count is not a number", false;
        out.scrollFrom[0] = f[0];
        out.scrollFrom[1] = f[1];
        out.scrollTo[0] = f[2];
        out.scrollTo[1] = f[3];
        out.scrollSteps = static_cast<int>(v[0]);
    } else if (key == "bonus") {
        if (!ints(1, 0, 1000000)) return false;
        out.bonusLevel = static_cast<int>(v[0]);
    } else if (key == "spawn") {
        ReplaySpawn s;
        float f[2];
        if (n != 4 || !Integer(w[1], 0, 15, v[0]) || !Integer(w[2], 1, kEnemyKinds, v[1]))
            return why = "spawn needs a slot 0..15, a kind 1.." + std::to_string(kEnemyKinds) + " and a position",
                   false;
        if (!floats(3, 2, f, kPositionRange)) return false;
        // Slots run from 0 to 15 and may not repeat, so the list can never grow past 16 entries
        // however many spawn lines a file has.
        for (const ReplaySpawn& other : out.spawns)
            if (other.slot == v[0]) return why = "spawn slot " + std::to_string(v[0]) + " twice", false;
        s.slot = static_cast<int>(v[0]);
        s.kind = static_cast<int>(v[1]);
        s.x = f[0];
        s.y = f[1];
        out.spawns.push_back(s);
    } else if (key == "position1" || key == "position2") {
        if (n != 2) return why = std::string(key) + " needs two decimal numbers", false;
        if (!floats(1, 2, out.positions[key == "position1" ? 0 : 1], kPositionRange)) return false;
    } else if (key == "music") {
        // A fade counts to 100, changes the track and stops at 101.
        if (!ints(3, -1, 101)) return false;
        // ints allowed -1..101 for all three values, and this narrows them: tracks to -1..10, the
        // fade counter to 0..101.
        if (v[0] > 10 || v[1] > 10 || v[2] < 0) return why = "music: no such track", false;
        // "3 5 100" passes because the change is still under way, "3 5 101" is refused, and "5 5
        // 101" passes because both tracks already agree.
        if (v[0] != v[1] && v[2] > 100) return why = "music: a fade past its end", false;
        for (int k = 0; k < 3; ++k) out.music[k] = static_cast<int>(v[k]);
    } else if (key == "frames") {
        if (!ints(1, 1, kReplayMaxFrames)) return false;
        out.frames = static_cast<int>(v[0]);
    } else if (key == "scores") {
        if (!ints(2, 0, kMaxScore)) return false;
        out.scores[0] = static_cast<int32_t>(v[0]);
        out.scores[1] = static_cast<int32_t>(v[1]);
    } else if (key == "reached") {
        if (!ints(2, 0, 1000000)) return false;
        if (v[1] > 14) return why = "reached: no such area", false;
        out.reachedLoop = static_cast<int>(v[0]);
        out.reachedArea = static_cast<int>(v[1]);
    } else if (key == "outcome") {
        if (n != 1 || (w[1] != "gameover" && w[1] != "finished" && w[1] != "quit" && w[1] != "stopped"))
            return why = "outcome is one of gameover, finished, quit, stopped", false;
        out.outcome = std::string(w[1]);
    } else {
        why = "unknown header line \"" + std::string(key) + "\"";
        return false;
    }
    return true;
}

// Up, Down, Left, Right, Shot, Jump, Angle, Extra, Pause: player 1 in small letters, player 2 in capitals.
constexpr char kButtonLetters[2][10] = {"udlrsjaep", "UDLRSJAEP"};

// Returns the bit number 0..8 and sets `player` by the case of the letter: 's' gives bit 4 of
// player 0, 'L' gives bit 2 of player 1. An unknown character gives -1.
int ButtonLetter(char c, int& player) {
    for (player = 0; player < 2; ++player)
        for (int b = 0; b < 9; ++b)
            if (kButtonLetters[player][b] == c) return b;
    // The search loop leaves player at 2, which would be past the end of a caller's two-entry
    // array.
    player = 0;
    return -1;
}

// Every header key; all but the last two are required, and only spawn comes more than once.
constexpr std::string_view kHeaderKeys[] = {"game",      "players",   "chars", "loop",   "area",    "random",
                                            "input1",    "input2",    "scroll", "bonus", "position1",
                                            "position2", "music",     "frames", "scores", "reached", "outcome",
                                            "invincible", "spawn"};
// Counted from the table, so a new required key needs only its entry there, placed before the two
// optional ones, and a branch in HeaderLine.
constexpr size_t kHeaderKeyCount = sizeof kHeaderKeys / sizeof kHeaderKeys[0];
constexpr size_t kRequiredKeys = kHeaderKeyCount - 2;

// A change token: frames since the last change, then the letters of the buttons that went down or up.
bool ChangeToken(std::string_view token, ReplayData& out, int& frame, uint16_t held[2], bool anyChange,
                 std::string& why) {
    // Splits the token into leading digits and letters. "12sL" means that 12 frames after the last
    // change player 1's Shot and player 2's Left both flip. Letters say only that a button
    // changed; whether it went down or up follows from `held`.
    size_t digits = 0;
    while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9') ++digits;
    long long delta = 0;
    // The first change may come on frame 0, but later ones must be at least a frame apart. That
    // keeps the frames in `changes` strictly rising, with everything that happens on one frame
    // gathered in one token. Both a missing number and missing letters are refused.
    if (!Integer(token.substr(0, digits), anyChange ? 1 : 0, out.frames, delta) || digits == token.size())
        return why = "\"" + std::string(token) + "\" is not a change (frames since the last change, then button letters)",
               false;
    // Frames count from 0, so a recording of 100 frames can change buttons on frame 99 at the
    // latest. The sum is done in long long, before frame is touched.
    if (frame + delta > out.frames - 1) return why = "a change after the last frame", false;
    frame += static_cast<int>(delta);
    uint16_t toggled[2] = {0, 0};
    for (size_t k = digits; k < token.size(); ++k) {
        int player = 0, bit = ButtonLetter(token[k], player);
        // A letter given twice would be ambiguous, as two flips cancel out, so it is an error. The
        // bit < 0 test must come first, because shifting by -1 is undefined.
        if (bit < 0 || (toggled[player] & (1u << bit)))
            return why = "\"" + std::string(token) + "\": unknown or repeated button letter", false;
        toggled[player] = static_cast<uint16_t>(toggled[player] | (1u << bit));
    }
    held[0] ^= toggled[0];
    held[1] ^= toggled[1];
    // Stores the complete button state after the change, not the difference, so each entry can be
    // used without replaying the earlier ones.
    out.changes.push_back({frame, {held[0], held[1]}});
    return true;
}

}  // namespace

// Sums the bytes exactly as they stand. FormatReplay writes only "\n" line ends of its own, so its
// result equals the line-end-tolerant sum that ParseReplay takes.
uint32_t ReplayChecksum(std::string_view text) { return CrcOf(text, false); }

ReplayReadResult ParseReplay(std::string_view text, ReplayData& out, bool checkSum) {
    // Nothing of an earlier replay may survive. After a later failure `out` holds whatever had
    // been read by then, so callers must go by the result before they use it.
    out = ReplayData{};
    if (text.size() > kMaxFileBytes) return Damaged("the file is far too big");
    if (text.empty()) return Damaged("the file is empty");
    if (text.find('\0') != std::string_view::npos) return Damaged("it holds binary data");

    LineCursor lines(text);
    std::string_view line;
    lines.Next(line);
    Words first(line);
    long long version = 0;
    if (first.size() != 2 || first[0] != kMagic || !Integer(first[1], 1, 1000000, version))
        return Damaged("it does not start with \"permoka-replay VERSION\"");
    // Tested before the checksum and the header, so a recording in another format is reported as
    // such and not as damaged.
    if (version != kReplayFormatVersion)
        return {ReplayProblem::OtherFormat, "the replay is in format version " + std::to_string(version) +
                                                ", and this game reads version " +
                                                std::to_string(kReplayFormatVersion) + " only"};

    // The last non-empty line closes the file with the checksum of everything before it.
    std::string_view closingLine;
    size_t closingStart = 0;
    int checkLines = 0;
    bool lastIsCheck = false;
    // Walks all the remaining lines and keeps the last non-empty one. Empty lines after the check
    // line therefore do no harm, while a check line followed by other text is counted in
    // checkLines and gets its own message.
    while (lines.Next(line)) {
        if (line.empty()) continue;
        closingLine = line;
        closingStart = lines.Start();
        lastIsCheck = line.substr(0, 6) == "check ";
        checkLines += lastIsCheck;
    }
    Words closing(closingLine);
    // closingStart stays 0 when nothing but empty lines follows the first line, as that line is
    // read before the loop.
    if (closingStart == 0 || closing.size() != 2 || closing[0] != "check") {
        if (checkLines > 0) return Damaged("lines after the closing check line");
        return Damaged("it ends early (the closing \"check\" line is missing): the file was cut short");
    }
    // Ends just before the check line and includes the newline in front of it, the same stretch
    // FormatReplay sums when it writes the file.
    const std::string_view body = text.substr(0, closingStart);
    if (checkSum) {
        // Exactly eight hexadecimal digits, the form "%08x" writes: a checksum of 0xab is stored
        // as 000000ab, and "ab" alone is refused.
        if (closing[1].size() != 8) return Damaged("the check line is garbled");
        uint32_t stored = 0;
        auto [end, ec] = std::from_chars(closing[1].data(), closing[1].data() + 8, stored, 16);
        if (ec != std::errc() || end != closing[1].data() + 8) return Damaged("the check line is garbled");
        if (CrcOf(body, true) != stored)
            return Damaged("its checksum does not match its contents (the file was changed or damaged)");
    }

    // A second pass from the top of the body, so the line numbers that `where` reports are those
    // of the whole file.
    LineCursor rows(body);
    rows.Next(line);  // the first line, read above
    bool seen[kHeaderKeyCount] = {};
    bool inputs = false;
    auto where = [&] { return "line " + std::to_string(rows.Number()) + ": "; };
    while (rows.Next(line)) {
        Words w(line);
        if (w.empty()) continue;
        if (w.size() == 1 && w[0] == "inputs") {
            inputs = true;
            break;
        }
        // Tested after the "inputs" line has ended the loop, so the limit on words applies to
        // header lines only and not to the rows of changes.
        if (w.tooMany) return Damaged(where() + "far too many values");
        size_t key = 0;
        while (key < kHeaderKeyCount && kHeaderKeys[key] != w[0]) ++key;
        // An unknown key leaves the index at kHeaderKeyCount, one past the end of `seen`, hence
        // the bounds test before it is used.
        if (key < kHeaderKeyCount && seen[key] && kHeaderKeys[key] != "spawn")
            return Damaged(where() + std::string(w[0]) + " twice");
        std::string why;
        if (!HeaderLine(w, out, why)) return Damaged(where() + why);
        // In range only because HeaderLine has refused every key it does not know. A key added
        // there and not to kHeaderKeys would write past the array here.
        seen[key] = true;
    }
    if (!inputs) return Damaged("the line \"inputs\" is missing");
    // Must pass before the changes are read: they are checked against out.frames, which is at
    // least 1 once its line has been seen.
    for (size_t key = 0; key < kRequiredKeys; ++key)
        if (!seen[key]) return Damaged("the header has no \"" + std::string(kHeaderKeys[key]) + "\" line");
    // These two rules compare values from different lines, which may come in any order, so they
    // wait until the header is complete.
    if (out.players == 2 && out.chars[0] == out.chars[1]) return Damaged("the two players have the same character");
    if (out.reachedLoop < out.loop) return Damaged("it ends on a loop before the one it starts on");

    // The button changes, then the checkpoints. Tokens are taken one by one off
    // the line, so a line of any length costs only its changes.
    int frame = 0;
    bool anyChange = false, inCheckpoints = false;
    // Both players start with no button down, as in FormatReplay. The two must agree, or every
    // flip would be read the wrong way round.
    uint16_t held[2] = {0, 0};
    int lastCheck = -1;
    while (rows.Next(line)) {
        Words w(line);
        if (w.empty()) continue;
        if (w.size() == 1 && w[0] == "checkpoints") {
            if (inCheckpoints) return Damaged(where() + "checkpoints twice");
            inCheckpoints = true;
            continue;
        }
        if (inCheckpoints) {
            long long at = 0, a = 0, b = 0;
            // A checkpoint belongs to the last frame of a stretch. If the stretch were 600 frames,
            // 599 and 1199 would pass and 600 would not.
            if (w.size() != 3 || !Integer(w[0], 0, out.frames - 1, at) || !Integer(w[1], 0, kMaxScore, a) ||
                !Integer(w[2], 0, kMaxScore, b) || (at + 1) % kReplayCheckpointEvery != 0)
                return Damaged(where() + "a checkpoint is FRAME SCORE1 SCORE2, with a frame in 0.." +
                               std::to_string(out.frames - 1) + " that ends a stretch of " +
                               std::to_string(kReplayCheckpointEvery));
            // Starting from -1 lets any valid first frame through; after that the frames must rise
            // strictly, so a repeated one is refused too.
            if (at <= lastCheck) return Damaged(where() + "checkpoints out of order");
            lastCheck = static_cast<int>(at);
            out.checkpoints.push_back({lastCheck, {static_cast<int32_t>(a), static_cast<int32_t>(b)}});
            continue;
        }
        // The line is split again here because Words stops after 16, and a row of changes may be
        // longer.
        for (size_t i = 0; i < line.size();) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            if (i == start) continue;
            std::string why;
            if (!ChangeToken(line.substr(start, i - start), out, frame, held, anyChange, why))
                return Damaged(where() + why);
            anyChange = true;
        }
    }
    return {};
}

// Writes the lines ParseReplay expects but checks nothing. The data must already obey its rules: a
// game version of one word, an outcome from the known four, changes in rising frame order with no
// frame twice.
std::string FormatReplay(const ReplayData& d) {
    std::string t;
    auto line = [&](const std::string& s) {
        t += s;
        t += '\n';
    };
    auto num = [](long long v) { return std::to_string(v); };
    line(std::string(kMagic) + " " + num(kReplayFormatVersion));
    line("game " + d.gameVersion);
    line("players " + num(d.players));
    line("chars " + num(d.chars[0]) + " " + num(d.chars[1]));
    line("loop " + num(d.loop));
    line("area " + num(d.area));
    // Written only when set; without the line the reader keeps the value a fresh ReplayData has.
    if (d.invincible) line("invincible 1");
    line("random " + num(d.seed) + " " + std::to_string(d.draws));
    for (int p = 0; p < 2; ++p) {
        const ReplayInputStart& in = d.input[p];
        std::string s = "input" + num(p + 1) + " " + num(in.logical) + " " + num(in.previous) + " " + num(in.repeat);
        for (uint16_t h : in.held) s += " " + num(h);
        line(s);
    }
    line("scroll " + FloatText(d.scrollFrom[0]) + " " + FloatText(d.scrollFrom[1]) + " " + FloatText(d.scrollTo[0]) +
         " " + FloatText(d.scrollTo[1]) + " " + num(d.scrollSteps));
    line("bonus " + num(d.bonusLevel));
    for (const ReplaySpawn& s : d.spawns)
        line("spawn " + num(s.slot) + " " + num(s.kind) + " " + FloatText(s.x) + " " + FloatText(s.y));
    for (int p = 0; p < 2; ++p)
        line("position" + num(p + 1) + " " + FloatText(d.positions[p][0]) + " " + FloatText(d.positions[p][1]));
    line("music " + num(d.music[0]) + " " + num(d.music[1]) + " " + num(d.music[2]));
    line("frames " + num(d.frames));
    line("scores " + num(d.scores[0]) + " " + num(d.scores[1]));
    line("reached " + num(d.reachedLoop) + " " + num(d.reachedArea));
    line("outcome " + d.outcome);
    line("inputs");
    std::string row;
    int frame = 0, tokens = 0;
    uint16_t held[2] = {0, 0};
    for (const ReplayChange& ch : d.changes) {
        std::string letters;
        for (int p = 0; p < 2; ++p)
            for (int b = 0; b < 9; ++b)
                if ((ch.buttons[p] ^ held[p]) & (1u << b)) letters += kButtonLetters[p][b];
        // An entry that alters no button is dropped without moving `frame`, so the next distance
        // is still counted from the last token written. Shot down on frame 5, the same state on 9
        // and Shot up on 20 become "5s 15s".
        if (letters.empty()) continue;
        row += (tokens ? " " : "") + num(ch.frame - frame) + letters;
        frame = ch.frame;
        held[0] = ch.buttons[0];
        held[1] = ch.buttons[1];
        // Breaks the row after 16 tokens to keep lines short; the reader carries its frame and
        // button state across rows.
        if (++tokens == 16) {
            line(row);
            row.clear();
            tokens = 0;
        }
    }
    if (tokens) line(row);
    line("checkpoints");
    for (const ReplayCheckpoint& cp : d.checkpoints)
        line(num(cp.frame) + " " + num(cp.scores[0]) + " " + num(cp.scores[1]));
    char check[16];
    // Has to come after every other line, since the sum covers all the text so far, the newline of
    // the last checkpoint line included.
    std::snprintf(check, sizeof check, "%08x", ReplayChecksum(t));
    line(std::string("check ") + check);
    return t;
}

ReplayReadResult ReadReplayFile(const std::string& path, ReplayData& out) {
    // Only a regular file: a directory reads as nothing and a FIFO would block.
    struct stat st {};
    // Refuses an oversized file before reading any of it. A failing stat is not reported here; the
    // read below then gives the reason.
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > kMaxFileBytes)
        return Damaged("the file is far too big");
    try {
        std::string text;
        // Asks for one byte more than allowed, so a file that has grown since the stat can still
        // be told from one that just fits.
        if (!ReadRegularFile(path, kMaxFileBytes + 1, text)) {
            if (errno == EINVAL) return Damaged("it is not a file (a directory, a pipe or a device)");
            return {ReplayProblem::Damaged, std::string("the replay could not be opened: ") + std::strerror(errno)};
        }
        if (text.size() > kMaxFileBytes) return Damaged("the file is far too big");
        return ParseReplay(text, out);
    } catch (const std::bad_alloc&) {
        // The text buffer is already freed when the handler runs, and this drops the partly filled
        // lists as well.
        out = ReplayData{};
        return {ReplayProblem::Damaged, "the replay could not be read: there is not enough memory for it"};
    }
}

// The whole text is built in memory before ReplaceFile is called, so the file is not touched while
// formatting is still going on.
bool WriteReplayFile(const std::string& path, const ReplayData& data, std::string& error) {
    return ReplaceFile(path, FormatReplay(data), error);
}

// Compares the version texts exactly, so "1.0" and "1.00" count as different games. gameVersion
// must not be null.
ReplayReadResult CheckReplayGameVersion(const ReplayData& data, const char* gameVersion) {
    if (data.gameVersion == gameVersion) return {};
    return {ReplayProblem::OtherGame, "the replay was made by version " + data.gameVersion +
                                          " of the game; this is version " + gameVersion +
                                          ", which would not play it the same way"};
}
