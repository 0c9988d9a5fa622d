/*
 * Drives the car from its settings file to its behaviour on the ground. Settings are written and
 * read as text through AsciiSerializer into the car's blueprints, and Build turns those blueprints
 * into a kit vehicle that an action steps within the physics world. A listing that has been read
 * marks the car as changed, and the next Update rebuilds it. The tests see speed, gear and wheel
 * contact through the debug watches, which the car registers when constructed and removes when
 * destroyed. Car and chassis have separate owners, so either may go first.
 */
#include "PhysicsTest.h"

#include "engine/AsciiSerializer.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/WatchEntry.h"
#include "physics/RigidBodyFactory.h"
#include "physics/Vehicle.h"
#include "physics/VehicleAction.h"
#include "platform/phys/RaycastVehicle.h"
#include "platform/phys/Shape.h"
#include "platform/phys/World.h"
#include "tests/BuildPaths.h"

#include <cmath>

namespace
{

// The names stand in the order in which the car registers its watches; the test of their lifetime
// compares them index by index.
const char* const CAR_WATCHES[] = {
    "Velocity KMH",
    "RPM",
    "Gear",
    "skid energy",
    "reversing",
    "wheel 1 contact",
    "wheel 2 contact",
    "wheel 3 contact",
    "wheel 4 contact",
    "wheel 1 OnTrack",
    "wheel 2 OnTrack",
    "wheel 3 OnTrack",
    "wheel 4 OnTrack",
};

class VehicleTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // Ground around the build position, its top at y = 0.
        Add(RigidBodyFactory::CreateBox({115.6f, -0.5f, -89.33f}, {400.0f, 1.0f, 400.0f}, 0.0f));
    }

    // A chassis the size of the car, with the default hardpoints at its lower corners.
    static RigidBody* NewChassis()
    {
        std::vector<Vector3> corners;
        for (int i = 0; i < 8; ++i)
            corners.emplace_back(i & 1 ? 1.1f : -1.1f, i & 2 ? 0.5f : -0.5f, i & 4 ? 1.5f : -1.5f);
        // The mass of 1 is a placeholder: Build gives the chassis the mass of the chassis
        // blueprint, 750 by default.
        return RigidBodyFactory::CreateVehicleConvex(corners, 1.0f);
    }

    // The car receives only a raw pointer to the chassis, which stays owned by the fixture. The
    // old car must already be gone when this is called again, since the chassis is replaced first.
    void BuildCar()
    {
        chassis.reset(NewChassis());
        car = std::make_unique<Vehicle>();
        car->SetChassis(chassis.get());
        car->Build();
        ASSERT_NE(car->GetKitVehicle(), nullptr);
    }

    // One frame of the car's owner: the physics step, the vehicle's update, the flag cleared.
    void Drive(float seconds)
    {
        // Adding a half rounds to the nearest frame count, so a product just below a whole number
        // does not lose a frame: 0.5 s gives 30 frames and 2 s gives 120.
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i) {
            HavokEngine::Instance()->Step(1.0f / 60.0f);
            car->Update(1.0f / 60.0f);
            car->SetChanged(false);
        }
    }

    // Answers null for an unknown name, which the lifetime test relies on to show that the watches
    // are gone.
    static const WatchEntry* FindWatch(const char* name)
    {
        for (const WatchEntry& watch : Debug::Instance()->GetWatches()) {
            if (watch.GetName() == name)
                return &watch;
        }
        return nullptr;
    }

    // A watch points at the car's own variable, so this reads its present value. The name must be
    // registered and the type must match the variable's: nothing here checks for null or for a
    // wrong cast.
    static float WatchFloat(const char* name) { return *static_cast<const float*>(FindWatch(name)->GetValue()); }
    static int WatchInt(const char* name) { return *static_cast<const int*>(FindWatch(name)->GetValue()); }
    static bool WatchBool(const char* name) { return *static_cast<const bool*>(FindWatch(name)->GetValue()); }

    static void Write(Object& object, const char* fileName)
    {
        File* file = FileSystem::Instance()->OpenWriteText(fileName);
        ASSERT_NE(file, nullptr);
        // The serializer is a temporary that ends with this statement, so it is finished before
        // the file is closed. The true selects writing.
        AsciiSerializer(file, true).Value("Vehicle", &object);
        FileSystem::Instance()->Close(file);
    }

    static void Read(Object& object, const char* fileName)
    {
        File* file = FileSystem::Instance()->OpenReadText(fileName);
        ASSERT_NE(file, nullptr);
        AsciiSerializer(file, false, fileName).Value("Vehicle", &object); // named as the level's files are
        FileSystem::Instance()->Close(file);
    }

    void ReadText(Object& object, const std::string& text)
    {
        // The temporary stream is flushed and closed at the end of the statement, before Read
        // opens the same file.
        std::ofstream(directory / "settings.txt", std::ios::binary) << text;
        Read(object, "settings.txt");
    }

    // The chassis faces +z when unrotated, so its rotation applied to that axis gives the heading
    // in the world.
    Vector3 Forward() const { return chassis->GetRotation().Rotate(Vector3(0.0f, 0.0f, 1.0f)); }

    // Members are destroyed in reverse order, so by default the car goes before the chassis it
    // points to.
    std::unique_ptr<RigidBody> chassis;
    std::unique_ptr<Vehicle> car;
};

} // namespace

