/*
 * Runs a particle effect: elapsed time becomes owed emissions, the factory supplies the particles,
 * and the emitters fill in their starting values. Each Update emits first, then advances the
 * particles, applies the actions to the survivors and lets them refresh what draws them; Render
 * only draws. Particles belong to the factory that made them, so every way out of the list goes
 * through its Release. Serialize handles both reading and writing, and also carries the editor's
 * commands to create and delete actions or reset the system.
 */
#include "render/ParticleSystem.h"

#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Serializer.h"
#include "render/Particle.h"
#include "render/ParticleFactory.h"

#include <cmath>

namespace
{

FactoryRegistrar<RenderObjectFactory, ParticleSystem> registrar("ParticleSystem");

// "combobox" and the first entry, then one "[name]" per name.
String ComboboxHint(const char* first, const std::vector<const char*>& names)
{
    // With "Delete Action" and two actions this builds "combobox [Delete Action][Blink][Fade In]".
    String hint = String("combobox [") + first + "]";
    for (const char* name : names)
        hint += String("[") + name + "]";
    return hint;
}

} // namespace

ParticleSystem::~ParticleSystem()
{
    Reset();
}

void ParticleSystem::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Particle System", name);
    serializer->Value("Max. Particles", &maxParticles);
    // The value was read straight into the member, so it goes through the setter once more to turn
    // a negative count into 0.
    if (serializer->IsReading())
        SetMaxParticles(maxParticles);
    serializer->Value("Emitter Speed", &emitterSpeed);
    // A system without a factory has no such entry in its settings at all.
    if (factory) {
        serializer->Hint("popup", "");
        serializer->Value("Particle Factory", factory);
    }
    serializer->Value("Position", &positionEmitter);
    serializer->Value("Velocity", &velocityEmitter);
    serializer->Value("Acceleration", &accelerationEmitter);
    serializer->Hint("children angle", "");
    serializer->Value("Angle", &angleEmitter);
    serializer->Hint("children angle", "");
    serializer->Value("DeltaAngle", &deltaAngleEmitter);
    serializer->Value("Size", &sizeEmitter);
    serializer->Value("Delta Size", &deltaSizeEmitter);
    serializer->Value("Anim Speed", &animSpeedEmitter);
    serializer->Value("Start Color", &startColor);
    serializer->Value("End Color", &endColor);
    serializer->Value("Life Time", &lifeTimeEmitter);
    SerializeActions(serializer);
    // Works as a button: it starts false on every pass, so only a true coming from the serializer
    // triggers the reset.
    bool reset = false;
    serializer->Value("Reset", &reset);
    if (reset)
        Reset();
    serializer->EndSection();
}

void ParticleSystem::SerializeActions(Serializer* serializer)
{
    serializer->Hint("hide", "");
    int count = GetActionCount();
    serializer->Value("Actions Count", &count);
    // The list gets its length before the loop below, which then has an action in place for each
    // entry it reads.
    if (serializer->IsReading())
        ResizeActions(count);

    serializer->Hint("section popup", "");
    serializer->BeginSection("Actions", "");
    for (auto& action : actions) {
        serializer->Hint("hide", "");
        // The type comes before the action's own values, so that a replacement is in place to
        // receive them. Replacing deletes the old action, and its values are lost.
        int type = action->GetType();
        serializer->Value("Action Type", &type);
        if (type != action->GetType()) {
            // An unknown type is reported by the factory and keeps the action there is.
            if (ParticleAction* replacement = ParticleActionFactory(type)) {
                action.reset(replacement);
                serializer->Hint("changed", "");
            }
        }
        serializer->Value(GetParticleActionName(action->GetType()), action.get());
    }

    std::vector<const char*> typeNames;
    for (int type = 0; type < PARTICLE_ACTION_TYPE_COUNT; type++)
        typeNames.push_back(GetParticleActionName(type));
    newActionList = ComboboxHint("New Action", typeNames);
    serializer->Hint(newActionList.c_str(), "");
    int create = 0;
    serializer->Value("Create", &create);
    // Entry 0 is the title and means no choice, so entry 2, "Fade In", becomes type 1. The new
    // action comes after the loop above, so its values are first serialized on the next pass.
    if (create != 0)
        CreateAction(serializer, create - 1);

    // Built after the creation, so that an action just added is listed too. Indices match the
    // action list, one behind the combobox entries.
    std::vector<const char*> actionNames;
    for (const auto& action : actions)
        actionNames.push_back(GetParticleActionName(action->GetType()));
    deleteActionList = ComboboxHint("Delete Action", actionNames);
    serializer->Hint(deleteActionList.c_str(), "");
    int remove = 0;
    serializer->Value("Delete", &remove);
    if (remove != 0)
        DeleteAction(serializer, remove - 1);
    serializer->EndSection();
}

