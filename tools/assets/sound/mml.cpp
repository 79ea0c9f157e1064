/*
 * Compiles music text into one list of timed notes per channel. ParseMml first sorts the lines
 * into envelopes, macros and channel text; only when all are read does it take each channel
 * through ExpandMacros, ExpandRepeats and a ChannelParser, which appends the notes to the song.
 * The channels share the envelopes and a single tempo, and those with any length must all end on
 * the same tick. The first error stops the work and leaves the song partly filled.
 */
#include "sound/mml.h"

#include <cctype>
#include <map>
#include <sstream>

namespace {
// Expands [ ... | ... ]N from the innermost out.
bool ExpandRepeats(const std::string& in, std::string& out, std::string& error) {
    // "[a|b]3" gives a b a b a: the part after the bar is left out of the last pass. Since out is
    // cleared before in is read, the two must be different strings.
    out.clear();
    size_t i = 0;
    while (i < in.size()) {
        // A ']' that has a partner is consumed below along with its '[', so one met here stands
        // alone.
        if (in[i] == ']') {
            error = "']' without '['";
            return false;
        }
        if (in[i] != '[') {
            out += in[i++];
            continue;
        }
        // Only a bar at depth 1 belongs to this repeat; those in nested brackets are left to the
        // recursive calls.
        int depth = 1;
        size_t j = i + 1;
        size_t bar = std::string::npos;
        for (; j < in.size() && depth > 0; ++j) {
            if (in[j] == '[') ++depth;
            else if (in[j] == ']') --depth;
            else if (in[j] == '|' && depth == 1) bar = j;
        }
        if (depth != 0) {
            error = "'[' without ']'";
            return false;
        }
        // The loop steps past the ']' before it tests depth, so j is already one beyond it, where
        // the count must follow without a space.
        const size_t close = j - 1;
        int count = 0;
        while (j < in.size() && std::isdigit(static_cast<unsigned char>(in[j]))) count = count * 10 + (in[j++] - '0');
        // A missing count or 0 means two passes; a count of 1 plays the body once and the tail not
        // at all.
        if (count < 1) count = 2;
        std::string body, tailPart;
        if (!ExpandRepeats(in.substr(i + 1, (bar == std::string::npos ? close : bar) - i - 1), body, error))
            return false;
        if (bar != std::string::npos && !ExpandRepeats(in.substr(bar + 1, close - bar - 1), tailPart, error))
            return false;
        for (int k = 0; k < count; ++k) {
            // The spaces part the passes, so a digit that opens the body cannot become the length
            // of the note that closes it.
            out += ' ' + body + ' ';
            if (k + 1 < count) out += tailPart + ' ';
        }
        i = j;
    }
    return true;
}

// Walks the flat text of one channel, one command character at a time. Text, song, notes and tempo
// flag are held by reference and must outlive the parser, and isNoise_ has to be set before Run.
// Rests are stored as entries too, so each entry starts where the one before it ends.
class ChannelParser {
public:
    ChannelParser(const std::string& text, MmlSong& song, std::vector<MmlNote>& notes, bool& tempoSet)
        : s_(text), song_(song), notes_(notes), tempoSet_(tempoSet) {}

