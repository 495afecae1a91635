#pragma once
// The pilot's hands: the keys it wants down in the coming frame, turned into key
// presses and releases posted to the game window between two frames, as a player's
// keyboard (or TESSAVAR_SCRIPT) posts them. Every press and release is also written
// as a line of TESSAVAR_SCRIPT, so that the plain game replays the pilot's run.

#include <cstdint>
#include <cstdio>
#include <string>

enum EPilotKey : int
{
    PILOT_KEY_UP,     // thrust; up in the menus
    PILOT_KEY_DOWN,   // reverse; down in the menus
    PILOT_KEY_LEFT,   // turn left
    PILOT_KEY_RIGHT,  // turn right
    PILOT_KEY_FIRE_1, // Q: weapon group 1; select in the menus
    PILOT_KEY_FIRE_2, // W: weapon group 2; back in the menus
    PILOT_KEY_BEAM,   // E: the gravity beam
    PILOT_KEY_CALL,   // R: call the station
    PILOT_KEY_RETURN, // select; turns a text page
    PILOT_KEY_ESCAPE,
    PILOT_KEY_DELETE,
    PILOT_KEY_COUNT,
};

class CPilotKeys
{
public:
    // Finds the keys' codes; false when one has none.
    bool Init();
    // The key is down in the coming frame (and stays down while asked each frame).
    void Hold(EPilotKey key);
    // A press: the key goes down in the coming frame and up in the next (a key that
    // is down goes up first and down a frame later).
    void Tap(EPilotKey key);
    // The text is typed in the coming frame.
    void Type(const std::string& text);
    // A click of the left button at a point of the virtual screen (640 x 480): the
    // pointer moves there and the button goes down in the coming frame, up in the next.
    void Click(float x, float y);
    // Lets every key go.
    void ReleaseAll();
    bool IsDown(EPilotKey key) const { return m_down[key]; }
    // Posts what changed since the last frame for the frame to come, and forgets
    // this frame's wishes.
    void Post(uint32_t frame);
    // Each posted input as a script line (null: none).
    void SetRecord(std::FILE* record) { m_record = record; }

private:
    void Send(uint32_t frame, EPilotKey key, bool down);
    void SendPointer(uint32_t frame, int kind);

    int m_codes[PILOT_KEY_COUNT] = {};
    bool m_down[PILOT_KEY_COUNT] = {};
    bool m_wanted[PILOT_KEY_COUNT] = {};
    bool m_tapAgain[PILOT_KEY_COUNT] = {}; // a tap on a key that was down: down next frame
    std::string m_text;
    bool m_click = false;           // a click to start in the coming frame
    bool m_clickUp = false;         // ... its release in the next
    int m_clickX = 0, m_clickY = 0; // back-buffer pixels
    std::FILE* m_record = nullptr;
};
