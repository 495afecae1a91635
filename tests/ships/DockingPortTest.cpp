/*
 * Tests CDockingPort against a running world. A CShipWorldHarness runs frames, an owner
 * CDockableObject stands at (2000, 2000), and the port is parsed from PortText using a real sprite
 * file. Step runs one world frame and then calls the port's Update with the owner, the order in
 * which the owner's move would run it. Tests queue objects with TakeObject or TakeIn and follow
 * the states, positions, sounds and effects that result. Parse builds a new port and clears
 * m_problems, so a test can reparse a variant part-way through.
 */
#include "ships/DockingPort.h"

#include "core/DefinitionProblems.h"
#include "presentation/collision/CollisionShape.h"
#include "presentation/sprites/CollisionTag.h"
#include "presentation/bodies/ObjectBody.h"
#include "presentation/animation/SpritePath.h"
#include "tests/ships/DockingFixtures.h"
#include "tests/support/presentation/sprites/RecordedEffects.h"
#include "ships/TurretGroup.h"
#include "tests/support/ships/ShipWorldHarness.h"
#include "tests/support/world/effects/EffectScene.h"
#include "world/objects/ObjectFactory.h"
#include "world/objects/ObjectSpriteOwner.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr float OWNER_X = 2000.0f;
constexpr float OWNER_Y = 2000.0f;

// Callback for TakeIn: the argument is an int that counts the calls.
void CountCall(void* argument)
{
    ++*static_cast<int*>(argument);
}

class DockingPortTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The registration must come before StartLevel and Spawn, so that OBJECT_DUMB objects are
        // CDockableObjects that FindAs can cast.
        RegisterObjectType(OBJECT_DUMB, &CreateObjectOf<CDockableObject>);
        ASSERT_TRUE(m_harness.StartLevel());
        m_owner = m_harness.Spawn(OBJECT_DUMB, OWNER_X, OWNER_Y);
        ASSERT_TRUE(Parse(Port(0.0f)));
    }

    bool Parse(const std::string& text)
    {
        // A new port on each parse means no state carries over from an earlier definition; text
        // with no block makes Parse return false.
        std::unique_ptr<CDataTree> node = ParseBlock(text);
        m_port = std::make_unique<CDockingPort>();
        m_problems.Clear();
        return node && m_port->ParseDefinition(*node, *Owner(), m_problems);
    }

    // The owner is looked up by handle on each call, so the result is null once the owner has left
    // the world.
    CDockableObject* Owner() { return m_harness.FindAs<CDockableObject>(m_owner); }
    CDockableObject* Object(int32_t handle) { return m_harness.FindAs<CDockableObject>(handle); }

    // One frame of the world, then the port's update as its owner's move runs it.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The world frame runs first and the port update after it; m_body stays null unless a
            // test loads a body.
            m_harness.RunFrame();
            if (CDockableObject* owner = Owner())
                m_port->Update(*owner, m_body.get());
        }
    }

    // The states the port passes through until it has stayed in one for 40 frames
    // (longer than any ride or door of the fixture).
    std::vector<int> StepUntilSettled(int most = 400)
    {
        // The trace starts with the current state and grows by one entry per change; the loop
        // stops after 40 unchanged frames or after `most` frames.
        std::vector<int> trace{m_port->GetState()};
        int still = 0;
        for (int i = 0; i < most && still < 40; ++i)
        {
            Step();
            if (m_port->GetState() == trace.back())
                ++still;
            else
            {
                trace.push_back(m_port->GetState());
                still = 0;
            }
        }
        return trace;
    }

    std::string Port(float pushOnExit, const std::string& extra = "", int tagCount = 1)
    {
        // The temporary sprite file gives the door a real instance, so its visibility can be
        // checked.
        return PortText("port0", pushOnExit, extra, tagCount, m_spriteFile.GetPath());
    }

    // Sprite 0 is the door on path 0, and sprite 1 is the standby light on path 2.
    CVector2D DoorPosition() { return m_port->GetAnimSet().GetSprites().GetSprite(0).GetPosition(); }

    CTestSpriteFile m_spriteFile;
    CShipWorldHarness m_harness;
    int32_t m_owner = NO_OBJECT;
    std::unique_ptr<CDockingPort> m_port;
    std::unique_ptr<CObjectBody> m_body;
    CDefinitionProblems m_problems;
};

