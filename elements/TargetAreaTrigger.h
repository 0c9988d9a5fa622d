#pragma once

#include "engine/String.h"

// One message a trigger area sends when the player's crossing matches its type.
struct TargetAreaTrigger {
    enum Type { ENTER, LEAVE, INSIDE, OUTSIDE };

    int type = ENTER;
    String message;
    String messageData;
    // Comma-separated element names, "me" for the area itself; empty sends to every listener.
    String recipient;
};