    bool Run(std::string& error) {
        while (true) {
            SkipSpace();
            if (pos_ >= s_.size()) break;
            const char c = s_[pos_++];
            if (!Command(c, error)) {
                std::ostringstream m;
                // Quotes up to 12 characters, starting at the last one consumed, which may be an
                // argument rather than the command letter.
                m << error << " at '" << s_.substr(pos_ > 0 ? pos_ - 1 : 0, 12) << "'";
                error = m.str();
                return false;
            }
        }
        // '&' only takes effect on the next note, so one still pending here joins nothing.
        if (slurNext_) {
            error = "'&' at the end";
            return false;
        }
        return true;
    }
    int64_t Ticks() const { return tick_; }

private:
    void SkipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    // Skips blanks and accepts a minus sign; the range is left to the caller.
    bool Number(int& v) {
        SkipSpace();
        bool neg = false;
        if (pos_ < s_.size() && s_[pos_] == '-' ) {
            neg = true;
            ++pos_;
        }
        if (pos_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[pos_]))) return false;
        v = 0;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) v = v * 10 + (s_[pos_++] - '0');
        if (neg) v = -v;
        return true;
    }
    // A length: optional number (else the default) and dots.
    bool Length(int64_t& ticks, std::string& error) {
        int n = 0;
        const size_t save = pos_;
        // The digit is tested first because Number would also skip blanks or take a minus. A
        // length must touch its note: in "c 8" the 8 is read as a command and fails.
        if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])) && Number(n)) {
            if (n <= 0 || kTicksPerWhole % n != 0) {
                error = "length " + std::to_string(n) + " is not a whole number of ticks";
                return false;
            }
            ticks = kTicksPerWhole / n;
        } else {
            pos_ = save;
            ticks = defaultLength_;
            // A dot without a number starts from the undotted default: after "l4." both "c" and
            // "c." last a dotted quarter, not a quarter dotted twice.
            if (pos_ < s_.size() && s_[pos_] == '.') ticks = kTicksPerWhole / defaultDenominator_;
        }
        // Each dot adds half of the previous addition: 48 ticks become 72 with one dot and 84 with
        // two.
        int64_t add = ticks;
        while (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (add % 2 != 0) {
                error = "dot halves an odd number of ticks";
                return false;
            }
            add /= 2;
            ticks += add;
        }
        return true;
    }
    // Appends an entry at the current tick and moves time on. A negative pitch is a rest with gate
    // 0; a note sounds for gate_ eighths of its length, so q6 on 48 ticks gives 36, and at least 1
    // tick when the division rounds down to 0.
    void Emit(int pitch, int64_t length) {
        MmlNote n;
        n.tick = tick_;
        n.length = length;
        n.gate = pitch < 0 ? 0 : length * gate_ / 8;
        if (pitch >= 0 && n.gate < 1) n.gate = 1;
        n.pitch = pitch;
        n.volume = volume_;
        n.timbre = timbre_;
        n.envelope = envelope_;
        // The slur is marked on the later of the two notes; a rest after '&' uses it up without
        // effect.
        n.slur = slurNext_ && pitch >= 0;
        slurNext_ = false;
        notes_.push_back(n);
        tick_ += length;
    }
    bool Command(char c, std::string& error) {
        static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a..g
        int v = 0;
        int64_t len = 0;
        switch (c) {
            case 'c': case 'd': case 'e': case 'f': case 'g': case 'a': case 'b': {
                int semi = kSemitone[c - 'a'];
                // Signs add up, so "c++" is two semitones higher. A '-' here always flattens the
                // note and is never the sign of a length.
                while (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '#' || s_[pos_] == '-'))
                    semi += s_[pos_++] == '-' ? -1 : 1;
                if (!Length(len, error)) return false;
                // "o4 a" gives 5 * 12 + 9 = 69, which is A4 in MIDI numbering. The offsets from
                // 'K' and 'k' are kept apart and add up.
                int pitch = (octave_ + 1) * 12 + semi + transpose_ + shift_;
                if (isNoise_) {
                    // Noise ignores both offsets and counts from o0 c = 0, so "o1 d+" is 12 + 2 +
                    // 1 = 15, the highest allowed.
                    pitch = octave_ * 12 + semi;
                    if (pitch < 0 || pitch > 15) {
                        error = "noise pitch outside o0 c .. o1 d+";
                        return false;
                    }
                } else if (pitch < 12 || pitch > 120) {
                    error = "note out of range";
                    return false;
                }
                Emit(pitch, len);
                return true;
            }
            case 'r':
                if (!Length(len, error)) return false;
                Emit(-1, len);
                return true;
            // Lengthens the last entry, note or rest, instead of adding one. The gate is worked
            // out again from the whole length with the q now in force: at q4, 48 + 24 ticks sound
            // for 36.
            case '^':
                if (!Length(len, error)) return false;
                if (notes_.empty()) {
                    error = "'^' with no note before it";
                    return false;
                }
                {
                    MmlNote& last = notes_.back();
                    last.length += len;
                    if (last.pitch >= 0) {
                        last.gate = last.length * gate_ / 8;
                        if (last.gate < 1) last.gate = 1;
                    }
                    tick_ += len;
                }
                return true;
            case '&':
                slurNext_ = true;
                return true;
            case 'o':
                if (!Number(v) || v < 0 || v > 8) { error = "octave 0..8 expected"; return false; }
                octave_ = v;
                return true;
            // The octave is not checked here or in '<'; the pitch test on the next note catches a
            // step too far.
            case '>': ++octave_; return true;
            case '<': --octave_; return true;
            case 'l':
                if (!Number(v) || v <= 0 || kTicksPerWhole % v != 0) { error = "bad default length"; return false; }
                defaultDenominator_ = v;
                defaultLength_ = kTicksPerWhole / v;
                {
                    int64_t add = defaultLength_;
                    while (pos_ < s_.size() && s_[pos_] == '.') {
                        ++pos_;
                        add /= 2;
                        defaultLength_ += add;
                    }
                }
                return true;
            case 't':
                if (!Number(v) || v < 30 || v > 300) { error = "tempo 30..300 expected"; return false; }
                // The flag is shared by all channels, so repeating the same tempo passes in any of
                // them while a different one fails.
                if (tempoSet_ && song_.tempo != v) { error = "one tempo per track"; return false; }
                song_.tempo = v;
                tempoSet_ = true;
                return true;
            case 'v':
                // A sign moves the volume by one step and stops at 0 or 15, whereas a number
                // outside that range is an error.
                if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) {
                    volume_ += s_[pos_++] == '+' ? 1 : -1;
                    if (volume_ < 0) volume_ = 0;
                    if (volume_ > 15) volume_ = 15;
                    return true;
                }
                if (!Number(v) || v < 0 || v > 15) { error = "volume 0..15 expected"; return false; }
                volume_ = v;
                return true;
            case 'q':
                if (!Number(v) || v < 1 || v > 8) { error = "gate 1..8 expected"; return false; }
                gate_ = v;
                return true;
            case '@':
                if (pos_ < s_.size() && s_[pos_] == 'v') {
                    ++pos_;
                    // "@v0" needs no definition. Any other number needs a filled entry, but since
                    // all envelope lines are read before the channels are parsed, the definition
                    // may come later in the text.
                    if (!Number(v) || v < 0 ||
                        (v > 0 && (v >= static_cast<int>(song_.envelopes.size()) ||
                                   song_.envelopes[v].values.empty()))) {
                        error = "undefined envelope";
                        return false;
                    }
                    envelope_ = v;
                    return true;
                }
                if (!Number(v) || v < 0 || v > 3 || (isNoise_ && v > 2)) { error = "bad timbre"; return false; }
                timbre_ = v;
                return true;
            case 'K':
                if (!Number(v) || v < -24 || v > 24) { error = "transpose -24..24 expected"; return false; }
                transpose_ = v;
                return true;
            case '/': {
                // Bar line: silent, but every bar of a channel must be equally long,
                // which catches a missing dot or a wrong length where it happens.
                const int64_t bar = tick_ - lastBar_;
                // Bars are measured by tick_, so a note carried over the line with '^' counts in
                // each bar for its own part.
                lastBar_ = tick_;
                ++bars_;
                // The first bar that has a length sets the measure. A bar line before any note
                // measures 0 and fixes nothing.
                if (barTicks_ == 0) barTicks_ = bar;
                if (bar != barTicks_) {
                    error = "bar " + std::to_string(bars_) + " lasts " + std::to_string(bar) +
                            " ticks, the first bar " + std::to_string(barTicks_);
                    return false;
                }
                return true;
            }
            case 'k':
                if (!Number(v) || v < -24 || v > 24) { error = "shift -24..24 expected"; return false; }
                shift_ = v;
                return true;
            case 'L':
                // At tick 0 the command is accepted and changes nothing.
                if (tick_ != 0) { error = "the loop point must be at the start: the whole file loops"; return false; }
                return true;
            default:
                error = std::string("unknown command '") + c + "'";
                return false;
        }
    }

    const std::string& s_;
    MmlSong& song_;
    std::vector<MmlNote>& notes_;
    bool& tempoSet_;
    size_t pos_ = 0;
    int64_t tick_ = 0;
    int64_t lastBar_ = 0, barTicks_ = 0;
    int bars_ = 0;
    // Starting values for a channel that sets nothing. A change carries on across lines and
    // repeats, so a lone '>' inside a repeat climbs one octave with every pass.
    int octave_ = 4, volume_ = 12, gate_ = 8, timbre_ = 2, envelope_ = 0, transpose_ = 0, shift_ = 0;
    int defaultDenominator_ = 4;
    int64_t defaultLength_ = kTicksPerWhole / 4;
    bool slurNext_ = false;

