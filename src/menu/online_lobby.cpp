/*
 * Keeps the online screen's phase and turns keys and buttons into requests that wait in one slot
 * until TakeRequest collects them. SetKeys stores the newest keyboard snapshot, and Update
 * compares it with the one before to find keys that have just gone down. Answers come back through
 * Listening, Fail and Connected, which change what is drawn. The slot holds one request, so a
 * newer one replaces an older one not yet taken.
 */
#include "menu/online_lobby.h"

#include <cstdio>
#include <cstring>

#include "platform/keyboard.h"
#include "platform/player_input.h"
#include "platform/sound.h"
#include "platform/sound_names.h"
#include "platform/text_queue.h"

namespace {

constexpr int kShiftLeft = 42, kShiftRight = 54, kPadEnter = 156;

// The longest piece of a notice on one line (the queue takes 79 bytes a text).
constexpr size_t kNoticeLine = 66;

}  // namespace

OnlineLobby& Lobby() {
    static OnlineLobby lobby;
    return lobby;
}

void OnlineLobby::SetShown(bool on) {
    if (shown == on) return;
    shown = on;
    if (on) {
        phase = kChoosing;
        // Keys already down as the screen opens count as seen, so the next Update does not take
        // them for new presses.
        std::memcpy(seen, latest, sizeof seen);
    } else if (phase != kChoosing) {
        // Leaving the screen while waiting ends the wait.
        request = OnlineRequest{OnlineRequest::kCancel, {}, 0};
        // The cancel is left even after typing, where no host or join has begun, so whoever takes
        // it must accept one with nothing to end.
        phase = kChoosing;
    }
}

void OnlineLobby::Host(int startPoint) {
    phase = kHosting;
    port = 0;
    addresses.clear();
    request = OnlineRequest{OnlineRequest::kHost, {}, startPoint};
    std::memcpy(seen, latest, sizeof seen);
}

void OnlineLobby::Type() {
    phase = kTyping;
    // The key that chose the entry is not the first letter.
    std::memcpy(seen, latest, sizeof seen);
}

void OnlineLobby::Back() {
    if (phase == kHosting || phase == kConnecting) request = OnlineRequest{OnlineRequest::kCancel, {}, 0};
    phase = kChoosing;
    // Keeps Busy true until the next Update, so the same Shot press does not also cancel the menu.
    wentBack = true;
    RequestSe(kSeCancel);
}

// Key numbers run on from left to right along a row, so the offset from the row's first key picks
// the character: key 18 is 'e', key 11 is '0'. Letters come out in lower case with shift or
// without.
char OnlineLobby::CharOfKey(int key, bool shift) {
    static const char kRowDigits[] = "1234567890";
    static const char kRowQ[] = "qwertyuiop";
    static const char kRowA[] = "asdfghjkl";
    static const char kRowZ[] = "zxcvbnm";
    if (key >= 2 && key <= 11) return kRowDigits[key - 2];
    if (key >= 16 && key <= 25) return kRowQ[key - 16];
    if (key >= 30 && key <= 38) return kRowA[key - 30];
    if (key >= 44 && key <= 50) return kRowZ[key - 44];
    switch (key) {
        case 12: return shift ? 0 : '-';
        case 26: return '[';
        case 27: return ']';
        case 39: return ':';  // with or without shift: the port's colon
        case 52: return '.';
        case 83: return '.';   // the pad's
        case 71: return '7';
        case 72: return '8';
        case 73: return '9';
        case 75: return '4';
        case 76: return '5';
        case 77: return '6';
        case 79: return '1';
        case 80: return '2';
        case 81: return '3';
        case 82: return '0';
        default: return 0;
    }
}

void OnlineLobby::TypeKey(int key, bool shift) {
    if (key == Keyboard::kBackspace) {
        if (!typed.empty()) typed.pop_back();
        return;
    }
    char c = CharOfKey(key, shift);
    if (c && static_cast<int>(typed.size()) < kMaxAddress) typed.push_back(c);
}

bool OnlineLobby::Update() {
    wentBack = false;
    bool fresh[256];
    // A key is fresh on the one frame it goes down. This must run before seen is overwritten, or
    // nothing would ever be fresh.
    for (int k = 0; k < 256; ++k) fresh[k] = latest[k] && !seen[k];
    std::memcpy(seen, latest, sizeof seen);
    if (!latest[Keyboard::kEscape]) escapeHeld = false;
    const bool escape = fresh[Keyboard::kEscape];
    if (escape) escapeHeld = true;
    // A pad's Shot or Jump: the same buttons without the keys that type (X, C,
    // Backspace, Enter are player 1's keys too).
    const PlayerInput& in = InputOf(0);
    const uint16_t pressed = in.Pressed();
    const bool padBack = HasShot(pressed) && !latest[Keyboard::kX] && !latest[Keyboard::kBackspace];
    const bool padGo = HasJump(pressed) && !latest[Keyboard::kC] && !latest[Keyboard::kEnter];

    bool toTitle = wantsTitle;
    wantsTitle = false;
    switch (phase) {
        case kChoosing:
            // Shot is missing here because the entries' own OnCancel handles it in this phase.
            if (escape) {
                RequestSe(kSeCancel);
                toTitle = true;
            }
            break;
        case kHosting:
        case kConnecting:
            // Nothing is typed while waiting, so X and Backspace, which padBack leaves out, count
            // as Shot here.
            if (escape || padBack || HasShot(in.Pressed())) Back();
            break;
        case kTyping: {
            if (escape || padBack) {
                Back();
                break;
            }
            if (fresh[Keyboard::kEnter] || fresh[kPadEnter] || padGo) {
                if (typed.empty()) break;
                request = OnlineRequest{OnlineRequest::kJoin, typed, 0};
                phase = kConnecting;
                wentBack = true;  // this Enter is not the menu's
                RequestSe(kSeDecide);
                break;
            }
            const bool shift = latest[kShiftLeft] || latest[kShiftRight];
            // Keys that go down on the same frame are added in order of key number, not of touch.
            for (int k = 0; k < 256; ++k)
                if (fresh[k]) TypeKey(k, shift);
            break;
        }
    }
    return toTitle;
}

