#pragma once

#include "game/WW2Level5.h"

class Kuebelwagen;
class KuebelwagenMachinegun;

// The car level: the standard scene with a third ambient light, the car with its mounted gun at a fixed start
// place, and the car's control as the player. The sky follows the car; the crosshair follows the gun's aim.
class WW2Level6 : public WW2Level5
{
public:
    static const Vector3 CAR_START_POSITION;

    bool Load(GameWW2* game) override;
    void Restart() override;
    void Update(float dt) override;
    void Render() override;
    WW2Level6();


    Kuebelwagen* GetCar() const { return car; }
    KuebelwagenMachinegun* GetMachinegun() const { return machinegun; }

private:
    void CreateCar();
    void PlaceCarAtStart();

    Kuebelwagen* car = nullptr;
    KuebelwagenMachinegun* machinegun = nullptr;
};
