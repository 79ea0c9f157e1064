#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the title's online screen asks of the layer above it, which owns the
// network (this folder may not reach it).
struct OnlineRequest {
    enum Kind { kNone, kHost, kJoin, kCancel };
    Kind kind = kNone;
    std::string address;  // kJoin: as typed, ADDRESS[:PORT]
    int startPoint = 0;   // kHost: where the title's start-point selector stood
};

// The state behind the title's online screen: choosing host or join, waiting
// as host (the port and this machine's addresses on show), typing the host's
// address, connecting; and a notice for the title when something failed.
// It reads the keyboard snapshot the main loop took (typing is not part of
// the simulation: an online game starts from a fresh state on both sides).
class OnlineLobby {
public:
    enum Phase { kChoosing, kHosting, kTyping, kConnecting };
    static constexpr int kMaxAddress = 60;
    static constexpr int kNoticeFrames = 600;

    // The screen opens or closes (the title tells it every frame it shows).
    void SetShown(bool shown);
    bool Shown() const { return shown; }
    // The entries: start waiting as host, or start typing the host's address.
    void Host(int startPoint);
    void Type();

    // One frame of the screen: Escape and the pads' Shot go back, typing in
    // the typing phase. True when the screen should go back to the title.
    bool Update();
    // Every frame of the title: the notice fades with time.
    void Step();
    void Draw(int frame) const;
    void DrawNotice() const;

    Phase CurrentPhase() const { return phase; }
    // The entries leave the buttons alone while the screen waits or takes
    // typing, and on the frame it went back.
    bool Busy() const { return phase != kChoosing || wentBack; }
    const std::string& Typed() const { return typed; }
    // Escape belongs to this screen (and stays so until it is let go).
    bool TakesEscape() const { return shown || escapeHeld; }

    // The layer above: the keyboard at the end of each frame; the request of
    // this frame; where the host listens; a failure (said on the title).
    void SetKeys(const uint8_t keys[256]);
    OnlineRequest TakeRequest();
    void Listening(uint16_t port, const std::vector<std::string>& addresses);
    void Fail(const std::string& text);
    void Connected();
    // An online game is being played: the title offers no online entry then.
    void SetPlaying(bool on) { playing = on; }
    bool Playing() const { return playing; }
    const std::string& Notice() const { return notice; }

    // One key press in the typing phase (PC key number; shift held or not).
    void TypeKey(int key, bool shift);
    // The text a key adds, 0 for none.
    static char CharOfKey(int key, bool shift);

private:
    void Back();

    Phase phase = kChoosing;
    bool shown = false;
    bool playing = false;
    bool escapeHeld = false;
    bool wantsTitle = false;
    bool wentBack = false;
    std::string typed;
    OnlineRequest request;
    uint16_t port = 0;
    std::vector<std::string> addresses;
    std::string notice;
    int noticeLeft = 0;
    uint8_t latest[256] = {};
    uint8_t seen[256] = {};
};

// The one lobby of the game.
OnlineLobby& Lobby();