TEST_F(DockingPortTest, StartsClosedWithTheDoorInItsClosedPose)
{
    EXPECT_EQ(m_port->GetState(), PORT_CLOSED);
    EXPECT_TRUE(m_problems.IsEmpty()) << m_problems.Describe("port");
    EXPECT_TRUE(m_port->GetAnimSet().GetSprites().GetSprite(0).IsVisible());
    // The door follows its owner while closed.
    Owner()->SetPosition(CVector2D(OWNER_X + 100.0f, OWNER_Y));
    Step();
    // The closed door stands at the start of path 0, (-16, -40) from the owner: 2100 - 16 = 2084
    // after the move.
    EXPECT_FLOAT_EQ(DoorPosition().x, OWNER_X + 100.0f - 16.0f);
    EXPECT_FLOAT_EQ(DoorPosition().y, OWNER_Y - 40.0f);
    // The entrance point is the catchment, 100 above the owner.
    EXPECT_EQ(m_port->GetEntrancePoint(*Owner()).y, OWNER_Y - 100.0f);
}

TEST_F(DockingPortTest, LaunchOpensRidesOutAndClosesWhenAsked)
{
    for (bool closeWhenDone : {false, true})
    {
        SCOPED_TRACE(closeWhenDone ? "close when done" : "stays open");
        ASSERT_TRUE(Parse(Port(0.0f)));
        const int32_t ship = m_harness.Spawn(OBJECT_DUMB, OWNER_X + 500.0f, OWNER_Y);
        // TakeObject queues the ship for launch and hides it at once.
        m_port->TakeObject(ship, closeWhenDone, nullptr, nullptr);
        EXPECT_FALSE(Object(ship)->m_visible);
        EXPECT_TRUE(m_port->Holds(ship));

        std::vector<int> trace{m_port->GetState()};
        bool seenRiding = false;
        // 120 frames leave room for opening, the ride and closing.
        for (int i = 0; i < 120; ++i)
        {
            Step();
            if (m_port->GetState() != trace.back())
                trace.push_back(m_port->GetState());
            if (m_port->GetState() == PORT_LAUNCHING && !seenRiding)
            {
                seenRiding = true;
                // Seen from the start of the ride, frozen while the path carries it.
                EXPECT_TRUE(Object(ship)->m_visible);
                EXPECT_TRUE(Object(ship)->IsFrozen());
                EXPECT_EQ(m_port->GetTransit(), ship);
                // The door has opened: it stands at the far end of its path.
                EXPECT_FLOAT_EQ(DoorPosition().x, OWNER_X + 16.0f);
            }
        }
        // After the ride the port always returns to PORT_OPEN; only with closeWhenDone does it go
        // on to close.
        const std::vector<int> expected =
            closeWhenDone ? std::vector<int>{PORT_CLOSED, PORT_OPENING, PORT_OPEN,  PORT_LAUNCHING,
                                             PORT_OPEN,   PORT_CLOSING, PORT_CLOSED}
                          : std::vector<int>{PORT_CLOSED, PORT_OPENING, PORT_OPEN, PORT_LAUNCHING, PORT_OPEN};
        EXPECT_EQ(trace, expected);
        CDockableObject* launched = Object(ship);
        EXPECT_FALSE(launched->IsFrozen());
        EXPECT_TRUE(launched->m_visible);
        EXPECT_FALSE(m_port->Holds(ship));
        EXPECT_EQ(m_port->GetTransit(), NO_OBJECT);
        // It was let go at the end of the entrance path.
        EXPECT_NEAR(launched->GetPosition().x, OWNER_X, 0.01f);
        EXPECT_NEAR(launched->GetPosition().y, OWNER_Y - 100.0f, 0.01f);
        EXPECT_FLOAT_EQ(DoorPosition().x, closeWhenDone ? OWNER_X - 16.0f : OWNER_X + 16.0f);
        // The ship is removed before the next pass spawns its own.
        m_harness.GetWorld().RemoveObject(ship);
    }
}

