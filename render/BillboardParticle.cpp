#include "render/BillboardParticle.h"

#include <algorithm>

void BillboardParticle::Update(float /*dt*/)
{
    billboard.SetPosition(position);
    billboard.SetSize(size);
    billboard.SetAngle(angle);
    billboard.SetColor(Color(currentColor.r, currentColor.g, currentColor.b, currentColor.a));
    // A frame run backwards by a negative speed shows the first cell.
    billboard.SetFrame(frame > 0.0f ? int(std::min(frame, LAST_FRAME)) : 0);
}

void BillboardParticle::Render()
{
    billboard.Render();
}

bool BillboardParticle::Advance(float dt)
{
    lifeLeft -= dt;
    if (lifeLeft < 0.0f)
        return true;
    lifeFraction = std::min(lifeFraction + dt * reciprocalLifeTime, 1.0f);
    float keep = 1.0f - lifeFraction;
    currentColor.Set(keep * startColor.r + lifeFraction * endColor.r, keep * startColor.g + lifeFraction * endColor.g,
                     keep * startColor.b + lifeFraction * endColor.b, keep * startColor.a + lifeFraction * endColor.a);
    position += velocity * dt;
    velocity += acceleration * dt;
    angle += deltaAngle * dt;
    size += deltaSize * dt;
    frame += animSpeed * dt;
    return frame >= LAST_FRAME;
}

void BillboardParticle::SetLifeTime(float newLifeTime)
{
    lifeTime = newLifeTime;
    lifeLeft = newLifeTime;
    lifeFraction = 0.0f;
    // 1 / 0 would make the colour NaN at an advance of dt 0, as in a paused editor.
    reciprocalLifeTime = newLifeTime > 0.0f ? 1.0f / newLifeTime : 0.0f;
}
