#pragma once
#include <cstddef>
#include <vector>

#include "actor/ut/simple_value.h"
#include "frame/proc.h"
#include "menu/menu_item.h"

// A vertical list of entries with a cursor moved by player 1's pad; each press
// goes to the entry under the cursor. A handler returning 1 closes the menu.
class MenuProc : public Proc {
public:
    // items: a null-terminated list. lastPad: pads 0..lastPad are read.
    MenuProc(MenuItem* const* items, Proc* owner, bool suspendParent, int lastPad);
    Proc* CloneForSnapshot() const override { return new MenuProc(*this); }
    void RelinkForSnapshot(const ProcRemap& remap) override { owner = remap(owner); }

    void Update() override;
    void Draw() override;

    virtual int Decide();
    virtual int Cancel();
    virtual int Button();
    virtual int RawButton();
    virtual int Hold();

    int CursorIndex() const { return cursor.Get(); }
    void SetCursor(int index) { cursor.Set(index); }
    void MoveCursor(int delta) { cursor.Add(delta); }
    void Lock(bool on) { locked = on; }
    int CurrentItemY() const { return cursor.Get() * spacing + y0; }
    int Y0() const { return y0; }
    int Spacing() const { return spacing; }
    int ItemCount() const { return itemCount; }
    MenuItem* ItemAt(int i) const { return items[static_cast<size_t>(i)]; }
    Proc* Owner() const { return owner; }

private:
    MenuItem* Current() const { return items[static_cast<size_t>(cursor.Get())]; }
    void SkipDisabled(int direction);

    Proc* owner;
    std::vector<MenuItem*> items;
    int itemCount = 0;
    int frames = 0;
    int lastPad = 0;
    int y0 = 300;
    int x = 150;
    int spacing = 200;
    int normalColour;
    int selectedColour;
    UT::SimpleValue cursor;
    bool locked = false;
    bool cursorMoved = false;  // this update already stepped the cursor
};

// Opens a menu as a child of owner; nullptr when no process slot is free.
MenuProc* CreateMenu(MenuItem* const* items, Proc* owner, bool suspendParent, int lastPad);