TEST_F(DockingPortTest, DoorsAndRidesAskForTheirOwnSounds)
{
    // The door sound is asked for in every frame that the doors move, the tractor sound
    // in every frame of a ride, and neither while the port stands open or closed.
    ASSERT_TRUE(Parse(Port(0.0f, "openCloseSfx\n{\nsfxName door.wav\n}\ntractorSfx\n{\nsfxName beam.wav\n}\n")));
    const CShipSound& door = m_port->GetOpenCloseSound();
    const CShipSound& tractor = m_port->GetTractorSound();
    EXPECT_EQ(door.GetFile(), "door.wav");
    EXPECT_EQ(tractor.GetFile(), "beam.wav");
    // Neither sfx block gives a volume, so 0.85 is the volume used when none is given.
    EXPECT_FLOAT_EQ(door.GetVolume(), 0.85f);
    EXPECT_FLOAT_EQ(tractor.GetVolume(), 0.85f);

    const int32_t ship = m_harness.Spawn(OBJECT_DUMB, OWNER_X + 500.0f, OWNER_Y);
    m_port->TakeObject(ship, true, nullptr, nullptr);
    // Sized PORT_DESTROYED + 1 so that each state up to the last has a slot.
    uint32_t framesOf[PORT_DESTROYED + 1] = {};
    uint32_t doorPlays[PORT_DESTROYED + 1] = {};
    uint32_t tractorPlays[PORT_DESTROYED + 1] = {};
    for (int i = 0; i < 120; ++i)
    {
        // Plays are counted per frame and charged to a state only when the port stays in it
        // through the frame; transition frames are left out, since their play could belong to
        // either state.
        const uint32_t doorBefore = door.GetPlayCount();
        const uint32_t tractorBefore = tractor.GetPlayCount();
        const EDockingPortState state = m_port->GetState();
        Step();
        // A frame belongs to the state the port stays in through it.
        if (m_port->GetState() != state)
            continue;
        ++framesOf[state];
        doorPlays[state] += door.GetPlayCount() - doorBefore;
        tractorPlays[state] += tractor.GetPlayCount() - tractorBefore;
    }
    // Each moving state must fill at least one whole frame; otherwise the equalities below would
    // hold as 0 = 0.
    for (EDockingPortState state : {PORT_OPENING, PORT_CLOSING, PORT_LAUNCHING})
        EXPECT_GT(framesOf[state], 0u) << state;
    EXPECT_EQ(doorPlays[PORT_OPENING], framesOf[PORT_OPENING]);
    EXPECT_EQ(doorPlays[PORT_CLOSING], framesOf[PORT_CLOSING]);
    EXPECT_EQ(tractorPlays[PORT_LAUNCHING], framesOf[PORT_LAUNCHING]);
    for (EDockingPortState state : {PORT_OPEN, PORT_CLOSED, PORT_LAUNCHING})
        EXPECT_EQ(doorPlays[state], 0u) << state;
    for (EDockingPortState state : {PORT_OPEN, PORT_CLOSED, PORT_OPENING, PORT_CLOSING})
        EXPECT_EQ(tractorPlays[state], 0u) << state;
    EXPECT_EQ(m_port->GetState(), PORT_CLOSED);
}

