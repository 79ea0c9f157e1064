/*
 * Feeds the buttons of pads 0 to lastPad to the entry under the cursor, update by update, and
 * kills the menu when a handler answers 1. The cursor itself steps inside Hold, on player 1's
 * presses, and passes over disabled entries. Draw lists the labels in the order given and marks
 * the current one by colour.
 */
#include "menu/menu_proc.h"

#include "platform/player_input.h"
#include "platform/sound.h"
#include "platform/sound_names.h"
#include "platform/text_queue.h"

MenuProc::MenuProc(MenuItem* const* list, Proc* ownerProc, bool suspendParent, int pads)
    : Proc(ownerProc, suspendParent),
      owner(ownerProc),
      lastPad(pads),
      normalColour(ColorOf(0)),
      selectedColour(ColorOf(5)) {
    for (MenuItem* const* item = list; item && *item; ++item) items.push_back(*item);
    itemCount = static_cast<int>(items.size());
    // Entries share 200 units of height: six sit 40 apart, from y 300 to 500. One entry alone
    // would divide by zero.
    spacing = itemCount > 1 ? 200 / (itemCount - 1) : 200;
    cursor.Setup(0, itemCount > 0 ? itemCount - 1 : 0, true);
    cursor.Set(0);
    SkipDisabled(1);
}

void MenuProc::SkipDisabled(int direction) {
    if (itemCount == 0) return;
    // At most one lap: a menu whose entries are all disabled keeps its cursor.
    for (int tries = 0; tries < itemCount && !Current()->IsEnabled(); ++tries) cursor.Add(direction);
}

void MenuProc::Update() {
    cursorMoved = false;
    // The first update reads no buttons, so the press that opened the menu cannot also choose from
    // it.
    if (frames > 0 && itemCount > 0) {
        for (int pad = 0; pad <= lastPad; ++pad) {
            const PlayerInput& input = InputOf(pad);
            uint16_t pressed = input.Pressed();
            // Kill does not end the loop: the other handlers and pads still run this frame, so
            // entries must check for a dead menu themselves.
            if (HasJump(pressed) && Decide() == 1) Kill();
            if (HasShot(pressed) && Cancel() == 1) Kill();
            if (HasAnyButton(pressed) && Button() == 1) Kill();
            if (HasAnyPadButton(input.RawNewPress()) && RawButton() == 1) Kill();
            if (HasAnyDirection(input.Held())) Hold();
        }
    }
    ++frames;
}

void MenuProc::Draw() {
    for (int i = 0; i < itemCount; ++i)
        QueueText(items[static_cast<size_t>(i)]->Label(), x, y0 + i * spacing, 255, 0,
                  i == cursor.Get() ? selectedColour : normalColour, ColorOf(1));
}

int MenuProc::Decide() { return Current()->OnDecide(this, owner); }
int MenuProc::Cancel() { return Current()->OnCancel(this, owner); }
int MenuProc::Button() { return Current()->OnButton(this, owner); }
int MenuProc::RawButton() { return Current()->OnRawButton(this, owner); }

int MenuProc::Hold() {
    // Hold runs once for every pad that holds a direction, but one press is one step.
    if (!locked && !cursorMoved) {
        // Another pad's direction brings us here too, but the step comes from pad 0 alone.
        uint16_t pressed = InputOf(0).Pressed();
        int d = HasDown(pressed) ? 1 : (HasUp(pressed) ? -1 : 0);
        if (d != 0) {
            cursorMoved = true;
            int before = cursor.Get();
            cursor.Add(d);
            SkipDisabled(d);
            if (cursor.Get() != before) RequestSe(kSeCursorMove);
        }
    }
    return Current()->OnHold(this, owner);
}

MenuProc* CreateMenu(MenuItem* const* items, Proc* owner, bool suspendParent, int lastPad) {
    return CreateProc<MenuProc>(items, owner, suspendParent, lastPad);
}
