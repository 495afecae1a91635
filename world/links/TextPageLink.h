#pragma once
// Whether a typed text page shows: while one does, the world stands still and the
// game clock does not move. The text pages sit in a layer above and install
// themselves on the game.

#include <string>

class CTextPageLink
{
public:
    virtual ~CTextPageLink() = default;
    virtual bool IsAnyPageShowing() const = 0;
    // Once a frame after the controls' poll: every showing page types, completes or
    // turns.
    virtual void Update() = 0;
    // The pilot's name, shown where a page says "[p_name]".
    virtual void SetPilotName(const std::u16string& name) = 0;
};