TEST_F(DockingPortTest, SecondQueuedObjectWaitsInsideUntilTheFirstRideEnds)
{
    const int32_t first = m_harness.Spawn(OBJECT_DUMB, OWNER_X + 300.0f, OWNER_Y);
    const int32_t second = m_harness.Spawn(OBJECT_DUMB, OWNER_X - 300.0f, OWNER_Y);
    m_port->TakeObject(first, false, nullptr, nullptr);
    m_port->TakeObject(second, false, nullptr, nullptr);
    // Both ships are in the queue before any frame runs.
    EXPECT_EQ(m_port->GetLaunchQueueLength(), 2u);

    int ridesSeen = 0;
    int32_t rider = NO_OBJECT;
    for (int i = 0; i < 120; ++i)
    {
        Step();
        // A new rider is counted each time the transit changes while the port is launching.
        if (m_port->GetState() == PORT_LAUNCHING && m_port->GetTransit() != rider)
        {
            rider = m_port->GetTransit();
            ++ridesSeen;
        }
        if (rider == first && m_port->GetState() == PORT_LAUNCHING)
        {
            // The second waits hidden at the start of the way out, the owner's middle.
            EXPECT_FALSE(Object(second)->m_visible);
            EXPECT_FLOAT_EQ(Object(second)->GetPosition().x, OWNER_X);
            EXPECT_FLOAT_EQ(Object(second)->GetPosition().y, OWNER_Y);
        }
    }
    EXPECT_EQ(ridesSeen, 2);
    // The second ship rides last and is let out at the catchment, 100 above the owner.
    EXPECT_EQ(rider, second);
    EXPECT_EQ(m_port->GetLaunchQueueLength(), 0u);
    EXPECT_TRUE(Object(second)->m_visible);
    EXPECT_NEAR(Object(second)->GetPosition().y, OWNER_Y - 100.0f, 0.01f);
}

TEST_F(DockingPortTest, PushOnExitGivesItsForceAlongTheLastSegment)
{
    struct SCase
    {
        float push;
        float forceY;
        int portMoves;
    };
    // With push 0 the port does not move the ship when the ride ends; with push 200 it moves it
    // once, with force (0, -200).
    for (const SCase& c : {SCase{0.0f, 0.0f, 0}, SCase{200.0f, -200.0f, 1}})
    {
        SCOPED_TRACE(c.push);
        ASSERT_TRUE(Parse(Port(c.push)));
        const int32_t ship = m_harness.Spawn(OBJECT_DUMB, OWNER_X, OWNER_Y);
        m_port->TakeObject(ship, false, nullptr, nullptr);
        // The port first has to open and start the ride.
        while (m_port->GetState() != PORT_LAUNCHING)
            Step();
        // Run the world alone until the ride's last frame, then watch the port's update.
        for (int i = 0; i < 200 && m_port->GetState() == PORT_LAUNCHING; ++i)
        {
            m_harness.RunFrame();
            const int movesBefore = Object(ship)->m_moves;
            m_port->Update(*Owner(), nullptr);
            if (m_port->GetState() != PORT_LAUNCHING)
            {
                // Only moves made inside Update are counted, because the world frame runs before
                // movesBefore is read.
                EXPECT_EQ(Object(ship)->m_moves - movesBefore, c.portMoves);
                if (c.portMoves)
                {
                    EXPECT_FLOAT_EQ(Object(ship)->m_lastForce.x, 0.0f);
                    EXPECT_FLOAT_EQ(Object(ship)->m_lastForce.y, c.forceY);
                }
            }
        }
        // Mass 10: 200 / 10 / 25 = 0.8 units a tick up.
        EXPECT_FLOAT_EQ(Object(ship)->GetBody().velocity.y, c.forceY / 10.0f / 25.0f);
        m_harness.GetWorld().RemoveObject(ship);
    }
}

TEST_F(DockingPortTest, TakeInCarriesTheObjectInHidesItAndCallsBack)
{
    // The ship starts near the catchment: 20 to the right of it and 10 above it.
    const int32_t ship = m_harness.Spawn(OBJECT_DUMB, OWNER_X + 20.0f, OWNER_Y - 110.0f);
    int calls = 0;
    m_port->TakeIn(ship, false, &CountCall, &calls);
    EXPECT_TRUE(m_port->Holds(ship));
    EXPECT_TRUE(Object(ship)->m_visible) << "it flies in seen";
    // The port opens, takes the ship in and stays open, because closeWhenDone is false.
    EXPECT_EQ(StepUntilSettled(), (std::vector<int>{PORT_CLOSED, PORT_OPENING, PORT_OPEN, PORT_TAKING_IN, PORT_OPEN}));
    CDockableObject* docked = Object(ship);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(docked->m_visible);
    EXPECT_TRUE(docked->IsFrozen());
    // The ship ends at the owner's middle, the start of the entrance path.
    EXPECT_NEAR(docked->GetPosition().x, OWNER_X, 0.01f);
    EXPECT_NEAR(docked->GetPosition().y, OWNER_Y, 0.01f);
    EXPECT_FALSE(m_port->Holds(ship));
    // No rider is left on the entrance path once the ship is docked.
    EXPECT_EQ(m_port->GetEntrancePath()->FindObjectRider(ship), nullptr);
}