TEST_F(VehicleTest, AFreshCarListsTheDefaultsOfEveryBlueprint)
{
    Vehicle vehicle;
    Write(vehicle, "vehicle.txt");
    // The expected text is a stored fixture, so a changed default, name or order in any blueprint
    // shows up here as a difference.
    EXPECT_EQ(ReadFile(directory / "vehicle.txt"),
              ReadFile(std::filesystem::path(TEST_FIXTURES) / "vehicle" / "vehicle.txt"));
}

TEST_F(VehicleTest, ReadingSettingsCopiesAxlesAndTellsTheWheelsSectionsApartByName)
{
    Vehicle defaults;
    Write(defaults, "vehicle.txt");
    std::string text = ReadFile(directory / "vehicle.txt");
    // Replaces only the first occurrence, which matters for names that appear in more than one
    // section. A text that is not found fails the test instead of leaving the listing unchanged.
    auto replace = [&text](const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("\"radius\" 0.400000", "\"radius\" 0.5"); // the first: the front wheels'
    // The listing gives four numbers here, but a direction keeps three: the 7.0 is dropped and w
    // stays 0. The one entry applies to the direction of every wheel.
    replace("\"direction\" 0.000000 -1.000000 0.000000", "\"direction\" 0.0 -0.5 0.5 7.0");
    replace("\"num skid points\" 200", "\"num skid points\" 50");
    replace("\"dead zone\" 0.000000", "\"dead zone\" 0.25");

    Vehicle vehicle;
    ReadText(vehicle, text);
    // One listed radius serves a whole axle: the front value goes to wheels 0 and 1, while the
    // rear ones keep 0.4.
    EXPECT_EQ(vehicle.wheelsBP.radius[0], 0.5f);
    EXPECT_EQ(vehicle.wheelsBP.radius[1], 0.5f);
    EXPECT_EQ(vehicle.wheelsBP.radius[2], 0.4f);
    EXPECT_EQ(vehicle.wheelsBP.radius[3], 0.4f);
    for (const HavokVector4& direction : vehicle.suspensionBP.direction) {
        EXPECT_EQ(direction.z, 0.5f);
        EXPECT_EQ(direction.w, 0.0f);
    }
    EXPECT_EQ(vehicle.vehicleFrameworkBP.numSkidPoints, 50);
    EXPECT_EQ(vehicle.driverInputBP.deadZone, 0.25f);
    // The neighbouring setting keeps its value, since only the dead zone was edited.
    EXPECT_EQ(vehicle.driverInputBP.slopeChangePointX, 0.7f);
    EXPECT_TRUE(vehicle.IsChanged());
    EXPECT_TRUE(vehicle.wheelsBP.IsChanged());
}

TEST_F(VehicleTest, SettingsRoundTripAndReadingTheDefaultsStillMarksEveryBlueprint)
{
    Vehicle written;
    written.chassisBP.mass = 900.0f;
    // Per-axle values are set here on the first wheel of an axle only. Reading copies them to its
    // partner, so steers[3] and handbrake[1] are expected to be true below although they were
    // never set.
    written.steeringBP.steers[2] = true;
    written.transmissionBP.gearRatios[3] = 0.5f;
    written.brakeBP.handbrake[0] = true;
    // Hardpoints belong to single wheels and are not copied along an axle, so the last one must
    // return with its own values.
    written.suspensionBP.hardpoint[3] = {1.0f, 2.0f, 3.0f, 0.0f};
    written.aerodynamicsBP.extraGravity = {0.0f, -2.0f, 0.0f, 0.0f};
    written.raycastVehicleBP.extraTorqueFactor = 0.125f;
    Write(written, "vehicle.txt");

    Vehicle read;
    Read(read, "vehicle.txt");
    EXPECT_EQ(read.chassisBP.mass, 900.0f);
    EXPECT_TRUE(read.steeringBP.steers[3]);
    EXPECT_EQ(read.transmissionBP.gearRatios[3], 0.5f);
    EXPECT_TRUE(read.brakeBP.handbrake[1]);
    EXPECT_EQ(read.suspensionBP.hardpoint[3].y, 2.0f);
    EXPECT_EQ(read.aerodynamicsBP.extraGravity.y, -2.0f);
    EXPECT_EQ(read.raycastVehicleBP.extraTorqueFactor, 0.125f);
    // Writing the car that was read must give the same text, which shows that copying along the
    // axles does not alter the listing.
    Write(read, "again.txt");
    EXPECT_EQ(ReadFile(directory / "again.txt"), ReadFile(directory / "vehicle.txt"));

    Vehicle defaults;
    Write(defaults, "defaults.txt");
    Vehicle reread;
    Read(reread, "defaults.txt");
    // The listing holds nothing but defaults, yet each blueprint must be marked: the mark says
    // that a section was read, not that a value differs.
    for (VehicleBlueprint* blueprint : std::initializer_list<VehicleBlueprint*>{
             &reread.wheelsBP, &reread.chassisBP, &reread.steeringBP, &reread.engineBP, &reread.transmissionBP,
             &reread.brakeBP, &reread.suspensionBP, &reread.aerodynamicsBP, &reread.angularVelocityDamperBP,
             &reread.raycastVehicleBP, &reread.vehicleFrameworkBP, &reread.driverInputBP})
        EXPECT_TRUE(blueprint->IsChanged()) << blueprint->GetClassName();
}

// Values that are not finite numbers are refused with a line naming the file; the vehicle keeps its own.
TEST_F(VehicleTest, NonFiniteSettingsAreRefusedAndNamed)
{
    std::string text = ReadFile(std::filesystem::path(TEST_FIXTURES) / "vehicle" / "vehicle.txt");
    // The count is the length of the text searched for, so exactly the name and its number are
    // replaced. If the fixture no longer held that text, replace would throw.
    text.replace(text.find("\"mass\" 750.000000"), 17, "\"mass\" nan");
    text.replace(text.find("\"extra gravity\" 0.000000 -5.000000"), 34, "\"extra gravity\" 0.000000 -inf");
    Vehicle vehicle;
    const float mass = vehicle.chassisBP.mass;
    const float gravity = vehicle.aerodynamicsBP.extraGravity.y;
    ReadText(vehicle, text);
    EXPECT_EQ(vehicle.chassisBP.mass, mass);
    // One component that is not finite is enough to refuse it: y keeps its former value.
    EXPECT_EQ(vehicle.aerodynamicsBP.extraGravity.y, gravity);
    const std::string log = ReadFile(directory / "log.txt");
    EXPECT_NE(log.find("settings.txt: \"mass\" is not a finite number"), std::string::npos) << log;
    EXPECT_NE(log.find("settings.txt: \"extra gravity\" is not a finite number"), std::string::npos) << log;
}

TEST_F(VehicleTest, TheCarWatchesLiveAsLongAsTheCar)
{
    size_t before = Debug::Instance()->GetWatches().size();
    auto vehicle = std::make_unique<Vehicle>();
    const std::vector<WatchEntry>& watches = Debug::Instance()->GetWatches();
    // Counted relative to the watches already registered, because the debug list is shared with
    // whatever else is running.
    ASSERT_EQ(watches.size(), before + 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(watches[before + i].GetName(), CAR_WATCHES[i]);
    vehicle.reset();
    EXPECT_EQ(Debug::Instance()->GetWatches().size(), before);
    for (const char* name : CAR_WATCHES)
        EXPECT_EQ(FindWatch(name), nullptr) << name;
}

TEST_F(VehicleTest, TheCarSettlesOnItsWheels)
{
    size_t bodiesBefore = HavokEngine::Instance()->GetWorld()->GetBodies().size();
    BuildCar();
    EXPECT_EQ(chassis->GetPosition().x, 115.6f);
    EXPECT_EQ(chassis->GetPosition().z, -89.33f);
    EXPECT_EQ(HavokEngine::Instance()->GetWorld()->GetBodies().size(), bodiesBefore + 1)
        << "the wheels are rays: the chassis is the car's only body";
    // An update of zero seconds refreshes the watches without moving the car.
    car->Update(0.0f);
    EXPECT_EQ(WatchFloat("Velocity KMH"), 0.0f);
    EXPECT_EQ(WatchInt("Gear"), 1);
    EXPECT_FALSE(WatchBool("wheel 1 contact")) << "the wheels hang above the ground at the build position";

    Drive(2.0f);
    for (int i = 1; i <= 4; ++i) {
        std::string wheel = "wheel " + std::to_string(i);
        EXPECT_TRUE(WatchBool((wheel + " contact").c_str())) << wheel;
        // In this scene the two flags of a wheel have to agree, whichever way the contact goes.
        EXPECT_EQ(WatchBool((wheel + " OnTrack").c_str()), WatchBool((wheel + " contact").c_str()));
    }
    EXPECT_LT(WatchFloat("Velocity KMH"), 0.5f);
    EXPECT_GT(chassis->GetPosition().y, 0.5f) << "held up by the suspension";
    EXPECT_NEAR(chassis->GetEntity()->GetMass(), 750.0f, 0.01f) << "the chassis blueprint's mass";

    chassis->SetLinearVelocity(Vector3(0.0f, 0.0f, 10.0f));
    car->Update(0.0f);
    // The watch converts metres per second to kilometres per hour: 10 * 3.6 = 36.
    EXPECT_NEAR(WatchFloat("Velocity KMH"), 36.0f, 0.01f);
}

TEST_F(VehicleTest, ThrottleDrivesForwardAndBrakesStopAndReverse)
{
    BuildCar();
    Drive(1.0f);
    phys::VehicleInput* input = car->GetDriverInput();
    ASSERT_NE(input, nullptr);

    // A negative pedal is throttle and a positive one is brake. The input keeps its value between
    // frames, so one assignment lasts for the whole drive.
    input->pedal = -1.0f;
    Drive(2.0f);
    EXPECT_GT(car->GetKitVehicle()->GetForwardSpeed(), 5.0f);
    EXPECT_GT(chassis->GetPosition().z, -89.33f + 5.0f) << "forward is +z";
    EXPECT_NEAR(chassis->GetPosition().x, 115.6f, 0.5f) << "straight on";
    EXPECT_GE(WatchInt("Gear"), 2) << "shifted up";
    EXPECT_GT(WatchFloat("RPM"), 1000.0f);
    // 18 km/h is the same bound as the 5 m/s checked above, this time read through the watch.
    EXPECT_GT(WatchFloat("Velocity KMH"), 18.0f);
    EXPECT_FALSE(WatchBool("reversing"));

    float speed = car->GetKitVehicle()->GetForwardSpeed();
    input->pedal = 1.0f;
    Drive(1.0f);
    EXPECT_LT(car->GetKitVehicle()->GetForwardSpeed(), speed * 0.6f) << "braking slows the car";
    EXPECT_FALSE(WatchBool("reversing"));
    // The pedal is still at 1. Once the car has stopped, the same input that braked it drives it
    // backwards, so the phase after the first second is tested separately.
    Drive(2.0f);
    EXPECT_TRUE(WatchBool("reversing")) << "braking at a standstill drives backwards";
    EXPECT_LT(car->GetKitVehicle()->GetForwardSpeed(), -0.5f);
    EXPECT_EQ(WatchInt("Gear"), 1);
}

// Y up and facing +Z, the car has -X on its right, where the player's step to the right goes.
TEST_F(VehicleTest, SteeringRightTurnsTheNoseTowardMinusX)
{
    BuildCar();
    Drive(1.0f);
    car->GetDriverInput()->pedal = -0.5f;
    car->GetDriverInput()->steering = 1.0f;
    Drive(2.0f);
    // The heading began at x = 0; -0.2 means that the nose has swung more than 11 degrees toward
    // -x.
    EXPECT_LT(Forward().x, -0.2f);
    EXPECT_LT(chassis->GetPosition().x, 115.6f - 0.5f);
}

TEST_F(VehicleTest, ReadSettingsRebuildTheCarOnceWhereItStands)
{
    BuildCar();
    Drive(1.0f);
    Vector3 standing = chassis->GetPosition();
    Write(*car, "car.txt");
    Read(*car, "car.txt");
    // Written after the listing was read but before the update, so the pending rebuild picks it
    // up. A direct write changes this one wheel, and its axle partner keeps 0.4.
    car->wheelsBP.radius[0] = 0.45f;

    car->Update(0.0f);
    EXPECT_TRUE(car->IsChanged()) << "the mark of the rebuild, until the owner clears it";
    EXPECT_FALSE(car->wheelsBP.IsChanged());
    EXPECT_NEAR((chassis->GetPosition() - standing).Length(), 0.0f, 1e-4f) << "not at the build position";
    EXPECT_FLOAT_EQ(car->GetKitVehicle()->GetInfo().wheels[1].radius, 0.4f) << "axles are copied by listings only";
    EXPECT_FLOAT_EQ(car->GetKitVehicle()->GetInfo().wheels[0].radius, 0.45f);

    car->SetChanged(false);
    // A direct write sets no mark, so the running kit vehicle keeps the old radius however many
    // updates follow.
    car->wheelsBP.radius[0] = 0.3f;
    Drive(0.5f);
    EXPECT_FLOAT_EQ(car->GetKitVehicle()->GetInfo().wheels[0].radius, 0.45f) << "no rebuild without a listing";
    // A rebuild has to take out the old action before adding its own; with two, the world would
    // step the car twice.
    EXPECT_EQ(HavokEngine::Instance()->GetWorld()->GetActions().size(), 1u);
}

TEST_F(VehicleTest, TheCarLeavesSafelyWhateverGoesFirst)
{
    BuildCar();
    Drive(0.5f);
    // First order: the car goes while both the chassis and the world still exist. Its destructor
    // takes the action and the chassis out of the world but does not delete the chassis.
    car.reset();
    EXPECT_TRUE(HavokEngine::Instance()->GetWorld()->GetActions().empty());
    EXPECT_EQ(chassis->GetEntity()->GetWorld(), nullptr) << "the chassis left the world and stays its owner's";

    BuildCar();
    Drive(0.5f);
    chassis.reset(); // the owner releases its chassis before the car
    car.reset();

    BuildCar();
    // Last order: the engine shuts down while the car is still built, and the car's destructor
    // must cope with a world that is gone.
    HavokEngine::Instance()->Exit(); // the world goes first
    car.reset();

    auto unbuilt = std::make_unique<Vehicle>();
    // Without a chassis, Build logs a line and leaves the car unbuilt. Update still answers true,
    // and there is no input to hand out, so callers must check GetDriverInput for null.
    unbuilt->Build();
    EXPECT_NE(ReadLog().find("Vehicle::Build: no chassis"), std::string::npos);
    EXPECT_TRUE(unbuilt->Update(0.0f));
    EXPECT_EQ(unbuilt->GetDriverInput(), nullptr);
}

TEST_F(VehicleTest, TheActionStepsTheKitVehicleEveryPeriodthSubStep)
{
    BuildCar();
    // The input reaches the kit vehicle's steering only when the action steps it, so comparing the
    // two shows whether a step took place.
    car->GetDriverInput()->steering = 1.0f;
    HavokEngine::Instance()->GetWorld()->Step(1.0f / 60.0f);
    EXPECT_EQ(car->GetKitVehicle()->GetSteering(), 1.0f) << "the car's action steps on every sub-step";

    phys::Body* other = Add(NewChassis())->GetEntity();
    phys::World* world = HavokEngine::Instance()->GetWorld();
    phys::RaycastVehicle* vehicle = phys::RaycastVehicle::Create(world, other, phys::VehicleInfo());
    ASSERT_NE(vehicle, nullptr);
    vehicle->GetInput().steering = 1.0f;
    // The last argument is the period: with 2, the first world step leaves the steering at 0 and
    // the second carries the input over.
    auto* action = new VehicleAction(other, vehicle, 0, 2);
    world->AddAction(action);
    // The world holds its own reference after AddAction, so the creator's can be dropped and the
    // pointer stays usable until the action is removed.
    action->RemoveReference();
    world->Step(1.0f / 60.0f);
    EXPECT_EQ(vehicle->GetSteering(), 0.0f) << "the first of two sub-steps";
    world->Step(1.0f / 60.0f);
    EXPECT_EQ(vehicle->GetSteering(), 1.0f);
    // The kit vehicle holds the world, which holds the action: taken out, as the car takes out its own.
    world->RemoveAction(action);
}
