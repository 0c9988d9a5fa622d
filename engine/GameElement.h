#pragma once

#include "engine/MessageListener.h"
#include "engine/RenderObject.h"

// Base of the objects a level places: enable and visibility flags, run-time status flags for savegames,
// a group that "activate group" switches on, and a display distance.
class GameElement : public RenderObject, public MessageListener
{
public:
    // Bits of flags (and of statusFlags, which also carries the run-time bits).
    enum Flag { ENABLED = 1, VISIBLE = 2, DESTROYED = 4, SPAWNED = 0x8000 };

    // Lists "Enabled", "Visible", "group" and "displayDistance"; after a read, Reset applies them.
    void Serialize(Serializer* serializer, const char* name) override;

    // Other code refers to these by their position after RenderObject's: keep the order.
    // Returns to the start state: statusFlags := flags.
    virtual void Reset();
    // Whether the current camera is within the display distance (or the view distance) times the factor.
    virtual bool IsInDisplayRange(float factor);
    // The run-time state for savegames; subclasses append their own section after this one.
    virtual void SerializeState(Serializer* serializer, const char* name);

    // "activate group" with a text that starts with this element's group enables and shows it for this run: the
    // status flags change, so a Reset switches the group off again.
    intptr_t OnMessage(int message, const void* data) override;

    int GetFlags() const { return flags; }
    void SetFlags(int newFlags) { flags = newFlags; }
    int GetStatusFlags() const { return statusFlags; }
    void SetStatusFlags(int newStatusFlags) { statusFlags = newStatusFlags; }
    int GetGroup() const { return group; }
    void SetGroup(int newGroup) { group = newGroup; }
    int GetDisplayDistance() const { return displayDistance; }
    void SetDisplayDistance(int distance) { displayDistance = distance; }

protected:
    int flags = ENABLED | VISIBLE;
    int statusFlags = ENABLED | VISIBLE;
    int group = 0;
    // World units; 0 stands for the options' view distance.
    int displayDistance = 0;
};