TEST_F(DockingPortTest, ObjectsThatGoAwayAreDroppedFromQueuesAndRides)
{
    int calls = 0;
    // Queued, gone before the port has opened: dropped, never called back.
    const int32_t early = m_harness.Spawn(OBJECT_DUMB, OWNER_X, OWNER_Y - 100.0f);
    m_port->TakeIn(early, false, &CountCall, &calls);
    // The door's 32 units at 6.4 a frame take five frames, so after two the port is still opening
    // when the ship goes.
    Step(2);
    m_harness.GetWorld().RemoveObject(early);
    EXPECT_EQ(StepUntilSettled().back(), PORT_OPEN);
    EXPECT_EQ(m_port->GetTakeInQueueLength(), 0u);
    EXPECT_EQ(calls, 0);

    // Gone during its ride out: the port is open and free again.
    const int32_t riding = m_harness.Spawn(OBJECT_DUMB, OWNER_X, OWNER_Y);
    m_port->TakeObject(riding, false, nullptr, nullptr);
    Step(3);
    // The port was already open from the part above, so three frames are enough for the ride to
    // begin.
    ASSERT_EQ(m_port->GetState(), PORT_LAUNCHING);
    m_harness.GetWorld().RemoveObject(riding);
    Step(2);
    EXPECT_EQ(m_port->GetState(), PORT_OPEN);
    EXPECT_EQ(m_port->GetTransit(), NO_OBJECT);
    EXPECT_FALSE(m_port->Holds(riding));

    // A queued handle never taken twice.
    const int32_t ship = m_harness.Spawn(OBJECT_DUMB, OWNER_X, OWNER_Y - 100.0f);
    // Queuing the same handle twice leaves one entry.
    m_port->TakeIn(ship, false, nullptr, nullptr);
    m_port->TakeIn(ship, false, nullptr, nullptr);
    EXPECT_EQ(m_port->GetTakeInQueueLength(), 1u);
}

TEST_F(DockingPortTest, CloseAndOpenWaitWhileAnObjectRides)
{
    const int32_t ship = m_harness.Spawn(OBJECT_DUMB, OWNER_X, OWNER_Y);
    m_port->TakeObject(ship, false, nullptr, nullptr);
    while (m_port->GetState() != PORT_LAUNCHING)
        Step();
    // Close and Open during the ride leave the state as it is.
    m_port->Close();
    EXPECT_EQ(m_port->GetState(), PORT_LAUNCHING);
    m_port->Open();
    EXPECT_EQ(m_port->GetState(), PORT_LAUNCHING);
    // The calls made during the ride leave no mark: the port settles open, and only the Close made
    // afterwards starts closing.
    EXPECT_EQ(StepUntilSettled().back(), PORT_OPEN);
    m_port->Close();
    EXPECT_EQ(m_port->GetState(), PORT_CLOSING);
    EXPECT_EQ(StepUntilSettled().back(), PORT_CLOSED);
    // When closed, the door is back 16 to the left of the owner.
    EXPECT_FLOAT_EQ(DoorPosition().x, OWNER_X - 16.0f);
}