void OnlineLobby::Step() {
    if (noticeLeft > 0 && --noticeLeft == 0) notice.clear();
}

void OnlineLobby::SetKeys(const uint8_t keys[256]) { std::memcpy(latest, keys, sizeof latest); }

OnlineRequest OnlineLobby::TakeRequest() {
    OnlineRequest r = request;
    // Emptied so that each request is handed over once; until the next one, callers get kNone.
    request = OnlineRequest{};
    return r;
}

void OnlineLobby::Listening(uint16_t p, const std::vector<std::string>& list) {
    port = p;
    addresses = list;
}

void OnlineLobby::Fail(const std::string& text) {
    notice = text;
    noticeLeft = kNoticeFrames;
    if (phase != kChoosing) phase = kChoosing;
    wantsTitle = true;
}

void OnlineLobby::Connected() {
    // Choosing is the one phase SetShown can close without leaving a cancel, so the connection
    // just made is not called off when the title goes away.
    phase = kChoosing;
    notice.clear();
    noticeLeft = 0;
}

void OnlineLobby::Draw(int frame) const {
    const int white = ColorOf(0), blue = ColorOf(6), grey = ColorOf(8), navy = ColorOf(9);
    char text[128];
    const char* dots[4] = {"", "・", "・・", "・・・"};
    const char* wait = dots[(frame / 20) % 4];
    QueueText("オンラインであそぶ", 400, 60, 255, 2, white, blue);
    switch (phase) {
        case kChoosing:
            QueueText("ホストになる：このマシンで　あいてを　まつ", 400, 120, 255, 2, white, navy);
            QueueText("ホストにつなぐ：ホストの　アドレスを　いれる", 400, 150, 255, 2, white, navy);
            QueueText("ふたりとも　1P のキーか　パッドで　あそびます", 400, 200, 255, 2, grey, navy);
            break;
        case kHosting:
            std::snprintf(text, sizeof text, "あいてを　まっています%s", wait);
            QueueText(text, 400, 110, 255, 2, white, blue);
            if (port) {
                std::snprintf(text, sizeof text, "UDP ポート　%u", static_cast<unsigned>(port));
                QueueText(text, 400, 145, 255, 2, white, navy);
            }
            QueueText("このマシンのアドレス", 400, 180, 255, 2, white, navy);
            // Three rows, at 205, 227 and 249, are what fits above the hint at 272.
            for (size_t i = 0; i < addresses.size() && i < 3; ++i)
                QueueText(addresses[i].c_str(), 400, 205 + 22 * static_cast<int>(i), 255, 2, white, navy);
            if (addresses.empty()) QueueText("（みつかりません）", 400, 205, 255, 2, grey, navy);
            QueueText("Esc か　ショットで　もどる", 400, 272, 255, 2, grey, navy);
            break;
        case kTyping:
            QueueText("ホストの　アドレス（:ポート）を　いれてください", 400, 110, 255, 2, white, navy);
            std::snprintf(text, sizeof text, "%s%s", typed.c_str(), (frame / 30) % 2 ? "_" : "　");
            QueueText(text, 400, 160, 255, 2, white, blue);
            QueueText("Enter で　つなぐ　　Backspace で　けす　　Esc で　もどる", 400, 220, 255, 2, grey, navy);
            break;
        case kConnecting:
            std::snprintf(text, sizeof text, "つないでいます%s", wait);
            QueueText(text, 400, 110, 255, 2, white, blue);
            QueueText(typed.c_str(), 400, 160, 255, 2, white, navy);
            QueueText("Esc か　ショットで　やめる", 400, 220, 255, 2, grey, navy);
            break;
    }
}

void OnlineLobby::DrawNotice() const {
    if (notice.empty()) return;
    // Full strength until the last 60 frames, then a straight fade: 30 left gives 127.
    const int alpha = noticeLeft < 60 ? noticeLeft * 255 / 60 : 255;
    // Cut at spaces into lines the text queue takes.
    std::string rest = notice;
    int y = 236;  // between the logo and the menu, over the sky
    for (int line = 0; line < 3 && !rest.empty(); ++line, y += 24) {
        size_t cut = rest.size();
        if (cut > kNoticeLine) {
            // A space at position 66 itself still leaves a piece of 66 bytes. Without a space, or
            // with one just at the front, the cut falls at 66 regardless, so each pass uses up
            // some text: 150 bytes without spaces draw as 66, 66 and 18.
            cut = rest.rfind(' ', kNoticeLine);
            if (cut == std::string::npos || cut == 0) cut = kNoticeLine;
        }
        QueueBoldText(rest.substr(0, cut).c_str(), 400, y, alpha, 2, ColorOf(0), ColorOf(2));
        // The space at the cut is dropped, so the next line does not begin with it. Text left
        // after three lines is not drawn.
        rest = cut < rest.size() ? rest.substr(cut + (rest[cut] == ' ' ? 1 : 0)) : std::string();
    }
}