public:
    bool isNoise_ = false;
};

// Letters only, so a length can follow: "$kick8".
bool IsNameChar(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }

// Replaces $name with its text (macros may use earlier macros).
bool ExpandMacros(const std::string& in, const std::map<std::string, std::string>& macros, std::string& out,
                  std::string& error, int depth = 0) {
    // A macro that uses itself, directly or through others, ends here instead of recursing without
    // limit.
    if (depth > 8) {
        error = "macros nest too deep";
        return false;
    }
    out.clear();
    for (size_t i = 0; i < in.size();) {
        if (in[i] != '$') {
            out += in[i++];
            continue;
        }
        size_t j = i + 1;
        while (j < in.size() && IsNameChar(in[j])) ++j;
        // Names are looked up on use, when all lines have been read, so a definition may also
        // stand below the channel line that uses it.
        const auto it = macros.find(in.substr(i + 1, j - i - 1));
        if (it == macros.end()) {
            error = "unknown macro '" + in.substr(i, j - i) + "'";
            return false;
        }
        std::string inner;
        if (!ExpandMacros(it->second, macros, inner, error, depth + 1)) return false;
        out += ' ' + inner;  // no trailing space: "$k8" gives the macro's last note a length
        i = j;
    }
    return true;
}

// "@v1 = { 15 12 | 10 8 }" stores the values 15, 12, 10, 8 with loopFrom 2. Values, bar and
// closing brace are read as words, so they need blanks between them.
bool ParseEnvelope(const std::string& line, MmlSong& song, std::string& error) {
    // @vN = { a b c | d e }
    std::istringstream in(line.substr(2));
    int n = -1;
    char eq = 0, brace = 0;
    if (!(in >> n >> eq >> brace) || n < 1 || n > 63 || eq != '=' || brace != '{') {
        error = "bad envelope line: " + line;
        return false;
    }
    MmlEnvelope env;
    std::string tok;
    bool closed = false;
    while (in >> tok) {
        if (tok == "}") { closed = true; break; }
        if (tok == "|") { env.loopFrom = static_cast<int>(env.values.size()); continue; }
        int v = -1;
        // stoi throws on a word that is no number or too large a one; -1 sends both to the range
        // error below.
        try { v = std::stoi(tok); } catch (...) { v = -1; }
        if (v < 0 || v > 15) {
            error = "envelope values are 0..15: " + line;
            return false;
        }
        env.values.push_back(v);
    }
    // A bar right before the closing brace is refused, as it would leave no value to loop over.
    if (!closed || env.values.empty() || env.loopFrom == static_cast<int>(env.values.size())) {
        error = "bad envelope line: " + line;
        return false;
    }
    // Numbers skipped on the way stay empty, which "@v" treats as undefined. Defining a number
    // twice keeps the later one.
    if (song.envelopes.size() <= static_cast<size_t>(n)) song.envelopes.resize(n + 1);
    song.envelopes[n] = env;
    return true;
}
}  // namespace