TEST_F(DockingPortTest, StandbyAnimationLoopsWhileOpen)
{
    m_port->Open();
    StepUntilSettled();
    ASSERT_EQ(m_port->GetState(), PORT_OPEN);
    CAnimatedSprite& light = m_port->GetAnimSet().GetSprites().GetSprite(1);
    EXPECT_TRUE(light.IsVisible());
    // The light rides one unit up again and again.
    float lowest = 0.0f, highest = -10000.0f;
    // At 25 units a second the light moves one unit a frame, so twelve frames pass both ends of
    // path 2 many times.
    for (int i = 0; i < 12; ++i)
    {
        Step();
        const float y = light.GetPosition().y - OWNER_Y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_FLOAT_EQ(highest, -30.0f);
    EXPECT_FLOAT_EQ(lowest, -31.0f);
}

TEST_F(DockingPortTest, DestroyWithEffectsHidesTheDoorHalfASecondLaterAndLetsGo)
{
    // A root circle plus a DOOR-tagged part with an extra sprite of health 10, so the port can
    // reach the owner's part that carries the door's tag.
    const std::string bodyText = "BODY\n{\nmass 100\nhealth 100\nbodySprite\n{\nspriteFile dummy\n}\n"
                                 "collision\n{\nnumObj 2\nc0\n{\ntype rootCircle\nradius 60\noffset 0, 0\n}\n"
                                 "c1\n{\ntype circle\nradius 8\noffset 0, 0\ncollisionTag DOOR\n}\n}\n"
                                 "extraSprites\n{\nnumDefs 1\ndef0\n{\nspriteFile dummy\n}\nnumSprites 1\n"
                                 "sprite0\n{\ndefIdx 0\ncollisionTag DOOR\nhealth 10\n}\n}\n}\n";
    std::unique_ptr<CDataTree> bodyNode = ParseBlock(bodyText);
    m_body = std::make_unique<CObjectBody>();
    CDefinitionProblems problems;
    ASSERT_TRUE(m_body->Load(*bodyNode, MakeSpriteOwner(*Owner()), problems)) << problems.Describe("body");
    ASSERT_TRUE(Parse(Port(0.0f, "deathEffect portBlast\n")));
    // The owner moves 2 units a tick, which the effect below takes as 50 a second (2 × 25).
    Owner()->GetBody().velocity = CVector2D(2.0f, 0.0f);

    const int32_t queued = m_harness.Spawn(OBJECT_DUMB, OWNER_X, OWNER_Y);
    m_port->TakeObject(queued, false, nullptr, nullptr);
    Step();
    // effects gathers the effect requests that are checked below.
    CRecordedEffects effects;
    const CVector2D door = DoorPosition();
    // The last argument false leaves the door shown for now; the next test varies it.
    m_port->Destroy(*Owner(), m_body.get(), true, false);
    EXPECT_EQ(m_port->GetState(), PORT_DESTROYED);
    // What it held is let go at once.
    EXPECT_TRUE(Object(queued)->m_visible);
    EXPECT_FALSE(Object(queued)->IsFrozen());
    EXPECT_EQ(m_port->GetLaunchQueueLength(), 0u);
    // One effect per door sprite, where the door stands, moving with the owner.
    ASSERT_EQ(effects.m_requests.size(), 1u);
    EXPECT_EQ(effects.m_requests[0].name, "portBlast");
    EXPECT_EQ(effects.m_requests[0].owner, m_owner);
    EXPECT_FLOAT_EQ(effects.m_requests[0].position.x, door.x);
    EXPECT_FLOAT_EQ(effects.m_requests[0].position.y, door.y);
    EXPECT_FLOAT_EQ(effects.m_requests[0].velocity.x, 50.0f);

    CAnimatedSprite& sprite = m_port->GetAnimSet().GetSprites().GetSprite(0);
    Owner()->GetBody().velocity = CVector2D();
    // Twelve 40 ms frames are 480 ms, still short of the half second; the thirteenth frame, at 520
    // ms, passes it.
    Step(12); // 480 ms
    EXPECT_TRUE(sprite.IsVisible());
    EXPECT_EQ(m_body->GetPart(0).m_health, 10);
    Step(1); // 520 ms
    EXPECT_FALSE(sprite.IsVisible());
    EXPECT_EQ(m_body->GetPart(0).m_health, 0) << "the owner's part of the door's tag goes with it";
    // A destroyed port takes nothing.
    m_port->TakeObject(queued, false, nullptr, nullptr);
    EXPECT_EQ(m_port->GetLaunchQueueLength(), 0u);
}

TEST_F(DockingPortTest, DestroyWithoutEffectHidesNowOnlyWhenAsked)
{
    for (bool hideNow : {false, true})
    {
        ASSERT_TRUE(Parse(Port(0.0f)));
        CRecordedEffects effects;
        // This port has no deathEffect, so no effect is asked for; after 20 frames (800 ms) the
        // door is hidden only if hideNow was passed.
        m_port->Destroy(*Owner(), nullptr, true, hideNow);
        Step(20);
        EXPECT_EQ(m_port->GetAnimSet().GetSprites().GetSprite(0).IsVisible(), !hideNow);
        EXPECT_TRUE(effects.m_requests.empty());
    }
}

TEST_F(DockingPortTest, HitOnPortMatchesTheSpritesTags)
{
    struct SCase
    {
        int tagCount;
        const char* hitTag;
        bool onPort;
    };
    // With one tag only the exact "DOOR" counts. With three, "0000" and "2000" count, while "3000"
    // and the "D000" form itself do not. An empty tag never counts.
    const SCase cases[] = {
        {1, "DOOR", true},  {1, "DOOX", false}, {3, "0000", true}, {3, "2000", true},
        {3, "3000", false}, {3, "D000", false}, {1, "", false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.hitTag) + " of " + std::to_string(c.tagCount));
        ASSERT_TRUE(Parse(Port(0.0f, "", c.tagCount)));
        // The owner's chain: a bounding root and a small tagged shape that the shot hits.
        CollisionChain chain(new CCollisionCircle(60.0f, true));
        CollisionChain part(new CCollisionCircle(8.0f, false));
        // The tagged part sits at (0, -40), the closed door's place, and the shot is placed on the
        // same point.
        part->SetOffset(CVector2D(0.0f, -40.0f));
        part->SetTag(PackCollisionTag(c.hitTag));
        chain->Append(std::move(part));
        chain->SetPosition(Owner()->GetPosition());
        CCollisionCircle shot(3.0f, false);
        shot.SetPosition(Owner()->GetPosition() + CVector2D(0.0f, -40.0f));
        Owner()->GetBody().shape = std::move(chain);
        // Colliding with the shot records the hit shape on the owner's chain, which IsHitOnPort
        // then reads; the assertion makes sure the hit really happened.
        ASSERT_TRUE(Owner()->GetBody().shape->Collide(shot, nullptr, nullptr, nullptr));
        EXPECT_EQ(m_port->IsHitOnPort(*Owner()), c.onPort);
    }
}

