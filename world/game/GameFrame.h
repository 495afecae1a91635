#pragma once
// One frame of the game, in the one order the game, the tests' harnesses and the
// benchmarks share: the devices, the GUI, the game flow, the controls, the text pages,
// the world (camera and HUD by the flow's mode), the drawing, the frame's end.
//
// The steps that belong to whoever runs the frame (the shell's quit flag, console key,
// screenshots, frame limit and traces; a harness's frame count) come from its host.

class CGame;

// The points between the frame's stages, in the order a frame passes them (a front-end
// frame has nothing between Effects and Overlays).
enum class EFrameStage
{
    Flow,     // the game flow's update begins
    World,    // the controls, the text pages and the world begin
    Sprites,  // the scene begins: the sprite planes
    Effects,  // the effects move and draw their beams
    Overlays, // the HUD or the front end, then the flow's texts
    Done,     // the scene is over
};

class CFrameHost
{
public:
    virtual ~CFrameHost() = default;
    // Asked first: true ends the run before the frame.
    virtual bool IsQuitting() const { return false; }
    // The process's own care at the frame's start (the floating-point control word).
    virtual void PrepareFrame() {}
    // Just before the GUI's step (the console key).
    virtual void BeforeGui() {}
    // Just after it (the screenshot key).
    virtual void AfterGui() {}
    // After the game flow's update: true ends the run there (flowQuits: the flow asked
    // to quit).
    virtual bool EndsRun(bool flowQuits)
    {
        (void)flowQuits;
        return false;
    }
    // Whether the frame draws its scene; without it the sprite bank still takes the
    // camera's scroll and the effects still move (a test that draws by itself).
    virtual bool DrawsScene() const { return true; }
    // The scene is drawn; the game's frame end follows.
    virtual void FinishFrame() {}
    // Each stage as the frame reaches it, for measuring.
    virtual void MarkStage(EFrameStage) {}
};

// Runs one frame on the process's renderer, input, audio, GUI and sprite bank (each
// step skipped where its singleton is missing). False when the host ended the run.
bool RunGameFrame(CGame& game, CFrameHost& host);
