#pragma once

#include "tests/support/GameHarness.h"

#include <functional>
#include <utility>

class Kuebelwagen;
class PlayDriver;
class Vector3;

// What the mouse moves from a vehicle's seat: a turret's view angle, a gun's cursor on the screen. The amount one
// pixel of mouse moves it is learned from every move that moved it.
class MouseAxis
{
public:
    // Units (radians, pixels) per pixel of mouse move, signed; at most so many pixels in one frame.
    MouseAxis(float gain, int mostPixels) : gain(gain), mostPixels(mostPixels) {}

    // The mouse move that covers the distance, as far as one frame allows.
    int Pixels(float distance) const;
    // A move stopped at a limit moves nothing, and none turns an axis the other way round: neither teaches.
    void Learn(float moved, int pixels);

private:
    float gain;
    int mostPixels;
};

// The two values the mouse moves across and down, read back after each move to learn from it.
class MouseAim
{
public:
    using Reading = std::function<std::pair<float, float>()>;

    MouseAim(PlayDriver& play, Reading read, MouseAxis across, MouseAxis down)
        : play(play), read(std::move(read)), across(across), down(down)
    {
    }

    // One frame with the mouse moved toward closing the two distances.
    void Move(float distanceAcross, float distanceDown, bool learn);

private:
    PlayDriver& play;
    Reading read;
    MouseAxis across;
    MouseAxis down;
};

// The left mouse button, pressed and released only when that changes.
class Trigger
{
public:
    explicit Trigger(GameHarness& game) : game(game) {}
    ~Trigger() { Set(false); }
    Trigger(const Trigger&) = delete;
    Trigger& operator=(const Trigger&) = delete;

    void Set(bool down);

private:
    GameHarness& game;
    bool held = false;
};

// The angle about the vertical from the middle of the view the player sees to the direction, positive toward the
// right edge of the screen: taken through the pixels of the current camera, as the gun's cursor aims.
float BearingOnScreen(const Vector3& direction);

// The car under the arrow keys: it steers toward a point at about a speed. The keys stay held from one frame to
// the next and are let go at the end.
class Chauffeur
{
public:
    Chauffeur(GameHarness& game, Kuebelwagen* car) : game(game), car(car) {}
    ~Chauffeur();
    Chauffeur(const Chauffeur&) = delete;
    Chauffeur& operator=(const Chauffeur&) = delete;

    // Sets the keys for the next frame: toward the side of the screen that the point lies on, seen from the
    // driver's seat.
    void DriveToward(const Vector3& point, float kmh);

private:
    enum { UP, DOWN, LEFT, RIGHT, COUNT };

    void Set(int key, bool down);

    GameHarness& game;
    Kuebelwagen* car;
    bool held[COUNT] = {};
};
