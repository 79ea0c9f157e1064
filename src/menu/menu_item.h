#pragma once

class MenuProc;
class Proc;

// One entry of a menu. Items are static objects, one per entry, that live for
// the whole program; their handlers return 1 to close the menu, 0 to keep it.
class MenuItem {
public:
    MenuItem() = default;
    virtual ~MenuItem() = default;

    virtual const char* Label() { return "Error"; }
    virtual int OnDecide(MenuProc*, Proc*) { return 0; }     // Jump pressed
    virtual int OnCancel(MenuProc*, Proc*) { return 0; }     // Shot pressed
    virtual int OnButton(MenuProc*, Proc*) { return 0; }     // any button pressed
    virtual int OnRawButton(MenuProc*, Proc*) { return 0; }  // a new raw pad button
    virtual int OnHold(MenuProc*, Proc*) { return 0; }       // a direction held
    virtual bool IsEnabled() { return enabled; }

    bool enabled = true;
};