TEST_F(DockingPortTest, AnimationIndicesOutsideTheSetAreCutWithWarnings)
{
    // Open animations from 7 (there are 3) and an entrance animation 9: the port opens
    // at once and objects pass at once, at its middle.
    ASSERT_TRUE(Parse(Port(0.0f, "openAnimIdx 7\nobjEntranceAnimIdx 9\n")));
    // Each out-of-range index gives one warning, and neither warning is fatal.
    EXPECT_EQ(m_problems.GetAll().size(), 2u) << m_problems.Describe("port");
    EXPECT_FALSE(m_problems.HasFatal());
    // With entrance animation 9 out of range, the port has no entrance path.
    EXPECT_EQ(m_port->GetEntrancePath(), nullptr);
    const int32_t ship = m_harness.Spawn(OBJECT_DUMB, OWNER_X + 300.0f, OWNER_Y);
    m_port->TakeObject(ship, false, nullptr, nullptr);
    // Nothing to animate: it opens and lets the object out in the first two frames.
    Step(2);
    EXPECT_EQ(m_port->GetState(), PORT_OPEN);
    EXPECT_EQ(m_port->GetLaunchQueueLength(), 0u);
    EXPECT_TRUE(Object(ship)->m_visible);
    EXPECT_FALSE(Object(ship)->IsFrozen());
    // The ship is let out at the owner's middle, since no path carries it.
    EXPECT_FLOAT_EQ(Object(ship)->GetPosition().x, OWNER_X);

    // More open animations than there are: cut to the set.
    ASSERT_TRUE(Parse(Port(0.0f, "numOpenAnims 9\n")));
    // A count of open animations past the set gives one warning.
    EXPECT_EQ(m_problems.GetAll().size(), 1u) << m_problems.Describe("port");
}