bool ParseMml(const std::string& text, MmlSong& song, std::string& error) {
    song = MmlSong();
    // Entry 0 always exists and stays empty, since ParseEnvelope takes numbers from 1 up.
    song.envelopes.resize(1);
    std::string channelText[kChannels];
    std::map<std::string, std::string> macros;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        const size_t semi = line.find(';');
        // A ';' starts a comment that runs to the end of the line, on every kind of line.
        if (semi != std::string::npos) line.resize(semi);
        size_t p = 0;
        while (p < line.size() && std::isspace(static_cast<unsigned char>(line[p]))) ++p;
        if (p == line.size()) continue;
        line = line.substr(p);
        if (line.rfind("@v", 0) == 0 && line.find('=') != std::string::npos) {
            if (!ParseEnvelope(line, song, error)) {
                error = "line " + std::to_string(lineNo) + ": " + error;
                return false;
            }
            continue;
        }
        if (line[0] == '$') {
            const size_t eq = line.find('=');
            size_t end = 1;
            while (end < line.size() && IsNameChar(line[end])) ++end;
            // Only blanks may stand between the name and the '=', so a digit in a macro name is
            // refused here.
            if (eq == std::string::npos || end == 1 || line.find_first_not_of(" \t", end) != eq) {
                error = "line " + std::to_string(lineNo) + ": expected $name = text";
                return false;
            }
            macros[line.substr(1, end - 1)] = line.substr(eq + 1);
            continue;
        }
        size_t q = 0;
        bool any = false;
        bool to[kChannels] = {};
        // "AB o4 c" gives the same text to channels A and B; a blank must follow the letters.
        while (q < line.size() && line[q] >= 'A' && line[q] <= 'D') {
            to[line[q] - 'A'] = true;
            any = true;
            ++q;
        }
        if (!any || (q < line.size() && !std::isspace(static_cast<unsigned char>(line[q])))) {
            error = "line " + std::to_string(lineNo) + ": expected channel letters A-D";
            return false;
        }
        // Lines of a channel are joined in the order they appear, so a repeat may open on one line
        // and close on a later one. Line numbers are lost here, which is why later errors name the
        // channel.
        for (int c = 0; c < kChannels; ++c)
            if (to[c]) channelText[c] += line.substr(q) + "\n";
    }
    bool tempoSet = false;
    int64_t ticks = -1;
    for (int c = 0; c < kChannels; ++c) {
        std::string withMacros, expanded;
        // Macros go first because their text may itself contain repeats.
        if (!ExpandMacros(channelText[c], macros, withMacros, error) ||
            !ExpandRepeats(withMacros, expanded, error)) {
            error = std::string("channel ") + char('A' + c) + ": " + error;
            return false;
        }
        ChannelParser parser(expanded, song, song.channels[c], tempoSet);
        parser.isNoise_ = c == kNoise;
        if (!parser.Run(error)) {
            error = std::string("channel ") + char('A' + c) + ": " + error;
            return false;
        }
        if (parser.Ticks() == 0) continue;  // an unused channel is silent
        // The whole file loops, so a shorter channel would drift against the others on the next
        // round.
        if (ticks >= 0 && parser.Ticks() != ticks) {
            error = std::string("channel ") + char('A' + c) + " lasts " + std::to_string(parser.Ticks()) +
                    " ticks, the others " + std::to_string(ticks);
            return false;
        }
        ticks = parser.Ticks();
    }
    // ticks is still -1 when no channel has any length.
    if (ticks <= 0) {
        error = "no notes";
        return false;
    }
    song.ticks = ticks;
    return true;
}
