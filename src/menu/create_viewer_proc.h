#pragma once
#include <memory>

#include "frame/proc.h"

class MenuProc;
class Player;

// The motion viewer: players on world 1's terrain, driven by player 1's keys.
// Its one-entry menu stays open the whole time ("ロード" adds a player; Shot
// with Pause held leaves), so the players move from the viewer's Settle.
class CreateViewerProc : public Proc {
public:
    static constexpr int kMaxActors = 1024;

    CreateViewerProc();  // empty: Setup opens the menu once the viewer is registered
    ~CreateViewerProc() override;
    void Setup() override;
    void Update() override;
    void Settle() override;
    void Draw() override;

    // Adds a player (player 0); false once the viewer is full.
    bool Load(int character = 0);
    // What the menu's direction hold asks of the newest player.
    void HoldNewest();
    int ActorCount() const { return actorCount; }
    Player* ActorAt(int i) const;
    MenuProc* Menu() const { return menu; }

private:
    MenuProc* menu = nullptr;
    std::unique_ptr<Player> actors[kMaxActors];
    int actorCount = 0;
};

// The scene factory's way in; nullptr when no process slot is free.
Proc* CreateViewer();