TEST_F(DockingPortTest, ATurretMountedOnTheDoorRidesWithIt)
{
    // Turret 0 sits 4 right and 2 below the door (port 0's animation 0); the others name
    // a port or an animation that is not there and stay on the owner. The door stands
    // 16 left of the owner and 40 above it closed, and slides to 16 right as the port
    // opens, at 160 a second: 6.4 units a frame.
    std::unique_ptr<CDataTree> node = ParseBlock(DefinitionText(
        "turretGroup { numSpriteDefs 0; numTurrets 3; "
        "turret0 { health 10; bodySpriteIdx -1; turretPos 4, 2; dockingPortMountIdx 0; dockingPortAnimIdx 0 } "
        "turret1 { health 10; bodySpriteIdx -1; turretPos 4, 2; dockingPortMountIdx 1; dockingPortAnimIdx 0 } "
        "turret2 { health 10; bodySpriteIdx -1; turretPos 4, 2; dockingPortMountIdx 0; dockingPortAnimIdx 5 } }"));
    ASSERT_NE(node, nullptr);
    CTurretGroup turrets;
    ASSERT_TRUE(turrets.Parse(*node, *Owner(), m_problems)) << m_problems.Describe("turrets");
    // Place sets the turret positions from the owner and the port; it is called after each Step so
    // that it sees the door's current pose.
    const auto place = [&]() { turrets.Place(*Owner(), m_port.get(), 1); };
    const auto expectAt = [&](float doorX, const char* when) {
        SCOPED_TRACE(when);
        // Only turret 0 is offset from the door, by (4, 2); the door's y stays 40 above the owner
        // throughout.
        EXPECT_NEAR(turrets.GetTurret(0)->position.x, doorX + 4.0f, 0.01f);
        EXPECT_NEAR(turrets.GetTurret(0)->position.y, OWNER_Y - 40.0f + 2.0f, 0.01f);
        for (int i : {1, 2})
        {
            // Turret 1 names a port that is not there and turret 2 an animation that is not there,
            // so both are placed at (4, 2) from the owner.
            EXPECT_FLOAT_EQ(turrets.GetTurret(i)->position.x, OWNER_X + 4.0f) << i;
            EXPECT_FLOAT_EQ(turrets.GetTurret(i)->position.y, OWNER_Y + 2.0f) << i;
        }
    };

    Step();
    place();
    expectAt(OWNER_X - 16.0f, "closed");
    m_port->Open();
    // Midway the turret is where the door is, not at either end.
    Step(2);
    place();
    const float midway = DoorPosition().x;
    EXPECT_GT(midway, OWNER_X - 16.0f);
    EXPECT_LT(midway, OWNER_X + 16.0f);
    expectAt(midway, "opening");
    // Ten more frames finish the five-frame slide, and the port is open.
    Step(10);
    place();
    ASSERT_EQ(m_port->GetState(), PORT_OPEN);
    expectAt(OWNER_X + 16.0f, "open");
    // The door, and the turret on it, go along with the owner.
    Owner()->SetPosition(CVector2D(OWNER_X + 100.0f, OWNER_Y));
    Step();
    place();
    // The open door moves with the owner: 2100 + 16 + 4 = 2120.
    EXPECT_NEAR(turrets.GetTurret(0)->position.x, OWNER_X + 100.0f + 16.0f + 4.0f, 0.01f);
    EXPECT_FLOAT_EQ(turrets.GetTurret(1)->position.x, OWNER_X + 100.0f + 4.0f);
}
} // namespace