void ParticleSystem::CreateAction(Serializer* serializer, int type)
{
    // For an unknown type the factory reports it and the list stays as it is.
    if (ParticleAction* action = ParticleActionFactory(type)) {
        actions.emplace_back(action);
        serializer->Hint("changed", "");
    }
}

void ParticleSystem::DeleteAction(Serializer* serializer, int index)
{
    if (index < 0 || index >= GetActionCount()) {
        DebugWarning("ParticleSystem: no action %d to delete\n", index + 1);
        return;
    }
    actions.erase(actions.begin() + index);
    serializer->Hint("changed", "");
}

void ParticleSystem::ResizeActions(int count)
{
    if (count < 0) {
        DebugWarning("ParticleSystem: \"Actions Count\" %d is negative, 0 is used\n", count);
        count = 0;
    }
    if (count < GetActionCount())
        actions.resize(count);
    // Blink is only a placeholder here; while reading, the type that follows in the settings
    // replaces it.
    while (GetActionCount() < count)
        actions.emplace_back(ParticleActionFactory(ParticleActionBlink::TYPE));
}

void ParticleSystem::Update(float dt)
{
    // At speed 10 and dt 0.25, 2.5 particles are owed. Three are emitted, at 2.5, 1.5 and 0.5, and
    // -0.5 is carried over, which delays the next one. A refusal takes off the rounded-up debt and
    // so leaves the same remainder.
    emissionAccumulator += dt * emitterSpeed;
    while (emissionAccumulator > 0.0f) {
        if (!Emit()) {
            // Every further emission of this frame would be refused too and use up its particle.
            emissionAccumulator -= std::ceil(emissionAccumulator);
            break;
        }
        emissionAccumulator -= 1.0f;
    }

    // Survivors move down over the gaps of the dead in the same pass. kept never exceeds i, so no
    // unread entry is overwritten and emission order holds.
    size_t kept = 0;
    for (size_t i = 0; i < particles.size(); i++) {
        Particle* particle = particles[i];
        // Must come before the actions, since it computes alpha anew and would undo their changes.
        // The particle's Update comes last, to see the final values.
        if (particle->Advance(dt)) {
            factory->Release(particle);
            continue;
        }
        for (const auto& action : actions)
            action->Apply(particle, dt);
        particle->Update(dt);
        particles[kept++] = particle;
    }
    particles.resize(kept);
}

void ParticleSystem::Render()
{
    for (Particle* particle : particles)
        particle->Render();
}

bool ParticleSystem::Emit()
{
    // Dead particles are released only after the emission in Update, so the room they leave counts
    // from the next frame on.
    if (!factory || GetLiveCount() >= maxParticles)
        return false;
    Particle* particle = factory->Create();
    if (!particle)
        return false;
    // Emitters draw in this order, so that a run's random numbers go to the same values every time.
    particle->SetPosition(rotation.Rotate(positionEmitter.Emit()) + position);
    // Velocity turns with the system, but acceleration is passed on as emitted, so it keeps its
    // direction however the system is rotated.
    particle->SetVelocity(rotation.Rotate(velocityEmitter.Emit()));
    particle->SetAcceleration(accelerationEmitter.Emit());
    particle->SetAngle(angleEmitter.Emit());
    particle->SetDeltaAngle(deltaAngleEmitter.Emit());
    particle->SetSize(sizeEmitter.Emit());
    particle->SetDeltaSize(deltaSizeEmitter.Emit());
    particle->SetFrame(0.0f);
    particle->SetAnimSpeed(animSpeedEmitter.Emit());
    particle->SetStartColor(startColor);
    particle->SetEndColor(endColor);
    particle->SetLifeTime(lifeTimeEmitter.Emit());
    particles.push_back(particle);
    return true;
}

void ParticleSystem::Reset()
{
    // The factory cannot be null here: only Emit adds particles, and it needs one.
    for (Particle* particle : particles)
        factory->Release(particle);
    particles.clear();
}

void ParticleSystem::SetFactory(ParticleFactory* newFactory)
{
    // Must run before the pointer changes, or the old particles would go to the wrong factory.
    // Setting the same factory again also drops the live ones.
    Reset();
    factory = newFactory;
}

void ParticleSystem::SetMaxParticles(int count)
{
    if (count < 0) {
        DebugWarning("ParticleSystem: \"Max. Particles\" %d is negative, 0 is used\n", count);
        count = 0;
    }
    // Lowering the limit removes no live particle; it only stops emission until enough have died.
    maxParticles = count;
}

void ParticleSystem::SetColors(const Color& start, const Color& end)
{
    startColor = start;
    endColor = end;
}

void ParticleSystem::AddAction(ParticleAction* action)
{
    if (action)
        actions.emplace_back(action);
}

// The system keeps ownership, so the pointer dangles once that action is deleted or replaced by
// another type.
ParticleAction* ParticleSystem::GetAction(int index) const
{
    if (index < 0 || index >= GetActionCount())
        return nullptr;
    return actions[index].get();
}
